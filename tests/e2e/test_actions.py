"""The window driven through accessible actions, as a screen reader drives it: the program
answers while what an action started still runs, and the dialogs an action opens are read
and answered through the accessibility interface too."""

import os
import shlex
import signal
import unittest

import pyatspi

from harness import ProgramTestCase, composed, do_action, has_state, text_of, wait_for
from texts import (
    CLOSING_LINE, CONFIRMATION, CONTINUED, END_BUTTON, END_REQUESTED, HINT_ADDRESS,
    HINT_BANDWIDTH, HINT_COMMAND, HINT_FOLDER, INCOMPLETE_DIALOG, INCOMPLETE_STATUS, START_BUTTON,
    STARTED, WELCOME,
)

CHOOSER_BUTTON = "Dialog Pfadsuche"
CHOSEN = "Downloadpfad mit Dialog eingestellt. Achte auf gültigen Downloadpfad!"
BANDWIDTH_BOX = "(Parameter -s) = Bandbreite des Downloads   "
BANDWIDTH_CHANGED = "Parameter -s geändert. Achte auf korrekte Bandbreite!(1024>= und <=10485760)"
BANDWIDTH_TOO_LONG = "Fehler: Eingabe der Bandbreite fehlerhaft! (>=1024 und <=10485760)"
RUN_TIMEOUT = 30
LINE_76 = "Zeile mit genau sechsundsiebzig Zeichen, damit die Menge stimmt ...."


def tail_of(node, count=200):
    """The last characters of a text, read without fetching all of it over the bus."""
    text = node.queryText()
    end = text.characterCount
    return text.getText(max(0, end - count), end)


def set_text(field, text):
    """Replaces a field's text through the accessibility interface, as a screen reader does."""
    if not field.queryEditableText().setTextContents(text):
        raise AssertionError("the field refused the text %r" % text)


