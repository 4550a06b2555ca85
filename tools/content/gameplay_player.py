"""The player's side of the gameplay scene: the five playable robots (content/templates/robots)."""
from scene_kit import node  # noqa: F401  (used as the player rig grows)


ROBOTS = ["scout", "brawler", "heavy", "skirmisher", "artillery"]


def robot(index):
    """One of the five playable mechs (content/templates/robots, made by tools/models)."""
    return {"template": f"robots/{ROBOTS[index]}", "name": f"Robot{index}", "active": False}
