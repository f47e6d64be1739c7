"""Plays levels with the game's unattended players (the smart bot, the human model) in the desktop
host's simulation mode, many at once.

Each play is one run of the host: a fresh settings folder, one level, one seed, no drawing; the host
writes the level's outcome as one JSON object. Plays run in parallel, one process per core.
"""

import concurrent.futures
import json
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The release build of the desktop host; QUELLMOOR_BUILD names another build folder.
BUILD = os.environ.get("QUELLMOOR_BUILD", os.path.join(ROOT, "build", "release"))
HOST = os.path.join(BUILD, "host", "quellmoor")
RESOURCES = os.path.join(BUILD, "Resources")
# Five minutes of game time at 60 frames a second: a level of sixty shots takes two. A play that
# runs out of them is one where the bot stopped shooting, and counts as lost.
FRAMES = 18000


def resources_with_levels(levels, skills=False):
    """A resource folder that is the built one with the level files levels ({number: text}) in
    place of its own and, unless skills, a first profile without the skills a new player is given;
    the caller removes it. None keeps the built folder.

    The levels are measured without those skills: a new profile's boosters win any level in its
    last six shots, and a player has them once, not on every level."""
    if not levels and skills:
        return None
    folder = tempfile.mkdtemp(prefix="quellmoor-levels-")
    for name in os.listdir(RESOURCES):
        if name not in ("Level", "UI"):
            os.symlink(os.path.join(RESOURCES, name), os.path.join(folder, name))
    for name in ("Level", "UI"):
        os.mkdir(os.path.join(folder, name))
        for entry in os.listdir(os.path.join(RESOURCES, name)):
            os.symlink(os.path.join(RESOURCES, name, entry), os.path.join(folder, name, entry))
    for number, text in (levels or {}).items():
        path = os.path.join(folder, "Level", "Level_%d.json" % number)
        if os.path.lexists(path):
            os.remove(path)
        with open(path, "w") as f:
            f.write(text)
    if not skills:
        config_path = os.path.join(folder, "UI", "ui_cfg.json")
        with open(os.path.join(RESOURCES, "UI", "ui_cfg.json")) as f:
            config = json.load(f)
        for skill in config.get("initskill", []):
            skill["num"] = 0
        os.remove(config_path)
        with open(config_path, "w") as f:
            json.dump(config, f, indent=1)
    return folder


# The players a play can take: the smart bot plays to win, the human model as a person would.
PLAYERS = ("smart", "human")


def play_one(level, seed, resources=None, host=HOST, player="smart"):
    """The outcome of one play by player: the host's result object, or one with "error" when the run
    failed."""
    with tempfile.TemporaryDirectory(prefix="quellmoor-play-") as home:
        result = os.path.join(home, "result.json")
        command = [host, "--simulate", "--autoplay", player, "--level", str(level), "--seed", str(seed),
                   "--frames", str(FRAMES), "--result", result, "--user-data", os.path.join(home, "user")]
        if resources:
            command += ["--resources", resources]
        run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            with open(result) as f:
                outcome = json.load(f)
        except (OSError, ValueError):
            tail = run.stderr.strip().splitlines()[-1:] or ["no output"]
            return {"level": level, "seed": seed, "error": "exit %d: %s" % (run.returncode, tail[0])}
        outcome.setdefault("level", level)
        outcome.setdefault("seed", seed)
        return outcome


def play_all(levels, seeds, jobs=None, resources=None, progress=None, player="smart"):
    """Plays every level of levels with every seed of seeds by player; returns {level: [outcome, ...]}.
    Without resources, the built levels are played by a player without skills."""
    if resources is None:
        own = resources_with_levels(None)
        try:
            return play_all(levels, seeds, jobs, own, progress, player)
        finally:
            shutil.rmtree(own)
    jobs = jobs or os.cpu_count() or 2
    plays = [(level, seed) for level in levels for seed in seeds]
    results = {level: [] for level in levels}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play_one, level, seed, resources, HOST, player) for level, seed in plays]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            outcome = future.result()
            results[outcome["level"]].append(outcome)
            if progress:
                progress(done, len(plays))
    for outcomes in results.values():
        outcomes.sort(key=lambda o: o["seed"])
    return results


def shots_used(outcome):
    return outcome["shots"] - outcome["shotsLeft"]
