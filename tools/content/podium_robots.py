"""The robots of the selection podium: the playable robots (tools/models/designs.py) drawn from
their models in a standing pose, in the gameplay scene's order, with the fittable add-on parts of
the customisation screen hung on their feet and torso, and the selection screen's record of each.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "models"))

from designs import DESIGNS  # noqa: E402
from display_robot import display_tree, joint_paths, painted_renderers  # noqa: E402
from fittings import BODY_COLOURS, DECALS, FEET, FINS, decals, feet_options, fins  # noqa: E402,F401
from gameplay_player import ROBOTS as FIELDED  # noqa: E402
from scene_kit import node  # noqa: E402

_BY_NAME = {d["name"]: d for d in DESIGNS}
# Slot i of the podium is robot i of the fight.
PODIUM = [_BY_NAME[name] for name in FIELDED]

# How each slot is unlocked, by position: "free", "coins", "gems" or "video", and its price.
WAYS = [("free", 0), ("coins", 500), ("gems", 20), ("video", 0), ("coins", 1500)]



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


def menu_robot(index):
    """The robot of slot `index` standing on the podium, turning slowly, with its add-on parts."""
    d = PODIUM[index]
    root = f"/Robots/Robot{index}"
    at = joint_paths(d)
    tree = display_tree(d, node, {"FootL": feet_options(d, node), "FootR": feet_options(d, node),
                                  "Torso": [node("Fins", children=fins(d, node)), node("Decals", children=decals(d, node))]})
    torso = f"{root}/{at['Torso']}"
    custom = {"type": "PlayerCustomization", "playerID": index, "defaultColor": d["colour"],
              "tyres": [{"name": side, "Models": [f"{root}/{at['Foot' + side[0]]}/{m}" for m in FEET]}
                        for side in ("Left", "Right")],
              "spoilers": [f"{torso}/Fins/{m}" for m in FINS],
              "decals": [f"{torso}/Decals/{m}" for m in DECALS]}
    # Facing the selection camera when first shown.
    return node(f"Robot{index}", [custom, {"type": "Turntable", "degreesPerSecond": 25}], [tree],
                position=[0, 0.6, 0], rotation=[0, 180, 0], active=index == 0)


def hero_robot(index, position, yaw):
    """The robot of slot `index` standing as drawn, nothing more: a picture for the title screens."""
    return node("Hero", [], [display_tree(PODIUM[index], node)], position=list(position), rotation=[0, yaw, 0])


def paint_renderers(index):
    """The model renderers of slot `index` whose paint takes the body colour."""
    return [f"/Robots/Robot{index}/{p}#ModelRenderer" for p in painted_renderers(PODIUM[index])]
