#!/usr/bin/env python3
"""Makes the ambient traffic's vehicles: the car, van and bus models and their templates.

    python3 tools/models/make_vehicles.py          # writes content/models/vehicles.glb and
                                                   # content/templates/vehicles/ambient_*.json
    python3 tools/models/make_vehicles.py --check  # compares instead of writing (exit 1 on a change)

Each vehicle is a body mesh (painted shell, windows, head and tail lights) and one wheel mesh with
its axle on the origin, so the template hangs four wheel nodes that the traffic turns and steers.
The body's paint ("PaintBody") takes the colour the traffic sprays each car; nothing else on them
is painted. Templates carry a kinematic body and box collider on the traffic's layer, a health
pool with its receiver, the pooled wreck explosion and a horn. Python 3 standard library only;
the output is the same bytes on every run.
"""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "content"))

import generated  # noqa: E402
from city_parts import box  # noqa: E402
from geometry import bevelled_cylinder, rounded_box  # noqa: E402
from glb import write_glb  # noqa: E402
from parts import Part  # noqa: E402

GENERATOR = "tools/models/make_vehicles.py"
MODEL = "models/vehicles.glb"
TRAFFIC_LAYER = 9  # TrafficManager.carLayer: the cars' look ahead passes over it
MATERIALS = {
    "PaintBody": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "Glass": ((0.1, 0.15, 0.19, 1.0), (0.01, 0.015, 0.02)),
    "Trim": ((0.16, 0.16, 0.17, 1.0), (0.0, 0.0, 0.0)),
    "HeadLight": ((1.0, 0.97, 0.86, 1.0), (0.9, 0.86, 0.7)),
    "TailLight": ((0.75, 0.06, 0.05, 1.0), (0.55, 0.03, 0.02)),
    "Tyre": ((0.07, 0.07, 0.08, 1.0), (0.0, 0.0, 0.0)),
    "Rim": ((0.62, 0.63, 0.66, 1.0), (0.0, 0.0, 0.0)),
}

# name: width, length, wheel radius, wheel base, half track, health, mass, paint colours
KINDS = {
    "car": {"width": 1.8, "length": 4.4, "height": 1.5, "radius": 0.34, "base": 2.6, "track": 0.78,
            "health": 90, "mass": 1200, "weight": 3.0},
    "van": {"width": 2.0, "length": 5.2, "height": 2.3, "radius": 0.38, "base": 3.2, "track": 0.86,
            "health": 130, "mass": 2200, "weight": 1.0},
    "bus": {"width": 2.5, "length": 11.0, "height": 3.1, "radius": 0.5, "base": 6.4, "track": 1.05,
            "health": 260, "mass": 11000, "weight": 0.3},
}
TRAFFIC_COLOURS = ["#C0392B", "#2E6DB4", "#E0E0DA", "#2B2D31", "#D9A82B", "#3C8D5A", "#8A8F98", "#6B3FA0"]


def lights(p, w, length, y, front_size=(0.34, 0.16), tail_size=(0.3, 0.18)):
    for x in (-w / 2 + 0.3, w / 2 - 0.3):
        p.add("HeadLight", box((front_size[0], front_size[1], 0.04), (x, y, length / 2 + 0.01), "Z"))
        p.add("TailLight", box((tail_size[0], tail_size[1], 0.04), (x, y, -length / 2 - 0.01), "z"))


def car_body():
    k = KINDS["car"]
    w, length, r = k["width"], k["length"], k["radius"]
    p = Part()
    p.add("PaintBody", rounded_box((w, 0.62, length), 0.14, 2), (0, r + 0.26, 0))
    p.add("PaintBody", rounded_box((w - 0.16, 0.5, 2.2), 0.12, 2, taper=(0.86, 0.9)), (0, r + 0.8, -0.25))
    p.add("Glass", box((w - 0.12, 0.36, 2.0), (0, r + 0.8, -0.25), "xXzZ"))
    p.add("Trim", box((w + 0.02, 0.14, 0.16), (0, r + 0.02, length / 2 - 0.05), "xXyYzZ"))
    p.add("Trim", box((w + 0.02, 0.14, 0.16), (0, r + 0.02, -length / 2 + 0.05), "xXyYzZ"))
    lights(p, w, length, r + 0.36)
    return p


