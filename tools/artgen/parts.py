"""Body parts shared by the unit drawings: limbs, legs, flashes, eyes, treads."""

import math

from svg import circle, ellipse, g, path, poly, rect, rounded_rect_d, star_points, fmt, tr, rot
from style import OUTLINE, rbox, ball, sw, stroke_line, Pal, GUNMETAL, STEEL

VISOR = Pal("#2a1d4e", light="#4a3a7e", dark="#170f2e")


def limb(px, py, angle, length, width, pal, end=(), start=()):
    """A limb hanging down from a pivot, swung forward by `angle` degrees.

    `end` is drawn in the limb's own frame, where (0, length) is the far end.
    """
    items = list(start)
    items += rbox(-width / 2, -width / 2, width, length + width / 2, width / 2, pal, shade=False)
    items += list(end)
    return g(items, transform="%s %s" % (tr(px, py), rot(-angle)))


def leg(hx, hy, angle, length, width, pal, foot_pal, foot_len, lift=0.0, foot_h=10.0):
    """A leg from the hip with a foot kept flat on the ground; positive angle steps forward."""
    L = length - lift
    foot = g(rbox(-width / 2 - 2, L - foot_h + 6, width + 2 + foot_len, foot_h, foot_h / 2, foot_pal, shade=False),
             transform=rot(angle, 0, L))
    items = rbox(-width / 2, -width / 2, width, L + width / 2, width / 2, pal, shade=False)
    return g(items, foot, transform="%s %s" % (tr(hx, hy), rot(-angle)))


def flash(x, y, r, angle=0.0, spikes=7, k=1.0):
    """Muzzle flash: an orange star with a pale core."""
    outer = star_points(0, 0, r, r * 0.45, spikes, rot=0)
    inner = star_points(0, 0, r * 0.6, r * 0.28, spikes, rot=360.0 / spikes / 2)
    return g(poly(outer, fill="#ffb02e", stroke="#e2571c", sw=sw(k) * 0.6),
             poly(inner, fill="#fff5b8"),
             circle(0, 0, r * 0.22, fill="#ffffff"),
             transform="%s %s scale(1.35 1)" % (tr(x, y), rot(angle)))


def eye(x, y, r, look=1.0, k=1.0, white="#ffffff", pupil=OUTLINE):
    """A cartoon eye looking forward (+x)."""
    return [circle(x, y, r, fill=white, stroke=OUTLINE, sw=sw(k) * 0.7),
            circle(x + r * 0.35 * look, y + r * 0.05, r * 0.5, fill=pupil),
            circle(x + r * 0.5 * look, y - r * 0.2, r * 0.18, fill="#ffffff")]


def glow_eye(x, y, rx, ry, colour):
    return [ellipse(x, y, rx + 2, ry + 2, fill=colour, opacity=0.35),
            ellipse(x, y, rx, ry, fill=colour),
            ellipse(x + rx * 0.25, y - ry * 0.3, rx * 0.35, ry * 0.3, fill="#ffffff")]


def brow(x1, y1, x2, y2, k=1.0):
    return stroke_line(x1, y1, x2, y2, OUTLINE, sw(k) * 1.1)


def smoke(x, y, r, op=0.8):
    return [circle(x, y, r, fill="#d9d4e4", stroke="#8a849a", sw=2, opacity=op),
            circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill="#f4f2f8", opacity=op)]


def tread(x, y, w, h, phase, wheel_r, n_wheels, belt=GUNMETAL, wheel=STEEL, k=1.0):
    """Tank tread: a belt with teeth that crawl with `phase` (0..3) and turning wheels."""
    items = []
    items += [path(rounded_rect_d(x, y, w, h, h / 2), fill=belt.b)]
    # teeth along the top and bottom run, shifted by a quarter pitch per frame
    pitch = 16.0
    off = (phase % 4) * pitch / 4.0
    tx = x + h / 2 - pitch + off
    while tx < x + w - h / 2:
        if tx > x + h / 2 - 4:
            items.append(rect(tx, y + 1.5, 8, 5, rx=2, fill=belt.d))
            items.append(rect(x + w - (tx - x) - 8, y + h - 6.5, 8, 5, rx=2, fill=belt.d))
        tx += pitch
    items.append(path(rounded_rect_d(x, y, w, h, h / 2), fill="none", stroke=OUTLINE, sw=sw(k)))
    cy = y + h / 2
    span = w - h
    for j in range(n_wheels):
        cx = x + h / 2 + span * j / (n_wheels - 1)
        r = wheel_r if 0 < j < n_wheels - 1 else wheel_r * 0.92
        items += ball(cx, cy, r, wheel, k=k)
        a = 22.5 * phase + j * 10
        for s in range(3):
            aa = math.radians(a + s * 60)
            items.append(stroke_line(cx - math.cos(aa) * r * 0.55, cy - math.sin(aa) * r * 0.55,
                                     cx + math.cos(aa) * r * 0.55, cy + math.sin(aa) * r * 0.55,
                                     wheel.d, sw(k) * 0.7))
        items.append(circle(cx, cy, r * 0.28, fill=belt.b, stroke=OUTLINE, sw=sw(k) * 0.6))
    return items


def rivets(points, r=1.8, colour="#e8ecf4"):
    return [circle(x, y, r, fill=colour, stroke=OUTLINE, sw=1.2) for x, y in points]
