#!/usr/bin/env python3
"""End-to-end runs of the real KR420Uninst.exe under Wine.

Each case (cases/NAME.case) names the machine images it is built from
(machines/NAME.machine: REGEDIT4 text and files, grouped into named sets of
the product's footprint and things that are not the product's), the Windows
versions and the ways to start the flow it runs on, the boxes that must
appear with the button to press at each, and which sets of the footprint
must be gone afterwards; "locale: en" runs the program on code page 1252,
where it speaks English (Japanese, code page 932, is the default). One run
is one case on one Windows version with one way of pressing: a fresh prefix
copied from the booted template, seeded, driven by driver.exe, then
compared. A case can start the program again in the same prefix once the
first start has ended (a "then:" line, and after it the fields of the
second start: boxes, left, restart, removed, order, hold, which names one
file or several with commas between), as a user runs it again after dealing
with what the first start named.

    run_e2e.py --list                      names of every run, one a line
    run_e2e.py RUN... [--keep]             run them; exit status 1 on any failure
    run_e2e.py --demo RUN [--out DIR]      run one for a person to watch, with
                                           screenshots and the footprint table

Standard library only.
"""

import argparse
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CASES = os.path.join(HERE, "cases")
MACHINES = os.path.join(HERE, "machines")

# --- What a person must see ---------------------------------------------------

# The language a case runs in (locale: ja or en), as the Unix locale Wine
# takes the ANSI code page from: 932 shows the program's Japanese, 1252 gets
# its English; and that code page's codec, in which the program's ANSI calls
# carry their texts.
LOCALES = {"ja": ("ja_JP.UTF-8", "cp932"), "en": ("C.UTF-8", "cp1252")}

CAPTION = {"ja": "KR420-BDX For USB アンインストーラ", "en": "KR420-BDX For USB Uninstaller"}
DIALOG_BUTTONS = {"ja": [(1, "はい"), (2, "いいえ")], "en": [(1, "Yes"), (2, "No")]}
DIALOG_STATICS = {"ja": ["KR420-BDX For USB を削除します。", "よろしいですか？"],
                  "en": ["KR420-BDX For USB will be removed.", "Do you want to continue?"]}

# text by language, MessageBoxA style, buttons the box offers, whether the
# confirmation dialog must be off the screen when the box appears
MESSAGES = {
    "M1": ({"ja": "KR420-BDX for USB が削除されました。",
            "en": "KR420-BDX for USB has been removed."}, 0x30, [1], True),
    "M2": ({"ja": "KR420-BDX for USB が削除されました。\r\n システムを再起動してください。",
            "en": "KR420-BDX for USB has been removed.\r\nClick OK to restart Windows now."},
           0x31, [1, 2], True),
    "M3": ({"ja": "KR420-BDX for USB がインストールされていません。",
            "en": "KR420-BDX for USB is not installed."}, 0x00, [1], False),
    "M4": (None, 0x10, [1], True),
    "M5": (None, 0x10, [1], True),
}
# M4 (Windows 2000/XP) and M5 (Windows 95/98/Me) name what is left: a
# header, a blank line, each item on a line of its own behind a mark, the
# count of those not named, a blank line and the advice's lines; a case
# lists the items (left: ...), in the order the program tried them.
LEFTOVER_LINES = {
    "M4": {"ja": ("KR420-BDX for USB を削除できませんでした。",
                  ["管理者としてログオンし、", "これらを使っているプログラムを終了してから、",
                   "もう一度実行してください。"]),
           "en": ("KR420-BDX for USB could not be removed.",
                  ["Log on as an administrator, close the programs that use these files, and "
                   "run this program again."])},
    "M5": {"ja": ("KR420-BDX for USB の一部を削除できませんでした。",
                  ["これらを使っているプログラムを終了するか、",
                   "Windows を再起動してから、もう一度実行してください。"]),
           "en": ("Part of KR420-BDX for USB could not be removed.",
                  ["Close the programs that use these items, or restart Windows, and run this "
                   "program again."])},
}
# The mark before each item named, and the line that counts the rest.
ITEM_MARK = {"ja": "・", "en": "- "}
MORE_LEFT = {"ja": "ほか {} 件", "en": "and {} more"}
LEFTOVERS_NAMED = 8
BUTTON_IDS = {"ok": 1, "cancel": 2}


def message_text(msg, step, lang):
    """The text a box must show in the case's language: fixed, or for M4
    and M5 built from what the step of the case says is left."""
    if msg not in LEFTOVER_LINES:
        return MESSAGES[msg][0][lang]
    header, advice = LEFTOVER_LINES[msg][lang]
    lines = [header, ""] + [ITEM_MARK[lang] + item for item in step.left[:LEFTOVERS_NAMED]]
    if len(step.left) > LEFTOVERS_NAMED:
        lines.append(MORE_LEFT[lang].format(len(step.left) - LEFTOVERS_NAMED))
    return "\r\n".join(lines + [""] + advice)


WINDOWS_VERSIONS = {
    # Wine's version name: GetVersion() as Wine gives it
    "win95": 0xC0000004, "win98": 0xC0000A04, "winme": 0xC0005A04, "nt40": 0x05650004,
    "win2k": 0x08930005, "winxp": 0x0A280105, "win10": 0x23F00206,
}
# "help" is F1 in the dialog and then, once whatever it started has settled,
# Escape.
PRESSES = {"yes": "press yes", "no": "press no", "escape": "key escape", "enter": "key enter",
           "help": "key help", "yes-twice": "press yes twice", "double-click": "outside",
           "enter-twice": "outside"}
