"""Building blocks of the city models: flat-shaded boxes and facade quads, buildings and street props.

Every builder returns a Part ({material: Mesh}) standing on the origin (y = 0 is the ground, the
footprint centred on x = z = 0, the front facing +z). Facades are flat shaded, low in triangles
and split by material so that one mesh draws as a handful of instanced calls.
"""
import random

from geometry import Mesh, bevelled_cylinder, lathe, rounded_box
from parts import Part

MATERIALS = {
    "PaintWall": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "PaintBody": ((1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0)),
    "Trim": ((0.36, 0.37, 0.4, 1.0), (0.0, 0.0, 0.0)),
    "Window": ((0.12, 0.17, 0.22, 1.0), (0.015, 0.025, 0.035)),
    "WindowLit": ((0.86, 0.72, 0.48, 1.0), (0.62, 0.44, 0.2)),
    "Concrete": ((0.6, 0.6, 0.58, 1.0), (0.0, 0.0, 0.0)),
    "Kerb": ((0.78, 0.78, 0.75, 1.0), (0.0, 0.0, 0.0)),
    "Marking": ((0.93, 0.93, 0.9, 1.0), (0.0, 0.0, 0.0)),
    "MarkingYellow": ((0.92, 0.8, 0.3, 1.0), (0.0, 0.0, 0.0)),
    "Metal": ((0.3, 0.32, 0.35, 1.0), (0.0, 0.0, 0.0)),
    "LampGlow": ((1.0, 0.9, 0.66, 1.0), (1.0, 0.82, 0.5)),
    "Hazard": ((0.86, 0.2, 0.16, 1.0), (0.0, 0.0, 0.0)),
    "Glass": ((0.1, 0.16, 0.2, 1.0), (0.0, 0.0, 0.0)),
    "Tyre": ((0.08, 0.08, 0.09, 1.0), (0.0, 0.0, 0.0)),
    "Stone": ((0.72, 0.68, 0.62, 1.0), (0.0, 0.0, 0.0)),
    "Foliage": ((0.26, 0.46, 0.24, 1.0), (0.0, 0.0, 0.0)),
    "Wood": ((0.44, 0.33, 0.22, 1.0), (0.0, 0.0, 0.0)),
    "Water": ((0.09, 0.24, 0.33, 1.0), (0.0, 0.0, 0.0)),
}

FLOOR = 3.2  # storey height in metres


def box(size, center=(0.0, 0.0, 0.0), faces="xXyYzZ"):
    """A flat-shaded box of full edge lengths `size`; `faces` lists the sides kept (lower case
    negative, upper case positive) so that hidden bottoms and backs cost nothing."""
    mesh = Mesh()
    h = [s * 0.5 for s in size]
    for axis, (neg, pos) in enumerate(("xX", "yY", "zZ")):
        u, v = [(1, 2), (2, 0), (0, 1)][axis]
        for sign, key in ((-1.0, neg), (1.0, pos)):
            if key not in faces:
                continue
            n = [0.0, 0.0, 0.0]
            n[axis] = sign
            corners = []
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = center[axis] + sign * h[axis]
                p[u] = center[u] + a * h[u]
                p[v] = center[v] + b * h[v]
                corners.append(mesh.vertex(tuple(p), tuple(n)))
            mesh.quad(*corners)
    return mesh


def facade_quad(mesh, face, across, up, width, height, half_w, half_d, offset=0.04):
    """A window-sized quad on the side `face` (0 front +z, 1 right +x, 2 back -z, 3 left -x) of a
    footprint of half extents (half_w, half_d): `across` runs along the side, `up` is its centre height."""
    normal, out = [((0, 0, 1), half_d), ((1, 0, 0), half_w), ((0, 0, -1), half_d), ((-1, 0, 0), half_w)][face]
    d = out + offset
    corners = []
    for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        s, y = across + a * width * 0.5, up + b * height * 0.5
        p = [(s, y, d), (d, y, -s), (-s, y, -d), (-d, y, s)][face]
        corners.append(mesh.vertex(p, normal))
    mesh.quad(*corners)


