"""Output as a screen reader reads it: a line that the text area breaks onto rows of its own
for its layout is one line in the accessible text."""

import unittest

from harness import ProgramTestCase
from texts import CLOSING_LINE, HINT_COMMAND, START_BUTTON


class OutputLinesTest(ProgramTestCase):
    def run_command(self, command):
        program = self.start()
        program.replace_text(program.field(HINT_COMMAND), command)
        program.click(program.button(START_BUTTON))
        return program.wait_text(
            program.text_area(), lambda text: text.endswith(CLOSING_LINE + "\n"),
            "the closing line after the command",
        )

    def test_a_long_line_reads_as_one_line(self):
        shown = self.run_command("head -c 3000 /dev/zero | tr '\\0' x; printf '\\e[31mend\\n'")
        self.assertEqual(shown, "x" * 3000 + "end\n" + CLOSING_LINE + "\n")

    def test_a_redrawn_line_reads_as_its_last_state(self):
        shown = self.run_command(
            "printf 'Lade %0500d\\e[2K\\e[1GFertig\\nFortschritt 10%%\\e[3D20%%\\n' 0"
        )
        self.assertEqual(shown, "Fertig\nFortschritt 20%\n" + CLOSING_LINE + "\n")


if __name__ == "__main__":
    unittest.main()
