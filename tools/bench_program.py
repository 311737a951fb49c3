#!/usr/bin/env python3
"""The whole program, timed under Wine: KR420Uninst.exe driven from outside
by the end-to-end driver on two machines, from the press of "はい" to the
outcome box, as the driver stamps it when it first sees the box (it looks
every 5 ms). Each run of the program is paired with one of KR420Null.exe,
which shows the same dialog and the same box the same way and does nothing
else: the program's own time is the difference, and the ratio says how much
of the wait is the program's. Five pairs on each machine, each run in a
fresh prefix. Then the registry calls of one run on the Windows 98 machine,
counted from outside: the relay trace of the program's thread, the calls
made from the exe's own code; with --calls-only, one such run for each of
16, 64, 256 and 1024 instances a class, each beside the floor derived for
its machine (calls_floor). Figures only: it fails (exit status 1) when a
run does not reach the box its machine must give, in the way it must, or
the machine image did not take, never on a time or a count.

    bench_program.py --exe EXE --null-exe EXE --driver DRIVER --state STATE
                     --work DIR --oem-dir DIR [--scan-ms MS] [--runs N]
    bench_program.py --calls-only --exe EXE --driver DRIVER --state STATE
                     --work DIR         the registry calls alone

--oem-dir holds the 256 OEM copies of 64 KiB (oem0.inf ...) that
KR420Bench.exe --write-oem writes, the very bytes whose content scan
KR420Bench times; --scan-ms is that time, printed beside the Windows 2000
figure. --exe may be any build of the program, an older one too, to count
its calls. Standard library only; the prefixes, the display, the relay trace
and the driver's protocol are those of the end-to-end tests, the package e2e
in tests/e2e, which the caller puts on PYTHONPATH (tools/bench does).
"""

import argparse
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys

from e2e.cases import Case
from e2e.display import Display
from e2e.driver import Driver
from e2e.images import Item, Machine
from e2e.relay import image_range, read_relay
from e2e.run import Run
from e2e.texts import BUTTON_IDS, MESSAGES

INSTANCES = 256
CLASS = r"System\CurrentControlSet\Services\Class"
USB_ENUM = r"ENUM\USB\VID_0D5A&PID_0213"


def win98_machine(instances=INSTANCES):
    """instances instances (numbered from 0000 on) in each of the USB, WDM,
    WDM modem and modem classes, every one the product's, as the benchmark's
    simulated Windows 98 machine has them: a USB instance on the VxD stack,
    and the WDM driver's three, with the INF files detection looks for."""
    m = Machine()
    m.sets.add("product")

    def key(path, values):
        m.items.append(Item("key", path, "product", "bench"))
        m.reg_lines.append("")
        m.reg_lines.append(f"[HKEY_LOCAL_MACHINE\\{path}]")
        for name, value in values:
            m.reg_lines.append(f'"{name}"="{value}"')

    for k in range(instances):
        dev = f"5&{0x1A2B0000 + k:08X}&0&{k % 4}"
        key(f"{CLASS}\\Usb\\{k:04d}",
            [("DriverDesc", "KR420-BDX USB Port Adapter"), ("DeviceKey", dev)])
        key(f"{USB_ENUM}\\{dev}", [("Device", "VRKUSB")])
        key(f"{CLASS}\\Wdm\\{k:04d}", [("MatchingDeviceId", r"USB\\VID_0D5A&PID_0213")])
        key(f"{CLASS}\\WDMMODEM\\{k:04d}", [("MatchingDeviceId", r"MDM\\VID_0D5A&PID_0213")])
        key(f"{CLASS}\\Modem\\{k:04d}", [("MatchingDeviceId", r"WDM_MODEM\\VKQ9901")])
    inf = b'[Version]\r\nSignature="$CHICAGO$"\r\n'
    for path in (r"C:\windows\inf\vrkhpusb.inf", r"C:\windows\inf\Other\vorlekvrkhpusb.inf",
                 r"C:\windows\inf\mdmvrk2u.inf", r"C:\windows\inf\mdmvrk2u.pnf"):
        m.files.append((path, inf, False))
        m.items.append(Item("file", path, "product", "bench"))
    return m


