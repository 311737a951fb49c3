"""Cases (cases/NAME.case) and the runs they make: one case on one Windows
version with one way of pressing."""

import os
import re

from .places import CASES
from .texts import BUTTON_IDS, LEFTOVER_LINES, LOCALES, MESSAGES

WINDOWS_VERSIONS = {
    # Wine's version name: GetVersion() as Wine gives it
    "win95": 0xC0000004, "win98": 0xC0000A04, "winme": 0xC0005A04, "nt40": 0x05650004,
    "win2k": 0x08930005, "winxp": 0x0A280105, "win10": 0x23F00206,
}
# "help" is F1 in the dialog and then, once whatever it started has settled,
# Escape.
# The presses made with real X input from outside (display.OUTSIDE_PRESSES).
OUTSIDE = ("double-click", "enter-twice", "enter-held", "enter-space-held", "clicks-3x300",
           "clicks-4x250")
# "none" presses nothing: the program is started with a command line that
# asks for no dialog (args:), and the driver only watches the screen.
PRESSES = dict({"yes": "press yes", "no": "press no", "escape": "key escape",
                "enter": "key enter", "help": "key help", "yes-twice": "press yes twice",
                "none": None},
               **{p: "outside" for p in OUTSIDE})
# A second press comes with each of these: no deletion may be tried twice.
SECOND_PRESSES = {"yes-twice", *OUTSIDE}
# What F1 must lead to: the help file looked for beside the exe, and WinHelp
# opened on it only when it is there.
HELP_OUTCOMES = ("absent", "opened")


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
        self.args = ""  # the program's command line after its name
        self.exit = None  # the exit code it must end with; None: not looked at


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
    elif key == "args":
        step.args = value
    elif key == "exit":
        step.exit = int(value)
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
    if "none" in case.press and case.press != ["none"]:
        raise ValueError(f"{name}.case: a case without the dialog presses none alone")


def all_runs():
    runs = []
    for fn in sorted(os.listdir(CASES)):
        if fn.endswith(".case"):
            case = load_case(fn[:-5])
            for w in case.windows:
                for p in case.press:
                    runs.append((f"{case.name}.{w}.{p}", case, w, p))
    return runs


def short_name(case, windows):
    """A run's short name: "win98-vxd" is the case 9x-vxd on win98."""
    return f"{windows}-{re.sub(r'^(9x|nt5)-', '', case.name)}"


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
        if p == "yes" and name in (f"{w}-{case.name}", short_name(case, w)):
            return run
    return None
