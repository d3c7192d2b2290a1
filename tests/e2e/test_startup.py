"""The window as it first appears, read from the accessibility tree."""

import os
import unittest

import pyatspi

import xinput
from harness import ProgramTestCase, defined_text, extents, has_state, text_of
from texts import (
    END_BUTTON, HINT_ADDRESS, HINT_BANDWIDTH, HINT_COMMAND, HINT_CONNECTIONS, HINT_FOLDER,
    START_BUTTON, WELCOME,
)

CAPTION = "tidyFetchDesk   (V. 2026-06-10)"
CLIENT_SIZE = (810, 455)
# The controls sit on a panel at this place in the window; the tables give
# their places within the panel, as the window's layout does.
PANEL_LEFT, PANEL_TOP = 18, 8
# Labels size themselves to their caption, so the rendered font may differ by a pixel or two.
LABEL_SIZE_SLACK = 2

HINT_END = (
    "Ende bzw. Abbruch des Downloads.\n"
    "Nach Abbruch kann durch erneuten\n"
    "Start der Download fortgesetzt werden."
)

BUTTONS = [  # caption, left, top, width, height, tooltip
    (START_BUTTON, 104, 368, 112, 25, "Start des Downloads."),
    ("/home/user/Downloads/", 104, 264, 160, 25, "Downloadpfad auf /home/user/Downloads/ stellen."),
    (END_BUTTON, 648, 368, 112, 25, HINT_END),
    ("Dialog Pfadsuche", 280, 264, 160, 25, "Downloadpfad mittels Dialog festlegen."),
]
CHECK_BOXES = [  # caption, left, top, width, height, tooltip, checked
    ("(Parameter -n) = Anzahl Verbindungen zum Downloadserver   ", 16, 16, 380, 22,
     "Legt die Anzahl der Verbindungen fest.", True),
    ("(Parameter -s) = Bandbreite des Downloads   ", 16, 96, 289, 22,
     "Legt die Bandbreite fest.", False),
]
DEFAULT_FOLDER = object()  # stands for the default download folder of the test's HOME
FIELDS = [  # tooltip, left, top, width, height, text
    (HINT_COMMAND, 104, 328, 656, 25, "axel -n 7  Download-url"),
    (HINT_FOLDER, 104, 232, 336, 25, DEFAULT_FOLDER),
    (HINT_ADDRESS, 104, 184, 336, 25, "Download-url"),
    (HINT_CONNECTIONS, 176, 48, 32, 25, "7"),
    (HINT_BANDWIDTH, 120, 136, 72, 25, "5242880"),
]
LABELS = [  # caption, left, top, width, height
    ("Befehl:", 16, 328, 41, 15),
    ("Downloadpfad:", 16, 232, 85, 15),
    ("Download-url:", 16, 184, 78, 15),
    ("Anzahl Verbindungen:", 40, 48, 126, 15),
    ("Bandbreite:", 40, 136, 66, 15),
    ("Bytes / Sekunde", 208, 136, 97, 15),
]
TEXT_AREA = (448, 16, 312, 297, "kurze Beschreibung")
STATUS_BAR_EXTENTS = (0, 434, 810, 21)  # along the window's bottom edge, not on the panel


def in_window(left, top, width, height):
    return left + PANEL_LEFT, top + PANEL_TOP, width, height


