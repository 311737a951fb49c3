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

(python3 -m e2e, with tests/e2e on PYTHONPATH, is the same.) Standard
library only.
"""

import argparse
import os
import shutil
import sys
import time

from .cases import all_runs, find_run, short_name
from .compare import footprint_table
from .run import Run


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
                print(f"  {short_name(case, w)}", file=sys.stderr)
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
    print("\n".join(footprint_table(run, machine)))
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
