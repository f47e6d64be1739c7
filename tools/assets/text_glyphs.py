#!/usr/bin/env python3
"""The characters the game's texts can need, for cutting its fonts down to them.

  text_glyphs.py list OUT FOLDER...         every character of the text files under the folders,
                                            with printable ASCII (numbers and names are composed
                                            at run time), one UTF-8 text file
  text_glyphs.py check FONT... -- FOLDER... fails, naming the characters and the files that need
                                            them, when a font lacks a glyph a text under the
                                            folders needs

Text files are the game's data (JSON, CSV, property lists) and its C++ sources, where the texts the
code composes stand as string literals. Every character of such a file counts, comments included:
a few glyphs too many cost bytes, a glyph too few shows a box.
"""

import os
import sys

TEXT_SUFFIXES = (".json", ".ExportJson", ".csv", ".plist", ".cpp", ".h", ".txt")
ALWAYS = {chr(c) for c in range(0x20, 0x7F)}


def text_files(folders):
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith(TEXT_SUFFIXES):
                    yield os.path.join(root, name)


def needed(folders):
    """Every character beyond the control ones, and for each one file that holds it."""
    chars = {c: "(always)" for c in ALWAYS}
    for path in text_files(folders):
        with open(path, encoding="utf-8", errors="replace") as text:
            for c in text.read():
                if c >= " " and c != "\x7f" and c != "\ufffd":
                    chars.setdefault(c, path)
    return chars


def main(argv):
    if len(argv) >= 3 and argv[0] == "list":
        chars = needed(argv[2:])
        with open(argv[1], "w", encoding="utf-8") as out:
            out.write("".join(sorted(chars)) + "\n")
        return 0
    if len(argv) >= 4 and argv[0] == "check" and "--" in argv:
        split = argv.index("--")
        from fontTools.ttLib import TTFont

        chars = needed(argv[split + 1:])
        failed = False
        for font_path in argv[1:split]:
            cmap = TTFont(font_path)["cmap"].getBestCmap()
            missing = sorted(c for c in chars if ord(c) not in cmap)
            for c in missing:
                print(f"{font_path}: no glyph for U+{ord(c):04X} {c!r}, needed by {chars[c]}")
            failed = failed or bool(missing)
        if not failed:
            print(f"every font has a glyph for each of the {len(chars)} characters the texts use")
        return 1 if failed else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
