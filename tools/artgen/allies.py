"""The player's army, drawn facing right.

Robots are drawn in a 128 x 128 design space with the ground at y = 118;
tanks in a 256 x 160 space with the ground at y = 148.
"""

from svg import circle, ellipse, g, path, poly, rect, rounded_rect_d, tr, rot, fmt
from style import (OUTLINE, VIOLET, VIOLET_DEEP, SKY, SKY_DEEP, STEEL, GUNMETAL, GLOW_CYAN,
                   rbox, ball, part, shadow, sw, stroke_line, thick_line, Pal)
from parts import limb, leg, flash, glow_eye, smoke, tread, rivets, VISOR


def _antenna(x1, y1, x2, y2, tip):
    return [thick_line(x1, y1, x2, y2, STEEL.d, 3), ball(x2, y2, 4.5, tip)]


def _robot_legs(p, hips, length, width, pal, foot_pal, foot_len):
    (bx, by), (fx, fy) = hips
    back = leg(bx, by, p.back_leg, length, width, Pal(pal.d, pal.b, pal.d), Pal(foot_pal.d, foot_pal.b, foot_pal.d),
               foot_len, lift=p.back_lift)
    front = leg(fx, fy, p.front_leg, length, width, pal, foot_pal, foot_len, lift=p.front_lift)
    return back, front


def robot_purple_club(p):
    swing = p.arm_swing
    if p.attack is None:
        club_a = 140 + swing * 0.6
    else:
        club_a = [205, 62, 112][p.attack]
    back_a = 25 - swing
    back_leg, front_leg = _robot_legs(p, [(56, 90), (72, 90)], 22, 12, GUNMETAL, VIOLET_DEEP, 9)

    back_arm = limb(52, 60, back_a, 18, 11, Pal(STEEL.d, STEEL.b, STEEL.d),
                    end=ball(0, 21, 7.5, VIOLET_DEEP))
    torso = [rbox(42, 52, 44, 40, 12, VIOLET),
             rbox(43, 80, 42, 9, 4, GUNMETAL, hl=False, shade=False),
             ball(64, 67, 7, SKY)]
    neck = rect(57, 44, 14, 12, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw())
    head = [_antenna(50, 20, 45, 8, SKY),
            rbox(44, 18, 40, 34, 11, VIOLET),
            rbox(58, 27, 31, 14, 7, VISOR, shade=False),
            glow_eye(79, 34, 5.5, 4, GLOW_CYAN),
            ball(48, 36, 4, STEEL)]
    club = [path("M-4 16 L4 16 L9.5 50 A9.5 9.5 0 0 1 -9.5 50 Z", fill=STEEL.b),
            path("M-2 22 L1 22 L4 48 L-4 48 Z", fill=STEEL.l),
            path("M-4 16 L4 16 L9.5 50 A9.5 9.5 0 0 1 -9.5 50 Z", fill="none", stroke=OUTLINE, sw=sw()),
            rect(-6.5, 34, 13, 6, rx=2, fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.6)),
            circle(0, 50, 3, fill=STEEL.d)]
    front_arm = limb(72, 60, club_a, 18, 11, STEEL, start=[g(club)], end=ball(0, 21, 8, VIOLET_DEEP))
    upper = [back_arm, torso, neck, head, front_arm]
    return [shadow(64, 118, 30, 6),
            g(back_leg, front_leg, transform=tr(0, p.walk_bob)),
            g(upper, transform=tr(p.lean * 0.6, p.walk_bob + p.breath))]


def robot_sky_fist(p):
    swing = p.arm_swing
    if p.attack is None:
        fa = 58 + swing * 0.7
        ba = 48 - swing * 0.7
    else:
        fa = [12, 98, 62][p.attack]
        ba = [70, 30, 48][p.attack]
    back_leg, front_leg = _robot_legs(p, [(52, 92), (76, 92)], 20, 14, GUNMETAL, SKY_DEEP, 10)

    def fist(pal, big):
        w = 27 if big else 24
        return [rbox(-w / 2, 8, w, 24, 9, pal),
                stroke_line(-w / 2 + 6, 26, w / 2 - 4, 26, OUTLINE, sw(0.6)),
                rect(-w / 2 + 2, 8, w - 4, 6, rx=3, fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.6))]

    back_arm = limb(40, 58, ba, 12, 12, Pal(STEEL.d, STEEL.b, STEEL.d),
                    end=fist(Pal(SKY_DEEP.d, SKY_DEEP.b, SKY_DEEP.d), False))
    back_pad = ball(38, 52, 12, SKY_DEEP)
    torso = [rbox(30, 44, 68, 50, 18, SKY),
             rbox(36, 82, 56, 9, 4, GUNMETAL, hl=False, shade=False),
             poly([(64, 56), (72, 65), (64, 74), (56, 65)], fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.8)),
             poly([(64, 59), (68, 64), (64, 66), (60, 64)], fill=VIOLET.l)]
    head = [_antenna(56, 24, 54, 12, VIOLET),
            rbox(50, 22, 34, 28, 10, SKY),
            rbox(62, 30, 25, 11, 5, VISOR, shade=False),
            glow_eye(78, 35.5, 5, 3.5, GLOW_CYAN)]
    front_pad = ball(90, 52, 13, SKY_DEEP)
    front_arm = limb(90, 60, fa, 12, 12, STEEL, end=fist(SKY_DEEP, True))
    upper = [back_arm, back_pad, head, torso, front_pad, front_arm]
    lean = p.lean * 0.5
    return [shadow(64, 118, 34, 6),
            g(back_leg, front_leg, transform=tr(0, p.walk_bob)),
            g(upper, transform=tr(lean, p.walk_bob + p.breath))]


