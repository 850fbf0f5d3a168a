#!/usr/bin/env python3
"""Writes the main scene and its templates:

    resources/scenes/Main.json                     the menus, the campaign map and the dialogs
    resources/Prefabs/RecordsContentPrefab.json    one row of the records list
    resources/Prefabs/StoryContent_<code>.json     the story, one per language (stories.py)

    python3 tools/scenegen/scenegen.py            # write them
    python3 tools/scenegen/scenegen.py --check    # exit 1 if a committed file differs

Standard library only; the output is deterministic. The layout is in canvas units of the
1920 x 1080 reference resolution. The stage positions are the map picture's (tools/artgen).
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from stories import STORIES  # noqa: E402

sys.path.insert(0, os.path.dirname(HERE))
import generated_files  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# ---------------------------------------------------------------- look

WHITE = "#FFFFFF"
DARK = "#1D1530"
GOLD = "#FFE36B"
SOFT = "#CFC3EE"
FONT = "Fonts/NotoSansCJKkr"  # the game sets every text's font by language at start
LANGUAGES = ["kor", "eng", "ger", "spa", "fra", "ita"]
# The font rule of the game: Korean and English with the first font and no spacing change,
# the others with the second, lines 50 and characters 5 hundredths tighter. Both fonts are one
# face (Noto Sans CJK: its Latin letters for every Latin language, its Hangul for Korean); the
# second's taller lines and added tracking (resources/Fonts) undo the tightening, so switching
# between English and Spanish changes neither the face nor the size of the interface.
GLOBAL_FONT = "Fonts/NotoSansCJKkr_Global"
STORY_FONT = {code: ("Fonts/NotoSansCJKkr", 0, 0) if code in ("kor", "eng") else (GLOBAL_FONT, -50, -5)
              for code in LANGUAGES}

# Stage centres on the campaign map picture (3000 x 1600), from its bottom-left corner.
MAP_SIZE = (3000, 1600)
STAGES = {
    1: (220, 300), 2: (520, 420), 3: (700, 760), 4: (980, 980), 5: (1300, 1100), 6: (1650, 1250),
    7: (1500, 1460), 8: (850, 300), 9: (1050, 150), 10: (1320, 170), 11: (1200, 480), 12: (1550, 620),
    13: (1480, 860), 14: (1250, 830), 15: (1900, 620), 16: (2400, 760), 17: (1550, 360), 18: (1980, 330),
    19: (2050, 1350), 20: (2400, 1150), 21: (2780, 900),
}
BOSS_STAGES = {15, 21}

# ---------------------------------------------------------------- building blocks


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    r = {}
    if anchor != (0.5, 0.5):
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    if pivot != (0.5, 0.5):
        r["pivot"] = list(pivot)
    if pos != (0, 0):
        r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


def stretch(left=0, right=0, bottom=0, top=0):
    """A rectangle filling its parent with margins."""
    r = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-(left + right), -(bottom + top)]}
    if (left - right, bottom - top) != (0, 0):
        r["anchoredPosition"] = [(left - right) / 2, (bottom - top) / 2]
    return r


def obj(name, r, components=(), children=(), active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["rect"] = r
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, sliced=0, raycast=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = "Sprites/" + sprite
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
        c["sliceBorder"] = sliced
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(size, align="Center", color=WHITE, content=""):
    c = {"type": "Text", "text": content, "font": FONT, "fontSize": size}
    if align != "Center":
        c["alignment"] = align
    if color != WHITE:
        c["color"] = color
    return c


def label(name, r, size, align="Center", color=WHITE, content=""):
    return obj(name, r, [text(size, align, color, content)])


def button(name, r, sprite="UI/ui_button_sky", size=44, color=WHITE, interactable=True, active=True, extra=()):
    b = {"type": "Button"}
    if not interactable:
        b["interactable"] = False
    children = [label("Label", stretch(24, 24, 8, 8), size, color=color)] if size else []
    return obj(name, r, [image(sprite, sliced=26), b], list(extra) + children, active=active)


def panel(name, r, children, sprite="UI/panel_dark", active=True):
    return obj(name, r, [image(sprite, sliced=32)], children, active=active)


def scroll_view(r, content, horizontal=False, vertical=True, viewport_color="#0D082040", path=""):
    """A scroll view "Scroll View/Viewport/Content"; path is the scroll view's own scene path."""
    return obj("Scroll View", r, [
        {"type": "ScrollRect", "content": path + "/Viewport/Content", "viewport": path + "/Viewport",
         "horizontal": horizontal, "vertical": vertical},
    ], [
        obj("Viewport", stretch(), [image(color=viewport_color), {"type": "RectMask2D"}], [content]),
    ])


