#!/usr/bin/env python3
"""A JSON file without the whitespace between its tokens, for the page (it downloads every byte).

    minify_json.py IN OUT

Every token is kept as it is written (numbers are not reformatted, strings not re-escaped, keys
neither reordered nor merged), so the game's reader sees the same values. A file that is not valid
JSON is copied unchanged: the game then reports it as it would on the desktop."""

import json
import sys

WHITESPACE = " \t\r\n"


def minified(text):
    """text with the whitespace outside strings taken out."""
    out = []
    in_string = False
    escaped = False
    start = 0
    for i, ch in enumerate(text):
        if in_string:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
        elif ch in WHITESPACE:
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return "".join(out)


def same_values(a, b):
    """Whether two JSON texts parse to the same values, keys in order and repeated keys included."""
    def parse(text):
        return json.loads(text, object_pairs_hook=list, parse_float=str, parse_int=str)
    return parse(a) == parse(b)


def main(source, target):
    with open(source, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
        json.loads(text)
        valid = True
    except (UnicodeDecodeError, ValueError):
        valid = False
    if valid:
        small = minified(text)
        if not same_values(text, small):
            print(f"{source}: minified JSON parses to other values", file=sys.stderr)
            return 1
        data = small.encode("utf-8")
    with open(target, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
