#!/usr/bin/env python3
"""Makes the city model: every building, pavement, road marking and street prop of the levels.

    python3 tools/models/make_city.py          # writes content/models/city.glb
    python3 tools/models/make_city.py --check  # compares instead of writing (exit 1 on a change)

One model holds one named mesh per piece; the levels place the pieces (tools/content/
gameplay_city.py) and the renderer instances the repeats. Materials named "Paint*" take each
placement's colour, so one building mesh shows in many colours. Python 3 standard library only;
the output is the same bytes on every run.
"""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "content"))

import city_parts as cp  # noqa: E402
import make_vehicles  # noqa: E402
import generated  # noqa: E402
from glb import write_glb  # noqa: E402

GENERATOR = "tools/models/make_city.py"

# name: (style, floors, width, depth); the footprints fit the levels' 13-metre lots.
BUILDINGS = {
    "Brick3": ("Brick", 3, 12, 12), "Brick5": ("Brick", 5, 12, 12), "Brick7": ("Brick", 7, 12, 12),
    "Office4": ("Office", 4, 12, 12), "Office8": ("Office", 8, 12, 12), "Office12": ("Office", 12, 12, 12),
    "Tower10": ("Tower", 10, 12.5, 12.5), "Tower16": ("Tower", 16, 12.5, 12.5),
    "Shop2": ("Shop", 2, 12, 12),
}

BLOCK_ROAD = 14.0  # roadway width the crossings span
# Each building's windows are a mesh of their own, "<building>Glazing": flush with the walls, they
# need no shadow pass.
GLAZING = "Glazing"
CROSSING_DISTANCE = 9.0  # from a junction's centre to its crossings' middles


def building_height(name):
    style, floors, _, _ = BUILDINGS[name]
    return floors * cp.FLOOR + {"Brick": 0.6, "Office": 0.4, "Tower": 0.0, "Shop": 0.5}[style]


def pieces():
    """(mesh name, Part) of every piece, in a fixed order."""
    out = []
    for seed, (name, (style, floors, w, d)) in enumerate(BUILDINGS.items()):
        body, glazing = cp.split_glazing(cp.BUILDING_STYLES[style](floors, w, d, 7000 + seed))
        out += [(name, body), (name + GLAZING, glazing)]
    out += [
        ("StreetLamp", cp.street_lamp()), ("RoadBlock", cp.road_block(BLOCK_ROAD)), ("Car", cp.car()), ("Van", cp.van()),
        ("Container", cp.container()), ("Crane", cp.crane()), ("Bench", cp.bench()), ("Tree", cp.tree()),
        ("Monument", cp.monument()), ("Bollard", cp.bollard()),
        ("Pavement34x34", cp.pavement(34, 34)), ("Pavement29x34", cp.pavement(29, 34)),
        ("Pavement29x29", cp.pavement(29, 29)), ("Crossings", cp.crossings(BLOCK_ROAD, CROSSING_DISTANCE)),
        ("LaneDashes34", cp.lane_dashes(34)), ("LaneDashes29", cp.lane_dashes(29)), ("Quay", cp.quay(96)),
    ]
    return out


def model_bytes():
    meshes = [(name, part.primitives()) for name, part in pieces()]
    with tempfile.NamedTemporaryFile(suffix=".glb") as tmp:
        write_glb(tmp.name, meshes, cp.MATERIALS, GENERATOR)
        return pathlib.Path(tmp.name).read_bytes()


def outputs():
    # The traffic's vehicles and lights come with the city.
    return [("models/city.glb", model_bytes()), *make_vehicles.outputs()]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
