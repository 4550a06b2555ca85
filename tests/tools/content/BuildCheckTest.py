#!/usr/bin/env python3
"""tools/content/build.py --check catches hand edits to generated files and names the generator to change.

Works on a scratch copy of content/ (the committed tree is never touched); the sound generator comes
from IRONSTRIDE_SFXGEN.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[3]
BUILD = REPO / "tools" / "content" / "build.py"


def run_build(content, *args):
    command = [sys.executable, str(BUILD), "--content", str(content), "--sfxgen", os.environ["IRONSTRIDE_SFXGEN"],
               *args]
    return subprocess.run(command, capture_output=True, text=True)


def replace_once(path, old, new):
    text = path.read_text()
    assert text.count(old) >= 1, f"{old!r} not in {path}"
    path.write_text(text.replace(old, new, 1))


def flip_last_byte(path):
    data = bytearray(path.read_bytes())
    data[-1] ^= 0xFF
    path.write_bytes(bytes(data))


class HandEdits(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="ironstride-build-check-"))
        self.content = self.scratch / "content"
        shutil.copytree(REPO / "content", self.content)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_every_kind_of_hand_edit_is_reported_with_its_generator_and_rebuilding_repairs_it(self):
        c = self.content
        edits = [
            (lambda: replace_once(c / "scenes/ZN_Gameplay.json", '"name": "Levels"', '"name": "Levelz"'),
             "content/scenes/ZN_Gameplay.json: differs from what tools/content/shell_scenes.py makes"),
            (lambda: replace_once(c / "templates/weapons/cannon.json", '"generatedBy": "tools/content/weapons.py",\n',
                                  ""),
             "content/templates/weapons/cannon.json: differs from what tools/content/weapons.py makes"),
            (lambda: flip_last_byte(c / "ui/coin.png"),
             "content/ui/coin.png: differs from what tools/content/make_hud_icons.py makes"),
            (lambda: flip_last_byte(c / "models/city.glb"),
             "content/models/city.glb: differs from what tools/models/make_city.py makes"),
            (lambda: flip_last_byte(c / "audio/sfx/footstep.wav"),
             "content/audio/sfx/footstep.wav: differs from what tools/sfxgen makes"),
            (lambda: (c / "templates/robots/scout.json").unlink(),
             "content/templates/robots/scout.json: missing; run python3 tools/models/make_robots.py"),
            (lambda: (c / "templates/weapons/old_gun.json").write_text('{\n "generatedBy": "tools/content/weapons.py"}\n'),
             "content/templates/weapons/old_gun.json: says it is generated, but no generator makes it"),
        ]
        for edit, _ in edits:
            edit()
        edited = (c / "ui/coin.png").read_bytes()

        checked = run_build(c, "--check")
        self.assertEqual(checked.returncode, 1, checked.stdout + checked.stderr)
        reported = [line for line in checked.stdout.splitlines() if line.startswith("content/")]
        self.assertEqual(len(reported), len(edits), checked.stdout)
        for _, expected in edits:
            self.assertEqual(sum(line.startswith(expected) for line in reported), 1, expected + "\n" + checked.stdout)
        self.assertIn("change the generator, not the file", checked.stdout)
        self.assertEqual((c / "ui/coin.png").read_bytes(), edited, "--check wrote a file")

        (c / "templates/weapons/old_gun.json").unlink()
        rebuilt = run_build(c)
        self.assertEqual(rebuilt.returncode, 0, rebuilt.stdout + rebuilt.stderr)
        again = run_build(c, "--check")
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)


if __name__ == "__main__":
    unittest.main()
