"""Weston, the reference Wayland compositor, nested in the test's X server.

Weston's X11 backend shows its output in a window of the X server in DISPLAY and
takes keyboard and pointer from it, so the compositor has a seat: the windows on
it get the keyboard focus and become active, as on a desktop. (The headless
backend has no seat, and GTK itself complains about that.) With --debug Weston
also offers its debug protocol, through which weston-debug reads the scene graph
(which windows are shown where, with their titles and client process ids) and
weston-screenshooter takes a picture of the output.
"""

import os
import re
import socket
import subprocess
import tempfile
import itertools
import time
from dataclasses import dataclass

OUTPUT_SIZE = (1280, 1024)
START_TIMEOUT = 20
TOOL_TIMEOUT = 30
POLL_INTERVAL = 0.05

# What the compositor shows and how: shared with the script that takes the README's picture.
CONFIGURATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "weston.ini")


@dataclass
class Toplevel:
    """A top-level window as the compositor shows it."""

    pid: int
    surface: int  # the surface's id, which tells two windows of one title apart
    title: str
    origin: tuple  # the surface's place on the output, shadow included
    size: tuple  # the surface's size, shadow included
    opaque: tuple  # (x, y, width, height) of its opaque part: the window without its shadow


_VIEW = re.compile(
    r"View \d+ \(role xdg_toplevel, PID (\d+), surface ID (\d+), top-level window '(.*)' of "
)
_POSITION = re.compile(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")
_OPAQUE = re.compile(r"\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]")


def parse_scene_graph(text):
    """The top-level windows that weston-debug's scene graph lists, topmost first."""
    toplevels = []
    current = None
    for line in text.splitlines():
        view = _VIEW.search(line)
        if view:
            current = {"pid": int(view.group(1)), "surface": int(view.group(2)),
                       "title": view.group(3)}
            continue
        if current is None:
            continue
        position = _POSITION.search(line)
        if position and "origin" not in current:
            x1, y1, x2, y2 = map(int, position.groups())
            current.update(origin=(x1, y1), size=(x2 - x1, y2 - y1))
        opaque = _OPAQUE.search(line)
        if opaque or "[fully opaque]" in line or "[not opaque]" in line:
            if opaque:
                x1, y1, x2, y2 = map(int, opaque.groups())
                current["opaque"] = (x1, y1, x2 - x1, y2 - y1)
            else:
                current["opaque"] = current["origin"] + current["size"]
            toplevels.append(Toplevel(**current))
            current = None
    return toplevels


class Weston:
    """One compositor for a test class; stop() ends it."""

    _numbers = itertools.count(1)

    def __init__(self, scratch):
        runtime = os.environ.get("XDG_RUNTIME_DIR", "")
        if not os.path.isdir(runtime):
            raise AssertionError("XDG_RUNTIME_DIR must name the session's runtime folder")
        self.scratch = scratch
        self.socket_name = "tfd-wayland-%d-%d" % (os.getpid(), next(self._numbers))
        self.socket_path = os.path.join(runtime, self.socket_name)
        self.log_path = os.path.join(scratch, "weston.log")
        self._log = open(self.log_path, "wb")
        width, height = OUTPUT_SIZE
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--debug",
             "--socket=" + self.socket_name, "--config=" + CONFIGURATION,
             "--width=%d" % width, "--height=%d" % height],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
        )
        self._wait_until_it_accepts_clients()

    def _wait_until_it_accepts_clients(self):
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            if self.process.poll() is not None:
                raise AssertionError("weston ended at start, exit code %d%s"
                                     % (self.process.returncode, self.output()))
            if self._accepts():
                return
            if time.monotonic() > deadline:
                self.stop()
                raise AssertionError("weston took no client within %d s%s"
                                     % (START_TIMEOUT, self.output()))
            time.sleep(POLL_INTERVAL)

    def _accepts(self):
        # The socket file comes before the compositor listens on it.
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(self.socket_path)
            except OSError:
                return False
        return True

    def environment(self):
        """What a Wayland client of this compositor needs in its environment."""
        return {"WAYLAND_DISPLAY": self.socket_name}

    def _tool(self, *command, cwd=None):
        env = dict(os.environ, **self.environment())
        result = subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT)
        if result.returncode != 0:
            raise AssertionError("%s failed: %s" % (" ".join(command), result.stderr))
        return result.stdout

    def toplevels(self, pid=None):
        """The top-level windows on the output, topmost first; those of pid only if given."""
        found = parse_scene_graph(self._tool("weston-debug", "scene-graph"))
        return [t for t in found if pid is None or t.pid == pid]

    def screenshot(self):
        """A picture of the whole output, as a GdkPixbuf."""
        import gi

        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf

        with tempfile.TemporaryDirectory(dir=self.scratch) as folder:
            # weston-screenshooter names the file itself, in its working folder.
            self._tool("weston-screenshooter", cwd=folder)
            pictures = [name for name in os.listdir(folder) if name.endswith(".png")]
            if len(pictures) != 1:
                raise AssertionError("weston-screenshooter wrote %r" % pictures)
            return GdkPixbuf.Pixbuf.new_from_file(os.path.join(folder, pictures[0]))

    def start_client(self, *command):
        """Another Wayland client, e.g. a window that takes the keyboard focus."""
        return subprocess.Popen(
            command, env=dict(os.environ, **self.environment()),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )

    def output(self):
        """What weston wrote, as a suffix for a failure message."""
        self._log.flush()
        with open(self.log_path, "rb") as log:
            text = log.read().decode(errors="replace").strip()
        return "; weston wrote:\n" + text if text else ""

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
