"""The text area's final text for byte sequences that programs write, beside a terminal's.

Each case of cases.py goes through the replay program (the window's output path without a
display), once in reads of 4 KiB and once in reads cut anywhere, and through tmux; both final
texts must read the same. pyte, the second emulator, must agree with tmux but where
PYTE_DIFFERS says why not.
"""

import os
import unittest

import terminal_screens as screens
from cases import CASES
from known_differences import KNOWN_DIFFERENCES, add_tests

# The replay program, which CTest names.
REPLAY = os.environ.get("TFD_TERMINAL_REPLAY", "")

# Cases up to this size are also read a byte at a time: a sequence cut by a read must act as
# whole. Longer ones are read in pieces of an odd size instead, since the replay takes the line
# being written at every read, which costs its length each time.
BYTE_BY_BYTE = 16 << 10
ODD_READ = 997

# Where pyte 0.8 and tmux differ, tmux is the reference: it follows the DEC/ANSI parser that
# terminals in use follow (xterm, VTE, libvterm); pyte implements less of it.
PYTE_DIFFERS = {
    "hpa_over_text": "pyte has no HPA (CSI n `)",
    "sgr_colon_rgb": "pyte ends a sequence at a colon, which ECMA-48 allows in parameters",
    "seven_bit_controls": "pyte takes ESC SP as whole and shows the final byte",
    "dcs_string": "pyte reads no DCS string and shows its contents",
    "dcs_long": "pyte reads no DCS string and shows its contents",
    "dcs_over_many_reads": "pyte reads no DCS string and shows its contents",
    "apc_string": "pyte reads no APC string and shows its contents",
    "pm_string": "pyte reads no PM string and shows its contents",
    "sos_string": "pyte reads no SOS string and shows its contents",
    "osc_cancelled_by_can": "pyte goes on reading the OSC string after CAN",
    "esc_lf": "pyte takes the control after ESC as the end of the sequence",
    "esc_cr": "pyte takes the control after ESC as the end of the sequence",
    # A UTF-8 program that prints U+0080 to U+009F means text: tmux drops the control and
    # shows what follows; pyte acts on it as on an 8-bit control.
    "c1_csi": "pyte acts on a C1 control in UTF-8",
    "c1_nel": "pyte acts on a C1 control in UTF-8",
    "c1_dcs_st": "pyte acts on a C1 control in UTF-8",
    "c1_osc": "pyte acts on a C1 control in UTF-8",
    "separators": "pyte takes U+2028 as a character of no width and loses the rest of the line",
}


class TerminalTableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(REPLAY, os.X_OK):
            raise RuntimeError("TFD_TERMINAL_REPLAY names no replay program: %r" % REPLAY)
        cls.tmux = screens.Tmux()
        cls.addClassCleanup(cls.tmux.close)
        cls.references = {}

    @classmethod
    def reference(cls, name):
        if name not in cls.references:
            cls.references[name] = screens.shown_lines(cls.tmux.text(CASES[name]))
        return cls.references[name]

    def setUp(self):
        # The reference and the replays of the case, here rather than in the test: an error
        # in them (tmux showing nothing, the replay failing) is an error even in a case that
        # is expected to differ.
        name = self._testMethodName[len("test_"):]
        if name in CASES:
            self.wanted = self.reference(name)
            data = CASES[name]
            reads = (4096, 1 if len(data) <= BYTE_BY_BYTE else ODD_READ)
            self.shown = {read_bytes: screens.area_lines(screens.replay(REPLAY, data, read_bytes),
                                                         self.wanted)
                          for read_bytes in reads}

    def check_case(self, name):
        for read_bytes, shown in self.shown.items():
            self.assertTrue(shown == self.wanted, screens.difference(
                "%s in reads of %d bytes" % (name, read_bytes), CASES[name], shown, self.wanted))

    def test_pyte_agrees_with_tmux_but_where_told(self):
        for name, data in CASES.items():
            with self.subTest(name):
                by_pyte = screens.shown_lines(screens.pyte_text(data))
                if name in PYTE_DIFFERS:
                    self.assertNotEqual(by_pyte, self.reference(name), PYTE_DIFFERS[name])
                else:
                    self.assertEqual(by_pyte, self.reference(name))

    def test_known_differences_name_cases(self):
        from test_tool_output import TOOLS

        self.assertEqual(KNOWN_DIFFERENCES - set(CASES) - set(TOOLS), set())
        self.assertEqual(set(PYTE_DIFFERS) - set(CASES), set())


add_tests(TerminalTableTest, CASES, TerminalTableTest.check_case,
          lambda name: screens.brief(repr(CASES[name])))


if __name__ == "__main__":
    unittest.main()
