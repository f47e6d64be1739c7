#!/usr/bin/env python3
"""The level report: the smart bot plays every level with many seeds in the simulation mode and
docs/levels.md and docs/levels.png tell how the set plays.

    tools/levels/report.py [seeds] [--jobs N] [--levels 1-60]

seeds is the number of seeds per level (20 by default: seeds 1 to 20). Needs the release build of
the desktop host (./run levels builds it first).
"""

import argparse
import concurrent.futures
import datetime
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import play  # noqa: E402
from levels import LEVELS, PAGES  # noqa: E402

DOCS = os.path.join(generate.ROOT, "docs")
SEED_TABLE = os.path.join(generate.ROOT, "tests", "assets", "level_seeds.txt")
GOAL_NAMES = {0: "stars", 1: "cats", 2: "gems"}


def level_facts(number):
    board, goal, level = generate.build(number)
    return {
        "title": LEVELS[number]["title"],
        "teaches": LEVELS[number]["teaches"],
        "goal": "%d %s" % (level["LevelType"]["Number"], GOAL_NAMES[level["LevelType"]["Type"]]),
        "shots": level["BallNumber"],
        "stars": [level["Star"]["star%d" % k] for k in (1, 2, 3)],
        "colours": len(board.plain_keys()),
        "rows": board.depth(),
    }


def summarise(outcomes):
    wins = [o for o in outcomes if o.get("won")]
    played = [o for o in outcomes if "error" not in o]

    def mean(values):
        return statistics.mean(values) if values else 0.0

    return {
        "plays": len(outcomes),
        "errors": len(outcomes) - len(played),
        "win_rate": len(wins) / len(outcomes) if outcomes else 0.0,
        "stars": mean([o["stars"] for o in played]),
        "shots_left": mean([o["shotsLeft"] for o in wins]),
        "shots_used": mean([play.shots_used(o) for o in wins]),
        "score": mean([o["score"] for o in played]),
        "frames": mean([o["frames"] for o in played]),
    }


