#!/usr/bin/env python3
"""Makes the police helicopter of the wanted level: its model and its template.

    python3 tools/content/helicopter.py          # writes content/models/helicopter.glb and
                                                 # content/templates/vehicles/helicopter.json
    python3 tools/content/helicopter.py --check  # compares instead of writing (exit 1 on a change)

The model holds one mesh per moving or separately drawn part (body, tail, skids, main rotor, tail
rotor, searchlight, light cone); the template puts each on its own node so that the rotors spin and
the searchlight turns on their own. Axes as everywhere: x right, y up, the nose towards +z; the
origin is the middle of the hull, where the flight controller keeps its clearance sphere. Python 3
standard library only; the output is the same bytes on every run.
"""
import math
import pathlib
import sys
import tempfile

sys.path[:0] = [str(pathlib.Path(__file__).resolve().parent),
                str(pathlib.Path(__file__).resolve().parents[1] / "models")]

import generated  # noqa: E402
from city_parts import box  # noqa: E402
from geometry import bevelled_cylinder, lathe, rounded_box  # noqa: E402
from glb import write_glb  # noqa: E402
from parts import Part  # noqa: E402

GENERATOR = "tools/content/helicopter.py"
MODEL = "models/helicopter.glb"
TEMPLATE = "templates/vehicles/helicopter.json"

LIVERY = "#1E3557"  # the police blue of the body; the tail band and the skids keep their own colours
MATERIALS = {
    "PaintBody": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "Stripe": ((0.92, 0.92, 0.9, 1.0), (0.0, 0.0, 0.0)),
    "Glass": ((0.1, 0.16, 0.2, 1.0), (0.02, 0.03, 0.04)),
    "Metal": ((0.3, 0.32, 0.35, 1.0), (0.0, 0.0, 0.0)),
    "Blade": ((0.12, 0.12, 0.13, 1.0), (0.0, 0.0, 0.0)),
    "LampGlow": ((1.0, 0.95, 0.8, 1.0), (1.0, 0.92, 0.7)),
    "BeaconRed": ((0.9, 0.1, 0.08, 1.0), (0.9, 0.05, 0.03)),
    # The light cone: its colour and see-through share come from the renderer's "_Color".
    "PaintBeam": ((1.0, 1.0, 1.0, 1.0), (1.0, 0.95, 0.8)),
}

# Where the parts sit on the hull (metres from its middle).
MAIN_ROTOR = (0.0, 1.45, 0.0)
MAIN_ROTOR_RADIUS = 5.0
TAIL_ROTOR = (0.32, 0.45, -5.15)
SEARCHLIGHT = (0.0, -1.05, 1.9)
BEAM_HALF_ANGLE = 7.0  # degrees
# The hull's collider: cabin and boom (the rotors have none).
COLLIDER_SIZE = [2.4, 2.6, 8.0]
COLLIDER_CENTRE = [0.0, 0.0, -1.4]


def body():
    p = Part()
    p.add("PaintBody", rounded_box((2.1, 1.9, 4.2), 0.6, taper=(0.85, 0.9)), (0.0, 0.0, 0.2))
    p.add("Glass", rounded_box((1.9, 1.2, 1.6), 0.45, taper=(0.8, 0.7)), (0.0, 0.25, 1.6))
    p.add("Stripe", box((2.14, 0.18, 3.0), (0.0, -0.2, 0.0), "xXzZ"))
    p.add("Metal", rounded_box((1.0, 0.5, 1.6), 0.2), (0.0, 1.05, -0.2))  # engine housing
    p.add("BeaconRed", box((0.18, 0.12, 0.18), (0.0, 1.36, -0.9)))
    return p


def tail():
    p = Part()
    p.add("PaintBody", rounded_box((0.55, 0.6, 3.4), 0.2, taper=(0.6, 0.6)), (0.0, 0.25, -3.4))
    p.add("PaintBody", box((0.12, 1.3, 0.8), (0.0, 0.75, -5.0)))  # fin
    p.add("PaintBody", box((1.6, 0.08, 0.5), (0.0, 0.2, -4.6)))  # stabiliser
    p.add("Stripe", box((0.58, 0.14, 1.6), (0.0, 0.3, -3.2), "xX"))
    return p


def skids():
    p = Part()
    for x in (-0.95, 0.95):
        p.add("Metal", box((0.1, 0.1, 3.4), (x, -1.45, 0.2)))
        for z in (-0.6, 1.0):
            p.add("Metal", box((0.08, 0.55, 0.08), (x * 0.85, -1.15, z)))
    return p


