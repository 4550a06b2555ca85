"""The road graphs of the city's street layouts (content/roads/city.json, docks.json, plaza.json):
the lanes the traffic drives, the turns at each junction, the light phases, and the pedestrian
crossings.

The grid is the one tools/content/street_grid.py describes and gameplay_city.py builds for every
level: roads along x and z at -48, 0 and 48, 14 m of roadway each, out to the map's edge. Every road
has two lanes each way (traffic keeps right; a car may change between the two lanes of its
direction), clear of the cars parked along the kerbs. At a junction a car goes straight from
either lane, turns left from the inner lane and right from the outer one; the lights give the
x-roads and the z-roads green in turn. Crossings lie across each junction's arms between the
junction's box and the stop lines, and follow its lights.
"""
import sys

from street_grid import DOCKS, EDGE, PLAZA, ROAD_HALF, ROADS, road_segments
from generated import json_bytes, main

GENERATOR = "tools/content/city_roads.py"
# The two lanes of a direction lie in its inner 5.3 m: the outer 1.7 m by the kerb is where the
# levels' cars stand parked. 2.6 m apart, two cars driving side by side through a junction are on
# paths that do not conflict (JunctionPaths: closer than 2.5 m).
LANE_CENTRES = (1.4, 4.0)  # from the road's centre line
LANE_WIDTH = 2.6
STOP_LINE = ROAD_HALF + 4.0  # lanes into a junction end this far from its centre
EXIT = ROAD_HALF  # lanes out of a junction start at its box's edge
CROSSING = ROAD_HALF + 2.0  # a crossing's centre line, from the junction's centre
SPEED = 12.0  # m/s, about 43 km/h
# Headings: the unit step along the road, and the driver's right (y is up: right = forward x up).
HEADINGS = {"E": (1, 0), "W": (-1, 0), "S": (0, 1), "N": (0, -1)}
LEFT_OF = {"E": "N", "N": "W", "W": "S", "S": "E"}
RIGHT_OF = {v: k for k, v in LEFT_OF.items()}


def right_of(heading):
    dx, dz = HEADINGS[heading]
    return (-dz, dx)


def r(v):
    return round(v, 3)


def point_id(x, z):
    return f"J{int(x)}_{int(z)}".replace("-", "m")


def grid_points():
    """The junctions, and the edge points where each road leaves the map."""
    points = [{"id": point_id(x, z), "position": [x, 0, z]} for x in ROADS for z in ROADS]
    for c in ROADS:
        for end in (-EDGE, EDGE):
            points.append({"id": point_id(end, c), "kind": "edge", "position": [end, 0, c]})
            points.append({"id": point_id(c, end), "kind": "edge", "position": [c, 0, end]})
    return points


def stops():
    """Every place a road is interrupted along one axis: the junctions and the two edges."""
    return [-EDGE, *ROADS, EDGE]


def arm_pieces():
    """(heading, from point, to point, from xz, to xz) for each one-way arm between two stops."""
    pieces = []
    line = stops()
    for c in ROADS:
        for a, b in zip(line, line[1:]):
            pieces.append(("E", (a, c), (b, c)))
            pieces.append(("W", (b, c), (a, c)))
            pieces.append(("S", (c, a), (c, b)))
            pieces.append(("N", (c, b), (c, a)))
    return pieces


def is_edge(xz):
    return abs(xz[0]) == EDGE or abs(xz[1]) == EDGE


def lane_id(heading, start, lane):
    return f"{heading}{lane}_{point_id(*start)[1:]}"


def grid_lanes():
    lanes = []
    for heading, start, end in arm_pieces():
        dx, dz = HEADINGS[heading]
        rx, rz = right_of(heading)
        inset_start = 0.0 if is_edge(start) else EXIT
        inset_end = 0.0 if is_edge(end) else STOP_LINE
        for lane in (0, 1):  # 0 beside the centre line, 1 by the kerb
            offset = LANE_CENTRES[lane]
            sx, sz = start[0] + dx * inset_start + rx * offset, start[1] + dz * inset_start + rz * offset
            ex, ez = end[0] - dx * inset_end + rx * offset, end[1] - dz * inset_end + rz * offset
            lanes.append({
                "id": lane_id(heading, start, lane),
                "from": point_id(*start), "to": point_id(*end),
                "start": [r(sx), 0, r(sz)], "end": [r(ex), 0, r(ez)],
                "speed": SPEED, "width": LANE_WIDTH,
                "changeTo": lane_id(heading, start, 1 - lane),
            })
    return lanes


def step(xz, heading):
    """The next stop from `xz` in `heading` along the grid."""
    line = stops()
    axis = 0 if heading in ("E", "W") else 1
    forward = HEADINGS[heading][axis] > 0
    i = line.index(xz[axis])
    nxt = line[i + 1] if forward else line[i - 1]
    return (nxt, xz[1]) if axis == 0 else (xz[0], nxt)


