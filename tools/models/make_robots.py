#!/usr/bin/env python3
"""Makes the five player robots: their models, leg animation and templates.

    python3 tools/models/make_robots.py          # writes the files below
    python3 tools/models/make_robots.py --check  # compares instead of writing (exit 1 on a change)

Writes content/models/<robot>.glb (one named mesh per moving part, bevelled and smooth shaded),
content/anim/mech_<robot>.json (leg state machine with planted-foot walk and run cycles) and
content/templates/robots/<robot>.json (the articulated, playable mech). Python 3 standard library
only; the output is the same bytes on every run.
"""
import io
import math
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "content"))

import ai_parts  # noqa: E402
import combat_kit  # noqa: E402
import fittings  # noqa: E402
import gait  # noqa: E402
import generated  # noqa: E402
import parts  # noqa: E402
import player_parts  # noqa: E402
import robot_layout  # noqa: E402
from designs import DESIGNS  # noqa: E402
from glb import write_glb  # noqa: E402

GENERATOR = "tools/models/make_robots.py"


def model_meshes(d):
    right_arm = parts.arm(d)
    meshes = [("Hips", parts.hips(d)), ("ThighL", parts.thigh(d)), ("ThighR", parts.thigh(d).mirrored()),
              ("ShinL", parts.shin(d)), ("ShinR", parts.shin(d).mirrored()),
              ("FootL", parts.foot(d)), ("FootR", parts.foot(d).mirrored()),
              ("Torso", parts.torso(d)), ("Cockpit", parts.cockpit(d)), ("Jetpack", parts.jetpack(d)),
              ("ArmR", right_arm), ("ArmL", right_arm.mirrored())]
    if d.get("pod"):
        meshes.append(("Pod", parts.shoulder_pod(d)))
    return [(name, part.primitives()) for name, part in meshes]


def node(name, components=None, children=None, **props):
    n = {"name": name}
    n.update(props)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


r5 = robot_layout.r5


