"""The campaign map: a large scrolling background with the roads of the stage
graph, and the pictures laid over it (stage bases, selection ring, clear mark)."""

import math
import os
import random
import re

from svg import (Doc, circle, ellipse, g, path, poly, rect, rounded_rect_d, smooth_closed_d, smooth_open_d,
                 star_points, tr, rot, sc, fmt, lighten, darken, mix)
from style import OUTLINE, Pal, VIOLET, SKY, GOLD, ENEMY_RED, IRON

MAP_W, MAP_H = 3000, 1600

# Stage centres in map pixels, origin at the top-left corner of the map picture
# (the scroll view starts at its bottom-left, where Stage_1 is).
STAGES = {
    1: (220, 1300), 2: (520, 1180), 3: (700, 840), 4: (980, 620), 5: (1300, 500), 6: (1650, 350),
    7: (1500, 140), 8: (850, 1300), 9: (1050, 1450), 10: (1320, 1430), 11: (1200, 1120), 12: (1550, 980),
    13: (1480, 740), 14: (1250, 770), 15: (1900, 980), 16: (2400, 840), 17: (1550, 1240), 18: (1980, 1270),
    19: (2050, 250), 20: (2400, 450), 21: (2780, 700),
}

# The stage graph's one home is the game's plain-data header; the roads follow it.
LAYOUTS_HEADER = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Assets",
                                               "Scripts", "StageLayouts.h"))


def read_next_stages(header=LAYOUTS_HEADER):
    """{stage: [stages its clearing opens]} from kStageCount and kNextStages of the header."""
    def fail(why):
        raise SystemExit("artgen: cannot read the stage graph from %s: %s" % (header, why))
    try:
        with open(header, encoding="utf-8") as f:
            text = re.sub(r"//[^\n]*", "", f.read())
    except OSError as e:
        fail(e.strerror)
    count = re.search(r"\bkStageCount\s*=\s*(\d+)\s*;", text)
    table = re.search(r"\bkNextStages\s*\[\s*kStageCount\s*\]\s*=\s*\{(.*?)\}\s*;", text, re.S)
    if not count or not table:
        fail("no 'kStageCount = N;' or 'kNextStages[kStageCount] = {...};'")
    body = table.group(1).strip().rstrip(",")
    if not re.fullmatch(r"(\s*\{[\s\d,]*\}\s*,)*\s*\{[\s\d,]*\}\s*", body):
        fail("kNextStages is not a list of {n, ...} entries")
    rows = re.findall(r"\{([\s\d,]*)\}", body)
    n = int(count.group(1))
    if len(rows) != n:
        fail("kNextStages has %d entries, kStageCount is %d" % (len(rows), n))
    graph = {}
    for stage, row in enumerate(rows, 1):
        nexts = [int(v) for v in row.replace(",", " ").split() if int(v) != 0]
        if any(not 1 <= v <= n for v in nexts):
            fail("Stage_%d opens a stage outside 1..%d" % (stage, n))
        graph[stage] = nexts
    return graph


NEXT = read_next_stages()
if sorted(NEXT) != sorted(STAGES):
    raise SystemExit("artgen: the map places stages %s, the stage graph has %s" % (sorted(STAGES), sorted(NEXT)))


def edges():
    seen = set()
    out = []
    for a, nexts in NEXT.items():
        for b in nexts:
            key = (min(a, b), max(a, b))
            if key not in seen:
                seen.add(key)
                out.append(key)
    return out


def _blob(cx, cy, rx, ry, rnd, n=10, wob=0.22):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        f = 1 + rnd.uniform(-wob, wob)
        pts.append((cx + math.cos(a) * rx * f, cy + math.sin(a) * ry * f))
    return smooth_closed_d(pts)


