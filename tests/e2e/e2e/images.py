"""Machine images (machines/NAME.machine: REGEDIT4 text and files, grouped
into named sets of the product's footprint and things that are not the
product's), the product's fixed paths, and what a run must find of them."""

import os
import re

from .places import MACHINES, PRODUCT_ROWS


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
    if kind == "utf16-odd":
        # The byte-order mark, the text, and a stray Ctrl-Z after it.
        return b"\xff\xfe" + unescape(arg).encode("utf-16-le") + b"\x1a"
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


# --- The product's fixed paths ------------------------------------------------

# The rows as tests/support/product_rows.h spells them for the C++ tests,
# by the name each has there and the label the footprint table gives it.
CATALOGUE_ROWS = [
    ("key", "kUsbEnum", "K6"), ("key", "kUsbModemEnum", "K7"), ("key", "kWdmModemEnum", "K8"),
    ("key", "kMapsys", "K9"), ("file", "kF1", "F1/N4"), ("file", "kF2", "F2"),
    ("file", "kF3", "F3/N3"), ("file", "kF4", "F4"), ("file", "kF5", "F5"), ("file", "kF6", "F6"),
    ("file", "kF7", "F7"), ("file", "kF8", "F8"), ("file", "kF9", "F9"),
]
# product_rows.h names the files below the simulated machine's Windows
# folder (kWindows) and its SYSTEM; under Wine the Windows folder is
# C:\windows, and the system folder is system32 on every version Wine plays.
WINE_FOLDERS = [("\\SYSTEM\\", "C:\\windows\\system32\\"), ("\\", "C:\\windows\\")]


def product_rows(path=PRODUCT_ROWS):
    """The const char arrays of product_rows.h: name -> text, C escapes of
    backslash and quote undone."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for m in re.finditer(r'^const char (k\w+)\[\] = "((?:[^"\\]|\\.)*)";', f.read(), re.M):
            rows[m.group(1)] = re.sub(r"\\(.)", r"\1", m.group(2))
    return rows


def catalogue():
    """The product's fixed paths, so that the footprint table shows every
    one of them whether a case seeds it or not: (kind, path, label)."""
    rows = product_rows()
    entries = []
    for kind, name, label in CATALOGUE_ROWS:
        path = rows[name]
        for below, wine_folder in WINE_FOLDERS if kind == "file" else []:
            sim_folder = rows["kWindows"] + below
            if path.startswith(sim_folder):
                path = wine_folder + path[len(sim_folder):]
                break
        entries.append((kind, path, label))
    return entries


CATALOGUE = catalogue()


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


def footprint_labels(machine):
    """The names of the product's paths in the footprint table: the fixed
    ones, and the class and enumerated instances among the machine's."""
    labels = {(k, p.lower()): label for k, p, label in CATALOGUE}
    k6 = next(p for _, p, label in CATALOGUE if label == "K6").lower()
    classes = [("k1", "usb", "K1: USB class instance"), ("k2", "wdm", "K2: WDM class instance"),
               ("k3", "wdmmodem", "K3: WDM modem class instance"),
               ("k4", "modem", "K4: modem class instance")]
    for kind, path in checklist_for(machine):
        p = path.lower()
        for _, name, label in classes:
            if re.match(r"^system\\currentcontrolset\\services\\class\\" + name +
                        r"\\\d{4}$", p):
                labels[(kind, p)] = label
        if re.match(re.escape(k6) + r"\\[^\\]+$", p):
            labels[(kind, p)] = "K5: an enumerated instance under K6"
    return labels