def fit_to_text(child, width, height):
    return {"type": "FitToText", "text": child, "minWidth": width[0], "maxWidth": width[1],
            "minHeight": height[0], "maxHeight": height[1]}


def side_panel(name, title_name, children, scroll=None):
    """A side panel: closed left of the screen; the slide mirrors it to x > 0 to open it."""
    kids = [
        label(title_name, rect((-130, 440), (660, 100)), 60, "Left"),
        button("CloseButton", rect((360, 440), (260, 96)), "UI/ui_button_grey", 36),
    ]
    if scroll:
        kids.append(scroll)
    return panel(name, rect((-540, 0), (1040, 1020), anchor=(0, 0.5)), kids + children)


# ---------------------------------------------------------------- the main screen


def menu_panel():
    buttons = [("StartBattle", "UI/ui_button_violet", 210), ("Story", "UI/ui_button_sky", 70),
               ("Records", "UI/ui_button_sky", -70), ("Settings", "UI/ui_button_sky", -210)]
    return panel("MenuPanel", rect((330, -90), (560, 640), anchor=(0, 0.5)),
                 [button(n, rect((0, y), (480, 120)), s, 48) for n, s, y in buttons])


def state_panel():
    return panel("CurrentStatePanel", rect((-350, -90), (600, 640), anchor=(1, 0.5)), [
        obj("VioletIcon", rect((-190, 205), (100, 100)), [image("UI/crystal_violet", raycast=False)]),
        label("VioletCrystalText", rect((60, 205), (360, 100)), 64, "Left"),
        obj("SkyIcon", rect((-190, 85), (100, 100)), [image("UI/crystal_sky", raycast=False)]),
        label("SkyCrystalText", rect((60, 85), (360, 100)), 64, "Left"),
        label("ClearedStagesText", rect((0, -45), (560, 90)), 44),
        button("Upgrades", rect((0, -200), (480, 120)), "UI/ui_button_violet", 48),
    ])


def difficulty_badge():
    return obj("Difficulty", rect((-200, -80), (320, 100), anchor=(1, 1)),
               [image("UI/ui_button_yeondu", sliced=26)],
               [label("Label", stretch(20, 20, 6, 6), 42)], active=False)


def stage(n):
    x, y = STAGES[n]
    base = "UI/Map/base_boss" if n in BOSS_STAGES else "UI/Map/base_own" if n == 1 else "UI/Map/base_enemy"
    return obj("Stage_%d" % n, rect((x, y), (172, 172), anchor=(0, 0)),
               [image("UI/Map/stage_select", color="#FFFFFF00"), {"type": "Button", "interactable": False}], [
                   obj("Base", rect((0, 6), (128, 128)), [image(base, raycast=False), {"type": "PulseBase"}]),
                   # On a dark badge: the map's light greens would swallow a bare number.
                   obj("Number", rect((0, 104), (76, 54)),
                       [image("UI/panel_dark", sliced=18, raycast=False), text(36, content=str(n))]),
                   obj("Clear", rect((0, -78), (210, 64)),
                       [image("UI/Map/clear_mark", color="#4A4A4A", raycast=False), text(34, color=GOLD)], active=False),
               ])