def _tree(x, y, s, pal):
    return [ellipse(x, y + 22 * s, 16 * s, 5 * s, fill="#000000", opacity=0.2),
            rect(x - 3 * s, y + 6 * s, 6 * s, 16 * s, fill="#6a4220", stroke=OUTLINE, sw=2.5),
            circle(x, y - 4 * s, 17 * s, fill=pal.b, stroke=OUTLINE, sw=3),
            circle(x - 5 * s, y - 10 * s, 6 * s, fill=pal.l)]


def _pine(x, y, s, pal):
    return [ellipse(x, y + 22 * s, 14 * s, 4 * s, fill="#000000", opacity=0.2),
            poly([(x, y - 30 * s), (x + 16 * s, y + 16 * s), (x - 16 * s, y + 16 * s)], fill=pal.b, stroke=OUTLINE,
                 sw=3),
            poly([(x, y - 24 * s), (x - 4 * s, y + 2 * s), (x - 10 * s, y + 8 * s)], fill=pal.l),
            rect(x - 3 * s, y + 16 * s, 6 * s, 7 * s, fill="#6a4220", stroke=OUTLINE, sw=2)]


def _rock(x, y, s, pal):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s Z" % tuple(fmt(v) for v in (
        x - 26 * s, y + 14 * s, x - 16 * s, y - 12 * s, x + 2 * s, y - 22 * s, x + 24 * s, y - 4 * s, x + 28 * s,
        y + 14 * s))
    return [path(d, fill=pal.b, stroke=OUTLINE, sw=3),
            path("M%s %s L%s %s L%s %s Z" % tuple(fmt(v) for v in (
                x - 14 * s, y - 8 * s, x + 1 * s, y - 17 * s, x - 4 * s, y + 2 * s)), fill=pal.l)]


def _mountain(x, y, s, pal, snow=True):
    items = [path("M%s %s L%s %s L%s %s Z" % tuple(fmt(v) for v in (x - 90 * s, y, x, y - 130 * s, x + 90 * s, y)),
                  fill=pal.b, stroke=OUTLINE, sw=4),
             path("M%s %s L%s %s L%s %s Z" % tuple(fmt(v) for v in (x, y - 130 * s, x + 90 * s, y, x + 20 * s, y)),
                  fill=pal.d, opacity=0.5)]
    if snow:
        items.append(path("M%s %s L%s %s L%s %s L%s %s L%s %s Z" % tuple(fmt(v) for v in (
            x - 30 * s, y - 87 * s, x, y - 130 * s, x + 30 * s, y - 87 * s, x + 10 * s, y - 95 * s, x - 8 * s,
            y - 84 * s)), fill="#f4f2fa", stroke=OUTLINE, sw=3))
    return items


def _reeds(x, y, s):
    return [path("M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (x + dx * s, y, x + dx * s * 1.3, y - 14 * s,
                                                                 x + dx * s * 1.6, y - 26 * s)),
                 fill="none", stroke="#3e6a3a", sw=3) for dx in (-6, -2, 2, 6)] + \
        [ellipse(x + 3 * s, y - 24 * s, 2.5 * s, 6 * s, fill="#7a5030")]


def _flower(x, y, colour):
    return [circle(x + dx, y + dy, 3.2, fill=colour) for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3))] + \
        [circle(x, y, 2, fill="#fff2a8")]


def _road_path(a, b, bend):
    (x1, y1), (x2, y2) = a, b
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy)
    nx, ny = -dy / ln, dx / ln
    cx, cy = mx + nx * bend * ln, my + ny * bend * ln
    return "M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (x1, y1, cx, cy, x2, y2))


