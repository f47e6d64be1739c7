#!/usr/bin/env python3
"""Reads the includes of Classes/, stage/, host/ and examples/ and fails on one that runs against
the layers of docs/architecture.md: hosts over the game over the framework; the backends beside the
game, on the framework; the game's folders each on the folders before it in the table of "The game
on the framework", but for the known circle the page names.

Usage: check_layers.py SOURCE_DIR. Prints every include against the layers and exits with 1 when
there is one.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# What only a backend or a host may include: the platform itself.
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|EGL/|GLES\d?/|GL/|emscripten)")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c"}


def game_order(page):
    """The game's folders in the order of the table under "## The game on the framework" and the
    known circle."""
    section = page.split("## The game on the framework", 1)
    if len(section) < 2:
        sys.exit("docs/architecture.md has no section \"The game on the framework\"")
    body = section[1].split("\n## ", 1)[0]
    order = re.findall(r"^\| `([a-z]+)` \|", body, re.MULTILINE)
    circle_line = re.search(r"^The known circle: (.*)$", body, re.MULTILINE)
    circle = set(re.findall(r"`([a-z]+)`", circle_line.group(1))) if circle_line else set()
    if not order:
        sys.exit("docs/architecture.md lists no folders of the game")
    return order, circle


def layer_of(path):
    """(layer, game folder or None) of a path relative to the source folder."""
    parts = path.split("/")
    if parts[0] in ("host", "examples"):
        return "host", None
    if parts[0] == "Classes":
        return "game", parts[1] if len(parts) > 2 else None
    if parts[0] == "stage":
        return ("backend", None) if len(parts) > 2 and parts[1] == "backend" else ("framework", None)
    return None, None


def target_of(include, order):
    """(layer, game folder) an include names, or (None, None) for one of the file's own folder."""
    first = include.split("/", 1)[0]
    if first in order:
        return "game", first
    if include.startswith("stage/backend/"):
        return "backend", None
    if first == "stage":
        return "framework", None
    if first in ("host", "examples"):
        return "host", None
    return None, None


# Which layers each layer may include.
ALLOWED = {
    "host": {"host", "game", "framework", "backend"},
    "game": {"game", "framework"},
    "backend": {"framework", "backend"},
    "framework": {"framework"},
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = Path(sys.argv[1])
    order, circle = game_order((root / "docs/architecture.md").read_text(encoding="utf-8"))
    rank = {folder: i for i, folder in enumerate(order)}
    faults = []
    for top in ("Classes", "stage", "host", "examples"):
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            relative = file.relative_to(root).as_posix()
            layer, folder = layer_of(relative)
            text = file.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                kind, include = match.group(1), match.group(2)
                line = text.count("\n", 0, match.start()) + 1
                where = f"{relative}:{line}: #include {kind}{include}{'>' if kind == '<' else kind}"
                if kind == "<":
                    if layer in ("game", "framework") and PLATFORM.match(include):
                        faults.append(f"{where}: the {layer} includes the platform")
                    continue
                target, target_folder = target_of(include, order)
                if target is None:
                    continue
                if target not in ALLOWED[layer]:
                    faults.append(f"{where}: the {layer} layer includes the {target} layer")
                    continue
                if layer != "game" or folder is None or target_folder is None or folder == target_folder:
                    continue
                if folder not in rank:
                    faults.append(f"{where}: the game's folder {folder} is not in the page's table")
                    continue
                if rank[target_folder] < rank[folder] or {folder, target_folder} <= circle:
                    continue
                faults.append(f"{where}: {folder} comes before {target_folder} in the game's order")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers of docs/architecture.md")
        return 1
    print("every include keeps to the layers of docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
