#!/usr/bin/env python3
"""The level report: the smart bot and the human model play every level with many seeds in the
simulation mode, and docs/levels.md and docs/levels.png tell how the set plays.

    tools/levels/report.py [seeds] [--jobs N] [--levels 1-60] [--players smart,human]

seeds is the number of seeds per level and player (20 by default: seeds 1 to 20). The whole set
played by both players writes the report, its chart and the test suite's seed table into
build/levels/, or with --update into docs/levels.md, docs/levels.png and
tests/assets/level_seeds.txt (a table that would lack a level is never written); a part of it
(fewer levels or one player) prints its figures only: `--levels 6 --players human` estimates how
hard level 6 is for people. Needs the release build of the desktop host (./run levels builds it).
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import play  # noqa: E402
from levels import LEVELS, PAGES  # noqa: E402

DOCS = os.path.join(generate.ROOT, "docs")
OUT = os.path.join(generate.ROOT, "build", "levels")  # where a report goes unless --update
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
        "three_stars": sum(1 for o in wins if o["stars"] >= 3) / len(wins) if wins else 0.0,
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


def page_of(number):
    return (number - 1) // 6 + 1


def checks(numbers, facts, stats):
    """The report's checks: the smart bot wins every level, and the set is shaped for the human
    model (the figures the levels are tuned to; tools/levels/tune.py)."""
    smart, human = stats["smart"], stats["human"]
    rates = [human[n]["win_rate"] for n in numbers]
    pages = sorted({page_of(n) for n in numbers})
    on_page = {p: [n for n in numbers if page_of(n) == p] for p in pages}
    unwon = [n for n in numbers if smart[n]["win_rate"] == 0]
    shots = sorted(facts[n]["shots"] for n in numbers)
    few_shots = [n for n in numbers if facts[n]["shots"] < 12]
    first = [n for n in numbers if n <= 5 and human[n]["win_rate"] < 0.9]
    low = [n for n in numbers if human[n]["win_rate"] < 0.3]
    last = [on_page[p][-1] for p in pages if len(on_page[p]) == 6]
    off_last = [n for n in last if not 0.35 <= human[n]["win_rate"] <= 0.55]
    flat_pages = [p for p in pages if not falling([human[n]["win_rate"] for n in on_page[p]])]
    page_means = [statistics.mean(human[n]["win_rate"] for n in on_page[p]) for p in pages]
    stars_off = [n for n in numbers if human[n]["win_rate"] > 0 and not 0.1 <= human[n]["three_stars"] <= 0.4]
    quick = [n for n in numbers if not facts[n]["teaches"] and human[n]["win_rate"] > 0
             and human[n]["shots_used"] < facts[n]["shots"] / 3]
    errors = sum(stats[p][n]["errors"] for p in stats for n in numbers)
    median = statistics.median(shots)
    return [
        ("every level won by the smart bot", not unwon, "not won: %s" % unwon if unwon else ""),
        ("every level gives 12 shots or more, the median level 20 or more", not few_shots and median >= 20,
         "median %g%s" % (median, ", fewer than 12: %s" % few_shots if few_shots else "")),
        ("the human model wins levels 1 to 5 at least 90% of the time", not first,
         "below: %s" % first if first else ""),
        ("the human model wins every level at least 30% of the time", not low, "below: %s" % low if low else ""),
        ("the human model wins each page's last level 35% to 55% of the time", not off_last,
         "outside: %s" % ", ".join("%d (%.0f%%)" % (n, 100 * human[n]["win_rate"]) for n in off_last)
         if off_last else ""),
        ("the human model's win rate falls across each page", not flat_pages,
         "pages that do not fall: %s" % flat_pages if flat_pages else ""),
        ("the human model's win rate falls over the set", falling(page_means) or len(pages) < 2,
         "page means %s" % ", ".join("%.2f" % m for m in page_means)),
        ("the human model earns three stars on 10% to 40% of its wins on every level", not stars_off,
         "outside: %s" % ", ".join("%d (%.0f%%)" % (n, 100 * human[n]["three_stars"]) for n in stars_off)
         if stars_off else ""),
        ("no level but a teaching one won by the human model with under a third of its shots", not quick,
         "levels: %s" % quick if quick else ""),
        ("every play ran to its end", errors == 0, "%d plays failed" % errors if errors else ""),
    ], page_means, rates


def planning_cost():
    """The human model's and the smart bot's planning time per shot from bench_human, in ms by level;
    None when the benchmark is not built."""
    bench = os.path.join(play.BUILD, "bench", "bench_human")
    if not os.access(bench, os.X_OK):
        return None
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=0.2"], capture_output=True,
                         text=True)
    try:
        results = json.loads(run.stdout)["benchmarks"]
    except (ValueError, KeyError):
        return None
    cost = {}
    for b in results:
        name, _, level = b["name"].partition("/")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        cost.setdefault(name, {})[int(level)] = b["real_time"] * scale
    return cost


def chart(numbers, stats, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, rate_axis = plt.subplots(figsize=(12, 4.8), dpi=100)
    human = [100 * stats["human"][n]["win_rate"] for n in numbers]
    smart = [100 * stats["smart"][n]["win_rate"] for n in numbers]
    teaching = [n for n in numbers if LEVELS[n]["teaches"]]
    for page in range(1, 11):
        if page % 2 == 0:
            rate_axis.axvspan(6 * page - 5.5, 6 * page + 0.5, color="#e8f1f7", zorder=0)
    rate_axis.bar(numbers, human, color=["#f5be2e" if n in teaching else "#2f8fbd" for n in numbers], zorder=2,
                  label="human model's win rate")
    rate_axis.plot(numbers, smart, color="#333333", marker="_", markersize=9, linestyle="none", zorder=4,
                   label="smart bot's win rate")
    rate_axis.axhspan(35, 55, xmin=0, xmax=1, color="#9fd49f", alpha=0.25, zorder=1)
    rate_axis.set_ylim(0, 105)
    rate_axis.set_xlim(0.5, max(numbers) + 0.5)
    rate_axis.set_xlabel("level (gold: teaching level; bands: map pages; green: a page's last level's target)")
    rate_axis.set_ylabel("win rate (%)", color="#1f6f99")
    star_axis = rate_axis.twinx()
    star_axis.plot(numbers, [stats["human"][n]["stars"] for n in numbers], color="#b0300a", marker="o",
                   markersize=3, linewidth=1.5, zorder=3, label="human model's mean stars")
    star_axis.plot(numbers, [stats["smart"][n]["stars"] for n in numbers], color="#b0300a", linestyle=":",
                   linewidth=1.2, zorder=3, label="smart bot's mean stars")
    star_axis.set_ylim(0, 3.15)
    star_axis.set_ylabel("mean stars", color="#b0300a")
    handles = rate_axis.get_legend_handles_labels()
    more = star_axis.get_legend_handles_labels()
    rate_axis.legend(handles[0] + more[0], handles[1] + more[1], loc="lower left", fontsize=8, ncol=4)
    rate_axis.set_title("Quellmoor levels: the human model's and the smart bot's win rate and mean stars")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def write_markdown(numbers, facts, stats, seeds, cost, path):
    results, page_means, rates = checks(numbers, facts, stats)
    human, smart = stats["human"], stats["smart"]
    plays = sum(stats[p][n]["plays"] for p in stats for n in numbers)
    out = ["# Levels", ""]
    out.append("How the %d levels play, measured by two players in the simulation mode (`--simulate`), %d seeds "
               "per level and player (seeds 1 to %d), %d plays in all: the human model (`--autoplay human`: it "
               "plans one shot ahead over direct shots and single banks, picks among its best few shots with "
               "some chance and aims with a finger's error; `docs/host.md`), which the levels' shots and stars "
               "are tuned to, and the smart bot (`--autoplay smart`), which must win every level. Generated by "
               "`./run levels` (tools/levels/report.py) on %s; the levels themselves come from "
               "tools/levels/levels.py (see tools/levels/README.md). Both play from a first profile without the "
               "skills (bomb, fireball, rainbow bubble) a new player is given: those are a gift for once, not for "
               "every level. A play is won when the level ends with its goal met and at least one star's score."
               % (len(numbers), len(seeds), seeds[-1], plays, datetime.date.today().isoformat()))
    out += ["", "## Summary", ""]
    out.append("- The human model's mean win rate %.0f%%; lowest %.0f%% (level %d), highest %.0f%%." % (
        100 * statistics.mean(rates), 100 * min(rates), numbers[rates.index(min(rates))], 100 * max(rates)))
    out.append("- The smart bot's mean win rate %.0f%%; lowest %.0f%%." % (
        100 * statistics.mean(smart[n]["win_rate"] for n in numbers), 100 * min(smart[n]["win_rate"] for n in numbers)))
    shots = [facts[n]["shots"] for n in numbers]
    out.append("- Shots per level: fewest %d, median %g, mean %.1f, most %d." % (
        min(shots), statistics.median(shots), statistics.mean(shots), max(shots)))
    out.append("- Mean stars per play: the human model %.2f, the smart bot %.2f." % (
        statistics.mean(human[n]["stars"] for n in numbers), statistics.mean(smart[n]["stars"] for n in numbers)))
    out.append("- The human model's win rate per map page: %s." % ", ".join(
        "%d %s %.0f%%" % (p, PAGES[p], 100 * m) for p, m in zip(sorted({page_of(n) for n in numbers}), page_means)))
    if cost:
        out.append("- Planning a shot (bench/bench_human, release build, the opening field of levels %s): the human "
                   "model %s ms, the smart bot %s ms." % (
                       ", ".join(str(k) for k in sorted(cost.get("BM_HumanPlansAShot", {}))),
                       " / ".join("%.2f" % v for _, v in sorted(cost.get("BM_HumanPlansAShot", {}).items())),
                       " / ".join("%.2f" % v for _, v in sorted(cost.get("BM_SmartPlansAShot", {}).items()))))
    for name, ok, detail in results:
        out.append("- %s %s%s" % ("yes:" if ok else "NO:", name, " (%s)" % detail if detail else ""))
    out += ["", "![win rates and mean stars per level](levels.png)", ""]
    out += ["## Per level", "",
            "T marks a teaching level: it brings something new, with guide pages, and leaves room to try it.",
            "Shots used are means over the won plays; stars and score over all plays; three-star wins are the "
            "share of the human model's wins that earned three stars.", "",
            "| Level | Title | Introduces | Goal | Shots | Stars at | Human win rate | Human stars | Human shots used "
            "| Three-star wins | Human score | Smart win rate | Smart stars | Smart shots used |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for n in numbers:
        f, h, b = facts[n], human[n], smart[n]
        if (n - 1) % 6 == 0:
            page = page_of(n)
            out.append("| **page %d** | **%s** | | | | | | | | | | | | |" % (page, PAGES[page]))
        out.append("| %d%s | %s | %s | %s | %d | %s | %.0f%% | %.2f | %.1f | %.0f%% | %.0f | %.0f%% | %.2f | %.1f |" % (
            n, " T" if f["teaches"] else "", f["title"], ", ".join(f["teaches"]) or "", f["goal"], f["shots"],
            " / ".join(str(v) for v in f["stars"]), 100 * h["win_rate"], h["stars"], h["shots_used"],
            100 * h["three_stars"], h["score"], 100 * b["win_rate"], b["stars"], b["shots_used"]))
    out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))
    return results


def print_figures(numbers, facts, stats, seeds, seconds):
    """The figures of a part of the set, for a quick look: one line per level and player."""
    print("%d seeds per level and player (seeds 1 to %d), %.1f s" % (len(seeds), seeds[-1], seconds))
    for n in numbers:
        for player in sorted(stats):
            s = stats[player][n]
            print("level %2d %-5s: won %3.0f%%, stars %.2f, shots used %.1f of %d, three-star wins %.0f%%" % (
                n, player, 100 * s["win_rate"], s["stars"], s["shots_used"], facts[n]["shots"],
                100 * s["three_stars"]))


def read_seed_table(path=SEED_TABLE):
    """The seed table as {level: seed}; empty when there is none."""
    seeds = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and all(p.isdigit() for p in parts):
                    seeds[int(parts[0])] = int(parts[1])
    return seeds


def write_seed_table(numbers, results, path, jobs):
    """For the test suite's bot check, which plays the shipped game (its first profile's skills and
    all): each level keeps the seed the committed table gives it while the bot still wins from it,
    else takes the quickest of the report's won seeds that the bot wins there too, so the check stays
    short even in the sanitizer build. A table that would lack a level is not written (the check
    would fail on it): the levels without a seed are returned."""
    committed = read_seed_table()

    def seed_for(n):
        if n in committed and play.play_one(n, committed[n]).get("won"):
            return committed[n]
        wins = sorted((o for o in results[n] if o.get("won")), key=lambda o: (o["frames"], o["seed"]))
        for outcome in wins:
            if play.play_one(n, outcome["seed"]).get("won"):
                return outcome["seed"]
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        seeds = dict(zip(numbers, pool.map(seed_for, numbers)))
    missing = [n for n in numbers if seeds[n] is None]
    if not missing:
        out = ["# level seed: the smart bot wins the level from this seed (written by ./run levels)"]
        out += ["%d %d" % (n, seeds[n]) for n in numbers]
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("seeds", nargs="?", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--levels", default="1-%d" % len(LEVELS))
    parser.add_argument("--players", default=",".join(play.PLAYERS))
    parser.add_argument("--update", action="store_true",
                        help="write the committed report, chart and seed table instead of build/levels/")
    args = parser.parse_args()
    lo, _, hi = args.levels.partition("-")
    numbers = list(range(int(lo), int(hi or lo) + 1))
    seeds = list(range(1, args.seeds + 1))
    players = [p for p in args.players.split(",") if p]
    unknown = [p for p in players if p not in play.PLAYERS]
    if unknown or not players:
        raise SystemExit("--players takes %s, got %s" % (" and ".join(play.PLAYERS), args.players))
    if not os.access(play.HOST, os.X_OK):
        raise SystemExit("no desktop host at %s: build the release preset first" % play.HOST)
    stale = generate.stale_files()
    if stale:
        raise SystemExit("the level files are not what tools/levels/levels.py makes: run tools/levels/generate.py")

    def progress(done, total):
        if done % 200 == 0 or done == total:
            print("levels: %d/%d plays" % (done, total), flush=True)

    started = time.monotonic()
    results = {p: play.play_all(numbers, seeds, jobs=args.jobs, progress=progress, player=p) for p in players}
    seconds = time.monotonic() - started
    facts = {n: level_facts(n) for n in numbers}
    stats = {p: {n: summarise(results[p][n]) for n in numbers} for p in players}
    if numbers != sorted(LEVELS) or sorted(players) != sorted(play.PLAYERS):
        print_figures(numbers, facts, stats, seeds, seconds)
        return
    # A report from a few seeds is a look, not the set's record: the committed files change only
    # when asked.
    docs, seed_table = (DOCS, SEED_TABLE) if args.update else (OUT, os.path.join(OUT, "level_seeds.txt"))
    os.makedirs(docs, exist_ok=True)
    written = [os.path.join(docs, "levels.md"), os.path.join(docs, "levels.png")]
    outcome = write_markdown(numbers, facts, stats, seeds, planning_cost(), written[0])
    chart(numbers, stats, written[1])
    missing = write_seed_table(numbers, results["smart"], seed_table, args.jobs)
    if missing:
        print("NO:  no seed the bot wins with the shipped skills for levels %s: %s left as it was" % (
            missing, os.path.relpath(seed_table, generate.ROOT)))
    else:
        written.append(seed_table)
    for name, ok, detail in outcome:
        print("%s %s%s" % ("yes:" if ok else "NO: ", name, " (%s)" % detail if detail else ""))
    print("%d plays in %.0f s; wrote %s%s" % (
        sum(len(v) for r in results.values() for v in r.values()), seconds,
        ", ".join(os.path.relpath(w, generate.ROOT) for w in written),
        "" if args.update else " (./run levels SEEDS --update writes the committed ones)"))
    if missing:
        raise SystemExit(1)


if __name__ == "__main__":
    main()
