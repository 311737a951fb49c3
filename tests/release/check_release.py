#!/usr/bin/env python3
"""The release as a user downloads it. tools/release runs twice, each time
from a clean build in a folder of its own: the two zips, CD images and floppy
images must be the same bytes; the zip must hold the exe under test, a
README.TXT that Notepad on a Japanese Windows 95 shows whole and a
README_E.TXT in plain ASCII for everyone else, as entries any old unzip
program extracts as plain files; the CD image (made by xorriso) read back
with genisoimage's isoinfo, and the floppy image (made by mtools) read back
with fat12.py and checked by dosfstools' fsck.fat, must hold the same three
files under their long names; SHA256SUMS must pass `sha256sum -c`.

    check_release.py EXE SOURCE_DIR SCRATCH_DIR VERSION
"""
import hashlib
import io
import os
import struct
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

import fat12
import line_breaks

EXE, SOURCE_DIR, SCRATCH, VERSION = sys.argv[1:5]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
import box_texts as box_texts_module  # noqa: E402
ZIP_NAME = "KR420Uninst-%s.zip" % VERSION
ISO_NAME = "KR420Uninst-%s.iso" % VERSION
IMG_NAME = "KR420Uninst-%s.img" % VERSION
EXE_NAME, README, README_E = "KR420Uninst.exe", "README.TXT", "README_E.TXT"
ENTRIES = [EXE_NAME, README, README_E]
WIDTH = 70  # columns of Notepad's window on Windows 95, a full-width character counting 2
WIDTH_E = 78  # an 80-column screen less a margin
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


def out_bytes(name, run=0):
    with open(os.path.join(runs[run][0], name), "rb") as f:
        return f.read()


def zip_bytes(run=0):
    return out_bytes(ZIP_NAME, run)


def exe_bytes():
    with open(EXE, "rb") as f:
        return f.read()


def first_difference(a, b):
    if len(a) != len(b):
        return "%d bytes and %d bytes" % (len(a), len(b))
    at = next(i for i in range(len(a)) if a[i] != b[i])
    return "first at byte %#x: %s / %s" % (at, a[at:at + 16].hex(), b[at:at + 16].hex())


def open_zip(run=0):
    return zipfile.ZipFile(io.BytesIO(zip_bytes(run)))


