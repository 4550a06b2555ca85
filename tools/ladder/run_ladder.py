#!/usr/bin/env python3
"""The level ladder: plays each gameplay level headless with the autopilot for a number of seeds
and prints, per level, the wins and the median time to win; then plays each level once with the
player's robot standing still (no input at all), which must lose.

Each run is its own game process with a fresh data directory and its own `--seed`, so a table is
repeatable. A run goes through the level selection screen like a player and ends as soon as the
game logs the level's outcome (or when its time cap is reached, counted as undecided).

    python3 tools/ladder/run_ladder.py [--game build/release/app/ironstride] [--seeds 10]
        [--levels 1-6] [--jobs 4] [--cap 200] [--no-stand-still] [--wins LEVEL:LOW[-HIGH] ...]
        [--verbose]

It exits 1 when a run fails to start or play, when the robot standing still does not lose, or
when a level's wins fall outside a `--wins` band (`--wins 1:9` is what the level-1 soak test
checks).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LEVEL_COUNT = 6
OUTCOME = re.compile(r"Level (\d+) (completed|failed) after ([0-9.]+) s")


def qa_script(level, autopilot, cap):
    """Opens every level, picks `level` (1-based) from the level selection and plays it."""
    lines = [
        "set-int PolicyAgreed 1",
        f"set-int Level {LEVEL_COUNT}",
        "load ZN_LevelSelection",
        "frames 2",
        "click /Canvas/ModeSelection/Mode1",
        f"click /Canvas/LevelSelection/Levels/{level}",
        "frames 5",
        "expect-scene ZN_Gameplay",
        f"expect-active /Levels/Level{level - 1}",
    ]
    if autopilot:
        lines += ["autopilot on", "frames 2", "expect-active /Robots/Robot0/AIControls"]
    lines += [f"wait {cap}", "quit"]
    return "\n".join(lines) + "\n"


def play(game, level, seed, autopilot, cap):
    """One run: ("won" | "lost" | "undecided" | "error", seconds into the level or None, detail)."""
    work = Path(tempfile.mkdtemp(prefix=f"ladder-{level}-{seed}-"))
    try:
        script = work / "run.qa"
        script.write_text(qa_script(level, autopilot, cap))
        env = dict(os.environ)
        env.setdefault("IRONSTRIDE_CONTENT", str(ROOT / "content"))
        cmd = [str(game), "--headless", "--log-level", "info", "--seed", str(seed),
               "--data-dir", str(work / "data"), "--scene", "ZN_LevelSelection", "--script", str(script)]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        result, tail = None, []
        for line in proc.stdout:
            tail = (tail + [line.rstrip()])[-10:]
            m = OUTCOME.search(line)
            if m and int(m.group(1)) == level:
                result = ("won" if m.group(2) == "completed" else "lost", float(m.group(3)), "")
                proc.kill()  # the outcome is all a run is for: stop it rather than idle on a panel
                break
        proc.stdout.close()
        code = proc.wait()
        if result:
            return result
        if code == 0:
            return ("undecided", None, "")
        return ("error", None, f"exit {code}: " + " | ".join(tail))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def parse_levels(text):
    if "-" in text:
        a, b = text.split("-", 1)
        return list(range(int(a), int(b) + 1))
    return [int(t) for t in text.split(",")]


def median_text(times):
    return f"{statistics.median(times):6.1f} s" if times else "     - "


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=str(ROOT / "build/release/app/ironstride"))
    ap.add_argument("--seeds", type=int, default=10, help="autopilot runs a level, seeds 1..N")
    ap.add_argument("--levels", default=f"1-{LEVEL_COUNT}")
    ap.add_argument("--jobs", type=int, default=4, help="games run at once")
    ap.add_argument("--cap", type=float, default=200.0, help="game seconds a run may last")
    ap.add_argument("--no-stand-still", action="store_true")
    ap.add_argument("--wins", action="append", default=[], metavar="LEVEL:LOW[-HIGH]",
                    help="exit 1 unless the level is won LOW to HIGH times")
    ap.add_argument("--falling", action="store_true",
                    help="exit 1 when a level is won more often than the one before it (level 1 aside)")
    ap.add_argument("--verbose", action="store_true", help="also print every run's outcome")
    args = ap.parse_args()

    game = Path(args.game)
    if not game.is_file():
        sys.exit(f"run_ladder: no game at {game} (build the release preset's ironstride target)")
    levels = parse_levels(args.levels)
    for lv in levels:
        if not 1 <= lv <= LEVEL_COUNT:
            sys.exit(f"run_ladder: --levels: level {lv} is not 1 to {LEVEL_COUNT}")
    seeds = list(range(1, args.seeds + 1))
    jobs = [(lv, s, True) for lv in levels for s in seeds]
    if not args.no_stand_still:
        jobs += [(lv, 1, False) for lv in levels]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = dict(zip(jobs, pool.map(lambda j: play(game, j[0], j[1], j[2], args.cap), jobs)))

    if args.verbose:
        for (lv, s, auto), r in sorted(results.items()):
            when = f" after {r[1]:.1f} s" if r[1] is not None else ""
            print(f"level {lv} seed {s:2} {'autopilot' if auto else 'standing still'}: {r[0]}{when}")
    print(f"Level ladder: {len(seeds)} seeded autopilot runs a level (seeds 1-{len(seeds)})"
          + ("" if args.no_stand_still else ", and one standing still"))
    print("level | wins  | median time to win | lost | undecided | stand still")
    wins_of = {}
    for lv in levels:
        runs = [results[(lv, s, True)] for s in seeds]
        won = [r[1] for r in runs if r[0] == "won"]
        wins_of[lv] = len(won)
        lost = sum(r[0] == "lost" for r in runs)
        undecided = sum(r[0] in ("undecided", "error") for r in runs)
        still = "" if args.no_stand_still else outcome_text(results[(lv, 1, False)])
        print(f"{lv:5} | {len(won):2}/{len(seeds):<2} | {median_text(won):>18} | {lost:4} | {undecided:9} | {still}")
    problems = [f"level {lv} seed {s} ({'autopilot' if auto else 'standing still'}): {r[2]}"
                for (lv, s, auto), r in results.items() if r[0] == "error"]
    if not args.no_stand_still:
        problems += [f"level {lv}: the robot standing still did not lose ({results[(lv, 1, False)][0]})"
                     for lv in levels if results[(lv, 1, False)][0] != "lost"]
    for spec in args.wins:
        lv, low, high = parse_band(spec)
        if lv in wins_of and not low <= wins_of[lv] <= high:
            wanted = f"{low} to {high}" if high < 1 << 30 else f"at least {low}"
            problems.append(f"level {lv} was won {wins_of[lv]} times, not {wanted}")
    if args.falling:
        ranked = [lv for lv in levels if lv > 1]
        problems += [f"level {b} was won more often than level {a} ({wins_of[b]} > {wins_of[a]})"
                     for a, b in zip(ranked, ranked[1:]) if wins_of[b] > wins_of[a]]
    for p in problems:
        print("problem: " + p)
    return 1 if problems else 0


def outcome_text(result):
    return f"{result[0]} after {result[1]:.1f} s" if result[1] is not None else result[0]


def parse_band(spec):
    """"LEVEL:LOW" or "LEVEL:LOW-HIGH" as (level, low, high)."""
    try:
        level, band = spec.split(":")
        low, _, high = band.partition("-")
        return int(level), int(low), int(high) if high else 1 << 30
    except ValueError:
        sys.exit(f"run_ladder: --wins {spec}: expected LEVEL:LOW or LEVEL:LOW-HIGH")


if __name__ == "__main__":
    sys.exit(main())
