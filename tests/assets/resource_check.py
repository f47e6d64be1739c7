#!/usr/bin/env python3
"""The game played from resources with one named part taken out, in turn.

For each widget the game's code names (a literal in Classes/) and each action of every layout,
each armature and movement of every animation file (the code makes their names from patterns), and
each picture the code, the configuration or the item tables name, and each layout and animation
file made unreadable as a whole, a view of the resource folder
is made without it (links to the rest), and the real host plays in the simulation mode from a
profile that has won level 1 already:
  - level 1 is opened directly and played by the smart player to its result (--result), and
  - for the dialogs' layouts, the soak player also romps through the map and its dialogs.
A case fails when the host dies (a fault, a sanitizer report), the level does not end (its result
shown, or the way back to the map taken when no result dialog can be built), the soak reports a
stall, or the stored progress (unlocked level, stars, best scores) went down.

    resource_check.py --host QUELLMOOR --resources DIR --sources CLASSES
                      --kind widgets|actions|armatures|movements|pictures|files [--jobs N] [--only TEXT]
"""

import argparse
import base64
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

LEVEL = "1"
LEVEL_FRAMES = "20000"  # level 1 ends in about 1,200 frames; a stall runs into this
SOAK_FRAMES = "2400"
HUD_LAYOUT = "UI/Game_UI.ExportJson"
PROGRESS_PREFIXES = ("UNLOCK_LEVEL", "LEVEL_STAR_", "LEVEL_HIGH_SCORE_")


def resource_files(resources):
    for root, _, files in os.walk(resources, followlinks=True):
        for name in files:
            yield os.path.relpath(os.path.join(root, name), resources)


def json_with_marker(resources, relative, marker):
    if not relative.endswith((".ExportJson", ".json")):
        return None
    with open(os.path.join(resources, relative), encoding="utf-8") as f:
        text = f.read()
    return json.loads(text) if marker in text else None


def widget_names(node):
    if "name" in node:
        yield node["name"]
    for child in node.get("children", []):
        yield from widget_names(child)


def without_widget(node, name):
    node = dict(node)
    if "children" in node:
        node["children"] = [without_widget(c, name) for c in node["children"] if c.get("name") != name]
    return node


def named_text(resources, sources):
    """Everything that names widgets and pictures: the game's sources, its configuration, its tables."""
    texts = []
    for root, _, files in os.walk(sources):
        for name in files:
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                texts.append(f.read())
    code = "\n".join(texts)
    data = [os.path.join(resources, "UI", "ui_cfg.json")]
    data += [os.path.join(resources, "CSV", n) for n in sorted(os.listdir(os.path.join(resources, "CSV")))]
    for path in data:
        with open(path, encoding="utf-8", errors="replace") as f:
            texts.append(f.read())
    return code, "\n".join(texts)


def cases(resources, kind, code, named):
    """(label, relative file, new text or None to leave the file out, dialog layout?) per damage."""
    for relative in sorted(resource_files(resources)):
        if kind in ("widgets", "actions"):
            layout = json_with_marker(resources, relative, "quellmoor-layout")
            if layout is None:
                continue
            dialog = relative != HUD_LAYOUT
            if kind == "widgets":
                for name in sorted(n for n in set(widget_names(layout["root"])) if f'"{n}"' in code):
                    damaged = dict(layout, root=without_widget(layout["root"], name))
                    yield f"widget {name} of {relative}", relative, json.dumps(damaged), dialog
            else:
                for action in layout.get("actions", []):
                    damaged = dict(layout, actions=[a for a in layout["actions"] if a is not action])
                    yield f"action {action.get('name')} of {relative}", relative, json.dumps(damaged), dialog
        elif kind in ("armatures", "movements"):
            animation = json_with_marker(resources, relative, "quellmoor-armature")
            if animation is None:
                continue
            for armature in animation.get("armatures", []):
                if kind == "armatures":
                    others = [a for a in animation["armatures"] if a is not armature]
                    yield f"armature {armature.get('name')} of {relative}", relative, json.dumps(
                        dict(animation, armatures=others)), False
                    continue
                for movement in armature.get("movements", []):
                    kept = dict(armature, movements=[m for m in armature["movements"] if m is not movement])
                    armatures = [kept if a is armature else a for a in animation["armatures"]]
                    yield f"movement {movement.get('name')} of {armature.get('name')} in {relative}", relative, \
                        json.dumps(dict(animation, armatures=armatures)), False
        elif kind == "files":
            # A whole layout or animation file that cannot be read at all.
            layout = json_with_marker(resources, relative, "quellmoor-layout")
            if layout is not None or json_with_marker(resources, relative, "quellmoor-armature") is not None:
                yield f"file {relative} unreadable", relative, "{\"format\": ", layout is not None and \
                    relative != HUD_LAYOUT
        elif kind == "pictures" and relative.endswith((".png", ".jpg")) and relative in named:
            yield f"picture {relative}", relative, None, False