def map_panel():
    content = obj("Content", rect((0, 0), MAP_SIZE, anchor=(0, 1), pivot=(0, 1)), [], [
        obj("Map", stretch(), [image("UI/Map/campaign_map")], [stage(n) for n in range(1, 22)]),
    ])
    # Size and place are set by the game from SizePanel: 600 narrower, 200 lower, above the screen.
    return panel("MapPanel", rect((0, 1080), (1320, 880)), [
        button("CloseButton", rect((150, -65), (240, 90), anchor=(0, 1)), "UI/ui_button_grey", 40),
        button("StartBattle", rect((-230, -65), (420, 90), anchor=(1, 1)), "UI/ui_button_violet", 38,
               interactable=False),
        button("DevButton", rect((0, -65), (160, 80), anchor=(0.5, 1)), "UI/ui_button_red", 0, active=False),
        scroll_view(stretch(28, 28, 28, 120), content, horizontal=True, vertical=True, viewport_color="#0D0820",
                    path="Canvas/MapPanel/Scroll View"),
    ])


def upgrades_panel():
    rows = []
    header_y = 335
    for i, stat in enumerate(["HP", "Attack", "Defense", "Range", "Cooldown"]):
        y = 215 - 150 * i
        rows += [
            obj(stat + "Row", rect((0, y), (980, 132)), [image("UI/record_row", sliced=24, raycast=False)]),
            label(stat + "Text", rect((-325, y), (290, 90)), 38, "Left"),
            label(stat + "Text_number", rect((-140, y), (60, 90)), 48, color=GOLD),
            label("VioletPrice" + stat, rect((-20, y), (140, 90)), 42),
            label("SkyPrice" + stat, rect((130, y), (140, 90)), 42),
            button("Upgrade%sButton" % stat, rect((350, y), (250, 104)), "UI/ui_button_violet", 34),
        ]
    icons = [
        obj("VioletIcon", rect((-20, header_y), (76, 76)), [image("UI/crystal_violet", raycast=False)]),
        obj("SkyIcon", rect((130, header_y), (76, 76)), [image("UI/crystal_sky", raycast=False)]),
    ]
    return side_panel("UpgradesPanel", "UpgradesTitle", icons + rows)


def story_panel():
    content = obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 800]},
                  [{"type": "VerticalLayout", "paddingTop": 24, "paddingBottom": 40}])
    return side_panel("StoryPanel", "StoryTitle", [],
                      scroll_view(stretch(34, 34, 34, 130), content, path="Canvas/StoryPanel/Scroll View"))


def settings_panel():
    return side_panel("SettingsPanel", "SettingsTitle", [
        button("Languages", rect((-95, 250), (610, 120)), "UI/ui_button_sky", 44),
        obj("SoundOnOff", rect((320, 250), (150, 120)), [image("UI/ui_button_sky", sliced=26), {"type": "Button"}], [
            obj("Icon", rect((0, 0), (96, 96)), [image("UI/SoundOn", raycast=False)]),
        ]),
        button("ClearProgress", rect((0, 95), (800, 120)), "UI/ui_button_red", 44),
        button("ExitGame", rect((0, -60), (800, 120)), "UI/ui_button_grey", 44),
        button("PrivacySettings", rect((0, -215), (800, 120)), "UI/ui_button_grey", 44),
    ])


def records_panel():
    content = obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 800]},
                  [{"type": "VerticalLayout", "spacing": 24, "paddingTop": 20, "paddingBottom": 20}])
    return side_panel("RecordsPanel", "RecordsTitle", [],
                      scroll_view(stretch(24, 24, 30, 130), content, path="Canvas/RecordsPanel/Scroll View"))


