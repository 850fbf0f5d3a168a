"""Interface art: grid cells, trash bin, HP bars, unit buttons, panels, buttons,
crystals, sound icons, difficulty badges, record rows, cover art and ground tile."""

import math

from svg import (Doc, El, circle, ellipse, g, path, poly, rect, rounded_rect_d, star_points, regular_points,
                 smooth_closed_d, tr, rot, sc, fmt, lighten, darken, mix)
from style import OUTLINE, VIOLET, SKY, STEEL, GUNMETAL, GOLD, ENEMY_RED, Pal
import units
from pose import Pose

# ---- placement grid (one cell = one world unit = 100 px) --------------------------------------

CELL = 100


def _cell(fill, fill_op, edge, mark=None):
    doc = Doc(CELL, CELL)
    inset = 5
    d = rounded_rect_d(inset, inset, CELL - 2 * inset, CELL - 2 * inset, 12)
    doc.add(path(d, fill=fill, opacity=fill_op),
            path(d, fill="none", stroke=edge, sw=4),
            path(rounded_rect_d(inset + 5, inset + 5, CELL - 2 * inset - 10, 14, 6), fill="#ffffff",
                 opacity=0.14))
    if mark:
        doc.add(mark)
    return doc


def _plus(colour):
    return [path("M50 32 V68 M32 50 H68", fill="none", stroke=OUTLINE, sw=13, opacity=0.35),
            path("M50 32 V68 M32 50 H68", fill="none", stroke=colour, sw=8)]


def _check(colour):
    d = "M32 52 L45 64 L69 38"
    return [path(d, fill="none", stroke=OUTLINE, sw=13, opacity=0.35), path(d, fill="none", stroke=colour, sw=8)]


def _cross(colour):
    d = "M35 35 L65 65 M65 35 L35 65"
    return [path(d, fill="none", stroke=OUTLINE, sw=13, opacity=0.35), path(d, fill="none", stroke=colour, sw=8)]


def grid_cells():
    white = _cell("#ffffff", 0.16, "#f2eeff")
    yellow = _cell("#ffd23a", 0.5, "#ffe88a", _plus("#fff6c8"))
    red = _cell("#ff3b3b", 0.5, "#ffaaa0", _cross("#ffe0dc"))
    green = _cell("#3ed96a", 0.5, "#b0ffc0", _check("#e4ffe8"))
    return white, yellow, red, green


# ---- trash bin ----------------------------------------------------------------

def trash_bin(open_=False):
    doc = Doc(150, 150)
    body = Pal("#6d6a86", light="#a9a6c4", dark="#46445a")
    lid_colour = Pal("#8a55e6", light="#c9a8ff", dark="#5a2fa8")
    doc.add(ellipse(75, 138, 44, 7, fill="#000000", opacity=0.25))
    doc.add(path("M34 52 L116 52 L106 134 Q105 138 100 138 L50 138 Q45 138 44 134 Z", fill=body.b),
            path("M40 56 L58 56 L56 132 L49 132 Z", fill=body.l, opacity=0.8),
            path("M34 52 L116 52 L106 134 Q105 138 100 138 L50 138 Q45 138 44 134 Z", fill="none",
                 stroke=OUTLINE, sw=5))
    for x1, x2 in ((62, 60), (75, 75), (88, 90)):
        doc.add(path("M%d 66 L%d 124" % (x1, x2), fill="none", stroke=body.d, sw=6))
    lid = [rect(26, 38, 98, 16, rx=6, fill=lid_colour.b, stroke=OUTLINE, sw=5),
           rect(31, 41, 54, 5, rx=2.5, fill=lid_colour.l),
           rect(60, 26, 30, 14, rx=5, fill=lid_colour.d, stroke=OUTLINE, sw=5)]
    if open_:
        doc.add(g(lid, transform="%s %s" % (tr(0, 8), rot(-24, 28, 54))))
        doc.add(ellipse(75, 53, 40, 5, fill=OUTLINE, opacity=0.6))
    else:
        doc.add(lid)
    return doc


# ---- HP bars --------------------------------------------------------------------

def hpbar_back():
    doc = Doc(48, 16)
    doc.add(path(rounded_rect_d(1, 1, 46, 14, 6), fill="#1d1530", opacity=0.85))
    return doc


def hpbar_frame():
    doc = Doc(48, 16)
    doc.add(path(rounded_rect_d(1.5, 1.5, 45, 13, 5.5), fill="none", stroke=OUTLINE, sw=3),
            path(rounded_rect_d(3.5, 3.5, 41, 9, 3.5), fill="none", stroke="#ffffff", sw=1, opacity=0.35))
    return doc


