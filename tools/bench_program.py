#!/usr/bin/env python3
"""The whole program, timed under Wine: KR420Uninst.exe driven from outside
by the end-to-end driver on two machines, from the press of "はい" to the
outcome box, five runs on each in a fresh prefix. Figures only: it fails
(exit status 1) when a run does not reach the box its machine must give, or
the machine image did not take, never on a time.

    bench_program.py --exe EXE --driver DRIVER --state STATE --work DIR
                     --oem-dir DIR [--scan-ms MS] [--runs N]

--oem-dir holds the 256 OEM copies of 64 KiB (oem0.inf ...) that
KR420Bench.exe --write-oem writes, the very bytes whose content scan
KR420Bench times; --scan-ms is that time, printed beside the Windows 2000
figure. Standard library only; the prefixes, the display and the driver's
protocol are those of tests/e2e/run_e2e.py.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import run_e2e as e2e  # noqa: E402

INSTANCES = 256
CLASS = r"System\CurrentControlSet\Services\Class"
USB_ENUM = r"ENUM\USB\VID_0D5A&PID_0213"


def win98_machine():
    """Every instance of the USB, WDM, WDM modem and modem classes the
    product's, as the benchmark's simulated Windows 98 machine has them: a
    USB instance on the VxD stack, and the WDM driver's three, with the INF
    files detection looks for."""
    m = e2e.Machine()
    m.sets.add("product")

    def key(path, values):
        m.items.append(e2e.Item("key", path, "product", "bench"))
        m.reg_lines.append("")
        m.reg_lines.append(f"[HKEY_LOCAL_MACHINE\\{path}]")
        for name, value in values:
            m.reg_lines.append(f'"{name}"="{value}"')

    for k in range(INSTANCES):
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
        m.items.append(e2e.Item("file", path, "product", "bench"))
    return m


def win2000_machine(oem_dir):
    """The 256 OEM copies of 64 KiB, none the product's."""
    m = e2e.Machine()
    for n in range(INSTANCES):
        with open(os.path.join(oem_dir, f"oem{n}.inf"), "rb") as f:
            data = f.read()
        path = f"C:\\windows\\inf\\oem{n}.inf"
        m.files.append((path, data, False))
        m.items.append(e2e.Item("file", path, None, "bench"))
    return m


class Bench:
    def __init__(self, name, windows, machine, box, answer):
        self.name, self.windows, self.machine = name, windows, machine
        self.box, self.answer = box, answer  # the message the run must end in, the button


def one_run(bench, opts, index):
    """Seconds from "press yes" written to the driver to its "box" event
    read, or raises RuntimeError when the run went otherwise."""
    case = e2e.Case(f"bench-{bench.windows}")
    case.boxes = [(bench.box, bench.answer)]
    run = e2e.Run(f"bench-{bench.windows}-{index}", case, bench.windows, "yes", opts)
    run.build_prefix(bench.machine)
    display = e2e.Display(opts.desktop, run.workdir, opts.display)
    try:
        env = run.env(display.name)
        subprocess.run(["wine", "regedit", "/s", "C:\\kr420\\seed.reg"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                       check=True)
        return drive(run, env, bench)
    finally:
        subprocess.run(["wineserver", "-k"], env=run.env(display.name),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        display.close()
        shutil.rmtree(run.workdir, ignore_errors=True)


def drive(run, env, bench):
    """Seconds from "press yes" written to the driver to the arrival of its
    "box" event, or raises RuntimeError when the run went otherwise."""
    kr = "C:\\kr420\\"
    cmd = ["wine", kr + "driver.exe", "--exe", kr + "KR420Uninst.exe", "--checklist",
           kr + "checklist.txt", "--timeout", "60"]
    seeded = {item.key() for item in bench.machine.items}
    driver = e2e.Driver(cmd, env, os.path.join(run.workdir, "relay.log"))
    pressed = took = problem = None
    try:
        for ev in driver.events():
            kind = ev["event"]
            if kind == "check" and ev["phase"] == "before":
                absent = [i["path"] for i in ev["items"]
                          if not i["present"] and (i["kind"], i["path"].lower()) in seeded]
                if absent:
                    problem = f"the machine image did not take: {absent[0]} absent"
            elif kind == "error":
                problem = f"driver: {ev['what']}"
            elif kind == "dialog":
                pressed = time.monotonic()
                driver.send("press yes")
            elif kind == "box" and pressed is None:
                problem = "a box before the dialog was pressed"
            elif kind == "box":
                took = driver.arrived - pressed
                text = e2e.MESSAGES[bench.box][0]
                if ev["text"] != text:
                    problem = f"box {ev['text']!r}, not {text!r}"
                driver.send(f"click {e2e.BUTTON_IDS[bench.answer]}")
            if took is not None or problem is not None:
                break
        else:
            problem = (f"the driver did not finish within {e2e.Driver.LIMIT} s" if driver.timed_out
                       else "the driver ended before the box")
    finally:
        driver.stop()
    if problem:
        raise RuntimeError(problem)
    return took


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--driver", required=True)
    ap.add_argument("--state", required=True, help="the Wine state directory of tools/wine-env")
    ap.add_argument("--work", required=True, help="where the runs' prefixes are made")
    ap.add_argument("--oem-dir", required=True)
    ap.add_argument("--scan-ms", type=float)
    ap.add_argument("--runs", type=int, default=5)
    opts = ap.parse_args()
    for path in ("exe", "driver", "state", "work", "oem_dir"):
        setattr(opts, path, os.path.abspath(getattr(opts, path)))
    # What run_e2e.Run reads of its options.
    opts.desktop, opts.display, opts.out = "640x480", None, None
    os.makedirs(opts.work, exist_ok=True)

    benches = [
        Bench("Windows 98, 256 instances in each of Usb, Wdm, WDMMODEM, Modem, all the product's",
              "win98", win98_machine(), "M2", "cancel"),
        Bench("Windows 2000, 256 OEM copies of 64 KiB (16 MiB), none the product's", "win2k",
              win2000_machine(opts.oem_dir), "M3", "ok"),
    ]
    print(f"\nThe whole program under Wine: from \"はい\" pressed to the outcome box, "
          f"{opts.runs} runs each in a fresh prefix:")
    failures = 0
    for bench in benches:
        times = []
        try:
            for i in range(opts.runs):
                times.append(one_run(bench, opts, i))
        except (RuntimeError, subprocess.SubprocessError, OSError) as e:
            print(f"  {bench.name}:\n    FAILED: {e}")
            failures += 1
            continue
        ms = [t * 1e3 for t in times]
        line = (f"  {bench.name}:\n    median {statistics.median(ms):.0f} ms "
                f"(lowest {min(ms):.0f}, highest {max(ms):.0f})")
        if bench.windows == "win2k" and opts.scan_ms is not None:
            line += (f"; the content scan alone over the same 16 MiB takes {opts.scan_ms:.1f} ms"
                     " (KR420Bench), the rest is Windows opening and reading the files and"
                     " the box coming up")
        print(line)
    print("  Each figure holds the driver's own wait of 100 ms before it reads a box and up to"
          " 50 ms of its polling.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
