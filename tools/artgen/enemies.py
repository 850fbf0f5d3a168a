"""Turtle and rhino troops, drawn facing right in a 128 x 128 design space
(ground at y = 118) and mirrored afterwards so that they face left.

Bosses use the same design space and are scaled up when the frame is laid out.
"""

from svg import circle, ellipse, g, path, poly, rect, rounded_rect_d, smooth_closed_d, tr, rot, fmt
from style import (OUTLINE, TURTLE_SKIN, TURTLE_SKIN_OLD, SHELL_BROWN, SHELL_OLIVE, SHELL_DARK, PLASTRON,
                   RHINO_SKIN, RHINO_SKIN_DARK, HORN, ENEMY_RED, ENEMY_CLOTH, IRON, GOLD, LEATHER, CAMO,
                   WOOD, BLADE, FUR, CAPE_RED, GUNMETAL, STEEL,
                   rbox, ball, part, oval, shadow, sw, stroke_line, thick_line, Pal)
from parts import limb, leg, flash, eye, brow, smoke, rivets


def _dim(pal):
    return Pal(pal.d, pal.b, pal.d)


# ---- weapons (in the holding limb's frame: the hand is at (0, 21), the weapon runs along +y) ----

def sword(length=44):
    tip = 26 + length
    return [rect(-3.5, 13, 7, 13, rx=2, fill=LEATHER.b, stroke=OUTLINE, sw=sw(0.7)),
            rect(-11, 25, 22, 6, rx=3, fill=GOLD.b, stroke=OUTLINE, sw=sw(0.8)),
            part("M-5.5 31 L5.5 31 L5.5 %s L0 %s L-5.5 %s Z" % (fmt(tip - 10), fmt(tip), fmt(tip - 10)), BLADE,
                 hl_d="M-3 34 L0 34 L0 %s L-3 %s Z" % (fmt(tip - 12), fmt(tip - 14)))]


def spiked_club(length=32, head_r=11):
    end = 16 + length
    spikes = []
    for a in (-60, -20, 20, 60, 100, -100):
        spikes.append(g(poly([(-3, -head_r + 1), (0, -head_r - 6), (3, -head_r + 1)], fill=IRON.l,
                             stroke=OUTLINE, sw=sw(0.6)), transform="%s %s" % (tr(0, end), rot(a + 180))))
    return [rect(-3.5, 14, 7, length - 4, rx=3, fill=WOOD.b, stroke=OUTLINE, sw=sw(0.8)),
            spikes, ball(0, end, head_r, WOOD),
            rect(-head_r - 1, end - 3, 2 * head_r + 2, 6, rx=2, fill=IRON.b, stroke=OUTLINE, sw=sw(0.6))]


def hammer(length=40):
    end = 16 + length
    return [rect(-3.5, 12, 7, length, rx=3, fill=WOOD.b, stroke=OUTLINE, sw=sw(0.8)),
            rect(-2, 16, 2.5, length - 8, fill=WOOD.l),
            rbox(-18, end - 10, 36, 22, 5, IRON),
            rect(-18, end - 3, 36, 7, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.7)),
            rivets([(-12, end - 5), (12, end - 5)])]


def mace(length=40):
    end = 16 + length
    spikes = []
    for a in range(0, 360, 45):
        spikes.append(g(poly([(-3, -10), (0, -17), (3, -10)], fill=GOLD.l, stroke=OUTLINE, sw=sw(0.6)),
                        transform="%s %s" % (tr(0, end + 2), rot(a))))
    return [rect(-3.5, 10, 7, length, rx=3, fill=GOLD.b, stroke=OUTLINE, sw=sw(0.8)),
            rect(-5.5, 10, 11, 7, rx=2, fill=CAPE_RED.b, stroke=OUTLINE, sw=sw(0.6)),
            spikes, ball(0, end + 2, 12, GOLD),
            circle(0, end + 2, 4.5, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.6)),
            circle(-1.5, end + 0.5, 1.5, fill="#ffffff")]


def _swing_angle(p, idle, attack):
    if p.attack is None:
        return idle + p.arm_swing * 0.6
    return attack[p.attack]


# ---- turtles ------------------------------------------------------------------

class TurtleLook:
    def __init__(self, skin, shell, shell_rim=None, band=None, hat=None):
        self.skin = skin
        self.shell = shell
        self.shell_rim = shell_rim
        self.band = band
        self.hat = hat