def van_body():
    k = KINDS["van"]
    w, length, r = k["width"], k["length"], k["radius"]
    p = Part()
    p.add("PaintBody", rounded_box((w, 1.8, length), 0.16, 2), (0, r + 1.06, 0))
    p.add("PaintBody", rounded_box((w, 0.7, 1.0), 0.14, 2), (0, r + 0.5, length / 2 - 0.1))
    p.add("Glass", box((w - 0.2, 0.62, 0.04), (0, r + 1.5, length / 2 + 0.01), "Z"))
    for x in (-w / 2 - 0.01, w / 2 + 0.01):
        p.add("Glass", box((0.04, 0.55, 0.9), (x, r + 1.5, length / 2 - 0.7), "xX"))
    lights(p, w, length + 0.2, r + 0.6)
    return p


def bus_body():
    k = KINDS["bus"]
    w, length, r = k["width"], k["length"], k["radius"]
    p = Part()
    p.add("PaintBody", rounded_box((w, k["height"] - 0.3, length), 0.2, 2), (0, r + (k["height"] - 0.3) / 2, 0))
    for x in (-w / 2 - 0.01, w / 2 + 0.01):
        p.add("Glass", box((0.04, 0.9, length - 1.6), (x, r + 1.75, -0.2), "xX"))
    p.add("Glass", box((w - 0.3, 1.2, 0.04), (0, r + 1.6, length / 2 + 0.01), "Z"))
    p.add("Trim", box((w - 0.4, 0.3, 0.04), (0, r + 2.5, length / 2 + 0.02), "Z"))
    lights(p, w, length, r + 0.45, (0.4, 0.2), (0.3, 0.3))
    return p


def wheel(kind):
    """A tyre and its rim, axle along x through the origin."""
    k = KINDS[kind]
    r = k["radius"]
    p = Part()
    p.add("Tyre", bevelled_cylinder(r, 0.26 if kind != "bus" else 0.32, 0.06, 16, 2), euler=(0, 0, 90))
    # The rim is off centre, so a turning wheel is seen to turn.
    p.add("Rim", box((0.28, r * 0.9, r * 0.35), (0, r * 0.2, 0), "xX"))
    return p


def traffic_light():
    """A pole with a housing for three lamps facing +z; the lamps are separate (SignalLamp)."""
    p = Part()
    p.add("Trim", box((0.16, 3.4, 0.16), (0, 1.7, 0), "xXzZ"))
    p.add("Trim", box((0.5, 1.34, 0.3), (0, 3.9, 0), "xXyYzZ"))
    for y in (4.32, 3.9, 3.48):
        p.add("Trim", box((0.42, 0.05, 0.18), (0, y + 0.2, 0.22), "yYzZ"))
    return p


def signal_lamp():
    """One lamp's glass, centred on its node; its colour and glow are set by the lights."""
    p = Part()
    p.add("PaintLamp", rounded_box((0.34, 0.34, 0.06), 0.08, 2), (0, 0, 0))
    return p


SIGNAL_LAMPS = {"Red": 4.32, "Amber": 3.9, "Green": 3.48}  # lamp heights on the pole
LAMP_Z = 0.17


def pieces():
    return [("CarBody", car_body()), ("CarWheel", wheel("car")), ("VanBody", van_body()), ("VanWheel", wheel("van")),
            ("BusBody", bus_body()), ("BusWheel", wheel("bus")), ("TrafficLight", traffic_light()),
            ("SignalLamp", signal_lamp())]


def model_bytes():
    meshes = [(name, part.primitives()) for name, part in pieces()]
    materials = {**MATERIALS, "PaintLamp": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0))}
    with tempfile.NamedTemporaryFile(suffix=".glb") as tmp:
        write_glb(tmp.name, meshes, materials, GENERATOR)
        return pathlib.Path(tmp.name).read_bytes()


