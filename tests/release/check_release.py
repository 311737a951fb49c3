#!/usr/bin/env python3
"""The release as a user downloads it. tools/release runs twice, each time
from a clean build in a folder of its own: the two zips must be the same
bytes; the zip must hold the exe under test and a README.TXT that Notepad on
a Japanese Windows 95 shows whole, as entries any old unzip program extracts
as plain files; SHA256SUMS must pass `sha256sum -c`.

    check_release.py EXE SOURCE_DIR SCRATCH_DIR VERSION
"""
import io
import os
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

EXE, SOURCE_DIR, SCRATCH, VERSION = sys.argv[1:5]
ZIP_NAME = "KR420Uninst-%s.zip" % VERSION
ENTRIES = ["KR420Uninst.exe", "README.TXT"]
WIDTH = 70  # columns of Notepad's window on Windows 95, a full-width character counting 2
# Folders of different names and depths: nothing of the path may reach the zip.
RUN_DIRS = [os.path.join(SCRATCH, "a"), os.path.join(SCRATCH, "second", "run-b")]
runs = []  # (folder, stdout) of each run of tools/release


def setUpModule():
    shutil.rmtree(SCRATCH, ignore_errors=True)
    for out in RUN_DIRS:
        p = subprocess.run([os.path.join(SOURCE_DIR, "tools", "release"), out],
                           capture_output=True, text=True)
        if p.returncode != 0:
            raise RuntimeError("tools/release %s failed (%d):\n%s%s"
                               % (out, p.returncode, p.stdout, p.stderr))
        runs.append((out, p.stdout))


def zip_bytes(run=0):
    with open(os.path.join(runs[run][0], ZIP_NAME), "rb") as f:
        return f.read()


def open_zip(run=0):
    return zipfile.ZipFile(io.BytesIO(zip_bytes(run)))


class Runs(unittest.TestCase):
    def test_each_run_leaves_the_zip_and_sums_and_names_the_zip_last(self):
        for out, stdout in runs:
            self.assertEqual(os.path.join(out, ZIP_NAME), stdout.splitlines()[-1])
            # No half-written zip, no zip of another version.
            self.assertEqual({ZIP_NAME, "SHA256SUMS", "tree", "build.log"}, set(os.listdir(out)))

    def test_two_clean_runs_give_the_same_bytes(self):
        a, b = zip_bytes(0), zip_bytes(1)
        if a != b:
            # Say which part moved: the order, a time stamp, an attribute or the data.
            rows = [[(i.filename, i.date_time, i.external_attr, i.CRC) for i in open_zip(r).infolist()]
                    for r in (0, 1)]
            self.fail("the two zips differ:\n  %s\n  %s" % tuple(rows))
        sums = []
        for out, _ in runs:
            with open(os.path.join(out, "SHA256SUMS"), "rb") as f:
                sums.append(f.read())
        self.assertEqual(sums[0], sums[1])


class Entries(unittest.TestCase):
    def test_the_exe_and_the_readme_in_this_order_under_ascii_names(self):
        infos = open_zip().infolist()
        self.assertEqual(ENTRIES, [i.filename for i in infos])
        for i in infos:
            self.assertFalse(i.flag_bits & 0x800, "%s: flagged as a UTF-8 name" % i.filename)
            i.filename.encode("ascii")

    def test_the_exe_is_the_one_under_test(self):
        with open(EXE, "rb") as f:
            self.assertTrue(open_zip().read("KR420Uninst.exe") == f.read(),
                            "the zip's KR420Uninst.exe differs from %s" % EXE)

    def test_plain_entries_an_unzip_of_the_1990s_extracts(self):
        data = zip_bytes()
        z = open_zip()
        self.assertIsNone(z.testzip(), "an entry fails its CRC")
        self.assertNotIn(b"PK\x06\x06", data, "a Zip64 record")
        self.assertEqual(b"", z.comment)
        stamps = set()
        for i in z.infolist():
            self.assertIn(i.compress_type, (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED), i.filename)
            self.assertLessEqual(i.extract_version, 20, i.filename)
            self.assertEqual(0, i.flag_bits & 0x9, "%s: encrypted or with a data descriptor"
                             % i.filename)
            self.assertEqual(b"", i.extra, i.filename)
            self.assertEqual(0, i.create_system, "%s: attributes not of MS-DOS" % i.filename)
            # Read-only, hidden, system, volume label, directory.
            self.assertEqual(0, i.external_attr & 0x1F, "%s: attributes %#x"
                             % (i.filename, i.external_attr))
            stamps.add(i.date_time)
        self.assertEqual(1, len(stamps), "entries of different times: %s" % sorted(stamps))