class AccessibleActionTest(ProgramTestCase):
    def test_window_answers_during_a_run_and_its_question_is_answered(self):
        # The command runs until the test removes the gate, so every read and press below
        # happens during the run; a click made inside the accessibility bus's dispatch would
        # leave them all unanswered until the run ends.
        gate = os.path.join(self.tmp, "gate")
        open(gate, "w").close()
        self.addCleanup(lambda: os.path.exists(gate) and os.remove(gate))
        command = "echo bereit; while [ -e %s ]; do sleep 0.05; done; echo weiter" % (
            shlex.quote(gate)
        )
        program = self.start()
        program.replace_text(program.field(HINT_COMMAND), command)
        area = program.text_area()
        program.status_bar()  # looked up before the run, as the other run tests do

        do_action(program.button(START_BUTTON))
        program.wait_text(area, lambda t: "bereit" in t.split("\n"), "the command's first line")
        self.assertEqual(program.status(), STARTED)

        do_action(program.button(END_BUTTON))
        question = program.dialog()
        self.assertEqual(question.message(), CONFIRMATION)
        self.assertEqual(question.buttons(), ["No", "Yes"])
        self.assertEqual(program.status(), END_REQUESTED)
        question.do_action("No")
        program.wait_no_dialog()
        program.wait_status(CONTINUED)
        self.assertNotIn("weiter", text_of(area).split("\n"), "the command ended before the gate")

        os.remove(gate)
        shown = program.wait_text(
            area, lambda t: CLOSING_LINE in t, "the closing line after the gate", RUN_TIMEOUT
        )
        self.assertIn("weiter", shown.split("\n"))
        self.assertTrue(program.running())

    def test_question_opens_and_is_answered_during_a_flood(self):
        # `yes` keeps the window's loop busy with output for as long as it runs.
        pid_file = os.path.join(self.tmp, "pid")
        program = self.start()
        program.replace_text(
            program.field(HINT_COMMAND), "echo $$ > %s; exec yes flood" % shlex.quote(pid_file)
        )
        program.status_bar()
        do_action(program.button(START_BUTTON))
        program.wait_status(STARTED)
        pid = int(wait_for(lambda: open(pid_file).read(), lambda t: t.strip(), "the pid file"))
        self.addCleanup(lambda: os.kill(pid, signal.SIGKILL) if os.path.exists("/proc/%d" % pid)
                        else None)

        do_action(program.button(END_BUTTON))
        question = program.dialog()
        self.assertEqual(question.message(), CONFIRMATION)
        question.do_action("No")
        program.wait_no_dialog()
        program.wait_status(CONTINUED)
        self.assertTrue(os.path.exists("/proc/%d" % pid), "the flood ended before the answer")
        os.kill(pid, signal.SIGTERM)
        area = program.text_area()
        wait_for(lambda: tail_of(area), lambda t: t.endswith(CLOSING_LINE + "\n"),
                 "the closing line after the flood", RUN_TIMEOUT)

    def test_press_acts_on_the_field_as_it_was_at_the_press(self):
        # After tens of MB of lines the window goes on laying them out for a long while.
        program = self.start()
        command = program.field(HINT_COMMAND)
        area = program.text_area()
        program.replace_text(command, "yes '%s' | head -c 30000000" % LINE_76)
        do_action(program.button(START_BUTTON))
        wait_for(lambda: tail_of(area), lambda t: t.endswith(CLOSING_LINE + "\n"),
                 "the closing line after 30 MB", RUN_TIMEOUT)

        set_text(command, "echo FIRST")
        do_action(program.button(START_BUTTON))
        set_text(command, "echo SECOND")
        shown = wait_for(
            lambda: tail_of(area),
            lambda t: t.endswith(CLOSING_LINE + "\n") and LINE_76 not in t,
            "the closing line of the second run", RUN_TIMEOUT,
        )
        self.assertEqual(shown.split("\n")[-3:], ["FIRST", CLOSING_LINE, ""])
        self.assertEqual(text_of(command), "echo SECOND")

    def test_dialogs_opened_by_actions_are_answered_by_actions(self):
        program = self.start()
        folder = program.field(HINT_FOLDER)
        default_folder = text_of(folder)

        do_action(program.button(CHOOSER_BUTTON))
        chooser = program.dialog()
        self.assertEqual(chooser.title, "Select Directory")
        self.assertIn("Open", chooser.buttons())
        chooser.do_action("Cancel")
        program.wait_no_dialog()
        self.assertEqual(text_of(folder), default_folder)
        self.assertEqual(program.status(), WELCOME)

        do_action(program.button(CHOOSER_BUTTON))
        program.dialog().do_action("Open")  # the chooser starts at the root folder
        program.wait_no_dialog()
        program.wait_text(folder, lambda t: t == "//", "the chosen folder in the field")
        self.assertEqual(program.status(), CHOSEN)

        program.replace_text(program.field(HINT_ADDRESS), "")
        do_action(program.button(START_BUTTON))
        information = program.dialog()
        self.assertEqual(information.title, "Information")
        self.assertEqual(information.message(), INCOMPLETE_DIALOG)
        information.do_action("OK")
        program.wait_no_dialog()
        self.assertEqual(program.status(), INCOMPLETE_STATUS)

        end = program.button(END_BUTTON)
        do_action(end)
        program.dialog().do_action("No")
        program.wait_no_dialog()
        program.wait_status(CONTINUED)
        do_action(end)
        program.dialog().do_action("Yes")
        self.assertEqual(program.exit_code(), 0)

    def test_check_box_toggles_through_its_action(self):
        program = self.start()
        box = program.control(pyatspi.ROLE_CHECK_BOX, BANDWIDTH_BOX)
        command = program.field(HINT_COMMAND)

        do_action(box)
        program.wait_text(command, lambda t: composed(t, "Download-url", bandwidth="-s 5242880"),
                          "the command with the bandwidth")
        self.assertTrue(has_state(box, pyatspi.STATE_CHECKED))
        self.assertEqual(program.status(), BANDWIDTH_CHANGED)

        do_action(box)
        program.wait_text(command, lambda t: composed(t, "Download-url"), "the command without it")
        self.assertFalse(has_state(box, pyatspi.STATE_CHECKED))

        # A number too long for the option is refused in a dialog from the toggle's handler.
        program.replace_text(program.field(HINT_BANDWIDTH), "123456789")
        do_action(box)
        refusal = program.dialog()
        self.assertEqual(refusal.message(), BANDWIDTH_TOO_LONG)
        refusal.do_action("OK")
        program.wait_no_dialog()
        self.assertEqual(program.status(), BANDWIDTH_TOO_LONG)
        self.assertTrue(composed(text_of(command), "Download-url"), text_of(command))


if __name__ == "__main__":
    unittest.main()
