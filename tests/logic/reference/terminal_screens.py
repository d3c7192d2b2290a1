"""Final texts of terminal emulators for a command's output, and the text area's by replay.

Two references, both Debian packages: pyte (python3-pyte), an emulator in Python that a test
feeds directly, and tmux, a terminal multiplexer in everyday use, whose pane a command writes
into through a pseudo-terminal. Both give the text of the screen as rows of cells; the text
area gives lines of text. shown_lines() and area_lines() bring both to what a user sees.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unicodedata

import pyte
from wcwidth import wcwidth

TAB_STOP = 8


def expand_tabs(line):
    """A line of the text area as a terminal's cells would show it: each tab up to the next
    stop of 8, counting wide characters as two columns and combining marks as none."""
    if "\t" not in line:
        return line
    out = []
    column = 0
    for char in line:
        if char == "\t":
            blanks = TAB_STOP - column % TAB_STOP
            out.append(" " * blanks)
            column += blanks
        else:
            out.append(char)
            column += max(wcwidth(char), 0)
    return "".join(out)


def shown_line(line):
    """A line as seen: tabs expanded, no trailing blanks, and characters in composed form (an
    emulator may keep a letter and its mark as one)."""
    return expand_tabs(unicodedata.normalize("NFC", line)).rstrip(" ")


def shown_lines(text):
    """The lines of a final text as seen, without the empty lines at its end."""
    lines = [shown_line(line) for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


# The shortest of the text area's line bounds, in bytes (a run of 64 blanks): a terminal's
# line shorter than this comes from the area as one line.
SHORTEST_BOUND = 64


def area_lines(text, reference):
    """The text area's final text as seen, its lines joined again where the area broke one of
    the reference's lines for its own bounds. The area does not mark those line feeds, so a
    reference line longer than the shortest bound may come as several lines that make it up
    together; any other line must come whole."""
    raw = text.split("\n")
    lines = []
    at = 0
    for wanted in reference:
        if at >= len(raw):
            break
        line = raw[at]
        at += 1
        if len(wanted.encode()) > SHORTEST_BOUND:
            while (shown_line(line) != wanted and at < len(raw)
                   and wanted.startswith(shown_line(line + raw[at]))):
                line += raw[at]
                at += 1
        lines.append(shown_line(line))
    lines += [shown_line(line) for line in raw[at:]]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def decoded(data):
    """Output bytes as a terminal that reads UTF-8 takes them."""
    return data.decode("utf-8", errors="replace")


def widest(text):
    """Columns that no line of `text` can pass: twice each stretch between returns and line
    feeds (a character is at most two columns), a tab stop for each tab, and some room for
    moves to the right."""
    stretches = text.replace("\r", "\n").split("\n")
    return max(2 * len(s) + TAB_STOP * s.count("\t") for s in stretches) + 200


def pyte_text(data, columns=None):
    """pyte's screen after `data`: wide enough for the longest line (so that nothing wraps)
    and tall enough for every line (so that nothing scrolls off), with line feed as new line
    (LNM), as a terminal's tty turns LF into CR LF."""
    text = decoded(data)
    if columns is None:
        columns = widest(text)
    rows = text.count("\n") + 2
    screen = pyte.Screen(columns, rows)
    screen.set_mode(pyte.modes.LNM)
    pyte.Stream(screen).feed(text)
    # Each cell's text, the second cell of a wide character being empty. (pyte's own
    # `display` fails on a wide character half overwritten.)
    return "\n".join("".join(screen.buffer[row][column].data for column in range(columns))
                     for row in range(rows))


class Tmux:
    """A tmux server of its own, with a pane for each output to show. The pane runs `cat` on
    the bytes through a pseudo-terminal, as a command in a terminal writes; the final text is
    read from the pane once an end mark printed after them shows. Use as a context manager."""

    COLUMNS = 10000
    ROWS = 100
    END_MARK = "@@tidyFetchDesk-end@@"
    # Before the mark: CAN to end any sequence or string still open, SI and ESC ( B to show
    # the mark in ASCII whatever the output chose, and a line feed to leave its last line.
    AFTER = b"\x18\x0f\x1b(B\n" + END_MARK.encode() + b"\n"
    TIMEOUT = 10

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="tmux-reference-")
        self.socket = os.path.join(self.folder, "socket")
        self.count = 0
        self.environment = dict(os.environ, LC_ALL="C.UTF-8", TERM="xterm-256color",
                                SHELL="/bin/sh")
        self.environment.pop("TMUX", None)
        # Each pane waits while this process lives: should it end without closing the server,
        # the panes end, and the server with its last one.
        self.wait = "exec tail --pid=%d -f /dev/null" % os.getpid()
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "reference",
                  "-x", str(self.COLUMNS), "-y", str(self.ROWS), self.wait)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-u", "-S", self.socket, *arguments],
                              env=self.environment, check=True, capture_output=True,
                              timeout=self.TIMEOUT).stdout

    def text(self, data):
        """The pane's final text after `data` (bytes), its rows joined where tmux wrapped them."""
        self.count += 1
        name = "case%d" % self.count
        path = os.path.join(self.folder, name)
        with open(path, "wb") as file:
            file.write(data + self.AFTER)
        command = "cat %s; %s" % (path, self.wait)
        self.tmux("new-window", "-d", "-n", name, "-t", "reference:", "/bin/sh", "-c", command)
        deadline = time.monotonic() + self.TIMEOUT
        while True:
            shown = self.tmux("capture-pane", "-p", "-J", "-S", "-", "-E", "-",
                              "-t", "reference:" + name).decode("utf-8", errors="replace")
            if self.END_MARK in shown:
                self.tmux("kill-window", "-t", "reference:" + name)
                return shown[:shown.index(self.END_MARK)]
            if time.monotonic() > deadline:
                raise AssertionError("tmux showed no end mark for %r: %r" % (data, shown))

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], env=self.environment,
                       capture_output=True, timeout=self.TIMEOUT)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_exc):
        self.close()


def brief(text, most=4000):
    """`text` for a message: each run of 20 or more of one character as its count, and at most
    `most` characters of the rest."""
    text = re.sub(r"(.)\1{19,}", lambda run: "<%d × %r>" % (len(run.group()), run.group(1)),
                  text, flags=re.DOTALL)
    return text if len(text) <= most else text[:most // 2] + " [...] " + text[-most // 2:]


def difference(what, data, shown, wanted):
    """A message for an area's text that is not the terminal's."""
    return "%s: %s\n  area:     %s\n  terminal: %s" % (
        what, brief(repr(data)), brief(repr("\n".join(shown))), brief(repr("\n".join(wanted))))


def replay(program, data, read_bytes=4096):
    """The text area's final text after `data`, by the replay program, read in pieces of
    `read_bytes`."""
    result = subprocess.run([program, "--read", str(read_bytes)], input=data,
                            capture_output=True, check=True, timeout=60)
    return result.stdout.decode("utf-8")
