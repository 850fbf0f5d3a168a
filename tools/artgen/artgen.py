#!/usr/bin/env python3
"""Writes every sprite of the game as SVG under resources/Sprites/.

    python3 tools/artgen/artgen.py              # regenerate all sprites and the list in README.md
    python3 tools/artgen/artgen.py --check      # fail if the committed files differ from the generator

Standard library only. The output is deterministic.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import units  # noqa: E402
import effects  # noqa: E402
import ui  # noqa: E402
import campaign  # noqa: E402
import generated_files  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "Sprites")
README = os.path.join(HERE, "README.md")
BEGIN = "<!-- sprite list: written by artgen.py -->"
END = "<!-- end of sprite list -->"


class Registry:
    def __init__(self):
        self.items = []   # (path, text, description)
        self.seen = set()

    def __call__(self, rel, doc, desc):
        if rel in self.seen:
            raise SystemExit("sprite path registered twice: " + rel)
        self.seen.add(rel)
        self.items.append((rel, doc.text(), desc))


def build():
    reg = Registry()
    for uid in list(units.OWN_IDS) + list(units.ENEMY_IDS):
        desc = units.UNITS[uid][-1]
        for pose in units.unit_frames(uid):
            reg("Units/%s/%s" % (uid, pose.name()), units.frame_doc(uid, pose), "%s, %s" % (uid, pose.name()))
        reg("UnitImages/%s" % uid, units.portrait_doc(uid), "portrait of %s: %s (256x256)" % (uid, desc))
    effects.all_effects(reg)
    ui.battle_ui(reg)
    ui.menu_ui(reg)
    campaign.menu_map(reg)
    return reg


def sprite_list(reg):
    lines = [BEGIN, "", "| resource path | what it is |", "| --- | --- |"]
    unit_rows = {}
    for rel, _, desc in reg.items:
        if rel.startswith("Units/"):
            uid = rel.split("/")[1]
            unit_rows.setdefault(uid, []).append(rel.split("/")[2])
            continue
        lines.append("| `Sprites/%s` | %s |" % (rel, desc))
    lines += ["", "Unit frames (`Sprites/Units/<id>/<frame>`):", "", "| id | frames |", "| --- | --- |"]
    for uid, frames in unit_rows.items():
        lines.append("| `%s` | %s |" % (uid, ", ".join(frames)))
    lines += ["", END]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = ap.parse_args()
    reg = build()
    wanted = {os.path.join(OUT, rel + ".svg"): text for rel, text, _ in reg.items}
    readme = open(README, encoding="utf-8").read()
    if BEGIN not in readme or END not in readme:
        raise SystemExit("README.md lacks the sprite list markers")
    head, rest = readme.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new_readme = head + sprite_list(reg) + tail
    generated_files.sync(wanted, OUT, ".svg", ROOT, args.check, (README, readme, new_readme))
    total = sum(len(t) for t in wanted.values())
    print("%d sprites, %.1f KiB" % (len(wanted), total / 1024.0))


if __name__ == "__main__":
    main()
