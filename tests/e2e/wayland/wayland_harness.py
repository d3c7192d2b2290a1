"""The program on a Wayland compositor, without an X display, driven from outside.

It runs with GDK_BACKEND=wayland and no DISPLAY, so GTK cannot fall back to X.
A Wayland client's windows are not visible to other clients, and xdotool's X
input does not reach it, so the test drives it through the accessibility bus:
buttons through their accessible action, fields through their editable text,
key presses through at-spi's registry, which synthesises them on the X server in
which the compositor runs: the compositor passes them through its seat to the
window that has its keyboard focus. What the compositor shows (windows, their
titles, their pixels) comes from Weston's debug protocol.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile

import pyatspi
from gi.repository import Atspi, GLib

from compositor import Weston
from harness import (
    WINDOW_TIMEOUT, Dialog, Program, ProgramTestCase, descendants, has_state, text_of, wait_for,
)

KEYSYMS = {"Return": 0xFF0D, "Escape": 0xFF1B, "slash": 0x2F}
SERVICE_START_TIMEOUT = 10


def key(name):
    """Presses and releases the key with this X key name."""
    if not Atspi.generate_keyboard_event(KEYSYMS[name], None, Atspi.KeySynthType.SYM):
        raise AssertionError("at-spi did not synthesise the key %s" % name)


def press(node):
    """Clicks a button through its accessible action, as a screen reader does."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        raise AssertionError("%r has no click action, only %r" % (node.name, names))
    if not action.doAction(names.index("click")):
        raise AssertionError("the click action of %r was refused" % node.name)


class WaylandDialog(Dialog):
    """A modal dialog of the program: its window on the compositor and its accessible."""

    def __init__(self, toplevel, node):
        super().__init__(None, node)
        self.toplevel = toplevel

    @property
    def title(self):
        return self.toplevel.title

    def message(self):
        """The text the dialog shows below its title bar: on Wayland GTK draws the title bar
        into the dialog, as its first child, with the title in a label."""
        title_bar = set(descendants(self.node.getChildAtIndex(0)))
        if not any(n.getRole() == pyatspi.ROLE_LABEL and n.name == self.title for n in title_bar):
            raise AssertionError("the dialog %r has no title bar of its own" % self.title)
        labels = [
            n for n in descendants(self.node)
            if n.getRole() == pyatspi.ROLE_LABEL and n not in title_bar
            and has_state(n, pyatspi.STATE_SHOWING)
        ]
        return "\n".join(t for t in map(text_of, labels) if t)

    def press(self, *keys):
        wait_for(lambda: has_state(self.node, pyatspi.STATE_ACTIVE), bool,
                 "the dialog has the keyboard focus")
        for name in keys:
            key(name)

    def click(self, name):
        press(self.button(name))


class WaylandProgram(Program):
    """One run of the program as a client of the compositor."""

    def __init__(self, env, workdir, compositor):
        self.compositor = compositor
        self.toplevel = None
        super().__init__(env, workdir)

    def _native_window(self):
        # The compositor's record of the main window stands in for the X window id.
        self.toplevel = wait_for(
            lambda: self.compositor.toplevels(self.process.pid), lambda found: len(found) == 1,
            "the program's one window on the compositor", WINDOW_TIMEOUT,
        )[0]
        return None

    def toplevels(self):
        self.check_running()
        return self.compositor.toplevels(self.process.pid)

    def wait_active(self, active=True):
        wait_for(lambda: has_state(self.window, pyatspi.STATE_ACTIVE), lambda a: a == active,
                 "the main window %s" % ("active" if active else "inactive"), WINDOW_TIMEOUT)

    def press(self, node):
        self.check_running()
        press(node)

    def press_by_key(self, node):
        """Gives the control the focus and presses Return, through the compositor's seat."""
        self.wait_active()
        node.queryComponent().grabFocus()
        wait_for(lambda: has_state(node, pyatspi.STATE_FOCUSED), bool, "%r focused" % node.name)
        key("Return")

    def set_text(self, field, text):
        """Replaces a field's text through its editable text, as a screen reader may."""
        field.queryEditableText().setTextContents(text)
        self.wait_text(field, lambda t: t == text, "field text %r" % text)

    def dialog(self, timeout=WINDOW_TIMEOUT):
        """Waits for the one dialog that the program shows and returns it."""
        toplevel = wait_for(
            lambda: [t for t in self.toplevels() if t.surface != self.toplevel.surface],
            lambda found: len(found) == 1, "one dialog window besides the main window", timeout,
        )[0]
        node = wait_for(self._dialog_node, lambda n: n is not None, "the dialog's accessible",
                        timeout)
        return WaylandDialog(toplevel, node)

    def wait_no_dialog(self, timeout=WINDOW_TIMEOUT):
        alone = [self.toplevel.surface]
        wait_for(self.toplevels, lambda found: [t.surface for t in found] == alone,
                 "the main window alone on the compositor", timeout)


class NotificationService:
    """The desktop's notification service on the suite's session bus: the window tests' own,
    run as the build's program TFD_NOTIFICATION_SERVICE. calls() gives the Notify calls it has
    answered so far, each as a dictionary of the call's fields."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.process = subprocess.Popen(
            [os.environ["TFD_NOTIFICATION_SERVICE"], log_path], stdout=subprocess.PIPE, text=True,
        )
        ready, _, _ = select.select([self.process.stdout], [], [], SERVICE_START_TIMEOUT)
        if not ready or self.process.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("the notification service was not ready within %d s"
                               % SERVICE_START_TIMEOUT)

    def calls(self):
        # Each line is written whole and flushed; a line without its end is still being written.
        with open(self.log_path, encoding="utf-8") as log:
            return [GLib.Variant.parse(None, line, None, None).unpack()
                    for line in log if line.endswith("\n")]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=SERVICE_START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()


class WaylandTestCase(ProgramTestCase):
    """Each test class has a compositor of its own; each test checks that the program wrote
    nothing to its standard output and standard error: no warning of its own, nor of GTK's."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        scratch = tempfile.mkdtemp(prefix="tfd-weston-")
        cls.addClassCleanup(shutil.rmtree, scratch, ignore_errors=True)
        cls.compositor = Weston(scratch)
        cls.addClassCleanup(cls.compositor.stop)

    def start(self, **env_changes):
        changes = dict(DISPLAY=None, GDK_BACKEND="wayland", **self.compositor.environment())
        changes.update(env_changes)
        program = WaylandProgram(self.environment(**changes), self.tmp, self.compositor)
        # Cleanups run last first: the program has ended when its output is read.
        self.addCleanup(self.assert_wrote_nothing, program)
        self.addCleanup(program.stop)
        return program

    def assert_wrote_nothing(self, program):
        written = program.output()
        if written:
            self.fail("the program should write nothing on Wayland" + written)

    def scratch_folder(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path)
        return path