class Runs(unittest.TestCase):
    def test_each_run_leaves_the_zip_and_sums_and_names_the_zip_last(self):
        for out, stdout in runs:
            self.assertEqual(os.path.join(out, ZIP_NAME), stdout.splitlines()[-1])
            # No half-written zip, no zip of another version.
            self.assertEqual({ZIP_NAME, ISO_NAME, IMG_NAME, "SHA256SUMS", "tree", "build.log"},
                             set(os.listdir(out)))

    def test_two_clean_runs_give_the_same_bytes(self):
        a, b = zip_bytes(0), zip_bytes(1)
        if a != b:
            # Say which part moved: the order, a time stamp, an attribute or the data.
            rows = [[(i.filename, i.date_time, i.external_attr, i.CRC)
                     for i in open_zip(r).infolist()] for r in (0, 1)]
            self.fail("the two zips differ:\n  %s\n  %s" % tuple(rows))
        for name in (ISO_NAME, IMG_NAME):
            a, b = out_bytes(name, 0), out_bytes(name, 1)
            if a != b:
                self.fail("the two %s differ: %s" % (name, first_difference(a, b)))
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
        self.assertTrue(open_zip().read("KR420Uninst.exe") == exe_bytes(),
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
    return open_zip().read(README)


def readme_text():
    return readme_bytes().decode("cp932")


def program_texts():
    """The texts of the dialog and of the message boxes in the language README.TXT is
    written for, the one shown on code page 932 (res/lang/, read by
    tests/support/box_texts.py)."""
    table = box_texts()
    langs = [name for name, lang in languages().items() if lang.code_page == 932]
    dialog = [table[key][name] for key in DIALOG_KEYS for name in langs]
    boxes = [table[key][name] for key in table if key not in DIALOG_KEYS for name in langs]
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
        for name in (ZIP_NAME, ISO_NAME, IMG_NAME):
            self.assertTrue(name in text, "README.TXT does not name %s" % name)
        self.assertIn("MIT", text)
        # MIT asks for the notice in every copy: the zip carries only this file.
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        self.assertIn("Copyright (c) 2026 The KR420Uninst developers", licence)
        self.assertTrue(licence.replace("\n", "\r\n") in text, "LICENSE is not in README.TXT whole")
        self.assertIsNone(re.search(r"@[A-Z_]+@", text), "a placeholder left unfilled")

    def test_quotes_the_programs_texts_as_it_shows_them(self):
        dialog, boxes = program_texts()
        self.assertTrue(dialog, "no Japanese dialog texts found in res/lang/")
        self.assertTrue(boxes, "no Japanese message texts found in res/lang/")
        pieces = dialog + boxes
        # A quote longer than a line goes on in the next one, indented.
        text = re.sub(r"\r\n *", "", readme_text())
        self.assertEqual([], [p for p in pieces if p not in text], "not quoted in README.TXT")

    def test_no_line_ends_inside_a_word(self):
        lines = readme_text().split("\r\n")[:-1]
        self.assertEqual([], ["line %d: %s: %s" % (n, why, lines[n - 1])
                              for n, why in line_breaks.faults(lines)])

    def test_the_history_is_the_repositorys_and_begins_at_this_version(self):
        with open(os.path.join(SOURCE_DIR, "docs", "HISTORY.txt"), encoding="utf-8") as f:
            history = f.read()
        text = readme_text()
        self.assertIn(history.replace("\n", "\r\n"), text, "docs/HISTORY.txt is not in it whole")
        newest = re.search(r"^■ 履歴\r\n\r\n(.*)\r\n", text, re.M)
        self.assertIsNotNone(newest, "no ■ 履歴 section")
        # Each entry: the version, its date, and for the first one 「初版」.
        entries = [re.fullmatch(r"(\S+)（(\d{4})/(\d{2})/(\d{2})）(.*)", line)
                   for line in history.splitlines() if line and not line.startswith(" ")]
        self.assertEqual([], [history.splitlines().index(line) + 1 for line, m in
                              zip([x for x in history.splitlines()
                                   if x and not x.startswith(" ")], entries) if m is None],
                         "entry lines without a version and a date （YYYY/MM/DD）")
        self.assertEqual(newest.group(1), entries[0].group(0), "the newest entry comes first")
        self.assertEqual(VERSION, entries[0].group(1), "the newest entry of the history")
        dates = [tuple(int(n) for n in m.group(2, 3, 4)) for m in entries]
        self.assertEqual(sorted(dates, reverse=True), dates, "newest first")
        self.assertEqual("初版", entries[-1].group(5), "the first version is marked 初版")

    def test_names_the_copyright_holder_of_licence(self):
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            holder = re.search(r"^Copyright .*$", f.read(), re.M).group()
        # Under the title, and again above the licence.
        self.assertEqual(holder, readme_text().split("\r\n")[2])


def each_medium(name):
    """[(medium, bytes)]: the file NAME as read back from each package, the zip, both trees
    of the CD and the floppy."""
    copies = [("the zip", open_zip().read(name))]
    for joliet, tree in ((True, "Joliet"), (False, "ISO 9660")):
        copies.append(("the CD's %s tree" % tree, cd_file(name, joliet)))
    _, entries = floppy().root_directory()
    copies += [("the floppy", e.data) for e in entries if (e.long_name or e.short_name) == name]
    return copies


DIALOG_KEYS = ("caption", "yes", "no", "confirm", "question")


def languages():
    """{name: language} of the program's files of languages (res/lang/*.rc, read by
    tests/support/box_texts.py)."""
    return box_texts_module.languages(SOURCE_DIR)


def box_texts():
    """{key: {language: text}}: the dialog's and the boxes' texts of every language."""
    langs = languages()
    return {key: {name: lang.texts[key] for name, lang in langs.items()}
            for key in box_texts_module.NAMES}


class ReadmeE(unittest.TestCase):
    """The English guide, for a user whose Windows shows README.TXT as mojibake."""

    def test_each_medium_holds_it_in_ascii_with_crlf_within_78_columns(self):
        copies = each_medium(README_E)
        self.assertEqual(4, len(copies), "%s is not on every medium" % README_E)
        for medium, data in copies:
            with self.subTest(medium=medium):
                self.assertTrue(data.isascii(), "a byte that is not ASCII")
                self.assertTrue(data.endswith(b"\r\n"), "the last line has no CRLF")
                self.assertNotIn(b"\r", data.replace(b"\r\n", b""), "a CR without LF")
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "an LF without CR")
                lines = data[:-2].split(b"\r\n")
                self.assertEqual([], ["%d (%d)" % (n, len(line)) for n, line in
                                      enumerate(lines, 1) if len(line) > WIDTH_E],
                                 "lines wider than %d columns" % WIDTH_E)
                self.assertEqual([], [n for n, line in enumerate(lines, 1)
                                      if re.search(rb"[\x00-\x1f\x7f]", line)],
                                 "lines with a tab or control character")

    def test_sha256sums_gives_the_sum_of_each_copy(self):
        with open(os.path.join(runs[0][0], "SHA256SUMS"), encoding="ascii") as f:
            sums = {name: digest for digest, name in
                    (line.split("  ") for line in f.read().splitlines())}
        self.assertIn(README_E, sums)
        for medium, data in each_medium(README_E):
            self.assertEqual(sums[README_E], hashlib.sha256(data).hexdigest(), medium)

    def test_quotes_the_english_texts_as_the_program_shows_them(self):
        # A quote longer than a line goes on in the next one: compare with the blanks and
        # line ends of both sides made single blanks.
        text = " ".join(open_zip().read(README_E).decode("ascii").split())
        pieces = []
        for key, row in box_texts().items():
            for piece in re.split(r"\r\n|%u", row["en"]):
                if piece.strip():
                    pieces.append((key, " ".join(piece.split())))
        self.assertEqual([], [p for p in pieces if p[1] not in text], "not quoted in " + README_E)

    def test_names_the_version_and_the_packages_and_holds_the_licence_whole(self):
        text = open_zip().read(README_E).decode("ascii")
        for name in (VERSION, ZIP_NAME, ISO_NAME, IMG_NAME):
            self.assertTrue(name in text, "%s does not name %s" % (README_E, name))
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        self.assertTrue(licence.replace("\n", "\r\n") in text, "LICENSE is not in it whole")
        holder = re.search(r"^Copyright .*$", licence, re.M).group()
        self.assertEqual(holder, text.split("\r\n")[2], "the copyright holder under the title")

    def test_each_guide_names_every_file_of_the_package(self):
        for guide, codec in ((README, "cp932"), (README_E, "ascii")):
            text = open_zip().read(guide).decode(codec)
            self.assertEqual([], [name for name in ENTRIES if name not in text], guide)