# Presses made with real X input (XTEST), from outside Wine, once the driver
# has made the dialog the foreground window: the xdotool arguments, from the
# dialog as the driver reported it. A person's double-click on "はい" (child
# windows are no X windows: the button's screen rectangle is the driver's
# GetWindowRect), and Return typed twice at once. "key --window W" is not
# used: xdotool sends each event to W by XTEST while W has the X focus and
# as a synthetic event once it has not, so a release can miss the server,
# which then repeats Return as if it were held down.
OUTSIDE_PRESSES = {
    "double-click": lambda dialog: ["mousemove", *button_centre(dialog, 1),
                                    "click", "--repeat", "2", "--delay", "250", "1"],
    "enter-twice": lambda dialog: ["key", "Return", "Return"],
}
# A second press comes with each of these: no deletion may be tried twice.
SECOND_PRESSES = {"yes-twice", "double-click", "enter-twice"}

# The product's fixed paths, so that the footprint table shows every one of
# them whether a case seeds it or not.
CATALOGUE = [
    ("key", r"ENUM\USB\VID_0D5A&PID_0213", "K6"),
    ("key", r"ENUM\USBMODEM\VID_0D5A&PID_0213", "K7"),
    ("key", r"ENUM\WDM_MODEM\VKQ9901", "K8"),
    ("key", r"System\CurrentControlSet\Services\mapsys", "K9"),
    ("file", r"C:\windows\inf\mdmvrk2u.inf", "F1/N4"),
    ("file", r"C:\windows\inf\mdmvrk2u.pnf", "F2"),
    ("file", r"C:\windows\inf\vrkhpusb.inf", "F3/N3"),
    ("file", r"C:\windows\inf\Other\vorlekvrkhpusb.inf", "F4"),
    ("file", r"C:\windows\inf\Other\vorlekMdmvrk2u.inf", "F5"),
    ("file", r"C:\windows\system32\sysfser.sys", "F6"),
    ("file", r"C:\windows\system32\sysfser.dll", "F7"),
    ("file", r"C:\windows\system32\sysfmapr.sys", "F8"),
    ("file", r"C:\windows\system32\sysfport.vxd", "F9"),
]

RELAY_FUNCTIONS = ["user32.MessageBoxA", "user32.ExitWindowsEx", "advapi32.RegDeleteKeyA",
                   "kernelbase.DeleteFileA"]
# Traced on a run that presses F1 alone: every file the program looks at
# would swell the trace of the others.
HELP_RELAY_FUNCTIONS = ["kernelbase.GetFileAttributesA", "user32.WinHelpA"]
HELP_FILE = "C:\\kr420\\KR420Uninst.hlp"
HELP_FINDER = 0x0B
# What F1 must lead to: the help file looked for beside the exe, and WinHelp
# opened on it only when it is there.
HELP_OUTCOMES = ("absent", "opened")
HKLM_HANDLE = 0x80000002
EWX_REBOOT = 2


