"""Cases whose final text in the text area differs today from a terminal's.

Each name is a case of the table (cases.py) or a recorded tool (test_tool_output.py). The tests
expect these to differ, and fail once one of them matches: then it comes out of this set. An
empty set means the text area shows every case as the terminal does.
"""

KNOWN_DIFFERENCES = {
    # A zero byte shows as U+FFFD, as every byte that is not text does; a terminal ignores it.
    "nul",
}
