"""The GTK 3 build as a native Wayland client: its window, a run, the dialogs and the
notification, on Weston, with no X display for the program."""

import os
import unittest
from collections import Counter

import pyatspi

from harness import descendants, extents, has_state, text_of, wait_for
from texts import (
    CLOSING_LINE, END_BUTTON, HINT_ADDRESS, HINT_COMMAND, HINT_FOLDER, START_BUTTON, STARTED,
    WELCOME,
)
from test_startup import CAPTION, CHECK_BOXES, CLIENT_SIZE
from test_ending import CONFIRMATION, CONTINUED, END_REQUESTED
from test_checks import INCOMPLETE_DIALOG, INCOMPLETE_STATUS
from wayland_harness import NotificationService, WaylandTestCase

PANEL_GREEN = (192, 220, 192)
TEXT_CREAM = (255, 251, 240)
RUN_TIMEOUT = 30
CHOSEN_STATUS = "Downloadpfad mit Dialog eingestellt. Achte auf gültigen Downloadpfad!"


def commonest_colour(picture, box):
    """The colour that most of the picture's pixels inside box (x, y, width, height) have: a
    panel's background, whatever controls and text stand on it."""
    x, y, width, height = box
    if x < 0 or y < 0 or x + width > picture.get_width() or y + height > picture.get_height():
        raise AssertionError("%r lies outside the output" % (box,))
    pixels = picture.get_pixels()
    stride, channels = picture.get_rowstride(), picture.get_n_channels()
    counts = Counter()
    for row in range(y, y + height):
        start = row * stride + x * channels
        line = pixels[start:start + width * channels]
        counts.update(line[i:i + 3] for i in range(0, len(line), channels))
    return tuple(counts.most_common(1)[0][0])


class WindowTest(WaylandTestCase):
    def test_window_shows_with_its_caption_size_and_colours(self):
        program = self.start()
        self.assertEqual(program.window.name, CAPTION)
        self.assertEqual(program.toplevel.title, CAPTION)
        self.assertEqual(program.status(), WELCOME)
        # The client area is the column that holds the panels and the status line; GTK draws
        # the title bar and the shadow around it itself on Wayland.
        client = program.status_bar().parent
        self.assertEqual(extents(client)[2:], CLIENT_SIZE)
        self.assertEqual(program.toplevel.opaque[2], CLIENT_SIZE[0])

        # The compositor's own picture of its output: the window's pixels where the
        # accessibility tree places its panel and its text area, in window coordinates that
        # start at the surface's corner.
        panel = program.control(pyatspi.ROLE_CHECK_BOX, CHECK_BOXES[0][0]).parent
        area = program.text_area().parent

        def on_output(node):
            x, y, width, height = extents(node)
            left, top = program.toplevel.origin
            return left + x, top + y, width, height

        def colours():
            picture = self.compositor.screenshot()
            return tuple(commonest_colour(picture, on_output(node)) for node in (panel, area))

        # Until the first frame of the window is on the output.
        wait_for(colours, lambda c: c == (PANEL_GREEN, TEXT_CREAM),
                 "the panel green and the text area cream on the output")


class RunTest(WaylandTestCase):
    def test_a_command_runs_and_its_output_shows(self):
        program = self.start()
        program.set_text(program.field(HINT_COMMAND), "printf 'eins\\nzwei\\n'; echo drei >&2")
        area = program.text_area()
        program.status_bar()
        program.press_by_key(program.button(START_BUTTON))
        shown = program.wait_text(area, lambda t: CLOSING_LINE in t, "the closing line",
                                  RUN_TIMEOUT)
        self.assertEqual(shown, "eins\nzwei\ndrei\n" + CLOSING_LINE + "\n")
        self.assertEqual(program.status(), STARTED)

    def test_a_run_that_ends_in_an_inactive_window_is_notified(self):
        service = NotificationService(os.path.join(self.tmp, "notifications.log"))
        self.addCleanup(service.stop)
        program = self.start()
        program.set_text(program.field(HINT_COMMAND), "echo fertig; exit 3")
        area = program.text_area()
        program.wait_active()
        # A window that comes later takes the keyboard focus.
        other = self.compositor.start_client("weston-simple-shm")
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        program.wait_active(False)

        program.press(program.button(START_BUTTON))
        program.wait_text(area, lambda t: CLOSING_LINE in t, "the closing line", RUN_TIMEOUT)
        calls = wait_for(service.calls, lambda c: len(c) == 1, "one notification")
        self.assertEqual(
            {k: v for k, v in calls[0].items() if k != "sender"},
            {"id": 1, "application": "tidyFetchDesk", "replaces_id": 0, "icon": "tidyFetchDesk",
             "summary": "tidyFetchDesk", "body": "Befehl beendet mit Exit-Status 3.",
             "actions": ["default", ""],
             "hints": "{'desktop-entry': <'tidyFetchDesk'>, 'category': <'transfer.error'>}",
             "expire_timeout": -1},
        )
        other.kill()
        program.wait_active()


class DialogTest(WaylandTestCase):
    def test_end_question_no_goes_on_and_its_default_yes_ends_with_code_0(self):
        program = self.start()
        end = program.button(END_BUTTON)

        program.press_by_key(end)
        dialog = program.dialog()
        self.assertEqual(dialog.title, "Confirmation")
        self.assertEqual(dialog.message(), CONFIRMATION)
        self.assertEqual(dialog.buttons(), ["No", "Yes"])
        self.assertEqual(program.status(), END_REQUESTED)
        dialog.click("No")
        program.wait_no_dialog()
        program.wait_status(CONTINUED)

        program.press_by_key(end)
        program.dialog().press("Return")  # Yes is the default
        self.assertEqual(program.exit_code(), 0)

    def test_incomplete_start_is_told_in_an_information_dialog(self):
        program = self.start()
        program.set_text(program.field(HINT_ADDRESS), "")
        program.press_by_key(program.button(START_BUTTON))
        dialog = program.dialog()
        self.assertEqual(dialog.title, "Information")
        self.assertEqual(dialog.message(), INCOMPLETE_DIALOG)
        self.assertEqual(dialog.buttons(), ["OK"])
        dialog.click("OK")
        program.wait_no_dialog()
        self.assertEqual(program.status(), INCOMPLETE_STATUS)

    def test_folder_typed_into_the_chooser_goes_into_the_folder_field(self):
        chosen = self.scratch_folder("gewählt")
        program = self.start()
        folder = program.field(HINT_FOLDER)
        program.press_by_key(program.button("Dialog Pfadsuche"))
        chooser = program.dialog()
        self.assertEqual(chooser.title, "Select Directory")
        # A slash typed into the chooser opens its location field with that slash in it.
        chooser.press("slash")
        location = wait_for(
            lambda: [n for n in descendants(chooser.node)
                     if n.getRole() == pyatspi.ROLE_TEXT and has_state(n, pyatspi.STATE_SHOWING)
                     and has_state(n, pyatspi.STATE_EDITABLE) and text_of(n) == "/"],
            lambda found: len(found) == 1, "the chooser's location field",
        )[0]
        program.set_text(location, chosen)
        chooser.click("Open")
        program.wait_no_dialog()
        program.wait_text(folder, lambda t: t == chosen + "/", "the chosen folder in the field")
        self.assertEqual(program.status(), CHOSEN_STATUS)


if __name__ == "__main__":
    unittest.main()
