"""Battle effects: projectiles, hit sparks and the shell explosion.

Hit sparks are drawn for an own shooter (shots travel to the right, sparks fly
back to the left); the game mirrors them for enemy shooters.
"""

import math

from svg import Doc, circle, ellipse, g, path, poly, rect, star_points, tr, rot, fmt
from style import OUTLINE, GOLD


def _spark(x, y, ang, length, width, colour, edge):
    a = math.radians(ang)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    pts = [(x, y), (x + dx * length * 0.35 + nx * width, y + dy * length * 0.35 + ny * width),
           (x + dx * length, y + dy * length), (x + dx * length * 0.35 - nx * width, y + dy * length * 0.35 - ny * width)]
    return poly(pts, fill=colour, stroke=edge, sw=1.5)


def bullet():
    doc = Doc(48, 16)
    tail = doc.linear([(0, "#ffe27a", 0), (0.6, "#ffd24a", 0.7), (1, "#fff6c8", 1)], x1=0, y1=0, x2=1, y2=0)
    doc.add(path("M2 8 L34 4 L34 12 Z", fill=tail),
            ellipse(37, 8, 9, 4.5, fill="#ffc83a", stroke="#b25a12", sw=1.6),
            ellipse(38.5, 7, 5, 2, fill="#ffffff"))
    return doc


def tank_shell():
    doc = Doc(48, 24)
    doc.add(path("M2 5 L8 9 L8 15 L2 19 Z", fill="#6b3fc4", stroke=OUTLINE, sw=2),
            path("M6 6 L30 6 L30 18 L6 18 Z", fill="#d4a43a", stroke=OUTLINE, sw=2.2, stroke_linejoin="round"),
            rect(8, 8, 20, 3, fill="#ffe08a"),
            path("M30 6 Q44 7 46 12 Q44 17 30 18 Z", fill="#585a72", stroke=OUTLINE, sw=2.2, stroke_linejoin="round"),
            path("M32 8 Q40 9 42 11 L32 11 Z", fill="#9a9cb8"),
            rect(24, 6, 4, 12, fill="#8a55e6", stroke=OUTLINE, sw=1.4))
    return doc


def melee_hit(i):
    """Four frames: a white star pops, grows, breaks into a ring, sparks fade."""
    doc = Doc(128, 128)
    c = 64
    scale = [0.55, 1.0, 1.05, 0.8][i]
    op = [1.0, 1.0, 0.85, 0.5][i]
    if i <= 1:
        outer = star_points(c, c, 52 * scale, 22 * scale, 8, rot=-90 + 11)
        inner = star_points(c, c, 32 * scale, 14 * scale, 8, rot=-90 + 11)
        doc.add(poly(outer, fill="#ffcf3a", stroke="#d8541e", sw=3),
                poly(inner, fill="#fff8d8"),
                circle(c, c, 9 * scale, fill="#ffffff"))
    if i >= 1:
        r = [0, 34, 46, 54][i]
        doc.add(circle(c, c, r, fill="none", stroke="#ffffff", sw=[0, 6, 5, 3][i], opacity=op))
        for k in range(8):
            ang = k * 45 + 22
            a = math.radians(ang)
            dist = r + [0, 4, 8, 10][i]
            doc.add(_spark(c + math.cos(a) * (dist - 14), c + math.sin(a) * (dist - 14), ang, [0, 22, 18, 12][i],
                           [0, 5, 4, 3][i], "#fff1a8", "#d8741e"))
    if i == 3:
        for k in range(5):
            a = math.radians(k * 72 + 10)
            doc.add(circle(c + math.cos(a) * 38, c + math.sin(a) * 38, 4, fill="#fff1a8", opacity=0.7))
    return doc


def bullet_hit(i):
    """Three frames: flash at the point of impact, sparks thrown back, a puff."""
    doc = Doc(64, 64)
    cx, cy = 36, 32
    if i == 0:
        doc.add(poly(star_points(cx, cy, 20, 8, 6, rot=0), fill="#ffcf3a", stroke="#d8541e", sw=2),
                poly(star_points(cx, cy, 11, 5, 6, rot=30), fill="#fff8d8"),
                circle(cx, cy, 4.5, fill="#ffffff"))
    elif i == 1:
        doc.add(circle(cx, cy, 9, fill="#fff1a8", stroke="#e28a2a", sw=2))
        for ang, ln in [(180, 24), (150, 20), (210, 20), (125, 15), (235, 15), (0, 10)]:
            a = math.radians(ang)
            doc.add(_spark(cx + math.cos(a) * 8, cy + math.sin(a) * 8, ang, ln, 3.2, "#ffe27a", "#d8741e"))
    else:
        doc.add(circle(cx - 4, cy, 10, fill="#cfc8dc", stroke="#8a849a", sw=1.6, opacity=0.75),
                circle(cx + 5, cy - 6, 6, fill="#e4e0ec", stroke="#8a849a", sw=1.4, opacity=0.7))
        for (x, y) in [(10, 22), (12, 42), (20, 14), (18, 50)]:
            doc.add(circle(x, y, 2.5, fill="#ffd86a", opacity=0.8))
    return doc