def campaign_map():
    doc = Doc(MAP_W, MAP_H)
    rnd = random.Random(21)
    meadow = "#7fa55a"
    doc.add(rect(0, 0, MAP_W, MAP_H, fill=meadow))
    # regions: own meadows (left), enemy swamp (middle right), rhino badlands (top right)
    swamp = doc.linear([(0, "#5f8a5e"), (1, "#4c7556")], x1=0, y1=0, x2=1, y2=0)
    badlands = doc.linear([(0, "#b49a70"), (1, "#9a7e58")], x1=0, y1=0, x2=0, y2=1)
    doc.add(path(smooth_closed_d([(1700, 1700), (1600, 1150), (1780, 860), (2150, 640), (2700, 560), (3150, 620),
                                  (3150, 1700)]), fill=swamp))
    doc.add(path(smooth_closed_d([(1900, -100), (1820, 160), (2000, 420), (2450, 560), (2900, 480), (3150, 300),
                                  (3150, -100)]), fill=badlands))
    doc.add(path(smooth_closed_d([(-100, 1700), (-100, 1000), (200, 900), (520, 1000), (640, 1250), (560, 1700)]),
                 fill="#8bb062", opacity=0.8))
    # soft patches for texture
    for _ in range(60):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(0, MAP_H)
        doc.add(path(_blob(x, y, rnd.uniform(50, 120), rnd.uniform(25, 60), rnd), fill="#000000",
                     opacity=0.05))
    for _ in range(40):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(0, MAP_H)
        doc.add(path(_blob(x, y, rnd.uniform(40, 90), rnd.uniform(20, 45), rnd), fill="#ffffff",
                     opacity=0.05))
    # lake in the quiet top-left corner and swamp ponds
    lake = doc.radial([(0, "#7fd0f0"), (0.8, "#4aa4d8"), (1, "#3b88c0")])
    doc.add(path(_blob(330, 380, 230, 150, rnd, n=12, wob=0.12), fill="#d7c48e", stroke=OUTLINE, sw=4),
            path(_blob(330, 380, 200, 125, rnd, n=12, wob=0.12), fill=lake),
            ellipse(260, 330, 60, 14, fill="#ffffff", opacity=0.35),
            ellipse(400, 430, 40, 9, fill="#ffffff", opacity=0.25))
    pond = doc.radial([(0, "#6fae9a"), (1, "#3f7a6a")])
    for (x, y, rx, ry) in [(2150, 1450, 140, 70), (2700, 1250, 110, 55), (1800, 1480, 80, 40), (2850, 1500, 120, 60),
                           (2650, 980, 70, 34)]:
        doc.add(path(_blob(x, y, rx, ry, rnd, n=10, wob=0.15), fill=pond, stroke="#2e5446", sw=4))
        for k in range(4):
            doc.add(_reeds(x - rx + rnd.uniform(0, 2 * rx), y - ry * 0.5 + rnd.uniform(0, ry), 1.2))
    # mountains (top right badlands, behind stage 19/20 and around the last fort)
    rockp = Pal("#9a7a5a", light="#c8a884", dark="#5e4430")
    for (x, y, s) in [(2260, 170, 1.0), (2500, 200, 1.3), (2760, 180, 1.1), (2950, 300, 1.2), (2600, 330, 0.8)]:
        doc.add(_mountain(x, y, s, rockp))
    for (x, y, s) in [(100, 700, 1.0), (380, 760, 0.7), (640, 420, 0.9)]:
        doc.add(_mountain(x, y, s, Pal("#8a86a8", light="#bcb8d8", dark="#55516e")))
    # forests and rocks in the gaps
    green = Pal("#4e8a3e", light="#8cc46a", dark="#2e5a26")
    dark_green = Pal("#3e6e40", light="#6e9e68", dark="#244426")
    forests = [(60, 1050, 6), (760, 1050, 5), (1000, 900, 4), (1750, 620, 5), (1100, 280, 6), (1850, 80, 4),
               (380, 1500, 5), (1700, 1420, 4), (2200, 1050, 5), (2650, 1450, 3), (2900, 1050, 4), (2300, 640, 3),
               (1400, 1000, 3), (860, 180, 5)]
    for (fx, fy, n) in forests:
        spots = [(fx + rnd.uniform(-80, 80), fy + rnd.uniform(-40, 40)) for _ in range(n)]
        for (x, y) in sorted(spots, key=lambda p: p[1]):
            if fx > 1800:
                doc.add(_tree(x, y, rnd.uniform(1.0, 1.4), dark_green))
            elif rnd.random() < 0.5:
                doc.add(_pine(x, y, rnd.uniform(1.0, 1.4), green))
            else:
                doc.add(_tree(x, y, rnd.uniform(1.0, 1.4), green))
    for _ in range(22):
        x, y = rnd.uniform(1900, 2950), rnd.uniform(380, 620)
        if min(math.hypot(x - sx, y - sy) for sx, sy in STAGES.values()) > 110:
            doc.add(_rock(x, y, rnd.uniform(0.7, 1.2), rockp))
    for _ in range(90):
        x, y = rnd.uniform(40, 1500), rnd.uniform(700, 1560)
        if min(math.hypot(x - sx, y - sy) for sx, sy in STAGES.values()) > 90:
            doc.add(_flower(x, y, rnd.choice(["#c9a8ff", "#8a55e6", "#b9ecff", "#ffffff"])))
    # roads of the stage graph
    roads = []
    for a, b in edges():
        bend = 0.08 if (a + b) % 2 else -0.08
        roads.append(_road_path(STAGES[a], STAGES[b], bend))
    for d in roads:
        doc.add(path(d, fill="none", stroke="#5b4630", sw=34, opacity=0.55))
    for d in roads:
        doc.add(path(d, fill="none", stroke="#e6cf98", sw=24))
    for d in roads:
        doc.add(path(d, fill="none", stroke="#fff3cc", sw=5, stroke_dasharray="18 22", opacity=0.9))
    # clearings where the stage buttons sit
    for n, (x, y) in STAGES.items():
        r = 92 if n == 21 else 74
        doc.add(ellipse(x, y + 14, r, r * 0.62, fill="#3b2d1e", opacity=0.25),
                ellipse(x, y + 6, r, r * 0.6, fill="#d9c28a", stroke="#5b4630", sw=5),
                ellipse(x - r * 0.25, y - r * 0.1, r * 0.4, r * 0.15, fill="#f4e6bc", opacity=0.8))
    # frame; the meadow and the regions reach the picture's square corners, so the corners
    # outside the rounded frame take its colour (no green wedge outside the curve)
    frame = "#2a1d4e"
    k = 28 * 0.5523  # a quarter circle as one cubic
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        ox, oy = (0 if sx > 0 else MAP_W), (0 if sy > 0 else MAP_H)
        pts = [(0, 0), (34, 0), (34, 6), (34 - k, 6), (6, 34 - k), (6, 34), (0, 34)]
        (x0, y0), (x1, y1), (x2, y2), (c1x, c1y), (c2x, c2y), (x3, y3), (x4, y4) = [
            (ox + sx * x, oy + sy * y) for x, y in pts]
        doc.add(path("M%g %g L%g %g L%g %g C%g %g %g %g %g %g L%g %g Z" % (
            x0, y0, x1, y1, x2, y2, c1x, c1y, c2x, c2y, x3, y3, x4, y4), fill=frame))
    doc.add(path(rounded_rect_d(6, 6, MAP_W - 12, MAP_H - 12, 28), fill="none", stroke=frame, sw=12),
            path(rounded_rect_d(20, 20, MAP_W - 40, MAP_H - 40, 18), fill="none", stroke="#f4e6bc", sw=4,
                 opacity=0.6))
    return doc