def _shell(cx, cy, rx, ry, shell, rim=None, spikes=False):
    d = smooth_closed_d([(cx, cy - ry), (cx + rx * 0.85, cy - ry * 0.55), (cx + rx, cy + ry * 0.3),
                         (cx + rx * 0.6, cy + ry), (cx - rx * 0.5, cy + ry * 0.95), (cx - rx, cy + ry * 0.2),
                         (cx - rx * 0.8, cy - ry * 0.6)])
    items = []
    if spikes:
        for (sx, sy, a) in [(cx - rx * 0.55, cy - ry * 0.78, -40), (cx, cy - ry * 1.0, -5),
                            (cx - rx * 0.95, cy - ry * 0.15, -80)]:
            items.append(g(poly([(-5, 4), (0, -10), (5, 4)], fill=IRON.l, stroke=OUTLINE, sw=sw(0.7)),
                           transform="%s %s" % (tr(sx, sy), rot(a))))
    items.append(path(d, fill=shell.b))
    # plates
    for (px, py, pr) in [(cx - rx * 0.25, cy - ry * 0.35, 0.34), (cx + rx * 0.3, cy + ry * 0.05, 0.3),
                         (cx - rx * 0.45, cy + ry * 0.4, 0.28), (cx + rx * 0.05, cy + ry * 0.62, 0.22)]:
        r = min(rx, ry) * pr
        items.append(path(smooth_closed_d([(px, py - r), (px + r, py - r * 0.2), (px + r * 0.6, py + r),
                                           (px - r * 0.6, py + r), (px - r, py - r * 0.2)]),
                          fill=shell.l, opacity=0.55))
    items.append(path("M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        cx - rx * 0.55, cy - ry * 0.7, cx - rx * 0.1, cy - ry * 0.98, cx + rx * 0.45, cy - ry * 0.75)),
        fill="none", stroke=shell.l, sw=sw(0.9)))
    if rim:
        items.append(path(d, fill="none", stroke=rim.b, sw=sw(1.6)))
    items.append(path(d, fill="none", stroke=OUTLINE, sw=sw()))
    return items


def _plastron(cx, cy, rx, ry):
    items = oval(cx, cy, rx, ry, PLASTRON)
    for t in (-0.45, 0.0, 0.45):
        y = cy + ry * t
        half = rx * (1 - t * t) ** 0.5 * 0.8
        items.append(stroke_line(cx - half, y, cx + half, y, PLASTRON.d, sw(0.7)))
    return items


def _turtle_head(cx, cy, r, skin, angry=True, old=False):
    d = smooth_closed_d([(cx - r * 0.9, cy - r * 0.3), (cx - r * 0.2, cy - r), (cx + r * 0.7, cy - r * 0.75),
                         (cx + r * 1.2, cy - r * 0.05), (cx + r * 0.9, cy + r * 0.65), (cx - r * 0.1, cy + r * 0.85),
                         (cx - r * 0.85, cy + r * 0.45)])
    items = part(d, skin, hl_d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(fmt(v) for v in (
        cx - r * 0.6, cy - r * 0.35, cx - r * 0.2, cy - r * 0.85, cx + r * 0.4, cy - r * 0.7,
        cx, cy - r * 0.45, cx - r * 0.6, cy - r * 0.35)))
    # mouth
    items.append(path("M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        cx + r * 0.35, cy + r * 0.42, cx + r * 0.75, cy + r * 0.5, cx + r * 1.02, cy + r * 0.28)),
        fill="none", stroke=OUTLINE, sw=sw(0.7)))
    items += eye(cx + r * 0.45, cy - r * 0.2, r * 0.34, white="#fffbe8" if old else "#ffffff")
    if angry:
        items.append(brow(cx + r * 0.1, cy - r * 0.62, cx + r * 0.8, cy - r * 0.42))
    return items


