#!/usr/bin/env python3
"""Makes the city's walking people: their model, their walk cycle and their templates.

    python3 tools/models/make_people.py          # writes content/models/people.glb, anim/person.json
                                                 #   and templates/people/*.json
    python3 tools/models/make_people.py --check  # compares instead of writing (exit 1 on a change)

Three body types (slim, broad, stout), each with a torso, head, two arms and two legs as meshes of
their own, so the animator swings the limbs. Clothes are "Paint" materials: every person's template
gives its shirt and trousers their own colours; skin and shoes keep theirs. Heights vary by
scaling the whole person. The animator's float "Speed" is the walking speed in m/s: the walk cycle
plays faster as the person walks faster, and from 10 on (the panic sphere sets 50) the person runs.
Python 3 standard library only; the output is the same bytes on every run.
"""
import math
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "content"))

import generated  # noqa: E402
from geometry import rounded_box, sphere  # noqa: E402
from glb import write_glb  # noqa: E402
from parts import Part  # noqa: E402

GENERATOR = "tools/models/make_people.py"
MODEL = "models/people.glb"
CONTROLLER = "person"

MATERIALS = {
    "PaintShirt": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "PaintTrousers": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "Skin": ((0.80, 0.62, 0.50, 1.0), (0.0, 0.0, 0.0)),
    "Hair": ((0.16, 0.11, 0.08, 1.0), (0.0, 0.0, 0.0)),
    "Shoe": ((0.12, 0.12, 0.13, 1.0), (0.0, 0.0, 0.0)),
}

# name: (shoulder width, torso depth, waist taper, limb thickness), metres for a 1.75 m person.
BODIES = {
    "Slim": (0.38, 0.20, 0.85, 0.10),
    "Broad": (0.48, 0.25, 0.80, 0.13),
    "Stout": (0.46, 0.32, 1.10, 0.14),
}
HIP_HEIGHT = 0.92
TORSO_HEIGHT = 0.58
LEG_LENGTH = 0.90
ARM_LENGTH = 0.68

# The people templates: body, height (m), shirt and trousers colours.
PEOPLE = [
    ("Slim", 1.78, "#3B6FB6", "#2B2E3A"),
    ("Slim", 1.64, "#C8453C", "#3D3A35"),
    ("Broad", 1.86, "#E1D6C0", "#1F3550"),
    ("Broad", 1.74, "#4E7D3A", "#5A4A38"),
    ("Stout", 1.70, "#D9A82B", "#2F2F33"),
    ("Stout", 1.60, "#7A4E8C", "#44505C"),
    ("Slim", 1.70, "#F0F0EC", "#6B5B45"),
    ("Broad", 1.80, "#2A2A2E", "#3A4B66"),
]


def torso(body):
    width, depth, taper, _ = BODIES[body]
    p = Part()
    p.add("PaintShirt", rounded_box((width, TORSO_HEIGHT, depth), 0.05, taper=(1.0, 1.0)),
          (0, TORSO_HEIGHT / 2, 0))
    # The waist: narrower (or wider) than the shoulders.
    p.add("PaintShirt", rounded_box((width * taper, 0.12, depth * 1.02), 0.04), (0, 0.04, 0))
    p.add("Skin", rounded_box((0.09, 0.08, 0.09), 0.03), (0, TORSO_HEIGHT + 0.03, 0))
    return p


def head():
    p = Part()
    p.add("Skin", sphere(0.11, 14, 9), (0, 0.12, 0))
    p.add("Hair", rounded_box((0.21, 0.07, 0.22), 0.03), (0, 0.21, -0.01))
    return p


def limb(body, length, upper, end_material, end_size):
    """A limb hanging from its pivot at the origin, down -y: `upper` for its length, a hand or foot
    of `end_material` at its end."""
    thickness = BODIES[body][3]
    p = Part()
    p.add(upper, rounded_box((thickness, length - end_size[1], thickness), thickness * 0.4),
          (0, -(length - end_size[1]) / 2, 0))
    p.add(end_material, rounded_box(end_size, 0.02), (0, -length + end_size[1] / 2, end_size[2] * 0.25))
    return p


def arm(body):
    return limb(body, ARM_LENGTH, "PaintShirt", "Skin", (0.08, 0.12, 0.06))


def leg(body):
    return limb(body, LEG_LENGTH, "PaintTrousers", "Shoe", (0.11, 0.07, 0.24))


def pieces():
    out = []
    for body in BODIES:
        out += [(body + "Torso", torso(body)), (body + "Head", head()), (body + "Arm", arm(body)),
                (body + "Leg", leg(body))]
    return out


def model_bytes():
    meshes = [(name, part.primitives()) for name, part in pieces()]
    with tempfile.NamedTemporaryFile(suffix=".glb") as tmp:
        write_glb(tmp.name, meshes, MATERIALS, GENERATOR)
        return pathlib.Path(tmp.name).read_bytes()


# ---- The walk cycle ----------------------------------------------------------------------------------

WALK_PERIOD = 1.0   # s per two steps at 1 m/s of "Speed" (the state plays at Speed x)
RUN_PERIOD = 0.62   # s per two steps, running
SAMPLES = 16


def swing(period, amplitude, phase=0.0, bias=0.0):
    keys = []
    for k in range(SAMPLES + 1):
        t = period * k / SAMPLES
        keys.append([round(t, 4), round(bias + amplitude * math.sin(2 * math.pi * k / SAMPLES + phase), 3)])
    return keys