class EnglishTexts(unittest.TestCase):
    # Typed out once, as an English user must read them: the product spelt as in the
    # caption, and M2 saying that Windows still needs a restart after Cancel. Every other
    # test reads the tests' table, so the table must hold these.
    EXPECTED = {
        "M1": "KR420-BDX For USB has been removed.",
        "M2": "KR420-BDX For USB has been removed.\r\n"
              "Restart Windows to finish. Click OK to restart now.",
        "M3": "KR420-BDX For USB is not installed.",
        "M4 header": "KR420-BDX For USB could not be removed.",
        "M5 header": "Some parts of KR420-BDX For USB could not be removed.",
    }

    def test_the_english_file_holds_the_english_boxes(self):
        table = box_texts()
        self.assertEqual(self.EXPECTED, {key: table[key]["en"] for key in self.EXPECTED})


def steps_of_use(text, heading):
    """[(number, text)]: the numbered steps of the guide's section HEADING, each with every
    line up to the next step; None without that section."""
    section = re.search(r"^%s\r\n(.*?)^(?:■|==) " % re.escape(heading), text, re.M | re.S)
    if section is None:
        return None
    return [(int(n), body) for n, body in
            re.findall(r"^(\d+)\. (.*?)(?=^\d+\. |\Z)", section.group(1), re.M | re.S)]


