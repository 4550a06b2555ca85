"""The parts every robot is made of: legs, hips, torso shells, cockpits, arms and jetpacks.

Each builder returns {material: Mesh} in the part's own frame (its pivot at the origin), so that
the template can hang the part on the node the animation or the gimbal turns.
"""
from geometry import Mesh, Transform, rounded_box, bevelled_cylinder, nozzle, sphere, vents

MATERIALS = {
    "Paint": ((0.92, 0.92, 0.92, 1.0), (0.0, 0.0, 0.0)),
    "PaintDark": ((0.58, 0.58, 0.6, 1.0), (0.0, 0.0, 0.0)),
    "Metal": ((0.34, 0.36, 0.39, 1.0), (0.0, 0.0, 0.0)),
    "Dark": ((0.13, 0.14, 0.16, 1.0), (0.0, 0.0, 0.0)),
    "Glass": ((0.08, 0.22, 0.3, 1.0), (0.04, 0.2, 0.28)),
    "Glow": ((1.0, 0.55, 0.2, 1.0), (1.0, 0.45, 0.1)),
    "Hazard": ((0.9, 0.72, 0.12, 1.0), (0.0, 0.0, 0.0)),
}


class Part:
    def __init__(self):
        self.by_material = {}

    def add(self, material, mesh, position=(0.0, 0.0, 0.0), euler=(0.0, 0.0, 0.0)):
        self.by_material.setdefault(material, Mesh()).append(mesh, Transform(position, euler))
        return self

    def mirrored(self):
        """The same part mirrored left to right."""
        out = Part()
        for material, mesh in self.by_material.items():
            m = Mesh()
            m.positions = [(-p[0], p[1], p[2]) for p in mesh.positions]
            m.normals = [(-n[0], n[1], n[2]) for n in mesh.normals]
            for i in range(0, len(mesh.indices), 3):
                a, b, c = mesh.indices[i:i + 3]
                m.indices.extend((a, c, b))
            out.by_material[material] = m
        return out

    def primitives(self):
        return sorted(self.by_material.items())


def joint(radius, width):
    """A joint drum turning about x."""
    return bevelled_cylinder(radius, width, radius * 0.25, 20)


def thigh(d):
    L, w, t = d["thigh"], d["legWidth"], d["legDepth"]
    p = Part()
    p.add("Metal", joint(t * 0.55, w * 1.25), euler=(0, 0, 90))
    p.add("Paint", rounded_box((w, L * 0.78, t), 0.12, 3, taper=(1.18, 1.1)), (0, -L * 0.5, 0))
    p.add("PaintDark", rounded_box((w * 0.78, L * 0.5, 0.14), 0.05, 2), (0, -L * 0.45, t * 0.52))
    p.add("Dark", vents(w * 0.6, 0.08, 0.06, 4), (0, -L * 0.25, t * 0.6))
    p.add("Metal", bevelled_cylinder(t * 0.12, L * 0.7, 0.03, 12), (0, -L * 0.5, -t * 0.62))
    p.add("Metal", joint(t * 0.45, w * 1.05), (0, -L, 0), euler=(0, 0, 90))
    return p


def shin(d):
    L, w, t = d["shin"], d["legWidth"] * 0.92, d["legDepth"] * 0.95
    reverse = d["knee"] == "reverse"
    p = Part()
    p.add("Paint", rounded_box((w, L * 0.8, t), 0.12, 3, taper=(1.12, 1.15), shear=0.0), (0, -L * 0.48, 0))
    cap_z = -t * 0.55 if reverse else t * 0.55
    p.add("PaintDark", rounded_box((w * 0.85, L * 0.32, 0.16), 0.06, 2), (0, -L * 0.16, cap_z))
    p.add("Hazard", rounded_box((w * 0.5, 0.08, 0.04), 0.02, 1), (0, -L * 0.36, cap_z * 1.08))
    p.add("Metal", bevelled_cylinder(t * 0.13, L * 0.75, 0.03, 12), (0, -L * 0.5, -cap_z * 1.1))
    p.add("Dark", bevelled_cylinder(t * 0.2, L * 0.25, 0.04, 12), (0, -L * 0.72, -cap_z * 1.1))
    p.add("Metal", sphere(t * 0.38), (0, -L, 0))
    return p


