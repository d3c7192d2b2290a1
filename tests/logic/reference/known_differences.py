"""Cases whose final text in the text area differs today from a terminal's.

Each name is a case of the table (cases.py) or a recorded tool (test_tool_output.py). The tests
expect these to differ, and fail once one of them matches: then it comes out of this set. An
empty set means the text area shows every case as the terminal does.
"""

import unittest

KNOWN_DIFFERENCES = {
    # A zero byte shows as U+FFFD, as every byte that is not text does; a terminal ignores it.
    "nul",
}


def add_tests(case_class, names, check, doc):
    """Gives the test case class one test per name, each calling check(self, name), with the
    names of KNOWN_DIFFERENCES expected to fail."""
    for name in names:
        def test(self, name=name):
            check(self, name)

        test.__doc__ = doc(name)
        if name in KNOWN_DIFFERENCES:
            test = unittest.expectedFailure(test)
        setattr(case_class, "test_" + name, test)
