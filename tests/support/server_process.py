"""Starts range_server.py as a child process for a test and stops it again."""

import os
import select
import signal
import subprocess
import sys

SERVER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "range_server.py")
START_TIMEOUT = 10


class ServerProcess:
    """A running range server on 127.0.0.1; use as a context manager or call stop()."""

    def __init__(self, root, log=None, rate=None):
        command = [sys.executable, SERVER_SCRIPT, "--root", root]
        if log is not None:
            command += ["--log", log]
        if rate is not None:
            command += ["--rate", str(rate)]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = self._read_port()

    def _read_port(self):
        ready, _, _ = select.select([self.process.stdout], [], [], START_TIMEOUT)
        line = self.process.stdout.readline() if ready else ""
        if not line.strip().isdigit():
            self.stop()
            raise RuntimeError("range_server.py printed no port within %d s" % START_TIMEOUT)
        return int(line)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path.lstrip("/"))

    def stop(self):
        """Ends the server with SIGTERM and returns its exit code."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        return self.process.returncode

    def __enter__(self):
        return self

    def __exit__(self, *_exc):
        self.stop()
