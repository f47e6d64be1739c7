#!/usr/bin/env python3
"""Writes assets/Level/Level_N.json for every level of levels.py, and the guide pages and level
count of assets/UI/ui_cfg.json.

    tools/levels/generate.py            write every level and the configuration
    tools/levels/generate.py --check    fail if a written file differs from what would be written
    tools/levels/generate.py --show N   print level N's board as a picture

Shots and star scores come from tools/levels/tuning.json, which tune.py fills from the bot's
results; a level that has no entry there gets a first guess from its size.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from board import COLOURS  # noqa: E402
from levels import GUIDES, LEVELS, PAGES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
LEVEL_DIR = os.path.join(ROOT, "assets", "Level")
CONFIG = os.path.join(ROOT, "assets", "UI", "ui_cfg.json")
TUNING = os.path.join(HERE, "tuning.json")

GOALS = {"stars": (0, "star"), "cats": (1, "cat"), "gems": (2, "baoshi_icon")}
GUIDE_FONT_SIZE = 28


def page_of(number):
    return (number - 1) // 6 + 1


def load_tuning():
    if not os.path.exists(TUNING):
        return {}
    with open(TUNING) as f:
        return json.load(f)


def first_guess(board):
    """Shots and stars before the bot has played the level: enough shots for its size."""
    shots = 12 + board.depth() * 2 + 2 * len(board.plain_keys())
    return {"shots": shots, "stars": [1000, 3000 + 200 * shots, 6000 + 400 * shots]}


def build(number):
    """The board and the level file's content of level number."""
    entry = LEVELS[number]
    board, goal = entry["build"]()
    problems = board.problems()
    if problems:
        raise SystemExit("level %d: %s" % (number, "; ".join(problems)))
    kind, key = GOALS[goal]
    amount = {"stars": len(board.star_tiles()), "cats": board.count("cat"), "gems": board.gem_cores()}[goal]
    if amount == 0:
        raise SystemExit("level %d: a %s goal with nothing to collect" % (number, goal))
    tuned = load_tuning().get(str(number)) or first_guess(board)
    colours = board.plain_keys()
    share = 100 // len(colours)
    level = {
        "ObjChance": [{"Key": k, "P": share} for k in colours],
        "bubble": [],
        "sub": [],
        "tile": [{"key": "star", "x": r, "y": c, "T": 0} for r, c in board.star_tiles()],
        "Star": dict(zip(("star1", "star2", "star3"), tuned["stars"])),
        "LevelType": {"Type": kind, "Number": amount, "Key": key},
        "BallNumber": tuned["shots"],
    }
    for (r, c) in sorted(board.cells):
        cell = board.cells[(r, c)]
        gem = cell.key == "baoshi"
        level["bubble"].append(
            {
                "key": cell.key,
                "x": r,
                "y": c,
                "T": 0,
                "I": 0 if (not gem or cell.gem_core) else 1,
                "C": cell.gem_colour if gem else 0,
                "F": "yunduo" if cell.cloud else "N",
            }
        )
    return board, goal, level


def level_text(level):
    """The level file in the layout of the shipped files: one array element a line."""
    out = ["{"]
    members = list(level.items())
    for i, (name, value) in enumerate(members):
        comma = "," if i + 1 < len(members) else ""
        if isinstance(value, list):
            if not value:
                out.append('  "%s": []%s' % (name, comma))
                continue
            out.append('  "%s": [' % name)
            for j, item in enumerate(value):
                out.append("    " + json.dumps(item) + ("," if j + 1 < len(value) else ""))
            out.append("  ]" + comma)
        else:
            out.append('  "%s": %s%s' % (name, json.dumps(value), comma))
    out.append("}")
    return "\n".join(out) + "\n"


def guide_text():
    """The "guid_param" member of the configuration, in the file's own layout."""
    lines = ['"guid_param": [']
    numbers = sorted(GUIDES)
    for i, number in enumerate(numbers):
        lines.append("    {")
        lines.append('      "level": %d,' % number)
        lines.append('      "picarray": [')
        pages = GUIDES[number]
        for j, (picname, notice) in enumerate(pages):
            page = {"picname": picname, "fontsize": GUIDE_FONT_SIZE, "noticestr": notice}
            lines.append("        " + json.dumps(page, ensure_ascii=False) + ("," if j + 1 < len(pages) else ""))
        lines.append("      ]")
        lines.append("    }" + ("," if i + 1 < len(numbers) else ""))
    lines.append("  ]")
    return "\n".join(lines)


def config_text(text, count):
    start = text.index('"guid_param": [')
    depth = 0
    for end in range(start + len('"guid_param": '), len(text)):
        depth += {"[": 1, "]": -1}.get(text[end], 0)
        if depth == 0:
            break
    text = text[:start] + guide_text() + text[end + 1 :]
    return re.sub(r'"levelCount": \d+', '"levelCount": %d' % count, text)


def outputs():
    files = {}
    for number in sorted(LEVELS):
        _, _, level = build(number)
        files[os.path.join(LEVEL_DIR, "Level_%d.json" % number)] = level_text(level)
    with open(CONFIG) as f:
        files[CONFIG] = config_text(f.read(), len(LEVELS))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--show", type=int)
    args = parser.parse_args()
    if sorted(LEVELS) != list(range(1, len(LEVELS) + 1)):
        raise SystemExit("levels must be numbered 1 to %d without gaps" % len(LEVELS))
    if args.show:
        board, goal, level = build(args.show)
        entry = LEVELS[args.show]
        print("Level %d \"%s\" (page %d, %s), goal %s %d, %d shots, colours %s" % (
            args.show, entry["title"], page_of(args.show), PAGES[page_of(args.show)], goal,
            level["LevelType"]["Number"], level["BallNumber"],
            "".join(k for k, v in COLOURS.items() if v in board.plain_keys())))
        print("\n".join(board.picture()))
        return
    if args.check:
        stale = stale_files()
        if stale:
            raise SystemExit("out of date: %s" % ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return
    print("wrote %d files" % write_all())


def stale_files():
    stale = []
    for path, text in outputs().items():
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
    return stale


def write_all():
    """Writes every file that differs from what it should be; returns how many."""
    files = outputs()
    stale = stale_files()
    for path in stale:
        with open(path, "w") as f:
            f.write(files[path])
    return len(stale)


if __name__ == "__main__":
    main()
