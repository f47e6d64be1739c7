#!/usr/bin/env python3
"""Sets every level's shots and star scores from the smart bot's play, into tuning.json.

    tools/levels/tune.py [--seeds N] [--jobs N] [--levels 1-60]

Passes over seeds of its own (not the report's, so the report measures rather than repeats):
1. With far more shots than any level needs, the bot plays each level; the shots it used to win
   give the level's first shots: every seed's win for a teaching level, and a share of the seeds
   that falls along each map page and over the set for the others (the win-rate curve below).
2. The bot plays with those shots, and again with what that play says: a bot short of shots
   spends its skills, so it needs fewer than it used with shots to spare. Each play shows how many
   shots each seed's win needed (the shots less those left), and the level takes the share of
   seeds the curve wants of them; a level won too rarely gets more.
3. The last play's scores set the stars: one star for every win, two and three for fewer wins the
   later the level.
Then generate.py writes the levels. Needs the release build of the desktop host.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import play  # noqa: E402
from levels import LEVELS  # noqa: E402

PROBE_SHOTS = 60
FIRST_SEED = 1001
# Teaching levels leave room to try the new thing out.
TEACHING_SHOTS = 15
# The first star's score as a share of the lowest score the bot won with.
STAR1_SHARE = 0.5
# The fewest shots a level gives.
MIN_SHOTS = 6
# Plays with the level's own shots: each sets the shots of the next, the last one the stars.
ROUNDS = 3


def target_win_rate(number):
    """The share of seeds the bot should win: falling along a page (its last level lowest) and from
    page to page; teaching levels are won every time."""
    if LEVELS[number]["teaches"]:
        return 1.0
    page, place = (number - 1) // 6 + 1, (number - 1) % 6 + 1
    # The last page, the castle, is the set's climax: a step harder than the pages before it.
    final = 0.06 if page == len(LEVELS) // 6 else 0.0
    return 0.97 - 0.04 * (page - 1) - 0.05 * (place - 1) - (0.12 if place == 6 else 0.0) - final


def star_shares(number):
    """The shares of wins that reach two and three stars: fewer the later the level."""
    progress = (number - 1) / 59.0
    return 0.75 - 0.3 * progress, 0.35 - 0.2 * progress


def quantile(values, share):
    """The smallest value at or above which share of values lie, by rank."""
    ordered = sorted(values)
    rank = min(len(ordered) - 1, max(0, math.ceil(share * len(ordered)) - 1))
    return ordered[rank]


def level_texts(numbers, tuning):
    saved = generate.load_tuning
    generate.load_tuning = lambda: tuning
    try:
        return {n: generate.level_text(generate.build(n)[2]) for n in numbers}
    finally:
        generate.load_tuning = saved


def run(numbers, tuning, seeds, jobs, label):
    resources = play.resources_with_levels(level_texts(numbers, tuning))

    def progress(done, total):
        if done % 50 == 0 or done == total:
            print("  %s: %d/%d plays" % (label, done, total), flush=True)

    try:
        return play.play_all(numbers, seeds, jobs=jobs, resources=resources, progress=progress)
    finally:
        if resources:
            import shutil

            shutil.rmtree(resources)


def choose_shots(number, outcomes):
    used = [play.shots_used(o) for o in outcomes if o.get("won")]
    if not used:
        raise SystemExit("level %d: the bot won no seed even with %d shots" % (number, PROBE_SHOTS))
    target = target_win_rate(number)
    if LEVELS[number]["teaches"]:
        return max(TEACHING_SHOTS, int(math.ceil(max(used) * 1.25)) + 2), used
    # Seeds the bot could not win count as needing more than any budget.
    needed = used + [10 ** 6] * (len(outcomes) - len(used))
    shots = quantile(needed, target)
    if shots >= 10 ** 6:
        shots = max(used)
    return max(shots, MIN_SHOTS), used


def refine_shots(number, shots, outcomes):
    """The shots of a level whose bot played outcomes with shots: each win needed the shots it had
    less those left; a level won by too few of the seeds gets an eighth more."""
    if LEVELS[number]["teaches"]:
        return shots
    target = target_win_rate(number)
    needed = sorted(shots - o["shotsLeft"] if o.get("won") else 10 ** 6 for o in outcomes)
    wins = sum(1 for o in outcomes if o.get("won"))
    if wins < target * len(outcomes) - 1:
        return shots + max(1, shots // 8)
    return max(MIN_SHOTS, min(shots, quantile(needed, target)))


def choose_stars(number, outcomes):
    scores = [o["score"] for o in outcomes if o.get("won")]
    if not scores:
        return None
    two, three = star_shares(number)
    # A level ended with fewer points than one star is lost, so the first star lies well under
    # every win's score: a seed of the report's that the bot wins must not lose on points.
    star1 = max(100, int(min(scores) * STAR1_SHARE) // 100 * 100)
    star2 = max(star1 + 500, quantile(scores, 1 - two) // 500 * 500)
    star3 = max(star2 + 500, quantile(scores, 1 - three) // 500 * 500)
    return [star1, star2, star3]


def parse_levels(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=40)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--levels", default="1-%d" % len(LEVELS))
    args = parser.parse_args()
    numbers = parse_levels(args.levels)
    seeds = list(range(FIRST_SEED, FIRST_SEED + args.seeds))
    tuning = generate.load_tuning()

    probe = {str(n): {"shots": PROBE_SHOTS, "stars": [1, 2, 3]} for n in numbers}
    probed = run(numbers, probe, seeds, args.jobs, "shots")
    chosen = {}
    for n in numbers:
        shots, used = choose_shots(n, probed[n])
        chosen[str(n)] = {"shots": shots, "stars": [1, 2, 3]}
        print("level %2d: won %2d/%d with %d shots, used %d-%d -> %d shots" % (
            n, len(used), len(seeds), PROBE_SHOTS, min(used), max(used), shots))

    for round in range(1, ROUNDS + 1):
        scored = run(numbers, chosen, seeds, args.jobs, "round %d" % round)
        if round == ROUNDS:
            break
        for n in numbers:
            old = chosen[str(n)]["shots"]
            chosen[str(n)]["shots"] = refine_shots(n, old, scored[n])
            wins = sum(1 for o in scored[n] if o.get("won"))
            print("level %2d: won %2d/%d with %d shots -> %d shots" % (n, wins, len(seeds), old, chosen[str(n)]["shots"]))

    for n in numbers:
        stars = choose_stars(n, scored[n])
        if stars is None:
            raise SystemExit("level %d: no win with %d shots" % (n, chosen[str(n)]["shots"]))
        wins = sum(1 for o in scored[n] if o.get("won"))
        tuning[str(n)] = {"shots": chosen[str(n)]["shots"], "stars": stars}
        print("level %2d: %d shots, won %2d/%d, stars %s" % (n, tuning[str(n)]["shots"], wins, len(seeds), stars))

    with open(generate.TUNING, "w") as f:
        json.dump({k: tuning[k] for k in sorted(tuning, key=int)}, f, indent=1)
        f.write("\n")
    print("wrote %d files" % generate.write_all())


if __name__ == "__main__":
    main()