def win2000_machine(oem_dir):
    """The 256 OEM copies of 64 KiB, none the product's."""
    m = Machine()
    for n in range(INSTANCES):
        with open(os.path.join(oem_dir, f"oem{n}.inf"), "rb") as f:
            data = f.read()
        path = f"C:\\windows\\inf\\oem{n}.inf"
        m.files.append((path, data, False))
        m.items.append(Item("file", path, None, "bench"))
    return m


# The registry calls the program makes, under both names a call can be
# traced by: Wine's advapi32 forwards most of them to kernelbase.
REG_FUNCTIONS = ["RegOpenKeyExA", "RegQueryValueExA", "RegQueryInfoKeyA", "RegEnumKeyExA",
                 "RegDeleteKeyA", "RegCloseKey"]
REG_RELAY = [f"{dll}.{name}" for dll in ("advapi32", "kernelbase") for name in REG_FUNCTIONS]
# The calls that name a key by a path, below the key of their first argument.
PATH_CALLS = ("RegOpenKeyExA", "RegDeleteKeyA")
HKLM = 0x80000002
KEY_ENUMERATE_SUB_KEYS = 0x0008
# The program names a key always in the same letters.
CLASS_INSTANCE = re.compile(r"system\\currentcontrolset\\services\\class\\[^\\]+\\[0-9]{4}$")


class Bench:
    def __init__(self, name, windows, machine, box, answer):
        self.name, self.windows, self.machine = name, windows, machine
        self.box, self.answer = box, answer  # the message the run must end in, the button


class Outcome:
    """What one run gave: ms from the press to the box as the driver first
    saw it, the program's thread, and the registry calls of its exe when the
    run was traced."""

    def __init__(self, seen_ms, tid):
        self.seen_ms, self.tid, self.calls = seen_ms, tid, None