# ---- stage pictures (128 x 128, laid on a stage's clearing) ---------------------------------------

def _flag(x, y, colour, wave=0):
    pal = Pal(colour, light_t=0.45)
    return [path("M%s %s V%s" % (fmt(x), fmt(y), fmt(y - 52)), fill="none", stroke=OUTLINE, sw=7),
            path("M%s %s V%s" % (fmt(x), fmt(y), fmt(y - 52)), fill="none", stroke="#e8e2f4", sw=3),
            path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % tuple(fmt(v) for v in (
                x + 2, y - 50, x + 16, y - 56 + wave, x + 32, y - 48, x + 32, y - 30, x + 16, y - 36 + wave, x + 2,
                y - 30)), fill=pal.b, stroke=OUTLINE, sw=4),
            path("M%s %s Q%s %s %s %s L%s %s Z" % tuple(fmt(v) for v in (
                x + 5, y - 47, x + 14, y - 51, x + 22, y - 47, x + 5, y - 41)), fill=pal.l),
            circle(x, y - 54, 4, fill=GOLD.b, stroke=OUTLINE, sw=2.5)]


def _fort(wall, roof, flag=None, crown=False):
    items = [ellipse(64, 116, 50, 8, fill="#000000", opacity=0.3)]
    w = Pal(wall, light_t=0.4)
    r = Pal(roof, light_t=0.45)
    # towers and wall
    for tx in (22, 106):
        items += [rect(tx - 14, 56, 28, 58, rx=4, fill=w.b, stroke=OUTLINE, sw=5),
                  rect(tx - 10, 60, 8, 40, rx=3, fill=w.l, opacity=0.6),
                  path("M%s 58 L%s 30 L%s 58 Z" % (tx - 19, tx, tx + 19), fill=r.b, stroke=OUTLINE, sw=5),
                  path("M%s 54 L%s 34 L%s 54 Z" % (tx - 12, tx, tx - 4), fill=r.l, opacity=0.8)]
    items += [rect(30, 68, 68, 46, fill=w.b, stroke=OUTLINE, sw=5),
              rect(34, 72, 30, 8, rx=3, fill=w.l, opacity=0.6),
              path("M30 68 V60 H40 V68 M50 68 V60 H60 V68 M68 68 V60 H78 V68 M88 68 V60 H98 V68",
                   fill=w.b, stroke=OUTLINE, sw=4),
              path("M52 114 V96 Q64 82 76 96 V114 Z", fill="#2a1d1a", stroke=OUTLINE, sw=4)]
    if crown:
        # a crown over the gate and small flags on both towers
        items += [path("M40 62 L37 34 L52 46 L64 26 L76 46 L91 34 L88 62 Z", fill=GOLD.b, stroke=OUTLINE, sw=4.5),
                  path("M43 58 L42 42 L50 50 Z", fill=GOLD.l),
                  circle(64, 50, 5, fill=ENEMY_RED.b, stroke=OUTLINE, sw=2.5)]
        for tx in (22, 106):
            items += [path("M%s 32 V10" % tx, fill="none", stroke=OUTLINE, sw=5),
                      path("M%s 11 L%s 17 L%s 23 Z" % (tx + 1, tx + 16, tx + 1), fill=flag, stroke=OUTLINE, sw=3)]
    elif flag:
        items += _flag(64, 62, flag)
    return items


