"""The checks made when the start button is clicked, seen from outside."""

import os
import unittest

from harness import ProgramTestCase, text_of
from texts import (
    FOLDER_CHANGED, HINT_ADDRESS, HINT_FOLDER, INCOMPLETE_DIALOG, INCOMPLETE_STATUS, START_BUTTON,
)

ERROR_REPORT = (
    "Invalid filename.\n\n"
    "Press OK to ignore and risk data corruption.\n"
    "Press Abort to kill the program."
)


class StartChecksTest(ProgramTestCase):
    def test_empty_address_is_reported_in_an_information_dialog(self):
        program = self.start()
        program.replace_text(program.field(HINT_ADDRESS), "")
        program.click(program.button(START_BUTTON))
        dialog = program.dialog()
        self.assertEqual(dialog.title, "Information")
        self.assertEqual(dialog.message(), INCOMPLETE_DIALOG)
        self.assertEqual(dialog.buttons(), ["OK"])
        self.assertEqual(program.status(), INCOMPLETE_STATUS, "status set before the dialog")
        dialog.press("Return")
        program.wait_no_dialog()
        self.assertTrue(program.running())
        self.assertEqual(program.status(), INCOMPLETE_STATUS)
        self.assertTrue(
            text_of(program.text_area()).startswith(" \n Das Programm"),
            "a refused start must leave the instruction text in place",
        )

    def test_missing_folder_gives_the_error_report_whose_abort_ends_the_program(self):
        program = self.start()
        program.replace_text(program.field(HINT_FOLDER), os.path.join(self.tmp, "fehlt") + "/")
        start = program.button(START_BUTTON)

        program.click(start)
        report = program.dialog()
        self.assertEqual(report.title, "tidyFetchDesk")
        self.assertEqual(report.message(), ERROR_REPORT)
        self.assertEqual(report.buttons(), ["Abort", "OK"])
        report.press("Return")  # OK is the default: back to the window, nothing changed
        program.wait_no_dialog()
        self.assertTrue(program.running())
        self.assertEqual(program.status(), FOLDER_CHANGED)

        program.click(start)
        report = program.dialog()
        self.assertEqual(report.message(), ERROR_REPORT)
        report.click("Abort")
        self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