def foot(d):
    fw, fl, hf = d["footWidth"], d["footLength"], d["ankleHeight"]
    p = Part()
    p.add("Dark", rounded_box((fw, hf * 0.45, fl), 0.08, 2), (0, -hf + hf * 0.225, fl * 0.1))
    p.add("Metal", rounded_box((fw * 0.7, hf * 0.6, fl * 0.5), 0.1, 2, taper=(0.8, 0.7)), (0, -hf * 0.5, 0))
    for x in (-fw * 0.3, fw * 0.3):
        p.add("Paint", rounded_box((fw * 0.36, hf * 0.4, fl * 0.42), 0.08, 2, taper=(0.9, 0.8)),
              (x, -hf + hf * 0.35, fl * 0.42))
    p.add("Paint", rounded_box((fw * 0.4, hf * 0.35, fl * 0.3), 0.06, 2), (0, -hf + hf * 0.3, -fl * 0.38))
    return p


def hips(d):
    hw = d["hipWidth"]
    p = Part()
    p.add("Metal", rounded_box((hw * 2 * 0.8, 0.55, d["legDepth"] * 1.1), 0.18, 3), (0, 0, 0))
    p.add("PaintDark", rounded_box((hw * 0.9, 0.5, d["legDepth"] * 1.25), 0.15, 3, taper=(0.8, 0.9)), (0, -0.12, 0))
    p.add("Dark", bevelled_cylinder(0.45, 0.5, 0.1, 20), (0, 0.4, 0))
    return p


def cockpit(d):
    w, h, l = d["cockpit"]
    p = Part()
    p.add("Metal", rounded_box((w * 1.08, h * 0.35, l * 1.05), 0.12, 2), (0, -h * 0.35, 0))
    p.add("Glass", rounded_box((w, h, l), min(w, h) * 0.42, 4, taper=(0.8, 0.7), shear=-l * 0.1), (0, 0, 0))
    p.add("PaintDark", rounded_box((0.08, h * 0.9, l * 0.95), 0.03, 1, taper=(1.0, 0.7)), (0, h * 0.08, 0))
    return p


def torso(d):
    """The hull on the horizontal pivot: a main shell, chest armour, side skirts and vents."""
    w, h, l = d["torso"]
    style = d["torsoStyle"]
    p = Part()
    p.add("Paint", rounded_box((w, h, l), 0.28, 4, taper=d["torsoTaper"], shear=d.get("torsoShear", 0.0)), (0, h * 0.5, 0))
    p.add("Metal", rounded_box((w * 0.7, h * 0.35, l * 0.8), 0.15, 2), (0, 0.05, 0))
    p.add("PaintDark", rounded_box((w * 0.55, h * 0.45, 0.2), 0.08, 2, taper=(0.85, 1.0)), (0, h * 0.45, l * 0.5 + 0.05))
    p.add("Dark", vents(w * 0.4, 0.1, 0.08, 5), (0, h * 0.22, l * 0.5 + 0.08))
    for side in (-1, 1):
        p.add("PaintDark", rounded_box((0.18, h * 0.6, l * 0.7), 0.07, 2), (side * w * 0.52, h * 0.5, 0))
        p.add("Hazard", rounded_box((0.06, h * 0.08, l * 0.5), 0.02, 1), (side * w * 0.62, h * 0.78, 0))
    if style in ("heavy", "artillery"):
        p.add("PaintDark", rounded_box((w * 1.1, h * 0.2, l * 1.05), 0.1, 2), (0, h * 0.95, 0))
        p.add("Dark", vents(w * 0.7, 0.08, 0.1, 7), (0, h * 1.07, -l * 0.2))
    if style == "scout":
        p.add("Metal", bevelled_cylinder(0.03, 1.4, 0.01, 6), (w * 0.3, h + 0.7, -l * 0.3))
        p.add("Glow", sphere(0.06, 8, 6), (w * 0.3, h + 1.4, -l * 0.3))
    return p