def make_view(resources, view, relative, text):
    """view: links to everything in resources but relative, which holds text (or is left out)."""
    parts = relative.split("/")
    source, target = resources, view
    os.makedirs(target)
    for depth, part in enumerate(parts):
        for entry in os.listdir(source):
            if entry != part:
                os.symlink(os.path.join(source, entry), os.path.join(target, entry))
        source, target = os.path.join(source, part), os.path.join(target, part)
        if depth < len(parts) - 1:
            os.makedirs(target)
    if text is not None:
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)


def progress(user_data):
    path = os.path.join(user_data, "UserDefault.json")
    try:
        with open(path, encoding="utf-8") as f:
            store = json.load(f)
    except (OSError, ValueError) as error:
        return None, f"{path}: {error}"
    values = {}
    for key, value in store.items():
        if key.startswith(PROGRESS_PREFIXES) and isinstance(value, str):
            try:
                values[key] = int(base64.b64decode(value).decode() or "0")
            except ValueError:
                return None, f"{path}: {key} holds {value!r}"
    return values, ""


def run(host, args, timeout):
    try:
        done = subprocess.run([host] + args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "", f"no end within {timeout} s"
    return done.returncode, done.stdout, done.stderr


def check_case(host, resources, work, baseline, case):
    label, relative, text, dialog = case
    folder = tempfile.mkdtemp(dir=work)
    try:
        view, user_data, result = (os.path.join(folder, n) for n in ("resources", "user", "result.json"))
        make_view(resources, view, relative, text)
        shutil.copytree(baseline, user_data)
        before, _ = progress(user_data)
        common = ["--simulate", "--seed", "1", "--resources", view, "--user-data", user_data]
        status, _, err = run(host, common + ["--autoplay", "smart", "--level", LEVEL, "--frames", LEVEL_FRAMES,
                                             "--result", result], 300)
        problems = []
        # Without a result dialog to show, the game goes back to the map: the level has ended, the
        # host's --result run only stops at its frame limit (status 3).
        to_map = status == 3 and "result dialog could not be built; back to the level map" in err
        if status != 0 and not to_map:
            problems.append(f"the level run ended with status {status}: the level did not end or the host failed")
        elif status == 0 and not json.load(open(result, encoding="utf-8")).get("ended"):
            problems.append("the level did not end")
        if dialog and (status == 0 or to_map):
            status, out, err = run(host, common + ["--autoplay", "soak", "--frames", SOAK_FRAMES, "--video",
                                                   "ready", "--offers"], 300)
            report = out.strip().splitlines()[-1] if out.strip() else ""
            try:
                soak = json.loads(report)
            except ValueError:
                soak = {}
            if status != 0 or not soak:
                problems.append(f"the soak ended with status {status}")
            elif soak.get("stalls", 0) > 0:
                problems.append(f"the soak stalled: {report}")
        after, why = progress(user_data)
        if after is None:
            problems.append(why)
        else:
            lost = [k for k, v in before.items() if after.get(k, 0) < v]
            if lost:
                problems.append("stored progress went down: " + ", ".join(
                    f"{k} {before[k]} -> {after.get(k, 0)}" for k in sorted(lost)))
        if problems:
            tail = "\n".join(err.strip().splitlines()[-8:])
            return f"{label}: " + "; ".join(problems) + ("\n    " + tail.replace("\n", "\n    ") if tail else "")
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--sources", required=True, help="the game's Classes/ folder")
    parser.add_argument("--kind", required=True, choices=["widgets", "actions", "armatures", "movements", "pictures", "files"])
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", default="", help="check only the cases whose label holds this text")
    options = parser.parse_args()
    resources = os.path.realpath(options.resources)
    work = tempfile.mkdtemp(prefix=f"quellmoor-resource-check-{options.kind}-")
    try:
        # The profile every case starts from: level 1 won with the whole resources.
        baseline = os.path.join(work, "baseline")
        status, _, err = run(options.host, ["--simulate", "--seed", "1", "--autoplay", "smart", "--level", LEVEL,
                                            "--frames", LEVEL_FRAMES, "--result", os.path.join(work, "won.json"),
                                            "--user-data", baseline, "--resources", resources], 300)
        if status != 0:
            print(f"resource check: the whole resources do not play level {LEVEL} to its end (status {status})\n{err}")
            return 1
        code, named = named_text(resources, options.sources)
        todo = [c for c in cases(resources, options.kind, code, named) if options.only in c[0]]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            failures = [f for f in pool.map(lambda c: check_case(options.host, resources, work, baseline, c), todo)
                        if f]
        for failure in failures:
            print("FAILED " + failure)
        print(f"resource check ({options.kind}): {len(todo)} cases, {len(failures)} failed")
        return 1 if failures or not todo else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
