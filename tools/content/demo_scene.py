#!/usr/bin/env python3
"""Writes content/scenes/Demo.json: the presentation layer's showcase (committed; tools/content/build.py runs it).

A lit ground with a few shapes and their shadows, a looping particle fountain, and a UI panel with a
fill bar, a text and a button that plays a sound.   ironstride --scene Demo
"""
import sys

import generated
from scene_kit import scene_file
from shell_scenes import button, canvas, image, label, mesh, node, rect, stretch

GENERATOR = "tools/content/demo_scene.py"


def demo():
    shapes = [
        node("Box", [mesh("Box", (2, 2, 2), "#D9822B")], position=[-4, 1, 4], rotation=[0, 30, 0]),
        node("Sphere", [mesh("Sphere", (2, 2, 2), "#3B8ED9")], position=[0, 1, 6]),
        node("Cylinder", [mesh("Cylinder", (1.6, 3, 1.6), "#27AE60")], position=[4, 1.5, 4]),
        node("Capsule", [mesh("Capsule", (1.2, 1.5, 1.2), "#8E44AD")], position=[-2, 1.5, 9]),
        node("Cone", [mesh("Cone", (2, 2.5, 2), "#C0392B")], position=[2.5, 0, 10]),
    ]
    fountain = node("Fountain", [{"type": "ParticleSystem", "startSpeed": 7, "startLifetime": 1.6, "startSize": 0.35,
                                  "startColor": "#FFD36A", "endColor": "#FF5A2800", "gravityModifier": 0.6,
                                  "rateOverTime": 60, "angle": 14, "bursts": [{"time": 0.0, "count": 40}]}],
                    position=[0, 0.2, 2], rotation=[-90, 0, 0])
    panel = node("Panel", [rect((40, -40), (620, 300), (0, 1), pivot=(0, 1)), image("#14202CD9")], [
        label("Title", "Ironstride engine demo", (0, 100), (580, 70), 40),
        node("Bar", [rect((0, 20), (540, 36)), image("#2A3440")], [
            node("Fill", [stretch(), image("#F2A531", imageType="Filled", fillMethod="Horizontal", fillAmount=0.65)])]),
        button("Play", "Play a sound", (0, -80), "/Sounds#AudioSource", "PlayOneShot", (360, 90),
               arg="audio/sfx/lock_beep.wav"),
    ])
    return {"nodes": [
        node("MainCamera", [{"type": "Camera", "fieldOfView": 55, "backgroundColor": "#9CC4E4"},
                            {"type": "AudioListener"}], tag="MainCamera", position=[0, 6, -9], rotation=[25, 0, 0]),
        node("Sun", [{"type": "Light", "intensity": 1.15}], rotation=[55, -40, 0]),
        node("Ground", [mesh("Plane", (60, 1, 60), "#6E8B74")]),
        *shapes, fountain,
        node("Sounds", [{"type": "AudioSource", "playOnAwake": False}]),
        canvas([panel]),
    ]}


def outputs():
    return [scene_file(GENERATOR, "Demo", demo())]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
