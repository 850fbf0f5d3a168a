#!/usr/bin/env python3
"""Writes a generator's output over the committed files, or checks that they match.

The one write-or-check routine of every content generator in tools/:

- the Python ones (artgen, animgen, scenegen) build a map of file path to text and call sync();
- the C++ ones (stagegen, soundgen) write into a scratch folder and are run through this file:

    generated_files.py run [--check] --into DIR [--digest FILE --sources DIR] -- GENERATOR ARGS... {out}

  runs the generator with {out} replaced by a scratch folder, then writes or checks what it
  made against DIR (only the files it made: DIR may hold others);

- the sounds are checked by digest instead of by rendering them again, which would be slow and
  would depend on the compiler's floating point:

    generated_files.py digest --check --record FILE --sources DIR --outputs DIR

  fails when the generator's sources or the committed outputs are not those the record names.
  `run --digest` writes the record after writing the outputs.

It also holds the scene-writing vocabulary (tools/scene_vocabulary.json) that the scene
generators check their output against.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))


def sync(wanted, out_dir, extension, root, check, readme=None):
    """wanted: {path: text or bytes}; out_dir/extension: where stale files of the generator are
    looked for (None: nowhere, the folder is shared); readme: (path, committed, generated) or None.
    With check, lists what differs and exits 1; otherwise writes what differs."""
    stale = []
    if out_dir:
        existing = set()
        for dirpath, _, names in os.walk(out_dir):
            existing.update(os.path.join(dirpath, n) for n in names if n.endswith(extension))
        stale = sorted(existing - set(wanted))
    differing = [p for p, t in sorted(wanted.items()) if _read(p, t) != t]
    if readme and readme[1] != readme[2]:
        differing.append(readme[0])
    if check:
        for p in differing:
            print("differs: " + os.path.relpath(p, root))
        for p in stale:
            print("not generated: " + os.path.relpath(p, root))
        sys.exit(1 if differing or stale else 0)
    for p in stale:
        os.remove(p)
    for p, t in wanted.items():
        if _read(p, t) == t:
            continue
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if isinstance(t, bytes):
            with open(p, "wb") as f:
                f.write(t)
        else:
            with open(p, "w", encoding="utf-8") as f:
                f.write(t)
        print("wrote " + os.path.relpath(p, root))
    if readme and readme[1] != readme[2]:
        with open(readme[0], "w", encoding="utf-8") as f:
            f.write(readme[2])


def _read(path, like):
    if not os.path.exists(path):
        return None
    if isinstance(like, bytes):
        with open(path, "rb") as f:
            return f.read()
    with open(path, encoding="utf-8") as f:
        return f.read()


# ---------------------------------------------------------------- scene vocabulary

def vocabulary():
    with open(os.path.join(HERE, "scene_vocabulary.json"), encoding="utf-8") as f:
        return json.load(f)


def check_scene(data, where):
    """Raises ValueError naming the first member of scene or template data outside the vocabulary."""
    v = vocabulary()

    def check_object(o, path):
        for key in o:
            if key not in v["object"]:
                raise ValueError("%s: %s: unknown object member '%s'" % (where, path, key))
        for key in o.get("rect", {}):
            if key not in v["rect"]:
                raise ValueError("%s: %s: unknown rect member '%s'" % (where, path, key))
        for c in o.get("components", []):
            if v["component"] not in c:
                raise ValueError("%s: %s: a component without '%s'" % (where, path, v["component"]))
        for child in o.get("children", []):
            check_object(child, path + "/" + child.get("name", "?"))

    if "objects" in data:
        for key in data:
            if key not in v["scene"]:
                raise ValueError("%s: unknown scene member '%s'" % (where, key))
        for o in data["objects"]:
            check_object(o, o.get("name", "?"))
    else:
        check_object(data, data.get("name", "?"))


# ---------------------------------------------------------------- digests

def digest_lines(sources, outputs):
    """One line per source file of the generator (its code) and per output (the sounds)."""
    lines = []
    for label, folder, keep in (("source", sources, (".cpp", ".hpp", ".h")), ("output", outputs, (".wav",))):
        for dirpath, _, names in sorted(os.walk(folder)):
            for n in sorted(names):
                if not n.endswith(keep):
                    continue
                p = os.path.join(dirpath, n)
                with open(p, "rb") as f:
                    h = hashlib.sha256(f.read()).hexdigest()
                lines.append("%s %s %s" % (label, h, os.path.relpath(p, ROOT)))
    return "".join(l + "\n" for l in lines)


def main():
    ap = argparse.ArgumentParser(description="write or check the output of a content generator")
    sub = ap.add_subparsers(dest="what", required=True)
    run = sub.add_parser("run", help="run a generator into a scratch folder, then write or check its files")
    run.add_argument("--check", action="store_true")
    run.add_argument("--into", required=True)
    run.add_argument("--digest")
    run.add_argument("--sources")
    run.add_argument("command", nargs=argparse.REMAINDER)
    dig = sub.add_parser("digest", help="check the digest of a generator's sources and outputs")
    dig.add_argument("--check", action="store_true")
    dig.add_argument("--record", required=True)
    dig.add_argument("--sources", required=True)
    dig.add_argument("--outputs", required=True)
    args = ap.parse_args()

    if args.what == "digest":
        wanted = {args.record: digest_lines(args.sources, args.outputs)}
        if args.check and _read(args.record, "") != wanted[args.record]:
            print("the sounds are not those of tools/soundgen: run its regenerate target")
        sync(wanted, None, None, ROOT, args.check)
        return 0

    command = [c for c in args.command if c != "--"]
    scratch = tempfile.mkdtemp(prefix="vf-generated-")
    try:
        done = subprocess.run([scratch if c == "{out}" else c for c in command], stdout=subprocess.DEVNULL)
        if done.returncode != 0:
            return done.returncode
        wanted = {}
        for dirpath, _, names in os.walk(scratch):
            for n in names:
                p = os.path.join(dirpath, n)
                with open(p, "rb") as f:
                    wanted[os.path.join(args.into, os.path.relpath(p, scratch))] = f.read()
        if not args.check:
            sync(wanted, None, None, ROOT, False)
            if args.digest:
                sync({args.digest: digest_lines(args.sources, args.into)}, None, None, ROOT, False)
            return 0
        sync(wanted, None, None, ROOT, True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