def falling(values):
    """Whether values fall on the whole: the least-squares slope is below zero and the last value
    is the lowest of the second half."""
    n = len(values)
    if n < 2:
        return True
    mx = (n - 1) / 2
    my = statistics.mean(values)
    slope = sum((i - mx) * (v - my) for i, v in enumerate(values)) / sum((i - mx) ** 2 for i in range(n))
    return slope < 0 and values[-1] <= min(values[n // 2 :]) + 1e-9


def checks(numbers, facts, stats):
    rates = [stats[n]["win_rate"] for n in numbers]
    unwon = [n for n in numbers if stats[n]["win_rate"] == 0]
    quick = [n for n in numbers if not facts[n]["teaches"] and stats[n]["win_rate"] > 0
             and stats[n]["shots_used"] < facts[n]["shots"] / 3]
    pages = sorted({(n - 1) // 6 + 1 for n in numbers})
    flat_pages = [p for p in pages if not falling([stats[n]["win_rate"] for n in numbers if (n - 1) // 6 + 1 == p])]
    page_means = [statistics.mean(stats[n]["win_rate"] for n in numbers if (n - 1) // 6 + 1 == p) for p in pages]
    errors = sum(stats[n]["errors"] for n in numbers)
    return [
        ("every level won by the bot", not unwon, "not won: %s" % unwon if unwon else ""),
        ("win rate falls across each page", not flat_pages, "pages that do not fall: %s" % flat_pages if flat_pages else ""),
        ("win rate falls over the set", falling(page_means) or len(pages) < 2,
         "page means %s" % ", ".join("%.2f" % m for m in page_means)),
        ("no level but a teaching one won with under a third of its shots", not quick,
         "levels: %s" % quick if quick else ""),
        ("every play ran to its end", errors == 0, "%d plays failed" % errors if errors else ""),
    ], page_means, rates


def chart(numbers, stats, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, rate_axis = plt.subplots(figsize=(12, 4.5), dpi=100)
    rates = [100 * stats[n]["win_rate"] for n in numbers]
    stars = [stats[n]["stars"] for n in numbers]
    teaching = [n for n in numbers if LEVELS[n]["teaches"]]
    for page in range(1, 11):
        if page % 2 == 0:
            rate_axis.axvspan(6 * page - 5.5, 6 * page + 0.5, color="#e8f1f7", zorder=0)
    rate_axis.bar(numbers, rates, color=["#f5be2e" if n in teaching else "#2f8fbd" for n in numbers], zorder=2)
    rate_axis.set_ylim(0, 105)
    rate_axis.set_xlim(0.5, max(numbers) + 0.5)
    rate_axis.set_xlabel("level (gold: teaching level; bands: map pages)")
    rate_axis.set_ylabel("bot's win rate (%)", color="#1f6f99")
    star_axis = rate_axis.twinx()
    star_axis.plot(numbers, stars, color="#b0300a", marker="o", markersize=3, linewidth=1.5, zorder=3)
    star_axis.set_ylim(0, 3.15)
    star_axis.set_ylabel("mean stars", color="#b0300a")
    rate_axis.set_title("Quellmoor levels: the smart bot's win rate and mean stars per level")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def write_markdown(numbers, facts, stats, seeds, path):
    results, page_means, rates = checks(numbers, facts, stats)
    plays = sum(stats[n]["plays"] for n in numbers)
    out = ["# Levels", ""]
    out.append("How the %d levels play, measured by the smart bot (`--autoplay smart`) in the simulation mode "
               "(`--simulate`), %d seeds per level (seeds 1 to %d), %d plays in all. Generated by `./run levels` "
               "(tools/levels/report.py) on %s; the levels themselves come from tools/levels/levels.py (see "
               "tools/levels/README.md). The bot plays from a first profile without the skills (bomb, fireball, "
               "rainbow bubble) a new player is given: those are a gift for once, not for every level, and with "
               "them any level is won in its last six shots. A play is won when the level ends with its goal "
               "met and at least one star's score." % (len(numbers), len(seeds), seeds[-1], plays,
                                                         datetime.date.today().isoformat()))
    out += ["", "## Summary", ""]
    out.append("- Mean win rate %.0f%%; lowest %.0f%% (level %d), highest %.0f%%." % (
        100 * statistics.mean(rates), 100 * min(rates), numbers[rates.index(min(rates))], 100 * max(rates)))
    out.append("- Mean stars per play %.2f; mean shots %.1f." % (
        statistics.mean(stats[n]["stars"] for n in numbers), statistics.mean(facts[n]["shots"] for n in numbers)))
    out.append("- Win rate per map page: %s." % ", ".join(
        "%d %s %.0f%%" % (p, PAGES[p], 100 * m) for p, m in zip(sorted({(n - 1) // 6 + 1 for n in numbers}), page_means)))
    for name, ok, detail in results:
        out.append("- %s %s%s" % ("yes:" if ok else "NO:", name, " (%s)" % detail if detail else ""))
    out += ["", "![win rate and mean stars per level](levels.png)", ""]
    out += ["## Per level", "",
            "T marks a teaching level: it brings something new, with guide pages, and leaves room to try it.",
            "Shots left and shots used are means over the won plays; stars, score and frames over all plays.", "",
            "| Level | Title | Introduces | Goal | Shots | Stars at | Win rate | Mean stars | Shots left | Shots used | Mean score | Mean frames |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for n in numbers:
        f, s = facts[n], stats[n]
        if (n - 1) % 6 == 0:
            page = (n - 1) // 6 + 1
            out.append("| **page %d** | **%s** | | | | | | | | | | |" % (page, PAGES[page]))
        out.append("| %d%s | %s | %s | %s | %d | %s | %.0f%% | %.2f | %.1f | %.1f | %.0f | %.0f |" % (
            n, " T" if f["teaches"] else "", f["title"], ", ".join(f["teaches"]) or "", f["goal"], f["shots"],
            " / ".join(str(v) for v in f["stars"]), 100 * s["win_rate"], s["stars"], s["shots_left"],
            s["shots_used"], s["score"], s["frames"]))
    out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))
    return results


def write_seed_table(numbers, results, path, jobs):
    """For the test suite's bot check, which plays the shipped game (its first profile's skills and
    all): each level with the quickest of the report's won seeds that the bot wins there too, so
    the check stays short even in the sanitizer build."""

    def seed_for(n):
        wins = sorted((o for o in results[n] if o.get("won")), key=lambda o: (o["frames"], o["seed"]))
        for outcome in wins:
            if play.play_one(n, outcome["seed"]).get("won"):
                return outcome["seed"]
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        seeds = dict(zip(numbers, pool.map(seed_for, numbers)))
    out = ["# level seed: the smart bot wins the level from this seed (written by ./run levels)"]
    out += ["%d %d" % (n, seeds[n]) for n in numbers if seeds[n] is not None]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    return [n for n in numbers if seeds[n] is None]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("seeds", nargs="?", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--levels", default="1-%d" % len(LEVELS))
    args = parser.parse_args()
    lo, _, hi = args.levels.partition("-")
    numbers = list(range(int(lo), int(hi or lo) + 1))
    seeds = list(range(1, args.seeds + 1))
    if not os.access(play.HOST, os.X_OK):
        raise SystemExit("no desktop host at %s: build the release preset first" % play.HOST)
    stale = generate.stale_files()
    if stale:
        raise SystemExit("the level files are not what tools/levels/levels.py makes: run tools/levels/generate.py")

    def progress(done, total):
        if done % 100 == 0 or done == total:
            print("levels: %d/%d plays" % (done, total), flush=True)

    results = play.play_all(numbers, seeds, jobs=args.jobs, progress=progress)
    facts = {n: level_facts(n) for n in numbers}
    stats = {n: summarise(results[n]) for n in numbers}
    os.makedirs(DOCS, exist_ok=True)
    outcome = write_markdown(numbers, facts, stats, seeds, os.path.join(DOCS, "levels.md"))
    chart(numbers, stats, os.path.join(DOCS, "levels.png"))
    if numbers == sorted(LEVELS):
        missing = write_seed_table(numbers, results, SEED_TABLE, args.jobs)
        if missing:
            print("NO:  no seed the bot wins with the shipped skills for levels %s" % missing)
    for name, ok, detail in outcome:
        print("%s %s%s" % ("yes:" if ok else "NO: ", name, " (%s)" % detail if detail else ""))
    print("wrote docs/levels.md, docs/levels.png and tests/assets/level_seeds.txt")


if __name__ == "__main__":
    main()