def hpbar_fill(colour):
    doc = Doc(100, 12)
    pal = Pal(colour, light_t=0.5, dark_t=0.3)
    doc.add(rect(0, 0, 100, 12, fill=pal.b),
            rect(0, 8, 100, 4, fill=pal.d),
            rect(0, 2, 100, 3, fill=pal.l))
    return doc


# ---- unit buttons and portraits ----------------------------------------------------

def portrait(uid):
    return units.portrait_doc(uid, 256)


def _inline(doc, x, y, s):
    """Places another document's drawing (it must use no gradients) inside a group."""
    return g(doc.body, transform="%s %s" % (tr(x, y), sc(s)))


def unit_button(uid):
    size = 160
    doc = Doc(size, size)
    colour = SKY if "sky" in uid else VIOLET
    bg = doc.linear([(0, lighten(colour.b, 0.25)), (1, colour.d)])
    doc.add(path(rounded_rect_d(4, 4, 152, 152, 26), fill=bg),
            path(rounded_rect_d(14, 14, 132, 132, 18), fill="#241a44", opacity=0.55),
            path(rounded_rect_d(10, 8, 140, 22, 11), fill="#ffffff", opacity=0.18))
    pic = units.portrait_doc(uid, 256)
    doc.add(_inline(pic, 18, 16, 124 / 256.0))
    doc.add(path(rounded_rect_d(4, 4, 152, 152, 26), fill="none", stroke=OUTLINE, sw=6),
            path(rounded_rect_d(10, 10, 140, 140, 21), fill="none", stroke=colour.l, sw=3, opacity=0.8))
    return doc


def unit_button_selected():
    doc = Doc(160, 160)
    doc.add(path(rounded_rect_d(3, 3, 154, 154, 27), fill="none", stroke="#ffd23a", sw=8),
            path(rounded_rect_d(3, 3, 154, 154, 27), fill="none", stroke="#fff6c8", sw=3))
    return doc


# ---- panels and buttons (nine-slice friendly) ----------------------------------------

def panel(fill, edge, inner, size=96, r=24, top_op=0.12):
    doc = Doc(size, size)
    doc.add(path(rounded_rect_d(3, 3, size - 6, size - 6, r), fill=fill),
            path(rounded_rect_d(8, 8, size - 16, 12, 6), fill="#ffffff", opacity=top_op),
            path(rounded_rect_d(3, 3, size - 6, size - 6, r), fill="none", stroke=edge, sw=5),
            path(rounded_rect_d(9, 9, size - 18, size - 18, r - 6), fill="none", stroke=inner, sw=2.5,
                 opacity=0.7))
    return doc


def button(colour, w=96, h=72, r=20):
    doc = Doc(w, h)
    pal = Pal(colour, light_t=0.45, dark_t=0.3)
    doc.add(path(rounded_rect_d(3, 3, w - 6, h - 6, r), fill=pal.d),
            path(rounded_rect_d(3, 3, w - 6, h - 14, r), fill=pal.b),
            path(rounded_rect_d(10, 8, w - 20, 14, 7), fill=pal.l, opacity=0.85),
            path(rounded_rect_d(3, 3, w - 6, h - 6, r), fill="none", stroke=OUTLINE, sw=5))
    return doc


def icon_close():
    doc = Doc(96, 96)
    pal = Pal("#e8473e", light_t=0.45)
    doc.add(circle(48, 50, 42, fill=pal.d), circle(48, 46, 40, fill=pal.b),
            ellipse(38, 26, 20, 9, fill=pal.l, opacity=0.8),
            circle(48, 48, 42, fill="none", stroke=OUTLINE, sw=5),
            path("M33 31 L63 61 M63 31 L33 61", fill="none", stroke=OUTLINE, sw=15),
            path("M33 31 L63 61 M63 31 L33 61", fill="none", stroke="#ffffff", sw=8))
    return doc


def record_row():
    doc = Doc(128, 64)
    doc.add(path(rounded_rect_d(2.5, 2.5, 123, 59, 14), fill="#3a2d66"),
            path(rounded_rect_d(8, 6, 112, 10, 5), fill="#ffffff", opacity=0.12),
            path(rounded_rect_d(2.5, 2.5, 123, 59, 14), fill="none", stroke=OUTLINE, sw=4),
            path(rounded_rect_d(7, 7, 114, 50, 10), fill="none", stroke="#8a74c8", sw=2, opacity=0.7))
    return doc


# ---- crystals -------------------------------------------------------------------------

