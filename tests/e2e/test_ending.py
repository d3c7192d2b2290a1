"""The ways the program ends: the end/abort button and the window's close request."""

import os
import unittest

import xinput
from harness import ProgramTestCase
from texts import (
    COMMAND_CHANGED, CONFIRMATION, CONTINUED, END_BUTTON, END_REQUESTED, HINT_COMMAND,
    START_BUTTON, STARTED, WELCOME,
)
TICKS = 10
MARKER = "fertig"
# Writes a line every 0.3 s for three seconds and leaves a marker file when done.
LONG_COMMAND = "for i in $(seq %d); do echo tick $i; sleep 0.3; done; touch %s" % (TICKS, MARKER)
RUN_TIMEOUT = 30


class EndingTest(ProgramTestCase):
    def test_end_button_asks_and_enter_ends_with_code_0(self):
        program = self.start()
        end = program.button(END_BUTTON)

        program.click(end)
        dialog = program.dialog()
        self.assertEqual(dialog.title, "Confirmation")
        self.assertEqual(dialog.message(), CONFIRMATION)
        self.assertEqual(dialog.buttons(), ["No", "Yes"])
        self.assertEqual(program.status(), END_REQUESTED)
        dialog.press("Escape")
        program.wait_no_dialog()
        program.wait_status(CONTINUED)
        self.assertTrue(program.running())

        program.click(end)
        program.dialog().press("Return")  # Yes is the default
        self.assertEqual(program.exit_code(), 0)

    def test_close_when_idle_ends_at_once_with_code_0_and_no_question(self):
        program = self.start()
        self.assertEqual(program.status(), WELCOME)
        xinput.request_close(program.wid)
        self.assertEqual(program.exit_code(), 0)

    def test_close_during_a_run_waits_for_the_command_then_ends_with_code_0(self):
        program = self.start()
        command = program.field(HINT_COMMAND)
        program.replace_text(command, LONG_COMMAND)
        self.assertEqual(program.status(), COMMAND_CHANGED)
        marker = os.path.join(self.home, "Downloads", MARKER)

        area = program.text_area()
        program.click(program.button(START_BUTTON))
        program.wait_text(area, lambda t: "tick 2\n" in t, "the command's second line")
        xinput.request_close(program.wid)
        program.wait_text(area, lambda t: "tick 4\n" in t, "output after the close request")
        xinput.request_close(program.wid)  # a second request changes nothing
        program.wait_text(area, lambda t: "tick 7\n" in t, "output after the second request")
        self.assertFalse(os.path.exists(marker), "the command ended too early for this test")
        self.assertIn(program.wid, xinput.visible_windows(program.process.pid))
        self.assertEqual(program.status(), STARTED)

        self.assertEqual(program.exit_code(RUN_TIMEOUT), 0)
        self.assertTrue(os.path.exists(marker), "the program ended before its command")


if __name__ == "__main__":
    unittest.main()
