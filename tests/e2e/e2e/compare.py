"""What a run is judged by: the dialog and each box as they appeared, and,
once the driver is done, what went and what stayed and the calls of the
relay trace. Each check that fails adds a line to the run's Failures."""

from .cases import SECOND_PRESSES, WINDOWS_VERSIONS
from .images import CATALOGUE, checklist_for, expected_after, expected_order, footprint_labels
from .relay import HELP_RELAY_FUNCTIONS, image_range, read_relay
from .texts import CAPTION, DIALOG_BUTTONS, DIALOG_STATICS, LOCALES, MESSAGES, message_text

HELP_FILE = "C:\\kr420\\KR420Uninst.hlp"
HELP_FINDER = 0x0B
HKLM_HANDLE = 0x80000002
EWX_REBOOT = 2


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


# --- As the dialog and the boxes appear ---------------------------------------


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


def check_box(run, n, msg, ev):
    """Box n as it appeared, against message msg: its text, caption,
    buttons and owner, and whether the dialog was off the screen."""
    fail = run.fail
    _, _, buttons, hidden = MESSAGES[msg]
    lang = run.case.locale
    fail.check(f"box {n} text", message_text(msg, run.step, lang), ev["text"])
    fail.check(f"box {n} caption", CAPTION[lang], ev["caption"])
    fail.check(f"box {n} buttons", buttons, ev["buttons"])
    if run.dialog_hwnd is None:
        # A run without the dialog: the box is the program's only window.
        fail.check(f"box {n} owner", f"0x{0:08x}", ev["owner"])
        return
    fail.check(f"box {n}: confirmation dialog", "off the screen" if hidden else "visible",
               "visible" if ev["dialog"] == "visible" else "off the screen")
    fail.check(f"box {n} owner", run.dialog_hwnd, ev["owner"])
    fail.check(f"box {n}: the dialog's buttons enabled (はい, いいえ)", [False, False],
               ev["dialog_buttons_enabled"])


# --- Once the driver is done ---------------------------------------------------


def compare(run, machine, started):
    """Judges the run once the driver is done, from the "started" event:
    the Windows version, the seeding, what went and what stayed, and the
    calls of the relay trace (kept in run.calls)."""
    if started is None:
        run.fail.add("the program", "started", "did not start")
        return
    run.fail.check("GetVersion() in the prefix", f"0x{WINDOWS_VERSIONS[run.windows]:08x}",
                   started["version"])
    # A later start finds what the one before it left.
    if run.step.number == 1:
        compare_seeding(run, machine)
    compare_footprint(run, machine)
    compare_catalogue(run, machine)
    run.calls = read_relay(run.relay_path(), started["tid"], run.relay_functions)
    compare_boxes(run, run.calls)
    compare_restart(run, run.calls)
    if run.step.order:
        compare_order(run, machine, run.calls)
    if run.press in SECOND_PRESSES:
        compare_deleted_once(run, run.calls)
    if run.case.help:
        compare_help(run, run.calls)
    compare_wine_log(run)


def compare_seeding(run, machine):
    """Every item of the machine images was there before the program ran."""
    for item in machine.items:
        if not run.before.get(item.key(), False):
            run.fail.add(f"seeding ({item.origin})", f"{item.kind} {item.path} present",
                         "absent: the machine image did not take")


def compare_footprint(run, machine):
    """Each seeded item is gone if the case removes its set, else still there."""
    must_go = expected_after(machine, set(run.step.removed))
    for item in machine.items:
        if item.key() not in run.after:
            continue
        owner = f"set {item.set}" if item.set else "not the product's"
        run.fail.check(f"{item.kind} {item.path} ({owner})",
                       "gone" if must_go[item.key()] else "still there",
                       "still there" if run.after[item.key()] else "gone")


def compare_catalogue(run, machine):
    """The product's fixed paths that the case did not seed are absent
    afterwards too: the program created none of them."""
    seeded = {i.key() for i in machine.items}
    seeded_keys = [i.path.lower() for i in machine.items if i.kind == "key"]
    for kind, path, label in CATALOGUE:
        k = (kind, path.lower())
        # A key above a seeded key exists with it.
        if kind == "key" and any(p.startswith(k[1] + "\\") for p in seeded_keys):
            continue
        if k not in seeded and run.after.get(k):
            run.fail.add(f"{label} {path}", "absent (never seeded)", "present")


def compare_boxes(run, calls):
    """The MessageBoxA calls, as the program made them: one per box the
    case expects, in the code page of its language (Shift-JIS for
    Japanese), with its style and owned by the dialog."""
    fail, step = run.fail, run.step
    lang = run.case.locale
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
        fail.check(f"MessageBoxA {n} owner", int(run.dialog_hwnd or "0", 16), args[0][0])