class StepsOfUse(unittest.TestCase):
    """Device Manager removes the device's entries only while the adapter is plugged in, and
    the program is run with it unplugged: a user who follows a guide's steps of use from the
    top must meet the Device Manager step first, and be told of both of the adapter's entries
    (Windows lists it as a USB device and as a modem)."""

    # (guide, codec, heading of the steps, Device Manager, the two entries)
    GUIDES = [(README, "cp932", "■ 使い方", "デバイス マネージャ", ("USB", "モデム")),
              (README_E, "ascii", "== How to use it ==", "Device Manager", ("USB", "modem"))]

    def test_device_manager_comes_before_the_run_in_each_guide(self):
        for guide, codec, heading, device_manager, entries in self.GUIDES:
            with self.subTest(guide=guide):
                steps = steps_of_use(open_zip().read(guide).decode(codec), heading)
                self.assertIsNotNone(steps, "no section %s" % heading)
                self.assertEqual(list(range(1, len(steps) + 1)), [n for n, _ in steps],
                                 "step numbers")
                first = {word: next((n for n, body in steps if word in body), None)
                         for word in (device_manager, EXE_NAME)}
                self.assertIsNotNone(first[device_manager], "no step names " + device_manager)
                self.assertIsNotNone(first[EXE_NAME], "no step runs " + EXE_NAME)
                self.assertLess(first[device_manager], first[EXE_NAME],
                                "the Device Manager step comes after the run")
                body = dict(steps)[first[device_manager]]
                self.assertEqual([], [e for e in entries if e not in body],
                                 "entries the Device Manager step does not name")


class LineBreakRule(unittest.TestCase):
    """The rule finds each kind of break inside a word and passes the breaks an editor makes."""

    CASES = [
        # (lines, the line whose break is wrong, or 0)
        (["このアダプ", "タを外してください。"], 1),
        (["共有のドライバ", "  ファイル 4 つ"], 1),
        (["Windows を再", "起動してください。"], 1),
        (["削除できずに残っています", "。"], 1),
        (["確認して", "  ください。", "ツールです", "ー"], 3),
        (["次のように「", "はい」を押します。"], 1),
        (["アダプタ", "を外してください。"], 1),
        (["KR420-", "BDX For USB"], 1),
        (["C:\\WINDOWS\\", "inf\\oem3.inf"], 1),
        (["KR420Uninst.exe を実行します。", "もう一度 KR420Uni", "nst.exe を実行します。"], 2),
        (["アダプタを外して", "ください。"], 0),
        (["ドライバ ファイル 4 つ", "  ・INF フォルダ"], 0),
        (["削除しました。", "再起動してください。"], 0),
        (["Windows", "2000、XP では"], 0),
        (["WITHOUT WARRANTY OF ANY KIND,", "EXPRESS OR IMPLIED"], 0),
        (["もう一度 KR420Uninst.exe", "  を実行してください。"], 1),
        (["もう一度 KR420Uninst.exe", "  が表示されます。"], 0),
        (["(4)「KR420-BDX for USB を削除できませんでした。」", "", "  ・C:\\"], 0),
        (["e.g.", "the Software"], 0),
    ]

    def test_each_case(self):
        for lines, wrong in self.CASES:
            with self.subTest(lines=lines):
                self.assertEqual([wrong] if wrong else [],
                                 [n for n, _ in line_breaks.faults(lines)])


# Every file of every package carries this time, and the volumes too.
STAMP = (2026, 1, 1, 0, 0, 0)
# The labels name the program and the version: the CD's in ISO 9660 d-characters and within
# Joliet's 16, so Windows shows it whole; the floppy's within FAT's 11, which allow no dot.
CD_LABEL = "KR420UNI_" + VERSION.replace(".", "_")
FLOPPY_LABEL = "KR420_" + VERSION.replace(".", "")


def isoinfo(*args, binary=False):
    p = subprocess.run(["isoinfo", "-i", os.path.join(runs[0][0], ISO_NAME)] + list(args),
                       capture_output=True, text=not binary)
    if p.returncode != 0:
        raise RuntimeError("isoinfo %s failed (%d): %s" % (" ".join(args), p.returncode, p.stderr))
    return p.stdout


def cd_path(name, joliet):
    """Where the CD holds a file: its long name in the Joliet tree, its 8.3 name with
    version 1 in the ISO 9660 one."""
    short = "KR420UNI.EXE" if name == EXE_NAME else name
    return "/" + name if joliet else "/%s;1" % short


def cd_file(name, joliet):
    return isoinfo(*(["-J"] if joliet else []), "-x", cd_path(name, joliet), binary=True)