def one_run(bench, opts, label, exe, trace=False):
    """One run of exe (the program or the do-nothing exe) on the bench's
    machine in a fresh prefix; an Outcome, or raises RuntimeError when the
    run went otherwise. trace keeps the relay trace of the registry calls."""
    case = Case(f"bench-{bench.windows}")
    case.steps[0].boxes = [(bench.box, bench.answer)]
    run_opts = argparse.Namespace(**vars(opts))
    run_opts.exe = exe
    run = Run(f"bench-{bench.windows}-{label}", case, bench.windows, "yes", run_opts)
    if trace:
        run.relay_functions = REG_RELAY
    run.build_prefix(bench.machine)
    display = Display(opts.desktop, run.workdir, opts.display)
    try:
        subprocess.run(["wine", "regedit", "/s", "C:\\kr420\\seed.reg"],
                       env=run.env(display.name), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)
        outcome = drive(run, run.env(display.name, relay=trace), bench)
        if trace:
            calls = read_relay(os.path.join(run.workdir, "relay.log"), outcome.tid, REG_RELAY)
            start, end = image_range(exe)
            outcome.calls = [(name.split(".")[1], args) for name, args, ret in calls
                             if start <= ret < end]
        return outcome
    finally:
        subprocess.run(["wineserver", "-k"], env=run.env(display.name),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        display.close()
        shutil.rmtree(run.workdir, ignore_errors=True)


def drive(run, env, bench):
    """Presses "はい" and answers the box: an Outcome, or raises RuntimeError
    when the run went otherwise (the box's text, buttons or the dialog's
    place on the screen not those of the bench's message)."""
    kr = "C:\\kr420\\"
    cmd = ["wine", kr + "driver.exe", "--exe", kr + "KR420Uninst.exe", "--checklist",
           kr + "checklist.txt", "--timeout", "60"]
    seeded = {item.key() for item in bench.machine.items}
    driver = Driver(cmd, env, os.path.join(run.workdir, "relay.log"))
    texts, _, buttons, hidden = MESSAGES[bench.box]
    text = texts[run.case.locale]
    tid = outcome = problem = None
    pressed = False
    try:
        for ev in driver.events():
            kind = ev["event"]
            if kind == "started":
                tid = ev["tid"]
            elif kind == "check" and ev["phase"] == "before":
                absent = [i["path"] for i in ev["items"]
                          if not i["present"] and (i["kind"], i["path"].lower()) in seeded]
                if absent:
                    problem = f"the machine image did not take: {absent[0]} absent"
            elif kind == "error":
                problem = f"driver: {ev['what']}"
            elif kind == "dialog":
                pressed = True
                driver.send("press yes")
            elif kind == "box" and not pressed:
                problem = "a box before the dialog was pressed"
            elif kind == "box":
                if ev["text"] != text:
                    problem = f"box {ev['text']!r}, not {text!r}"
                elif ev["buttons"] != buttons:
                    problem = f"box buttons {ev['buttons']}, not {buttons}"
                elif (ev["dialog"] != "visible") != hidden:
                    problem = f"the dialog {ev['dialog']} behind the box"
                outcome = Outcome(ev["seen_ms"], tid)
                driver.send(f"click {BUTTON_IDS[bench.answer]}")
            if outcome is not None or problem is not None:
                break
        else:
            problem = (f"the driver did not finish within {Driver.LIMIT} s" if driver.timed_out
                       else "the driver ended before the box")
    finally:
        driver.stop()
    if problem:
        raise RuntimeError(problem)
    return outcome


def spread(values, unit="", digits=0):
    """"median (lowest–highest)" of values."""
    f = f"{{:.{digits}f}}"
    return (f"{f.format(statistics.median(values))}{unit} "
            f"({f.format(min(values))}–{f.format(max(values))})")


def time_bench(bench, opts):
    """opts.runs pairs of runs, the program and the do-nothing exe in turn;
    prints the figures."""
    program, null = [], []
    for i in range(opts.runs):
        program.append(one_run(bench, opts, f"program-{i}", opts.exe).seen_ms)
        null.append(one_run(bench, opts, f"null-{i}", opts.null_exe).seen_ms)
    own = [p - n for p, n in zip(program, null)]
    ratio = [p / n for p, n in zip(program, null)]
    print(f"  {bench.name}:\n"
          f"    program {spread(program, ' ms')}, do-nothing exe {spread(null, ' ms')}\n"
          f"    the program's own time {spread(own, ' ms')}, program / do-nothing "
          f"{spread(ratio, digits=2)}")
    if bench.windows == "win2k" and opts.scan_ms is not None:
        print(f"    of it, the content scan over the same 16 MiB: {opts.scan_ms:.1f} ms"
              " (KR420Bench)")


def count_calls(calls):
    """The registry calls of one run, and those that touch each class
    instance it deleted. A call that names a key from HKEY_LOCAL_MACHINE is
    about that key, and so is every call after it that names none (a
    handle's query, listing or close, a key opened below one it holds) until
    the next such call. A call belongs to a tree walk (the deletion of a key
    with its subtree) when it lists or deletes keys, or is one of the calls
    after an open for listing, a probe or a look otherwise. Returns a
    Counter of the run's calls by function, and the list of deleted class
    instances with a Counter for each of its calls by function and by kind:
    "probe" before the first deletion (detection), "walk", "later" (the
    probes and looks after it)."""
    by_function = collections.Counter(name for name, _ in calls)
    first_delete = next((i for i, (name, _) in enumerate(calls) if name == "RegDeleteKeyA"),
                        len(calls))
    key = kind = None
    tagged = []
    for i, (name, args) in enumerate(calls):
        if name in PATH_CALLS and args[0][0] == HKLM and args[1][1] is not None:
            key = args[1][1].decode("cp932", "replace")
        if name == "RegOpenKeyExA":
            kind = "walk" if args[3][0] & KEY_ENUMERATE_SUB_KEYS else "probe"
        elif name in ("RegEnumKeyExA", "RegDeleteKeyA"):
            kind = "walk"
        if kind == "probe" and i >= first_delete:
            kind = "later"
        tagged.append((name, key, kind))
    deleted = {k for name, k, _ in tagged
               if name == "RegDeleteKeyA" and k and CLASS_INSTANCE.match(k.lower())}
    per_instance = {k: collections.Counter() for k in deleted}
    for name, k, kind in tagged:
        # The deleted class instance the key is, or is below.
        while k and k not in deleted:
            k = k.rpartition("\\")[0]
        if k:
            per_instance[k][name] += 1
            per_instance[k][kind] += 1
    return by_function, per_instance


def print_calls(bench, opts):
    """The registry calls of one traced run of the program on the bench's
    machine, and those of each class instance it deleted, on average and
    by class."""
    calls = one_run(bench, opts, "calls", opts.exe, trace=True).calls
    by_function, per_instance = count_calls(calls)
    print(f"\nRegistry calls of one run on {bench.name}, from the relay trace of the "
          "program's thread (the calls of the exe's own code):")
    print(f"  {sum(by_function.values())}: " +
          ", ".join(f"{by_function[f]} {f}" for f in REG_FUNCTIONS if by_function[f]))
    n = len(per_instance)
    if n == 0:
        print(f"  registry calls: {sum(by_function.values())} in all, no class instance deleted")
        return
    total = collections.Counter()
    by_class = collections.defaultdict(list)
    for k, c in per_instance.items():
        total.update(c)
        by_class[k.split("\\")[-2]].append(sum(c[f] for f in REG_FUNCTIONS))
    all_calls = sum(total[f] for f in REG_FUNCTIONS)
    print(f"  on each of the {n} class instances it deleted, {all_calls / n:.2f} on average (" +
          ", ".join(f"{total[f] / n:g} {f}" for f in REG_FUNCTIONS if total[f]) + "):\n"
          f"    {total['probe'] / n:g} detection's probes, {total['walk'] / n:g} the deletion's "
          f"tree walk, {total['later'] / n:g} probes and looks after the first deletion;\n"
          "    by class: " + ", ".join(f"{cls} {spread(v, digits=0) if min(v) != max(v) else v[0]}"
                                       for cls, v in sorted(by_class.items())))
    print(f"  registry calls: {sum(by_function.values())} in all, {all_calls / n:.2f} per deleted "
          "class instance")


# The machines of the calls against their floor: instances in each class.
CALLS_AT = (16, 64, 256, 1024)
CLASSES = 4
NUMBERS = 256  # the instance numbers 0000 to 0255, all a scan visits


def calls_floor(n):
    """The fewest registry calls a program needs on win98_machine(n) to make
    the decisions this one makes, with the calls it has: each class known
    (listed: open, count, a name each, close; or, holding more sub-keys than
    the numbers, probed, the opens being those of the instances); each
    visited instance opened, the values its test needs read (USB: DriverDesc
    and DeviceKey; one device's Device; WDM, WDM modem and modem: the
    MatchingDeviceId), closed and deleted; K6 deleted with a device key per
    instance, which Wine refuses whole (each child listed and deleted, the
    top deleted, and opened to be listed and closed: 2n + 2; Windows 98
    itself would take the tree in one call); K7, K8 and K9 asked once each
    (not there); then the look again:
    each class listed (what is left of it; more than the numbers: each
    deleted instance opened) and K6 opened once."""
    v = min(n, NUMBERS)
    know = n + 3 if n <= NUMBERS else 0
    read = v * (4 + 3 + 3 + 3) + 3
    delete = CLASSES * v
    k6 = 2 * n + 2
    absent = 3
    left = n - v
    look = CLASSES * (left + 3 if left <= NUMBERS else v) + 1
    return CLASSES * know + read + delete + k6 + absent + look


def missing_numbers(calls, n):
    """The class instance keys the run opened that the machine does not hold."""
    missing = []
    for name, args in calls:
        if name == "RegOpenKeyExA" and args[0][0] == HKLM and args[1][1] is not None:
            key = args[1][1].decode("cp932", "replace")
            if CLASS_INSTANCE.match(key.lower()) and int(key[-4:]) >= n:
                missing.append(key)
    return missing


def print_calls_against_floor(opts):
    """One traced run on the Windows 98 machine with N instances a class
    for each N of CALLS_AT: its registry calls beside the floor derived for
    it, the ratio, and the opens of numbers that are not there."""
    print("\nRegistry calls of one run on Windows 98 with N instances in each of Usb, Wdm, "
          "WDMMODEM and Modem, all the product's, against the floor derived for each "
          "(tools/bench_program.py calls_floor):")
    worst = 0.0
    for n in CALLS_AT:
        bench = Bench(f"Windows 98, {n} instances a class", "win98", win98_machine(n), "M2",
                      "cancel")
        calls = one_run(bench, opts, f"calls-{n}", opts.exe, trace=True).calls
        by_function = collections.Counter(name for name, _ in calls)
        total, floor = sum(by_function.values()), calls_floor(n)
        worst = max(worst, total / floor)
        missing = missing_numbers(calls, n)
        print(f"  N = {n:4}: {total:5} calls, floor {floor:5}, {total / floor:.3f} x floor; "
              f"{len(missing)} opens of a number not there (" +
              ", ".join(f"{by_function[f]} {f}" for f in REG_FUNCTIONS if by_function[f]) + ")")
    print(f"  calls against floor: at most {worst:.3f} x")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--null-exe", help="KR420Null.exe, the same dialog and boxes without work")
    ap.add_argument("--driver", required=True)
    ap.add_argument("--state", required=True, help="the Wine state directory of tools/wine-env")
    ap.add_argument("--work", required=True, help="where the runs' prefixes are made")
    ap.add_argument("--oem-dir")
    ap.add_argument("--scan-ms", type=float)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--calls-only", action="store_true", help="the registry calls alone")
    opts = ap.parse_args()
    if not opts.calls_only and (opts.null_exe is None or opts.oem_dir is None):
        ap.error("--null-exe and --oem-dir are needed but with --calls-only")
    for path in ("exe", "null_exe", "driver", "state", "work", "oem_dir"):
        if getattr(opts, path) is not None:
            setattr(opts, path, os.path.abspath(getattr(opts, path)))
    # What e2e.run.Run reads of its options.
    opts.desktop, opts.display, opts.out = "640x480", None, None
    os.makedirs(opts.work, exist_ok=True)

    win98 = Bench("Windows 98, 256 instances in each of Usb, Wdm, WDMMODEM, Modem, all the "
                  "product's", "win98", win98_machine(), "M2", "cancel")
    failures = 0
    if opts.calls_only:
        try:
            print_calls_against_floor(opts)
        except (RuntimeError, subprocess.SubprocessError, OSError) as e:
            print(f"  registry calls: FAILED: {e}")
            return 1
        return 0
    if not opts.calls_only:
        benches = [win98,
                   Bench("Windows 2000, 256 OEM copies of 64 KiB (16 MiB), none the product's",
                         "win2k", win2000_machine(opts.oem_dir), "M3", "ok")]
        print(f"\nThe whole program under Wine: from \"はい\" pressed to the outcome box as the "
              f"driver first sees it (it looks every 5 ms), {opts.runs} runs each of the program "
              "and of the do-nothing exe (KR420Null.exe: the same dialog and box, no work), "
              "in turn, each in a fresh prefix; median (lowest–highest), own time and ratio of "
              "each pair:")
        for bench in benches:
            try:
                time_bench(bench, opts)
            except (RuntimeError, subprocess.SubprocessError, OSError) as e:
                print(f"  {bench.name}:\n    FAILED: {e}")
                failures += 1
    try:
        print_calls(win98, opts)
    except (RuntimeError, subprocess.SubprocessError, OSError) as e:
        print(f"  registry calls: FAILED: {e}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
