"""Reads the text area of tidyFetchDesk through the accessibility bus while a command pours
out lines and after it has ended, and prints how often what the bus told differed from the
command's output, as lines "NAME VALUE".

Usage, inside a D-Bus session with GTK_MODULES=gail:atk-bridge, TFD_PROGRAM naming the
program and TFD_LINES the lines of `seq` to show: truth_probe.py SCRATCH_FOLDER
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
from texts import CLOSING_LINE, HINT_COMMAND, START_BUTTON  # noqa: E402

LINES = int(os.environ["TFD_LINES"])
TAIL = 40  # characters compared at the end of each sample
KEPT_LINES = 100000  # the fewest lines the scrollback keeps
TIMEOUT = 120


def kept_whole(text, whole):
    """The text is the newest whole lines of `whole`, as many as the scrollback keeps."""
    begins_a_line = len(text) == len(whole) or whole[len(whole) - len(text) - 1] == "\n"
    return whole.endswith(text) and begins_a_line and text.count("\n") >= min(
        whole.count("\n"), KEPT_LINES)


def main():
    scratch = sys.argv[1]
    home = os.path.join(scratch, "probe-home")
    os.makedirs(os.path.join(home, "Downloads"), exist_ok=True)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home)
    expected = "".join("%d\n" % i for i in range(1, LINES + 1))
    whole = expected + CLOSING_LINE + "\n"
    program = harness.Program(env, scratch)
    try:
        program.replace_text(program.field(HINT_COMMAND), "seq 1 %d" % LINES)
        area = program.text_area().queryText()
        program.click(program.button(START_BUTTON))
        samples = wrong = 0
        started = False
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            count = area.characterCount
            start = max(0, count - TAIL)
            tail = area.getText(start, count)
            if CLOSING_LINE[:8] in tail:
                break  # the closing line is going in: the run is over
            if not started:
                # The instruction text stands until the run empties the area; the output's
                # first lines may have gone by the time it is seen.
                started = count > 0 and tail in expected
                continue
            samples += 1
            # Past the scrollback the oldest lines go: the end is somewhere in the output.
            if tail not in expected:
                wrong += 1
            time.sleep(0.01)
        text = program.wait_text(
            program.text_area(), lambda t: t.endswith(CLOSING_LINE + "\n"),
            "the closing line", TIMEOUT,
        )
        print("samples %d" % samples)
        print("wrong %d" % wrong)
        print("afterWrong %d" % (0 if kept_whole(text, whole) and area.characterCount == len(text) else 1))
    finally:
        program.stop()


if __name__ == "__main__":
    main()