def _rifle(p, length=50):
    """Violet rifle in its own frame, pivot at the grip, barrel along +x."""
    items = [rbox(-26, -5, 20, 12, 4, GUNMETAL, shade=False),
             rbox(-8, -7, 32, 13, 4, GUNMETAL),
             rect(22, -3.5, length - 22, 6.5, rx=2, fill=STEEL.b, stroke=OUTLINE, sw=sw(0.8)),
             rect(length - 4, -5, 8, 9.5, rx=2, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw(0.8)),
             rect(6, 4, 8, 11, rx=2, fill=GUNMETAL.d, stroke=OUTLINE, sw=sw(0.8)),
             rbox(0, -15, 20, 7, 3, VIOLET, shade=False),
             circle(21, -11.5, 3, fill=GLOW_CYAN, stroke=OUTLINE, sw=sw(0.5))]
    if p.firing:
        items.append(flash(length + 8, -0.5, 9))
    return items


def robot_purple_rifle(p):
    swing = p.arm_swing
    aim = {-1: -20, 0: 0, 1: 16}[p.aim]
    recoil = -4 if p.firing else (-1 if p.attack == 2 else 0)
    back_leg, front_leg = _robot_legs(p, [(56, 92), (70, 92)], 20, 11, GUNMETAL, VIOLET_DEEP, 9)
    pack = rbox(34, 56, 14, 28, 5, GUNMETAL)
    back_arm = limb(54, 62, 62 - aim * 0.8 + swing * 0.2, 20, 10, Pal(STEEL.d, STEEL.b, STEEL.d),
                    end=ball(0, 22, 6, VIOLET_DEEP))
    torso = [rbox(46, 54, 34, 40, 10, VIOLET),
             path("M50 56 L78 84 L78 92 L72 92 L46 64 Z", fill=SKY.b),
             path(rounded_rect_d(46, 54, 34, 40, 10), fill="none", stroke=OUTLINE, sw=sw())]
    neck = rect(57, 48, 12, 10, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw())
    head = [_antenna(54, 22, 57, 7, SKY),
            rbox(46, 20, 36, 32, 13, VIOLET),
            ball(74, 36, 9, VISOR, hl=False),
            circle(75, 36, 4.5, fill=GLOW_CYAN),
            circle(76.5, 34.5, 1.6, fill="#ffffff"),
            rbox(44, 30, 9, 12, 4, STEEL, shade=False)]
    rifle = g(_rifle(p), ball(0, 6, 6.5, VIOLET_DEEP),
              transform="%s %s %s" % (tr(62, 70), rot(aim), tr(recoil, 0)))
    front_arm = limb(63, 62, 40 - aim * 0.5, 10, 10, STEEL)
    upper = [back_arm, pack, torso, neck, head, front_arm, rifle]
    return [shadow(64, 118, 28, 6),
            g(back_leg, front_leg, transform=tr(0, p.walk_bob)),
            g(upper, transform=tr(p.lean * 0.3, p.walk_bob + p.breath))]


# ---- tanks (256 x 160, ground at 148) ---------------------------------------

def _tank_body_bob(p):
    if p.anim == "idle":
        return [0.0, 1.2][p.i]
    if p.anim == "move":
        return [0.0, 1.5, 0.0, 1.5][p.i]
    return [0.0, -1.5, 0.5][p.attack] if p.attack is not None else 0.0


