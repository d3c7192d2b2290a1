"""The tests' loopback file server (tests/support/range_server.py), with the blocks of a limited
rate 64 KiB instead of 4 KiB: at 2.5 Gbit/s, blocks of 4 KiB are 76,000 turns of Python's loop a
second, and the server, not its limit, would set the pace (1 GiB then took 11 s instead of 3.4).
Takes the same options."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import range_server  # noqa: E402

range_server._LIMITED_CHUNK = 64 * 1024

if __name__ == "__main__":
    sys.exit(range_server.main())
