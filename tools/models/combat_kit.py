"""What makes a robot template fight: its weapon loadout on the mounts, fire control, the weapon
manager, its radar signature and its own radar with a target selector. Applied to each robot
template by make_robots.py; teams default to the player's side and scenes override them for
enemies."""

# Weapon module templates per robot and mount. Trigger index 0 is the primary fire, 1 the second.
LOADOUTS = {
    "scout": {"left arm": "weapons/machine_gun", "right arm": "weapons/machine_gun"},
    "brawler": {"left arm": "weapons/burst_rifle", "right arm": "weapons/cannon"},
    "heavy": {"left arm": "weapons/cannon", "right arm": "weapons/machine_gun", "shoulder": "weapons/missile_pod"},
    "skirmisher": {"left arm": "weapons/laser", "right arm": "weapons/cannon"},
    "artillery": {"left arm": "weapons/burst_rifle", "right arm": "weapons/cannon", "shoulder": "weapons/missile_pod"},
}

# The walking capsule is on the ray-ignoring layer: shots, beams and sight lines meet the armour's
# hit boxes (which carry the damage receivers), not the movement shape around them.
BODY_LAYER = 2


def _walk(tree, path=""):
    yield path, tree
    for child in tree.get("children", []):
        yield from _walk(child, f"{path}/{child['name']}" if path else f"/{child['name']}")


def _mounts(tree):
    return [(path, c) for path, n in _walk(tree) for c in n.get("components", []) if c["type"] == "ModuleMount"]


# Where the player controls hold the combat HUD in every robot.
HUD = "/PlayerControls/CombatHUD"


def equip(design, tree, height, width, torso_y, torso_height):
    """Adds the combat kit to a robot template tree (the root node dict), in place. The radar
    signature's bounds frame the torso: their centre is the point every shooter aims at, and the
    torso's armour is the pool that destroys the robot."""
    loadout = LOADOUTS[design["name"]]
    mount_paths = []
    for path, mount in _mounts(tree):
        mount_paths.append(path)
        if mount["m_ID"] in loadout:
            mount["defaultModuleTemplates"] = [f"template:{loadout[mount['m_ID']]}"]
    tree["layer"] = BODY_LAYER
    tree["components"] += [
        {"type": "TriggerablesManager"},
        {"type": "Weapons", "weaponsTargetSelector": "/Radar#TrackerTargetSelector", "aimAssistEnabled": True,
         "gimbaledWeaponsTargetingType": "NoTargeting"},
        {"type": "Trackable", "trackableType": "Ship", "team": "asset:teams/player",
         "trackingBounds": {"center": [0, round(torso_y, 3), 0],
                            "size": [round(width, 3), round(torso_height * 1.6, 3), round(width, 3)]},
         "rootTransform": "/",
         "variables": [
             {"key": "Velocity", "variableType": "Vector3", "isLinkedVariable": True,
              "targetObject": "/", "targetComponent": "/#Rigidbody", "methodInfoName": "velocity"},
             {"key": "Label", "variableType": "String", "stringValue": design["label"]}]},
    ]
    tree["children"].append({"name": "Radar", "position": [0, round(height * 0.8, 3), 0], "components": [
        {"type": "Tracker", "range": 500, "trackableTeams": ["asset:teams/enemy"], "trackableTypes": ["Ship", "Turret"],
         "lineOfSight": True, "lineOfSightRefTransform": ".", "rootTransform": "/", "referenceTransform": "/"},
        {"type": "TrackerTargetSelector", "tracker": ".", "selectableTeams": ["asset:teams/enemy"],
         "selectableTypes": ["Ship", "Turret"]},
        {"type": "TargetSelectorModuleLinker", "targetSelector": ".", "moduleMounts": [f"{p}#ModuleMount" for p in mount_paths]},
        # The player's combat HUD (inside the robot's player controls) draws the guns' lead points
        # and the missile locks of whatever the mounts carry.
        {"type": "HUDModuleTargetingLinker", "moduleMounts": [f"{p}#ModuleMount" for p in mount_paths],
         "hudTargetBoxes": f"{HUD}/Canvas/TargetBoxes#HUDTargetBoxes", "hudRadar": f"{HUD}/Canvas/Radar#HUDRadar"},
    ]})
