"""Serves a folder on localhost (the web build's page), with the MIME type WebAssembly needs."""

import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def start(folder, port=0):
    """A server of folder on 127.0.0.1:port (0: any free port) in a thread; returns it."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    folder, port = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"the game's page: http://127.0.0.1:{server.server_address[1]}/index.html", flush=True)
    server.serve_forever()
