"""Shared look: palettes, outline, highlight and shade helpers.

Every sprite uses flat fills, one lighter highlight shape near the top-left of
each part, an optional darker band at its bottom, and a dark outline.
"""

from svg import (El, circle, ellipse, g, path, rect, rounded_rect_d, lighten, darken, mix, fmt)

OUTLINE = "#1d1530"


class Ctx:
    """Stroke width for the sprite being drawn (kept constant on screen across scaled bodies)."""
    sw = 5.0


CTX = Ctx()


def sw(k=1.0):
    return CTX.sw * k


class Pal:
    def __init__(self, base, light=None, dark=None, light_t=0.42, dark_t=0.28):
        self.b = base
        self.l = light or lighten(base, light_t)
        self.d = dark or darken(base, dark_t)


# Own army
VIOLET = Pal("#8a55e6", light="#c9a8ff", dark="#5a2fa8")
VIOLET_DEEP = Pal("#6b3fc4", light="#a985f0", dark="#43237f")
SKY = Pal("#4fc3f2", light="#b9ecff", dark="#2486bf")
SKY_DEEP = Pal("#2f9fd8", light="#8fd9fa", dark="#1b6a9c")
STEEL = Pal("#aeb0c4", light="#e4e6f2", dark="#72748c")
GUNMETAL = Pal("#585a72", light="#8d90aa", dark="#363848")
GLOW_CYAN = "#7ff3ff"
GLOW_VIOLET = "#e3c9ff"

# Enemies
TURTLE_SKIN = Pal("#7cc04f", light="#bfe88f", dark="#4d8a2c")
TURTLE_SKIN_OLD = Pal("#6aa85a", light="#a8d690", dark="#3f7438")
SHELL_BROWN = Pal("#a4703a", light="#d4a46a", dark="#6e4620")
SHELL_OLIVE = Pal("#6f7a34", light="#a9b466", dark="#464d1c")
SHELL_DARK = Pal("#5b4630", light="#8f7558", dark="#3a2b1c")
PLASTRON = Pal("#f0d78a", light="#fff2c4", dark="#c5a653")
RHINO_SKIN = Pal("#a8988a", light="#ddd0c2", dark="#6f6258")
RHINO_SKIN_DARK = Pal("#8c7c70", light="#c4b4a6", dark="#5a4c42")
HORN = Pal("#efe3c6", light="#fffaf0", dark="#bfae86")
ENEMY_RED = Pal("#dc3d35", light="#ff8a7a", dark="#9a2020")
ENEMY_CLOTH = Pal("#b8342e", light="#ef7467", dark="#7c1b1b")
IRON = Pal("#8ea4c2", light="#dbe6f5", dark="#56688a")
GOLD = Pal("#f2bd2c", light="#ffe9a0", dark="#b5810d")
LEATHER = Pal("#8b5a34", light="#c08a5c", dark="#5b3618")
CAMO = Pal("#5f6f34", light="#93a45e", dark="#3b4720")
WOOD = Pal("#a06a3c", light="#d19b68", dark="#6a4220")
BLADE = Pal("#dfe6f0", light="#ffffff", dark="#98a2b4")
FUR = Pal("#f4efe6", light="#ffffff", dark="#cfc6b6")
CAPE_RED = Pal("#b3233a", light="#e0627a", dark="#74122a")


def shadow(cx, cy, rx, ry, op=0.28):
    return ellipse(cx, cy, rx, ry, fill="#000000", opacity=op)


def rbox(x, y, w, h, r, pal, hl=True, shade=True, stroke=True, k=1.0):
    """Rounded box: base fill, bottom shade, top-left highlight, outline."""
    d = rounded_rect_d(x, y, w, h, r)
    out = [path(d, fill=pal.b)]
    s = sw(k)
    if shade and h > 3 * s:
        sh = h * 0.3
        out.append(path(rounded_rect_d(x + s * 0.4, y + h - sh - s * 0.4, w - s * 0.8, sh, min(r, sh / 2)),
                        fill=pal.d, opacity=0.55))
    if hl and w > 3 * s and h > 3 * s:
        hw = max(w * 0.5, s)
        hh = max(h * 0.24, s * 0.8)
        out.append(path(rounded_rect_d(x + s * 0.9, y + s * 0.9, hw, hh, min(r * 0.6, hh / 2)), fill=pal.l))
    if stroke:
        out.append(path(d, fill="none", stroke=OUTLINE, sw=s))
    return out


def part(d, pal, hl_d=None, shade_d=None, k=1.0, fill=None):
    """Any outlined shape with optional hand-placed highlight and shade shapes."""
    out = [path(d, fill=fill or pal.b)]
    if shade_d:
        out.append(path(shade_d, fill=pal.d, opacity=0.55))
    if hl_d:
        out.append(path(hl_d, fill=pal.l))
    out.append(path(d, fill="none", stroke=OUTLINE, sw=sw(k)))
    return out


def ball(cx, cy, r, pal, k=1.0, hl=True):
    out = [circle(cx, cy, r, fill=pal.b)]
    if r > 4:
        out.append(path("M%s %s A%s %s 0 0 0 %s %s A%s %s 0 0 1 %s %s Z" % tuple(fmt(v) for v in (
            cx - r * 0.85, cy + r * 0.25, r * 0.9, r * 0.9, cx + r * 0.25, cy + r * 0.85,
            r * 1.2, r * 1.2, cx - r * 0.85, cy + r * 0.25)), fill=pal.d, opacity=0.45))
    if hl and r > 3:
        out.append(ellipse(cx - r * 0.32, cy - r * 0.36, r * 0.38, r * 0.26, fill=pal.l))
    out.append(circle(cx, cy, r, fill="none", stroke=OUTLINE, sw=sw(k)))
    return out


def oval(cx, cy, rx, ry, pal, k=1.0):
    out = [ellipse(cx, cy, rx, ry, fill=pal.b)]
    out.append(ellipse(cx - rx * 0.3, cy - ry * 0.38, rx * 0.42, ry * 0.26, fill=pal.l))
    out.append(ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, sw=sw(k)))
    return out


def outline_only(d, k=1.0):
    return path(d, fill="none", stroke=OUTLINE, sw=sw(k))


def stroke_line(x1, y1, x2, y2, colour, width, op=None):
    extra = {}
    if op is not None:
        extra["opacity"] = op
    return El("line", dict(x1=x1, y1=y1, x2=x2, y2=y2, stroke=colour, stroke_width=width,
                           stroke_linecap="round", fill="none", **extra))


def thick_line(x1, y1, x2, y2, colour, width, k=1.0):
    """A bar with a dark outline: an outline-coloured line under a narrower coloured one."""
    return [stroke_line(x1, y1, x2, y2, OUTLINE, width + 2 * sw(k)), stroke_line(x1, y1, x2, y2, colour, width)]
