"""The game's page in headless Chromium: the start screen appears, a tap on play opens the map,
level 1 its start dialog, the level starts and takes a shot; the start screen and a level match the
desktop host's software frames of the same state; the browser's back and Escape pause the level; a
setting stored before a reload, or before the tab is closed at once, is there after it; the page is
an installable app (its manifest) and, once loaded, starts again with the network gone and the
server stopped. Any console error or warning (a picture, sound or file the page cannot read logs one),
uncaught exception or error of the browser's own fails the test.

    web_test.py PAGE_FOLDER OUT_FOLDER DESKTOP_HOST FRAME_MATCH

Exits 77 (skipped) when there is no web build or no chromium: the test suite then runs without
it. Prints the download size, the first-frame times and the level's frame cost, and fails when the
download is over its limit."""

import base64
import gzip
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402

SKIP = 77
DESIGN_HEIGHT = 1280  # the page's default 720x1280 screen: design units are frame pixels
# The most the page may download, gzip-compressed as served (docs/web.md, "Figures"): a new asset
# that would push it over has to make room first.
DOWNLOAD_LIMIT_MB = 2.5
# The page's view, the design's size: the canvas fills it, so a frame of the page is a frame of the
# desktop host at this size, drawn at the pictures' own scale (no filtering to tell them apart).
VIEW_WIDTH, VIEW_HEIGHT = 720, 1280
# Frames of the page and of the desktop's software renderer are compared by the GL frame tests'
# checker (tests/tools/frame_match): the browser draws through WebGL (SwiftShader here), edges differ
# pixel by pixel, a missing or misplaced picture moves its 16x16 blocks' mean colour.
FRAME_MATCH = None
COMPARED_LEVEL, COMPARED_SEED = 1, 5
# Errors the browser itself reports that say nothing of the page: none are known so far. Offline, the
# browser's check for a newer service worker fails by design.
KNOWN_ERRORS = ()
# The game says when the test takes the WebGL context away.
LOST_CONTEXT_WARNINGS = ("the page's WebGL context was lost",)
OFFLINE_ERRORS = ("Failed to update a ServiceWorker", "net::ERR_INTERNET_DISCONNECTED", "Failed to fetch",
                  "net::ERR_CONNECTION_REFUSED")


def main(page_folder, out_folder, desktop_host):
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
        run(browser, server, url, out_folder, desktop_host)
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
        print(f"failed: the page downloads {download_mb:.4f} MB, over its {DOWNLOAD_LIMIT_MB} MB")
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
    print(f"download, gzip-compressed: {total_mb:.4f} MB ({parts})")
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


def desktop_frame(desktop_host, out_folder, name, frames, *options):
    """The path of the desktop host's software frame after frames frames, headless at the page's view
    size, from a fresh profile."""
    path = os.path.join(out_folder, f"desktop_{name}.png")
    with tempfile.TemporaryDirectory(prefix="quellmoor-web-test-") as user_data:
        subprocess.run([desktop_host, "--headless", "--size", f"{VIEW_WIDTH}x{VIEW_HEIGHT}", "--frames", str(frames),
                        "--user-data", user_data, "--screenshot", path, *options],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def expect_same_frame(page_path, reference_path, what):
    """The page's frame and a reference by the GL frame tests' measure (frame_match)."""
    checked = subprocess.run([FRAME_MATCH, page_path, reference_path], capture_output=True, text=True)
    print(f"{what}: {checked.stdout.strip() or checked.stderr.strip()}")
    if checked.returncode != 0:
        raise AssertionError(f"{what}: {os.path.basename(page_path)} does not show what "
                             f"{os.path.basename(reference_path)} shows ({checked.stdout.strip()}"
                             f"{checked.stderr.strip()})")


def page_warnings(browser):
    """The page's console warnings since the last look. A picture, sound or stored file the page
    cannot read is one warning line naming the file (the game's log keeps its level), and the screen
    carries on without it: only its log tells a picture missing from the page alone."""
    seen = getattr(browser, "warnings_seen", 0)
    browser.warnings_seen = len(browser.events)
    return [" ".join(str(a.get("value", a.get("description", ""))) for a in m["params"]["args"])
            for m in browser.events[seen:]
            if m.get("method") == "Runtime.consoleAPICalled" and m["params"]["type"] == "warning"]


def expect_no_errors(browser, what, allowed=()):
    """Fails on any console error or warning, uncaught exception or browser error since the last
    look, but the known ones."""
    browser.evaluate("0")  # takes in what the page reported meanwhile
    errors = [e for e in browser.errors + [f"console warning: {w}" for w in page_warnings(browser)]
              if not any(known in e for known in KNOWN_ERRORS + tuple(allowed))]
    browser.errors.clear()
    if errors:
        raise AssertionError(f"{what}: the page reported errors:\n" + "\n".join(errors))


def script_time(browser):
    """Seconds the page's script (JavaScript and WebAssembly) has run."""
    metrics = browser.call("Performance.getMetrics", session=True)["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")


def design_point(browser, x, y):
    box = browser.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                           " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")
    scale = box["height"] / DESIGN_HEIGHT
    return {"x": box["left"] + x * scale, "y": box["top"] + (DESIGN_HEIGHT - y) * scale}


def emulate_phone(browser):
    """The tab's view at the page's size, with touches."""
    browser.call("Emulation.setDeviceMetricsOverride", session=True, width=VIEW_WIDTH, height=VIEW_HEIGHT,
                 deviceScaleFactor=1, mobile=False)
    browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=2)


