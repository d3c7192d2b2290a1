"""The program started from a terminal: the command it runs has no terminal, and the
terminal's Ctrl+C ends the program."""

import fcntl
import os
import signal
import termios
import unittest

from harness import Program, ProgramTestCase
from texts import CLOSING_LINE, HINT_COMMAND, START_BUTTON


class TerminalTest(ProgramTestCase):
    def start_in_terminal(self):
        """Starts the program as a shell in a terminal would: the leader of a session whose
        controlling terminal is a pseudo-terminal. Returns the program and the terminal's
        other end."""
        master, slave = os.openpty()
        self.addCleanup(os.close, master)

        def take_the_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        program = Program(self.environment(), self.tmp, stdin=slave, preexec_fn=take_the_terminal)
        os.close(slave)
        self.addCleanup(program.stop)
        return program, master

    def test_command_that_opens_the_terminal_fails_with_its_error_and_the_run_ends(self):
        program, _ = self.start_in_terminal()
        program.replace_text(program.field(HINT_COMMAND), "cat /dev/tty")
        program.click(program.button(START_BUTTON))
        shown = program.wait_text(
            program.text_area(), lambda text: text.endswith(CLOSING_LINE + "\n"),
            "the closing line after the command",
        )
        self.assertIn("cat: /dev/tty: No such device or address\n", shown)

    def test_ctrl_c_in_the_terminal_ends_the_program(self):
        program, master = self.start_in_terminal()
        os.write(master, b"\x03")
        self.assertEqual(program.exit_code(), -signal.SIGINT)


if __name__ == "__main__":
    unittest.main()
