"""A robot for show: the model meshes of a playable robot on its own node layout, standing still,
with nothing else (no physics, weapons, AI, sounds or HUD). The selection podium puts these on
show; the node names and places are those of the robot template, so a part found at
"Hips/Gimbal/Torso" on the podium is at the same place on the fielded robot.
"""
import robot_layout


def _renderer(d, mesh, painted):
    c = {"type": "ModelRenderer", "model": f"models/{d['name']}.glb", "mesh": mesh}
    if painted:
        c["material"] = {"_Color": d["colour"]}
    return c


def joint_paths(d):
    """Path of every layout joint below the robot's root, e.g. "Hips/LegL/ShinL"."""
    at = robot_layout.joints(d)
    paths = {}
    for name, j in at.items():
        paths[name] = name if j.parent is None else f"{paths[j.parent]}/{name}"
    return paths


def display_tree(d, node, attachments=None):
    """The standing robot of design `d` as the root's child node (Hips). Every joint carries its
    first mesh; a further mesh of the joint hangs on a child named after it at the same place
    (one renderer per node, so each is reachable by path). `attachments` maps a joint name to
    extra child nodes (add-on parts) placed in that joint's frame."""
    at = robot_layout.joints(d)
    pose = robot_layout.standing_pose(d)
    attachments = attachments or {}
    children = {name: [] for name in at}

    def build(name):
        j = at[name]
        meshes = j.meshes
        comps = [_renderer(d, meshes[0], j.painted)] if meshes else None
        extra = [node(m, [_renderer(d, m, j.painted)]) for m in meshes[1:]]
        kids = [build(c) for c in children[name]] + extra + list(attachments.get(name, []))
        props = j.place()
        if name in pose:
            props["rotation"] = [pose[name], 0, 0]
        return node(name, comps, kids or None, **props)

    for name, j in at.items():
        if j.parent is not None:
            children[j.parent].append(name)
    return build("Hips")


def painted_renderers(d):
    """Paths (below the robot's root) of the nodes whose model renderer takes the paint colour."""
    at = robot_layout.joints(d)
    paths = joint_paths(d)
    out = []
    for name, j in at.items():
        if not j.painted or not j.meshes:
            continue
        out.append(paths[name])
        out += [f"{paths[name]}/{m}" for m in j.meshes[1:]]
    return out
