"""Leg animation for the robots: two-bone inverse kinematics over foot paths, written as the
clips and state machine of an animator controller.

The walk and run clips plant each foot on the ground for half a cycle and move it backwards under
the hips at exactly the mech's speed (stride / half-cycle = speed), so the feet do not slide. The
states play at a rate multiplied by the "Forward" parameter, which is proportional to speed up to
walking speed, so the stride stays planted while the mech speeds up or slows down.
"""
import math

SAMPLES = 24


def leg_angles(d, hip_y, ankle):
    """Hip pitch, knee pitch and ankle pitch (degrees, positive pitches the part's forward axis
    down, i.e. swings a hanging leg backwards) that put the ankle at `ankle` = (z, y) relative to
    the root, with the hip joint at (0, hip_y) and the foot kept level."""
    L1, L2 = d["thigh"], d["shin"]
    dz, dy = ankle[0], hip_y - ankle[1]
    reach = min(math.hypot(dz, dy), (L1 + L2) * 0.999)
    target = math.atan2(dz, dy)  # leg direction from straight down towards +z
    alpha = math.acos(max(-1.0, min(1.0, (L1 * L1 + reach * reach - L2 * L2) / (2 * L1 * reach))))
    beta = math.acos(max(-1.0, min(1.0, (L1 * L1 + L2 * L2 - reach * reach) / (2 * L1 * L2))))
    bend = math.pi - beta
    if d["knee"] == "reverse":
        thigh = target - alpha
        knee = bend
    else:
        thigh = target + alpha
        knee = -bend
    hip_pitch = -math.degrees(thigh)
    knee_pitch = -math.degrees(knee)
    return hip_pitch, knee_pitch, -(hip_pitch + knee_pitch)


def hip_height(d):
    return d["ankleHeight"] + 0.9 * (d["thigh"] + d["shin"])


def stride(d, gait):
    return (d["thigh"] + d["shin"]) * (0.62 if gait == "walk" else 0.8)


def foot_path(u, length, lift, ankle_y, direction=1.0):
    """Ankle (z, y) at cycle phase u: planted and sliding back for the first half, then lifted
    and swung forward."""
    if u < 0.5:
        s = u / 0.5
        z = length * (0.5 - s)
        y = ankle_y
    else:
        s = (u - 0.5) / 0.5
        e = 0.5 - 0.5 * math.cos(math.pi * s)
        z = length * (-0.5 + e)
        y = ankle_y + lift * math.sin(math.pi * s)
    return (z * direction, y)


def leg_tracks(d, duration, path_of, hips_bob=0.0, hips_drop=0.0, loop=True, samples=SAMPLES):
    """Tracks of one clip: path_of(side, u) gives the ankle (z, y) of side 'L' or 'R'."""
    base_y = hip_height(d)
    keys = {k: [] for k in ("hips", "thighL", "shinL", "footL", "thighR", "shinR", "footR")}
    for i in range(samples + 1):
        u = i / samples
        t = round(duration * u, 5)
        y = base_y - hips_drop(u) if callable(hips_drop) else base_y - hips_drop
        y -= hips_bob * (0.5 + 0.5 * math.cos(4 * math.pi * u))
        keys["hips"].append([t, [0.0, round(y, 5), 0.0]])
        for side in ("L", "R"):
            h, k, f = leg_angles(d, y, path_of(side, u))
            keys["thigh" + side].append([t, round(h, 4)])
            keys["shin" + side].append([t, round(k, 4)])
            keys["foot" + side].append([t, round(f, 4)])
    tracks = [{"path": "Hips", "position": keys["hips"]}]
    for side in ("L", "R"):
        tracks.append({"path": f"Hips/Leg{side}", "rotation": {"x": keys["thigh" + side]}})
        tracks.append({"path": f"Hips/Leg{side}/Shin{side}", "rotation": {"x": keys["shin" + side]}})
        tracks.append({"path": f"Hips/Leg{side}/Shin{side}/Foot{side}", "rotation": {"x": keys["foot" + side]}})
    return tracks


