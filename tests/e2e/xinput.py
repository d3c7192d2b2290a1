"""Real X input and window queries, as a tester at the keyboard would cause them.

Key presses and pointer clicks go through xdotool. There is no window manager
under the test display, so focusing and closing a window are done by hand:
xdotool gives the focus, and a WM_DELETE_WINDOW client message stands for the
close box (xdotool's windowclose would destroy the window instead, which no
window manager does).
"""

import ctypes
import ctypes.util
import subprocess

XDOTOOL_TIMEOUT = 30
TYPE_DELAY_MS = 15


def xdotool(*args):
    result = subprocess.run(
        ["xdotool", *map(str, args)], capture_output=True, text=True, timeout=XDOTOOL_TIMEOUT
    )
    if result.returncode != 0 and args[0] != "search":
        raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr))
    return result.stdout


def visible_windows(pid):
    """X window ids of the mapped windows that the process with this pid owns.

    Only --pid is given: with a name pattern too, xdotool would list the windows that
    match either, and a dialog's title may be empty."""
    return [int(w) for w in xdotool("search", "--onlyvisible", "--pid", pid).split()]


def window_name(wid):
    return xdotool("getwindowname", wid).rstrip("\n")


def window_geometry(wid):
    """(x, y, width, height) of a window on the screen."""
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", wid).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def screen_size():
    width, height = xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def focus(wid):
    xdotool("windowfocus", "--sync", wid)


def click_at(x, y):
    # No --sync: it waits for the pointer to move, for ever when it is there already.
    # The X server keeps the motion and the click in order anyway.
    xdotool("mousemove", x, y, "click", "1")


def key(*names):
    xdotool("key", "--clearmodifiers", *names)


def type_text(text):
    xdotool("type", "--clearmodifiers", "--delay", TYPE_DELAY_MS, "--", text)


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)
    ]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def request_close(wid):
    """Asks the window to close, the way a window manager's close box does."""
    lib = _xlib()
    display = lib.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display to send WM_DELETE_WINDOW")
    try:
        event = _Event()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = wid
        event.xclient.message_type = lib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = lib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = _CURRENT_TIME
        if not lib.XSendEvent(display, wid, False, 0, ctypes.byref(event)):
            raise AssertionError("XSendEvent refused the WM_DELETE_WINDOW message")
        lib.XFlush(display)
    finally:
        lib.XCloseDisplay(display)