def main_rotor():
    p = Part()
    p.add("Metal", bevelled_cylinder(0.22, 0.3, 0.05, 12))
    for k in range(4):
        p.add("Blade", box((0.28, 0.05, MAIN_ROTOR_RADIUS), (0.0, 0.1, MAIN_ROTOR_RADIUS * 0.5)), euler=(0, 90 * k, 0))
    return p


def tail_rotor():
    """Two blades turning about x, on the boom's right."""
    p = Part()
    p.add("Metal", bevelled_cylinder(0.08, 0.12, 0.02, 8), euler=(0, 0, 90))
    for k in range(2):
        p.add("Blade", box((0.04, 0.7, 0.12), (0.0, 0.35, 0.0)), euler=(180 * k, 0, 0))
    return p


def searchlight():
    p = Part()
    p.add("Metal", bevelled_cylinder(0.2, 0.35, 0.04, 12), euler=(90, 0, 0))
    p.add("LampGlow", box((0.3, 0.3, 0.02), (0.0, 0.0, 0.18), "Z"))
    return p


def beam():
    """A cone one metre long from its tip at the origin along +z: the controller scales it to reach
    the lit spot."""
    r = math.tan(math.radians(BEAM_HALF_ANGLE))
    side = (1.0, -r)  # outward normal of the cone's side, in (radius, along) terms
    p = Part()
    p.add("PaintBeam", lathe([(0.0, 0.0, *side), (r, 1.0, *side)], 16), euler=(90, 0, 0))
    return p


MESHES = [("HeliBody", body), ("HeliTail", tail), ("HeliSkids", skids), ("HeliMainRotor", main_rotor),
          ("HeliTailRotor", tail_rotor), ("HeliSearchlight", searchlight), ("HeliBeam", beam)]


def model_bytes():
    meshes = [(name, make().primitives()) for name, make in MESHES]
    with tempfile.NamedTemporaryFile(suffix=".glb") as tmp:
        write_glb(tmp.name, meshes, MATERIALS, GENERATOR)
        return pathlib.Path(tmp.name).read_bytes()


def renderer(mesh, **extra):
    return {"type": "ModelRenderer", "model": MODEL, "mesh": mesh, **extra}


def part(name, mesh, position=None, components=(), children=(), **renderer_extra):
    out = {"name": name}
    if position is not None:
        out["position"] = list(position)
    out["components"] = [renderer(mesh, **renderer_extra), *components]
    if children:
        out["children"] = list(children)
    return out


def template():
    livery = {"material": {"_Color": LIVERY}}
    beam_node = part("Beam", "HeliBeam", castShadows=False,
                     material={"unlit": True, "transparent": True, "_Color": [1.0, 0.96, 0.82, 0.22]})
    return {
        "name": "Helicopter",
        "tag": "PoliceHelicopter",
        "parameters": {"target": "#HelicopterController.target"},
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": COLLIDER_SIZE, "center": COLLIDER_CENTRE},
            {"type": "HelicopterController", "orbitHeight": 30, "orbitRadius": 25, "orbitSpeed": 12,
             "cruiseSpeed": 22, "mainRotor": "MainRotor", "tailRotor": "TailRotor",
             "searchlight": "Searchlight", "beam": "Searchlight/Beam"},
            {"type": "Trackable", "trackableType": "Helicopter", "team": "asset:teams/enemy"},
        ],
        "children": [
            part("Body", "HeliBody", **livery),
            part("Tail", "HeliTail", **livery),
            part("Skids", "HeliSkids"),
            part("MainRotor", "HeliMainRotor", MAIN_ROTOR, castShadows=False),
            part("TailRotor", "HeliTailRotor", TAIL_ROTOR, castShadows=False),
            part("Searchlight", "HeliSearchlight", SEARCHLIGHT, children=[beam_node]),
            {"name": "RotorSound", "components": [
                {"type": "AudioSource", "clip": "audio/sfx/rotor_loop.wav", "playOnAwake": True, "loop": True,
                 "pitch": 1.0, "volume": 0.9, "spatialBlend": 1, "minDistance": 15, "maxDistance": 400}]},
        ],
    }


def outputs():
    return [(MODEL, model_bytes()), (TEMPLATE, generated.json_bytes(GENERATOR, template()))]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