def _turtle_body(p, look, *, back_arm_end=(), front_arm_angle, front_arm_start=(), front_arm_end=(),
                 back_arm_angle=None, head_extra=(), head_under=(), extra_back=(), extra_front=(),
                 big_shell=False, shell_spikes=False, head_r=18, plastron_rx=15, shell_extra=()):
    skin = look.skin
    back_leg = leg(56, 94, p.back_leg, 18, 13, _dim(skin), _dim(skin), 7, lift=p.back_lift)
    front_leg = leg(72, 94, p.front_leg, 18, 13, skin, skin, 7, lift=p.front_lift)
    if back_arm_angle is None:
        back_arm_angle = 30 - p.arm_swing
    back_arm = limb(58, 62, back_arm_angle, 18, 11, _dim(skin), end=list(back_arm_end))
    shell_rx, shell_ry = (28, 34) if big_shell else (25, 30)
    shell = _shell(48, 70, shell_rx, shell_ry, look.shell, look.shell_rim, spikes=shell_spikes)
    body = _plastron(69, 74, plastron_rx, 22)
    neck = rbox(62, 44, 14, 16, 6, skin, hl=False, shade=False)
    head = list(head_under) + _turtle_head(76, 37, head_r, skin, old=skin is TURTLE_SKIN_OLD) + list(head_extra)
    front_arm = limb(72, 62, front_arm_angle, 18, 11, skin, start=list(front_arm_start), end=list(front_arm_end))
    upper = [list(extra_back), back_arm, shell, list(shell_extra), body, neck, head, list(extra_front), front_arm]
    return [g(back_leg, front_leg, transform=tr(0, p.walk_bob)),
            g(upper, transform=tr(p.lean * 0.6, p.walk_bob + p.breath))]


def _headband(cx, cy, r, pal, wave):
    y = cy - r * 0.55
    return [path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % tuple(fmt(v) for v in (
                cx - r * 0.95, y + 1, cx, y - 5, cx + r * 0.95, y + 2, cx + r * 0.85, y + 9, cx, y + 3,
                cx - r * 0.9, y + 10)), fill=pal.b, stroke=OUTLINE, sw=sw(0.8)),
            path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % tuple(fmt(v) for v in (
                cx - r * 0.9, y + 3, cx - r * 1.5, y - 2 + wave, cx - r * 2.0, y + 2 + wave * 1.6,
                cx - r * 1.9, y + 8 + wave * 1.6, cx - r * 1.4, y + 6 + wave, cx - r * 0.9, y + 9)),
                 fill=pal.b, stroke=OUTLINE, sw=sw(0.8)),
            circle(cx - r * 0.92, y + 6, 3.5, fill=pal.d, stroke=OUTLINE, sw=sw(0.6))]


def turtle_sword(p):
    look = TurtleLook(TURTLE_SKIN, SHELL_BROWN)
    a = _swing_angle(p, 125, [198, 64, 108])
    wave = [0, 2, -2, 2][p.i % 4] if p.anim == "move" else (1 if p.i == 1 else 0)
    return [shadow(62, 118, 30, 6),
            _turtle_body(p, look, front_arm_angle=a, front_arm_start=[g(sword(40))],
                         front_arm_end=ball(0, 21, 6.5, TURTLE_SKIN),
                         back_arm_end=ball(0, 21, 6, _dim(TURTLE_SKIN)),
                         head_extra=_headband(76, 37, 18, ENEMY_RED, wave))]


def _sniper_rifle(p):
    items = [rbox(-30, -5, 22, 12, 4, WOOD, shade=False),
             rbox(-10, -6.5, 36, 12, 4, CAMO),
             rect(24, -3, 32, 5.5, rx=2, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw(0.8)),
             rect(52, -4.5, 8, 8.5, rx=2, fill=GUNMETAL.d, stroke=OUTLINE, sw=sw(0.7)),
             rbox(-2, -17, 26, 8, 4, GUNMETAL, shade=False),
             circle(24, -13, 4, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.6)),
             circle(23, -14.2, 1.4, fill="#ffffff"),
             stroke_line(40, 2, 48, 14, OUTLINE, sw(0.7)), stroke_line(44, 2, 36, 14, OUTLINE, sw(0.7))]
    if p.firing:
        items.append(flash(67, -0.5, 9))
    elif p.attack == 2:
        items += smoke(64, -8, 6, 0.6)
    return items


