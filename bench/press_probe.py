"""Presses buttons of tidyFetchDesk through their accessible actions over the accessibility bus
and prints how long each press took to show, as lines "NAME MILLISECONDS": the end button's
question during `yes` ("question"), and the start of a command after 30 MB of lines ("start").

Usage, inside a D-Bus session with GTK_MODULES=gail:atk-bridge (GTK 2) and TFD_PROGRAM naming
the program: press_probe.py SCRATCH_FOLDER PRESSES
"""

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


def dialog_shown(program):
    """One round trip: the program's top-level windows are its children on the bus while they
    are shown, the main window and now the question."""
    program.app.clear_cache()
    return program.app.childCount > 1


def set_text(field, text):
    field.queryEditableText().setTextContents(text)


def questions(program, scratch, presses):
    """The end button pressed during `yes`, each question answered No the same way."""
    pid_file = os.path.join(scratch, "yes.pid")
    command = program.field(HINT_COMMAND)
    set_text(command, "echo $$ > %s; exec yes" % shlex.quote(pid_file))
    harness.do_action(program.button(START_BUTTON))
    wait(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(), "the flood")
    end = program.button(END_BUTTON)
    for _ in range(presses):
        start = time.monotonic()
        harness.do_action(end)
        shown = wait(lambda: dialog_shown(program), "the question")
        print("question %.3f" % ((shown - start) * 1000), flush=True)
        button = harness.Dialog(None, program._dialog_node()).button("No")
        harness.do_action(button)
        wait(lambda: program._dialog_node() is None and program.status() == CONTINUED,
             "the question gone")
    os.kill(int(open(pid_file).read()), 15)
    area = program.text_area()
    wait(lambda: tail_of(area).endswith(CLOSING_LINE + "\n"), "the end of the flood")


def starts(program, scratch, presses):
    """Start pressed right after 30 MB of lines have been shown."""
    command = program.field(HINT_COMMAND)
    area = program.text_area()
    start_button = program.button(START_BUTTON)
    for press in range(presses):
        set_text(command, "yes '%s' | head -c 30000000" % LINE_76)
        harness.do_action(start_button)
        wait(lambda: LINE_76 in tail_of(area) and tail_of(area).endswith(CLOSING_LINE + "\n"),
             "the closing line after 30 MB", lambda: repr(tail_of(area)) + program.status())
        marker = os.path.join(scratch, "started-%d" % press)
        set_text(command, ": > %s" % shlex.quote(marker))
        start = time.monotonic()
        harness.do_action(start_button)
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