def volume_descriptors(iso):
    """(type, escape sequences, volume id, creation, modification) from sector 16 on."""
    found = []
    for sector in range(16, 32):
        d = iso[sector * 2048:(sector + 1) * 2048]
        if d[1:6] != b"CD001":
            raise ValueError("sector %d is no volume descriptor" % sector)
        if d[0] == 255:
            return found
        found.append((d[0], d[88:120].rstrip(b"\0"), d[40:72], d[813:830], d[830:847]))
    raise ValueError("no volume descriptor set terminator")


class CdImage(unittest.TestCase):
    """Made by xorriso, read back with genisoimage's isoinfo and by hand."""

    def test_joliet_shows_the_two_long_names_and_iso_9660_their_8_3_names(self):
        self.assertEqual(["/" + name for name in ENTRIES], isoinfo("-J", "-f").split())
        # What a reader without Joliet (MS-DOS's CD driver, for one) sees: the guides'
        # names are 8.3 already.
        self.assertEqual(["/KR420UNI.EXE;1"] + ["/%s;1" % name for name in (README, README_E)],
                         isoinfo("-f").split())

    def test_both_trees_hold_the_exe_under_test_and_the_guides(self):
        for joliet in (True, False):
            for name in ENTRIES:
                path = cd_path(name, joliet)
                self.assertTrue(cd_file(name, joliet) == open_zip().read(name),
                                "%s differs from the zip's %s" % (path, name))
        self.assertTrue(cd_file(EXE_NAME, True) == exe_bytes(), "the CD's exe is not %s" % EXE)

    def test_the_label_and_the_dates_are_fixed_in_both_volume_descriptors(self):
        self.assertRegex(CD_LABEL, r"^[A-Z0-9_]{1,16}$")
        descriptors = volume_descriptors(out_bytes(ISO_NAME))
        self.assertEqual([1, 2], [d[0] for d in descriptors], "a primary and a Joliet volume")
        date = b"%04d%02d%02d%02d%02d%02d00\0" % STAMP  # the last byte: 0 minutes from GMT
        primary, joliet = descriptors
        self.assertEqual(CD_LABEL.encode("ascii").ljust(32), primary[2])
        self.assertIn(joliet[1], (b"%/@", b"%/C", b"%/E"), "Joliet's UCS-2 escape")
        self.assertEqual(CD_LABEL, joliet[2].decode("utf-16-be").rstrip(" "))
        for d in descriptors:
            self.assertEqual((date, date), d[3:5], "creation and modification times")
        self.assertIn("NO Rock Ridge", isoinfo("-d"), "Rock Ridge records this machine's owners")


def floppy():
    return fat12.Floppy(out_bytes(IMG_NAME))


