"""The city of each gameplay level: a street grid of blocks with buildings, pavements, crossings,
street lamps and parked cars, the sun, and the docks or the plaza where a level's objective is.

The pieces are the meshes of content/models/city.glb (tools/models/make_city.py). Roads run along
x and z at -48, 0 and 48 (14 m of roadway each), so every level keeps the same clear street grid
for patrols; blocks and their buildings differ per level. Buildings, cars, containers and barriers
have static box colliders, and walls at the map's edge keep the mechs in.

Every piece is a template (content/templates/city/, written by this file: run it, or
tools/content/build.py); a level places them by name, position, turn and, for cars, containers and
buildings, an override of their colour.
"""
import functools
import math
import pathlib
import random
import sys

import city_roads
import generated
from scene_kit import mesh, node
# The grid's names are also read from here by the other generators.
from street_grid import (ARENA, CONVOY, DOCKS, DUSK, EDGE, PLAZA, ROAD_HALF, ROADS,  # noqa: F401
                         road_segments, street_layout)

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "models"))
from make_city import BUILDINGS, GLAZING, building_height  # noqa: E402

MODEL = "models/city.glb"
# Block spans on either axis, between the roads and out to the edge.
SPANS = ((-EDGE, -55.0), (-41.0, -7.0), (7.0, 41.0), (55.0, EDGE))
INNER_BUILDINGS = ["Brick3", "Brick5", "Brick7", "Office4", "Office8", "Shop2"]
OUTER_BUILDINGS = ["Office8", "Office12", "Tower10", "Tower16", "Brick7"]
WALLS = ["#B56A4E", "#C9B79A", "#8E9AA6", "#D8D2C4", "#7D8C7A", "#A7876B", "#6E7F94", "#C2A27A"]
CAR_COLOURS = ["#C0392B", "#2E6DB4", "#E0E0DA", "#2B2D31", "#D9A82B", "#3C8D5A", "#8A8F98"]
CONTAINER_COLOURS = ["#B5432F", "#2F6FB5", "#2E8C5A", "#D08A2A", "#6C6F78"]
ASPHALT = "#2E3034"
CLEARANCE = 6.0  # nothing is placed this close to a level's spawn point


def short(x):
    """A coordinate to the millimetre, written without a trailing ".0"."""
    x = round(x, 3)
    return int(x) if x == int(x) else x


def r3(v):
    return [short(x) for x in v]


# Pieces too flat or too thin for their shadows to be worth drawing.
NO_SHADOW = ("Pavement", "Crossings", "LaneDashes", "StreetLamp", "Bollard", "Bench", "RoadBlock", "Quay", "Car", "Van")


# Colliders of the pieces that stop a mech: a footprint and a height, or a list of boxes (size,
# centre) for shapes a single box would overfill.
COLLIDERS = {
    "Car": ((1.8, 4.3), 1.6), "Van": ((2.0, 5.0), 2.4), "Container": ((2.44, 6.06), 2.6),
    "RoadBlock": ((12.0, 0.5), 1.2), "Tree": ((1.8, 1.8), 5.8),
    # The basin stops a walking robot; only the obelisk rises high enough to hide one.
    "Monument": [((9.0, 0.4, 9.0), (0, 0.2, 0)), ((7.4, 1.3, 7.4), (0, 0.65, 0)), ((1.6, 10.5, 1.6), (0, 5.25, 0))],
    **{kind: ((w, d), building_height(kind)) for kind, (_, _, w, d) in BUILDINGS.items()},
}
# The colour a piece has unless its placement says otherwise (pieces without one keep the model's).
COLOURS = {"Car": CAR_COLOURS[0], "Van": CAR_COLOURS[0], "Container": CONTAINER_COLOURS[0], "Crane": "#D9A82B",
           **{kind: WALLS[0] for kind in BUILDINGS}}
COLOUR_OVERRIDE = "#ModelRenderer.material/_Color"  # a placement's "colour"
# Template names of the pieces whose mesh name would not say what they are.
TEMPLATE_NAMES = {"StreetLamp": "lamp", "RoadBlock": "barrier", "LaneDashes29": "lane_dashes_29",
                  "LaneDashes34": "lane_dashes_34"}
PIECES = [*BUILDINGS, "StreetLamp", "RoadBlock", "Car", "Van", "Container", "Crane", "Bench", "Tree", "Monument",
          "Bollard", "Pavement34x34", "Pavement29x34", "Pavement29x29", "Crossings", "LaneDashes34", "LaneDashes29",
          "Quay"]


