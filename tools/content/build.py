#!/usr/bin/env python3
"""The one entry to generated content: runs every generator in order and writes what they make.

    python3 tools/content/build.py            # regenerates every generated file under content/
    python3 tools/content/build.py --check    # writes nothing; exit 1 listing every file that differs

    --content DIR   compares with (or writes to) DIR instead of content/
    --sfxgen PATH   the built sound generator (default: the newest build/*/tools/sfxgen/sfxgen)

A generated JSON file whose root is an object names its generator in a top-level "generatedBy".
Models, pictures and sounds cannot carry that key; GENERATORS below says which generator makes them
(the models also name it in their glTF asset record).
"""
import argparse
import importlib
import pathlib
import subprocess
import sys
import tempfile
import time

TOOLS = pathlib.Path(__file__).resolve().parents[1]
sys.path[:0] = [str(TOOLS / "content"), str(TOOLS / "models")]

import generated  # noqa: E402

SFXGEN = "tools/sfxgen"

# Generator, and the files it makes. Models come before the scenes and templates that place them.
GENERATORS = [
    ("tools/models/make_city.py", "models/city.glb, models/vehicles.glb, templates/vehicles/ambient_*, templates/city/traffic_light.json (through make_vehicles.py)"),
    ("tools/models/make_robots.py", "models/<robot>.glb, anim/mech_<robot>.json, templates/robots/<robot>.json"),
    ("tools/models/make_people.py", "models/people.glb, anim/person.json, templates/people/person_<n>.json"),
    ("tools/content/make_hud_icons.py", "ui/coin.png, ui/gem.png"),
    ("tools/content/make_house_ads.py", "assets/house_ads/*.png"),
    ("tools/content/weapons.py", "templates/weapons, projectiles and effects (muzzle and cannon flash, blasts)"),
    ("tools/content/gameplay_city.py", "templates/city/** (the pieces the levels place)"),
    ("tools/content/helicopter.py", "models/helicopter.glb, templates/vehicles/helicopter.json"),
    ("tools/content/weapons_range.py", "scenes/WeaponsRange.json"),
    ("tools/content/mech_yard.py", "scenes/MechYard.json"),
    ("tools/content/shell_scenes.py", "scenes/ZN_*.json"),
    ("tools/content/demo_scene.py", "scenes/Demo.json"),
    ("tools/content/city_roads.py", "roads/{city,docks,plaza}.json"),
    ("tools/content/police_car.py", "templates/vehicles/police_car.json"),
    (SFXGEN, "audio/**/*.wav"),
]


def python_outputs(generator):
    return importlib.import_module(pathlib.Path(generator).stem).outputs()


def find_sfxgen(given):
    if given:
        return pathlib.Path(given)
    built = sorted(generated.REPO.glob("build/*/tools/sfxgen/sfxgen"), key=lambda p: p.stat().st_mtime)
    return built[-1] if built else None


def sfxgen_outputs(program):
    """Runs the sound generator into a scratch folder and returns its files as content/audio/..."""
    listed = subprocess.run([program, "--list"], check=True, capture_output=True, text=True).stdout
    paths = [line.split(" (")[0] for line in listed.splitlines() if line.strip()]
    with tempfile.TemporaryDirectory(prefix="ironstride-sfxgen-") as scratch:
        subprocess.run([program, "--out", scratch], check=True, capture_output=True)
        return [(f"audio/{p}", (pathlib.Path(scratch) / p).read_bytes()) for p in paths]


def outputs_of(generator, sfxgen):
    if generator != SFXGEN:
        return python_outputs(generator)
    if sfxgen is None or not sfxgen.exists():
        raise SystemExit(f"{SFXGEN}: the sound generator is not built (cmake --build --preset release "
                         f"--target sfxgen), or pass --sfxgen PATH")
    return sfxgen_outputs(sfxgen)


def claimed_but_not_made(root, made):
    """Files that name a generator in "generatedBy" although no generator makes them any more."""
    messages = []
    for path in sorted(pathlib.Path(root).rglob("*.json")):
        rel = path.relative_to(root).as_posix()
        text = path.read_text(errors="replace")
        if rel not in made and f'"{generated.GENERATED_BY}":' in text[:200]:
            messages.append(f"content/{rel}: says it is generated, but no generator makes it; delete it or "
                            f"add it to a generator")
    return messages


def main(argv):
    parser = argparse.ArgumentParser(description="Runs every content generator.")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 if any file differs")
    parser.add_argument("--content", default=str(generated.CONTENT), help="content folder to write or check")
    parser.add_argument("--sfxgen", help="path of the built sound generator")
    args = parser.parse_args(argv)
    root = pathlib.Path(args.content)
    sfxgen = find_sfxgen(args.sfxgen)

    started = time.monotonic()
    messages, made = [], set()
    for generator, _ in GENERATORS:
        files = outputs_of(generator, sfxgen)
        made.update(rel for rel, _ in files)
        if args.check:
            messages += generated.differences(generator, files, root)
        else:
            generated.write(files, root)
    if args.check:
        messages += claimed_but_not_made(root, made)
    for m in messages:
        print(m)
    print(f"{len(made)} generated files {'checked' if args.check else 'written'} by {len(GENERATORS)} "
          f"generators in {time.monotonic() - started:.1f} s" + (f"; {len(messages)} differ" if messages else ""))
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
