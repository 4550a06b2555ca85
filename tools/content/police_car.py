#!/usr/bin/env python3
"""Writes the police car (content/templates/vehicles/police_car.json): a car body of boxes on four
wheels, a light bar with two lamps, the collider and the raycast vehicle that carry it, the driver
that chases the player's robot over the city's streets, its siren, a radar trackable, and a gun
muzzle the mission scripts fire from. Run after changing it:

    python3 tools/content/build.py      (or this file alone; --check compares)

The car's frame: forward +z, up +y, right +x; its origin is the middle of the body box, which rides
about 0.72 m above the road on its springs.
"""
import sys

import generated
from scene_kit import node

GENERATOR = "tools/content/police_car.py"

MASS = 1200.0  # kg
BODY = [1.8, 0.7, 4.4]  # the collider and the lower body, metres
WHEEL_RADIUS = 0.35
WHEEL_WIDTH = 0.25
# Suspension mounts, front pair first (the ones that steer).
MOUNTS = [("WheelFL", [-0.8, -0.1, 1.35]), ("WheelFR", [0.8, -0.1, 1.35]),
          ("WheelRL", [-0.8, -0.1, -1.35]), ("WheelRR", [0.8, -0.1, -1.35])]
PAINT = "#E8ECF0"
TRIM = "#1A1D24"
RED = [1.0, 0.08, 0.08, 1.0]
BLUE = [0.1, 0.3, 1.0, 1.0]


def box(name, size, position, colour, glossiness=0.4):
    return node(name, [{"type": "MeshRenderer", "mesh": "Box", "size": size,
                        "material": {"_Color": colour, "_Glossiness": glossiness}}], position=position)


def wheel(name, mount):
    # The wheel node is placed by the vehicle each step; the tyre lies on its axle (x).
    tyre = node("Tyre", [{"type": "MeshRenderer", "mesh": "Cylinder",
                          "size": [WHEEL_RADIUS * 2, WHEEL_WIDTH, WHEEL_RADIUS * 2],
                          "material": {"_Color": "#202226", "_Glossiness": 0.1}}], rotation=[0, 0, 90])
    return node(name, children=[tyre], position=[mount[0], mount[1] - 0.35, mount[2]])


def lamp(name, x, colour):
    return node(name, [{"type": "MeshRenderer", "mesh": "Box", "size": [0.5, 0.14, 0.24],
                        "material": {"_Color": colour, "_EmissionColor": "#000000"}}], position=[x, 0, 0])


def police_car():
    wheels = [{"node": "/" + name, "position": mount, "radius": WHEEL_RADIUS, "steers": name.startswith("WheelF"),
               "driven": True} for name, mount in MOUNTS]
    components = [
        {"type": "Rigidbody", "mass": MASS, "angularDrag": 0.2, "neverSleeps": True},
        {"type": "BoxCollider", "size": BODY},
        {"type": "VehicleBody", "mass": MASS, "wheels": wheels,
         "suspension": {"restLength": 0.35, "travel": 0.25, "stiffness": 30.0, "compressionDamping": 2.4,
                        "relaxationDamping": 3.0, "grip": 2.2, "rollInfluence": 0.15}},
        {"type": "PoliceCar", "roads": "roads/city.json", "targetTag": "Player",
         "sirenLights": ["/LightBar/LampRed#MeshRenderer", "/LightBar/LampBlue#MeshRenderer"],
         "sirenColors": [RED, BLUE], "sirenPeriod": 0.6, "siren": "/#AudioSource",
         "driving": {"topSpeed": 24.0, "engineForce": 5000.0, "brakeForce": 3500.0, "maxSteering": 0.6,
                     "wheelbase": 2.7, "cornerSpeed": 8.0, "pursueRange": 40.0, "flippedTime": 3.0,
                     "frontReach": 2.4}},
        {"type": "AudioSource", "clip": "audio/sfx/siren_loop.wav", "loop": True, "playOnAwake": True,
         "pitch": 1.0, "volume": 0.8, "spatialBlend": 1.0, "minDistance": 8.0, "maxDistance": 160.0},
        {"type": "Trackable", "trackableType": "Police", "team": "asset:teams/enemy",
         "trackingBounds": {"center": [0, 0.4, 0], "size": [2.0, 1.6, 4.6]}},
    ]
    children = [
        box("Body", BODY, [0, 0, 0], PAINT),
        box("Cabin", [1.6, 0.55, 2.2], [0, 0.62, -0.2], TRIM, 0.8),
        box("Bonnet", [1.7, 0.06, 1.2], [0, 0.36, 1.5], PAINT),
        node("LightBar", [{"type": "MeshRenderer", "mesh": "Box", "size": [1.2, 0.1, 0.3],
                           "material": {"_Color": TRIM}}],
             [lamp("LampRed", -0.3, "#D02020"), lamp("LampBlue", 0.3, "#2040D0")], position=[0, 0.97, -0.2]),
        # The mission scripts' gun: shots leave here, forward, and hurt through the damage system.
        node("Muzzle", [{"type": "ProjectileLauncher", "projectileTemplate": "template:projectiles/bullet",
                         "usePoolManager": True}], position=[0, 0.6, 2.3]),
    ] + [wheel(name, mount) for name, mount in MOUNTS]
    return node("PoliceCar", components, children, tag="PoliceCar")


def outputs():
    return [("templates/vehicles/police_car.json", generated.json_bytes(GENERATOR, police_car()))]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
