#!/usr/bin/env python3
"""Records again what the test suite replays, after a deliberate change to the game's play:

    ./run rerecord [--keep-seeds]

1. every recorded game of tests/host/replays/ (NAME.txt), by the command of its first line;
2. the lists of their random draws (NAME.draws, for the replays that have one);
3. the seed table tests/assets/level_seeds.txt: for each level the seed it has if the smart bot
   still wins from it, else the quickest win of seeds 1 to 20 (--keep-seeds leaves the table alone).

Needs the release build (./run rerecord builds it). Look at `git diff` afterwards: a recording that
changed where nothing should have is a fault, not a new recording.
"""

import argparse
import concurrent.futures
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import play  # noqa: E402
import report  # noqa: E402

ROOT = play.ROOT
REPLAYS = os.path.join(ROOT, "tests", "host", "replays")
# The replays play their own fixed levels (tests/CMakeLists.txt, "Recorded games").
REPLAY_LEVELS = {1: "game_level_1.json", 6: "game_level_4.json", 10: "one_shot.json"}
SEARCH_SEEDS = range(1, 21)


def replay_resources(folder):
    levels = ";".join("%d=%s" % (n, os.path.join(REPLAYS, "levels", name)) for n, name in REPLAY_LEVELS.items())
    subprocess.run(["cmake", "-DRESOURCES=" + play.RESOURCES, "-DOUT=" + folder, "-DLEVELS=" + levels,
                    "-P", os.path.join(ROOT, "tests", "host", "walk_resources.cmake")], check=True,
                   stdout=subprocess.DEVNULL)


def record_replay(path, resources):
    """Records the replay at path again by its first line's command; keeps that line."""
    with open(path) as f:
        first = f.readline().rstrip("\n")
    prefix = "# Recorded with: quellmoor "
    if not first.startswith(prefix):
        raise SystemExit("%s: its first line does not say how it was recorded" % path)
    with tempfile.TemporaryDirectory(prefix="quellmoor-rerecord-") as home:
        command = first[len(prefix):].replace("<replay resources>", shlex.quote(resources))
        command = command.replace("<fresh folder>", shlex.quote(os.path.join(home, "user")))
        words = shlex.split(command)
        # FILE after --record is the new recording; any other FILE (a --result) is thrown away.
        args = [(os.path.join(home, "replay.txt") if words[i - 1] == "--record" else os.path.join(home, "out"))
                if word == "FILE" else word for i, word in enumerate(words)]
        run = subprocess.run([play.HOST] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             cwd=ROOT)
        recorded = os.path.join(home, "replay.txt")
        if not os.path.exists(recorded):
            raise SystemExit("%s: the recording failed (exit %d): %s" % (path, run.returncode, run.stderr[-500:]))
        with open(recorded) as f:
            text = f.read()
    with open(path, "w") as f:
        f.write(first + "\n" + text)


def record_draws(replay, resources):
    draws = replay[: -len(".txt")] + ".draws"
    with tempfile.TemporaryDirectory(prefix="quellmoor-draws-") as home:
        subprocess.run([play.HOST, "--simulate", "--resources", resources, "--user-data", os.path.join(home, "user"),
                        "--replay", replay, "--draws", draws], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(draws):
        raise SystemExit("%s: no draw list written" % draws)


def reseed(jobs):
    """The seed table again: each level keeps its seed while the bot wins from it."""
    old = report.read_seed_table()

    def seed_for(level):
        if level in old and play.play_one(level, old[level]).get("won"):
            return old[level]
        wins = [o for o in (play.play_one(level, s) for s in SEARCH_SEEDS) if o.get("won")]
        return min(wins, key=lambda o: (o["frames"], o["seed"]))["seed"] if wins else None

    levels = sorted(report.LEVELS)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        seeds = dict(zip(levels, pool.map(seed_for, levels)))
    lost = [n for n in levels if seeds[n] is None]
    if lost:
        # The bot check would fail on a level the table lacks: the table stays as it was.
        raise SystemExit("NO: the bot wins no seed of 1 to 20 for levels %s; the seed table is left as it was" % lost)
    out = ["# level seed: the smart bot wins the level from this seed (written by ./run levels)"]
    out += ["%d %d" % (n, seeds[n]) for n in levels]
    with open(report.SEED_TABLE, "w") as f:
        f.write("\n".join(out) + "\n")
    changed = [n for n in levels if seeds[n] != old.get(n)]
    print("seed table: %d levels, new seeds for %s" % (len(levels), changed or "none"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--keep-seeds", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    if not os.access(play.HOST, os.X_OK):
        raise SystemExit("no desktop host at %s: build the release preset first" % play.HOST)
    with tempfile.TemporaryDirectory(prefix="quellmoor-replay-resources-") as resources:
        replay_resources(resources)
        for name in sorted(os.listdir(REPLAYS)):
            if name.endswith(".txt"):
                path = os.path.join(REPLAYS, name)
                record_replay(path, resources)
                if os.path.exists(path[: -len(".txt")] + ".draws"):
                    record_draws(path, resources)
                print("recorded %s" % os.path.relpath(path, ROOT))
    if not args.keep_seeds:
        reseed(args.jobs)


if __name__ == "__main__":
    main()
