#!/usr/bin/env python3
"""Packs a built KR420Uninst.exe, the Japanese README.TXT and the English
README_E.TXT for the three ways they reach a PC, and writes the sums of what
it packed:

    release_pack.py SOURCE_DIR EXE VERSION OUT STAGING

OUT/KR420Uninst-VERSION.zip   for the modern PC the user downloads on
OUT/KR420Uninst-VERSION.iso   ISO 9660 + Joliet, to burn to a CD-R or attach to a VM's CD drive
OUT/KR420Uninst-VERSION.img   1.44 MB FAT12 floppy, to write to a floppy or attach to a VM
OUT/SHA256SUMS                the three files above, the exe and the guides, in `sha256sum`
                              format, CRLF

Each holds the same three files byte for byte. Every time stamp, serial and
label is fixed, so two runs on the same sources give the same bytes. STAGING
is a scratch folder (emptied here) for the files the image tools copy in.
tools/release calls this after its clean build.
"""
import calendar
import hashlib
import os
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

# Every file of every package is dated this, in the zip as a DOS time (no zone, 2-second
# steps), on the CD and the floppy as the same wall-clock time read as UTC.
STAMP = (2026, 1, 1, 0, 0, 0)
EPOCH = calendar.timegm(STAMP + (0, 0, 0))
FAT_ARCHIVE = 0x20  # a plain file as Windows stores one: not read-only, not hidden
# DOS `vol` shows the floppy's serial as 2026-0101: the date above.
FLOPPY_SERIAL = "20260101"
EXE_NAME = "KR420Uninst.exe"
# (name in the packages, source in docs/, codec, columns). Notepad on Windows 95 does not
# wrap, and its window at 640x480 holds 70 columns of the Japanese guide (a full-width
# character counts 2, its Shift-JIS byte length); the English guide is also read with
# MS-DOS's `type` or `edit` on an 80-column screen, so it keeps to 78, a margin of two.
# Every name is 8.3 in capitals and ISO 9660 d-characters, so that MS-DOS, a CD driver
# without Joliet and FAT without long names all show it as it is; README_E is where
# English users of Japanese software look for their readme, next to README.TXT in every
# listing.
GUIDES = (("README.TXT", "README.TXT.in", "cp932", 70),
          ("README_E.TXT", "README_E.TXT.in", "ascii", 78))


def fail(message):
    sys.exit("release: " + message)


def copyright_line(licence):
    """LICENSE's one "Copyright ..." line: the holder and year the exe's version block
    and README.TXT name too."""
    lines = re.findall(r"^Copyright .*$", licence, re.M)
    if len(lines) != 1:
        fail("LICENSE: %d Copyright lines, not one" % len(lines))
    return lines[0]


def readme(root, version, name, source, codec, width):
    """docs/SOURCE with the version, the history (docs/HISTORY.txt) and LICENSE put in,
    in CODEC with CRLF, no line wider than WIDTH columns (its bytes: a Shift-JIS
    full-width character takes two)."""
    text = (root / "docs" / source).read_text(encoding="utf-8")
    licence = (root / "LICENSE").read_text(encoding="utf-8")
    history = (root / "docs" / "HISTORY.txt").read_text(encoding="utf-8")
    # The history and the licence end with their own line end; the blank line after the
    # history parts it from the next heading.
    text = (text.replace("@PROJECT_VERSION@", version)
            .replace("@COPYRIGHT@", copyright_line(licence))
            .replace("@HISTORY@\n", history + "\n")
            .replace("@LICENSE@\n", licence))
    left = sorted(set(re.findall(r"@[A-Z_]+@", text)))
    if left:
        fail("%s: nothing to put in for %s" % (name, ", ".join(left)))
    if not text.endswith("\n"):
        fail("%s: the last line has no line end" % name)
    errors, lines = [], []
    for n, line in enumerate(text[:-1].split("\n"), 1):
        # Tabs and control characters have no fixed width in Notepad.
        if re.search(r"[\x00-\x1f\x7f]", line):
            errors.append("line %d: a tab or control character" % n)
        try:
            data = line.encode(codec)
        except UnicodeEncodeError as e:
            errors.append("line %d: %r has no %s code" % (n, line[e.start], codec))
            continue
        if len(data) > width:
            errors.append("line %d: %d columns, more than %d" % (n, len(data), width))
        lines.append(data)
    if errors:
        fail("%s (from docs/%s):%s" % (name, source, "\n  ".join([""] + errors)))
    return b"".join(line + b"\r\n" for line in lines)