def turtle_sniper(p):
    look = TurtleLook(TURTLE_SKIN, SHELL_OLIVE)
    aim = {-1: -20, 0: 0, 1: 15}[p.aim]
    recoil = -4 if p.firing else (-1 if p.attack == 2 else 0)
    hat = [path("M50 27 Q76 17 102 27 Q104 31 98 31 Q76 25 54 31 Q48 31 50 27 Z", fill=CAMO.b,
                stroke=OUTLINE, sw=sw(0.9)),
           part("M60 26 Q62 12 77 11 Q92 12 93 26 Z", CAMO, hl_d="M65 22 Q67 15 76 14 L72 22 Z"),
           rect(60, 21, 33, 5, fill=CAMO.d, stroke=OUTLINE, sw=sw(0.6)),
           ellipse(64, 14, 5, 3, fill=CAMO.l, stroke=OUTLINE, sw=sw(0.5))]
    leaf = [ellipse(36, 58, 6, 4, fill=CAMO.l, stroke=OUTLINE, sw=sw(0.5)),
            ellipse(46, 88, 6, 3.5, fill=CAMO.l, stroke=OUTLINE, sw=sw(0.5)),
            ellipse(56, 48, 5, 3, fill=CAMO.l, stroke=OUTLINE, sw=sw(0.5))]
    gun = g(g(_sniper_rifle(p), transform=tr(recoil, 0)), ball(0, 6, 6, TURTLE_SKIN),
            transform="%s %s" % (tr(60, 66), rot(aim)))
    body = _turtle_body(p, look, front_arm_angle=48 - aim * 0.6, back_arm_angle=70 - aim * 0.8,
                        back_arm_end=ball(0, 21, 6, _dim(TURTLE_SKIN)),
                        head_extra=hat, extra_front=[gun], shell_extra=leaf)
    return [shadow(60, 118, 30, 6), g(body, transform=tr(-8, 0))]


def _hand_cannon(p):
    items = [rbox(-14, -6, 18, 14, 4, LEATHER, shade=False),
             rbox(-4, -10, 38, 20, 6, GUNMETAL),
             rect(6, -11, 6, 22, rx=2, fill=GOLD.b, stroke=OUTLINE, sw=sw(0.6)),
             rect(22, -11, 6, 22, rx=2, fill=GOLD.b, stroke=OUTLINE, sw=sw(0.6)),
             part("M32 -11 L44 -15 L44 15 L32 11 Z", GUNMETAL, hl_d="M35 -9 L41 -12 L41 -7 L35 -5 Z")]
    if p.firing:
        items.append(flash(53, 0, 11, spikes=8))
    elif p.attack == 2:
        items += smoke(50, -10, 7, 0.7) + smoke(56, 2, 5, 0.5)
    return items


def turtle_general(p):
    look = TurtleLook(TURTLE_SKIN_OLD, SHELL_DARK, shell_rim=IRON)
    aim = {-1: -20, 0: 0, 1: 14}[p.aim]
    recoil = -5 if p.firing else (-2 if p.attack == 2 else 0)
    cape_wave = [0, 2, -2, 2][p.i % 4] if p.anim == "move" else 0
    cape = part("M60 50 Q40 52 28 70 Q20 92 %s 114 L56 112 Q58 88 66 56 Z" % fmt(16 + cape_wave), CAPE_RED,
                shade_d="M22 100 Q20 108 %s 112 L40 112 Q36 104 34 96 Z" % fmt(18 + cape_wave))
    helmet = [part("M56 30 Q58 12 78 12 Q96 14 98 30 L98 34 L56 34 Z", IRON,
                   hl_d="M62 26 Q64 16 76 16 L70 26 Z"),
              rect(54, 30, 46, 6, rx=3, fill=IRON.d, stroke=OUTLINE, sw=sw(0.7)),
              path("M64 14 Q70 -2 90 4 Q82 6 80 14 Z", fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.8)),
              path("M70 12 Q74 4 84 5 Q78 8 77 13 Z", fill=ENEMY_RED.l),
              rivets([(60, 33), (92, 33)])]
    pauldron = [part("M60 58 Q64 46 76 46 Q88 46 90 58 Q84 64 75 64 Q64 64 60 58 Z", IRON,
                     hl_d="M65 54 Q68 49 76 49 L72 55 Z"),
                rect(62, 58, 26, 4, rx=2, fill=GOLD.b, stroke=OUTLINE, sw=sw(0.5))]
    chest = [part("M58 66 L82 66 L80 92 L60 92 Z", IRON, hl_d="M62 69 L72 69 L71 76 L62 76 Z"),
             poly([(70, 72), (72.5, 78), (79, 78), (74, 82), (76, 88), (70, 84.5), (64, 88), (66, 82), (61, 78),
                   (67.5, 78)], fill=GOLD.b, stroke=OUTLINE, sw=sw(0.5))]
    gun = g(g(_hand_cannon(p), transform=tr(recoil, 0)), ball(0, 6, 6.5, TURTLE_SKIN_OLD),
            transform="%s %s" % (tr(70, 74), rot(aim)))
    body = _turtle_body(p, look, front_arm_angle=50 - aim * 0.6,
                        back_arm_end=ball(0, 21, 6, _dim(TURTLE_SKIN_OLD)),
                        head_extra=helmet, extra_back=[cape], extra_front=[chest, pauldron, gun],
                        big_shell=True, shell_spikes=True, head_r=18)
    return [shadow(58, 118, 36, 7), g(body, transform=tr(-6, 0))]