class FloppyImage(unittest.TestCase):
    """Made by mtools, read back with fat12.py and checked by dosfstools' fsck.fat."""

    def test_the_standard_1_44_mb_layout(self):
        image = out_bytes(IMG_NAME)
        self.assertEqual(1474560, len(image))
        b = floppy().bpb
        # What Windows 95's floppy driver takes from the BPB of a 3.5" 1.44 MB disk.
        self.assertEqual(
            dict(bytes_per_sector=512, sectors_per_cluster=1, reserved_sectors=1, fats=2,
                 root_entries=224, total_sectors=2880, media=0xF0, sectors_per_fat=9,
                 sectors_per_track=18, heads=2, hidden_sectors=0, boot_signature=0x29,
                 fs_type=b"FAT12   "),
            {k: getattr(b, k) for k in ("bytes_per_sector", "sectors_per_cluster",
                                        "reserved_sectors", "fats", "root_entries",
                                        "total_sectors", "media", "sectors_per_fat",
                                        "sectors_per_track", "heads", "hidden_sectors",
                                        "boot_signature", "fs_type")})
        self.assertIn(b.jump[0], (0xEB, 0xE9), "no jump where the boot sector starts")
        self.assertEqual(b"\x55\xaa", image[510:512])
        self.assertEqual(0x20260101, b.serial, "DOS shows it as 2026-0101")

    def test_the_label_in_the_boot_sector_and_the_root(self):
        self.assertRegex(FLOPPY_LABEL, r"^[A-Z0-9_]{1,11}$")
        f = floppy()
        self.assertEqual(FLOPPY_LABEL.encode("ascii").ljust(11), f.bpb.label)
        self.assertEqual(FLOPPY_LABEL, f.root_directory()[0])

    def test_the_two_files_under_long_names_with_8_3_aliases(self):
        _, entries = floppy().root_directory()
        # The guides' names are valid 8.3 names already: they need no long-name entry.
        self.assertEqual([(EXE_NAME, "KR420U~1.EXE"), (None, README), (None, README_E)],
                         [(e.long_name, e.short_name) for e in entries])
        self.assertTrue(entries[0].data == exe_bytes(), "KR420Uninst.exe differs from %s" % EXE)
        for e in entries:
            name = e.long_name or e.short_name
            self.assertTrue(e.data == open_zip().read(name), "%s differs from the zip's" % name)
            self.assertEqual(0x20, e.attributes, "%s: archive only" % e.short_name)
            self.assertEqual(STAMP, e.date_time, e.short_name)

    def test_the_reader_rejects_a_damaged_image(self):
        """fat12.py finds the image good because it is, not because it finds every image good."""
        f = floppy()
        exe_entry = f.root + 32 * 3  # the label, two long-name entries, the exe's short entry
        first_cluster, = struct.unpack_from("<H", f.image, exe_entry + 26)
        self.assertEqual(0, first_cluster % 2, "the damage below is for an even cluster")
        fat_entry = 512 + first_cluster * 3 // 2  # in the first FAT

        def loop(image):
            for fat in (0, 1):
                at = fat_entry + fat * 9 * 512
                v = first_cluster | (image[at + 1] & 0xF0) << 8
                struct.pack_into("<H", image, at, v)

        for damage, fault in (
                (lambda i: i.__setitem__(f.root + 32 + 13, f.image[f.root + 32 + 13] ^ 1),
                 "a long name's checksum"),
                (lambda i: i.__setitem__(f.root + 32, 0x43), "a long-name sequence"),
                (lambda i: i.__setitem__(512 + 9 * 512 + 5, f.image[512 + 5] ^ 0xFF),
                 "two FAT copies"),
                (loop, "a chain that loops")):
            image = bytearray(f.image)
            damage(image)
            with self.assertRaises(ValueError, msg=fault):
                fat12.Floppy(bytes(image)).root_directory()

    def test_fsck_fat_finds_nothing_to_repair(self):
        p = subprocess.run(["fsck.fat", "-n", "-l", os.path.join(runs[0][0], IMG_NAME)],
                           capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual(0, p.returncode, p.stdout + p.stderr)
        # It lists the label's entry as if it were a file, split as 8.3.
        label = FLOPPY_LABEL.ljust(11)
        self.assertEqual(["/%s.%s" % (label[:8].rstrip(), label[8:].rstrip()),
                          "/KR420Uninst.exe (KR420U~1.EXE)", "/" + README, "/" + README_E],
                         re.findall(r"^Checking file (.*)$", p.stdout, re.M))


class Sums(unittest.TestCase):
    def test_sha256sum_checks_the_packages_and_what_the_zip_holds(self):
        out = runs[0][0]
        with open(os.path.join(out, "SHA256SUMS"), "rb") as f:
            data = f.read()
        # CRLF, one sum a line in Notepad on Windows 95 to XP.
        self.assertTrue(data.endswith(b"\r\n"), "the last line has no CRLF")
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "an LF without CR")
        self.assertNotIn(b"\r", data.replace(b"\r\n", b""), "a CR without LF")
        lines = data.decode("ascii").splitlines()
        self.assertEqual([ZIP_NAME, ISO_NAME, IMG_NAME] + ENTRIES,
                         [re.fullmatch(r"[0-9a-f]{64}  (\S+)", line).group(1) for line in lines])
        # As the user does it: the packages and SHA256SUMS in one folder, the zip extracted there.
        check = os.path.join(SCRATCH, "check")
        os.makedirs(check)
        for name in (ZIP_NAME, ISO_NAME, IMG_NAME, "SHA256SUMS"):
            shutil.copy(os.path.join(out, name), check)
        open_zip().extractall(check)
        p = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=check, capture_output=True,
                           text=True, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual(0, p.returncode, p.stdout + p.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