def base_doc(kind):
    doc = Doc(128, 128)
    if kind == "own":
        # our camp: violet tent with a sky flag
        doc.add(ellipse(64, 116, 50, 8, fill="#000000", opacity=0.3))
        tent = Pal("#8a55e6", light="#c9a8ff", dark="#5a2fa8")
        doc.add(_flag(64, 62, "#4fc3f2"),
                path("M14 112 L64 56 L114 112 Z", fill=tent.b, stroke=OUTLINE, sw=5),
                path("M64 56 L114 112 L82 112 Z", fill=tent.d, opacity=0.6),
                path("M28 104 L60 66 L52 94 Z", fill=tent.l, opacity=0.6),
                path("M50 112 L64 82 L78 112 Z", fill="#2a1d4e", stroke=OUTLINE, sw=4))
    elif kind == "enemy":
        doc.add(_fort("#9a8a72", "#c0392b", flag="#dc3d35"))
    elif kind == "cleared":
        doc.add(_fort("#a89cc0", "#6b3fc4", flag="#8a55e6"))
    elif kind == "closed":
        doc.add(_fort("#8a8794", "#5e5b68"))
        doc.add(rect(46, 80, 36, 30, rx=6, fill="#c9c4d4", stroke=OUTLINE, sw=5),
                path("M52 80 V70 Q64 54 76 70 V80", fill="none", stroke=OUTLINE, sw=11),
                path("M52 80 V70 Q64 54 76 70 V80", fill="none", stroke="#c9c4d4", sw=5),
                circle(64, 93, 5, fill=OUTLINE), rect(62, 94, 4, 9, fill=OUTLINE))
    elif kind == "boss":
        doc.add(_fort("#7a6a5a", "#8a1f2c", flag="#dc3d35", crown=True))
    return doc