def labels(version):
    """The CD's and the floppy's volume labels, each naming the program and the version.

    The CD's is ISO 9660 d-characters; Windows shows the Joliet copy of it, which holds
    16 characters, so it stays within 16 to be shown whole. A FAT label holds 11 and no dot.
    """
    cd = "KR420UNI_" + version.replace(".", "_")
    floppy = "KR420_" + version.replace(".", "")
    for label, most in ((cd, 16), (floppy, 11)):
        if not re.fullmatch(r"[A-Z0-9_]{1,%d}" % most, label):
            fail("the volume label %r is not 1 to %d of A-Z, 0-9 and _" % (label, most))
    return cd, floppy


def run(argv, env):
    p = subprocess.run(argv, env=env, capture_output=True, text=True)
    if p.returncode != 0:
        fail("%s failed (%d):\n%s%s" % (" ".join(argv), p.returncode, p.stdout, p.stderr))


def tool_env():
    """The image tools' environment: times from STAMP in UTC, no user's settings."""
    return dict(os.environ, TZ="UTC0", LC_ALL="C", SOURCE_DATE_EPOCH=str(EPOCH),
                # A long name gets a ~1 alias as Windows makes it, whatever a
                # ~/.mtoolsrc says.
                MTOOLS_NAME_NUMERIC_TAIL="1")


def write_zip(path, files):
    with zipfile.ZipFile(path, "w") as z:
        for entry, data in files:
            info = zipfile.ZipInfo(entry, STAMP)
            info.create_system = 0  # MS-DOS: external_attr holds FAT attributes
            info.external_attr = FAT_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED  # what every unzip of the 1990s reads
            z.writestr(info, data, compresslevel=9)


def write_iso(path, staging, label, env):
    """xorriso: ISO 9660 level 1 (8.3 names, as every CD driver reads them) with Joliet
    for Windows' long names; no Rock Ridge, which would record this machine's owners."""
    run(["xorriso", "-no_rc", "-report_about", "SORRY", "-return_with", "SORRY", "32",
         "-outdev", "stdio:" + str(path),
         "-compliance", "iso_9660_level=1", "-joliet", "on", "-rockridge", "off",
         "-volid", label,
         # The volume's times and every file's and directory's.
         "-volume_date", "uuid", "%04d%02d%02d%02d%02d%02d00" % STAMP,
         "-volume_date", "all_file_dates", "=%d" % EPOCH,
         "-iso_nowtime", "=%d" % EPOCH,
         "-map", str(staging), "/", "-commit"], env)


def write_floppy(path, staging, names, label, env):
    """mtools: the standard 1.44 MB layout (512-byte sectors, 2880 of them, 18 a track,
    2 heads, media 0xF0, 224 root entries), then the files with their long names."""
    image = ["-i", str(path)]
    run(["mformat", "-C", "-f", "1440", "-v", label, "-N", FLOPPY_SERIAL] + image + ["::"], env)
    run(["mcopy", "-m"] + image + [str(staging / n) for n in names] + ["::"], env)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    root, exe, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    out, staging = Path(sys.argv[4]), Path(sys.argv[5])
    base = "KR420Uninst-%s" % version
    cd_label, floppy_label = labels(version)
    files = [(EXE_NAME, exe.read_bytes())] + [
        (name, readme(root, version, name, source, codec, width))
        for name, source, codec, width in GUIDES]

    # The image tools copy files from a folder: these files alone, dated STAMP.
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir(parents=True)
    for name, data in files:
        (staging / name).write_bytes(data)
        os.utime(staging / name, (EPOCH, EPOCH))
    os.utime(staging, (EPOCH, EPOCH))

    env = tool_env()
    names = [name for name, _ in files]
    makers = [(base + ".zip", lambda p: write_zip(p, files)),
              (base + ".iso", lambda p: write_iso(p, staging, cd_label, env)),
              (base + ".img", lambda p: write_floppy(p, staging, names, floppy_label, env))]
    sums = []
    for name, make in makers:
        # Made under another name, so no half-made package is ever left under its own.
        temporary = out / (name + ".part")
        if temporary.exists():
            temporary.unlink()
        make(temporary)
        temporary.replace(out / name)
        sums.append((name, (out / name).read_bytes()))
    # The exe and the guides: what a user extracts from the zip or copies from the CD.
    sums += files
    # CRLF, so that Notepad on Windows 95 to XP shows one sum a line; `sha256sum -c`
    # reads it all the same.
    (out / "SHA256SUMS").write_bytes("".join(
        "%s  %s\r\n" % (hashlib.sha256(data).hexdigest(), n) for n, data in sums).encode("ascii"))


if __name__ == "__main__":
    main()