def face_length(face, half_w, half_d):
    return 2 * (half_w if face in (0, 2) else half_d)


def punched_windows(part, rng, half_w, half_d, floors, base, pitch, size, lit_share):
    """A grid of separate windows on all four sides, some of them lit."""
    dark, lit = part.by_material.setdefault("Window", Mesh()), part.by_material.setdefault("WindowLit", Mesh())
    for face in range(4):
        length = face_length(face, half_w, half_d)
        columns = max(1, int((length - 1.0) / pitch))
        start = -(columns - 1) * pitch * 0.5
        for f in range(floors):
            y = base + f * FLOOR + FLOOR * 0.55
            for c in range(columns):
                target = lit if rng.random() < lit_share else dark
                facade_quad(target, face, start + c * pitch, y, size[0], size[1], half_w, half_d)


def window_bands(part, rng, half_w, half_d, floors, base, lit_share):
    """Curtain-wall glazing: one band per floor and side, split in lit and dark panes."""
    dark, lit = part.by_material.setdefault("Window", Mesh()), part.by_material.setdefault("WindowLit", Mesh())
    for face in range(4):
        length = face_length(face, half_w, half_d)
        panes = max(1, int(length / 3.0))
        pane = (length - 0.6) / panes
        for f in range(floors):
            y = base + f * FLOOR + FLOOR * 0.5
            for c in range(panes):
                target = lit if rng.random() < lit_share else dark
                facade_quad(target, face, -length * 0.5 + 0.3 + pane * (c + 0.5), y, pane - 0.12, FLOOR * 0.62,
                            half_w, half_d)


def floor_bands(part, width, depth, floors, base, every=1):
    for f in range(every, floors, every):
        part.add("Trim", box((width + 0.24, 0.22, depth + 0.24), (0, base + f * FLOOR, 0), "xXzZ"))


def roof(part, rng, width, depth, top, detail=True):
    """Parapet, roof deck and rooftop details: plant boxes, a stair housing, a water tank, an antenna."""
    part.add("Trim", box((width - 0.4, 0.1, depth - 0.4), (0, top + 0.05, 0), "Y"))
    for sx, sz, w, d in ((0, 1, width, 0.4), (0, -1, width, 0.4), (1, 0, 0.4, depth - 0.8), (-1, 0, 0.4, depth - 0.8)):
        part.add("Trim", box((w, 0.9, d), (sx * (width - 0.4) / 2, top + 0.45, sz * (depth - 0.4) / 2), "xXYzZ"))
    if not detail:
        return
    for _ in range(rng.randint(1, 3)):
        w, d = rng.uniform(1.2, 2.6), rng.uniform(1.2, 2.2)
        x, z = rng.uniform(-width / 2 + 2, width / 2 - 2), rng.uniform(-depth / 2 + 2, depth / 2 - 2)
        part.add("Trim", box((w, 1.1, d), (x, top + 0.65, z), "xXYzZ"))
    part.add("Trim", box((2.6, 2.4, 2.6), (-width / 4, top + 1.3, depth / 4), "xXYzZ"))
    if rng.random() < 0.6:
        tank = bevelled_cylinder(1.0, 2.0, 0.1, 10, 1)
        part.add("Trim", tank, (width / 4, top + 2.2, -depth / 4))
        for lx, lz in ((-0.6, -0.6), (0.6, 0.6)):
            part.add("Trim", box((0.15, 1.2, 0.15), (width / 4 + lx, top + 0.6, -depth / 4 + lz), "xXzZ"))
    if rng.random() < 0.5:
        part.add("Trim", box((0.12, 5.0, 0.12), (width / 3, top + 2.5, depth / 3), "xXzZ"))