def template_name(mesh_name):
    """city/lamp, city/pavement29x34, city/buildings/brick3: one template per piece of the model."""
    name = TEMPLATE_NAMES.get(mesh_name, mesh_name.lower())
    return f"city/buildings/{name}" if mesh_name in BUILDINGS else f"city/{name}"


def piece_template(mesh_name):
    """The node a piece's template holds: its renderers and its colliders, at the origin."""
    renderer = {"type": "ModelRenderer", "model": MODEL, "mesh": mesh_name}
    if mesh_name.startswith(NO_SHADOW):
        renderer["castShadows"] = False
    if mesh_name in COLOURS:
        renderer["material"] = {"_Color": COLOURS[mesh_name]}
    components = [renderer]
    if mesh_name in BUILDINGS:
        components.append({"type": "ModelRenderer", "model": MODEL, "mesh": mesh_name + GLAZING, "castShadows": False})
    collider = COLLIDERS.get(mesh_name)
    if isinstance(collider, list):
        components += [{"type": "BoxCollider", "size": r3(size), "center": r3(centre)} for size, centre in collider]
    elif collider:
        size, height = collider
        components.append({"type": "BoxCollider", "size": r3((size[0], height, size[1])),
                           "center": r3((0, height / 2, 0))})
    if mesh_name in COLOURS:
        return node(mesh_name, components, parameters={"colour": COLOUR_OVERRIDE})
    return node(mesh_name, components)


def piece(mesh_name, position, yaw=0.0, colour=None):
    """A placement row of a piece's template: [template, position, yaw, {"colour": ...}], as short
    as it can be."""
    row = [template_name(mesh_name), r3(position), short(yaw)]
    if colour and colour != COLOURS.get(mesh_name):
        row.append({"colour": colour})
    elif not yaw:
        row.pop()
    return row


class Layout:
    """Collects the pieces of one level, keeping the spawn point clear."""

    def __init__(self, index, spawn):
        self.rng = random.Random(1000 + index)
        self.spawn = spawn
        self.groups = {}

    def clear_of_spawn(self, x, z, radius=0.0):
        return (x - self.spawn[0]) ** 2 + (z - self.spawn[1]) ** 2 > (CLEARANCE + radius) ** 2

    def add(self, group, mesh_name, position, yaw=0.0, colour=None):
        self.groups.setdefault(group, []).append(piece(mesh_name, position, yaw, colour))

    def nodes(self):
        """One node per group, its pieces placed as rows (each named after its piece and index)."""
        return [node(group, placements=items) for group, items in self.groups.items()]


def facing_road(x, z):
    """The yaw that turns a piece's front (+z) towards the nearest road."""
    dx = min(ROADS, key=lambda r: abs(r - x)) - x
    dz = min(ROADS, key=lambda r: abs(r - z)) - z
    if abs(dx) < abs(dz):
        return 90.0 if dx > 0 else -90.0
    return 0.0 if dz > 0 else 180.0


def lot_centres(lo, hi):
    """Building centres along one block span: two lots on an inner block, one on an outer one."""
    if hi - lo > 30:
        # Set back from the middle roads, where the levels' spawn points are.
        sign = 1.0 if lo > 0 else -1.0
        return sorted([sign * 18.5, sign * 31.5])
    return [(lo + hi) / 2 + (3.0 if lo > 0 else -3.0)]


def is_outer(span):
    return abs(span[0]) > 50 or abs(span[1]) > 50


def pavement_mesh(xs, zs):
    wx, wz = xs[1] - xs[0], zs[1] - zs[0]
    if abs(wx - wz) < 1:
        return ("Pavement34x34" if wx > 30 else "Pavement29x29"), 0.0
    return "Pavement29x34", (0.0 if wx < wz else 90.0)


def reserved(index, xs, zs):
    """Whether block (xs, zs) belongs to the level's docks or plaza instead of buildings."""
    if index == DOCKS:
        return zs[0] > 50 or (xs[0] > 0 and 0 < zs[0] < 50 and xs[0] < 50)
    if index in (PLAZA, ARENA):
        return 0 < zs[0] < 50 and abs(xs[0]) < 50
    return False