def arm(d):
    """An arm on the vertical pivot, for the robot's right side; its gun points along +z."""
    kind = d["arm"]
    s = d["armScale"]
    p = Part()
    p.add("Metal", joint(0.45 * s, 0.7 * s), euler=(0, 0, 90))
    p.add("Paint", rounded_box((0.7 * s, 1.0 * s, 1.1 * s), 0.2 * s, 3), (0.15 * s, -0.45 * s, 0))
    if kind == "fist":
        p.add("PaintDark", rounded_box((0.9 * s, 0.9 * s, 1.5 * s), 0.25 * s, 3, taper=(1.1, 1.1)), (0.15 * s, -1.3 * s, 0.4 * s))
        p.add("Dark", bevelled_cylinder(0.22 * s, 1.2 * s, 0.05, 16), (0.15 * s, -1.3 * s, 1.6 * s), euler=(90, 0, 0))
        p.add("Hazard", rounded_box((0.92 * s, 0.1 * s, 0.3 * s), 0.03, 1), (0.15 * s, -0.9 * s, 0.9 * s))
    elif kind == "gatling":
        p.add("PaintDark", rounded_box((0.7 * s, 0.7 * s, 1.2 * s), 0.18 * s, 3), (0.15 * s, -0.9 * s, 0.5 * s))
        for i in range(6):
            import math
            a = i * math.pi / 3
            p.add("Dark", bevelled_cylinder(0.07 * s, 1.8 * s, 0.02, 10),
                  (0.15 * s + 0.18 * s * math.cos(a), -0.9 * s + 0.18 * s * math.sin(a), 1.8 * s), euler=(90, 0, 0))
        p.add("Metal", bevelled_cylinder(0.3 * s, 0.2 * s, 0.05, 16), (0.15 * s, -0.9 * s, 2.3 * s), euler=(90, 0, 0))
    elif kind == "longgun":
        p.add("PaintDark", rounded_box((0.6 * s, 0.6 * s, 1.6 * s), 0.15 * s, 3), (0.15 * s, -0.8 * s, 0.6 * s))
        p.add("Dark", bevelled_cylinder(0.13 * s, 3.6 * s, 0.03, 14), (0.15 * s, -0.8 * s, 2.9 * s), euler=(90, 0, 0))
        p.add("Metal", bevelled_cylinder(0.22 * s, 0.5 * s, 0.05, 14), (0.15 * s, -0.8 * s, 4.5 * s), euler=(90, 0, 0))
    else:  # cannon
        p.add("PaintDark", rounded_box((0.75 * s, 0.75 * s, 1.4 * s), 0.2 * s, 3), (0.15 * s, -0.9 * s, 0.5 * s))
        p.add("Dark", bevelled_cylinder(0.2 * s, 1.9 * s, 0.05, 16), (0.15 * s, -0.9 * s, 1.9 * s), euler=(90, 0, 0))
        p.add("Metal", bevelled_cylinder(0.28 * s, 0.35 * s, 0.06, 16), (0.15 * s, -0.9 * s, 2.75 * s), euler=(90, 0, 0))
    return p


def shoulder_pod(d):
    """Shoulder launcher or artillery barrel on the right shoulder."""
    kind = d.get("pod")
    p = Part()
    if kind == "missiles":
        p.add("PaintDark", rounded_box((1.1, 0.9, 1.4), 0.2, 3), (0, 0, 0))
        for ix in range(3):
            for iy in range(2):
                p.add("Dark", bevelled_cylinder(0.13, 0.12, 0.03, 12), (-0.33 + ix * 0.33, -0.18 + iy * 0.36, 0.7), euler=(90, 0, 0))
        p.add("Hazard", rounded_box((1.12, 0.1, 0.3), 0.03, 1), (0, 0.46, -0.4))
    elif kind == "artillery":
        p.add("PaintDark", rounded_box((0.9, 0.9, 2.0), 0.22, 3), (0, 0, -0.2))
        p.add("Dark", bevelled_cylinder(0.2, 5.0, 0.04, 16), (0, 0.1, 3.0), euler=(90, 0, 0))
        p.add("Metal", bevelled_cylinder(0.32, 0.8, 0.08, 16), (0, 0.1, 5.4), euler=(90, 0, 0))
        p.add("Metal", bevelled_cylinder(0.3, 0.5, 0.06, 16), (0, 0.1, 1.0), euler=(90, 0, 0))
    return p


def jetpack(d):
    w, h, l = d["torso"]
    p = Part()
    p.add("Metal", rounded_box((w * 0.7, h * 0.7, 0.6), 0.18, 3), (0, h * 0.5, -l * 0.5 - 0.25))
    for (x, y) in d["nozzles"]:
        p.add("Dark", nozzle(0.2, 0.32, 0.55), (x, y, -l * 0.5 - 0.45))
        p.add("Glow", bevelled_cylinder(0.2, 0.04, 0.01, 14), (x, y - 0.27, -l * 0.5 - 0.45))
    if d.get("wings"):
        for side in (-1, 1):
            p.add("PaintDark", rounded_box((1.4, 0.12, 0.9), 0.05, 2, taper=(0.6, 0.8)), (side * (w * 0.5 + 0.55), h * 0.8, -l * 0.5 - 0.3), euler=(0, 0, side * 15))
    return p