def turtle_king(p):
    look = TurtleLook(TURTLE_SKIN_OLD, SHELL_BROWN, shell_rim=GOLD)
    a = _swing_angle(p, 140, [214, 58, 130])
    cape_wave = [0, 2, -2, 2][p.i % 4] if p.anim == "move" else 0
    cape = part("M62 48 Q36 50 24 72 Q16 96 %s 116 L60 114 Q58 86 70 54 Z" % fmt(12 + cape_wave), CAPE_RED,
                hl_d="M54 54 Q40 58 34 68 L40 70 Q46 60 56 58 Z",
                shade_d="M18 104 Q16 112 %s 114 L40 114 Q34 106 32 98 Z" % fmt(14 + cape_wave))
    collar = [part(smooth_closed_d([(52, 52), (62, 44), (80, 46), (88, 54), (80, 62), (62, 62)]), FUR)]
    collar += [circle(x, y, 1.6, fill=OUTLINE) for x, y in [(60, 52), (70, 50), (79, 54), (66, 57)]]
    crown = [part("M60 22 L58 2 L67 12 L76 -2 L85 12 L94 2 L92 22 Z", GOLD,
                  hl_d="M62 18 L61 9 L66 14 Z"),
             rect(58, 18, 36, 7, rx=2, fill=GOLD.d, stroke=OUTLINE, sw=sw(0.7)),
             circle(76, 12, 3.5, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.5)),
             circle(66, 21.5, 2.2, fill="#4fc3f2", stroke=OUTLINE, sw=sw(0.4)),
             circle(86, 21.5, 2.2, fill="#4fc3f2", stroke=OUTLINE, sw=sw(0.4)),
             circle(58, 2, 2.4, fill=GOLD.l, stroke=OUTLINE, sw=sw(0.4)),
             circle(76, -2, 2.4, fill=GOLD.l, stroke=OUTLINE, sw=sw(0.4)),
             circle(94, 2, 2.4, fill=GOLD.l, stroke=OUTLINE, sw=sw(0.4))]
    beard = part("M78 48 Q88 50 96 46 Q98 60 90 70 Q86 62 82 66 Q80 58 76 60 Z", FUR,
                 hl_d="M82 50 Q88 51 92 49 L88 54 Z")
    body = _turtle_body(p, look, front_arm_angle=a, front_arm_start=[g(mace())],
                        front_arm_end=ball(0, 21, 7, TURTLE_SKIN_OLD),
                        back_arm_end=ball(0, 21, 6, _dim(TURTLE_SKIN_OLD)),
                        head_extra=[crown, beard], head_under=[], extra_back=[cape], extra_front=[collar],
                        big_shell=True, head_r=18, plastron_rx=17)
    return [shadow(62, 118, 38, 7), body]


# ---- rhinos --------------------------------------------------------------------

def _rhino_head(skin, horn_big=True, k=1.0):
    d = ("M56 38 Q56 20 72 18 L86 20 Q100 26 104 40 Q108 54 96 60 L70 62 Q56 60 56 38 Z")
    items = []
    # ear behind the head
    items += part("M60 24 Q54 10 62 8 Q70 12 68 24 Z", skin, hl_d="M61 19 Q58 12 62 11 L64 19 Z")
    items += part(d, skin, hl_d="M62 34 Q62 24 72 22 L84 24 Q74 26 68 34 Z",
                  shade_d="M70 56 L96 55 Q100 57 96 59 L70 60 Q64 59 66 57 Z")
    if horn_big:
        items += part("M88 30 Q98 22 98 4 Q110 20 104 40 Z", HORN, hl_d="M95 24 Q98 16 98 10 L100 24 Z")
    else:
        items += part("M90 30 Q98 24 99 12 Q106 24 104 38 Z", HORN)
    items += part("M78 22 Q82 16 82 10 Q88 16 88 24 Z", HORN)
    items += [circle(98, 50, 2.2, fill=OUTLINE),
              path("M84 57 Q92 60 98 56", fill="none", stroke=OUTLINE, sw=sw(0.7))]
    items += eye(78, 36, 5.5)
    items.append(brow(72, 28.5, 85, 31))
    return items