def dialogs():
    # A plain colour: it dims the whole window, the margins beside the interface included.
    cover = obj("CoverPanel", stretch(), [image(color="#0D0820B8")], active=False)
    # The dialogs take the size of their texts (FitToText): the title hangs from the top edge,
    # the buttons stand on the bottom edge and the text fills what lies between.
    confirm = panel("ConfirmPanel", rect((0, 0), (1160, 660)), [
        label("ConfirmTitle", rect((0, -36), (1040, 100), anchor=(0.5, 1), pivot=(0.5, 1)), 56),
        label("ConfirmContent", stretch(60, 60, 200, 150), 42),
        button("YesButton", rect((-230, 100), (360, 120), anchor=(0.5, 0)), "UI/ui_button_violet", 46),
        button("NoButton", rect((230, 100), (360, 120), anchor=(0.5, 0)), "UI/ui_button_grey", 46),
    ], active=False)
    confirm["components"].append(fit_to_text("ConfirmContent", (940, 1500), (440, 1000)))
    notification = panel("NotificationPanel", rect((0, 0), (1440, 940)), [
        label("NotificationContent", stretch(60, 60, 200, 50), 38),
        button("OkayButton", rect((0, 100), (360, 116), anchor=(0.5, 0)), "UI/ui_button_violet", 46),
    ], active=False)
    notification["components"].append(fit_to_text("NotificationContent", (720, 1500), (360, 1040)))
    difficulty = panel("DifficultyPanel", rect((0, 0), (1000, 760)), [
        label("DifficultySelection", rect((0, 270), (900, 110)), 58),
        button("Easy", rect((0, 105), (700, 130)), "UI/ui_button_yeondu", 50),
        button("Normal", rect((0, -45), (700, 130)), "UI/ui_button_blue", 50),
        button("Hard", rect((0, -195), (700, 130)), "UI/ui_button_red", 50),
    ], active=False)
    return [cover, confirm, notification, difficulty]


def main_scene():
    canvas = obj("Canvas", {}, [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                                 "keepAspect": True}], [
        obj("Background", stretch(), [dict(image("UI/cover_art"), aspectMode="Envelope")]),
        obj("SizePanel", stretch()),
        menu_panel(),
        state_panel(),
        difficulty_badge(),
        map_panel(),
        upgrades_panel(),
        story_panel(),
        settings_panel(),
        records_panel(),
        # Developer buttons: in the scene for tests and debugging, never shown to players.
        button("DevButton", rect((110, 60), (180, 80), anchor=(0, 0)), "UI/ui_button_red", 0, active=False),
        button("DevButton_language", rect((310, 60), (180, 80), anchor=(0, 0)), "UI/ui_button_red", 0, active=False),
    ] + dialogs(), tag="Canvas")
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#1B1630"}]},
        canvas,
        # Before the game manager, so that its start writes the sound preference the icon reads.
        {"name": "SoundManager", "components": [
            {"type": "AudioSource", "clip": "sound/bgm_main", "loop": True, "volume": 1, "playOnAwake": False},
            {"type": "SoundManager"}]},
        {"name": "GameManager", "components": [
            {"type": "GameManager", "koreanFont": "Fonts/NotoSansCJKkr", "globalFont": GLOBAL_FONT}]},
        {"name": "IAPManager", "components": [{"type": "IAPManager"}]},
    ]}

# ---------------------------------------------------------------- templates

UNITS = [("RobotPurpleClub", "robot_purple_club"), ("RobotSkyFist", "robot_sky_fist"),
         ("RobotPurpleRifle", "robot_purple_rifle"), ("TankPurple", "tank_purple"), ("TankSky", "tank_sky")]


