"""What real tools write, recorded now, in the text area beside a terminal.

Each tool runs against a server on 127.0.0.1 (or a local repository; ls, grep, diff and git log
on its files, in colour) with its standard output and standard error on one pipe, as the window
runs a command: no terminal. The bytes recorded go
through the replay program (the window's output path without a display) and through a terminal
emulator; both final texts must read the same. The emulator is tmux where the output's lines fit
its pane, and then pyte must agree with it; pyte alone where they are wider (`axel -a` draws its
bar thousands of columns wide, and a tmux pane wraps it onto rows that a carriage return does
not go back over).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import terminal_screens as screens
from known_differences import add_tests

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from server_process import ServerProcess  # noqa: E402

# The replay program, which CTest names.
REPLAY = os.environ.get("TFD_TERMINAL_REPLAY", "")

# Small files, served in blocks of 4 KiB at a limited rate, so that the tools redraw their
# progress as the blocks come. axel's alternate display needs the larger one: its connections
# then finish one by one, and before each "Connection N finished" it erases its bar (ESC [2K)
# and returns. Each of its redraws is as wide as the bar, thousands of columns, so the file
# stays small: the emulator in Python takes a second per few megabytes.
SMALL = ("small.bin", 100_000)
LARGER = ("larger.bin", 320_000)
RATE = 1_600_000

# Name: (the file it fetches, the command, the exit status it ends with). In the command,
# "{url}" is the file's address, or the repository's for no file; "{repository}" is the
# repository's folder.
TOOLS = {
    "axel": (SMALL, ["axel", "-n", "3", "{url}"], 0),
    "axel_alternate": (LARGER, ["axel", "-a", "-n", "3", "{url}"], 0),
    "wget": (SMALL, ["wget", "{url}"], 0),
    "wget_bar": (SMALL, ["wget", "--progress=bar:force", "{url}"], 0),
    "curl": (SMALL, ["curl", "-o", "download.bin", "{url}"], 0),
    "curl_bar": (SMALL, ["curl", "--progress-bar", "-o", "download.bin", "{url}"], 0),
    "git_clone": (None, ["git", "clone", "--progress", "{url}", "clone"], 0),
    # Colours, as these tools write them when asked to even into a pipe.
    "ls_color": (None, ["ls", "--color=always", "-la", "{repository}"], 0),
    "grep_color": (None, ["grep", "--color=always", "-n", "Zeile 1", "{repository}/file012.txt"],
                   0),
    "diff_color": (None, ["diff", "--color=always", "-u", "{repository}/file003.txt",
                          "{repository}/file004.txt"], 1),
    "git_log_color": (None, ["git", "-C", "{repository}", "log", "--color=always", "--graph",
                             "--decorate", "--stat"], 0),
}

# What a recording must hold to show what its case is for: the erase before axel's messages,
# the returns of redrawn progress, the sequences around colours.
RECORDED = {
    "axel_alternate": b"\x1b[2K\r",
    "wget_bar": b"\r",
    "curl": b"\r",
    "curl_bar": b"\r",
    "git_clone": b"\r",
    "ls_color": b"\x1b[",
    "grep_color": b"\x1b[",
    "diff_color": b"\x1b[",
    "git_log_color": b"\x1b[",
}


def make_repository(folder, environment):
    """A local repository with enough objects that cloning it reports progress."""
    repository = os.path.join(folder, "repository")
    os.mkdir(repository)
    for number in range(200):
        with open(os.path.join(repository, "file%03d.txt" % number), "w") as file:
            file.write("Zeile %d\n" % number * (number + 1))

    def git(*arguments):
        subprocess.run(["git", *arguments], cwd=repository, env=environment, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    git("init", "-q")
    git("add", ".")
    git("commit", "-q", "-m", "Dateien")
    with open(os.path.join(repository, "file003.txt"), "a") as file:
        file.write("Ende\n")
    git("commit", "-q", "-a", "-m", "Ende angefügt")
    return repository


class ToolOutputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(REPLAY, os.X_OK):
            raise RuntimeError("TFD_TERMINAL_REPLAY names no replay program: %r" % REPLAY)
        cls.folder = tempfile.mkdtemp(prefix="tool-output-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        served = os.path.join(cls.folder, "served")
        os.mkdir(served)
        for name, size in (SMALL, LARGER):
            with open(os.path.join(served, name), "wb") as file:
                file.write(os.urandom(size))
        # English texts, no configuration of the user's, no proxy between the tools and the
        # server, and colours for ls whatever the terminal type (without a list of its own, ls
        # colours only for the types it knows).
        cls.environment = {key: value for key, value in os.environ.items()
                           if not key.lower().endswith("_proxy")}
        cls.environment.update(
            LC_ALL="C.UTF-8", HOME=cls.folder, no_proxy="*", LS_COLORS="di=01;34:ex=01;32",
            GIT_CONFIG_NOSYSTEM="1",
            GIT_AUTHOR_NAME="Test", GIT_AUTHOR_EMAIL="test@127.0.0.1",
            GIT_COMMITTER_NAME="Test", GIT_COMMITTER_EMAIL="test@127.0.0.1")
        cls.repository = make_repository(cls.folder, cls.environment)
        cls.server = ServerProcess(served, rate=RATE)
        cls.addClassCleanup(cls.server.stop)
        cls.tmux = screens.Tmux()
        cls.addClassCleanup(cls.tmux.close)

    def record(self, name):
        """The bytes the tool writes to standard output and standard error together."""
        served, command, status = TOOLS[name]
        url = self.server.url(served[0]) if served else "file://" + self.repository
        work = os.path.join(self.folder, name)
        os.mkdir(work)
        result = subprocess.run(
            [word.format(url=url, repository=self.repository) for word in command], cwd=work,
            env=self.environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(result.returncode, status, screens.brief(repr(result.stdout)))
        self.assertIn(RECORDED.get(name, b""), result.stdout,
                      "%s wrote no %r" % (name, RECORDED.get(name)))
        return result.stdout

    def reference(self, name, data):
        by_pyte = screens.shown_lines(screens.pyte_text(data))
        if screens.widest(screens.decoded(data)) > screens.Tmux.COLUMNS:
            return by_pyte
        by_tmux = screens.shown_lines(self.tmux.text(data))
        self.assertEqual(by_pyte, by_tmux, "%s: pyte and tmux disagree" % name)
        return by_tmux

    def setUp(self):
        # The recording, its reference and its replay, here rather than in the test: an error
        # in them is an error even for a tool that is expected to differ.
        name = self._testMethodName[len("test_"):]
        if name in TOOLS:
            self.data = self.record(name)
            self.wanted = self.reference(name, self.data)
            self.shown = screens.area_lines(screens.replay(REPLAY, self.data), self.wanted)

    def check_tool(self, name):
        self.assertTrue(self.shown == self.wanted, screens.difference(
            "%s wrote" % name, self.data, self.shown, self.wanted))


add_tests(ToolOutputTest, TOOLS, ToolOutputTest.check_tool,
          lambda name: " ".join(TOOLS[name][1]))


if __name__ == "__main__":
    unittest.main()
