"""The folder chooser driven from the keyboard, as a user without a mouse drives it: a chooser
opened again takes the folder it opens with on Return alone, and a path typed after Ctrl+L."""

import os
import unittest

import pyatspi

import xinput
from harness import ProgramTestCase, descendants, has_state, text_of, wait_for
from texts import HINT_FOLDER

CHOOSER_BUTTON = "Dialog Pfadsuche"


def shows_selected(dialog, name):
    """Whether the chooser's list has the entry of this name selected: it reads its folder in
    the background and applies the selection only then."""
    return any(
        n.getRole() == pyatspi.ROLE_TABLE_CELL and n.name == name
        and has_state(n, pyatspi.STATE_SELECTED)
        for n in descendants(dialog.node)
    )


class FolderChooserTest(ProgramTestCase):
    def choose_by_keys(self, program, *steps):
        program.click(program.button(CHOOSER_BUTTON))
        chooser = program.dialog()
        xinput.focus(chooser.wid)
        for step in steps:
            step(chooser)
        program.wait_no_dialog()

    def test_reopened_chooser_takes_its_selection_or_a_typed_path(self):
        first = os.path.join(self.tmp, "erste")
        second = os.path.join(self.tmp, "zweite")
        os.mkdir(first)
        os.mkdir(second)
        program = self.start()
        folder = program.field(HINT_FOLDER)

        def typed(path):
            return lambda chooser: (chooser.press("ctrl+l"), xinput.type_text(path))

        def wait_selected(name):
            return lambda chooser: wait_for(
                lambda: shows_selected(chooser, name), bool, "%r selected in the chooser" % name
            )

        def enter(chooser):
            chooser.press("Return")

        self.choose_by_keys(program, typed(first), enter)
        program.wait_text(folder, lambda t: t == first + "/", "the folder typed first")

        program.replace_text(folder, "/elsewhere/")
        self.choose_by_keys(program, wait_selected("erste"), enter)
        program.wait_text(folder, lambda t: t == first + "/", "the folder the chooser opened with")

        self.choose_by_keys(program, wait_selected("erste"), typed(second), enter)
        program.wait_text(folder, lambda t: t == second + "/", "the folder typed when reopened")
        self.assertEqual(text_of(folder), second + "/")


if __name__ == "__main__":
    unittest.main()