def brick_building(floors, width, depth, seed):
    rng = random.Random(seed)
    p = Part()
    top = floors * FLOOR + 0.6
    p.add("PaintWall", box((width, top, depth), (0, top / 2, 0), "xXYzZ"))
    p.add("Trim", box((width + 0.3, 0.6, depth + 0.3), (0, 0.3, 0), "xXzZ"))
    punched_windows(p, rng, width / 2, depth / 2, floors, 0.2, 2.6, (1.2, 1.7), 0.3)
    p.add("Trim", box((width + 0.6, 0.45, depth + 0.6), (0, top - 0.2, 0), "xXyzZ"))
    roof(p, rng, width, depth, top)
    return p


def office_building(floors, width, depth, seed):
    rng = random.Random(seed)
    p = Part()
    top = floors * FLOOR + 0.4
    p.add("PaintWall", box((width, top, depth), (0, top / 2, 0), "xXYzZ"))
    window_bands(p, rng, width / 2, depth / 2, floors, 0.0, 0.25)
    floor_bands(p, width, depth, floors, 0.0)
    for sx in (-1, 1):
        for sz in (-1, 1):
            p.add("Trim", box((0.6, top, 0.6), (sx * width / 2, top / 2, sz * depth / 2), "xXzZ"))
    roof(p, rng, width, depth, top)
    return p


def tower_building(floors, width, depth, seed):
    """A podium of three floors with a slimmer tower set back on it, vertical fins on the tower."""
    rng = random.Random(seed)
    p = Part()
    base_top = 3 * FLOOR
    p.add("PaintWall", box((width, base_top, depth), (0, base_top / 2, 0), "xXYzZ"))
    window_bands(p, rng, width / 2, depth / 2, 3, 0.0, 0.35)
    roof(p, rng, width, depth, base_top, detail=False)
    tw, td = width * 0.7, depth * 0.7
    tower_floors = floors - 3
    top = base_top + tower_floors * FLOOR
    p.add("PaintWall", box((tw, top - base_top, td), (0, (top + base_top) / 2, 0), "xXYzZ"))
    punched_windows(p, rng, tw / 2, td / 2, tower_floors, base_top, 2.2, (1.2, 2.2), 0.22)
    floor_bands(p, tw, td, tower_floors, base_top, 3)
    roof(p, rng, tw, td, top)
    return p


def shop_building(floors, width, depth, seed):
    """A low building: a glazed shop front with an awning under flats with punched windows."""
    rng = random.Random(seed)
    p = Part()
    top = floors * FLOOR + 0.5
    p.add("PaintWall", box((width, top, depth), (0, top / 2, 0), "xXYzZ"))
    lit = p.by_material.setdefault("WindowLit", Mesh())
    for face in range(4):
        length = face_length(face, width / 2, depth / 2)
        facade_quad(lit, face, 0.0, 1.5, length - 2.0, 2.2, width / 2, depth / 2)
    p.add("Hazard", box((width + 1.6, 0.25, depth + 1.6), (0, 3.0, 0), "xXyYzZ"))
    punched_windows(p, rng, width / 2, depth / 2, floors - 1, FLOOR, 2.4, (1.1, 1.5), 0.35)
    roof(p, rng, width, depth, top)
    return p


def split_glazing(part):
    """The part without its windows, and its windows alone."""
    body, glazing = Part(), Part()
    for material, mesh in part.by_material.items():
        (glazing if material.startswith("Window") else body).by_material[material] = mesh
    return body, glazing


BUILDING_STYLES = {"Brick": brick_building, "Office": office_building, "Tower": tower_building, "Shop": shop_building}


