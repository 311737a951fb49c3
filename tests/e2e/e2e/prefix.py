"""A run's Wine prefix: Windows paths in it, and the settings Wine reads at
its first start there."""

import os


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


def booted_locale(prefix):
    """The locale name a prefix's registry holds for its user
    (HKCU\\Control Panel\\International, LocaleName), as the boot in the
    template's language left it; None when there is none. Wine writes it
    again at each start, so it says which template a copy came from only
    before the first start in it."""
    section = False
    with open(os.path.join(prefix, "user.reg"), encoding="ascii", errors="replace") as f:
        for line in f:
            if line.startswith("["):
                section = line.startswith("[Control Panel\\\\International]")
            elif section and line.startswith('"LocaleName"='):
                return line.split("=", 1)[1].strip().strip('"')
    return None