def records_row():
    """One campaign: difficulty and state on top, crystals spent, then a table of the own units."""
    kids = [
        obj("Inner", stretch(12, 12, 12, 12), [image("UI/record_row", sliced=24, raycast=False)]),
        label("Difficulty", rect((40, -50), (440, 64), anchor=(0, 1), pivot=(0, 0.5)), 38, "Left", GOLD),
        label("Cleared", rect((-40, -50), (440, 64), anchor=(1, 1), pivot=(1, 0.5)), 36, "Right"),
        label("SpentCrystals", rect((40, -120), (330, 60), anchor=(0, 1), pivot=(0, 0.5)), 32, "Left", SOFT),
        obj("VioletIcon", rect((410, -120), (54, 54), anchor=(0, 1)), [image("UI/crystal_violet", raycast=False)]),
        label("SpentViolet", rect((445, -120), (170, 60), anchor=(0, 1), pivot=(0, 0.5)), 34, "Left"),
        obj("SkyIcon", rect((650, -120), (54, 54), anchor=(0, 1)), [image("UI/crystal_sky", raycast=False)]),
        label("SpentSky", rect((685, -120), (170, 60), anchor=(0, 1), pivot=(0, 0.5)), 34, "Left"),
        label("Deployed", rect((40, -265), (280, 54), anchor=(0, 1), pivot=(0, 0.5)), 32, "Left", SOFT),
        label("Lost", rect((40, -320), (280, 54), anchor=(0, 1), pivot=(0, 0.5)), 32, "Left", SOFT),
        label("Kills", rect((40, -375), (280, 54), anchor=(0, 1), pivot=(0, 0.5)), 32, "Left", SOFT),
    ]
    for i, (name, unit) in enumerate(UNITS):
        x = 375 + 112 * i
        kids.append(obj(name + "Image", rect((x, -200), (84, 84), anchor=(0, 1)),
                        [image("UnitImages/" + unit, raycast=False)]))
        for row, y in (("Deployed", -265), ("Lost", -320), ("Kills", -375)):
            kids.append(label(name + row, rect((x, y), (108, 54), anchor=(0, 1)), 34))
    row = obj("RecordsContentPrefab", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                       "sizeDelta": [-40, 440]},
              [image("UI/ui_button_yeondu", sliced=26, raycast=True)], kids)
    return row


# Height of each story's text box, enough for its lines at its font and spacing.
STORY_HEIGHT = {"kor": 2040, "eng": 1900, "ger": 2080, "spa": 1840, "fra": 1960, "ita": 1780}


def story(code):
    font, line, char = STORY_FONT[code]
    t = {"type": "Text", "text": STORIES[code], "font": font, "fontSize": 38, "alignment": "TopLeft",
         "lineSpacing": line, "characterSpacing": char, "color": "#F4F0FF"}
    return obj("StoryContent_" + code, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                        "sizeDelta": [-64, STORY_HEIGHT[code]]}, [t])

# ---------------------------------------------------------------- output


def dump(value, indent=0):
    """JSON with one object per block and short members (rects, components) on one line."""
    pad = "  " * indent
    if isinstance(value, dict) and any(k in value for k in ("children", "objects")):
        lines = []
        for k, v in value.items():
            if k in ("children", "objects", "components") and isinstance(v, list) and v:
                inner = [dump(e, indent + 2) for e in v]
                lines.append(pad + "  " + json.dumps(k) + ": [\n" + ",\n".join(inner) + "\n" + pad + "  ]")
            else:
                lines.append(pad + "  " + json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False))
        return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"
    if isinstance(value, dict) and "components" in value:
        head = {k: v for k, v in value.items() if k != "components"}
        parts = [json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False) for k, v in head.items()]
        comps = ",\n".join(pad + "    " + json.dumps(c, ensure_ascii=False) for c in value["components"])
        return pad + "{ " + ", ".join(parts) + ",\n" + pad + "  \"components\": [\n" + comps + "\n" + pad + "  ] }"
    return pad + json.dumps(value, ensure_ascii=False)


def outputs():
    files = {"resources/scenes/Main.json": main_scene(),
             "resources/Prefabs/RecordsContentPrefab.json": records_row()}
    for code in LANGUAGES:
        files["resources/Prefabs/StoryContent_%s.json" % code] = story(code)
    return {path: (data, dump(data) + "\n") for path, data in files.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if a committed file differs")
    args = ap.parse_args()
    wanted = {}
    for rel, (data, text) in outputs().items():
        generated_files.check_scene(data, rel)
        wanted[os.path.join(ROOT, rel)] = text
    generated_files.sync(wanted, None, None, ROOT, args.check)
    return 0


if __name__ == "__main__":
    sys.exit(main())