def crystal(base, light, dark, size=96):
    doc = Doc(size, size)
    s = size / 96.0
    P = lambda pts: [(x * s, y * s) for x, y in pts]
    top, left, right, bottom = (48, 6), (18, 38), (78, 38), (48, 90)
    ml, mr = (32, 38), (64, 38)
    doc.add(ellipse(48 * s, 90 * s, 22 * s, 4 * s, fill="#000000", opacity=0.25))
    doc.add(poly(P([top, left, ml]), fill=light),
            poly(P([top, ml, mr]), fill=lighten(light, 0.35)),
            poly(P([top, mr, right]), fill=base),
            poly(P([left, bottom, ml]), fill=base),
            poly(P([ml, bottom, mr]), fill=mix(base, light, 0.35)),
            poly(P([mr, bottom, right]), fill=dark),
            poly(P([top, right, bottom, left]), fill="none", stroke=OUTLINE, sw=4.5 * s),
            path("M%s %s L%s %s L%s %s L%s %s" % tuple(fmt(v * s) for v in (18, 38, 78, 38, 48, 6, 48, 6))
                 , fill="none", stroke=OUTLINE, sw=2 * s, opacity=0.5),
            poly(P(star_points(68, 18, 9, 2.5, 4, rot=-90)), fill="#ffffff"))
    return doc


# ---- sound icons --------------------------------------------------------------------

def _speaker():
    body = Pal("#f4f0ff", light="#ffffff", dark="#bdb4dc")
    return [path("M18 48 L40 48 L66 24 L66 104 L40 80 L18 80 Z", fill=body.b),
            path("M22 52 L38 52 L38 62 L22 62 Z", fill=body.l),
            path("M40 80 L66 104 L66 92 L44 74 Z", fill=body.d),
            path("M18 48 L40 48 L66 24 L66 104 L40 80 L18 80 Z", fill="none", stroke=OUTLINE, sw=6)]


def sound_icon(on):
    doc = Doc(128, 128)
    doc.add(_speaker())
    if on:
        for r, w in ((20, 7), (36, 7)):
            d = "M%s %s A%s %s 0 0 1 %s %s" % tuple(fmt(v) for v in (
                74 + r * 0.5, 64 - r * 0.866, r, r, 74 + r * 0.5, 64 + r * 0.866))
            doc.add(path(d, fill="none", stroke=OUTLINE, sw=w + 6),
                    path(d, fill="none", stroke="#7fe0ff", sw=w))
    else:
        d = "M80 46 L112 82 M112 46 L80 82"
        doc.add(path(d, fill="none", stroke=OUTLINE, sw=17), path(d, fill="none", stroke="#ff5a4e", sw=10))
    return doc


# ---- difficulty badges ---------------------------------------------------------------

def badge(colour, stars):
    doc = Doc(128, 128)
    pal = Pal(colour, light_t=0.45, dark_t=0.3)
    shield = "M64 8 L112 22 Q112 86 64 120 Q16 86 16 22 Z"
    doc.add(path(shield, fill=pal.b),
            path("M64 8 L112 22 Q112 86 64 120 Z", fill=pal.d, opacity=0.45),
            path("M64 16 L100 27 Q99 40 96 48 L32 48 Q29 40 28 27 Z", fill=pal.l, opacity=0.6),
            path(shield, fill="none", stroke=OUTLINE, sw=6),
            path("M64 18 L102 29 Q101 80 64 108 Q27 80 26 29 Z", fill="none", stroke="#ffffff", sw=2.5,
                 opacity=0.6))
    xs = {1: [64], 2: [48, 80], 3: [40, 64, 88]}[stars]
    for j, x in enumerate(xs):
        y = 66 - (8 if stars == 3 and j == 1 else 0)
        pts = star_points(x, y, 15, 6.5, 5)
        doc.add(poly(pts, fill=GOLD.b, stroke=OUTLINE, sw=3.5), poly(star_points(x - 2, y - 2, 6, 2.6, 5),
                                                                     fill=GOLD.l))
    return doc


# ---- battle ground --------------------------------------------------------------------

