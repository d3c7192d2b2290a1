"""Starts tidyFetchDesk as a separate process and drives it from outside.

The program is found through the accessibility tree (AT-SPI, by its process
id), its controls by role and by name, text or tooltip, and it is driven with
real key presses and pointer clicks. Every wait has a generous time-out and
fails with what it saw last, so that a missing control or a wrong text is
named in the failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

import xinput  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from server_process import ServerProcess  # noqa: E402 - re-exported for the tests

__all__ = ["ServerProcess"]

WINDOW_TIMEOUT = 20
STEP_TIMEOUT = 10
EXIT_TIMEOUT = 15
POLL_INTERVAL = 0.05

# GTK 3 gives its folder chooser a role of its own.
DIALOG_ROLES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)

# axel, as bash calls it in the command line: it prints its name and each argument, ended by a
# zero byte. A pattern left unquoted fails (failglob) instead of standing for itself when
# nothing matches it, as it would in the empty folder that the words are read in.
_WORDS_AS_BASH_READS_THEM = "shopt -s failglob\naxel() { printf '%s\\0' axel \"$@\"; }\n"


def shell_words(text):
    """The words that real bash makes of the command line, as axel would get them; None when
    bash does not run it as one call of axel."""
    with tempfile.TemporaryDirectory() as empty:
        result = subprocess.run(
            ["/bin/bash", "-c", _WORDS_AS_BASH_READS_THEM + text], cwd=empty,
            stdin=subprocess.DEVNULL, capture_output=True, timeout=STEP_TIMEOUT, check=False,
        )
    if result.returncode != 0 or not result.stdout.endswith(b"\0"):
        return None
    return [word.decode("utf-8", "surrogateescape") for word in result.stdout.split(b"\0")[:-1]]


def composed(text, address, connections="-n 7", bandwidth=""):
    """Whether the text is the command field that the program composes from these fields: axel
    and the two options with a blank after each, then the address, in which bash finds each
    blank-separated word of the address field unchanged."""
    words = ["axel"] + connections.split() + bandwidth.split()
    words += [word for word in address.split(" ") if word]
    return (text.startswith("axel %s %s " % (connections, bandwidth))
            and shell_words(text) == words)


def defined_text(control):
    """The text that the program's window definition gives the control of that name."""
    tool = os.environ.get("TFD_DEFINITION_TEXT", "")
    if not tool or not os.access(tool, os.X_OK):
        raise AssertionError("TFD_DEFINITION_TEXT must name the definition's text tool, got %r"
                             % tool)
    result = subprocess.run([tool, control], capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError("%s %s failed: %s" % (tool, control, result.stderr.decode()))
    return result.stdout.decode("utf-8")


def program_path():
    path = os.environ.get("TFD_PROGRAM", "")
    if not path or not os.access(path, os.X_OK):
        raise AssertionError("TFD_PROGRAM must name the program to test, got %r" % path)
    return path


class ProgramEnded(AssertionError):
    """The program is gone while a test still waits for something of it."""


def wait_for(fetch, check, what, timeout=STEP_TIMEOUT):
    """Calls fetch until check accepts its value and returns that value.

    An accessibility call may fail while the program is busy or a widget goes
    away; such a failure counts as "not yet" and is reported if it was the
    last thing seen. ProgramEnded ends the wait at once."""
    deadline = time.monotonic() + timeout
    last = "nothing (no attempt finished)"
    while True:
        try:
            value = fetch()
            if check(value):
                return value
            last = repr(value)
        except ProgramEnded:
            raise
        except Exception as error:  # noqa: BLE001 - any failure means "try again"
            last = "%s: %s" % (type(error).__name__, error)
        if time.monotonic() > deadline:
            raise AssertionError("%s: not seen within %g s; last seen: %s" % (what, timeout, last))
        time.sleep(POLL_INTERVAL)


def descendants(root):
    """The accessible and everything below it, in tree order."""
    pending = [root]
    while pending:
        node = pending.pop()
        yield node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        pending.extend(reversed([c for c in children if c is not None]))


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def extents(node, coords=pyatspi.WINDOW_COORDS):
    box = node.queryComponent().getExtents(coords)
    return box.x, box.y, box.width, box.height


def has_state(node, state):
    node.clear_cache()  # states change; the cache may lag behind
    return node.getState().contains(state)


def describe(nodes):
    def one(node):
        try:
            text = " text %r" % text_of(node)
        except NotImplementedError:
            text = ""
        return "%s %r%s (tooltip %r)" % (node.getRoleName(), node.name, text, node.description)

    return ", ".join(map(one, nodes)) or "none"


def find_one(root, what, predicate, role=None):
    """The single accessible below root that predicate accepts; fails naming what it
    looked for and, given the role, what there is of that role."""
    nodes = list(descendants(root))
    found = [node for node in nodes if predicate(node)]
    if len(found) != 1:
        seen = found
        if role is not None and not found:
            seen = [n for n in nodes if n.getRole() == role]
        raise AssertionError(
            "%s: expected exactly one, found %d; %s: %s"
            % (what, len(found), "there are" if found else "of that role there are", describe(seen))
        )
    return found[0]


class Dialog:
    """A modal dialog of the program: its X window and its accessible."""

    def __init__(self, wid, node):
        self.wid = wid
        self.node = node

    @property
    def title(self):
        return xinput.window_name(self.wid)

    def message(self):
        """The text the dialog shows: its visible, non-empty labels, one per line."""
        labels = [
            n for n in descendants(self.node)
            if n.getRole() == pyatspi.ROLE_LABEL and has_state(n, pyatspi.STATE_SHOWING)
        ]
        return "\n".join(t for t in map(text_of, labels) if t)

    def buttons(self):
        """The captions of the dialog's buttons, sorted."""
        nodes = descendants(self.node)
        return sorted(n.name for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)

    def button(self, name):
        return find_one(
            self.node, "button %r in the dialog" % name,
            lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name,
            pyatspi.ROLE_PUSH_BUTTON,
        )

    def press(self, *keys):
        xinput.focus(self.wid)
        xinput.key(*keys)

    def click(self, name):
        click(self.button(name))

    def do_action(self, name):
        """Presses the button through its accessible action."""
        do_action(self.button(name))


def click(node):
    x, y, width, height = extents(node, pyatspi.DESKTOP_COORDS)
    xinput.click_at(x + width // 2, y + height // 2)


def do_action(node, name="click"):
    """Performs the accessible's action of this name, as a screen reader does, and fails if
    the control has no such action or refuses it."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise AssertionError(
            "%s %r has no action %r, only %s" % (node.getRoleName(), node.name, name, names)
        )
    if not action.doAction(names.index(name)):
        raise AssertionError("%s %r refused its action %r" % (node.getRoleName(), node.name, name))


class Program:
    """One run of the program, started with a given environment."""

    def __init__(self, env, workdir, **popen):
        """popen: further arguments of subprocess.Popen, e.g. another standard input."""
        self._text_area = None
        self._status_bar = None
        descriptor, self.log_path = tempfile.mkstemp(prefix="program-", suffix=".log", dir=workdir)
        self._log = os.fdopen(descriptor, "wb")
        self.process = subprocess.Popen(
            [program_path()], env=env, cwd=workdir,
            **{"stdin": subprocess.DEVNULL, "stdout": self._log, "stderr": subprocess.STDOUT,
               **popen},
        )
        self.app = wait_for(
            self._find_application, lambda app: app is not None,
            "the program's application in the accessibility tree", WINDOW_TIMEOUT,
        )
        self.window = wait_for(
            self._frame, lambda frame: frame is not None, "the program's main window",
            WINDOW_TIMEOUT,
        )
        self.wid = self._native_window()

    def _native_window(self):
        """The X window of the main window; a program on another display system has none."""
        return wait_for(
            lambda: xinput.visible_windows(self.process.pid), lambda wids: len(wids) == 1,
            "exactly one mapped X window of the program", WINDOW_TIMEOUT,
        )[0]

    def _find_application(self):
        if self.process.poll() is not None:
            raise ProgramEnded(
                "the program ended at start, exit code %d%s"
                % (self.process.returncode, self.output())
            )
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def _frame(self):
        self.app.clear_cache()
        frames = [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]
        frames = [f for f in frames if f is not None and f.getRole() == pyatspi.ROLE_FRAME]
        return frames[0] if frames and has_state(frames[0], pyatspi.STATE_SHOWING) else None

    def running(self):
        return self.process.poll() is None

    def output(self):
        """What the program wrote, as a suffix for a failure message."""
        with open(self.log_path, "rb") as log:
            text = log.read().decode(errors="replace").strip()
        return "; it wrote:\n" + text if text else ""

    def exit_code(self, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program is still running %g s later" % timeout) from None

    def stop(self):
        if self.running():
            self.process.kill()
        self.process.wait()
        self._log.close()

    # Controls of the main window

    def control(self, role, name):
        """The control of this role whose accessible name (its caption) is name."""
        return find_one(
            self.window, "%s %r" % (Atspi.role_get_name(role), name),
            lambda n: n.getRole() == role and n.name == name,
            role,
        )

    def button(self, name):
        return self.control(pyatspi.ROLE_PUSH_BUTTON, name)

    def field(self, tooltip):
        """The single-line field that carries this tooltip."""
        return find_one(
            self.window, "single-line field with tooltip %r" % tooltip,
            lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.description == tooltip
            and has_state(n, pyatspi.STATE_SINGLE_LINE),
            pyatspi.ROLE_TEXT,
        )

    # The text area and the status bar are looked up once: during a run the program
    # answers only between two passes of its polling, and a walk over the whole tree
    # would take seconds then.

    def text_area(self):
        if self._text_area is None:
            self._text_area = find_one(
                self.window, "multi-line text area",
                lambda n: n.getRole() == pyatspi.ROLE_TEXT
                and has_state(n, pyatspi.STATE_MULTI_LINE),
                pyatspi.ROLE_TEXT,
            )
        return self._text_area

    def status_bar(self):
        if self._status_bar is None:
            self._status_bar = find_one(
                self.window, "status bar", lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR
            )
        return self._status_bar

    def status(self):
        self.check_running()
        bar = self.status_bar()
        try:
            return text_of(bar)
        except NotImplementedError:
            return bar.name

    def wait_status(self, expected, timeout=STEP_TIMEOUT):
        return wait_for(self.status, lambda s: s == expected, "status line %r" % expected, timeout)

    def wait_text(self, node, check, what, timeout=STEP_TIMEOUT):
        def fetch():
            self.check_running()
            return text_of(node)

        return wait_for(fetch, check, what, timeout)

    def check_running(self):
        if not self.running():
            raise ProgramEnded(
                "the program has ended, exit code %d%s" % (self.process.returncode, self.output())
            )

    # Input

    def focus(self):
        xinput.focus(self.wid)

    def click(self, node):
        self.focus()
        click(node)

    def replace_text(self, field, text):
        """Replaces the field's text by typing, as a user does: select all, then type."""
        self.click(field)
        xinput.key("ctrl+a")
        if text:
            xinput.type_text(text)
        else:
            xinput.key("BackSpace")
        self.wait_text(field, lambda t: t == text, "field text after typing %r" % text)

    # Dialogs

    def dialog(self, timeout=STEP_TIMEOUT):
        """Waits for the one dialog that the program shows and returns it."""
        wid = wait_for(
            lambda: [w for w in xinput.visible_windows(self.process.pid) if w != self.wid],
            lambda wids: len(wids) == 1, "one dialog window besides the main window", timeout,
        )[0]
        node = wait_for(
            self._dialog_node, lambda n: n is not None, "the dialog's accessible", timeout
        )
        return Dialog(wid, node)

    def _dialog_node(self):
        self.app.clear_cache()  # dialogs come and go
        nodes = [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]
        nodes = [
            n for n in nodes
            if n is not None and n.getRole() in DIALOG_ROLES and has_state(n, pyatspi.STATE_SHOWING)
        ]
        return nodes[0] if len(nodes) == 1 else None

    def wait_no_dialog(self, timeout=STEP_TIMEOUT):
        wait_for(
            lambda: [w for w in xinput.visible_windows(self.process.pid) if w != self.wid],
            lambda wids: not wids, "no dialog window left", timeout,
        )


class ProgramTestCase(unittest.TestCase):
    """Gives each test a scratch folder with a home folder that has a Downloads folder."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="tfd-e2e-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(os.path.join(self.home, "Downloads"))

    def environment(self, **changes):
        """The test run's environment in a fixed UTF-8 locale, with HOME at the scratch
        home; a change to None removes the variable."""
        env = dict(os.environ)
        for name in ("LANGUAGE", "TEMP", "TMP"):
            env.pop(name, None)
        env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=self.home)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def start(self, **env_changes):
        program = Program(self.environment(**env_changes), self.tmp)
        self.addCleanup(program.stop)
        return program
