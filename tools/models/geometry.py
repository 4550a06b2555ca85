"""Mesh building blocks for the robot models: bevelled boxes, lathed solids and plates.

Everything is built in the engine's axes (x right, y up, z forward) with front faces wound so that
cross(b - a, c - a) points out of the surface. Normals are smooth (one per vertex, taken from the
exact bevel shape), so bevelled edges catch the light like machined metal.
"""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length < 1e-12 else scale(a, 1.0 / length)


class Transform:
    """A rotation (Euler degrees, applied roll z, then pitch x, then yaw y) and a translation."""

    def __init__(self, position=(0.0, 0.0, 0.0), euler=(0.0, 0.0, 0.0)):
        self.position = position
        rx, ry, rz = (math.radians(e) for e in euler)
        cx, sx, cy, sy, cz, sz = math.cos(rx), math.sin(rx), math.cos(ry), math.sin(ry), math.cos(rz), math.sin(rz)

        def rot_z(v):
            return (v[0] * cz - v[1] * sz, v[0] * sz + v[1] * cz, v[2])

        def rot_x(v):
            return (v[0], v[1] * cx - v[2] * sx, v[1] * sx + v[2] * cx)

        def rot_y(v):
            return (v[0] * cy + v[2] * sy, v[1], -v[0] * sy + v[2] * cy)

        self.rotate = lambda v: rot_y(rot_x(rot_z(v)))

    def point(self, p):
        return add(self.rotate(p), self.position)


class Mesh:
    """Positions, normals and triangles of one material."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.indices = []

    def vertex(self, p, n):
        self.positions.append(p)
        self.normals.append(n)
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        area = cross(sub(pb, pa), sub(pc, pa))
        if dot(area, area) < 1e-14:
            return
        # Keep the winding outward: the face normal agrees with the vertex normals.
        if dot(area, add(add(self.normals[a], self.normals[b]), self.normals[c])) < 0:
            b, c = c, b
        self.indices.extend((a, b, c))

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)

    def append(self, other, transform=None):
        base = len(self.positions)
        for p, n in zip(other.positions, other.normals):
            if transform:
                self.vertex(transform.point(p), normalize(transform.rotate(n)))
            else:
                self.vertex(p, n)
        self.indices.extend(i + base for i in other.indices)


def bevel_samples(half, radius, segments):
    """Coordinates along one axis of a bevelled box: dense over the rounded edges."""
    inner = half - radius
    out = []
    for k in range(segments + 1):
        out.append(-inner - radius * math.cos(k * math.pi / (2 * segments)))
    for k in range(segments + 1):
        out.append(inner + radius * math.sin(k * math.pi / (2 * segments)))
    return out


def rounded_box(size, radius, segments=3, taper=(1.0, 1.0), shear=0.0):
    """A box of full edge lengths `size` centred on the origin with edges rounded by `radius`.
    `taper` scales x and z at the top (y = +size/2) relative to the bottom; `shear` moves the top
    forward (z) by that many units."""
    half = tuple(s * 0.5 for s in size)
    r = min(radius, *(h * 0.95 for h in half))
    samples = [bevel_samples(h, r, segments) for h in half]
    mesh = Mesh()

    def place(p):
        inner = tuple(max(-(h - r), min(h - r, c)) for c, h in zip(p, half))
        d = sub(p, inner)
        n = normalize(d)
        q = add(inner, scale(n, r))
        f = (q[1] + half[1]) / size[1]
        sx = 1.0 + (taper[0] - 1.0) * f
        sz = 1.0 + (taper[1] - 1.0) * f
        # The normal goes through the inverse transpose of the taper's Jacobian.
        b = q[0] * (taper[0] - 1.0) / size[1]
        c = (q[2] * (taper[1] - 1.0) + shear) / size[1]
        nn = (n[0] / sx, n[1] - b / sx * n[0] - c / sz * n[2], n[2] / sz)
        q = (q[0] * sx, q[1], q[2] * sz + shear * f)
        return q, normalize(nn)

    for axis in range(3):
        u_axis, v_axis = [(1, 2), (2, 0), (0, 1)][axis]
        for sign in (-1.0, 1.0):
            grid = []
            for u in samples[u_axis]:
                row = []
                for v in samples[v_axis]:
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign * half[axis]
                    p[u_axis] = u
                    p[v_axis] = v
                    q, n = place(tuple(p))
                    row.append(mesh.vertex(q, n))
                grid.append(row)
            for i in range(len(grid) - 1):
                for j in range(len(grid[0]) - 1):
                    mesh.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])
    return mesh


def lathe(profile, segments=24):
    """A solid of revolution about y from a profile of (radius, y, normal_r, normal_y) points."""
    mesh = Mesh()
    rings = []
    for (radius, y, nr, ny) in profile:
        ring = []
        for s in range(segments + 1):
            a = 2.0 * math.pi * s / segments
            c, sn = math.cos(a), math.sin(a)
            ring.append(mesh.vertex((radius * c, y, radius * sn), normalize((nr * c, ny, nr * sn))))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for s in range(segments):
            mesh.quad(rings[i][s], rings[i][s + 1], rings[i + 1][s + 1], rings[i + 1][s])
    return mesh


def bevelled_cylinder(radius, height, bevel, segments=24, bevel_steps=3):
    """A cylinder along y, centred on the origin, with rounded rims."""
    b = min(bevel, radius * 0.5, height * 0.45)
    h = height * 0.5
    profile = [(0.0, -h, 0.0, -1.0)]
    for k in range(bevel_steps + 1):
        a = -math.pi / 2 + k * (math.pi / 2) / bevel_steps
        profile.append((radius - b + b * math.cos(a), -h + b + b * math.sin(a), math.cos(a), math.sin(a)))
    for k in range(bevel_steps + 1):
        a = k * (math.pi / 2) / bevel_steps
        profile.append((radius - b + b * math.cos(a), h - b + b * math.sin(a), math.cos(a), math.sin(a)))
    profile.append((0.0, h, 0.0, 1.0))
    return lathe(profile, segments)


def nozzle(radius_top, radius_bottom, height, segments=20):
    """A flared jet nozzle along y, mouth at the bottom (y = -height/2)."""
    h = height * 0.5
    slope = (radius_bottom - radius_top) / height
    n = normalize((1.0, slope, 0.0))
    profile = [(0.0, h, 0.0, 1.0), (radius_top * 0.9, h, 0.0, 1.0), (radius_top, h - 0.02, n[0], n[1]),
               (radius_bottom, -h, n[0], n[1]), (radius_bottom * 0.8, -h, 0.0, -1.0), (0.0, -h + height * 0.3, 0.0, -1.0)]
    return lathe(profile, segments)


def sphere(radius, segments=20, rings=12):
    profile = []
    for k in range(rings + 1):
        a = -math.pi / 2 + math.pi * k / rings
        profile.append((radius * math.cos(a), radius * math.sin(a), math.cos(a), math.sin(a)))
    return lathe(profile, segments)


def vents(width, height, depth, slats, axis_vertical=False):
    """A row of thin slats (cooling vents) across `width`, centred on the origin."""
    mesh = Mesh()
    pitch = width / slats
    for i in range(slats):
        x = -width / 2 + pitch * (i + 0.5)
        slat = rounded_box((pitch * 0.45, height, depth), min(pitch * 0.2, depth * 0.4), 1)
        mesh.append(slat, Transform((0.0, x, 0.0) if axis_vertical else (x, 0.0, 0.0)))
    return mesh