def ground_tile():
    """256 x 256, tiles seamlessly: every mark near an edge is repeated on the other side."""
    S = 256
    doc = Doc(S, S)
    doc.add(rect(0, 0, S, S, fill="#5d7444"))
    marks = []
    import random
    rnd = random.Random(7)
    for _ in range(9):
        x, y, r = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(18, 34)
        marks.append(("patch", x, y, r))
    for _ in range(16):
        marks.append(("tuft", rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(5, 8)))
    for _ in range(10):
        marks.append(("pebble", rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(2.5, 4.5)))

    def draw(kind, x, y, r):
        if kind == "patch":
            pts = [(x + math.cos(math.radians(a)) * r * (1 + 0.2 * math.sin(a * 0.07 + x)),
                    y + math.sin(math.radians(a)) * r * 0.6 * (1 + 0.2 * math.cos(a * 0.05 + y)))
                   for a in range(0, 360, 45)]
            return path(smooth_closed_d(pts), fill="#526a3b", opacity=0.9)
        if kind == "tuft":
            d = "M%s %s L%s %s L%s %s M%s %s L%s %s" % tuple(fmt(v) for v in (
                x - r, y, x - r * 0.5, y - r * 1.4, x, y, x, y, x + r * 0.6, y - r * 1.2))
            return path(d, fill="none", stroke="#7d9858", sw=2.5)
        return [ellipse(x, y, r * 1.3, r, fill="#8c8a76"), ellipse(x - r * 0.3, y - r * 0.3, r * 0.5, r * 0.35,
                                                                    fill="#b8b59e")]

    for kind in ("patch", "tuft", "pebble"):
        for (k, x, y, r) in marks:
            if k != kind:
                continue
            for dx in (-S, 0, S):
                for dy in (-S, 0, S):
                    xx, yy = x + dx, y + dy
                    if -40 < xx < S + 40 and -40 < yy < S + 40:
                        doc.add(draw(kind, xx, yy, r))
    return doc


def battle_ui(reg):
    white, yellow, red, green = grid_cells()
    reg("ETC/grid_white", white, "grid cell: free cell (100x100 = one world unit)")
    reg("ETC/grid_yellow", yellow, "grid cell: spawn spot, where the next unit appears")
    reg("ETC/grid_red", red, "grid cell: drag preview, the unit cannot be dropped here")
    reg("ETC/grid_green", green, "grid cell: drag preview, the unit can be dropped here")
    reg("Grid/cell_normal", white, "same picture as ETC/grid_white (free cell)")
    reg("Grid/cell_highlight", yellow, "same picture as ETC/grid_yellow (spawn spot)")
    reg("Grid/cell_blocked", red, "same picture as ETC/grid_red (cannot place)")
    reg("Grid/cell_selected", green, "same picture as ETC/grid_green (can place)")
    reg("Battle/trash_bin", trash_bin(False), "trash bin right of the grid, lid closed (150x150)")
    reg("Battle/trash_bin_open", trash_bin(True), "trash bin with the lid open, for when a unit is over it")
    reg("Battle/hpbar_back", hpbar_back(), "HP bar background, dark (48x16, slice border 6)")
    reg("Battle/hpbar_frame", hpbar_frame(), "HP bar frame drawn over the fill (48x16, slice border 6)")
    reg("Battle/hpbar_fill_green", hpbar_fill("#4cd964"), "HP bar fill for own units (100x12, use as Filled)")
    reg("Battle/hpbar_fill_red", hpbar_fill("#ef4b3f"), "HP bar fill for enemies (100x12, use as Filled)")
    for uid in units.OWN_IDS:
        reg("Battle/unit_button_%s" % uid, unit_button(uid), "unit choice button with the portrait of %s (160x160)"
            % uid)
    reg("Battle/unit_button_selected", unit_button_selected(), "yellow ring laid over the chosen unit button")
    reg("Battle/crystal_violet", crystal("#8a55e6", "#c9a8ff", "#4a2494"), "violet crystal icon (96x96)")
    reg("Battle/crystal_sky", crystal("#4fc3f2", "#c2f0ff", "#1d77ad"), "sky crystal icon (96x96)")
    reg("Battle/ground_tile", ground_tile(), "battlefield ground, 256x256, tiles seamlessly")


