"""Writes a generator's output over the committed files, or checks that they match.

Shared by the content generators in tools/: each builds a map of file path to text, and an
optional README section; this keeps the folder in step with it (stale files are removed) or,
with --check, lists what differs and exits 1.
"""
import os
import sys


def sync(wanted, out_dir, extension, root, check, readme=None):
    """wanted: {path: text}; readme: (path, committed text, generated text) or None."""
    existing = set()
    for dirpath, _, names in os.walk(out_dir):
        existing.update(os.path.join(dirpath, n) for n in names if n.endswith(extension))
    stale = sorted(existing - set(wanted))
    if check:
        bad = [p for p, t in wanted.items() if not os.path.exists(p) or open(p, encoding="utf-8").read() != t]
        if readme and readme[1] != readme[2]:
            bad.append(readme[0])
        for p in bad:
            print("differs: " + os.path.relpath(p, root))
        for p in stale:
            print("not generated: " + os.path.relpath(p, root))
        sys.exit(1 if bad or stale else 0)
    for p in stale:
        os.remove(p)
    for p, t in wanted.items():
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if not os.path.exists(p) or open(p, encoding="utf-8").read() != t:
            with open(p, "w", encoding="utf-8") as f:
                f.write(t)
    if readme and readme[1] != readme[2]:
        with open(readme[0], "w", encoding="utf-8") as f:
            f.write(readme[2])