def readme_bytes():
    return open_zip().read("README.TXT")


def readme_text():
    return readme_bytes().decode("cp932")


def c_literal(body):
    escapes = {"r": "\r", "n": "\n", "t": "\t", "0": "\0"}
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), body)


def program_texts():
    """The Japanese texts of the dialog (res/) and of the message boxes (app/)."""
    with open(os.path.join(SOURCE_DIR, "res", "KR420Uninst.rc"), encoding="utf-8") as f:
        rc = f.read()
    dialog = re.findall(r'^\s*(?:CAPTION|[A-Z]*TEXT|[A-Z]*PUSHBUTTON)\s+"([^"]*)"', rc, re.M)
    with open(os.path.join(SOURCE_DIR, "app", "messages.cpp"), encoding="utf-8") as f:
        cpp = f.read()
    boxes = ["".join(c_literal(b) for b in re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1)))
             for m in re.finditer(r'\bchar\s+g_sz\w+\[\]\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);',
                                  cpp)]
    return japanese_pieces(dialog), japanese_pieces(boxes)


def japanese_pieces(texts):
    """A box shows its text as lines, and a line may have a number or a path put in."""
    pieces = []
    for text in texts:
        for piece in re.split(r"\r\n|%[-+ #0]*\d*(?:\.\d+)?[hlI]*[sdiuxXc]", text):
            if re.search(r"[^\x00-\x7f]", piece):
                pieces.append(piece.strip())
    return pieces


class ReadmeTxt(unittest.TestCase):
    def test_notepad_on_windows_95_shows_it_whole(self):
        data = readme_bytes()
        readme_text()  # raises when a byte sequence is not CP932
        self.assertTrue(data.endswith(b"\r\n"), "the last line has no CRLF")
        self.assertNotIn(b"\r", data.replace(b"\r\n", b""), "a CR without LF")
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "an LF without CR")
        # Shift-JIS trail bytes are 0x40 and above, so no control byte is half a character.
        wide, control = [], []
        for n, line in enumerate(data[:-2].split(b"\r\n"), 1):
            if len(line) > WIDTH:
                wide.append("%d (%d)" % (n, len(line)))
            if re.search(rb"[\x00-\x1f\x7f]", line):
                control.append(str(n))
        self.assertEqual([], wide, "lines wider than %d columns" % WIDTH)
        self.assertEqual([], control, "lines with a tab or control character")

    def test_names_the_version_and_holds_the_licence_whole(self):
        text = readme_text()
        self.assertIn(VERSION, text)
        self.assertIn(ZIP_NAME, text, "the download's name")
        self.assertIn("MIT", text)
        # MIT asks for the notice in every copy: the zip carries only this file.
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        self.assertIn("Copyright (c) 2026 The KR420Uninst developers", licence)
        self.assertTrue(licence.replace("\n", "\r\n") in text, "LICENSE is not in README.TXT whole")
        self.assertIsNone(re.search(r"@[A-Z_]+@", text), "a placeholder left unfilled")

    def test_quotes_the_programs_texts_as_it_shows_them(self):
        dialog, boxes = program_texts()
        self.assertTrue(dialog, "no dialog texts found in res/KR420Uninst.rc")
        self.assertTrue(boxes, "no message texts found in app/messages.cpp")
        pieces = dialog + boxes
        text = readme_text()
        self.assertEqual([], [p for p in pieces if p not in text], "not quoted in README.TXT")


class Sums(unittest.TestCase):
    def test_sha256sum_checks_the_zip_and_the_extracted_exe(self):
        out = runs[0][0]
        with open(os.path.join(out, "SHA256SUMS"), encoding="ascii") as f:
            lines = f.read().splitlines()
        self.assertEqual([ZIP_NAME, "KR420Uninst.exe"],
                         [re.fullmatch(r"[0-9a-f]{64}  (\S+)", line).group(1) for line in lines])
        # As the user does it: the zip and SHA256SUMS in one folder, the zip extracted there.
        check = os.path.join(SCRATCH, "check")
        os.makedirs(check)
        for name in (ZIP_NAME, "SHA256SUMS"):
            shutil.copy(os.path.join(out, name), check)
        open_zip().extractall(check)
        p = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=check, capture_output=True,
                           text=True, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual(0, p.returncode, p.stdout + p.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
