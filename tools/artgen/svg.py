"""A tiny SVG writer limited to what the desktop rasterizer draws well.

Only plain shapes, paths, groups with transforms, solid fills, strokes and
linear/radial gradients. No filters, masks, clip paths, text or references
to other files.
"""

import math


def fmt(v):
    """Short, stable number text (two decimals at most)."""
    if isinstance(v, str):
        return v
    r = round(float(v), 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def _attr_name(k):
    k = k.rstrip("_")
    return k.replace("_", "-")


class El:
    def __init__(self, tag, attrs=None, children=None):
        self.tag = tag
        self.attrs = dict(attrs or {})
        self.children = list(children or [])

    def render(self, out, depth=0):
        pad = "  " * depth
        parts = [self.tag]
        for k, v in self.attrs.items():
            if v is None:
                continue
            if isinstance(v, (list, tuple)):
                v = " ".join(fmt(x) for x in v)
            parts.append('%s="%s"' % (_attr_name(k), fmt(v)))
        kids = [c for c in self.children if c is not None]
        if not kids:
            out.append("%s<%s/>" % (pad, " ".join(parts)))
            return
        out.append("%s<%s>" % (pad, " ".join(parts)))
        for c in flatten(kids):
            c.render(out, depth + 1)
        out.append("%s</%s>" % (pad, self.tag))


def flatten(items):
    for it in items:
        if it is None:
            continue
        if isinstance(it, (list, tuple)):
            yield from flatten(it)
        else:
            yield it


def g(*children, transform=None, **attrs):
    a = dict(attrs)
    if transform:
        a["transform"] = transform
    return El("g", a, list(flatten(children)))


def _paint(attrs, fill, stroke, sw, extra):
    a = {}
    a["fill"] = fill if fill is not None else "none"
    if stroke:
        a["stroke"] = stroke
        a["stroke_width"] = sw
        a["stroke_linejoin"] = "round"
        a["stroke_linecap"] = "round"
    a.update(attrs)
    a.update(extra)
    return a


def path(d, fill=None, stroke=None, sw=4, **extra):
    if isinstance(d, (list, tuple)):
        d = " ".join(fmt(x) if not isinstance(x, str) else x for x in d)
    return El("path", _paint({"d": d}, fill, stroke, sw, extra))


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=4, **extra):
    a = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        a["rx"] = rx
        a["ry"] = rx
    return El("rect", _paint(a, fill, stroke, sw, extra))


def circle(cx, cy, r, fill=None, stroke=None, sw=4, **extra):
    return El("circle", _paint({"cx": cx, "cy": cy, "r": r}, fill, stroke, sw, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=4, **extra):
    return El("ellipse", _paint({"cx": cx, "cy": cy, "rx": rx, "ry": ry}, fill, stroke, sw, extra))


def poly(points, fill=None, stroke=None, sw=4, closed=True, **extra):
    pts = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    tag = "polygon" if closed else "polyline"
    return El(tag, _paint({"points": pts}, fill, stroke, sw, extra))


def line(x1, y1, x2, y2, stroke, sw=4, **extra):
    a = {"x1": x1, "y1": y1, "x2": x2, "y2": y2, "stroke": stroke, "stroke_width": sw,
         "stroke_linecap": "round", "fill": "none"}
    a.update(extra)
    return El("line", a)


# ---- paths -----------------------------------------------------------------

def rounded_rect_d(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s "
            "A%s %s 0 0 1 %s %s Z") % tuple(fmt(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y))


def polygon_d(points):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + " Z"


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def smooth_closed_d(points, tension=0.5):
    """A closed Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(points)
    d = ["M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))]
    for i in range(n):
        p0 = points[(i - 1) % n]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append("C%s %s %s %s %s %s" % tuple(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    d.append("Z")
    return " ".join(d)


def smooth_open_d(points, tension=0.5):
    n = len(points)
    d = ["M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append("C%s %s %s %s %s %s" % tuple(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    return " ".join(d)


# ---- transforms ------------------------------------------------------------

def tr(x, y):
    return "translate(%s %s)" % (fmt(x), fmt(y))


def rot(a, cx=0, cy=0):
    return "rotate(%s %s %s)" % (fmt(a), fmt(cx), fmt(cy))


def sc(sx, sy=None):
    return "scale(%s %s)" % (fmt(sx), fmt(sx if sy is None else sy))


# ---- colours ---------------------------------------------------------------

def _rgb(c):
    c = c.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def _hex(r, g_, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g_, b))


def mix(a, b, t):
    ra, ga, ba = _rgb(a)
    rb, gb, bb = _rgb(b)
    return _hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# ---- document --------------------------------------------------------------

class Doc:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.defs = []
        self.body = []
        self._n = 0

    def add(self, *items):
        self.body.extend(flatten(items))
        return self

    def _id(self, kind):
        self._n += 1
        return "%s%d" % (kind, self._n)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """stops: list of (offset, colour) or (offset, colour, opacity)."""
        gid = self._id("l")
        a = {"id": gid, "x1": _unit(x1, user), "y1": _unit(y1, user), "x2": _unit(x2, user), "y2": _unit(y2, user)}
        if user:
            a["gradientUnits"] = "userSpaceOnUse"
        self.defs.append(El("linearGradient", a, _stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False, fx=None, fy=None):
        gid = self._id("r")
        a = {"id": gid, "cx": _unit(cx, user), "cy": _unit(cy, user), "r": _unit(r, user)}
        if fx is not None:
            a["fx"] = _unit(fx, user)
            a["fy"] = _unit(fy, user)
        if user:
            a["gradientUnits"] = "userSpaceOnUse"
        self.defs.append(El("radialGradient", a, _stops(stops)))
        return "url(#%s)" % gid

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (fmt(self.w), fmt(self.h), fmt(self.w), fmt(self.h))]
        if self.defs:
            defs = El("defs", {}, self.defs)
            defs.render(out, 1)
        for el in self.body:
            el.render(out, 1)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def _unit(v, user):
    # The rasterizer reads bare numbers as user-space lengths even for bounding-box
    # gradients, so fractions of the box are written as percentages.
    return v if user else fmt(v * 100) + "%"


def _stops(stops):
    els = []
    for s in stops:
        a = {"offset": s[0], "stop_color": s[1]}
        if len(s) > 2:
            a["stop_opacity"] = s[2]
        els.append(El("stop", a))
    return els