def button_centre(dialog, control_id):
    """The screen point at the middle of the dialog's control, as text."""
    left, top, right, bottom = next(c["rect"] for c in dialog["controls"]
                                    if c["id"] == control_id)
    return [str((left + right) // 2), str((top + bottom) // 2)]


# --- Machine images and cases -------------------------------------------------


class Item:
    """One key (a path under HKEY_LOCAL_MACHINE) or file (a Windows path)."""

    def __init__(self, kind, path, set_name, origin):
        self.kind, self.path, self.set, self.origin = kind, path, set_name, origin

    def key(self):
        return (self.kind, self.path.lower())


class Machine:
    def __init__(self):
        self.reg_lines = []
        self.files = []  # (windows path, bytes, read-only)
        self.dirs = []  # windows paths of folders, made before the files
        self.items = []
        self.sets = set()


def unescape(text):
    """The escapes of a machine file's text: \\r \\n \\t \\\\ \\" and \\xNN."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x" and i + 3 < len(text):
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append({"r": "\r", "n": "\n", "t": "\t", "\\": "\\", '"': '"'}.get(n, "\\" + n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def file_contents(kind, arg, where):
    if kind == "text":
        return unescape(arg).encode("cp932")
    if kind == "utf16":
        return b"\xff\xfe" + unescape(arg).encode("utf-16-le")
    if kind == "utf16-nobom":
        return unescape(arg).encode("utf-16-le")
    if kind == "fill":
        n = int(arg)
        return bytes((i * 7 + 3) & 0xFF for i in range(n))
    if kind == "empty":
        return b""
    raise ValueError(f"{where}: unknown contents {kind!r}")


def load_machine(name, machine=None, seen=None):
    """Reads machines/NAME.machine (and what it includes) into machine."""
    machine = machine if machine is not None else Machine()
    seen = seen if seen is not None else set()
    if name in seen:
        return machine
    seen.add(name)
    path = os.path.join(MACHINES, name + ".machine")
    current = None  # None: not the product's
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            where = f"{name}.machine:{lineno}"
            line = raw.rstrip("\n")
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if stripped.startswith("@"):
                current = machine_directive(machine, stripped, current, where, seen)
            else:
                machine_reg_line(machine, line, current, where)
    return machine


def machine_directive(machine, stripped, current, where, seen):
    """One @ line of a machine file, into machine; returns the set that the
    lines after it belong to (None: not the product's)."""
    words = stripped.split(None, 1)
    word, rest = words[0], (words[1] if len(words) > 1 else "")
    if word == "@product":
        current = rest.strip()
        machine.sets.add(current)
    elif word == "@foreign":
        current = None
    elif word == "@include":
        for other in rest.split():
            load_machine(other, machine, seen)
    elif word == "@chain":
        add_chain(machine, rest, current, where)
    elif word == "@files":
        add_numbered_files(machine, rest, current, where)
    elif word == "@file":
        add_file(machine, rest, current, where)
    elif word == "@dir":
        add_dir(machine, rest, current, where)
    else:
        raise ValueError(f"{where}: unknown {word}")
    return current


def add_chain(machine, rest, current, where):
    """@chain KEY LEVELS NAME: KEY with a chain of LEVELS keys named NAME
    below it; the deepest stands for the chain."""
    parts = rest.split()
    if len(parts) != 3:
        raise ValueError(f"{where}: @chain KEY LEVELS NAME")
    deepest = "\\".join([parts[0]] + [parts[2]] * int(parts[1]))
    machine.items.append(Item("key", deepest, current, where))
    machine.reg_lines += ["", f"[HKEY_LOCAL_MACHINE\\{deepest}]"]


def add_numbered_files(machine, rest, current, where):
    """@files FIRST LAST PATH KIND [ARG]: one file for each n from FIRST to
    LAST, {n} in PATH standing for it."""
    parts = rest.split(None, 3)
    if len(parts) < 3 or "{n}" not in parts[2]:
        raise ValueError(f"{where}: @files FIRST LAST PATH-with-{{n}} KIND [ARG]")
    data = contents_of(parts[3] if len(parts) > 3 else "", where)
    for n in range(int(parts[0]), int(parts[1]) + 1):
        winpath = parts[2].replace("{n}", str(n))
        machine.files.append((winpath, data, False))
        machine.items.append(Item("file", winpath, current, where))


def add_file(machine, rest, current, where):
    """@file PATH [readonly] KIND [ARG]: one file."""
    parts = rest.split(None, 1)
    if len(parts) < 2:
        raise ValueError(f"{where}: @file PATH [readonly] KIND [ARG]")
    winpath, contents = parts[0], parts[1]
    readonly = False
    if contents.startswith("readonly "):
        readonly, contents = True, contents[len("readonly "):]
    machine.files.append((winpath, contents_of(contents, where), readonly))
    machine.items.append(Item("file", winpath, current, where))


def add_dir(machine, rest, current, where):
    """@dir PATH: a folder (a "folder" item: there when the path is a
    folder), with what @file puts below it."""
    parts = rest.split()
    if len(parts) != 1:
        raise ValueError(f"{where}: @dir PATH")
    machine.dirs.append(parts[0])
    machine.items.append(Item("folder", parts[0], current, where))


def contents_of(kind_and_arg, where):
    """The bytes of "KIND [ARG]" (see file_contents)."""
    kind_arg = kind_and_arg.split(None, 1) or [""]
    return file_contents(kind_arg[0], kind_arg[1] if len(kind_arg) > 1 else "", where)


def machine_reg_line(machine, line, current, where):
    """A line of REGEDIT4 text, kept for the seed file; a key's line also
    makes the key an item of the current set."""
    stripped = line.strip()
    if stripped.startswith("["):
        m = re.match(r"^\[HKEY_LOCAL_MACHINE\\(.+)\]$", stripped)
        if not m:
            raise ValueError(f"{where}: only HKEY_LOCAL_MACHINE keys are seeded")
        machine.items.append(Item("key", m.group(1), current, where))
        machine.reg_lines.append("")
    machine.reg_lines.append(line)


class Step:
    """One start of the program in a case's prefix: what it must show and
    leave. A second start (after "then:") runs once the first has ended, on
    what the first left."""

    def __init__(self, number):
        self.number = number
        self.boxes = []  # (message id, button)
        self.restart = False
        self.removed, self.order = [], []  # removed: every set gone after this start
        self.holds = []  # (path, "none" | "read"): files held open while it runs
        self.answer_after = 0  # ms each box must stay on the screen before it is answered
        self.left = []  # what M4 or M5 must name


class Case:
    def __init__(self, name):
        self.name = name
        self.description = ""
        self.windows, self.press, self.machines = [], [], []
        self.help = None
        self.locale = "ja"
        self.steps = [Step(1)]


def load_case(name):
    """Reads cases/NAME.case: its fields, then checks them against each
    other; the comment lines make its description."""
    case = Case(name)
    path = os.path.join(CASES, name + ".case")
    desc = []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line:
                continue
            if line.startswith("#"):
                desc.append(line.lstrip("# "))
                continue
            key, _, value = line.partition(":")
            case_field(case, key.strip(), value.strip(), f"{name}.case:{lineno}")
    case.description = " ".join(desc)
    check_case(case)
    return case


def case_field(case, key, value, where):
    """One "key: value" line of a case, into case or into the start of the
    program it describes (the last "then:" begins a new one)."""
    words = value.split()
    step = case.steps[-1]
    if key == "windows":
        case.windows = words
    elif key == "press":
        case.press = words
    elif key == "machine":
        case.machines = words
    elif key == "help":
        case.help = value
    elif key == "locale":
        case.locale = value
    elif key == "then":
        case.steps.append(Step(len(case.steps) + 1))
    elif key == "boxes":
        step.boxes = [] if value == "none" else [tuple(b.split()) for b in value.split(",")]
    elif key == "restart":
        step.restart = value == "yes"
    elif key == "removed":
        step.removed = [] if value == "none" else words
    elif key == "order":
        step.order = words
    elif key == "hold":
        # "hold: PATH" shares nothing; "hold: reading PATH" lets others read;
        # several, with commas between them.
        for held in value.split(","):
            held = held.strip()
            reading = held.startswith("reading ")
            path = held[len("reading "):] if reading else held
            step.holds.append((path.strip(), "read" if reading else "none"))
    elif key == "left":
        step.left = [item.strip() for item in value.split(",")]
    elif key == "answer-after":
        step.answer_after = int(value)
    else:
        raise ValueError(f"{where}: unknown field {key!r}")


def check_case(case):
    """The fields of a case name known things and go together."""
    name = case.name
    if case.locale not in LOCALES:
        raise ValueError(f"{name}.case: locale is one of {' '.join(LOCALES)}")
    for w in case.windows:
        if w not in WINDOWS_VERSIONS:
            raise ValueError(f"{name}.case: unknown Windows version {w}")
    for p in case.press:
        if p not in PRESSES:
            raise ValueError(f"{name}.case: unknown press {p}")
    for step in case.steps:
        for msg, button in step.boxes:
            if msg not in MESSAGES or button not in BUTTON_IDS:
                raise ValueError(f"{name}.case: bad box {msg} {button}")
        if bool(step.left) != any(msg in LEFTOVER_LINES for msg, _ in step.boxes):
            raise ValueError(f"{name}.case: an M4 or M5 box goes with a left: line, and only "
                             "with it")
    if len(case.steps) > 1 and case.help is not None:
        raise ValueError(f"{name}.case: a help case starts the program once")
    if case.help is not None and case.help not in HELP_OUTCOMES:
        raise ValueError(f"{name}.case: help is one of {' '.join(HELP_OUTCOMES)}")
    if (case.help is not None) != ("help" in case.press):
        raise ValueError(f"{name}.case: press help goes with a help: line, and only with it")
    if case.help is not None and case.press != ["help"]:
        raise ValueError(f"{name}.case: a help case presses help alone")


def all_runs():
    runs = []
    for fn in sorted(os.listdir(CASES)):
        if fn.endswith(".case"):
            case = load_case(fn[:-5])
            for w in case.windows:
                for p in case.press:
                    runs.append((f"{case.name}.{w}.{p}", case, w, p))
    return runs


def find_run(name):
    for run in all_runs():
        if run[0] == name:
            return run
    # Short names: "win98-vxd" is the case 9x-vxd on win98, pressed "はい".
    aliases = {"win2000": "win2k-nt5-oem-ansi", "winxp": "winxp-nt5-oem-ansi",
               "win98-wdm": "win98-9x-wdm"}
    name = aliases.get(name, name)
    for run in all_runs():
        rname, case, w, p = run
        base = re.sub(r"^(9x|nt5)-", "", case.name)
        if p == "yes" and name in (f"{w}-{case.name}", f"{w}-{base}"):
            return run
    return None


# --- The prefix ---------------------------------------------------------------


def win_to_unix(prefix, winpath):
    """C:\\a\\b in the prefix, reusing the case of folders that exist."""
    assert winpath[:3].upper() == "C:\\", winpath
    here = os.path.join(prefix, "drive_c")
    parts = winpath[3:].split("\\")
    for i, part in enumerate(parts):
        match = None
        if os.path.isdir(here):
            for entry in os.listdir(here):
                if entry.lower() == part.lower():
                    match = entry
                    break
        here = os.path.join(here, match or part)
    return here


def seed_reg(reg_lines):
    """The file regedit seeds the machine from: REGEDIT4 text in the ANSI
    code page, or, when the machine has text beyond ASCII (a Japanese key
    name), the UTF-16 form (version 5.00), which regedit reads whatever the
    code page. Its hex(2) and hex(7) data are UTF-16 too, so an ASCII machine
    keeps REGEDIT4's ANSI bytes."""
    text = "\r\n".join(reg_lines) + "\r\n\r\n"
    if text.isascii():
        return ("REGEDIT4\r\n" + text).encode("cp932")
    return b"\xff\xfe" + ("Windows Registry Editor Version 5.00\r\n" + text).encode("utf-16-le")


def user_reg_settings(version, desktop, functions):
    """HKCU settings the run needs before Wine's first start in the prefix:
    the Windows version, a virtual desktop (frames and a task bar, the
    dialog alone on its own screen) and the relay trace of the calls that
    show what the program did. kernel32 is taken off the relay's list of
    callers to leave out, or kernel32's forwards to kernelbase (DeleteFileA)
    would not be shown."""
    stamp = "1797601887"
    return (
        f"\n[Software\\\\Wine] {stamp}\n\"Version\"=\"{version}\"\n"
        f"\n[Software\\\\Wine\\\\Explorer] {stamp}\n\"Desktop\"=\"Default\"\n"
        f"\n[Software\\\\Wine\\\\Explorer\\\\Desktops] {stamp}\n\"Default\"=\"{desktop}\"\n"
        f"\n[Software\\\\Wine\\\\Debug] {stamp}\n"
        f"\"RelayInclude\"=\"{';'.join(functions)}\"\n"
        "\"RelayFromExclude\"=\"winex11.drv;winemac.drv;user32;gdi32\"\n")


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


# --- The relay trace ----------------------------------------------------------

RELAY_RE = re.compile(r"^([0-9a-f]+):Call ([\w.]+)\((.*)\) ret=([0-9a-f]+)$")


def parse_relay_args(text):
    """Arguments of one relay line: each is (number, bytes or None, cut)."""
    args, i = [], 0
    while i < len(text):
        m = re.match(r"([0-9a-fA-F]+)", text[i:])
        if not m:
            break
        number = int(m.group(1), 16)
        i += len(m.group(1))
        data, cut = None, False
        if text[i:i + 2] == ' "':
            i += 2
            out = bytearray()
            while i < len(text) and text[i] != '"':
                c = text[i]
                if c == "\\":
                    n = text[i + 1]
                    if n == "x":
                        out.append(int(text[i + 2:i + 4], 16))
                        i += 4
                        continue
                    out += {"r": b"\r", "n": b"\n", "t": b"\t"}.get(n, n.encode("latin-1"))
                    i += 2
                    continue
                out.append(ord(c))
                i += 1
            i += 1
            if text[i:i + 3] == "...":
                cut, i = True, i + 3
            data = bytes(out)
        args.append((number, data, cut))
        if text[i:i + 1] == ",":
            i += 1
    return args


def read_relay(path, tid, functions):
    """The program's thread's calls of the relayed functions, in order: each
    is (function, arguments, return address)."""
    calls = []
    with open(path, "rb") as f:
        for raw in f:
            line = raw.decode("latin-1").rstrip("\n")
            m = RELAY_RE.match(line)
            if not m or int(m.group(1), 16) != tid or m.group(2) not in functions:
                continue
            calls.append((m.group(2), parse_relay_args(m.group(3)), int(m.group(4), 16)))
    return calls


def image_range(path):
    """[start, end) of a PE file's image as loaded at its preferred base: the
    exe is linked without relocations, so that is where it runs."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = int.from_bytes(data[0x3C:0x40], "little")
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path}: not a PE file")
    opt = pe + 24
    base = int.from_bytes(data[opt + 28:opt + 32], "little")
    size = int.from_bytes(data[opt + 56:opt + 60], "little")
    return base, base + size


# --- One run ------------------------------------------------------------------


class Failures:
    def __init__(self):
        self.lines = []
        self.prefix = ""  # names the start of the program a failure is of

    def check(self, what, expected, seen):
        if expected != seen:
            self.add(what, expected, seen)
            return False
        return True

    def add(self, what, expected, seen):
        self.lines.append((self.prefix + what, expected, seen))


def checklist_for(machine):
    entries, seen = [], set()
    for item in machine.items:
        if item.key() not in seen:
            seen.add(item.key())
            entries.append((item.kind, item.path))
    for kind, path, _ in CATALOGUE:
        if (kind, path.lower()) not in seen:
            seen.add((kind, path.lower()))
            entries.append((kind, path))
    return entries


def expected_after(machine, removed):
    """Whether each seeded item must be gone: it is in a removed set, or
    below a key that is."""
    gone_keys = [i.path.lower() for i in machine.items if i.kind == "key" and i.set in removed]
    result = {}
    for item in machine.items:
        gone = item.set in removed
        if item.kind == "key":
            p = item.path.lower()
            gone = gone or any(p.startswith(g + "\\") for g in gone_keys)
        result[item.key()] = gone
    return result


def expected_order(machine, order):
    """The deletions the program makes itself, in the order the case names
    its sets and each set lists its items; keys below a listed key go with
    it and are not called out."""
    listed = [i for s in order for i in machine.items if i.set == s]
    keys = [i.path.lower() for i in listed if i.kind == "key"]
    return [(i.kind, i.path.lower()) for i in listed
            if not (i.kind == "key" and any(i.path.lower().startswith(k + "\\") for k in keys))]


def check_dialog(ev, started, fail, lang):
    fail.check("dialog caption", CAPTION[lang], ev["caption"])
    style, exstyle = int(ev["style"], 16), int(ev["exstyle"], 16)
    fail.check("dialog has a caption bar (WS_CAPTION)", True, style & 0x00C00000 == 0x00C00000)
    fail.check("dialog has no system menu (WS_SYSMENU)", False, bool(style & 0x00080000))
    fail.check("dialog has a task bar button (WS_EX_APPWINDOW)", True, bool(exstyle & 0x40000))
    buttons = [(c["id"], c["text"]) for c in ev["controls"] if c["class"] == "Button"]
    fail.check("dialog buttons (id, text)", DIALOG_BUTTONS[lang], buttons)
    statics = [c for c in ev["controls"] if c["class"] == "Static"]
    fail.check("dialog texts", DIALOG_STATICS[lang], [c["text"] for c in statics])
    fail.check("dialog text ids", [0xFFFF] * 2, [c["id"] for c in statics])
    fail.check("only the first text starts a group (WS_GROUP)", [True, False],
               [bool(int(c["style"], 16) & 0x20000) for c in statics])
    for c in ev["controls"]:
        if c["class"] == "Button":
            s = int(c["style"], 16)
            fail.check(f"button {c['id']} kind (1 default push, 0 push)", 1 if c["id"] == 1 else 0,
                       s & 0xF)
            fail.check(f"button {c['id']} is a tab stop", True, bool(s & 0x10000))
    fail.check("focus on the control with id", 1, ev["focus_id"])
    # Centred on the work area, give or take a pixel of rounding.
    wl, wt, wr, wb = started["workarea"]
    left, top, right, bottom = ev["rect"]
    fail.check("dialog centred across the screen", True,
               abs((left + right) - (wl + wr)) <= 2)
    fail.check("dialog centred down the screen", True, abs((top + bottom) - (wt + wb)) <= 2)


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


class Run:
    """One case on one Windows version with one way of pressing: execute()
    builds its prefix, drives the exe there and compares."""

    def __init__(self, name, case, windows, press, opts):
        self.name, self.case, self.windows, self.press, self.opts = name, case, windows, press, opts
        self.workdir = os.path.join(opts.work, name)
        self.prefix = os.path.join(self.workdir, "prefix")
        self.fail = Failures()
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

    def env(self, display, relay=False, locale="ja"):
        """The environment of a Wine call in the run's prefix, on display;
        relay turns the relay trace on; locale is the language's (LOCALES)."""
        env = dict(os.environ)
        lang = LOCALES[locale][0]
        env.update(WINEARCH="win32", LANG=lang, LC_ALL=lang,
                   WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", WINEPREFIX=self.prefix,
                   DISPLAY=display, WINEDEBUG="-all,+relay" if relay else "-all")
        return env

    def build_prefix(self, machine):
        """A fresh prefix cloned from the template, with the run's Windows
        version, desktop and relay settings, the machine's files, and in
        C:\\kr420 the exe, the driver, the seed file and the checklist."""
        shutil.rmtree(self.workdir, ignore_errors=True)
        os.makedirs(self.workdir)
        subprocess.run([os.path.join(ROOT, "tools", "wine-env"), "clone", self.opts.state,
                        self.prefix], check=True, timeout=120)
        with open(os.path.join(self.prefix, "user.reg"), "a", encoding="ascii") as f:
            f.write(user_reg_settings(self.windows, self.opts.desktop, self.relay_functions))
        kr = win_to_unix(self.prefix, "C:\\kr420")
        os.makedirs(kr, exist_ok=True)
        shutil.copy(self.opts.exe, os.path.join(kr, "KR420Uninst.exe"))
        shutil.copy(self.opts.driver, os.path.join(kr, "driver.exe"))
        with open(os.path.join(kr, "seed.reg"), "wb") as f:
            f.write(seed_reg(machine.reg_lines))
        # In the ANSI code page, as the driver's ANSI calls take the paths;
        # it reports them in UTF-8.
        with open(os.path.join(kr, "checklist.txt"), "wb") as f:
            for kind, path in checklist_for(machine):
                f.write(f"{kind} {path}\r\n".encode("cp932"))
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
        # The machine is seeded in Japanese; the program runs in the case's
        # language.
        return Driver(cmd, self.env(display, relay=True, locale=self.case.locale),
                      self.relay_path())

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
        elif kind == "exit":
            self.fail.check("the program ended", True, ev["ended"])

    def collect_check(self, ev):
        """Which keys and files of the checklist exist, before or after."""
        target = self.before if ev["phase"] == "before" else self.after
        for item in ev["items"]:
            target[(item["kind"], item["path"].lower())] = item["present"]

    def inspect_dialog(self, ev, display):
        """Checks the dialog as it appeared (check_dialog) and keeps its
        handle, the owner every box and WinHelp must have."""
        failures_before = len(self.fail.lines)
        check_dialog(ev, self.started, self.fail, self.case.locale)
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
            self.check_box(n, msg, ev)
        else:
            self.fail.add(f"box {n}", "no box", f"{ev['text']!r} ({ev['caption']})")
        self.picture(display, ev, f"{n + 1}-box", f"box{n}", failures_before)
        if self.step.answer_after:
            # The driver answers only a box still on the screen by then.
            self.fail.check("answer-after longer than the double-click time", True,
                            self.step.answer_after > self.started["double_click_ms"])
            time.sleep(self.step.answer_after / 1000)
        driver.send(f"click {BUTTON_IDS[answer]}")

    def check_box(self, n, msg, ev):
        """Box n as it appeared, against message msg: its text, caption,
        buttons and owner, and whether the dialog was off the screen."""
        fail = self.fail
        _, _, buttons, hidden = MESSAGES[msg]
        lang = self.case.locale
        fail.check(f"box {n} text", message_text(msg, self.step, lang), ev["text"])
        fail.check(f"box {n} caption", CAPTION[lang], ev["caption"])
        fail.check(f"box {n} buttons", buttons, ev["buttons"])
        fail.check(f"box {n}: confirmation dialog", "off the screen" if hidden else "visible",
                   "visible" if ev["dialog"] == "visible" else "off the screen")
        fail.check(f"box {n} owner", self.dialog_hwnd, ev["owner"])
        fail.check(f"box {n}: the dialog's buttons enabled (はい, いいえ)", [False, False],
                   ev["dialog_buttons_enabled"])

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

    def compare(self, machine, started):
        """Judges the run once the driver is done, from the "started" event:
        the Windows version, the seeding, what went and what stayed, and the
        calls of the relay trace (kept in self.calls)."""
        if started is None:
            self.fail.add("the program", "started", "did not start")
            return
        self.fail.check("GetVersion() in the prefix", f"0x{WINDOWS_VERSIONS[self.windows]:08x}",
                        started["version"])
        # A later start finds what the one before it left.
        if self.step.number == 1:
            self.compare_seeding(machine)
        self.compare_footprint(machine)
        self.compare_catalogue(machine)
        self.calls = read_relay(self.relay_path(), started["tid"], self.relay_functions)
        self.compare_boxes(self.calls)
        self.compare_restart(self.calls)
        if self.step.order:
            self.compare_order(machine, self.calls)
        if self.press in SECOND_PRESSES:
            self.compare_deleted_once(self.calls)
        if self.case.help:
            self.compare_help(self.calls)
        self.compare_wine_log()

    def compare_seeding(self, machine):
        """Every item of the machine images was there before the program ran."""
        for item in machine.items:
            if not self.before.get(item.key(), False):
                self.fail.add(f"seeding ({item.origin})", f"{item.kind} {item.path} present",
                              "absent: the machine image did not take")

    def compare_footprint(self, machine):
        """Each seeded item is gone if the case removes its set, else still there."""
        must_go = expected_after(machine, set(self.step.removed))
        for item in machine.items:
            if item.key() not in self.after:
                continue
            owner = f"set {item.set}" if item.set else "not the product's"
            self.fail.check(f"{item.kind} {item.path} ({owner})",
                            "gone" if must_go[item.key()] else "still there",
                            "still there" if self.after[item.key()] else "gone")

    def compare_catalogue(self, machine):
        """The product's fixed paths that the case did not seed are absent
        afterwards too: the program created none of them."""
        seeded = {i.key() for i in machine.items}
        seeded_keys = [i.path.lower() for i in machine.items if i.kind == "key"]
        for kind, path, label in CATALOGUE:
            k = (kind, path.lower())
            # A key above a seeded key exists with it.
            if kind == "key" and any(p.startswith(k[1] + "\\") for p in seeded_keys):
                continue
            if k not in seeded and self.after.get(k):
                self.fail.add(f"{label} {path}", "absent (never seeded)", "present")

    def compare_boxes(self, calls):
        """The MessageBoxA calls, as the program made them: one per box the
        case expects, in the code page of its language (Shift-JIS for
        Japanese), with its style and owned by the dialog."""
        fail, step = self.fail, self.step
        lang = self.case.locale
        codec = LOCALES[lang][1]
        boxes = [c for c in calls if c[0] == "user32.MessageBoxA"]
        fail.check("MessageBoxA calls", len(step.boxes), len(boxes))
        for n, ((msg, _), (_, args, _)) in enumerate(zip(step.boxes, boxes), 1):
            text, style = message_text(msg, step, lang), MESSAGES[msg][1]
            want = text.encode(codec)
            _, got, cut = args[1]
            # The trace cuts long strings; the part it shows must match, and
            # the box itself showed the whole text (checked as it appeared).
            fail.check(f"MessageBoxA {n} text in {codec}", want[:len(got)] if cut else want, got)
            fail.check(f"MessageBoxA {n} caption in {codec}", CAPTION[lang].encode(codec),
                       args[2][1])
            fail.check(f"MessageBoxA {n} style", f"0x{style:02x}", f"0x{args[3][0]:02x}")
            fail.check(f"MessageBoxA {n} owner", int(self.dialog_hwnd, 16), args[0][0])

    def compare_restart(self, calls):
        """ExitWindowsEx(EWX_REBOOT) exactly when the case restarts, and
        after the box that asked."""
        fail = self.fail
        restarts = [c for c in calls if c[0] == "user32.ExitWindowsEx"]
        fail.check("restart requested", self.step.restart, bool(restarts))
        for _, args, _ in restarts:
            fail.check("ExitWindowsEx flags", f"0x{EWX_REBOOT:x}", f"0x{args[0][0]:x}")
        if restarts and any(c[0] == "user32.MessageBoxA" for c in calls):
            names = [c[0] for c in calls]
            fail.check("restart requested after the box", True,
                       names.index("user32.ExitWindowsEx") > names.index("user32.MessageBoxA"))

    def compare_order(self, machine, calls):
        """The program's deletions of seeded items came in the case's order.
        A key the host's walk is refused at first (it has keys below it) is
        tried again once they are gone, by a call of its own from
        HKEY_LOCAL_MACHINE: one deletion, named once."""
        seeded_paths = {i.key() for i in machine.items}
        observed = []
        for name, args, _ in calls:
            if name == "kernelbase.DeleteFileA":
                k = ("file", args[0][1].decode("cp932").lower())
            elif name == "advapi32.RegDeleteKeyA" and args[0][0] == HKLM_HANDLE:
                k = ("key", args[1][1].decode("cp932").lower())
            else:
                continue
            if k in seeded_paths and (k[0] == "file" or not observed or observed[-1] != k):
                observed.append(k)
        want = expected_order(machine, self.step.order)
        wanted = set(want)
        self.fail.check("order of deletions", [f"{k} {p}" for k, p in want],
                        [f"{k} {p}" for k, p in observed if (k, p) in wanted])

    def compare_deleted_once(self, calls):
        """No file's deletion was tried twice: a second press ran no second
        removal."""
        paths = [args[0][1].decode("cp932").lower() for name, args, _ in calls
                 if name == "kernelbase.DeleteFileA"]
        self.fail.check("files whose deletion was tried twice", [],
                        sorted({p for p in paths if paths.count(p) > 1}))

    def compare_wine_log(self):
        """Wine reported no crash on the driver's standard error."""
        with open(self.relay_path(), "rb") as f:
            log = f.read()
        self.fail.check("no crash in the Wine log", False,
                        b"Unhandled page fault" in log or b"Unhandled exception" in log)

    def compare_help(self, calls):
        """F1 ran the program's help command: the exe itself looked for its
        help file beside itself and opened it in WinHelp only if it was
        there; the dialog meanwhile stayed up and kept the keyboard."""
        fail = self.fail
        self.compare_settled()
        start, end = image_range(self.opts.exe)
        # The exe's own calls: its thread, and a return address inside it.
        own = [(n, args) for n, args, ret in calls
               if n in HELP_RELAY_FUNCTIONS and start <= ret < end]

        def text(arg):
            return (arg[1] or b"").decode("cp932").lower()

        looked = [text(args[0]) for n, args in own
                  if n == "kernelbase.GetFileAttributesA" and text(args[0]).endswith(".hlp")]
        fail.check("help files the exe looked for", [HELP_FILE.lower()], looked)
        helps = [args for n, args, _ in calls if n == "user32.WinHelpA"]
        want = 0 if self.case.help == "absent" else 1
        fail.check("WinHelpA calls", want, len(helps))
        if not want:
            fail.check("processes the program started", [],
                       [c["exe"] for c in self.children or []])
            return
        fail.check("WinHelpA calls from the exe itself", 1,
                   len([a for n, a in own if n == "user32.WinHelpA"]))
        for args in helps[:1]:
            fail.check("WinHelpA owner", int(self.dialog_hwnd, 16), args[0][0])
            fail.check("WinHelpA file", HELP_FILE.lower(), text(args[1]))
            fail.check("WinHelpA command (HELP_FINDER)", f"0x{HELP_FINDER:x}",
                       f"0x{args[2][0]:x}")
        order = [n for n, args in own if n == "user32.WinHelpA" or text(args[0]).endswith(".hlp")]
        fail.check("the help file looked for before WinHelp opens it",
                   ["kernelbase.GetFileAttributesA", "user32.WinHelpA"], order[:2])

    def compare_settled(self):
        """What the driver saw once F1 had settled: F1 went in as typed keys,
        and the program, its dialog and its focus were still there, with no
        other window."""
        fail, st = self.fail, self.settled
        if st is None:
            fail.add("after F1", "the driver's report", "none")
            return
        fail.check("F1 typed into the dialog (foreground, 2 key events)", (True, 2),
                   (st["foreground"], st["typed"]))
        fail.check("after F1: the program", "still running",
                   "ended" if st["ended"] else "still running")
        fail.check("after F1: confirmation dialog", "visible", st["dialog"])
        fail.check("after F1: focus in the dialog", True, st["focus_in_dialog"])
        fail.check("after F1: other windows of the program", [], st["others"])

    def footprint_table(self, machine):
        """One line per key and file of the product: removed, kept or absent."""
        labels = footprint_labels(machine)
        rows = []
        for kind, path in checklist_for(machine):
            k = (kind, path.lower())
            item = next((i for i in machine.items if i.key() == k), None)
            if item is not None and item.set is None:
                continue
            before, after = self.before.get(k), self.after.get(k)
            state = "absent" if not before else "removed" if not after else "kept"
            where = "HKLM\\" + path if kind == "key" else path
            rows.append(f"  {state:8} {kind:4} {where}" +
                        (f"  ({labels[k]})" if k in labels else ""))
        foreign = [i for i in machine.items if i.set is None]
        if foreign:
            rows.append("  not the product's, must stay:")
            for i in foreign:
                state = "kept" if self.after.get(i.key()) else "REMOVED"
                where = "HKLM\\" + i.path if i.kind == "key" else i.path
                rows.append(f"  {state:8} {i.kind:4} {where}")
        return rows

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
        self.compare(machine, started)


def footprint_labels(machine):
    """The names of the product's paths in the footprint table: the fixed
    ones, and the class and enumerated instances among the machine's."""
    labels = {(k, p.lower()): label for k, p, label in CATALOGUE}
    classes = [("k1", "usb", "K1: USB class instance"), ("k2", "wdm", "K2: WDM class instance"),
               ("k3", "wdmmodem", "K3: WDM modem class instance"),
               ("k4", "modem", "K4: modem class instance")]
    for kind, path in checklist_for(machine):
        p = path.lower()
        for _, name, label in classes:
            if re.match(r"^system\\currentcontrolset\\services\\class\\" + name +
                        r"\\\d{4}$", p):
                labels[(kind, p)] = label
        if re.match(r"^enum\\usb\\vid_0d5a&pid_0213\\[^\\]+$", p):
            labels[(kind, p)] = "K5: an enumerated instance under K6"
    return labels


def report_failure(run):
    print(f"FAIL {run.name}: {run.case.description}")
    print(f"  on {run.windows}, pressed {run.press}")
    for what, expected, seen in run.fail.lines:
        print(f"  {what}:\n    expected {expected!r}\n    seen     {seen!r}")
    print(f"  kept for inspection: {run.workdir} (prefix/, relay.log, events.jsonl"
          + "".join(f", {os.path.basename(s)}" for s in run.shots) + ")")


def argument_parser():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("runs", nargs="*")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--demo")
    ap.add_argument("--exe")
    ap.add_argument("--driver")
    ap.add_argument("--state", help="the Wine state directory of tools/wine-env setup")
    ap.add_argument("--work", help="where the runs' prefixes are made")
    ap.add_argument("--keep", action="store_true", help="keep the prefix of a passing run")
    ap.add_argument("--out", help="save screenshots of the dialog and each box here")
    ap.add_argument("--display", help="run on this X display instead of an Xvfb of its own")
    ap.add_argument("--crop", action="store_true", help="screenshots of the window alone")
    ap.add_argument("--pause", type=float, default=0.0, help="seconds to hold each screen")
    ap.add_argument("--desktop", default="640x480")
    return ap


def prepare(ap, opts):
    """Checks that the options a run needs are there, makes their paths
    absolute (Wine takes only an absolute WINEPREFIX) and creates the work
    and screenshot folders."""
    for need in ("exe", "driver", "state", "work"):
        if not getattr(opts, need):
            ap.error(f"--{need} is needed")
    for path in ("exe", "driver", "state", "work", "out"):
        if getattr(opts, path):
            setattr(opts, path, os.path.abspath(getattr(opts, path)))
    os.makedirs(opts.work, exist_ok=True)
    if opts.out:
        os.makedirs(opts.out, exist_ok=True)


def run_demo(opts):
    """--demo: one run for a person to watch, told step by step; returns the
    exit status (2 for an unknown name, after listing the short names)."""
    found = find_run(opts.demo)
    if found is None:
        print(f"no case {opts.demo}; one of:", file=sys.stderr)
        for name, case, w, p in all_runs():
            if p == "yes":
                print(f"  {w}-{re.sub(r'^(9x|nt5)-', '', case.name)}", file=sys.stderr)
        return 2
    run = Run(*found, opts)
    print(f"{run.name}: {run.case.description}")
    machine = run.execute()
    print_demo(run, machine)
    if run.fail.lines:
        report_failure(run)
        return 1
    if not opts.keep:
        shutil.rmtree(run.workdir, ignore_errors=True)
    return 0


def print_demo(run, machine):
    """What a demo run did: the footprint before and after, each box with
    its answer, the restart request and the screenshots."""
    print("\nThe product's footprint, before and after:")
    print("\n".join(run.footprint_table(machine)))
    answers = iter(run.step.boxes)
    for ev in run.boxes_seen():
        answer = next(answers, ("", "ok"))[1]
        print(f"\nMessage box \"{ev['caption']}\", answered {answer.upper()}:")
        for line in ev["text"].split("\r\n"):
            print(f"  | {line}")
    if not run.boxes_seen():
        print("\nNo message box.")
    restarted = any(c[0] == "user32.ExitWindowsEx" for c in run.calls)
    print(f"Restart requested: {'yes' if restarted else 'no'}")
    if run.shots:
        print("screenshots: " + ", ".join(run.shots))


def run_named(opts):
    """The runs named on the command line, one after the other; returns the
    exit status: 0 if all passed, else that of the last that did not: 1
    for a failed run, 2 for a name that is no run."""
    by_name = {r[0]: r for r in all_runs()}
    status = 0
    for name in opts.runs:
        if name not in by_name:
            print(f"no run {name}", file=sys.stderr)
            status = 2
            continue
        run = Run(*by_name[name], opts)
        t0 = time.monotonic()
        run.execute()
        if run.fail.lines:
            report_failure(run)
            status = 1
        else:
            print(f"ok {name} ({time.monotonic() - t0:.1f} s): {run.case.description}")
            if not opts.keep:
                shutil.rmtree(run.workdir, ignore_errors=True)
    return status


def main():
    ap = argument_parser()
    opts = ap.parse_args()
    if opts.list:
        for name, *_ in all_runs():
            print(name)
        return 0
    prepare(ap, opts)
    return run_demo(opts) if opts.demo else run_named(opts)


if __name__ == "__main__":
    sys.exit(main())