def _rhino_body(p, skin, *, big=False, front_arm_angle, back_arm_angle=None, front_start=(), front_end=(),
                back_end=(), torso_extra=(), head_extra=(), extra_front=(), cloth=ENEMY_CLOTH, sash=True,
                front_len=16, lean_k=0.5):
    if back_arm_angle is None:
        back_arm_angle = 30 - p.arm_swing
    legw = 17 if big else 15
    back_leg = leg(54, 94, p.back_leg, 16, legw, _dim(skin), Pal("#4a4552", "#6e6878", "#37333d"), 6,
                   lift=p.back_lift, foot_h=11)
    front_leg = leg(72, 94, p.front_leg, 16, legw, skin, Pal("#5a5464", "#827c8c", "#3d3944"), 6,
                    lift=p.front_lift, foot_h=11)
    back_arm = limb(50, 60, back_arm_angle, 16, 14, _dim(skin), end=list(back_end) or ball(0, 20, 8, _dim(skin)))
    torso = list(rbox(36, 48, 52, 52, 22, skin))
    torso.append(ellipse(68, 78, 13, 16, fill=skin.l, opacity=0.6))
    if sash:
        torso.append(path("M42 56 L50 52 L86 88 L80 96 Z", fill=cloth.b, stroke=OUTLINE, sw=sw(0.8)))
    torso.append(rbox(38, 86, 48, 10, 4, cloth, hl=False, shade=False))
    torso += list(torso_extra)
    head = _rhino_head(skin) + list(head_extra)
    front_arm = limb(76, 62, front_arm_angle, front_len, 14, skin, start=list(front_start),
                     end=list(front_end) or ball(0, front_len + 4, 9, skin))
    upper = [back_arm, torso, head, list(extra_front), front_arm]
    return [g(back_leg, front_leg, transform=tr(0, p.walk_bob)),
            g(upper, transform=tr(p.lean * lean_k, p.walk_bob + p.breath))]


def rhino_small(p):
    if p.attack is None:
        fa = 42 + p.arm_swing * 0.7
    else:
        fa = [16, 84, 50][p.attack]
    reach = 28 if p.attack == 1 else 16
    fist = [ball(0, reach + 5, 11, RHINO_SKIN),
            rect(-10, reach - 4, 20, 5, rx=2, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.6))]
    return [shadow(64, 118, 32, 6),
            _rhino_body(p, RHINO_SKIN, front_arm_angle=fa, front_end=fist, front_len=reach, lean_k=1.2,
                        head_extra=[path("M58 30 Q70 24 84 28 L83 34 Q70 30 58 36 Z", fill=ENEMY_RED.b,
                                         stroke=OUTLINE, sw=sw(0.7))])]


def _iron_helmet():
    return [part("M56 34 Q54 14 72 12 Q86 12 90 22 L90 30 L70 32 L58 38 Z", IRON,
                 hl_d="M61 28 Q60 17 71 16 L67 26 Z"),
            rect(56, 28, 34, 6, rx=3, fill=IRON.d, stroke=OUTLINE, sw=sw(0.6)),
            rivets([(62, 31), (74, 31), (86, 31)])]


def rhino_small_armor(p):
    a = _swing_angle(p, 130, [210, 66, 110])
    plate = [part("M44 58 L80 58 Q84 74 78 86 L46 86 Q40 74 44 58 Z", IRON, hl_d="M48 61 L62 61 L60 68 L47 68 Z"),
             rivets([(49, 64), (75, 64), (50, 80), (74, 80)])]
    return [shadow(64, 118, 32, 6),
            _rhino_body(p, RHINO_SKIN, front_arm_angle=a, front_start=[g(spiked_club())], sash=False,
                        torso_extra=plate, head_extra=_iron_helmet(),
                        extra_front=[ball(77, 56, 10, IRON)])]


