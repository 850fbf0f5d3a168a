"""Animation poses shared by all unit drawings.

A pose is a handful of numbers that the drawing of each unit type reads:
body bob, leg and arm angles, the attack phase and the aim.
Angles are in degrees; a positive limb angle swings the limb forward (toward
the way the unit faces).
"""

ANIMS_MELEE = [("idle", 2), ("move", 4), ("attack", 3)]
ANIMS_RANGED = ANIMS_MELEE + [("attack_up", 3), ("attack_down", 3)]


class Pose:
    def __init__(self, anim, i):
        self.anim = anim
        self.i = i
        self.walk_bob = 0.0      # whole body, legs included (negative = up)
        self.breath = 0.0        # upper body only (positive = down)
        self.front_leg = 0.0
        self.back_leg = 0.0
        self.front_lift = 0.0
        self.back_lift = 0.0
        self.arm_swing = 0.0     # added to the front arm, subtracted from the back arm
        self.attack = None       # 0 wind-up / aim, 1 strike / fire, 2 recover
        self.aim = 0             # -1 up, 0 level, 1 down
        self.lean = 0.0          # upper body shift forward in px
        self.tread = 0           # tread cycle phase 0..3
        if anim == "idle":
            self.breath = [0.0, 1.8][i]
            self.arm_swing = [0.0, -3.0][i]
        elif anim == "move":
            self.front_leg = [22.0, 0.0, -22.0, 0.0][i]
            self.back_leg = -self.front_leg
            self.front_lift = [0.0, 0.0, 0.0, 6.0][i]
            self.back_lift = [0.0, 6.0, 0.0, 0.0][i]
            self.walk_bob = [0.0, -3.0, 0.0, -3.0][i]
            self.arm_swing = [-14.0, 0.0, 14.0, 0.0][i]
            self.tread = i
            self.lean = 1.5
        else:
            self.attack = i
            self.aim = {"attack_up": -1, "attack_down": 1}.get(anim, 0)
            self.front_leg = 10.0
            self.back_leg = -10.0
            self.lean = [-2.0, 4.0, 1.0][i]

    @property
    def firing(self):
        return self.attack == 1

    def name(self):
        return "%s_%d" % (self.anim, self.i)


def frames_for(ranged):
    anims = ANIMS_RANGED if ranged else ANIMS_MELEE
    for anim, n in anims:
        for i in range(n):
            yield Pose(anim, i)