def compare_restart(run, calls):
    """ExitWindowsEx(EWX_REBOOT) exactly when the case restarts, and
    after the box that asked."""
    fail = run.fail
    restarts = [c for c in calls if c[0] == "user32.ExitWindowsEx"]
    fail.check("restart requested", run.step.restart, bool(restarts))
    for _, args, _ in restarts:
        fail.check("ExitWindowsEx flags", f"0x{EWX_REBOOT:x}", f"0x{args[0][0]:x}")
    if restarts and any(c[0] == "user32.MessageBoxA" for c in calls):
        names = [c[0] for c in calls]
        fail.check("restart requested after the box", True,
                   names.index("user32.ExitWindowsEx") > names.index("user32.MessageBoxA"))


def compare_order(run, machine, calls):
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
    want = expected_order(machine, run.step.order)
    wanted = set(want)
    run.fail.check("order of deletions", [f"{k} {p}" for k, p in want],
                   [f"{k} {p}" for k, p in observed if (k, p) in wanted])


def compare_deleted_once(run, calls):
    """No file's deletion was tried twice: a second press ran no second
    removal."""
    paths = [args[0][1].decode("cp932").lower() for name, args, _ in calls
             if name == "kernelbase.DeleteFileA"]
    run.fail.check("files whose deletion was tried twice", [],
                   sorted({p for p in paths if paths.count(p) > 1}))


def compare_wine_log(run):
    """Wine reported no crash on the driver's standard error."""
    with open(run.relay_path(), "rb") as f:
        log = f.read()
    run.fail.check("no crash in the Wine log", False,
                   b"Unhandled page fault" in log or b"Unhandled exception" in log)


def compare_help(run, calls):
    """F1 ran the program's help command: the exe itself looked for its
    help file beside itself and opened it in WinHelp only if it was
    there; the dialog meanwhile stayed up and kept the keyboard."""
    fail = run.fail
    compare_settled(run)
    start, end = image_range(run.opts.exe)
    # The exe's own calls: its thread, and a return address inside it.
    own = [(n, args) for n, args, ret in calls
           if n in HELP_RELAY_FUNCTIONS and start <= ret < end]

    def text(arg):
        return (arg[1] or b"").decode("cp932").lower()

    looked = [text(args[0]) for n, args in own
              if n == "kernelbase.GetFileAttributesA" and text(args[0]).endswith(".hlp")]
    fail.check("help files the exe looked for", [HELP_FILE.lower()], looked)
    helps = [args for n, args, _ in calls if n == "user32.WinHelpA"]
    want = 0 if run.case.help == "absent" else 1
    fail.check("WinHelpA calls", want, len(helps))
    if not want:
        fail.check("processes the program started", [],
                   [c["exe"] for c in run.children or []])
        return
    fail.check("WinHelpA calls from the exe itself", 1,
               len([a for n, a in own if n == "user32.WinHelpA"]))
    for args in helps[:1]:
        fail.check("WinHelpA owner", int(run.dialog_hwnd, 16), args[0][0])
        fail.check("WinHelpA file", HELP_FILE.lower(), text(args[1]))
        fail.check("WinHelpA command (HELP_FINDER)", f"0x{HELP_FINDER:x}",
                   f"0x{args[2][0]:x}")
    order = [n for n, args in own if n == "user32.WinHelpA" or text(args[0]).endswith(".hlp")]
    fail.check("the help file looked for before WinHelp opens it",
               ["kernelbase.GetFileAttributesA", "user32.WinHelpA"], order[:2])


def compare_settled(run):
    """What the driver saw once F1 had settled: F1 went in as typed keys,
    and the program, its dialog and its focus were still there, with no
    other window."""
    fail, st = run.fail, run.settled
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


def footprint_table(run, machine):
    """One line per key and file of the product: removed, kept or absent."""
    labels = footprint_labels(machine)
    rows = []
    for kind, path in checklist_for(machine):
        k = (kind, path.lower())
        item = next((i for i in machine.items if i.key() == k), None)
        if item is not None and item.set is None:
            continue
        before, after = run.before.get(k), run.after.get(k)
        state = "absent" if not before else "removed" if not after else "kept"
        where = "HKLM\\" + path if kind == "key" else path
        rows.append(f"  {state:8} {kind:4} {where}" +
                    (f"  ({labels[k]})" if k in labels else ""))
    foreign = [i for i in machine.items if i.set is None]
    if foreign:
        rows.append("  not the product's, must stay:")
        for i in foreign:
            state = "kept" if run.after.get(i.key()) else "REMOVED"
            where = "HKLM\\" + i.path if i.kind == "key" else i.path
            rows.append(f"  {state:8} {i.kind:4} {where}")
    return rows
