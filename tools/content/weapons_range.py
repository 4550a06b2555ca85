#!/usr/bin/env python3
"""Writes the WeaponsRange scene (content/scenes/WeaponsRange.json): a fixed turret with a laser,
a cannon and a missile pod that fires on a timer at a row of targets with health bars; two of
the targets move. Destroyed targets come back after a few seconds.

Run after changing it:  python3 tools/content/build.py  (or this file alone; --check compares)
"""
import sys

import generated
from scene_kit import fight_services, mesh, node, scene_file
from weapons import bind


def target(index, x, z, moving):
    """A box target: armour with a receiver, a radar signature, a health bar; it comes back 3 s
    after it is destroyed."""
    path = f"/Targets/Target{index}"
    components = [
        {"type": "Rigidbody", "isKinematic": True, "mass": 500},
        {"type": "BoxCollider", "size": [2.4, 3.2, 2.4], "center": [0, 1.6, 0]},
        {"type": "Damageable", "damageableID": "hull", "healthType": "asset:health_types/armor",
         "healthCapacity": 64, "startingHealth": 64,
         "onDestroyed": [bind(f"{path}/Body", "setActive", False), bind(f"{path}#Timer", "StartTimer"),
                         bind(f"{path}#Trackable", "SetActivation", False)],
         "onRestored": [bind(f"{path}/Body", "setActive", True), bind(f"{path}#Trackable", "SetActivation", True)]},
        {"type": "DamageReceiver", "damageable": f"{path}#Damageable"},
        {"type": "Trackable", "trackableType": "Turret", "team": "asset:teams/enemy",
         "trackingBounds": {"center": [0, 1.6, 0], "size": [2.4, 3.2, 2.4]}, "rootTransform": ".",
         "variables": [{"key": "Velocity", "variableType": "Vector3", "isLinkedVariable": True,
                        "targetObject": ".", "targetComponent": ".#Rigidbody", "methodInfoName": "velocity"},
                       {"key": "Label", "variableType": "String", "stringValue": f"Target {index + 1}"}]},
        {"type": "Timer", "duration": 3.0, "onTimerFinished": [bind(f"{path}#Damageable", "Restore", True)]},
        {"type": "DamageableBar", "damageable": f"{path}#Damageable", "fill": f"{path}/Bar/Fill", "fullWidth": 2.4},
    ]
    if moving:
        components.append({"type": "OrbitMover", "center": [x, 0, z], "radius": 9, "speed": 0.35 if index % 2 else -0.3})
    return node(f"Target{index}", components, [
        node("Body", [mesh("Box", (2.4, 3.2, 2.4), "#B94A3A")], position=[0, 1.6, 0]),
        node("Bar", [mesh("Box", (2.5, 0.28, 0.12), "#1A1D22", unlit=True)], [
            node("Fill", [mesh("Box", (1, 1, 1), "#4CD964", unlit=True)], scale=[2.4, 0.2, 0.14]),
        ], position=[0, 4.1, 0]),
    ], position=[x, 0, z])


