"""The game's page in headless Chromium: the start screen appears, a tap on play opens the map,
level 1 its start dialog, the level starts and takes a shot; the start screen and the level are
pictures, not a blank canvas; the browser's back and Escape pause the level; a setting stored
before a reload, or before the tab is closed at once, is there after it.

    web_test.py PAGE_FOLDER OUT_FOLDER

Exits 77 (skipped) when there is no web build or no chromium: the test suite then runs without
it. Prints the download size, the first-frame times and the level's frame cost, and fails when the
download is over its limit."""

import base64
import gzip
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402

SKIP = 77
DESIGN_HEIGHT = 1280  # the page's default 720x1280 screen: design units are frame pixels
# The most the page may download, gzip-compressed as served (docs/web.md, "Figures"): a new asset
# that would push it over has to make room first.
DOWNLOAD_LIMIT_MB = 3.1


def main(page_folder, out_folder):
    chromium = cdp.find_chromium()
    if not os.path.exists(os.path.join(page_folder, "index.html")) or not chromium:
        print(f"skipped: no web build in {page_folder} or no chromium (tools/setup.sh installs both)")
        return SKIP
    os.makedirs(out_folder, exist_ok=True)
    download_mb = print_download_size(page_folder)
    server = serve.start(page_folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?test=1"
    browser = cdp.Browser(chromium)
    try:
        run(browser, url, out_folder)
    except Exception:
        print("page console:\n" + "\n".join(browser.console[-40:]))
        data = browser.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(os.path.join(out_folder, "web_failure.png"), "wb") as out:
            out.write(base64.b64decode(data))
        raise
    finally:
        browser.close()
        server.shutdown()
    if download_mb > DOWNLOAD_LIMIT_MB:
        print(f"failed: the page downloads {download_mb:.2f} MB, over its {DOWNLOAD_LIMIT_MB} MB")
        return 1
    print("passed")
    return 0


def print_download_size(page_folder):
    """The page's files as a server compressing at gzip's usual level would send them."""
    sizes = {}
    for name in sorted(os.listdir(page_folder)):
        with open(os.path.join(page_folder, name), "rb") as page_file:
            sizes[name] = len(gzip.compress(page_file.read(), compresslevel=6))
    parts = ", ".join(f"{name} {size / 1e6:.2f}" for name, size in sizes.items())
    total_mb = sum(sizes.values()) / 1e6
    print(f"download, gzip-compressed: {total_mb:.2f} MB ({parts})")
    return total_mb


def start_screen(browser, url, what):
    started = time.monotonic()
    browser.call("Page.navigate", session=True, url=url)
    browser.wait_for("window.quellmoorTest && quellmoorTest.scene() === 'menu' && Module.quellmoorFirstFrame",
                     60, f"the start screen ({what})")
    first = browser.evaluate("Module.quellmoorFirstFrame")
    print(f"first frame of the start screen ({what}): {first:.0f} ms after navigation "
          f"({(time.monotonic() - started) * 1000:.0f} ms as the test saw it)")


def locate(browser, widget=None, tag=0):
    return browser.evaluate(f"quellmoorTest.locate({'null' if widget is None else repr(widget)}, {tag})")


def tap(browser, at, touch, hold=0.0):
    """A finger (touch) or the mouse down and, hold seconds later, up at a page point."""
    if touch:
        point = {"x": at["x"], "y": at["y"], "id": 1}
        browser.call("Input.dispatchTouchEvent", session=True, type="touchStart", touchPoints=[point])
        if hold:
            time.sleep(hold)
            browser.call("Input.dispatchTouchEvent", session=True, type="touchMove", touchPoints=[point])
        browser.call("Input.dispatchTouchEvent", session=True, type="touchEnd", touchPoints=[])
    else:
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", session=True, type=kind, x=at["x"], y=at["y"],
                         button="left", clickCount=1)


def tap_until(browser, target, touch, done, what, timeout=15, hold=0.0):
    """Taps target (a function giving a page point or None) until done() holds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        at = target()
        if at:
            tap(browser, at, touch, hold)
            settle = time.monotonic() + 2.0
            while time.monotonic() < settle:
                if done():
                    return
                time.sleep(0.1)
        else:
            time.sleep(0.1)
    raise TimeoutError(f"tapping did not get to {what}; scene {browser.evaluate('quellmoorTest.scene()')}")


def escape(browser):
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", session=True, type=kind, key="Escape", code="Escape",
                     windowsVirtualKeyCode=27)


def screenshot(browser, path):
    data = base64.b64decode(browser.call("Page.captureScreenshot", session=True, format="png")["data"])
    with open(path, "wb") as out:
        out.write(data)
    colours, commonest = png.colour_spread(data)
    print(f"{os.path.basename(path)}: {colours} colours, the commonest covers {commonest:.0%}")
    if colours < 64 or commonest > 0.8:
        raise AssertionError(f"{path} is nearly one flat colour ({colours} colours, {commonest:.0%} one colour)")
    return data


def script_time(browser):
    """Seconds the page's script (JavaScript and WebAssembly) has run."""
    metrics = browser.call("Performance.getMetrics", session=True)["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")