class StartupTest(ProgramTestCase):
    def test_window_and_every_control(self):
        program = self.start(HOME=self.home)
        self.check_window(program)
        for caption, left, top, width, height, tooltip in BUTTONS:
            with self.subTest(button=caption):
                button = program.button(caption)
                self.assertEqual(extents(button), in_window(left, top, width, height))
                self.assertEqual(button.description, tooltip)
        for caption, left, top, width, height, tooltip, checked in CHECK_BOXES:
            with self.subTest(check_box=caption):
                box = program.control(pyatspi.ROLE_CHECK_BOX, caption)
                self.assertEqual(extents(box), in_window(left, top, width, height))
                self.assertEqual(box.description, tooltip)
                self.assertEqual(has_state(box, pyatspi.STATE_CHECKED), checked)
        default_folder = os.path.join(self.home, "Downloads/")
        for tooltip, left, top, width, height, text in FIELDS:
            with self.subTest(field=tooltip.splitlines()[0]):
                field = program.field(tooltip)
                self.assertEqual(extents(field), in_window(left, top, width, height))
                self.assertEqual(text_of(field), default_folder if text is DEFAULT_FOLDER else text)
        for caption, left, top, width, height in LABELS:
            with self.subTest(label=caption):
                self.check_label(program, caption, in_window(left, top, width, height))
        with self.subTest("text area"):
            self.check_text_area(program)
        with self.subTest("status line"):
            bar = program.status_bar()
            self.assertEqual(extents(bar), STATUS_BAR_EXTENTS)
            self.assertEqual(bar.description, "")
            self.assertEqual(program.status(), WELCOME)

    def check_window(self, program):
        self.assertEqual(program.window.name, CAPTION)
        self.assertEqual(xinput.window_name(program.wid), CAPTION)
        self.assertEqual(extents(program.window)[2:], CLIENT_SIZE)
        screen_width, screen_height = xinput.screen_size()
        left, top, width, height = xinput.window_geometry(program.wid)
        self.assertEqual((width, height), CLIENT_SIZE)
        self.assertAlmostEqual(left, (screen_width - width) / 2, delta=1, msg="not centred")
        self.assertAlmostEqual(top, (screen_height - height) / 2, delta=1, msg="not centred")

    def check_label(self, program, caption, expected):
        label = program.control(pyatspi.ROLE_LABEL, caption)
        left, top, width, height = extents(label)
        self.assertEqual((left, top), expected[:2])
        self.assertAlmostEqual(width, expected[2], delta=LABEL_SIZE_SLACK)
        self.assertAlmostEqual(height, expected[3], delta=LABEL_SIZE_SLACK)
        self.assertEqual(label.description, "")

    def check_text_area(self, program):
        area = program.text_area()
        parent = area.parent
        outer = parent if parent.getRole() == pyatspi.ROLE_SCROLL_PANE else area
        left, top, width, height, tooltip = TEXT_AREA
        self.assertEqual(extents(outer), in_window(left, top, width, height))
        self.assertIn(tooltip, (area.description, outer.description))
        self.assertFalse(has_state(area, pyatspi.STATE_EDITABLE), "the text area must be read-only")
        # The instruction text, as the window definition has it; a line end may follow.
        instructions = defined_text("MemoAnleitung")
        self.assertIn(text_of(area), (instructions, instructions + "\n"))

    def test_default_download_folder_follows_the_environment(self):
        tmpdir = os.path.join(self.tmp, "temporary")
        cases = [  # environment changes, expected download folder field
            ({"HOME": self.home + "/"}, self.home + "/Downloads/"),
            ({"HOME": None, "TMPDIR": tmpdir}, tmpdir + "/Downloads/"),
            ({"HOME": "", "TMPDIR": tmpdir + "/"}, tmpdir + "/Downloads/"),
        ]
        for changes, expected in cases:
            with self.subTest(environment=changes):
                program = self.start(**changes)
                try:
                    self.assertEqual(text_of(program.field(HINT_FOLDER)), expected)
                    self.assertEqual(program.status(), WELCOME)
                finally:
                    program.stop()

    def test_home_folder_that_is_not_utf8_shows_as_the_desktop_shows_it(self):
        # The byte 0xE9 (é in Latin-1), carried into the environment as Python's
        # surrogate escape; the folder exists, so only its shown name keeps a start out.
        home = os.path.join(self.tmp, "h\udce9me")
        os.makedirs(os.path.join(home, "Downloads"))
        shown = os.path.join(self.tmp, "h\ufffdme") + "/Downloads/"
        # A critical aborts the program, as GTK 2 did on a BackSpace in such a field.
        program = self.start(HOME=home, G_DEBUG="fatal-criticals")
        field = program.field(HINT_FOLDER)
        self.assertEqual(text_of(field), shown)
        self.assertEqual(program.status(), WELCOME)
        program.click(field)
        xinput.key("End", "BackSpace")
        program.wait_text(field, lambda text: text == shown[:-1], "the field after a BackSpace")
        program.click(program.button(START_BUTTON))
        report = program.dialog()
        self.assertTrue(report.message().startswith("Invalid filename.\n"), report.message())
        report.press("Return")
        program.wait_no_dialog()
        self.assertTrue(program.running())
        program.stop()
        self.assertNotIn("WARNING", program.output())
        self.assertNotIn("CRITICAL", program.output())


if __name__ == "__main__":
    unittest.main()