def back(xz, heading):
    opposite = {"E": "W", "W": "E", "N": "S", "S": "N"}[heading]
    return step(xz, opposite)


def junctions():
    out = []
    for x in ROADS:
        for z in ROADS:
            here = (x, z)
            connections = []
            phases = {"x": [], "z": []}
            for heading in ("E", "W", "S", "N"):
                came_from = back(here, heading)
                for lane in (0, 1):
                    incoming = lane_id(heading, came_from, lane)
                    phases["x" if heading in ("E", "W") else "z"].append(incoming)
                    connections.append({"from": incoming, "to": lane_id(heading, here, lane)})
                left, right = LEFT_OF[heading], RIGHT_OF[heading]
                connections.append({"from": lane_id(heading, came_from, 0), "to": lane_id(left, here, 0), "turn": "left"})
                connections.append({"from": lane_id(heading, came_from, 1), "to": lane_id(right, here, 1), "turn": "right"})
            out.append({"point": point_id(x, z), "connections": connections, "phases": [phases["x"], phases["z"]]})
    return out


def crossings():
    out = []
    for x in ROADS:
        for z in ROADS:
            here = (x, z)
            for arm in ("E", "W", "S", "N"):
                dx, dz = HEADINGS[arm]
                cx, cz = x + dx * CROSSING, z + dz * CROSSING
                # Kerb to kerb across the arm, just past the roadway's edge.
                px, pz = -dz * (ROAD_HALF + 0.5), dx * (ROAD_HALF + 0.5)
                outgoing = [lane_id(arm, here, lane) for lane in (0, 1)]
                opposite = {"E": "W", "W": "E", "N": "S", "S": "N"}[arm]
                incoming = [lane_id(opposite, step(here, arm), lane) for lane in (0, 1)]
                out.append({
                    "id": f"X{arm}_{point_id(x, z)[1:]}",
                    "a": [r(cx + px), 0, r(cz + pz)], "b": [r(cx - px), 0, r(cz - pz)],
                    "lanes": outgoing + incoming, "junction": point_id(x, z),
                })
    return out


def on_road(lane, segments):
    """Whether the middle of `lane` lies on one of the level's stretches of road."""
    mx, mz = (lane["start"][0] + lane["end"][0]) / 2, (lane["start"][2] + lane["end"][2]) / 2
    for axis, line, a, b in segments:
        along, across = (mx, mz) if axis == "x" else (mz, mx)
        if abs(across - line) <= ROAD_HALF and a <= along <= b:
            return True
    return False


def road_graph(level=0):
    """The graph of the streets level `level` has: the docks and the plaza close some stretches of
    the grid, and their lanes, turns, phases and crossings go with them."""
    segments = road_segments(level)
    lanes = [lane for lane in grid_lanes() if on_road(lane, segments)]
    kept = {lane["id"] for lane in lanes}
    used_points = {lane["from"] for lane in lanes} | {lane["to"] for lane in lanes}
    out_junctions = []
    for j in junctions():
        if j["point"] not in used_points:
            continue
        connections = [c for c in j["connections"] if c["from"] in kept and c["to"] in kept]
        phases = [[lane for lane in phase if lane in kept] for phase in j["phases"]]
        out_junctions.append({**j, "connections": connections, "phases": [p for p in phases if p]})
    out_crossings = []
    for c in crossings():
        over = [lane for lane in c["lanes"] if lane in kept]
        if over:
            out_crossings.append({**c, "lanes": over})
    return {"points": [p for p in grid_points() if p["id"] in used_points], "lanes": lanes,
            "junctions": out_junctions, "crossings": out_crossings, "parking": []}


# Road file of each street layout, by the level that stands for it.
ROAD_FILES = {"roads/city.json": 0, "roads/docks.json": DOCKS, "roads/plaza.json": PLAZA}


def approaches(level):
    """(junction centre (x, z), heading, lane id) of every lane that meets lights at a junction."""
    graph = road_graph(level)
    points = {p["id"]: p["position"] for p in graph["points"]}
    out = []
    for j in graph["junctions"]:
        for phase in j["phases"]:
            for lane_name in phase:
                if lane_name.split("_")[0].endswith("1"):  # one pole per approach: its kerb lane
                    x, _, z = points[j["point"]]
                    out.append(((x, z), lane_name[0], lane_name))
    return out


def outputs():
    return [(path, json_bytes(GENERATOR, road_graph(level))) for path, level in ROAD_FILES.items()]


if __name__ == "__main__":
    sys.exit(main(GENERATOR, outputs))