def design_point(browser, x, y):
    box = browser.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                           " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")
    scale = box["height"] / DESIGN_HEIGHT
    return {"x": box["left"] + x * scale, "y": box["top"] + (DESIGN_HEIGHT - y) * scale}


def run(browser, url, out_folder):
    browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=2)
    start_screen(browser, url, "first load")
    time.sleep(1.0)  # the title's entrance
    start = screenshot(browser, os.path.join(out_folder, "web_start.png"))

    scene = "quellmoorTest.scene()"
    tap_until(browser, lambda: locate(browser, "btn_play"), True,
              lambda: locate(browser, tag=6001) is not None, "the level map (a finger on play)")
    time.sleep(1.0)  # the map's scroll to the current level
    tap_until(browser, lambda: locate(browser, tag=6001), False,
              lambda: locate(browser, "level_start_bt") is not None, "level 1's start dialog (the mouse)")
    tap_until(browser, lambda: locate(browser, "level_start_bt"), True,
              lambda: browser.evaluate(scene) in ("loading", "level"), "the loading scene")
    browser.wait_for(f"{scene} === 'level' && quellmoorTest.shotsLeft() > 0", 60, "the level")
    # The first level opens with its guide pages; a tap on the page's skip picture turns each.
    deadline = time.monotonic() + 8
    while time.monotonic() < deadline:
        at = locate(browser, "guid_skip_pic")
        if at:
            tap(browser, at, True)
        time.sleep(0.5)
    shots = browser.evaluate("quellmoorTest.shotsLeft()")
    tap_until(browser, lambda: design_point(browser, 360, 1000), True,
              lambda: browser.evaluate("quellmoorTest.shotsLeft()") == shots - 1, "a shot fired", timeout=20, hold=0.2)
    # From here on: the level in play. The game's own work per frame, and all the page's script
    # per frame (the game, emscripten's glue, the WebGL calls, the page's event handlers).
    browser.call("Performance.enable", session=True)
    browser.evaluate("quellmoorTest.frameCost()")
    frames_before, busy_before, window = browser.evaluate("quellmoorTest.frames()"), script_time(browser), time.monotonic()
    time.sleep(3.0)
    cost = browser.evaluate("quellmoorTest.frameCost()")
    frames = browser.evaluate("quellmoorTest.frames()") - frames_before
    busy = script_time(browser) - busy_before
    window = time.monotonic() - window
    print(f"level 1 in the browser: {cost:.2f} ms of game work and {busy * 1000 / max(frames, 1):.2f} ms of the "
          f"page's script per frame, {frames / window:.0f} frames/s")
    level = screenshot(browser, os.path.join(out_folder, "web_level.png"))
    if level == start:
        raise AssertionError("the level looks exactly like the start screen")

    # The back key, as the browser's back and as Escape, pauses the level; resume goes on.
    paused = lambda: locate(browser, "btn_resume") is not None  # noqa: E731
    for what, press in (("the browser's back", lambda: browser.evaluate("history.back()")),
                        ("Escape", lambda: escape(browser))):
        press()
        browser.wait_for("quellmoorTest.locate('btn_resume', 0)", 10, f"the pause dialog after {what}")
        tap_until(browser, lambda: locate(browser, "btn_resume"), True, lambda: not paused(), "the level resumed")
        print(f"{what} paused the level")

    # The commit reaches the browser's storage before it returns: the tab is closed at once.
    for what, leave in (("a reload", lambda: None), ("the tab closed at once", browser.reopen)):
        token = f"kept-{os.getpid()}-{time.time():.3f}"
        browser.evaluate(f"quellmoorTest.setSetting('web_test_probe', {token!r})")
        leave()
        start_screen(browser, url, f"after {what}")
        kept = browser.evaluate("quellmoorTest.setting('web_test_probe')")
        if kept != token:
            raise AssertionError(f"the setting stored before {what} reads {kept!r} after it, not {token!r}")
        print(f"a setting stored before {what} is there after it")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