def reopen(browser):
    browser.reopen()
    emulate_phone(browser)


def run(browser, server, url, out_folder, desktop_host):
    emulate_phone(browser)
    start_screen(browser, url, "first load")
    time.sleep(3.0)  # the title's entrance is over: the screen is at rest
    start_path = os.path.join(out_folder, "web_start.png")
    start = screenshot(browser, start_path)
    expect_same_frame(start_path, desktop_frame(desktop_host, out_folder, "start", 240), "the start screen")
    expect_no_errors(browser, "the start screen")

    # A level opened straight from the query string, at rest under its first guide page.
    level_url = f"{url}&level={COMPARED_LEVEL}&seed={COMPARED_SEED}"
    browser.call("Page.navigate", session=True, url=level_url)
    browser.wait_for("window.quellmoorTest && quellmoorTest.scene() === 'level' && Module.quellmoorFirstFrame", 60,
                     f"level {COMPARED_LEVEL} from the query string")
    time.sleep(5.0)
    opened_path = os.path.join(out_folder, "web_level_opened.png")
    screenshot(browser, opened_path)
    expect_same_frame(opened_path, desktop_frame(desktop_host, out_folder, "level", 300, "--level", str(COMPARED_LEVEL),
                                            "--seed", str(COMPARED_SEED)), f"level {COMPARED_LEVEL}")
    expect_no_errors(browser, f"level {COMPARED_LEVEL} from the query string")
    start_screen(browser, url, "back from the level")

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

    # A lost WebGL context (a GPU reset, the browser taking it back) comes back with every picture.
    browser.evaluate("window.quellmoorLoss = Module.ctx.getExtension('WEBGL_lose_context');"
                     " quellmoorLoss.loseContext()")
    time.sleep(0.5)
    browser.evaluate("quellmoorLoss.restoreContext()")
    time.sleep(1.0)
    restored = screenshot(browser, os.path.join(out_folder, "web_restored.png"))
    alike = png.share_within(level, restored, 8)
    print(f"after a lost WebGL context: {alike:.1%} of the pixels as before it")
    if alike < 0.9:
        raise AssertionError(f"the level after the lost context is not the level before it ({alike:.1%} alike)")

    # The back key, as the browser's back and as Escape, pauses the level; resume goes on.
    paused = lambda: locate(browser, "btn_resume") is not None  # noqa: E731
    for what, press in (("the browser's back", lambda: browser.evaluate("history.back()")),
                        ("Escape", lambda: escape(browser))):
        press()
        browser.wait_for("quellmoorTest.locate('btn_resume', 0)", 10, f"the pause dialog after {what}")
        tap_until(browser, lambda: locate(browser, "btn_resume"), True, lambda: not paused(), "the level resumed")
        print(f"{what} paused the level")

    # The commit reaches the browser's storage before it returns: the tab is closed at once.
    for what, leave in (("a reload", lambda: None), ("the tab closed at once", lambda: reopen(browser))):
        token = f"kept-{os.getpid()}-{time.time():.3f}"
        browser.evaluate(f"quellmoorTest.setSetting('web_test_probe', {token!r})")
        leave()
        start_screen(browser, url, f"after {what}")
        kept = browser.evaluate("quellmoorTest.setting('web_test_probe')")
        if kept != token:
            raise AssertionError(f"the setting stored before {what} reads {kept!r} after it, not {token!r}")
        print(f"a setting stored before {what} is there after it")
    expect_no_errors(browser, "the level and the reloads", LOST_CONTEXT_WARNINGS)
    installable_offline(browser, server, url, out_folder, start_path)


def installable_offline(browser, server, url, out_folder, start_path):
    """The manifest makes the page an installable app; once its service worker holds the page, the
    page starts with the server stopped and the network gone."""
    manifest = json.loads(browser.evaluate("fetch('manifest.webmanifest').then(r => r.text())"))
    wanted = {"name": "Quellmoor", "display": "standalone", "orientation": "portrait", "start_url": "./index.html"}
    for key, value in wanted.items():
        if manifest.get(key) != value:
            raise AssertionError(f"the manifest's {key} is {manifest.get(key)!r}, not {value!r}")
    sizes = {icon.get("sizes") for icon in manifest.get("icons", [])}
    if not {"192x192", "512x512"} <= sizes or not manifest.get("theme_color"):
        raise AssertionError(f"the manifest lacks the icons an install needs or a theme colour: {manifest}")
    for icon in manifest["icons"]:
        if not browser.evaluate(f"fetch({icon['src']!r}).then(r => r.ok)"):
            raise AssertionError(f"the manifest's icon {icon['src']} is not served")
    browser.wait_for("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated'",
                     60, "the service worker holding the page")
    server.shutdown()
    server.server_close()
    browser.call("Network.enable", session=True)
    browser.call("Network.emulateNetworkConditions", session=True, offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    start_screen(browser, url, "offline, the server stopped")
    time.sleep(3.0)
    offline_path = os.path.join(out_folder, "web_offline.png")
    screenshot(browser, offline_path)
    expect_same_frame(offline_path, start_path, "the start screen offline")
    expect_no_errors(browser, "the page offline", OFFLINE_ERRORS)
    print("the page started offline from its service worker")


if __name__ == "__main__":
    FRAME_MATCH = sys.argv[4]
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
