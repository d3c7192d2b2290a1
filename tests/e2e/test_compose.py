"""Typing into the address field, key by key, recomposes the command field."""

import unittest

import xinput
from harness import ProgramTestCase, composed, text_of
from texts import ADDRESS_CHANGED, HINT_ADDRESS, HINT_COMMAND

# Shell syntax and two blank-separated addresses, as a user might paste mirrors.
TYPED_ADDRESS = "http://127.0.0.1:8/x?a=1&b=2 mirror/it's"


class ComposeTest(ProgramTestCase):
    def test_each_key_in_the_address_field_recomposes_the_command(self):
        program = self.start()
        address = program.field(HINT_ADDRESS)
        command = program.field(HINT_COMMAND)
        program.click(address)
        xinput.key("ctrl+a")
        for count in range(1, len(TYPED_ADDRESS) + 1):
            typed = TYPED_ADDRESS[:count]
            xinput.type_text(typed[-1])
            program.wait_text(address, lambda t, a=typed: t == a, "address field %r" % typed)
            program.wait_text(command, lambda t, a=typed: composed(t, a),
                              "command field composed from %r" % typed)
            self.assertEqual(program.status(), ADDRESS_CHANGED, "after typing %r" % typed)
        xinput.key("BackSpace")
        program.wait_text(
            command, lambda t: composed(t, TYPED_ADDRESS[:-1]), "command after BackSpace"
        )
        self.assertEqual(program.status(), ADDRESS_CHANGED)
        self.assertEqual(text_of(address), TYPED_ADDRESS[:-1])


if __name__ == "__main__":
    unittest.main()
