"""Wine's relay trace of the program's calls, and where the exe's own code
lies, to tell its calls from those the system makes for it."""

import re

RELAY_FUNCTIONS = ["user32.MessageBoxA", "user32.ExitWindowsEx", "advapi32.RegDeleteKeyA",
                   "kernelbase.DeleteFileA"]
# Traced on a run that presses F1 alone: every file the program looks at
# would swell the trace of the others.
HELP_RELAY_FUNCTIONS = ["kernelbase.GetFileAttributesA", "user32.WinHelpA"]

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