def street_lamp():
    """A square-section lamp post with its arm and a glowing head over the road (+z)."""
    p = Part()
    p.add("Metal", box((0.2, 6.2, 0.2), (0, 3.1, 0), "xXzZ"))
    p.add("Metal", box((0.4, 0.5, 0.4), (0, 0.25, 0), "xXYzZ"))
    p.add("Metal", box((0.1, 0.1, 1.6), (0, 6.1, 0.8), "xXYzZ"))
    p.add("Metal", box((0.5, 0.18, 0.8), (0, 6.05, 1.55), "xXYzZ"))
    p.add("LampGlow", box((0.44, 0.1, 0.74), (0, 5.92, 1.55), "xXyzZ"))
    return p


def road_block(width):
    """Road barriers closing a road of `width`: posts and striped beams, three metres each."""
    p = Part()
    count = int(width / 3.0)
    for k in range(count):
        cx = -(count - 1) * 1.5 + k * 3.0
        for x in (cx - 1.3, cx + 1.3):
            p.add("Metal", box((0.14, 1.1, 0.14), (x, 0.55, 0), "xXzZ"))
        for i in range(6):
            p.add("Hazard" if i % 2 == 0 else "Marking", box((0.5, 0.3, 0.08), (cx - 1.25 + i * 0.5, 0.9, 0.1), "YzZ"))
    return p


def wheels(part, half_track, axles, radius, width=0.28):
    """Four tyres as plain blocks: from the game's camera above the street, round ones would
    only cost triangles."""
    for x in (-half_track, half_track):
        for z in axles:
            part.add("Tyre", box((width, radius * 2, radius * 2), (x, radius, z), "xXYzZ"))


def car():
    p = Part()
    p.add("PaintBody", box((1.8, 0.75, 4.3), (0, 0.72, 0), "xXYzZ"))
    p.add("PaintBody", box((1.6, 0.12, 2.1), (0, 1.66, -0.2), "xXYzZ"))
    p.add("Glass", box((1.56, 0.5, 2.1), (0, 1.35, -0.2), "xXzZ"))
    wheels(p, 0.8, (-1.35, 1.35), 0.34)
    return p


def van():
    p = Part()
    p.add("PaintBody", box((2.0, 2.0, 5.0), (0, 1.35, 0), "xXYzZ"))
    p.add("Glass", box((1.8, 0.7, 0.05), (0, 1.8, 2.51), "Z"))
    wheels(p, 0.9, (-1.7, 1.6), 0.38)
    return p


def container():
    """A twenty-foot shipping container with ribbed sides."""
    p = Part()
    p.add("PaintBody", box((2.44, 2.59, 6.06), (0, 1.295, 0)))
    for i in range(9):
        z = -2.6 + i * 0.65
        for x in (-1.24, 1.24):
            p.add("PaintBody", box((0.06, 2.3, 0.22), (x, 1.295, z), "xXzZ"))
    p.add("Metal", box((2.3, 2.3, 0.06), (0, 1.295, 3.05), "Z"))
    return p


def crane():
    """A dock gantry crane: four legs, a portal beam and a boom reaching over the water (+z)."""
    p = Part()
    for x in (-6, 6):
        for z in (-4, 4):
            p.add("PaintBody", box((0.8, 22, 0.8), (x, 11, z), "xXzZ"))
        p.add("PaintBody", box((0.8, 0.8, 8.8), (x, 2.0, 0), "xXyYzZ"))
    p.add("PaintBody", box((13.6, 1.6, 1.6), (0, 22.8, 0), "xXyYzZ"))
    p.add("PaintBody", box((2.0, 1.2, 40), (0, 24.2, 8), "xXyYzZ"))
    p.add("Trim", box((3.0, 2.4, 3.0), (0, 25.8, -2), "xXYzZ"))
    p.add("Metal", box((0.1, 14, 0.1), (0, 16.6, 18), "xXzZ"))
    return p


def bench():
    p = Part()
    p.add("Wood", box((1.8, 0.08, 0.5), (0, 0.48, 0), "xXyYzZ"))
    p.add("Wood", box((1.8, 0.4, 0.06), (0, 0.8, -0.24), "xXyYzZ"))
    for x in (-0.75, 0.75):
        p.add("Metal", box((0.08, 0.45, 0.45), (x, 0.22, 0), "xXzZ"))
    return p


