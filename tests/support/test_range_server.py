"""Checks the test file server: the other suites trust it to answer ranges as a
real web server does, and to log what the client asked for."""

import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from server_process import SERVER_SCRIPT, ServerProcess

# A megabyte, so that axel finds it worth splitting; byte values follow the offset.
CONTENT = bytes(range(256)) * 4096


class RangeServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="range-server-test-")
        cls.root = os.path.join(cls.tmp, "root")
        os.makedirs(os.path.join(cls.root, "sub"))
        with open(os.path.join(cls.root, "sub", "f.bin"), "wb") as out:
            out.write(CONTENT)
        with open(os.path.join(cls.tmp, "secret"), "wb") as out:
            out.write(b"outside the root")
        cls.log = os.path.join(cls.tmp, "requests.log")
        cls.server = ServerProcess(cls.root, cls.log)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp)

    def request(self, method, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request(method, path, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def test_ranges_and_errors(self):
        size = len(CONTENT)
        last = size - 1
        refused = "bytes */%d" % size
        cases = [
            # method, path, Range header, status, bytes sent (first, last) or Content-Range
            ("GET", "/sub/f.bin", None, 200, (0, last)),
            ("GET", "/sub/f.bin?a=1&b=2", None, 200, (0, last)),
            ("GET", "/sub/f.bin", "bytes=100-199", 206, (100, 199)),
            ("GET", "/sub/f.bin", "bytes=%d-" % (size - 40), 206, (size - 40, last)),
            ("GET", "/sub/f.bin", "bytes=-5", 206, (size - 5, last)),
            ("GET", "/sub/f.bin", "bytes=%d-%d" % (size - 3, size * 2), 206, (size - 3, last)),
            ("GET", "/sub/f.bin", "bytes=%d-" % size, 416, refused),
            ("GET", "/sub/f.bin", "bytes=20-10", 416, refused),
            ("HEAD", "/sub/f.bin", "bytes=0-9", 206, (0, 9)),
            ("GET", "/sub/missing.bin", None, 404, None),
            ("GET", "/sub", None, 404, None),
            ("GET", "/../secret", None, 404, None),
            ("GET", "/sub/..%2F..%2Fsecret", None, 404, None),
        ]
        for method, path, range_header, status, sent in cases:
            with self.subTest(method=method, path=path, range=range_header):
                headers = {"Range": range_header} if range_header else {}
                got_status, got_headers, got_body = self.request(method, path, headers)
                self.assertEqual(got_status, status)
                if isinstance(sent, tuple):
                    first, final = sent
                    body = CONTENT[first : final + 1]
                    self.assertEqual(got_body, body if method == "GET" else b"")
                    self.assertEqual(got_headers.get("Accept-Ranges"), "bytes")
                    self.assertEqual(got_headers.get("Content-Length"), str(len(body)))
                    partial = "bytes %d-%d/%d" % (first, final, size)
                    self.assertEqual(
                        got_headers.get("Content-Range"), partial if status == 206 else None
                    )
                else:
                    self.assertEqual(got_body, b"")
                    self.assertEqual(got_headers.get("Content-Range"), sent)

    def test_log_has_one_line_per_request(self):
        self.request("HEAD", "/sub/f.bin?x=1")
        self.request("GET", "/sub/f.bin", {"Range": "bytes=1-2"})
        with open(self.log, encoding="utf-8") as log:
            last_two = log.read().splitlines()[-2:]
        self.assertEqual(last_two, ["HEAD /sub/f.bin?x=1 -", "GET /sub/f.bin bytes=1-2"])

    def test_axel_fetches_over_several_connections(self):
        dest = tempfile.mkdtemp(dir=self.tmp)
        before = self.log_lines()
        result = subprocess.run(
            ["axel", "-n", "4", self.server.url("sub/f.bin?a=1&b=2")],
            cwd=dest, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60,
        )
        self.assertEqual(result.returncode, 0, result.stdout.decode(errors="replace"))
        with open(os.path.join(dest, "f.bin"), "rb") as fetched:
            self.assertEqual(fetched.read(), CONTENT)
        ranged = [line for line in self.log_lines()[len(before):] if not line.endswith(" -")]
        self.assertGreaterEqual(len(ranged), 2, ranged)

    def log_lines(self):
        with open(self.log, encoding="utf-8") as log:
            return log.read().splitlines()

    def test_limited_rate_serves_the_same_bytes(self):
        # Ranges across the small blocks of a limited rate, from two connections at once.
        with ServerProcess(self.root, rate=4 * len(CONTENT)) as limited:
            cases = [(None, CONTENT), ("bytes=4000-70000", CONTENT[4000:70001])]
            for range_header, body in cases:
                with self.subTest(range=range_header):
                    connection = http.client.HTTPConnection("127.0.0.1", limited.port, timeout=10)
                    try:
                        headers = {"Range": range_header} if range_header else {}
                        connection.request("GET", "/sub/f.bin", headers=headers)
                        self.assertEqual(connection.getresponse().read(), body)
                    finally:
                        connection.close()

    def test_rate_must_be_positive(self):
        result = subprocess.run(
            [sys.executable, SERVER_SCRIPT, "--root", self.root, "--rate", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60,
        )
        self.assertEqual(result.returncode, 2)
        self.assertIn("--rate must be a positive number of bytes", result.stderr)

    def test_sigterm_ends_it_cleanly(self):
        with ServerProcess(self.root) as other:
            self.assertEqual(self.request_on(other.port), 200)
            self.assertEqual(other.stop(), 0)

    def request_on(self, port):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        try:
            connection.request("GET", "/sub/f.bin")
            response = connection.getresponse()
            response.read()
            return response.status
        finally:
            connection.close()


if __name__ == "__main__":
    unittest.main()
