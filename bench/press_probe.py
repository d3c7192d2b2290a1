"""Presses buttons of tidyFetchDesk through their accessible actions over the accessibility bus
and prints how long each press took to show, as lines "NAME MILLISECONDS": the end button's
question during `yes` until the X server shows it ("question"), and the start of a command
after 30 MB of lines until the command has made a file ("start").

Usage, inside a D-Bus session with GTK_MODULES=gail:atk-bridge (GTK 2) and TFD_PROGRAM naming
the program: press_probe.py SCRATCH_FOLDER PRESSES
"""

import ctypes
import ctypes.util
import os
import shlex
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
from texts import CLOSING_LINE, CONTINUED, END_BUTTON, HINT_COMMAND, START_BUTTON  # noqa: E402

LINE_76 = "Zeile mit genau sechsundsiebzig Zeichen, damit die Menge stimmt ...."
TIMEOUT = 60


def wait(check, what, seen=lambda: ""):
    """Asks over and over, without pausing: each question is one round trip to the program."""
    deadline = time.monotonic() + TIMEOUT
    last = "nothing"
    while True:
        try:
            if check():
                return time.monotonic()
        except Exception as error:  # noqa: BLE001 - a widget that comes or goes: not yet
            last = repr(error)
        if time.monotonic() > deadline:
            raise RuntimeError("%s: not seen within %d s (%s; %s)" % (what, TIMEOUT, last, seen()))


def tail_of(node, count=200):
    text = node.queryText()
    end = text.characterCount
    return text.getText(max(0, end - count), end)


class _WindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class Screen:
    """Asks the X server, not the program, which top-level windows are on the screen: a window
    is shown once the server has mapped it, however busy the program is then."""

    IS_VIEWABLE = 2

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XQueryTree.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
            ctypes.POINTER(ctypes.c_uint),
        ]
        lib.XGetWindowAttributes.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)
        ]
        lib.XFree.argtypes = [ctypes.c_void_p]
        # A window may go between the listing and the question about it; Xlib's own handler
        # would end the probe.
        self.ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, error: 0
        )
        lib.XSetErrorHandler(self.ignore)
        self.lib = lib
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")
        self.root = lib.XDefaultRootWindow(self.display)

    def shown_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.lib.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count))
        shown = 0
        attributes = _WindowAttributes()
        for i in range(count.value):
            if (self.lib.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes))
                    and attributes.map_state == self.IS_VIEWABLE):
                shown += 1
        if children:
            self.lib.XFree(children)
        return shown


class Press:
    """A control's click action, looked up before the presses are timed: finding it takes round
    trips of its own, each of which waits for the program as the press does."""

    def __init__(self, node):
        self.action = node.queryAction()
        names = [self.action.getName(i) for i in range(self.action.nActions)]
        self.index = names.index("click")

    def __call__(self):
        if not self.action.doAction(self.index):
            raise RuntimeError("the press was refused")


def set_text(field, text):
    field.queryEditableText().setTextContents(text)


def questions(program, scratch, presses):
    """The end button pressed during `yes`, each question answered No the same way."""
    pid_file = os.path.join(scratch, "yes.pid")
    command = program.field(HINT_COMMAND)
    set_text(command, "echo $$ > %s; exec yes" % shlex.quote(pid_file))
    harness.do_action(program.button(START_BUTTON))
    wait(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(), "the flood")
    press_end = Press(program.button(END_BUTTON))
    screen = Screen()
    alone = screen.shown_windows()
    for _ in range(presses):
        start = time.monotonic()
        press_end()
        shown = wait(lambda: screen.shown_windows() > alone, "the question")
        print("question %.3f" % ((shown - start) * 1000), flush=True)
        wait(lambda: program._dialog_node() is not None, "the question's accessible")
        button = harness.Dialog(None, program._dialog_node()).button("No")
        harness.do_action(button)
        wait(lambda: screen.shown_windows() == alone and program.status() == CONTINUED,
             "the question gone")
    os.kill(int(open(pid_file).read()), 15)
    area = program.text_area()
    wait(lambda: tail_of(area).endswith(CLOSING_LINE + "\n"), "the end of the flood")


def starts(program, scratch, presses):
    """Start pressed right after 30 MB of lines have been shown."""
    command = program.field(HINT_COMMAND)
    area = program.text_area()
    press_start = Press(program.button(START_BUTTON))
    for press in range(presses):
        set_text(command, "yes '%s' | head -c 30000000" % LINE_76)
        press_start()
        wait(lambda: LINE_76 in tail_of(area) and tail_of(area).endswith(CLOSING_LINE + "\n"),
             "the closing line after 30 MB", lambda: repr(tail_of(area)) + program.status())
        marker = os.path.join(scratch, "started-%d" % press)
        set_text(command, ": > %s" % shlex.quote(marker))
        start = time.monotonic()
        press_start()
        started = wait(lambda: os.path.exists(marker), "the command's file")
        print("start %.3f" % ((started - start) * 1000), flush=True)


def main():
    scratch, presses = sys.argv[1], int(sys.argv[2])
    home = os.path.join(scratch, "press-home")
    os.makedirs(os.path.join(home, "Downloads"), exist_ok=True)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home)
    program = harness.Program(env, scratch)
    try:
        program.status_bar()
        questions(program, scratch, presses)
        starts(program, scratch, presses)
    finally:
        program.stop()


if __name__ == "__main__":
    main()
