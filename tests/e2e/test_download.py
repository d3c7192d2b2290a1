"""A real download with axel from a local server, started from the window."""

import hashlib
import os
import re
import unittest

from harness import ProgramTestCase, ServerProcess, composed, text_of
from texts import (
    CLOSING_LINE, FOLDER_CHANGED, HINT_ADDRESS, HINT_COMMAND, HINT_FOLDER, START_BUTTON, STARTED,
)

FILE_SIZE = 6 * 1024 * 1024
DOWNLOAD_TIMEOUT = 90
# axel's progress when its output is no terminal: a percentage, then rows of dots.
PROGRESS_LINE = re.compile(r"^\[\s*\d+%\]\s+\.{10} ", re.MULTILINE)


def digest(data):
    return hashlib.sha256(data).hexdigest()


class DownloadTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        served = os.path.join(self.tmp, "served")
        os.makedirs(served)
        self.content = os.urandom(FILE_SIZE)
        with open(os.path.join(served, "f.bin"), "wb") as out:
            out.write(self.content)
        self.request_log = os.path.join(self.tmp, "requests.log")
        self.server = ServerProcess(served, self.request_log)
        self.addCleanup(self.server.stop)

    def requests(self):
        with open(self.request_log, encoding="utf-8") as log:
            return [line.split(" ", 2) for line in log.read().splitlines()]

    def test_download_with_query_string_into_folder_with_blank_and_umlaut(self):
        folder = os.path.join(self.tmp, "Ziel Ordner ä") + "/"
        os.makedirs(folder)
        url = self.server.url("f.bin?a=1&b=2")
        program = self.start()

        program.replace_text(program.field(HINT_FOLDER), folder)
        self.assertEqual(program.status(), FOLDER_CHANGED)
        program.replace_text(program.field(HINT_ADDRESS), url)
        command = text_of(program.field(HINT_COMMAND))
        self.assertTrue(composed(command, url), "command field %r for %r" % (command, url))

        area = program.text_area()
        program.status_bar()  # looked up now: the program is slow to answer during the run
        program.click(program.button(START_BUTTON))
        shown = program.wait_text(
            area, lambda t: CLOSING_LINE in t, "the closing line in the text area",
            DOWNLOAD_TIMEOUT,
        )
        self.assertEqual(program.status(), STARTED)
        self.assertEqual(shown.rstrip("\n").split("\n")[-1], CLOSING_LINE)
        self.assertIn(url, shown, "axel's output should name the whole address")
        self.assertRegex(shown, PROGRESS_LINE, "axel's progress was not shown")

        self.assertEqual(sorted(os.listdir(folder)), ["f.bin"], "axel left more than the file")
        with open(os.path.join(folder, "f.bin"), "rb") as fetched:
            data = fetched.read()
        self.assertEqual(len(data), FILE_SIZE)
        self.assertEqual(digest(data), digest(self.content), "the file differs from the served one")

        requests = self.requests()
        self.assertEqual({path for _method, path, _range in requests}, {"/f.bin?a=1&b=2"})
        ranges = {range_ for method, _path, range_ in requests if method == "GET" and range_ != "-"}
        self.assertGreaterEqual(len(ranges), 2, "not several connections: %s" % requests)


if __name__ == "__main__":
    unittest.main()
