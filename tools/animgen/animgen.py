#!/usr/bin/env python3
"""Writes the unit and effect animation controllers and clips under resources/Animations/.

    python3 tools/animgen/animgen.py            # regenerate the files and the table in README.md
    python3 tools/animgen/animgen.py --check    # fail if the committed files differ from the generator

Standard library only. The output is deterministic.

Every unit type gets one controller, "Animations/<id>", with the integer parameter "status" and a
state for each value the unit code sets: 0 idle, 1 move, 2 attack to the side, 4 attack upward,
6 attack downward. Every attack clip ends with OnAttackEnd, which hands the unit back to its
decision tick; a status without such a state would leave the unit attacking for ever.

The two pooled battle effects, "Animations/bullet_hit" and "Animations/explosion", have one state
each that plays once and ends with OnEffectEnd, which hands the effect back to its pool.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(HERE))
import generated_files  # noqa: E402

RES = os.path.join(ROOT, "resources")
OUT = os.path.join(RES, "Animations")
README = os.path.join(HERE, "README.md")
BEGIN = "<!-- animation table: written by animgen.py -->"
END = "<!-- end of animation table -->"

# An attack can start only at a decision tick after the previous clip has ended, so a clip plus
# one tick (and a frame of slack) must fit into the cool-down, or the clip caps the attack rate.
TICK = 0.1
SLACK = 0.05

OWN_IDS = ["robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "tank_purple", "tank_sky"]
ENEMY_IDS = ["turtle_sword", "turtle_sniper", "turtle_general", "turtle_king",
             "rhino_small", "rhino_small_armor", "rhino_big_armor", "rhino_big_rifle"]
UPGRADE_LEVELS = 5   # own units at the top level
DIFFICULTY_STEPS = 2  # enemies on Hard

# The hit operation of each attack kind. Melee plays its sound through a separate event; the
# ranged operations play theirs themselves.
HIT_OPERATION = {
    "melee": "AttackStart",
    "rifle": "AttackStart_rifle",
    "tank": "AttackStart_tank",
    "shotgun": "AttackStart_shotgun",
}

# Where the impact lies inside each melee attack sound (tools/soundgen/sfx.cpp, "hit"); the sound
# starts that much before the blow so that the thud lands with it.
SOUND_IMPACT = {"club": 0.22, "fist": 0.06, "rhino": 0.27, "king": 0.1}

IDLE_RATE = 2
ATTACK_RATE = 8

# The pooled effects: (frame rate, frames). The explosion is the shell's splash, about 1.9 world
# units across; the hit effect is a short spark where a shot lands.
EFFECTS = {
    "bullet_hit": (16, ["Sprites/Effects/bullet_hit_%d" % i for i in range(3)]),
    "explosion": (12, ["Sprites/Effects/explosion_%d" % i for i in range(6)]),
}


class UnitType:
    def __init__(self, kind, windup, recover, move_rate=8, sound=None, aimed=False):
        self.kind = kind          # key of HIT_OPERATION
        self.windup = windup      # frames of attack_0 before the blow or shot
        self.recover = recover    # frames of attack_2 after attack_1
        self.move_rate = move_rate
        self.sound = sound        # key of SOUND_IMPACT, melee only
        self.aimed = aimed        # has attack_up_* / attack_down_* art


# Quick types strike after a short wind-up; heavy ones and bosses swing and recover longer.
TYPES = {
    "robot_purple_club": UnitType("melee", 2, 1, sound="club"),
    "robot_sky_fist": UnitType("melee", 1, 1, sound="fist"),
    "robot_purple_rifle": UnitType("rifle", 2, 1, aimed=True),
    "tank_purple": UnitType("tank", 2, 3, aimed=True),
    "tank_sky": UnitType("shotgun", 1, 2, aimed=True),
    "turtle_sword": UnitType("melee", 2, 1, sound="rhino"),
    "turtle_sniper": UnitType("rifle", 3, 2, aimed=True),
    "turtle_general": UnitType("rifle", 2, 2, move_rate=6, aimed=True),
    "turtle_king": UnitType("melee", 3, 2, move_rate=6, sound="king"),
    "rhino_small": UnitType("melee", 2, 1, sound="rhino"),
    "rhino_small_armor": UnitType("melee", 2, 1, sound="rhino"),
    "rhino_big_armor": UnitType("melee", 3, 2, move_rate=6, sound="rhino"),
    "rhino_big_rifle": UnitType("rifle", 2, 2, move_rate=6, aimed=True),
}

# (state name, status value, clip name, frame prefix of the attack art or None)
STATES = [
    ("Idle", 0, "idle", None),
    ("Move", 1, "move", None),
    ("Attack", 2, "attack", "attack"),
    ("AttackUp", 4, "attack_up", "attack_up"),
    ("AttackDown", 6, "attack_down", "attack_down"),
]


def num(v):
    v = round(float(v), 6)
    return str(int(v)) if v == int(v) else repr(v)


def shortest_cooldowns():
    with open(os.path.join(RES, "characters.json"), encoding="utf-8") as f:
        rows = {c["id"]: c["stat"] for c in json.load(f)["characters"]}
    out = {}
    for uid in OWN_IDS + ENEMY_IDS:
        if uid not in rows:
            raise SystemExit("characters.json has no row for " + uid)
        steps = UPGRADE_LEVELS if uid in OWN_IDS else DIFFICULTY_STEPS
        out[uid] = rows[uid]["att_spd"] - steps * rows[uid]["att_spd_gr"]
    return out


class Clip:
    def __init__(self, rate, loop, frames, events=()):
        self.rate = rate
        self.loop = loop
        self.frames = frames
        self.events = list(events)  # (time, function), in firing order

    def length(self):
        return len(self.frames) / self.rate

    def text(self):
        lines = ["{", '  "frameRate": %s,' % num(self.rate), '  "loop": %s,' % ("true" if self.loop else "false"),
                 '  "frames": [']
        lines += ['    "%s"%s' % (f, "," if i + 1 < len(self.frames) else "") for i, f in enumerate(self.frames)]
        if self.events:
            lines += ["  ],", '  "events": [']
            lines += ['    { "time": %s, "function": "%s" }%s' % (num(t), fn, "," if i + 1 < len(self.events) else "")
                      for i, (t, fn) in enumerate(self.events)]
        lines += ["  ]", "}", ""]
        return "\n".join(lines)


def attack_clip(uid, t, prefix):
    art = "Sprites/Units/%s/%s_" % (uid, prefix)
    frames = [art + "0"] * t.windup + [art + "1"] + [art + "2"] * t.recover
    hit = t.windup / ATTACK_RATE  # the blow or the muzzle flash is the first attack_1 frame
    events = []
    if t.kind == "melee":
        events.append((max(0.0, hit - SOUND_IMPACT[t.sound]), "AttackStartSound"))
    events.append((hit, HIT_OPERATION[t.kind]))
    clip = Clip(ATTACK_RATE, False, frames, events)
    clip.events.append((clip.length(), "OnAttackEnd"))
    clip.events.sort(key=lambda e: e[0])  # stable: a sound at the hit's time stays first
    return clip


def build():
    """Returns {resource path: text} and the rows of the README table."""
    cooldowns = shortest_cooldowns()
    files, rows = {}, []
    for uid in OWN_IDS + ENEMY_IDS:
        t = TYPES[uid]
        units = "Sprites/Units/%s/" % uid
        clips = {
            "idle": Clip(IDLE_RATE, True, [units + "idle_0", units + "idle_1"]),
            "move": Clip(t.move_rate, True, [units + "move_%d" % i for i in range(4)]),
        }
        states = []
        for name, status, clip_name, prefix in STATES:
            if prefix is not None and not t.aimed:
                # No aimed art: upward and downward attacks play the side attack.
                clip_name, prefix = "attack", "attack"
            if clip_name not in clips:
                clips[clip_name] = attack_clip(uid, t, prefix)
            states.append((name, status, clip_name))

        for clip_name, clip in clips.items():
            for f in clip.frames:
                if not os.path.exists(os.path.join(RES, f + ".svg")):
                    raise SystemExit("%s_%s: no sprite %s" % (uid, clip_name, f))
            if not clip.loop and clip.length() + TICK + SLACK > cooldowns[uid] + 1e-9:
                raise SystemExit("%s_%s lasts %s s, too long for the shortest cool-down %s s"
                                 % (uid, clip_name, num(clip.length()), num(cooldowns[uid])))
            files["Clips/%s_%s.json" % (uid, clip_name)] = clip.text()

        lines = ["{", '  "parameters": { "status": 0 },', '  "defaultState": "Idle",', '  "states": [']
        for i, (name, status, clip_name) in enumerate(states):
            lines.append('    { "name": "%s", "clip": "Animations/Clips/%s_%s", "when": { "status": %d } }%s'
                         % (name, uid, clip_name, status, "," if i + 1 < len(states) else ""))
        lines += ["  ]", "}", ""]
        files["%s.json" % uid] = "\n".join(lines)

        side = clips["attack"]
        events = ", ".join("%s %s" % (fn, num(tm)) for tm, fn in side.events)
        aimed = "own art" if t.aimed else "side clip"
        rows.append("| `%s` | %s | %s fps | %s fps | %s s | %s | %s | %s s |"
                    % (uid, t.kind, num(IDLE_RATE), num(t.move_rate), num(side.length()), events, aimed,
                       num(cooldowns[uid])))

    for name, (rate, frames) in EFFECTS.items():
        for f in frames:
            if not os.path.exists(os.path.join(RES, f + ".svg")):
                raise SystemExit("%s: no sprite %s" % (name, f))
        clip = Clip(rate, False, frames)
        clip.events.append((clip.length(), "OnEffectEnd"))
        files["Clips/%s.json" % name] = clip.text()
        files["%s.json" % name] = "\n".join([
            "{", '  "defaultState": "Play",', '  "states": [',
            '    { "name": "Play", "clip": "Animations/Clips/%s" }' % name, "  ]", "}", ""])
    return files, rows


def table(rows):
    head = [BEGIN, "",
            "| id | attack kind | idle | move | attack clip | attack events (s) | status 4 / 6 | shortest cool-down |",
            "| --- | --- | --- | --- | --- | --- | --- | --- |"]
    return "\n".join(head + rows + ["", END])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = ap.parse_args()
    files, rows = build()
    wanted = {os.path.join(OUT, rel): text for rel, text in files.items()}
    readme = open(README, encoding="utf-8").read()
    if BEGIN not in readme or END not in readme:
        raise SystemExit("README.md lacks the animation table markers")
    head, rest = readme.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new_readme = head + table(rows) + tail
    generated_files.sync(wanted, OUT, ".json", ROOT, args.check, (README, readme, new_readme))
    controllers = len(OWN_IDS + ENEMY_IDS) + len(EFFECTS)
    print("%d controllers, %d clips" % (controllers, len(wanted) - controllers))


if __name__ == "__main__":
    main()
