"""The enemy force of each gameplay level: robot templates switched to the enemy team and to their
AI, each with a patrol route along the level's streets and a combat zone around the crossing.

The player spawns near (0, 0, -10) facing up the north-south street (+z); the forces stand up
that street and along the east-west one, so the first contact comes within a few seconds."""
import json
import sys
from pathlib import Path

from gameplay_player import ROBOTS

from scene_kit import node

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "models"))
from designs import DESIGNS  # noqa: E402

CONTENT = Path(__file__).resolve().parents[2] / "content"
ENEMY = "asset:teams/enemy"
PLAYER = "asset:teams/player"

# Armour (legs, torso) of each robot template, from the designs its generator makes it from.
ARMOUR = {d["name"]: d["health"] for d in DESIGNS}

# Per level: (robot, armour factor, position, facing yaw, patrol waypoints) for each enemy. The
# first level holds one weakened scout close to the spawn; later ones grow in number and armour.
# The factors are set by measurement: tools/ladder/run_ladder.py plays every level with the
# autopilot over ten seeds, and the wins fall from 10 on level 1 to 4 on level 6 (see
# docs/level-ladder.md). A small change moves a level by several wins: rerun the ladder.
FORCES = [
    # Level 1, destroy the Wasp before time runs out
    [("scout", 0.25, (0, 0, 30), 180, [(-4, 0, 30), (4, 0, 36)])],
    # Level 2, destroy the Jackal within 47 seconds (the raider waits close by, well armoured)
    [("skirmisher", 1.0, (0, 0, 28), 180, [(0, 0, 28), (0, 0, 40)])],
    # Level 3, destroy the Hornet or the Rhino: one down the west street, one up the north one
    [("scout", 0.5, (-36, 0, 2), 90, [(-30, 0, 0), (-44, 0, 0)]),
     ("brawler", 0.4, (0, 0, 34), 180, [(0, 0, 34), (0, 0, 44)])],
    # Level 4, destroy a Rhino within 75 seconds: a pair of brawlers sweeping the streets
    [("brawler", 0.55, (-16, 0, 30), 180, [(0, 0, 30), (0, 0, -30)]),
     ("brawler", 0.55, (16, 0, 30), 180, [(30, 0, 0), (-30, 0, 0)])],
    # Level 5, destroy the Warden or a Hornet: a heavy walks the east-west street with two scouts
    [("heavy", 0.6, (-40, 0, 0), 90, [(-40, 0, 0), (40, 0, 0)]),
     ("scout", 0.6, (-34, 0, 6), 90, [(-34, 0, 4), (46, 0, 4)]),
     ("scout", 0.6, (-46, 0, -6), 90, [(-46, 0, -4), (34, 0, -4)])],
    # Level 6, destroy the Mortar or a Jackal: a heavily armoured artillery robot and two wingmen
    [("artillery", 0.7, (0, 0, 45), 180, [(0, 0, 45), (0, 0, 34)]),
     ("skirmisher", 0.6, (-12, 0, 36), 180, [(-8, 0, 38), (-8, 0, 10)]),
     ("skirmisher", 0.6, (12, 0, 36), 180, [(8, 0, 38), (8, 0, 10)])],
]

# The autopilot's route where the way to the enemies' starting points is blocked: the plaza's
# fountain stands between the spawn and the enemies, so it walks round the fountain's west side.
AUTOPILOT_ROUTES = {
    5: [(-9, 0, 10), (-9, 0, 40), (0, 0, 45)],
}

# The combat zone: the streets' crossing and the blocks around it.
ZONE_SIZE = [90, 40, 90]


def armour_overrides(robot, factor):
    if factor == 1.0:
        return {}
    legs, torso = (round(hp * factor) for hp in ARMOUR[robot])
    return {"Structure/Legs#Damageable.healthCapacity": legs, "Structure/Legs#Damageable.startingHealth": legs,
            "Structure/Torso#Damageable.healthCapacity": torso, "Structure/Torso#Damageable.startingHealth": torso}


# The enemy's own name for each robot kind, shown on its target box, its hologram and its
# wreck: the player's robot names belong to the player's side.
ENEMY_NAMES = {"scout": "Hornet", "skirmisher": "Jackal", "brawler": "Rhino", "heavy": "Warden",
               "artillery": "Mortar"}


def label_index(robot):
    """Where the robot template's trackable keeps its "Label" variable."""
    template = json.loads((CONTENT / "templates" / "robots" / f"{robot}.json").read_text())
    trackable = next(c for c in template["components"] if c["type"] == "Trackable")
    return next(i for i, v in enumerate(trackable["variables"]) if v["key"] == "Label")


def enemy_robot(robot, factor, position, yaw):
    name = ENEMY_NAMES[robot]
    overrides = {"#Vehicle.label": name, f"#Trackable.variables/{label_index(robot)}/stringValue": name,
                 "#Trackable.team": ENEMY, "Radar#Tracker.trackableTeams": [PLAYER],
                 "Radar#TrackerTargetSelector.selectableTeams": [PLAYER], "AIControls.active": True,
                 "EnemyPaint.active": True}
    overrides.update(armour_overrides(robot, factor))
    return {"template": f"robots/{robot}", "name": "Robot", "position": list(position), "rotation": [0, yaw, 0],
            "overrides": overrides}


def enemy(k, robot, factor, position, yaw, waypoints):
    """One enemy: its robot, its patrol route and the assignment handing the route and the level's
    combat zone to the robot's AI."""
    route = patrol_route("Route", waypoints)
    return node(f"Enemy{k}", [{"type": "AIAssignment", "controller": "./Robot/AIControls#AIController",
                               "patrolRoute": "./Route#PatrolRoute", "combatZone": "../../CombatZone#CombatZone"}],
                [route, enemy_robot(robot, factor, position, yaw)])


def patrol_route(name, waypoints):
    return node(name, [{"type": "PatrolRoute", "waypoints": [f"./Waypoint{i}" for i in range(len(waypoints))]}],
                [node(f"Waypoint{i}", position=list(p)) for i, p in enumerate(waypoints)])


def autopilot(index, force):
    """The route the player's robot walks when the AI drives it (the autopilot): through the
    enemies' starting points and back, so it meets them even out of radar sight. Each robot the
    player may field gets it with the level's combat zone; it only counts while the AI drives."""
    waypoints = AUTOPILOT_ROUTES.get(index, [e[2] for e in force] + [(0, 0, 0)])
    assignments = [{"type": "AIAssignment", "controller": f"/Robots/Robot{i}/AIControls#AIController",
                    "patrolRoute": "./Route#PatrolRoute", "combatZone": "../CombatZone#CombatZone"}
                   for i in range(len(ROBOTS))]
    return node("Autopilot", assignments, [patrol_route("Route", waypoints)])


def enemies(index):
    """Nodes placed in level `index` for its opponents."""
    force = FORCES[index] if index < len(FORCES) else []
    zone = node("CombatZone", [{"type": "CombatZone", "bounds": {"center": [0, 0, 0], "size": ZONE_SIZE}}])
    return [zone, node("Enemies", children=[enemy(k, *e) for k, e in enumerate(force)]), autopilot(index, force)]
