"""driver.exe's side of a run: the events it reports, one JSON object a
line, and the command lines it waits for."""

import json
import os
import queue
import signal
import subprocess
import threading
import time


class Driver:
    """driver.exe running in a run's prefix: the events it reports, one JSON
    object a line, and the command lines it waits for after "dialog" and
    "box". Its standard error, where Wine writes the relay trace, goes to
    relay.log. The whole drive has LIMIT seconds."""

    LIMIT = 120

    def __init__(self, cmd, env, relay_path):
        self.relay = open(relay_path, "wb")
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.relay, start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.deadline = time.monotonic() + self.LIMIT
        self.timed_out = False
        self.arrived = None  # when the event last yielded was read from the driver

    def _read(self):
        """Moves the driver's output lines to the queue, each with the time it
        arrived (not when events() gets to it), then None at its end."""
        for raw in self.proc.stdout:
            self.lines.put((time.monotonic(), raw))
        self.lines.put((time.monotonic(), None))

    def left(self):
        """Seconds left of the limit, at least one."""
        return max(1, self.deadline - time.monotonic())

    def events(self):
        """Yields each event as the driver reports it, until its output ends
        or the time is up (timed_out then says so); a line that is not JSON
        is passed over."""
        while True:
            try:
                stamp, raw = self.lines.get(timeout=self.left())
            except queue.Empty:
                self.timed_out = True
                return
            if raw is None:
                return
            try:
                ev = json.loads(raw.decode("utf-8"))
            except ValueError:
                continue
            self.arrived = stamp
            yield ev

    def send(self, command):
        """Writes one command line, which the driver is waiting for."""
        self.proc.stdin.write((command + "\n").encode())
        self.proc.stdin.flush()

    def stop(self):
        """Closes the driver's input (a driver still waiting for an answer
        sees its end), waits for it within the time left, and kills it and
        the processes of its session after that."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=self.left())
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.relay.close()