def bob(period, height, amplitude):
    keys = []
    for k in range(SAMPLES + 1):
        t = period * k / SAMPLES
        # Two bobs per cycle: one per step.
        y = height + amplitude * abs(math.sin(2 * math.pi * k / SAMPLES))
        keys.append([round(t, 4), [0.0, round(y, 4), 0.0]])
    return keys


def cycle(name, period, legs, arms, lean, lift):
    return {"name": name, "loop": True, "tracks": [
        {"path": "Figure/Hips", "position": bob(period, HIP_HEIGHT, lift)},
        {"path": "Figure/Hips/Torso", "rotation": {"x": [[0.0, lean], [period, lean]]}},
        {"path": "Figure/Hips/LegL", "rotation": {"x": swing(period, legs)}},
        {"path": "Figure/Hips/LegR", "rotation": {"x": swing(period, legs, math.pi)}},
        {"path": "Figure/Hips/Torso/ArmL", "rotation": {"x": swing(period, arms, math.pi, -4.0)}},
        {"path": "Figure/Hips/Torso/ArmR", "rotation": {"x": swing(period, arms, 0.0, -4.0)}},
    ]}


def idle():
    period = 4.0
    return {"name": "Idle", "loop": True, "tracks": [
        {"path": "Figure/Hips", "position": [[0.0, [0.0, HIP_HEIGHT, 0.0]], [period, [0.0, HIP_HEIGHT, 0.0]]]},
        {"path": "Figure/Hips/Torso", "rotation": {"x": swing(period, 1.5)}},
        {"path": "Figure/Hips/LegL", "rotation": {"x": [[0.0, 0.0], [period, 0.0]]}},
        {"path": "Figure/Hips/LegR", "rotation": {"x": [[0.0, 0.0], [period, 0.0]]}},
        {"path": "Figure/Hips/Torso/ArmL", "rotation": {"x": swing(period, 2.0, 0.0, -3.0)}},
        {"path": "Figure/Hips/Torso/ArmR", "rotation": {"x": swing(period, 2.0, math.pi, -3.0)}},
    ]}


def when(parameter, mode, threshold):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


RUN_FROM = 10.0  # "Speed" from which a person runs: no one walks that fast


def controller():
    return {
        "parameters": [{"name": "Speed", "type": "Float"}],
        "clips": [idle(), cycle("Walk", WALK_PERIOD, 24.0, 18.0, 2.0, 0.025),
                  cycle("Run", RUN_PERIOD, 42.0, 45.0, 10.0, 0.06)],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "Idle", "transitions": [
                {"to": "Walk", "duration": 0.2, "conditions": [when("Speed", "Greater", 0.15)]}]},
            {"name": "Walk", "clip": "Walk", "speedParameter": "Speed", "transitions": [
                {"to": "Run", "duration": 0.15, "conditions": [when("Speed", "Greater", RUN_FROM)]},
                {"to": "Idle", "duration": 0.25, "conditions": [when("Speed", "Less", 0.1)]}]},
            {"name": "Run", "clip": "Run", "transitions": [
                {"to": "Walk", "duration": 0.25, "conditions": [when("Speed", "Less", RUN_FROM)]}]},
        ],
    }


# ---- Templates -------------------------------------------------------------------------------------

def renderer(mesh, colour=None):
    r = {"type": "ModelRenderer", "model": MODEL, "mesh": mesh}
    if colour:
        r["material"] = {"_Color": colour}
    return r


def person(index):
    body, height, shirt, trousers = PEOPLE[index]
    width = BODIES[body][0]
    shoulder = TORSO_HEIGHT - 0.05
    hip = 0.08 + BODIES[body][3] * 0.5

    def limb_node(name, mesh, position, colour):
        return {"name": name, "position": position, "components": [renderer(mesh, colour)]}

    return {
        "name": f"Person{index}",
        "tag": "Pedestrians",
        "layer": 2,
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Animator", "controller": f"anim:{CONTROLLER}"},
            {"type": "PedestrianController"},
            {"type": "hana_On", "enabled": False},
        ],
        "children": [{"name": "Figure", "scale": round(height / 1.75, 3), "children": [
            {"name": "Hips", "position": [0, HIP_HEIGHT, 0], "children": [
                limb_node("LegL", body + "Leg", [-hip, 0, 0], trousers),
                limb_node("LegR", body + "Leg", [hip, 0, 0], trousers),
                {"name": "Torso", "position": [0, 0.02, 0], "components": [renderer(body + "Torso", shirt)],
                 "children": [
                     {"name": "Head", "position": [0, TORSO_HEIGHT + 0.06, 0], "components": [renderer(body + "Head")]},
                     limb_node("ArmL", body + "Arm", [-(width / 2 + 0.05), shoulder, 0], shirt),
                     limb_node("ArmR", body + "Arm", [width / 2 + 0.05, shoulder, 0], shirt),
                 ]},
            ]},
        ]}],
    }


def template_names():
    return [f"people/person_{i}" for i in range(len(PEOPLE))]


def outputs():
    files = [(MODEL, model_bytes()), (f"anim/{CONTROLLER}.json", generated.json_bytes(GENERATOR, controller()))]
    for i, name in enumerate(template_names()):
        files.append((f"templates/{name}.json", generated.json_bytes(GENERATOR, person(i))))
    return files


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
