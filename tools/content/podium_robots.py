"""The robots of the selection podium: the playable robots (tools/models/designs.py) drawn from
their models in a standing pose, in the gameplay scene's order, with the fittable add-on parts of
the customisation screen hung on their feet and torso, and the selection screen's record of each.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "models"))

from designs import DESIGNS  # noqa: E402
from display_robot import display_tree, joint_paths, painted_renderers  # noqa: E402
from gameplay_player import ROBOTS as FIELDED  # noqa: E402
from scene_kit import ACCENT, mesh, node  # noqa: E402

_BY_NAME = {d["name"]: d for d in DESIGNS}
# Slot i of the podium is robot i of the fight.
PODIUM = [_BY_NAME[name] for name in FIELDED]

# How each slot is unlocked, by position: "free", "coins", "gems" or "video", and its price.
WAYS = [("free", 0), ("coins", 500), ("gems", 20), ("video", 0), ("coins", 1500)]

FEET = ["Boots", "Pads", "Claws"]
FINS = ["Jet", "Antennas", "Wings"]
DECALS = ["Stripe", "Emblem", "Chevrons"]

STEEL = "#7D848C"
PART_GREY = "#3A3F45"


def _armour(d):
    return sum(d["health"])


def _agility(d):
    return 0.7 * d["walkSpeed"] + 0.3 * d["jumpForce"] / 225.0


# The best robot in a stat fills its bar to this mark; the others in proportion.
BEST = 95


def stats(d):
    """The selection screen's three bars for a robot, from what it does in the fight, relative
    to the best robot at it: speed by its running speed, armour (the handling bar) by its damage
    pools together, acceleration by its walking pace and jump."""
    def share(value_of):
        return round(BEST * value_of(d) / max(value_of(r) for r in PODIUM))
    return share(lambda r: r["runSpeed"]), share(_armour), share(_agility)


def selection_record(index):
    d = PODIUM[index]
    way, price = WAYS[index]
    speed, armour, accel = stats(d)
    return {"playerID": index, "Name": d["label"].upper(), "PlayerObject": f"/Robots/Robot{index}",
            "Speed": speed, "Health": armour, "Acceleration": accel, "Locked": way != "free",
            "UnlockThroughCoins": way == "coins", "UnlockThroughGems": way == "gems",
            "UnlockThroughWatchVideo": way == "video", "CoinsPrice": price}


def r3(v):
    return [round(x, 3) for x in v]


def feet_options(d):
    """The alternative fittings of one foot, by option, in the foot's frame (its sole on the
    ground at -ankle height, toes towards +z): toe caps, wide pads, claws."""
    fw, fl, hf = d["footWidth"], d["footLength"], d["ankleHeight"]
    sole = -hf
    claws = [node(f"Claw{i}", [mesh("Cone", r3((fw * 0.24, fl * 0.4, fw * 0.24)), "#C9CDD2")],
                  position=r3((x, sole + hf * 0.22, fl * 0.78)), rotation=[90, 0, 0])
             for i, x in enumerate((-fw * 0.32, 0.0, fw * 0.32))]
    return [
        node("Boots", [mesh("Box", r3((fw * 1.08, hf * 0.55, fl * 0.3)), STEEL)],
             position=r3((0, sole + hf * 0.3, fl * 0.5))),
        node("Pads", [mesh("Cylinder", r3((max(fw, fl) * 1.2, hf * 0.2, max(fw, fl) * 1.2)), "#6B6F76")],
             position=r3((0, sole + hf * 0.1, fl * 0.1)), active=False),
        node("Claws", children=claws, active=False),
    ]


def fins(d):
    """The back fittings, in the torso's frame (its base at 0, top at the torso height, back
    towards -z, the jetpack behind it)."""
    w, h, l = d["torso"]
    back = -l * 0.5
    tubes = [node(f"Tube{i}", [mesh("Cylinder", r3((0.5, h * 0.95, 0.5)), PART_GREY)],
                  children=[node("Glow", [mesh("Cylinder", (0.36, 0.06, 0.36), "#FF9A40", unlit=True)],
                                 position=r3((0, -h * 0.48, 0)))],
                  position=r3((x, h * 0.7, back - 1.05)))
             for i, x in enumerate((-w * 0.22, w * 0.22))]
    masts = [node(f"Mast{i}", [mesh("Cylinder", r3((0.09, h * 1.3, 0.09)), "#E8D26A")],
                  position=r3((x, h + h * 0.55, back * 0.55)))
             for i, x in enumerate((-w * 0.3, w * 0.3))]
    wings = [node(f"Wing{i}", [mesh("Box", r3((w * 0.9, 0.14, l * 0.5)), PART_GREY)],
                  position=r3((side * w * 0.85, h * 0.85, back - 0.55)), rotation=[0, side * -12, side * 14])
             for i, side in enumerate((-1, 1))]
    return [node("Jet", children=tubes, active=False), node("Antennas", children=masts, active=False),
            node("Wings", children=wings, active=False)]


def decals(d):
    """The markings, in the torso's frame, just proud of its top, front and sides."""
    w, h, l = d["torso"]
    front = l * 0.5 + 0.06
    side = w * 0.62 + 0.07
    places = [(x, h * y) for x in (-side, side) for y in (0.42, 0.62)]
    chevrons = [node(f"Chevron{i}", [mesh("Box", r3((0.04, h * 0.14, l * 0.42)), "#111111")],
                     position=r3((x, y, 0)), rotation=[28, 0, 0]) for i, (x, y) in enumerate(places)]
    # Heavy hulls carry an armour plate on top.
    top = h * 1.05 if d["torsoStyle"] in ("heavy", "artillery") else h
    stripes = [node(f"Stripe{i}", [mesh("Box", r3((w * 0.14, 0.05, l * 0.8)), "#F2F2F2")], position=r3((x, top + 0.01, 0)))
               for i, x in enumerate((-w * 0.2, w * 0.2))]
    return [
        node("Stripe", children=stripes, active=False),
        node("Emblem", [mesh("Cylinder", r3((h * 0.3, 0.04, h * 0.3)), ACCENT)],
             position=r3((-w * 0.32, h * 0.6, front)), rotation=[90, 0, 0], active=False),
        node("Chevrons", children=chevrons, active=False),
    ]


def menu_robot(index):
    """The robot of slot `index` standing on the podium, turning slowly, with its add-on parts."""
    d = PODIUM[index]
    root = f"/Robots/Robot{index}"
    at = joint_paths(d)
    tree = display_tree(d, node, {"FootL": feet_options(d), "FootR": feet_options(d),
                                  "Torso": [node("Fins", children=fins(d)), node("Decals", children=decals(d))]})
    torso = f"{root}/{at['Torso']}"
    custom = {"type": "PlayerCustomization", "playerID": index, "defaultColor": d["colour"],
              "tyres": [{"name": side, "Models": [f"{root}/{at['Foot' + side[0]]}/{m}" for m in FEET]}
                        for side in ("Left", "Right")],
              "spoilers": [f"{torso}/Fins/{m}" for m in FINS],
              "decals": [f"{torso}/Decals/{m}" for m in DECALS]}
    # Facing the selection camera when first shown.
    return node(f"Robot{index}", [custom, {"type": "Turntable", "degreesPerSecond": 25}], [tree],
                position=[0, 0.6, 0], rotation=[0, 180, 0], active=index == 0)


def paint_renderers(index):
    """The model renderers of slot `index` whose paint takes the body colour."""
    return [f"/Robots/Robot{index}/{p}#ModelRenderer" for p in painted_renderers(PODIUM[index])]
