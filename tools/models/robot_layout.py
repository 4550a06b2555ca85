"""Where the model meshes of a robot hang: the node tree both the playable template
(make_robots.py) and the display-only robot of the selection podium (display_robot.py) are built
on, so a part sits at the same place on both.
"""
import gait


def r5(v):
    return [round(x, 5) for x in v]


class Joint:
    """One node of the layout: its parent, its place on the parent (None: the parent's origin),
    the model meshes drawn on it and whether they take the robot's paint colour."""

    def __init__(self, name, parent, position, meshes=(), painted=True):
        self.name = name
        self.parent = parent
        self.position = position
        self.meshes = list(meshes)
        self.painted = painted

    def place(self):
        """The node keywords that put a node at this joint."""
        return {} if self.position is None else {"position": self.position}


def joints(d):
    """The layout of design `d` by node name, parents before their children."""
    tw, th, tl = d["torso"]
    sx = d["shoulderX"]
    out = [Joint("Hips", None, [0, round(gait.hip_height(d), 4), 0], ["Hips"], painted=False)]
    for side, sign in (("L", -1), ("R", 1)):
        out += [Joint(f"Leg{side}", "Hips", [round(sign * d["hipWidth"], 4), 0, 0], [f"Thigh{side}"]),
                Joint(f"Shin{side}", f"Leg{side}", [0, -d["thigh"], 0], [f"Shin{side}"]),
                Joint(f"Foot{side}", f"Shin{side}", [0, -d["shin"], 0], [f"Foot{side}"])]
    out += [Joint("Gimbal", "Hips", [0, round(0.35 + d["torsoBase"], 4), 0]),
            Joint("Torso", "Gimbal", None, ["Torso", "Jetpack"]),
            Joint("Cockpit", "Torso", r5(d["cockpitPos"]), ["Cockpit"]),
            Joint("Arms", "Torso", [0, d["armY"], 0]),
            Joint("ArmL", "Arms", [-sx, 0, 0], ["ArmL"]),
            Joint("ArmR", "Arms", [sx, 0, 0], ["ArmR"])]
    if d.get("pod"):
        out.append(Joint("Pod", "Arms", r5((sx * 0.55, th * 0.55, -tl * 0.1)), ["Pod"]))
    return {j.name: j for j in out}


def standing_pose(d):
    """Leg rotations (degrees about x) of a robot standing still with both feet flat on the
    ground under the hips, as the leg animation solves them."""
    hip_y = gait.hip_height(d)
    hip, knee, ankle = gait.leg_angles(d, hip_y, (0.0, d["ankleHeight"]))
    pose = {}
    for side in ("L", "R"):
        pose[f"Leg{side}"] = round(hip, 3)
        pose[f"Shin{side}"] = round(knee, 3)
        pose[f"Foot{side}"] = round(ankle, 3)
    return pose
