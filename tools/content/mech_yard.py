#!/usr/bin/env python3
"""Writes the MechYard scene (content/scenes/MechYard.json): the five robots side by side on a
yard, each walking a loop; the skirmisher jumps and flies on its jetpack, the artillery frame
turns its torso after a marker that circles it. Fixed cameras look at each robot's start spot
from the front and the side (inactive; QA scripts switch them on for pictures).

Run after changing it:  python3 tools/content/build.py  (or this file alone; --check compares)
"""
import sys

import generated

GENERATOR = "tools/content/mech_yard.py"

ROBOTS = ["scout", "brawler", "heavy", "skirmisher", "artillery"]
SPACING = 24.0


def node(name, components=None, children=None, **props):
    n = {"name": name}
    n.update(props)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def camera(name, position, rotation, active=False):
    return node(name, [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 500, "backgroundColor": "#9DBBD6"},
                       {"type": "AudioListener"}] if active else
                [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 500, "backgroundColor": "#9DBBD6"}],
                position=position, rotation=rotation, active=active)


def yard():
    robots, cameras = [], []
    for i, name in enumerate(ROBOTS):
        x = (i - 2) * SPACING
        robots.append({"template": f"robots/{name}", "name": f"Robot{i}", "position": [x, 0, 0]})
        cameras.append(camera(f"Front{i}", [x, 5.5, 17], [12, 180, 0]))
        cameras.append(camera(f"Side{i}", [x + 17, 5.5, 0], [12, -90, 0]))
    pilots = []
    for i, name in enumerate(ROBOTS):
        pilot = {"type": "MechYardPilot", "mech": f"/Robot{i}#MechControllerAnimated", "forward": 1.0, "airForward": 1.0,
                 "turn": 1.2}
        if name == "skirmisher":
            pilot.update({"jumpInterval": 6.0, "jetpackTime": 1.0, "turn": 0.8, "airForward": 0.0})
        if name == "artillery":
            pilot.update({"lookTarget": "/Marker", "turn": 0.9})
        if name == "heavy":
            pilot["turn"] = 1.0
        pilots.append(node(f"Pilot{i}", [pilot]))
    tiles = []
    for ix in range(-4, 5):
        for iz in range(-2, 3):
            shade = "#6E7378" if (ix + iz) % 2 == 0 else "#656A70"
            tiles.append(node(f"Slab{ix + 4}_{iz + 2}", [{"type": "MeshRenderer", "mesh": "Box", "size": [20, 0.1, 20],
                                                            "material": {"_Color": shade}}],
                              position=[ix * 20.0, -0.05, iz * 20.0]))
    stripes = [node(f"Stripe{i}", [{"type": "MeshRenderer", "mesh": "Box", "size": [0.5, 0.02, 60],
                                    "material": {"_Color": "#E8C547", "unlit": True}}], position=[(i - 2) * SPACING + SPACING / 2, 0.01, 0])
               for i in range(4)]
    stripes += [node(f"Seam{i}", [{"type": "MeshRenderer", "mesh": "Box", "size": [0.15, 0.02, 100],
                                   "material": {"_Color": "#4A4E53"}}], position=[i * 20.0 - 70.0, 0.005, 0]) for i in range(8)]
    return {"nodes": [
        node("FightServices", [{"type": "TrackableSceneManager"}, {"type": "PoolManager"}]),
        node("Sun", [{"type": "Light", "intensity": 1.15, "ambient": [0.4, 0.42, 0.48]}], rotation=[48, -30, 0]),
        node("Cameras", children=[camera("Overview", [0, 26, 78], [18, 180, 0], active=True), *cameras]),
        node("Ground", [{"type": "MeshCollider", "shape": "Plane", "size": [400, 0, 400]}], tiles + stripes),
        node("Marker", [{"type": "MeshRenderer", "mesh": "Sphere", "size": [0.8, 0.8, 0.8],
                         "material": {"_Color": "#FF3B30", "_EmissionColor": "#AA1E18"}},
                        {"type": "OrbitMover", "center": [2 * SPACING, 0, 0], "radius": 12, "speed": 35, "height": 4}],
             position=[2 * SPACING, 4, 12]),
        *robots,
        node("Pilots", children=pilots),
    ]}


def outputs():
    return [("scenes/MechYard.json", generated.json_bytes(GENERATOR, yard()))]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