def blocks(layout, index):
    for xs in SPANS:
        for zs in SPANS:
            if reserved(index, xs, zs):
                continue
            name, yaw = pavement_mesh(xs, zs)
            layout.add("Pavements", name, ((xs[0] + xs[1]) / 2, 0, (zs[0] + zs[1]) / 2), yaw)
            choices = OUTER_BUILDINGS if is_outer(xs) or is_outer(zs) else INNER_BUILDINGS
            for x in lot_centres(*xs):
                for z in lot_centres(*zs):
                    kind = layout.rng.choice(choices)
                    layout.add("Buildings", kind, (x, 0.15, z), facing_road(x, z), layout.rng.choice(WALLS))


def streets(layout, index):
    nodes = []
    for i, (axis, line, a, b) in enumerate(road_segments(index)):
        length, mid = b - a, (a + b) / 2
        pos = (line, 0.03, mid) if axis == "z" else (mid, 0.03, line)
        size = (ROAD_HALF * 2, 0.05, length) if axis == "z" else (length, 0.05, ROAD_HALF * 2)
        nodes.append(node(f"Road{i}", [mesh("Box", size, ASPHALT)], position=r3(pos)))
        yaw = 0.0 if axis == "z" else 90.0
        layout.add("Markings", "LaneDashes34" if length > 30 else "LaneDashes29", (pos[0], 0, pos[2]), yaw)
        street_furniture(layout, index, axis, line, a, b)
    for cx in ROADS:
        for cz in ROADS:
            if index == DOCKS and cz > 50:
                continue
            nodes.append(node(f"Junction{len(nodes)}", [mesh("Box", (14, 0.05, 14), ASPHALT)], position=[cx, 0.03, cz]))
            layout.add("Markings", "Crossings", (cx, 0, cz))
    return node("Streets", children=nodes)


def street_furniture(layout, index, axis, line, a, b):
    """Lamps on both pavements and cars parked along both kerbs of one stretch of road."""
    def at(along, across):
        return (line + across, along) if axis == "z" else (along, line + across)

    road_yaw = 0.0 if axis == "z" else 90.0
    for side in (-1, 1):
        s = a + (6.0 if side < 0 else 16.0)
        while s < b - 3.0:
            x, z = at(s, side * (ROAD_HALF + 1.0))
            if layout.clear_of_spawn(x, z):
                yaw = road_yaw + (180.0 if side > 0 else 0.0) + (90.0 if axis == "z" else -90.0)
                layout.add("Lamps", "StreetLamp", (x, 0.15, z), yaw % 360)
            s += 20.0
        s = a + 4.0
        while s < b - 4.0:
            x, z = at(s, side * (ROAD_HALF - 1.3))
            if layout.rng.random() < (0.55 if index == CONVOY else 0.3) and layout.clear_of_spawn(x, z, 3.0):
                kind = "Van" if layout.rng.random() < 0.3 else "Car"
                yaw = road_yaw + (180.0 if layout.rng.random() < 0.5 else 0.0)
                layout.add("Cars", kind, (x, 0, z), yaw % 360, layout.rng.choice(CAR_COLOURS))
            s += 7.0


def edge(layout, index):
    """Barriers closing every road at the map's edge, and walls there."""
    for line in ROADS:
        for sign in (-1, 1):
            for axis in "xz":
                if index == DOCKS and axis == "z" and sign > 0:
                    continue
                pos = (line, 0, sign * (EDGE - 1)) if axis == "z" else (sign * (EDGE - 1), 0, line)
                layout.add("Barriers", "RoadBlock", pos, 0.0 if axis == "z" else 90.0)
    walls = []
    for name, pos, size in (("North", (0, 6, EDGE + 1), (2 * EDGE + 4, 12, 2)), ("South", (0, 6, -EDGE - 1), (2 * EDGE + 4, 12, 2)),
                            ("East", (EDGE + 1, 6, 0), (2, 12, 2 * EDGE + 4)), ("West", (-EDGE - 1, 6, 0), (2, 12, 2 * EDGE + 4))):
        if index == DOCKS and name == "North":
            pos, size = (0, 6, 71.5), (2 * EDGE + 4, 12, 1)
        walls.append(node(name, [{"type": "BoxCollider", "size": list(size)}], position=list(pos)))
    return node("EdgeWalls", children=walls)


