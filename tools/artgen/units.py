"""Unit sprite sheets: frame files, portraits and the table of intended sizes."""

from svg import Doc, g, tr, sc, fmt
from style import CTX
from pose import Pose, frames_for
import allies
import enemies

# id -> (drawing, ranged, canvas w, canvas h, design scale, enemy, design ground y,
#        portrait crop in design space (x, y, w, h), description)
UNITS = {
    "robot_purple_club": (allies.robot_purple_club, False, 160, 160, 1.0, False, 118, (-2, -6, 132, 128),
                          "violet melee robot swinging a steel club"),
    "robot_sky_fist": (allies.robot_sky_fist, False, 160, 160, 1.0, False, 118, (-2, -6, 132, 128),
                       "sky-blue melee robot with big fists"),
    "robot_purple_rifle": (allies.robot_purple_rifle, True, 160, 160, 1.0, False, 118, (-2, -6, 132, 128),
                           "violet ranged robot with a long rifle"),
    "tank_purple": (allies.tank_purple, True, 320, 160, 0.85, False, 148, (4, 0, 258, 150),
                    "violet artillery tank with a long cannon (shell)"),
    "tank_sky": (allies.tank_sky, True, 320, 160, 0.85, False, 148, (4, 0, 250, 150),
                 "sky-blue assault tank with a flared scatter cannon"),
    "turtle_sword": (enemies.turtle_sword, False, 160, 160, 1.0, True, 118, (-2, -6, 132, 128),
                     "turtle with a red headband and a sword"),
    "turtle_sniper": (enemies.turtle_sniper, True, 160, 160, 1.0, True, 118, (-2, -6, 132, 128),
                      "turtle in a bush hat with a scoped long rifle"),
    "turtle_general": (enemies.turtle_general, True, 280, 280, 1.75, True, 118, (-2, -6, 132, 128),
                       "boss: armoured turtle with a plumed helmet, red cape and hand cannon"),
    "turtle_king": (enemies.turtle_king, False, 320, 320, 2.0, True, 118, (-2, -6, 132, 128),
                    "boss: the biggest, crowned turtle with a beard, royal cape and golden mace"),
    "rhino_small": (enemies.rhino_small, False, 160, 160, 1.0, True, 118, (-2, -6, 132, 128),
                    "small grey rhino brawler with a red sash"),
    "rhino_small_armor": (enemies.rhino_small_armor, False, 160, 160, 1.0, True, 118, (-2, -6, 132, 128),
                          "small rhino in an iron helmet and chest plate with a spiked club"),
    "rhino_big_armor": (enemies.rhino_big_armor, False, 240, 240, 1.5, True, 118, (-4, -10, 146, 132),
                        "big rhino in full iron armour with a war hammer"),
    "rhino_big_rifle": (enemies.rhino_big_rifle, True, 240, 240, 1.5, True, 118, (-2, -6, 132, 128),
                        "big rhino in a leather vest with a drum-fed heavy rifle"),
}

OWN_IDS = ["robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "tank_purple", "tank_sky"]
ENEMY_IDS = ["turtle_sword", "turtle_sniper", "turtle_general", "turtle_king",
             "rhino_small", "rhino_small_armor", "rhino_big_armor", "rhino_big_rifle"]

STROKE = 5.0
# vertical centre of the body in design space (head top to feet)
BODY_Y = 68
TANK_BODY_Y = 78


def unit_group(uid, pose, target_scale=1.0):
    """The unit's picture in design space, mirrored for enemies (they face left)."""
    fn, ranged, w, h, k, enemy, ground, crop, _ = UNITS[uid]
    design_w = 256 if uid.startswith("tank") else 128
    CTX.sw = STROKE / (k * target_scale)
    items = fn(pose)
    CTX.sw = STROKE
    if enemy:
        return g(items, transform="translate(%s 0) scale(-1 1)" % fmt(design_w))
    return g(items)


def frame_doc(uid, pose):
    fn, ranged, w, h, k, enemy, ground, crop, _ = UNITS[uid]
    design_w = 256 if uid.startswith("tank") else 128
    doc = Doc(w, h)
    # the body's centre (design x = half the design width, y = BODY_Y) lands on the canvas centre,
    # which is where the game puts the unit's position
    body_y = TANK_BODY_Y if uid.startswith("tank") else BODY_Y
    ox = w / 2 - design_w / 2 * k
    oy = h / 2 - body_y * k
    doc.add(g(unit_group(uid, pose), transform="%s %s" % (tr(ox, oy), sc(k))))
    return doc


def portrait_doc(uid, size=256):
    """Square picture of the unit's idle pose, cropped to its body, for info panels and buttons."""
    fn, ranged, w, h, k, enemy, ground, crop, _ = UNITS[uid]
    cx, cy, cw, ch = crop
    design_w = 256 if uid.startswith("tank") else 128
    if enemy:
        cx = design_w - cx - cw
    side = max(cw, ch)
    s = size / side
    doc = Doc(size, size)
    ox = -(cx - (side - cw) / 2) * s
    oy = -(cy - (side - ch) / 2) * s
    doc.add(g(unit_group(uid, Pose("idle", 0), target_scale=s / k), transform="%s %s" % (tr(ox, oy), sc(s))))
    return doc


def unit_frames(uid):
    fn, ranged, *_ = UNITS[uid]
    return list(frames_for(ranged or uid == "turtle_general"))