def stage_select():
    doc = Doc(160, 160)
    glow = doc.radial([(0, "#fff6c8", 0), (0.62, "#fff6c8", 0), (0.78, "#ffd23a", 0.85), (1, "#ffd23a", 0)])
    doc.add(circle(80, 80, 78, fill=glow),
            circle(80, 80, 62, fill="none", stroke=OUTLINE, sw=10),
            circle(80, 80, 62, fill="none", stroke="#ffd23a", sw=6),
            circle(80, 80, 62, fill="none", stroke="#fff6c8", sw=2))
    for a in (0, 90, 180, 270):
        doc.add(g(poly([(-10, -76), (10, -76), (0, -62)], fill="#ffd23a", stroke=OUTLINE, sw=3),
                  transform="%s %s" % (tr(80, 80), rot(a))))
    return doc


def clear_mark():
    """A ribbon for the "Clear" label, with a check medal on its left end (192 x 64)."""
    doc = Doc(192, 64)
    rib = Pal("#3fbf5c", light="#a6f0b4", dark="#25803a")
    doc.add(path("M8 20 L28 20 L28 50 L8 50 L16 35 Z", fill=rib.d, stroke=OUTLINE, sw=4),
            path("M184 20 L164 20 L164 50 L184 50 L176 35 Z", fill=rib.d, stroke=OUTLINE, sw=4),
            rect(22, 12, 148, 38, rx=8, fill=rib.b, stroke=OUTLINE, sw=4.5),
            rect(28, 16, 136, 8, rx=4, fill=rib.l, opacity=0.7))
    return doc


def clear_check():
    doc = Doc(64, 64)
    pal = Pal("#f2bd2c", light="#ffe9a0", dark="#b5810d")
    doc.add(poly(star_points(32, 32, 30, 25, 12), fill=pal.b, stroke=OUTLINE, sw=3.5),
            circle(32, 32, 19, fill=pal.d),
            path("M21 33 L29 41 L44 24", fill="none", stroke=OUTLINE, sw=9),
            path("M21 33 L29 41 L44 24", fill="none", stroke="#ffffff", sw=5))
    return doc


def menu_map(reg):
    reg("UI/Map/campaign_map", campaign_map(), "campaign map background, 3000x1600, roads of the stage graph; "
        "stage centres are listed below")
    reg("UI/Map/base_own", base_doc("own"), "stage base: our camp, violet tent (128x128)")
    reg("UI/Map/base_enemy", base_doc("enemy"), "stage base: enemy fort with a red flag (128x128)")
    reg("UI/Map/base_cleared", base_doc("cleared"), "stage base: taken fort with our violet flag (128x128)")
    reg("UI/Map/base_closed", base_doc("closed"), "stage base: grey locked fort (128x128)")
    reg("UI/Map/base_boss", base_doc("boss"), "stage base: crowned enemy stronghold, for Stage_15 and Stage_21")
    reg("UI/Map/stage_select", stage_select(), "selection ring for the chosen stage's button image (160x160)")
    reg("UI/Map/clear_mark", clear_mark(), "green ribbon behind a stage's \"Clear\" label (192x64)")
    reg("UI/Map/clear_check", clear_check(), "gold check medal for cleared stages (64x64)")