def controller(d):
    hf = d["ankleHeight"]
    walk_len, run_len = stride(d, "walk"), stride(d, "run")
    walk_time = 2 * walk_len / d["walkSpeed"]
    run_time = 2 * run_len / d["runSpeed"]
    leg = d["thigh"] + d["shin"]

    def gait_path(length, lift, direction=1.0):
        def path(side, u):
            return foot_path((u + (0.0 if side == "L" else 0.5)) % 1.0, length, lift, hf, direction)
        return path

    def still(z_offset=0.0, lift_side=None, lift=0.0):
        def path(side, u):
            y = hf + (lift * math.sin(math.pi * min(1.0, u * 2)) if side == lift_side and u < 0.5 else 0.0)
            if lift_side and side != lift_side and u >= 0.5:
                y = hf + lift * math.sin(math.pi * (u - 0.5) * 2)
            return (z_offset * (1 if side == "L" else -1), y)
        return path

    clips = [
        {"name": "Idle", "loop": True, "tracks": leg_tracks(d, 3.0, still(), hips_drop=lambda u: 0.04 + 0.03 * math.sin(2 * math.pi * u))},
        {"name": "Walk", "loop": True, "tracks": leg_tracks(d, walk_time, gait_path(walk_len, leg * 0.12), hips_bob=leg * 0.025, hips_drop=leg * 0.03)},
        {"name": "WalkBack", "loop": True, "tracks": leg_tracks(d, walk_time, gait_path(walk_len, leg * 0.1, -1.0), hips_bob=leg * 0.02, hips_drop=leg * 0.03)},
        {"name": "Run", "loop": True, "tracks": leg_tracks(d, run_time, gait_path(run_len, leg * 0.2), hips_bob=leg * 0.045, hips_drop=leg * 0.06)},
        {"name": "Turn", "loop": True, "tracks": leg_tracks(d, 0.9, still(0.0, "L", leg * 0.12), hips_drop=0.05)},
        {"name": "Jump", "loop": False, "tracks": leg_tracks(d, 0.35, still(), hips_drop=lambda u: leg * 0.2 * math.sin(math.pi * u), samples=8)},
        {"name": "Fall", "loop": True, "tracks": leg_tracks(d, 1.0, lambda side, u: (leg * (0.12 if side == "L" else -0.05), hf + leg * 0.12), hips_drop=0.0, samples=2)},
        {"name": "Land", "loop": False, "tracks": leg_tracks(d, 1.0, still(), hips_drop=lambda u: leg * 0.22 * math.exp(-4 * u) * (1 - math.exp(-30 * u)), samples=12),
         "events": [{"time": 0.0, "function": "OnLandingAnimationStarted"}, {"time": 0.95, "function": "OnLandingAnimationFinished"}]},
    ]

    def when(parameter, mode, threshold=0.0):
        c = {"parameter": parameter, "mode": mode}
        if mode in ("Greater", "Less"):
            c["threshold"] = threshold
        return c

    def go(to, duration, *conditions, exit_time=None):
        t = {"to": to, "duration": duration, "conditions": list(conditions)}
        if exit_time is not None:
            t["hasExitTime"] = True
            t["exitTime"] = exit_time
        return t

    fall = go("Fall", 0.25, when("Grounded", "IfNot"))
    states = [
        {"name": "Idle", "clip": "Idle", "transitions": [
            fall, go("Walk", 0.2, when("Forward", "Greater", 0.05)), go("WalkBack", 0.2, when("Forward", "Less", -0.05)),
            go("Turn", 0.2, when("Turn", "Greater", 0.3)), go("Turn", 0.2, when("Turn", "Less", -0.3))]},
        {"name": "Walk", "clip": "Walk", "speed": 2.0, "speedParameter": "Forward", "transitions": [
            fall, go("Run", 0.25, when("Forward", "Greater", 0.75)), go("Idle", 0.25, when("Forward", "Less", 0.04))]},
        {"name": "WalkBack", "clip": "WalkBack", "speed": -2.0, "speedParameter": "Forward", "transitions": [
            fall, go("Idle", 0.25, when("Forward", "Greater", -0.04))]},
        {"name": "Run", "clip": "Run", "speedParameter": "Forward", "transitions": [
            fall, go("Walk", 0.25, when("Forward", "Less", 0.7))]},
        {"name": "Turn", "clip": "Turn", "transitions": [
            fall, go("Walk", 0.2, when("Forward", "Greater", 0.05)), go("Idle", 0.25, when("Turn", "Less", 0.3), when("Turn", "Greater", -0.3))]},
        {"name": "Jump", "clip": "Jump", "transitions": [go("Fall", 0.2, exit_time=1.0)]},
        {"name": "Fall", "clip": "Fall", "transitions": [go("Idle", 0.2, when("Grounded", "If"))]},
        {"name": "Landing", "clip": "Land", "transitions": [go("Idle", 0.25, exit_time=1.0)]},
    ]
    return {
        "parameters": [{"name": "Forward", "type": "Float"}, {"name": "Turn", "type": "Float"},
                       {"name": "Grounded", "type": "Bool", "default": True}, {"name": "Landed", "type": "Trigger"},
                       {"name": "Jump", "type": "Trigger"}],
        "clips": clips,
        "defaultState": "Idle",
        "states": states,
        "anyStateTransitions": [{"to": "Landing", "duration": 0.1, "conditions": [{"parameter": "Landed"}]},
                                {"to": "Jump", "duration": 0.1, "conditions": [{"parameter": "Jump"}]}],
    }
