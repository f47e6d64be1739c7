"""A headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe):
no WebSocket library and no browser download, only Debian's chromium and the standard library."""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time

FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-default-browser-check", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", "--use-gl=angle", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--remote-debugging-pipe",
]


def find_chromium():
    """The chromium on PATH (Debian's package), or None."""
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with a fresh profile and one page."""

    def __init__(self, executable, width=540, height=960):
        self.profile = tempfile.mkdtemp(prefix="quellmoor-chromium-")
        flags = FLAGS + [f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        to_browser_read, self._write = os.pipe()
        self._read, from_browser_write = os.pipe()
        # The browser reads commands on its fd 3 and answers on fd 4.
        high_read = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
        high_write = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [executable, *flags, "about:blank"], pass_fds=(3, 4, high_read, high_write),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            preexec_fn=lambda: (os.dup2(high_read, 3), os.dup2(high_write, 4)))
        os.close(high_read)
        os.close(high_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.console = []
        self.errors = []  # console errors, uncaught exceptions and the browser's own error entries
        targets = self.call("Target.getTargets")["targetInfos"]
        self._attach(next(t for t in targets if t["type"] == "page")["targetId"])

    def _attach(self, target):
        self.target = target
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=True)

    def reopen(self):
        """Closes the page's tab, as a player would, and opens a blank one in the same profile."""
        old = self.target
        self._attach(self.call("Target.createTarget", url="about:blank")["targetId"])
        self.call("Target.closeTarget", targetId=old)

    def _send(self, message):
        os.write(self._write, json.dumps(message).encode() + b"\0")

    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer in time")
            chunk = os.read(self._read, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, message):
        method = message.get("method", "")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
            if message["params"]["type"] in ("error", "assert"):
                self.errors.append(f"console {message['params']['type']}: {text}")
        elif method == "Runtime.exceptionThrown":
            text = "exception: " + json.dumps(message["params"]["exceptionDetails"])[:400]
            self.console.append(text)
            self.errors.append(text)
        elif method == "Log.entryAdded" and message["params"]["entry"]["level"] == "error":
            entry = message["params"]["entry"]
            text = f"browser {entry['source']} error: {entry['text']} {entry.get('url', '')}".rstrip()
            self.console.append(text)
            self.errors.append(text)
        self.events.append(message)

    def call(self, method, session=False, timeout=30, **params):
        """Sends one command (to the page when session) and returns its result."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            answer = self._receive(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self._note(answer)

    def evaluate(self, expression):
        """The value of a JavaScript expression on the page (promises awaited)."""
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Waits until expression is truthy on the page; returns its value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError(f"waited {timeout} s for {what}; console:\n" + "\n".join(self.console[-20:]))

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (RuntimeError, TimeoutError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._read)
        os.close(self._write)
        shutil.rmtree(self.profile, ignore_errors=True)