def turret():
    """A turret on a plinth: a radar picks the nearest target, the gimbal turns the weapons onto
    it, and two timers hold the fire indexes on and off."""
    mount = lambda mount_id, index, module, pos: node(mount_id.title().replace(" ", ""), [
        {"type": "ModuleMount", "label": mount_id, "m_ID": mount_id, "sortingIndex": index, "rootTransform": "/Turret",
         "defaultModuleTemplates": [f"template:weapons/{module}"]}], position=pos)
    return node("Turret", [
        {"type": "Vehicle", "label": "Range Turret"},
        {"type": "TriggerablesManager"},
        {"type": "Weapons", "weaponsTargetSelector": "/Turret/Radar#TrackerTargetSelector",
         "gimbaledWeaponsTargetingType": "SelectedTarget"},
        {"type": "Timer", "startTimerWhenEnabled": True, "duration": 1.4,
         "onTimerFinished": [bind("/Turret#TriggerablesManager", "StartTriggeringAtIndex", 0),
                             bind("/Turret#TriggerablesManager", "TriggerOnce", 1),
                             bind("/Turret/Hold#Timer", "StartTimer")]},
    ], [
        node("Plinth", [mesh("Cylinder", (2.6, 1.6, 2.6), "#5A6068")], position=[0, 0.8, 0]),
        node("Radar", [
            {"type": "Tracker", "range": 300, "trackableTeams": ["asset:teams/enemy"], "trackableTypes": ["Turret", "Ship"],
             "rootTransform": "/Turret", "referenceTransform": "/Turret"},
            {"type": "TrackerTargetSelector", "tracker": ".", "selectableTeams": ["asset:teams/enemy"],
             "selectableTypes": ["Turret", "Ship"], "onSelectedTargetChanged": []},
            {"type": "TargetSelectorModuleLinker", "targetSelector": ".",
             "moduleMounts": ["/Turret/Base/Head/Yaw/Pitch/LeftArm#ModuleMount",
                              "/Turret/Base/Head/Yaw/Pitch/RightArm#ModuleMount",
                              "/Turret/Base/Head/Yaw/Pitch/Top#ModuleMount"]},
        ], position=[0, 2.5, 0]),
        node("Hold", [{"type": "Timer", "duration": 1.1,
                       "onTimerFinished": [bind("/Turret#TriggerablesManager", "StopTriggeringAtIndex", 0),
                                           bind("/Turret#Timer", "StartTimer")]}]),
        # The turning head is itself a module on the base, so the weapon manager aims its gimbal.
        node("Base", [{"type": "ModuleMount", "label": "base", "m_ID": "base", "rootTransform": "/Turret"}], [
            node("Head", [{"type": "Module", "label": "Turret Head", "moduleType": "asset:module_types/gun"},
                          {"type": "GimbalController", "horizontalPivot": "./Yaw", "verticalPivot": "./Yaw/Pitch",
                           "minVerticalPivotAngle": -30, "maxVerticalPivotAngle": 30,
                           "maxHorizontalAngularVelocity": 2.0}], [
                node("Yaw", [mesh("Box", (1.8, 0.9, 1.8), "#6B737D")], [
                    node("Pitch", [mesh("Box", (1.4, 0.7, 1.6), "#7D8690")], [
                        mount("left arm", 0, "laser", [-1.1, 0, 0.4]),
                        mount("right arm", 1, "cannon", [1.1, 0, 0.4]),
                        mount("top", 2, "missile_pod", [0, 0.7, 0]),
                    ], position=[0, 0.5, 0]),
                ]),
            ]),
        ], position=[0, 1.9, 0]),
    ], layer=2)


def scene():
    targets = [target(i, x, z, i in (1, 3)) for i, (x, z) in enumerate([(-24, 45), (-10, 70), (2, 50), (16, 80), (28, 42)])]
    return {"nodes": [
        fight_services(),
        node("Sun", [{"type": "Light", "preset": "Day", "intensity": 1.1, "ambient": [0.38, 0.4, 0.46]}], rotation=[50, -35, 0]),
        node("MainCamera", [{"type": "Camera", "clearFlags": "Skybox", "fieldOfView": 55, "farClipPlane": 500},
                            {"type": "AudioListener"}], tag="MainCamera", position=[-7, 6.5, -11], rotation=[12, 12, 0]),
        node("Ground", [mesh("Plane", (200, 1, 200), "#5D6B73"),
                        {"type": "MeshCollider", "shape": "Plane", "size": [200, 0, 200]}]),
        node("Berm", [mesh("Box", (90, 6, 4), "#6F6455"), {"type": "BoxCollider", "size": [90, 6, 4]}], position=[0, 3, 105]),
        turret(),
        node("Targets", children=targets),
    ]}


GENERATOR = "tools/content/weapons_range.py"


def outputs():
    return [scene_file(GENERATOR, "WeaponsRange", scene())]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