def r3(v):
    return [round(x, 3) if round(x, 3) != int(round(x, 3)) else int(round(x, 3)) for x in v]


def vehicle_template(kind):
    k = KINDS[kind]
    title = kind.capitalize()
    r, half_base, track = k["radius"], k["base"] / 2, k["track"]
    wheels = []
    for name, x, z in (("FrontLeft", -track, half_base), ("FrontRight", track, half_base),
                       ("RearLeft", -track, -half_base), ("RearRight", track, -half_base)):
        wheels.append({"name": name, "position": r3((x, r, z)),
                       "components": [{"type": "ModelRenderer", "model": MODEL, "mesh": f"{title}Wheel",
                                       "castShadows": False}]})
    return {
        "name": f"Ambient{title}", "tag": "TrafficCar", "layer": TRAFFIC_LAYER,
        "components": [
            {"type": "Rigidbody", "mass": k["mass"], "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": r3((k["width"], k["height"], k["length"])),
             "center": r3((0, k["height"] / 2 + 0.1, 0))},
            {"type": "Damageable", "damageableID": kind, "healthType": "asset:health_types/armor",
             "healthCapacity": k["health"], "startingHealth": k["health"]},
            {"type": "DamageReceiver", "damageable": "/#Damageable"},
            {"type": "TrafficCarBody", "wheelFrontLeft": "Wheels/FrontLeft", "wheelFrontRight": "Wheels/FrontRight",
             "wheelRearLeft": "Wheels/RearLeft", "wheelRearRight": "Wheels/RearRight", "wheelRadius": r,
             "wheelBase": k["base"], "damageable": "/#Damageable", "wreck": "Wreck#ObjectInstantiator",
             "horn": "Horn#AudioSource", "body": "Body#ModelRenderer"},
        ],
        "children": [
            {"name": "Body", "components": [{"type": "ModelRenderer", "model": MODEL, "mesh": f"{title}Body",
                                             "material": {"_Color": TRAFFIC_COLOURS[0]}}]},
            {"name": "Wheels", "children": wheels},
            {"name": "Wreck", "position": r3((0, k["height"] * 0.6, 0)),
             "components": [{"type": "ObjectInstantiator", "usePoolManager": True,
                             "objectsToInstantiate": ["template:effects/wreck_explosion",
                                                      "template:effects/impact_smoke"]}]},
            {"name": "Horn", "components": [{"type": "AudioSource", "clip": "audio/sfx/car_horn.wav",
                                             "playOnAwake": False, "pitch": 1.0, "volume": 0.8,
                                             "spatialBlend": 1, "minDistance": 8, "maxDistance": 120}]},
        ],
    }


def traffic_light_template():
    lamps = [{"name": name, "position": r3((0, y, LAMP_Z)),
              "components": [{"type": "ModelRenderer", "model": MODEL, "mesh": "SignalLamp", "castShadows": False,
                              "material": {"_Color": "#121213", "_EmissionColor": [0, 0, 0, 1]}}]}
             for name, y in SIGNAL_LAMPS.items()]
    return {"name": "TrafficLight", "parameters": {"lane": "#TrafficLight.lane", "traffic": "#TrafficLight.traffic"},
            "components": [
                {"type": "ModelRenderer", "model": MODEL, "mesh": "TrafficLight", "castShadows": False},
                {"type": "BoxCollider", "size": [0.3, 4.6, 0.3], "center": [0, 2.3, 0]},
                {"type": "TrafficLight", "red": "Red#ModelRenderer", "amber": "Amber#ModelRenderer",
                 "green": "Green#ModelRenderer"}],
            "children": lamps}


TEMPLATES = {f"vehicles/ambient_{kind}": kind for kind in KINDS}


def outputs():
    files = [(MODEL, model_bytes())]
    files += [(f"templates/{name}.json", generated.json_bytes(GENERATOR, vehicle_template(kind)))
              for name, kind in TEMPLATES.items()]
    files.append(("templates/city/traffic_light.json", generated.json_bytes(GENERATOR, traffic_light_template())))
    return files


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