def docks(layout):
    """Quay apron north of the last road, water beyond it, cranes, and stacks of containers."""
    nodes = [node("Apron", [mesh("Box", (2 * EDGE + 12, 0.06, 16), "#7C7A74")], position=[0, 0.03, 63]),
             node("Water", [mesh("Plane", (2 * EDGE + 60, 1, 80), "#2A5566", _Glossiness=0.9)], position=[0, -1.6, 111])]
    for x in (-45.0, 45.0):
        layout.add("Quay", "Quay", (x, 0, 70.0))
    for x in (-30.0, 22.0):
        layout.add("Cranes", "Crane", (x, 0, 64.0), 0.0, "#D9A82B")
    for stack_x in (-66.0, -52.0, -8.0, 6.0, 40.0, 60.0, 74.0):
        for row in range(2):
            levels = layout.rng.randint(1, 3)
            for level in range(levels):
                layout.add("Containers", "Container", (stack_x, level * 2.6, 58.0 + row * 2.6), 90.0,
                           layout.rng.choice(CONTAINER_COLOURS))
    # The container yard where a block would be.
    nodes.append(node("Yard", [mesh("Box", (34, 0.06, 34), "#7C7A74")], position=[24, 0.03, 24]))
    for i in range(4):
        for j in range(3):
            if layout.rng.random() < 0.75:
                x, z = 14.0 + i * 7.0, 14.0 + j * 10.0
                stack = layout.rng.randint(1, 2)
                for level in range(stack):
                    layout.add("Containers", "Container", (x, level * 2.6, z), 0.0, layout.rng.choice(CONTAINER_COLOURS))
    return nodes


def plaza(layout):
    """A paved square over the two northern inner blocks: a fountain monument, trees and benches."""
    nodes = [node("Paving", [mesh("Box", (82, 0.12, 34), "#B9AE9C")], position=[0, 0.06, 24])]
    layout.add("Monument", "Monument", (0, 0.12, 24))
    for x in (-34.0, -22.0, 22.0, 34.0):
        for z in (12.0, 36.0):
            layout.add("Trees", "Tree", (x, 0.12, z))
    for x in (-12.0, 12.0):
        for z in (17.0, 31.0):
            layout.add("Benches", "Bench", (x, 0.12, z), 180.0 if z > 24 else 0.0)
    for x in range(-38, 39, 4):
        if abs(x) > 8:
            layout.add("Bollards", "Bollard", (float(x), 0.12, 8.2))
    return nodes


def sun(index):
    if index == DUSK:
        return node("Sun", [{"type": "Light", "preset": "Dusk"}], rotation=[9, -70, 0])
    return node("Sun", [{"type": "Light", "preset": "Day", "intensity": 1.1, "ambient": [0.38, 0.4, 0.46]}],
                rotation=[50, -35, 0])


def verges(index):
    """(position, size) of the ground strips outside the blocks."""
    far, width = 400.0, 400.0 - EDGE
    strips = [((0, 0, -(EDGE + width / 2)), (2 * far, 1, width)),
              ((-(EDGE + width / 2), 0, 0), (width, 1, 2 * EDGE)), ((EDGE + width / 2, 0, 0), (width, 1, 2 * EDGE))]
    if index != DOCKS:  # the docks end in water
        strips.append(((0, 0, EDGE + width / 2), (2 * far, 1, width)))
    return strips


# The parts of a level that depend only on its street layout, kept once per layout as templates.
SHARED_GROUPS = ("Verges", "Streets", "Pavements", "Markings", "Barriers", "EdgeWalls")


# Cars kept on the roads of each level: the grid's full streets take the most, the docks' and the
# plaza's closed stretches fewer.
TRAFFIC_DENSITY = {0: 24, DOCKS: 14, PLAZA: 18, DUSK: 24, CONVOY: 24, ARENA: 18}
TRAFFIC_KINDS = [("vehicles/ambient_car", 3.0, 4.4), ("vehicles/ambient_van", 1.0, 5.2),
                 ("vehicles/ambient_bus", 0.3, 11.0)]
LIGHT_POLE_BACK = ROAD_HALF + 1.6  # from a junction's centre back along the approach
LIGHT_POLE_SIDE = ROAD_HALF + 0.7  # from the road's centre line, on the approach's right



def road_file(index):
    """The road file of a level's street layout (the docks and the plaza close some streets)."""
    return {"docks": "roads/docks.json", "plaza": "roads/plaza.json"}.get(street_layout(index), "roads/city.json")


