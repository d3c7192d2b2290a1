#!/usr/bin/python3
"""A desktop notification service on the session bus that records what it is sent.

Run as a script, it owns org.freedesktop.Notifications on the session bus of its
environment, prints "ready" and a newline once the name is its own, and answers
every Notify call with a new id; each call is appended to --log as one line of
JSON, flushed at once. SIGTERM ends it and frees the name. Debian's python3-gi
only.

NotificationRecorder starts it as a child process for a test and reads the log.
"""

import argparse
import json
import os
import select
import signal
import subprocess
import sys

SERVICE_NAME = "org.freedesktop.Notifications"
SERVICE_PATH = "/org/freedesktop/Notifications"
START_TIMEOUT = 10

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg name="app_name" type="s" direction="in"/>
      <arg name="replaces_id" type="u" direction="in"/>
      <arg name="app_icon" type="s" direction="in"/>
      <arg name="summary" type="s" direction="in"/>
      <arg name="body" type="s" direction="in"/>
      <arg name="actions" type="as" direction="in"/>
      <arg name="hints" type="a{sv}" direction="in"/>
      <arg name="expire_timeout" type="i" direction="in"/>
      <arg name="id" type="u" direction="out"/>
    </method>
  </interface>
</node>
"""


def serve(log_path):
    from gi.repository import Gio, GLib

    loop = GLib.MainLoop()
    log = open(log_path, "a", encoding="utf-8")
    ids = iter(range(1, 1 << 31))

    def on_call(_connection, sender, _path, _interface, method, parameters, invocation):
        if method != "Notify":
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
            return
        app, replaces, icon, summary, body, actions, hints, expire = parameters.unpack()
        record = {
            "sender": sender, "application": app, "replaces_id": replaces, "icon": icon,
            "summary": summary, "body": body, "actions": actions,
            "hints": parameters.get_child_value(6).print_(False), "expire_timeout": expire,
        }
        log.write(json.dumps(record) + "\n")
        log.flush()
        invocation.return_value(GLib.Variant("(u)", (next(ids),)))

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus.register_object(SERVICE_PATH, node.interfaces[0], on_call, None, None)
    # Not queued: a name that another client owns is a failure, not a wait.
    reply = bus.call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        GLib.Variant("(su)", (SERVICE_NAME, 4)), GLib.VariantType("(u)"),
        Gio.DBusCallFlags.NONE, -1, None,
    )
    if reply.unpack()[0] != 1:
        sys.exit("notification_recorder: %s belongs to another client" % SERVICE_NAME)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()


class NotificationRecorder:
    """The service as a child process; calls() gives what it has recorded so far."""

    def __init__(self, log_path):
        self.log_path = log_path
        open(log_path, "w").close()
        self.process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--log", log_path],
            stdout=subprocess.PIPE, text=True,
        )
        ready, _, _ = select.select([self.process.stdout], [], [], START_TIMEOUT)
        if not ready or self.process.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("notification_recorder.py was not ready within %d s" % START_TIMEOUT)

    def calls(self):
        with open(self.log_path, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.endswith("\n")]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="file that gets one JSON line per call")
    serve(parser.parse_args().log)
