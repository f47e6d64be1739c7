#!/usr/bin/env python3
"""Sets every level's shots and star scores from the human model's play, into tuning.json.

    tools/levels/tune.py [--seeds N] [--jobs N] [--levels 1-60]

The levels are tuned for people: the human model (`--autoplay human`) stands in for them. It plays
the same whatever shots it is given (it plans one shot ahead and never by the shots left), so one
play with far more shots than a level needs tells how many shots each seed's win takes, and with it
the share of seeds a level of S shots is won by, for every S.

1. The probe: the human model plays each level with PROBE_SHOTS shots over the report's seeds (1 to
   40, those `./run levels 40` plays) and as many of its own (from 1001; --seeds). A level's shots
   are the fewest at which its win rate over all of them reaches the curve's (target_win_rate: each
   map page falls from its first level to its last, the pages fall over the set, levels 1 to 5 and
   the teaching levels are won nine times in ten), no fewer than MIN_SHOTS (TEACHING_SHOTS for the
   first five levels and the teaching levels); then, where the
   report's seeds alone would fall outside the bounds the set is held to (a page's last level 35 to
   55 %, levels 1 to 5 at least 90 %, every level at least 30 %), the nearest shots that keep them
   inside.
2. The check: the human model plays with those shots (the shots it has left at the end move its
   score), and again after any level whose wins came out off the mark is set from what it did.
3. The stars, from the last check's scores: one star for every win, three for STAR3_SHARE of the
   human model's wins (the wins over the report's seeds held to 10 to 40 %), two between. A level
   that even its fewest shots leave too easy (the first levels of a page, of few rows) is won on
   points too: its first star's score holds the wins to the target.
Then generate.py writes the levels, and the smart bot must still win every level (./run levels).
Needs the release build of the desktop host.
"""

import argparse
import json
import math
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import play  # noqa: E402
from levels import LEVELS  # noqa: E402

PROBE_SHOTS = 70
REPORT_SEEDS = list(range(1, 41))
FIRST_SEED = 1001
# The fewest shots a level gives: a person needs room to miss.
MIN_SHOTS = 12
# The first five levels and the teaching levels leave room to try the new thing out.
TEACHING_SHOTS = 20
# The first star's score as a share of the lowest score the human model won with.
STAR1_SHARE = 0.5
# The shares of wins that reach two and three stars.
STAR2_SHARE = 0.6
STAR3_SHARE = 0.25
STAR3_BOUNDS = (0.1, 0.4)
# A level won more often than its target by this much at its fewest shots is won on points too.
RATE_SLACK = 0.05
# Checks with the chosen shots: each may set the shots of a level that came out off the mark.
ROUNDS = 2
# A page's last level is won this often, and never outside the bounds.
LAST_RATE = 0.45
LAST_BOUNDS = (0.35, 0.55)
FIRST_LEVELS_RATE = 0.9
LOWEST_RATE = 0.3


