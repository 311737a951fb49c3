"""One run: a case on one Windows version with one way of pressing, in a
fresh prefix copied from the booted template, seeded, driven by driver.exe,
then compared (compare.py)."""

import json
import os
import shutil
import subprocess
import time

from . import compare
from .cases import PRESSES
from .display import OUTSIDE_PRESSES, Display, screenshot
from .driver import Driver
from .images import Machine, checklist_for, load_machine, seed_reg
from .places import ROOT
from .prefix import booted_locale, user_reg_settings, win_to_unix
from .relay import HELP_RELAY_FUNCTIONS, RELAY_FUNCTIONS
from .texts import BUTTON_IDS, LOCALES, message_text


class Run:
    """One case on one Windows version with one way of pressing: execute()
    builds its prefix, drives the exe there and compares."""

    def __init__(self, name, case, windows, press, opts):
        self.name, self.case, self.windows, self.press, self.opts = name, case, windows, press, opts
        self.workdir = os.path.join(opts.work, name)
        self.prefix = os.path.join(self.workdir, "prefix")
        self.fail = compare.Failures()
        self.shots = []
        self.step = case.steps[0]
        self.new_step(self.step)
        self.relay_functions = RELAY_FUNCTIONS + (HELP_RELAY_FUNCTIONS if case.help else [])

    def new_step(self, step):
        """Forgets what the driver reported on the last start of the program:
        step is the one about to run."""
        self.step = step
        self.fail.prefix = f"start {step.number}: " if step.number > 1 else ""
        # What the driver reported (drive() fills these in).
        self.events = []
        self.before, self.after = {}, {}
        self.started = None
        self.dialog_hwnd = None
        self.dialog_event = None
        self.settled = None
        self.children = None
        # The relayed calls of the program's thread (compare() reads them).
        self.calls = []

    def relay_path(self):
        """The relay trace of the current start of the program."""
        n = self.step.number
        return os.path.join(self.workdir, "relay.log" if n == 1 else f"relay-{n}.log")

    def env(self, display, relay=False):
        """The environment of a Wine call in the run's prefix, on display, in
        the case's language (LOCALES): Wine rewrites a prefix's locale and
        font settings to those of each start's, so every call in an English
        prefix is made in English. relay turns the relay trace on."""
        env = dict(os.environ)
        lang = LOCALES[self.case.locale][0]
        env.update(WINEARCH="win32", LANG=lang, LC_ALL=lang,
                   WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", WINEPREFIX=self.prefix,
                   DISPLAY=display, WINEDEBUG="-all,+relay" if relay else "-all")
        return env

    def build_prefix(self, machine):
        """A fresh prefix cloned from the template of the case's language
        (set up in it, as a user of that language's Windows has it), with the
        run's Windows version, desktop and relay settings, the machine's
        files, and in C:\\kr420 the exe, the driver, the seed file and the
        checklist."""
        shutil.rmtree(self.workdir, ignore_errors=True)
        os.makedirs(self.workdir)
        subprocess.run([os.path.join(ROOT, "tools", "wine-env"), "clone", self.opts.state,
                        self.prefix, self.case.locale], check=True, timeout=120)
        booted = booted_locale(self.prefix)
        if booted != LOCALES[self.case.locale][2]:
            raise RuntimeError(f"the prefix of a case in {self.case.locale} was set up in "
                               f"{booted}, not {LOCALES[self.case.locale][2]}")
        with open(os.path.join(self.prefix, "user.reg"), "a", encoding="ascii") as f:
            f.write(user_reg_settings(self.windows, self.opts.desktop, self.relay_functions))
        kr = win_to_unix(self.prefix, "C:\\kr420")
        os.makedirs(kr, exist_ok=True)
        shutil.copy(self.opts.exe, os.path.join(kr, "KR420Uninst.exe"))
        shutil.copy(self.opts.driver, os.path.join(kr, "driver.exe"))
        with open(os.path.join(kr, "seed.reg"), "wb") as f:
            f.write(seed_reg(machine.reg_lines))
        # In the ANSI code page of the case's language, as the driver's ANSI
        # calls take the paths; it reports them in UTF-8. A path that code
        # page cannot spell stops the run here rather than being misread.
        codec = LOCALES[self.case.locale][1]
        with open(os.path.join(kr, "checklist.txt"), "wb") as f:
            for kind, path in checklist_for(machine):
                f.write(f"{kind} {path}\r\n".encode(codec))
        for winpath in machine.dirs:
            os.makedirs(win_to_unix(self.prefix, winpath), exist_ok=True)
        for winpath, data, readonly in machine.files:
            path = win_to_unix(self.prefix, winpath)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            # The prefix shares the template's files through hard links: a
            # path is unlinked before it is written, never written through.
            if os.path.lexists(path):
                os.unlink(path)
            with open(path, "wb") as f:
                f.write(data)
            # Wine shows a file without write permission as read-only.
            if readonly:
                os.chmod(path, 0o444)

    def shot(self, display, label, crop=None):
        """A screenshot LABEL.png (in --out, else the run's folder), kept in
        self.shots; a screenshot that cannot be taken is left out."""
        path = os.path.join(self.workdir if not self.opts.out else self.opts.out,
                            f"{label}.png")
        try:
            self.shots.append(screenshot(display, path, crop))
        except (OSError, subprocess.SubprocessError):
            pass

    def drive(self, display):
        """Runs driver.exe in the prefix: presses the dialog as the run says
        and answers each box as the case says, checking the dialog and each
        box as they appear, and collects what the driver reports (events,
        before, after, settled, children). Returns the driver's "started"
        event, None if the program did not start."""
        driver = self.start_driver(display)
        try:
            for ev in driver.events():
                self.record(ev)
                self.on_event(ev, driver, display)
            if driver.timed_out:
                self.fail.add("the driver", f"to finish within {Driver.LIMIT} s", "still running")
                self.shot(display, "timeout")
            self.expect_missing_boxes()
        finally:
            driver.stop()
        return self.started

    def start_driver(self, display):
        """Starts driver.exe on the copies of the exe and the checklist in
        the prefix (holding open the file the case names), traced by the
        relay; returns it."""
        kr = "C:\\kr420\\"
        cmd = ["wine", kr + "driver.exe", "--exe", kr + "KR420Uninst.exe", "--checklist",
               kr + "checklist.txt", "--timeout", "30"]
        for path, sharing in self.step.holds:
            cmd += ["--hold" if sharing == "none" else "--hold-sharing-read", path]
        # A demo's pictures show the dialog active, as a person meets it.
        if self.opts.out:
            cmd.append("--show-active")
        if self.step.args:
            cmd += ["--args", self.step.args]
        if PRESSES[self.press] is None:
            cmd.append("--no-dialog")
        return Driver(cmd, self.env(display, relay=True), self.relay_path())

    def record(self, ev):
        """Keeps an event in self.events and in events.jsonl, for inspection."""
        self.events.append(ev)
        with open(os.path.join(self.workdir, "events.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(dict(ev, start=self.step.number), ensure_ascii=False) + "\n")

    def on_event(self, ev, driver, display):
        """Acts on one event, already recorded: the dialog is checked and
        pressed, each box checked and answered, the rest kept for compare()."""
        kind = ev["event"]
        if kind == "started":
            self.started = ev
        elif kind == "check":
            self.collect_check(ev)
        elif kind == "error":
            self.fail.add("the driver", "no error", ev["what"])
            self.shot(display, "error")
        elif kind == "dialog":
            self.inspect_dialog(ev, display)
            self.dialog_event = ev
            self.press_dialog(driver)
        elif kind == "outside":
            self.press_outside(ev, driver, display)
        elif kind == "box":
            self.answer_box(ev, driver, display)
        elif kind == "children":
            self.children = ev["items"]
        elif kind == "settled":
            self.settled = ev
            if ev["others"]:
                self.shot(display, "after-f1")
        elif kind == "hold":
            self.fail.check(f"{ev['path']} held open before the program starts", True, ev["ok"])
        elif kind == "window":
            self.fail.add("windows", "no window but the boxes the case names",
                          f"{ev['class']} {ev['text']!r} at {ev['rect']}")
            self.shot(display, "window")
        elif kind == "exit":
            self.fail.check("the program ended", True, ev["ended"])
            if self.step.exit is not None:
                self.fail.check("exit code", self.step.exit, ev["code"])

    def collect_check(self, ev):
        """Which keys and files of the checklist exist, before or after."""
        target = self.before if ev["phase"] == "before" else self.after
        for item in ev["items"]:
            target[(item["kind"], item["path"].lower())] = item["present"]

    def inspect_dialog(self, ev, display):
        """Checks the dialog as it appeared (check_dialog) and keeps its
        handle, the owner every box and WinHelp must have."""
        failures_before = len(self.fail.lines)
        compare.check_dialog(ev, self.started, self.fail, self.case.locale)
        self.picture(display, ev, "1-dialog", "dialog", failures_before)
        self.dialog_hwnd = ev["hwnd"]

    def press_dialog(self, driver):
        """Tells the driver the run's way of pressing: a button, a key, or F1."""
        driver.send(PRESSES[self.press])

    def press_outside(self, ev, driver, display):
        """Presses the dialog with real X input (OUTSIDE_PRESSES), then tells
        the driver it is done."""
        self.fail.check("dialog the foreground window before the X input", True,
                        ev["foreground"])
        subprocess.run(["xdotool", *OUTSIDE_PRESSES[self.press](self.dialog_event)],
                       env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        driver.send("pressed")

    def boxes_seen(self):
        """The "box" events recorded so far."""
        return [ev for ev in self.events if ev["event"] == "box"]

    def answer_box(self, ev, driver, display):
        """Checks the box just recorded against the one the case expects in
        its place (or reports that the case expects none) and clicks the
        case's answer: OK for a box the case does not expect."""
        n = len(self.boxes_seen())
        failures_before = len(self.fail.lines)
        answer = "ok"
        if n <= len(self.step.boxes):
            msg, answer = self.step.boxes[n - 1]
            compare.check_box(self, n, msg, ev)
        else:
            self.fail.add(f"box {n}", "no box", f"{ev['text']!r} ({ev['caption']})")
        self.picture(display, ev, f"{n + 1}-box", f"box{n}", failures_before)
        if self.step.answer_after:
            # The driver answers only a box still on the screen by then.
            self.fail.check("answer-after longer than the double-click time", True,
                            self.step.answer_after > self.started["double_click_ms"])
            time.sleep(self.step.answer_after / 1000)
        driver.send(f"click {BUTTON_IDS[answer]}")

    def picture(self, display, ev, demo_label, fail_label, failures_before):
        """A screenshot of the dialog or box of ev: always on a demo (--out),
        cropped with --crop and held for --pause; otherwise only when a check
        of it has failed."""
        if self.opts.out:
            time.sleep(0.3)
            self.shot(display, demo_label, self.opts.crop and ev["rect"])
            time.sleep(self.opts.pause)
        elif len(self.fail.lines) > failures_before:
            self.shot(display, fail_label)

    def expect_missing_boxes(self):
        """Each box the case expects after the last one that appeared is a
        failure."""
        for msg, _ in self.step.boxes[len(self.boxes_seen()):]:
            self.fail.add("boxes", message_text(msg, self.step, self.case.locale),
                          "no further box")

    def execute(self):
        """The whole run: the machine loaded, the prefix built and seeded, the
        driver run on the run's display, and the comparison; returns the
        machine."""
        machine = Machine()
        for m in self.case.machines:
            load_machine(m, machine)
        for step in self.case.steps:
            for s in step.removed + step.order:
                if s not in machine.sets:
                    raise ValueError(f"{self.case.name}: no set {s} in its machines")
        self.build_prefix(machine)
        display = Display(self.opts.desktop, self.workdir, self.opts.display)
        try:
            env = self.env(display.name)
            subprocess.run(["wine", "regedit", "/s", "C:\\kr420\\seed.reg"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120,
                           check=True)
            for step in self.case.steps:
                self.run_step(step, display, machine)
        finally:
            subprocess.run(["wineserver", "-k"], env=self.env(display.name),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            display.close()
        return machine

    def run_step(self, step, display, machine):
        """One start of the program: driven, then compared. Before a later
        start every process of the prefix has ended (the driver that held a
        file open among them), as after a user closed them."""
        if step.number > 1:
            subprocess.run(["wineserver", "-w"], env=self.env(display.name),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        self.new_step(step)
        started = self.drive(display.name)
        if self.fail.lines and not self.opts.out:
            self.shot(display.name, f"after-{step.number}")
        compare.compare(self, machine, started)
