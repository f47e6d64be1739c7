"""The page's JSON files hold the values of the sources they are packed from: every .json and
.ExportJson under assets/ is in the page's resources, and both parse to the same values (keys in
their order, repeated keys and the written form of every number included); the page's copy is no
larger (its pretty-printing goes, tools/assets/minify_json.py).

    texts_test.py PAGE_RESOURCES ASSETS

Exits 77 (skipped) without a web build."""

import json
import os
import sys

SKIP = 77


def values(path):
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"), object_pairs_hook=list, parse_float=str, parse_int=str)


def main(page_resources, assets):
    if not os.path.isdir(page_resources):
        print(f"skipped: no web build's resources in {page_resources}")
        return SKIP
    faults = []
    checked = 0
    for root, _, names in os.walk(assets):
        for name in sorted(n for n in names if n.endswith((".json", ".ExportJson"))):
            source = os.path.join(root, name)
            relative = os.path.relpath(source, assets)
            packed = os.path.join(page_resources, relative)
            if not os.path.isfile(packed):
                faults.append(f"{relative}: not in the page's resources")
                continue
            checked += 1
            if values(packed) != values(source):
                faults.append(f"{relative}: the page's copy parses to other values")
            elif os.path.getsize(packed) > os.path.getsize(source):
                faults.append(f"{relative}: the page's copy is larger than its source")
    for fault in faults:
        print(fault)
    print(f"{checked} JSON files compared, {len(faults)} faults")
    return 1 if faults or not checked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