def tree():
    """A plaza tree in its planter."""
    p = Part()
    p.add("Stone", box((1.8, 0.6, 1.8), (0, 0.3, 0), "xXYzZ"))
    p.add("Wood", bevelled_cylinder(0.18, 2.4, 0.02, 6, 1), (0, 1.8, 0))
    crown = Mesh()
    rings = [(0.0, 2.6), (1.6, 3.2), (1.9, 4.2), (1.3, 5.2), (0.0, 5.8)]
    profile = []
    for r, y in rings:
        profile.append((r, y, r / 1.9, 0.5))
    crown.append(lathe(profile, 7))
    p.add("Foliage", crown)
    return p


def monument():
    """The plaza's centrepiece: a stepped plinth, a fountain basin and an obelisk."""
    p = Part()
    p.add("Stone", box((9, 0.4, 9), (0, 0.2, 0), "xXYzZ"))
    basin = Mesh()
    basin.append(bevelled_cylinder(3.6, 0.9, 0.15, 16, 1))
    p.add("Stone", basin, (0, 0.85, 0))
    p.add("Water", bevelled_cylinder(3.3, 0.1, 0.02, 16, 1), (0, 1.28, 0))
    p.add("Stone", box((1.6, 1.2, 1.6), (0, 1.9, 0), "xXYzZ"))
    p.add("Trim", rounded_box((0.9, 8.0, 0.9), 0.1, 1, taper=(0.5, 0.5)), (0, 6.5, 0))
    return p


def bollard():
    p = Part()
    p.add("Metal", box((0.25, 0.9, 0.25), (0, 0.45, 0), "xXYzZ"))
    return p


def pavement(width, depth):
    """A block's raised pavement with a light kerb round its edge."""
    p = Part()
    p.add("Concrete", box((width - 0.6, 0.15, depth - 0.6), (0, 0.075, 0), "Y"))
    for sx, sz, w, d in ((0, 1, width, 0.3), (0, -1, width, 0.3), (1, 0, 0.3, depth - 0.6), (-1, 0, 0.3, depth - 0.6)):
        p.add("Kerb", box((w, 0.16, d), (sx * (width - 0.3) / 2, 0.08, sz * (depth - 0.3) / 2), "xXYzZ"))
    return p


def crossings(road_width, distance):
    """Zebra crossings on the four roads into a junction, `distance` from its centre."""
    p = Part()
    count = int((road_width - 1.0) / 1.2)
    start = -(count - 1) * 0.6
    for i in range(count):
        across = start + i * 1.2
        for sign in (-1, 1):
            p.add("Marking", box((0.6, 0.02, 3.2), (across, 0.07, sign * distance), "Y"))
            p.add("Marking", box((3.2, 0.02, 0.6), (sign * distance, 0.07, across), "Y"))
    return p


def lane_dashes(length):
    """A dashed centre line of `length` metres along z."""
    p = Part()
    count = int(length / 8.0)
    for i in range(count):
        p.add("MarkingYellow", box((0.25, 0.02, 3.0), (0, 0.07, -length / 2 + 4.0 + i * 8.0), "Y"))
    return p


def quay(length):
    """A quay edge along x: a concrete wall dropping to the water with timber fenders and bollards."""
    p = Part()
    p.add("Concrete", box((length, 3.0, 2.0), (0, -1.5, 0), "YzZ"))
    for i in range(int(length / 6)):
        x = -length / 2 + 3 + i * 6
        p.add("Wood", box((0.4, 2.2, 0.3), (x, -1.3, 1.1), "xXYZ"))
        p.add("Metal", bevelled_cylinder(0.22, 0.5, 0.06, 8, 1), (x + 1.5, 0.25, 0.2))
    return p