def template(d):
    name = d["name"]
    model = f"models/{name}.glb"
    colour = d["colour"]
    tw, th, tl = d["torso"]
    hip_y = gait.hip_height(d)
    leg = d["thigh"] + d["shin"]
    torso_y = 0.35 + d["torsoBase"]
    top = hip_y + torso_y + th + 0.5
    radius = round(min(max(d["hipWidth"] + d["legWidth"] * 0.5, tw * 0.45), 1.6), 3)
    at = robot_layout.joints(d)

    def draw(mesh, paint=True):
        c = {"type": "ModelRenderer", "model": model, "mesh": mesh}
        if paint:
            c["material"] = {"_Color": colour}
        return c

    def hitbox(size, center, pool):
        return [{"type": "BoxCollider", "isTrigger": True, "size": r5(size), "center": r5(center)},
                {"type": "DamageReceiver", "damageable": f"/Structure/{pool}#Damageable"}]

    def drawn(joint):
        return [draw(mesh, at[joint].painted) for mesh in at[joint].meshes]

    def leg_chain(side):
        foot = node(f"Foot{side}", drawn(f"Foot{side}"), fittings.feet_options(d, node), **at[f"Foot{side}"].place())
        shin = node(f"Shin{side}", [*drawn(f"Shin{side}"), *hitbox((d["legWidth"], d["shin"], d["legDepth"]), (0, -d["shin"] / 2, 0), "Legs")],
                    [foot], **at[f"Shin{side}"].place())
        return node(f"Leg{side}", [*drawn(f"Leg{side}"), *hitbox((d["legWidth"] * 1.1, d["thigh"], d["legDepth"]), (0, -d["thigh"] / 2, 0), "Legs")],
                    [shin], **at[f"Leg{side}"].place())

    def mount(mount_id, index):
        return {"type": "ModuleMount", "label": f"{mount_id.title()} Mount", "m_ID": mount_id, "sortingIndex": index,
                "rootTransform": "/"}

    arms = [node("ArmL", drawn("ArmL"), [node("Muzzle", [mount("left arm", 1)], position=r5((-0.15 * d["armScale"], -0.9 * d["armScale"], 2.8 * d["armScale"])))],
                 **at["ArmL"].place()),
            node("ArmR", drawn("ArmR"), [node("Muzzle", [mount("right arm", 0)], position=r5((0.15 * d["armScale"], -0.9 * d["armScale"], 2.8 * d["armScale"])))],
                 **at["ArmR"].place())]
    if d.get("pod"):
        arms.append(node("Pod", [*drawn("Pod"), mount("shoulder", 2)], **at["Pod"].place()))
    nozzles = []
    for i, (x, y) in enumerate(d["nozzles"]):
        nozzles.append(node(f"Exhaust{i}", [
            {"type": "ParticleSystem", "playOnAwake": False, "looping": True, "startLifetime": 0.45, "startSpeed": 9,
             "startSize": 0.55, "startColor": "#FFB25AE6", "endColor": "#5A5A6400", "rateOverTime": 70, "angle": 12,
             "radius": 0.15, "maxParticles": 80, "additive": True, "seed": 11 + i},
        ], position=r5((x, y - 0.35, -tl * 0.5 - 0.45)), rotation=[90, 0, 0]))
    torso = node("Torso", [*drawn("Torso"), *hitbox((tw, th, tl), (0, th / 2, 0), "Torso")], [
        node("Cockpit", [*drawn("Cockpit"), {"type": "CurveAnimationsController", "curveAnimations": [
            {"animatedTransform": ".", "type": "Position", "frequency": round(d["walkSpeed"] / gait.stride(d, "walk"), 4),
             "relativeToCurrent": True, "startPosition": [0, 0, 0], "endPosition": [0, -0.07, -0.03],
             "curve": [[0, 0], [0.5, 1], [1, 0]]},
            {"animatedTransform": ".", "type": "Rotation", "frequency": round(d["walkSpeed"] / gait.stride(d, "walk") / 2, 4),
             "relativeToCurrent": True, "startRotation": [0, 0, -1.2], "endRotation": [0, 0, 1.2],
             "curve": [[0, 0], [0.5, 1], [1, 0]]}]}], **at["Cockpit"].place()),
        node("Arms", children=arms, **at["Arms"].place()),
        node("Nozzles", [{"type": "JetpackExhaust", "characterController": "/#MechControllerAnimated"}], nozzles),
        *player_parts.torso_anchors(node, d, top, hip_y + torso_y),
        node("Fins", children=fittings.fins(d, node)),
        node("Decals", children=fittings.decals(d, node)),
    ])
    gimbal = node("Gimbal", [
        {"type": "GimbalController", "horizontalPivot": "./Torso", "verticalPivot": "./Torso/Arms",
         "minVerticalPivotAngle": -35, "maxVerticalPivotAngle": 25},
        {"type": "CurveAnimationsController", "curveAnimations": [
            {"animatedTransform": ".", "type": "Position", "relativeToCurrent": True, "startPosition": [0, 0, 0],
             "endPosition": [0, round(-leg * 0.08, 4), 0], "curve": [[0, 0], [0.12, 1], [1, 0]]},
            {"animatedTransform": ".", "type": "Rotation", "relativeToCurrent": True, "startRotation": [0, 0, 0],
             "endRotation": [6, 0, 0], "curve": [[0, 0], [0.15, 1], [1, 0]]}]},
    ], [torso], **at["Gimbal"].place())
    hips = node("Hips", drawn("Hips"), [leg_chain("L"), leg_chain("R"), gimbal], **at["Hips"].place())

    legs_hp, torso_hp = d["health"]

    def pool(pid, hp, destroys):
        c = {"type": "Damageable", "damageableID": pid, "healthType": "asset:health_types/armor", "healthCapacity": hp,
             "startingHealth": hp, "collisionHealthModifierType": "asset:health_modifier_types/collision",
             "onDamaged": player_parts.hit_rumble()}
        if destroys:
            c["onDestroyed"] = [{"target": "/#Vehicle", "call": "Destroy"}]
            c["onRestored"] = [{"target": "/#Vehicle", "call": "Restore"}]
        return c

    def sound(name, clip, **extra):
        c = {"type": "AudioSource", "clip": clip, "playOnAwake": False, "spatialBlend": 1, "minDistance": 6, "maxDistance": 250}
        c.update(extra)
        return node(name, [c])

    fx = "audio/sfx/"
    controller = {
        "type": "MechControllerAnimated", "capsuleCollider": "/#CapsuleCollider", "m_Rigidbody": "/#Rigidbody",
        "walkSpeed": d["walkSpeed"], "runSpeed": d["runSpeed"], "jumpForce": d["jumpForce"],
        "jetPackForceUp": d.get("jetPackForceUp", 75.0), "jetPackForceForward": d.get("jetPackForceForward", 20.0),
        "turnSmoothing": 3, "lookController": "/Hips/Gimbal#GimbalController",
        "animatorController": "/#Animator", "cockpitAnimations": "/Hips/Gimbal/Torso/Cockpit#CurveAnimationsController",
        "landAnimation": "/Hips/Gimbal#CurveAnimationsController",
        "leftFoot": "/Hips/LegL/ShinL/FootL", "rightFoot": "/Hips/LegR/ShinR/FootR",
        "footstepDownHeightThreshold": round(d["ankleHeight"] + 0.06, 4),
        "lookRotationAudio": "/Audio/Servo#AudioSource", "maxRotationAudioVolume": 0.35,
        "footstepAudio": "/Audio/Footsteps#AudioSource", "landAudio": "/Audio/Land#AudioSource",
        "jumpAudio": "/Audio/Jump#AudioSource", "jetpackAudio": "/Audio/Jetpack#AudioSource",
    }
    robot = node(d["label"], [
        {"type": "Rigidbody", "mass": 1, "constraints": "FreezeRotation", "angularDrag": 0},
        {"type": "CapsuleCollider", "radius": radius, "height": round(top, 3), "center": [0, round(top / 2, 3), 0]},
        {"type": "Animator", "controller": f"anim:mech_{name}"},
        controller,
        {"type": "RigidbodyCharacterFallDamage", "characterController": "/#MechControllerAnimated",
         "fallAffectedDamageables": [{"damageable": "/Structure/Legs#Damageable", "maxFallDamage": round(legs_hp * 0.25),
                                      "minFallDamageVelocity": 12, "maxFallDamageVelocity": 40,
                                      "landingVelocityToDamageCurve": [[0, 0], [0.5, 0.3], [1, 1]]}],
         "landDamageAudio": "/Audio/LandDamage#AudioSource"},
        {"type": "Vehicle", "label": d["label"], "vehicleClass": "asset:vehicle_classes/mech",
         "onDestroyed": [{"target": "/Wreck#ObjectInstantiator", "call": "InstantiateAll"}]},
        {"type": "HitFeedback"},
        {"type": "Health"},
        player_parts.camera_target(),
    ], [
        hips,
        # Where a destroyed robot's explosion goes off: the middle of its torso.
        node("Wreck", [{"type": "ObjectInstantiator", "objectsToInstantiate": ["template:effects/wreck_explosion"],
                        "usePoolManager": True}], position=[0, round(hip_y + torso_y + th / 2, 3), 0]),
        node("Structure", children=[node("Legs", [pool("legs", legs_hp, False)]), node("Torso", [pool("torso", torso_hp, True)])]),
        node("Audio", children=[
            sound("Footsteps", fx + "footstep.wav", pitch=round(0.75 + 0.05 * leg / 4.0, 3)),
            sound("Land", fx + "footstep.wav", pitch=0.55),
            sound("LandDamage", fx + "hit.wav"),
            sound("Jump", fx + "footstep.wav", pitch=1.25, volume=0.6),
            sound("Jetpack", fx + "jetpack_loop.wav", loop=True, playOnAwake=True, volume=0),
            sound("Servo", fx + "torso_servo_loop.wav", loop=True, playOnAwake=True, volume=0),
        ]),
        player_parts.player_controls(node, player_parts.customization(d, DESIGNS.index(d))),
    ])
    combat_kit.equip(d, robot, top, radius * 2, hip_y + torso_y + th / 2, th)
    ai_parts.equip(node, robot, colour)
    return robot


def outputs():
    """(relative path, bytes) of every generated file."""
    files = []
    for d in DESIGNS:
        with tempfile.NamedTemporaryFile(suffix=".glb") as tmp:
            write_glb(tmp.name, model_meshes(d), parts.MATERIALS, GENERATOR)
            files.append((f"models/{d['name']}.glb", pathlib.Path(tmp.name).read_bytes()))
        files.append((f"anim/mech_{d['name']}.json", generated.json_bytes(GENERATOR, gait.controller(d))))
        files.append((f"templates/robots/{d['name']}.json", generated.json_bytes(GENERATOR, template(d))))
    files.append((f"templates/{player_parts.ROBOT_HUD}.json", generated.json_bytes(GENERATOR, player_parts.combat_hud())))
    return files


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
