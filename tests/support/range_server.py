#!/usr/bin/python3
"""A small threaded HTTP/1.1 file server on 127.0.0.1 for tests.

Serves the files below --root for GET and HEAD, with single byte ranges
(206 and Content-Range, 416 when unsatisfiable), so that a download tool can
fetch one file over several connections at once. Standard library only.

It prints the port it listens on and a newline, then serves until killed;
SIGTERM ends it cleanly. With --log FILE every request appends one line
"METHOD PATH RANGE" (RANGE is the Range header as sent, or "-"), flushed at
once, so a test can see how the client asked for the file. With --rate BYTES the
bodies of all responses together go out at that many bytes a second at most,
for tests that need a download to last.
"""

import argparse
import http.server
import os
import re
import signal
import socketserver
import sys
import threading
import time
import urllib.parse

_RANGE = re.compile(r"^\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*$")
_COPY_CHUNK = 64 * 1024
# Blocks of a limited rate are small, so that a client sees the bytes come evenly.
_LIMITED_CHUNK = 4 * 1024


def parse_range(header, size):
    """Returns (first, last) inclusive for a single-range header, None when the
    header is absent or not a single byte range (then the whole file is sent),
    or "unsatisfiable"."""
    if header is None:
        return None
    match = _RANGE.match(header)
    if not match:
        return None
    first_text, last_text = match.groups()
    if not first_text and not last_text:
        return None
    if not first_text:
        suffix = int(last_text)
        if suffix == 0 or size == 0:
            return "unsatisfiable"
        return max(0, size - suffix), size - 1
    first = int(first_text)
    last = int(last_text) if last_text else size - 1
    if first >= size or last < first:
        return "unsatisfiable"
    return first, min(last, size - 1)


class RangeHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "RangeServer/1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # quiet: the request log, if asked for, is written by log_request_line

    def log_request_line(self):
        log = self.server.request_log
        if log is None:
            return
        line = "%s %s %s\n" % (self.command, self.path, self.headers.get("Range", "-"))
        with self.server.log_lock:
            log.write(line)
            log.flush()

    def resolve(self):
        """The file that the request path names, or None when it lies outside
        the root or is no regular file."""
        path = urllib.parse.urlsplit(self.path).path
        relative = urllib.parse.unquote(path).lstrip("/")
        root = self.server.root
        full = os.path.realpath(os.path.join(root, relative))
        if full != root and not full.startswith(root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def send_plain(self, code, extra_headers=()):
        self.send_response(code)
        for name, value in extra_headers:
            self.send_header(name, value)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def serve(self, with_body):
        self.log_request_line()
        full = self.resolve()
        if full is None:
            self.send_plain(404)
            return
        with open(full, "rb") as source:
            size = os.fstat(source.fileno()).st_size
            wanted = parse_range(self.headers.get("Range"), size)
            if wanted == "unsatisfiable":
                self.send_plain(416, [("Content-Range", "bytes */%d" % size)])
                return
            if wanted is None:
                first, last = 0, size - 1
                self.send_response(200)
            else:
                first, last = wanted
                self.send_response(206)
                self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, size))
            length = last - first + 1 if size else 0
            self.send_header("Accept-Ranges", "bytes")
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(length))
            self.end_headers()
            if with_body and length:
                source.seek(first)
                self.copy(source, length)

    def copy(self, source, length):
        limit = self.server.rate_limit
        chunk = _COPY_CHUNK if limit is None else _LIMITED_CHUNK
        try:
            while length > 0:
                block = source.read(min(chunk, length))
                if not block:
                    break
                if limit is not None:
                    limit.wait_for(len(block))
                self.wfile.write(block)
                length -= len(block)
        except (BrokenPipeError, ConnectionResetError):
            # A client that has what it wants may hang up early.
            self.close_connection = True

    def do_GET(self):
        self.serve(with_body=True)

    def do_HEAD(self):
        self.serve(with_body=False)


class RateLimit:
    """Lets bytes go at a rate shared by all connections: each block waits for
    its turn on one clock that runs at the rate."""

    def __init__(self, bytes_per_second):
        self.rate = float(bytes_per_second)
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def wait_for(self, count):
        with self.lock:
            now = time.monotonic()
            turn = max(self.free_at, now)
            self.free_at = turn + count / self.rate
        if turn > now:
            time.sleep(turn - now)


class RangeServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, root, port, request_log, rate=None):
        super().__init__(("127.0.0.1", port), RangeHandler)
        self.root = os.path.realpath(root)
        self.request_log = request_log
        self.log_lock = threading.Lock()
        self.rate_limit = RateLimit(rate) if rate else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder whose files are served")
    parser.add_argument("--port", type=int, default=0, help="0 picks any free port")
    parser.add_argument("--log", help="file to append one line per request to")
    parser.add_argument("--rate", type=int, help="bytes a second that all bodies share at most")
    options = parser.parse_args()
    if options.rate is not None and options.rate <= 0:
        parser.error("--rate must be a positive number of bytes")

    request_log = open(options.log, "a", encoding="utf-8") if options.log else None
    server = RangeServer(options.root, options.port, request_log, options.rate)

    def stop(_signum, _frame):
        # shutdown() waits for serve_forever, which runs on this very thread.
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        server.server_close()
        if request_log is not None:
            request_log.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
