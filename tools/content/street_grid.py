"""The street grid every city level shares: road centre lines, widths, the map's edge, the level
kinds, and which stretches of road each level keeps. The city generator builds its streets from it
and the road generator its lanes, so both always describe the same streets.
"""

ROADS = (-48.0, 0.0, 48.0)  # road centre lines, on both axes
ROAD_HALF = 7.0
EDGE = 84.0  # the outer edge of the outermost blocks
# Level indices with a street layout of their own (or a look of their own).
DOCKS, PLAZA, DUSK, CONVOY, ARENA = 1, 2, 3, 4, 5


def road_segments(index):
    """(axis, centre line, from, to) of every stretch of road between crossings and edges."""
    out = []
    stops = [-EDGE, -55.0, -41.0, -7.0, 7.0, 41.0, 55.0, EDGE]
    for axis in "xz":
        for line in ROADS:
            for a, b in zip(stops[0::2], stops[1::2]):
                x, z = (line, (a + b) / 2) if axis == "z" else ((a + b) / 2, line)
                if index == DOCKS and z > 50:
                    continue
                if index in (PLAZA, ARENA) and axis == "z" and line == 0 and 0 < z < 50:
                    continue
                out.append((axis, line, a, b))
    return out


def street_layout(index):
    """The name of level `index`'s street layout: the docks, the plaza, or the plain grid."""
    return "docks" if index == DOCKS else "plaza" if index in (PLAZA, ARENA) else "grid"