def menu_ui(reg):
    reg("UI/SoundOn", sound_icon(True), "sound switch icon: on (128x128)")
    reg("UI/SoundOff", sound_icon(False), "sound switch icon: off (128x128; the game shows it at alpha 0.7)")
    reg("UI/ui_button_yeondu", button("#3a7a1c"), "green button / Easy badge and record row "
        "(96x72, slice border 26)")
    reg("UI/ui_button_blue", button("#1b68b5"), "blue button / Normal badge and record row (96x72, slice border 26)")
    reg("UI/ui_button_red", button("#c2302a"), "red button / Hard badge and record row (96x72, slice border 26)")
    reg("UI/ui_button_violet", button("#7440d0"), "violet button, main actions (96x72, slice border 26)")
    reg("UI/ui_button_sky", button("#176ca3"), "sky button, secondary actions (96x72, slice border 26)")
    reg("UI/ui_button_grey", button("#5a5570"), "grey button, neutral actions such as close (96x72, slice border 26)")
    reg("UI/icon_close", icon_close(), "round red close icon (96x96)")
    reg("UI/panel_dark", panel("#2b2150", OUTLINE, "#6f5aa8"), "dark violet panel (96x96, slice border 32)")
    reg("UI/panel_light", panel("#f1ecfb", OUTLINE, "#b8a8dc", top_op=0.5),
        "light panel for dialogs (96x96, slice border 32)")
    reg("UI/panel_sky", panel("#1f4a6e", OUTLINE, "#6fc6f0"), "deep sky panel for info panels (96x96, slice border 32)")
    reg("UI/record_row", record_row(), "records list row background (128x64, slice border 24)")
    reg("UI/cover_art", cover_art(), "main screen backdrop: both armies face each other at dusk, no lettering "
        "(1920x1080)")
    reg("UI/badge_easy", badge("#8fd146", 1), "difficulty badge Easy: green shield, one star (128x128)")
    reg("UI/badge_normal", badge("#46a6ee", 2), "difficulty badge Normal: blue shield, two stars (128x128)")
    reg("UI/badge_hard", badge("#ec4f45", 3), "difficulty badge Hard: red shield, three stars (128x128)")
    reg("UI/crystal_violet", crystal("#8a55e6", "#c9a8ff", "#4a2494", 64), "violet crystal icon, small (64x64)")
    reg("UI/crystal_sky", crystal("#4fc3f2", "#c2f0ff", "#1d77ad", 64), "sky crystal icon, small (64x64)")


# ---- cover art (main screen backdrop, no lettering) ----------------------------------------------

def cover_art():
    W, H = 1920, 1080
    doc = Doc(W, H)
    sky = doc.linear([(0, "#2a1a5e"), (0.55, "#6a4ab8"), (1, "#f0a6c8")])
    doc.add(rect(0, 0, W, H, fill=sky))
    glow = doc.radial([(0, "#fff2d0", 0.9), (0.4, "#ffd6a0", 0.35), (1, "#ffd6a0", 0)])
    doc.add(circle(960, 640, 520, fill=glow))
    import random
    rnd = random.Random(3)
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 420)
        doc.add(circle(x, y, rnd.uniform(1.2, 3.2), fill="#ffffff", opacity=rnd.uniform(0.3, 0.9)))
    # far hills, near hills, ground
    doc.add(path("M0 700 Q240 560 480 650 Q760 520 1040 640 Q1320 540 1600 630 Q1780 580 1920 620 V1080 H0 Z",
                 fill="#4b3a86"),
            path("M0 780 Q300 680 620 760 Q900 690 1200 770 Q1500 700 1920 760 V1080 H0 Z", fill="#3c5a4a"))
    ground = doc.linear([(0, "#6f9650"), (1, "#4e7038")])
    doc.add(path("M0 840 Q480 800 960 830 Q1440 800 1920 840 V1080 H0 Z", fill=ground),
            path("M0 840 Q480 800 960 830 Q1440 800 1920 840", fill="none", stroke=OUTLINE, sw=6))
    # two armies facing each other; back rank smaller and higher
    def put(uid, anim, i, x, y, s):
        d = units.frame_doc(uid, Pose(anim, i))
        return g(d.body, transform="%s %s" % (tr(x - d.w * s / 2, y - d.h * s), sc(s)))
    doc.add(put("tank_sky", "idle", 0, 230, 860, 1.7), put("tank_purple", "attack", 1, 560, 890, 2.0),
            put("rhino_big_rifle", "attack", 1, 1480, 880, 1.6), put("turtle_king", "idle", 0, 1770, 900, 1.6))
    doc.add(put("robot_purple_rifle", "attack_up", 1, 150, 1030, 2.6), put("robot_sky_fist", "attack", 0, 450, 1050, 2.8),
            put("robot_purple_club", "attack", 0, 720, 1060, 3.0))
    doc.add(put("turtle_sword", "attack", 0, 1190, 1060, 3.0), put("rhino_big_armor", "attack", 0, 1470, 1070, 2.0),
            put("turtle_sniper", "idle", 0, 1780, 1050, 2.4))
    # crystals floating over the middle
    for (x, y, s, kind) in [(900, 380, 2.2, "violet"), (1040, 320, 1.6, "sky"), (1000, 470, 1.2, "sky")]:
        c = crystal("#8a55e6", "#c9a8ff", "#4a2494") if kind == "violet" else crystal("#4fc3f2", "#c2f0ff", "#1d77ad")
        doc.add(g(c.body, transform="%s %s" % (tr(x - 48 * s, y - 48 * s), sc(s))))
    return doc
