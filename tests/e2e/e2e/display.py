"""The X display a run shows on, and its screenshots."""

import os
import subprocess


class Display:
    """An Xvfb of the run's own, so that screenshots show this run alone."""

    def __init__(self, size, workdir, use=None):
        self.proc = None
        if use:
            self.name = use
            return
        rfd, wfd = os.pipe()
        log = open(os.path.join(workdir, "xvfb.log"), "wb")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
            pass_fds=(wfd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            start_new_session=True)
        os.close(wfd)
        with os.fdopen(rfd) as r:
            number = r.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def screenshot(display, path, crop=None):
    cmd = ["import", "-display", display, "-window", "root"]
    if crop:
        left, top, right, bottom = crop
        cmd += ["-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage"]
    subprocess.run(cmd + [path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=30)
    return path


def button_centre(dialog, control_id):
    """The screen point at the middle of the dialog's control, as text."""
    left, top, right, bottom = next(c["rect"] for c in dialog["controls"]
                                    if c["id"] == control_id)
    return [str((left + right) // 2), str((top + bottom) // 2)]


def clicks(count, delay_ms):
    """count clicks on "はい", delay_ms apart: a burst whose last clicks land
    where the box that follows puts its OK."""
    return lambda dialog: ["mousemove", *button_centre(dialog, 1), "click", "--repeat",
                           str(count), "--delay", str(delay_ms), "1"]


# Presses made with real X input (XTEST), from outside Wine, once the driver
# has made the dialog the foreground window: the xdotool arguments, from the
# dialog as the driver reported it. A person's double-click on "はい" (child
# windows are no X windows: the button's screen rectangle is the driver's
# GetWindowRect), Return typed twice at once, Return held down for three
# seconds (Xvfb repeats it, as a keyboard does, once it is held past the
# repeat delay), Return typed and then Space held on whatever has the focus,
# and bursts of clicks. "key --window W" is not used: xdotool sends each
# event to W by XTEST while W has the X focus and as a synthetic event once
# it has not, so a release can miss the server, which then repeats Return as
# if it were held down; and a synthetic key never repeats.
OUTSIDE_PRESSES = {
    "double-click": clicks(2, 250),
    "enter-twice": lambda dialog: ["key", "Return", "Return"],
    "enter-held": lambda dialog: ["keydown", "Return", "sleep", "3", "keyup", "Return"],
    "enter-space-held": lambda dialog: ["key", "Return", "keydown", "space", "sleep", "3",
                                        "keyup", "space"],
    "clicks-3x300": clicks(3, 300),
    "clicks-4x250": clicks(4, 250),
}