def target_win_rate(number):
    """The share of seeds the human model should win: from a page's first level down to its last,
    a page starting lower the later it comes; the first five levels and the teaching levels are
    won nine times in ten or more."""
    page, place = (number - 1) // 6 + 1, (number - 1) % 6 + 1
    if number <= 5:
        return 0.95
    # The last page, the castle, is the set's climax: a step harder than the pages before it.
    first = 0.92 - 0.035 * (page - 1) - (0.06 if page == len(LEVELS) // 6 else 0.0)
    rate = first - (first - LAST_RATE) * (place - 1) / 5.0
    return max(rate, 0.9) if LEVELS[number]["teaches"] else rate


def teaching(number):
    """Whether number brings something new (the first five levels all do)."""
    return number <= 5 or bool(LEVELS[number]["teaches"])


def bounds(number):
    """The win rates over the report's seeds the set is held to."""
    if number % 6 == 0:
        return LAST_BOUNDS
    if number <= 5:
        return (FIRST_LEVELS_RATE, 1.0)
    return (LOWEST_RATE, 1.0)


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


def run(numbers, tuning, seeds, jobs, label, player="human"):
    resources = play.resources_with_levels(level_texts(numbers, tuning))

    def progress(done, total):
        if done % 500 == 0 or done == total:
            print("  %s: %d/%d plays" % (label, done, total), flush=True)

    try:
        return play.play_all(numbers, seeds, jobs=jobs, resources=resources, progress=progress, player=player)
    finally:
        if resources:
            shutil.rmtree(resources)


def needed(outcome, shots):
    """The shots a play given shots needed to win, or None when it was not won."""
    return shots - outcome["shotsLeft"] if outcome.get("won") else None


def rate_with(needs, shots):
    """The share of plays a level of shots wins, from the shots each play needed (None: never)."""
    return sum(1 for n in needs if n is not None and n <= shots) / len(needs)


def choose_shots(number, needs, report_needs, ceiling=1.0):
    """The fewest shots (at least MIN_SHOTS) at which needs reach the level's target, moved to the
    nearest that holds the report's seeds inside the level's bounds and at or under ceiling (the
    level before it on the page: the rate falls along a page), if any does."""
    target = target_win_rate(number)
    most = max([n for n in needs if n is not None] or [PROBE_SHOTS])
    fewest = TEACHING_SHOTS if teaching(number) else MIN_SHOTS
    shots = next((s for s in range(fewest, most + 1) if rate_with(needs, s) >= target), most)
    shots = max(shots, fewest)
    low, high = bounds(number)
    inside = [s for s in range(fewest, PROBE_SHOTS + 1) if low <= rate_with(report_needs, s) <= high]
    falling = [s for s in inside if rate_with(report_needs, s) <= ceiling]
    choices = falling or inside
    if choices and shots not in choices:
        shots = min(choices, key=lambda s: (abs(s - shots), s))
    return shots


def share_at(threshold, values):
    return sum(1 for v in values if v >= threshold) / len(values) if values else 0.0


def choose_star1(number, outcomes, report_outcomes):
    """The first star's score: well under every win's, unless the level is won too often even at
    its fewest shots; then the score that holds its wins to the target (the report's seeds inside
    the level's bounds), a level won on points as well as on its goal."""
    scores = sorted(o["score"] for o in outcomes if o.get("won"))
    plain = max(100, int(scores[0] * STAR1_SHARE) // 100 * 100)
    target = target_win_rate(number)
    # A player trying something new does not lose on points.
    if teaching(number) or len(scores) / len(outcomes) <= target + RATE_SLACK:
        return plain
    every = [o["score"] if o.get("won") else -1 for o in outcomes]
    report = [o["score"] if o.get("won") else -1 for o in report_outcomes]
    low, high = bounds(number)
    candidates = [t for t in range(plain, scores[-1] + 100, 100)]
    inside = [t for t in candidates if low <= share_at(t, report) <= high] or candidates
    return min(inside, key=lambda t: (abs(share_at(t, every) - target), t))


def choose_stars(number, outcomes, report_outcomes):
    if not any(o.get("won") for o in outcomes):
        return None
    star1 = choose_star1(number, outcomes, report_outcomes)
    scores = sorted(o["score"] for o in outcomes if o.get("won") and o["score"] >= star1)
    report = [o["score"] for o in report_outcomes if o.get("won") and o["score"] >= star1]
    star3 = quantile(scores, 1 - STAR3_SHARE) // 100 * 100
    low, high = STAR3_BOUNDS
    if report and not low <= share_at(star3, report) <= high:
        # The nearest threshold (in hundreds) that holds the report's seeds inside the bounds.
        candidates = [t for t in range(star1 + 200, max(scores) + 200, 100) if low <= share_at(t, report) <= high]
        if candidates:
            star3 = min(candidates, key=lambda t: abs(t - star3))
    star2 = max(star1 + 100, min(quantile(scores, 1 - STAR2_SHARE) // 100 * 100, star3 - 100))
    star3 = max(star3, star2 + 100)
    return [star1, star2, star3]


def parse_levels(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=60, help="seeds of its own besides the report's 40")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--levels", default="1-%d" % len(LEVELS))
    parser.add_argument("--probe", metavar="FILE",
                        help="keep the probe's plays in FILE and take them from there when it holds the same "
                             "levels and seeds (the levels' boards unchanged): the shots and stars again, quickly")
    args = parser.parse_args()
    numbers = parse_levels(args.levels)
    seeds = REPORT_SEEDS + list(range(FIRST_SEED, FIRST_SEED + args.seeds))
    tuning = generate.load_tuning()

    def split(outcomes, shots):
        needs = [needed(o, shots) for o in outcomes]
        report = [needed(o, shots) for o in outcomes if o["seed"] in REPORT_SEEDS]
        return needs, report

    probed = None
    if args.probe and os.path.exists(args.probe):
        with open(args.probe) as f:
            saved = json.load(f)
        if saved.get("seeds") == seeds and saved.get("levels") == numbers and saved.get("shots") == PROBE_SHOTS:
            probed = {int(k): v for k, v in saved["outcomes"].items()}
            print("probe: the plays of %s" % args.probe)
    if probed is None:
        probe = {str(n): {"shots": PROBE_SHOTS, "stars": [1, 2, 3]} for n in numbers}
        probed = run(numbers, probe, seeds, args.jobs, "probe")
        if args.probe:
            with open(args.probe, "w") as f:
                json.dump({"seeds": seeds, "levels": numbers, "shots": PROBE_SHOTS, "outcomes": probed}, f)
    chosen = {}
    ceiling = 1.0
    for n in numbers:
        needs, report = split(probed[n], PROBE_SHOTS)
        shots = choose_shots(n, needs, report, 1.0 if n % 6 == 1 else ceiling)
        ceiling = rate_with(report, shots)
        chosen[str(n)] = {"shots": shots, "stars": [1, 2, 3]}
        print("level %2d: target %.0f%%, %d shots: won %.0f%% (the report's seeds %.0f%%)" % (
            n, 100 * target_win_rate(n), shots, 100 * rate_with(needs, shots), 100 * rate_with(report, shots)))

    for round in range(1, ROUNDS + 1):
        checked = run(numbers, chosen, seeds, args.jobs, "check %d" % round)
        moved = []
        for n in numbers:
            shots = chosen[str(n)]["shots"]
            outcomes = checked[n]
            wins = [o for o in outcomes if o.get("won")]
            report_wins = [o for o in wins if o["seed"] in REPORT_SEEDS]
            rate, report_rate = len(wins) / len(outcomes), len(report_wins) / len(REPORT_SEEDS)
            low, high = bounds(n)
            off = not low <= report_rate <= high
            if off and round < ROUNDS:
                # The wins of this check with their shots, and the probe's needs for the seeds lost.
                probe_needs, _ = split(probed[n], PROBE_SHOTS)
                needs = [needed(o, shots) if o.get("won") else (p if p is not None and p > shots else None)
                         for o, p in zip(outcomes, probe_needs)]
                report = [v for v, o in zip(needs, outcomes) if o["seed"] in REPORT_SEEDS]
                chosen[str(n)]["shots"] = choose_shots(n, needs, report)
                moved.append(n)
            print("level %2d: %d shots, won %.0f%% (the report's seeds %.0f%%)%s" % (
                n, shots, 100 * rate, 100 * report_rate, " -> %d shots" % chosen[str(n)]["shots"] if n in moved else ""))
        if not moved:
            break

    for n in numbers:
        report_outcomes = [o for o in checked[n] if o["seed"] in REPORT_SEEDS]
        stars = choose_stars(n, checked[n], report_outcomes)
        if stars is None:
            raise SystemExit("level %d: no win with %d shots" % (n, chosen[str(n)]["shots"]))
        tuning[str(n)] = {"shots": chosen[str(n)]["shots"], "stars": stars}
        print("level %2d: %d shots, stars %s" % (n, tuning[str(n)]["shots"], stars))

    with open(generate.TUNING, "w") as f:
        json.dump({k: tuning[k] for k in sorted(tuning, key=int)}, f, indent=1)
        f.write("\n")
    print("wrote %d files" % generate.write_all())


if __name__ == "__main__":
    main()