def traffic(index):
    """The level's ambient traffic and the junctions' light poles (one per approach, at the
    kerb on the driver's right, lamps facing the oncoming cars)."""
    roads = road_file(index)
    manager = node("Traffic", [{
        "type": "TrafficManager", "roads": roads, "density": TRAFFIC_DENSITY.get(index, 24),
        "capacity": TRAFFIC_DENSITY.get(index, 24) + 8,
        "cars": [{"template": f"template:{t}", "weight": w, "length": length} for t, w, length in TRAFFIC_KINDS],
        "colours": CAR_COLOURS}])
    level = 0 if street_layout(index) == "grid" else DOCKS if street_layout(index) == "docks" else PLAZA
    rows = []
    for (x, z), heading, lane in city_roads.approaches(level):
        hx, hz = city_roads.HEADINGS[heading]
        rx, rz = city_roads.right_of(heading)
        px, pz = x - hx * LIGHT_POLE_BACK + rx * LIGHT_POLE_SIDE, z - hz * LIGHT_POLE_BACK + rz * LIGHT_POLE_SIDE
        yaw = math.degrees(math.atan2(-hx, -hz)) % 360
        rows.append(["city/traffic_light", r3((px, 0.15, pz)), short(yaw), {"lane": lane}])
    return [manager, node("TrafficLights", placements=rows)]


def layout_template_name(index, group):
    snake = "".join(f"_{c.lower()}" if c.isupper() else c for c in group).lstrip("_")
    return f"city/layouts/{street_layout(index)}/{snake}"


def share_layout(index, nodes, shared):
    """`nodes` with each street-layout group replaced by a placement of its layout's template,
    which is recorded in `shared` (and must be the same for every level with that layout)."""
    out = []
    for n in nodes:
        if n["name"] not in SHARED_GROUPS:
            out.append(n)
            continue
        name = layout_template_name(index, n["name"])
        if shared.setdefault(name, n) != n:
            raise SystemExit(f"{name}: level {index} differs from another level with the same street layout")
        out.append({"template": name})
    return out


@functools.cache
def layout_templates():
    """{template name: root node} of the street-layout groups of every layout."""
    shared = {}
    for index in (0, DOCKS, PLAZA):
        share_layout(index, full_city_block(index, (0.0, 0.0)), shared)
    return shared


def templates():
    """{template name: root node} of every piece and every street layout's shared groups."""
    return {**{template_name(m): piece_template(m) for m in PIECES}, **layout_templates()}


PEOPLE_TEMPLATES = [f"template:people/person_{i}" for i in range(8)]


def people(density=40, roads="roads/city.json"):
    """The level's pedestrians: a pool of people walking its pavements, crossing on the road file's
    lights, kept at `density` out of the player's sight."""
    return node("People", [{"type": "PedestrianManager", "people": PEOPLE_TEMPLATES, "density": density,
                            "pool": density + 20, "roads": roads}])


def city_block(index, spawn):
    """Everything of level `index`'s city, its street layout placed from templates; `spawn` (x, z)
    is kept clear."""
    return share_layout(index, full_city_block(index, spawn), layout_templates())


def full_city_block(index, spawn):
    """Everything of level `index`'s city, written out; `spawn` (x, z) is kept clear."""
    layout = Layout(index, spawn)
    ground_depth, ground_z = (2 * EDGE + 12, 0.0) if index != DOCKS else (EDGE + 6 + 71, (71 - EDGE - 6) / 2)
    # Roads, pavements and paving cover the whole map, so the ground itself is drawn only round
    # its edge: under them it would be shaded for nothing (a software renderer pays per pixel).
    ground = node("Ground", [{"type": "MeshCollider", "shape": "Plane", "size": [2 * EDGE + 12, 0, ground_depth]}],
                  position=[0, 0, round(ground_z, 3)])
    ground_edge = node("Verges", children=[node(f"Verge{i}", [mesh("Plane", size, "#4E5A52")], position=list(pos))
                                           for i, (pos, size) in enumerate(verges(index))])
    extra = []
    if index == DOCKS:
        extra = docks(layout)
    elif index in (PLAZA, ARENA):
        extra = plaza(layout)
    blocks(layout, index)
    roads = streets(layout, index)
    walls = edge(layout, index)
    return [sun(index), ground, ground_edge, roads, *extra, *layout.nodes(), walls, *traffic(index),
            people(roads=road_file(index))]


GENERATOR = "tools/content/gameplay_city.py"


def outputs():
    return [(f"templates/{name}.json", generated.json_bytes(GENERATOR, root)) for name, root in templates().items()]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