def explosion(i):
    """Six frames of the shell burst (about 2 world units across at its widest)."""
    doc = Doc(192, 192)
    c = 96
    fire = doc.radial([(0, "#fffbe0"), (0.35, "#ffe066"), (0.7, "#ff9a2e"), (1, "#e0441e")])
    fire_dim = doc.radial([(0, "#ffd86a"), (0.5, "#ff8a2a"), (1, "#b8321a")])
    smoke = doc.radial([(0, "#8f879e"), (0.7, "#5e5670"), (1, "#463f56")])
    smoke_light = doc.radial([(0, "#c9c2d6"), (1, "#8e879e")])

    def blob(cx, cy, r, fill, edge, n=9, wobble=0.18, seed=0, op=1.0):
        pts = []
        for k in range(n):
            a = math.radians(k * 360.0 / n + seed * 17)
            rr = r * (1 + wobble * math.sin(k * 2.3 + seed))
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        from svg import smooth_closed_d
        return path(smooth_closed_d(pts), fill=fill, stroke=edge, sw=3, opacity=op)

    if i == 0:
        doc.add(poly(star_points(c, c, 48, 18, 10, rot=-90), fill="#ffe066", stroke="#e0641e", sw=3),
                circle(c, c, 22, fill="#fffbe0"), circle(c, c, 10, fill="#ffffff"))
    elif i == 1:
        doc.add(poly(star_points(c, c, 86, 52, 12, rot=-75), fill="#ffb02e", stroke="#d8441e", sw=3),
                blob(c, c, 58, fire, "#d8441e", seed=1),
                circle(c - 12, c - 14, 16, fill="#ffffff", opacity=0.8))
    elif i == 2:
        for k in range(7):
            a = math.radians(k * 360 / 7 + 10)
            doc.add(blob(c + math.cos(a) * 52, c + math.sin(a) * 52, 24, smoke, OUTLINE, n=7, seed=k, op=0.9))
        doc.add(blob(c, c, 70, fire, "#d8441e", seed=2),
                blob(c - 8, c - 10, 34, "#fff3b0", "none", seed=3, op=0.9))
    elif i == 3:
        for k in range(8):
            a = math.radians(k * 45 + 20)
            doc.add(blob(c + math.cos(a) * 56, c + math.sin(a) * 52, 28, smoke, OUTLINE, n=7, seed=k))
        doc.add(blob(c, c + 4, 52, fire_dim, "#a8321a", seed=4),
                blob(c - 6, c - 4, 22, "#ffe066", "none", seed=5, op=0.9))
    elif i == 4:
        for k in range(8):
            a = math.radians(k * 45 + 5)
            doc.add(blob(c + math.cos(a) * 58, c + math.sin(a) * 50 - 6, 26, smoke_light, "#6e677e", n=7, seed=k,
                         op=0.85))
        doc.add(blob(c, c, 34, smoke, OUTLINE, seed=6, op=0.9),
                circle(c + 4, c + 6, 12, fill="#ff9a2e", opacity=0.8))
        for (x, y) in [(30, 40), (160, 50), (40, 150), (150, 146), (96, 18)]:
            doc.add(circle(x, y, 4, fill="#ffb02e", stroke="#a8321a", sw=1.5))
    else:
        for k in range(7):
            a = math.radians(k * 360 / 7 + 30)
            doc.add(blob(c + math.cos(a) * 64, c + math.sin(a) * 56 - 12, 20, smoke_light, "none", n=7, seed=k,
                         op=0.45))
        doc.add(blob(c, c - 8, 24, smoke_light, "none", seed=7, op=0.35))
    return doc


def all_effects(reg):
    reg("Effects/bullet", bullet(), "rifle tracer, 48x16, flying right (mirror for enemy shots)")
    reg("Effects/tank_shell", tank_shell(), "tank shell, 48x24, flying right")
    for i in range(4):
        reg("Effects/melee_hit_%d" % i, melee_hit(i), "melee impact burst, frame %d of 4 (128x128)" % (i + 1))
    for i in range(3):
        reg("Effects/bullet_hit_%d" % i, bullet_hit(i),
            "rifle/shotgun hit spark, frame %d of 3 (64x64), drawn for an own shooter" % (i + 1))
    for i in range(6):
        reg("Effects/explosion_%d" % i, explosion(i), "tank shell explosion, frame %d of 6 (192x192)" % (i + 1))