def rhino_big_armor(p):
    a = _swing_angle(p, 132, [212, 48, 140])
    plate = [part("M40 56 L84 56 Q90 76 82 92 L42 92 Q34 76 40 56 Z", IRON,
                  hl_d="M45 59 L64 59 L62 67 L43 67 Z"),
             rect(40, 72, 46, 6, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.6)),
             rivets([(46, 62), (78, 62), (47, 86), (77, 86)])]
    helmet = [part("M56 36 Q52 12 72 10 Q88 10 92 22 L92 32 L72 34 L60 40 Z", IRON,
                   hl_d="M60 28 Q59 16 70 14 L66 26 Z"),
              path("M62 12 Q70 0 84 8 L80 14 Q72 8 66 16 Z", fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.7)),
              rect(56, 30, 36, 6, rx=3, fill=IRON.d, stroke=OUTLINE, sw=sw(0.6)),
              part("M86 30 L96 24 L98 32 L90 36 Z", IRON)]
    pad = [part("M64 54 Q66 42 80 42 Q94 44 94 58 Q86 64 78 64 Q68 62 64 54 Z", IRON,
                hl_d="M69 51 Q71 45 79 45 L75 52 Z"),
           poly([(78, 42), (82, 32), (86, 43)], fill=IRON.l, stroke=OUTLINE, sw=sw(0.6)),
           rect(66, 56, 26, 4, rx=2, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.5))]
    return [shadow(64, 118, 36, 7),
            _rhino_body(p, RHINO_SKIN_DARK, big=True, front_arm_angle=a, front_start=[g(hammer())], sash=False,
                        torso_extra=plate, head_extra=helmet, extra_front=[pad],
                        front_end=ball(0, 20, 9, IRON), back_end=ball(0, 20, 8, _dim(IRON)))]


def _heavy_rifle(p):
    items = [rbox(-22, -6, 18, 13, 4, WOOD, shade=False),
             rbox(-6, -9, 40, 17, 5, GUNMETAL),
             rect(32, -7, 18, 5, rx=2, fill=STEEL.b, stroke=OUTLINE, sw=sw(0.7)),
             rect(32, 0, 18, 5, rx=2, fill=STEEL.b, stroke=OUTLINE, sw=sw(0.7)),
             rect(47, -9, 7, 16, rx=2, fill=GUNMETAL.d, stroke=OUTLINE, sw=sw(0.7)),
             ball(10, 13, 10, GUNMETAL),
             circle(10, 13, 3.5, fill=ENEMY_RED.b, stroke=OUTLINE, sw=sw(0.5)),
             rect(0, -14, 16, 5, rx=2, fill=GUNMETAL.d, stroke=OUTLINE, sw=sw(0.6))]
    if p.firing:
        items.append(flash(63, -1, 10, spikes=8))
    elif p.attack == 2:
        items += smoke(58, -10, 7, 0.65)
    return items


def rhino_big_rifle(p):
    aim = {-1: -20, 0: 0, 1: 14}[p.aim]
    recoil = -5 if p.firing else (-2 if p.attack == 2 else 0)
    vest = [part("M42 56 L82 56 Q88 74 82 90 L44 90 Q38 74 42 56 Z", LEATHER,
                 hl_d="M46 59 L62 59 L60 66 L45 66 Z"),
            path("M46 56 L56 54 L86 86 L78 92 Z", fill=OUTLINE)]
    for j in range(6):
        x = 51 + j * 5.2
        y = 58 + j * 5.4
        vest.append(g(rect(-2.2, -4.5, 4.4, 9, rx=1.5, fill=GOLD.b, stroke=OUTLINE, sw=1.2),
                      transform="%s %s" % (tr(x, y), rot(-45))))
    beret = [part("M56 28 Q56 12 74 12 Q92 14 90 26 Q76 22 62 30 Z", ENEMY_RED,
                  hl_d="M61 24 Q62 16 72 15 L67 22 Z"),
             circle(74, 11, 3, fill=ENEMY_RED.d, stroke=OUTLINE, sw=sw(0.5))]
    gun = g(g(_heavy_rifle(p), transform=tr(recoil, 0)), ball(0, 6, 8, RHINO_SKIN),
            transform="%s %s" % (tr(66, 74), rot(aim)))
    return [shadow(62, 118, 36, 7),
            g(_rhino_body(p, RHINO_SKIN, big=True, front_arm_angle=44 - aim * 0.6, back_arm_angle=66 - aim * 0.7,
                          sash=False, torso_extra=vest, head_extra=beret, extra_front=[gun],
                          back_end=ball(0, 20, 8, _dim(RHINO_SKIN)), front_end=[g()]),
              transform=tr(-6, 0))]