def tank_purple(p):
    bob = _tank_body_bob(p)
    aim = {-1: -16, 0: 0, 1: 10}[p.aim]
    recoil = -12 if p.firing else (-4 if p.attack == 2 else 0)
    treads = tread(26, 110, 204, 36, p.tread, 12, 6, k=1)
    hull = [part("M16 112 L34 80 L218 80 L240 112 Z", VIOLET,
                 hl_d="M38 85 L150 85 L146 92 L34 92 Z",
                 shade_d="M22 104 L234 104 L238 110 L18 110 Z"),
            rect(56, 96, 130, 6, rx=3, fill=VIOLET.d),
            rivets([(44, 100), (200, 100), (212, 100)])]
    barrel = [rect(0, -6.5, 96, 13, rx=3, fill=STEEL.b, stroke=OUTLINE, sw=sw()),
              rect(4, -4.5, 80, 3.5, rx=1.5, fill=STEEL.l),
              rbox(86, -10, 22, 20, 4, GUNMETAL, shade=False),
              rect(40, -8.5, 10, 17, rx=2, fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.8))]
    if p.firing:
        barrel.append(flash(122, 0, 19, spikes=8))
        barrel += smoke(96, -18, 8, 0.85)
    elif p.attack == 2:
        barrel += smoke(112, -16, 10, 0.6) + smoke(124, -4, 7, 0.5)
    gun = g(g(barrel, transform=tr(recoil, 0)), transform="%s %s" % (tr(150, 62), rot(aim)))
    turret = [part("M80 82 L86 54 Q90 44 104 44 L150 44 Q166 44 170 58 L176 82 Z", VIOLET,
                   hl_d="M92 52 Q94 48 104 48 L140 48 Q132 54 126 56 L92 58 Z"),
              rbox(104, 34, 30, 12, 5, VIOLET_DEEP, shade=False),
              ball(124, 66, 8, SKY),
              stroke_line(100, 40, 92, 14, OUTLINE, sw(0.9)),
              circle(92, 13, 3.5, fill=SKY.b, stroke=OUTLINE, sw=sw(0.6))]
    return [shadow(128, 148, 110, 9),
            g(treads),
            g(gun, hull, turret, transform=tr(0, bob))]


def tank_sky(p):
    bob = _tank_body_bob(p)
    aim = {-1: -15, 0: 0, 1: 10}[p.aim]
    recoil = -9 if p.firing else (-3 if p.attack == 2 else 0)
    treads = tread(22, 108, 212, 38, p.tread, 13, 5, belt=GUNMETAL, k=1)
    hull = [part("M12 110 L26 74 L226 74 L244 110 Z", SKY,
                 hl_d="M30 79 L140 79 L136 87 L28 87 Z",
                 shade_d="M18 102 L238 102 L242 108 L14 108 Z"),
            rect(36, 92, 40, 9, rx=3, fill=SKY.d), rect(84, 92, 40, 9, rx=3, fill=SKY.d),
            rect(132, 92, 40, 9, rx=3, fill=SKY.d), rect(180, 92, 40, 9, rx=3, fill=SKY.d),
            rivets([(30, 100), (226, 100)])]
    # short, wide scatter cannon with a flared mouth
    barrel = [rect(0, -11, 50, 22, rx=4, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw()),
              rect(4, -8, 40, 5, rx=2, fill=GUNMETAL.l),
              part("M48 -12 L74 -21 L74 21 L48 12 Z", STEEL, hl_d="M52 -10 L70 -17 L70 -10 L52 -5 Z"),
              rect(16, -13, 9, 26, rx=2, fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.8)),
              rect(70, -22, 8, 44, rx=3, fill=GUNMETAL.b, stroke=OUTLINE, sw=sw(0.8))]
    if p.firing:
        barrel.append(path("M80 -14 L128 -36 L134 0 L128 36 L80 14 Z", fill="#ffb02e", stroke="#e2571c",
                           sw=sw(0.6), opacity=0.95))
        barrel.append(path("M80 -8 L116 -18 L120 0 L116 18 L80 8 Z", fill="#fff5b8"))
        for (px, py) in [(126, -30), (136, -12), (140, 6), (132, 24), (118, -22), (120, 16)]:
            barrel.append(circle(px, py, 3.5, fill="#ffe27a", stroke=OUTLINE, sw=1.5))
    elif p.attack == 2:
        barrel += smoke(92, -10, 10, 0.7) + smoke(104, 10, 8, 0.55)
    gun = g(g(barrel, transform=tr(recoil, 0)), transform="%s %s" % (tr(160, 58), rot(aim)))
    turret = [part("M70 78 L74 44 L96 32 L160 32 L180 46 L186 78 Z", SKY,
                   hl_d="M80 46 L98 37 L150 37 L140 44 L80 52 Z"),
              rect(82, 56, 80, 8, rx=3, fill=SKY.d),
              poly([(118, 60), (128, 50), (138, 60), (128, 70)], fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.8)),
              rbox(96, 22, 34, 12, 5, SKY_DEEP, shade=False),
              stroke_line(150, 32, 160, 8, OUTLINE, sw(0.9)),
              circle(160, 7, 3.5, fill=VIOLET.b, stroke=OUTLINE, sw=sw(0.6))]
    return [shadow(128, 148, 114, 9),
            g(treads),
            g(gun, hull, turret, transform=tr(0, bob))]
