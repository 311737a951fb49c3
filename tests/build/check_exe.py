#!/usr/bin/env python3
"""Properties of the built KR420Uninst.exe that a Windows 95 PC and a reviewer
rely on: a PE32 GUI program of subsystem 4.0, imports only from KERNEL32,
USER32 and ADVAPI32 (exactly the committed list), no instruction newer than
the i486, within its size budget, no time stamp or build path inside, and the
resources as the program shows them, the version block carrying the version
that CMake's project(VERSION) gives (VERSION, such as 1.2.0.0).

    check_exe.py EXE SOURCE_DIR BUILD_DIR VERSION
"""
import os
import re
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe import PeFile  # noqa: E402

EXE, SOURCE_DIR, BUILD_DIR, VERSION = sys.argv[1:5]
OBJDUMP = os.environ.get("OBJDUMP", "i686-w64-mingw32-objdump")
# 24 KiB: deleting key trees of any depth with a bounded walk, looking again
# at everything the removal tried and naming what is left took the program
# past 16 KiB, the English texts for a Windows whose code page is not
# Japanese past 20 KiB, every text as a resource, in the UTF-16 of string
# tables, one dialog per language, past 21 KiB, and the switches of an
# unattended run with their usage box in every language past 23 KiB; a
# floppy or a mail attachment of 1999 still takes it easily.
SIZE_BUDGET = 24 * 1024
JAPANESE = 1041
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
import box_texts  # noqa: E402

# Every language of res/lang/, as its file and the table of languages say.
LANGUAGES = box_texts.languages(SOURCE_DIR)
# The Japanese dialog and boxes, typed out once as the program has always
# shown them: every other test reads the texts from res/lang/, so this is
# what holds the Japanese file itself.
JAPANESE_TEXTS = {
    "caption": "KR420-BDX For USB アンインストーラ",
    "yes": "はい",
    "no": "いいえ",
    "confirm": "KR420-BDX For USB を削除します。",
    "question": "よろしいですか？",
    "M1": "KR420-BDX for USB が削除されました。",
    "M2": "KR420-BDX for USB が削除されました。\r\n システムを再起動してください。",
    "M3": "KR420-BDX for USB がインストールされていません。",
}
# The string table's ids, in res/resource.h, by the key of each text.
with open(os.path.join(SOURCE_DIR, "res", "resource.h"), encoding="utf-8") as f:
    STRING_IDS = {box_texts.STRINGS[name][0]: int(number) for name, number in
                  re.findall(r"#define (IDS_\w+) (\d+)", f.read())}


def load():
    with open(EXE, "rb") as f:
        return PeFile(f.read())


def utf16z(data, o):
    """A zero-terminated UTF-16 string at o, or an ordinal (0xFFFF, n); returns (value, next)."""
    first = struct.unpack_from("<H", data, o)[0]
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, o + 2)[0], o + 4
    end = o
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[o:end].decode("utf-16-le"), end + 2


def align4(o):
    return (o + 3) & ~3


def parse_dialogex(data):
    ver, sig, _help, exstyle, style, count, x, y, cx, cy = struct.unpack_from(
        "<HHIIIHhhhh", data, 0)
    assert (ver, sig) == (1, 0xFFFF), "not an extended dialog template"
    o = 26
    menu, o = utf16z(data, o)
    cls, o = utf16z(data, o)
    title, o = utf16z(data, o)
    point, weight, italic, charset = struct.unpack_from("<HHBB", data, o)
    face, o = utf16z(data, o + 6)
    items = []
    for _ in range(count):
        o = align4(o)
        _hid, iexstyle, istyle, ix, iy, icx, icy, iid = struct.unpack_from("<IIIhhhhi", data, o)
        o += 24
        icls, o = utf16z(data, o)
        ititle, o = utf16z(data, o)
        extra = struct.unpack_from("<H", data, o)[0]
        o += 2 + extra
        items.append(dict(id=iid, cls=icls, text=ititle, rect=(ix, iy, icx, icy), style=istyle,
                          exstyle=iexstyle))
    return dict(style=style, exstyle=exstyle, rect=(x, y, cx, cy), menu=menu, cls=cls,
                title=title, font=(point, weight, italic, charset, face), items=items)


def version_strings(data):
    """{name: value} of every String in the block, and the fixed info and translation."""
    text = data.decode("utf-16-le", errors="replace")
    fixed = data.index(struct.pack("<I", 0xFEEF04BD))
    fms, fls, pms, pls = struct.unpack_from("<IIII", data, fixed + 8)
    strings = {}
    names = ("FileDescription|FileVersion|ProductVersion|OriginalFilename|ProductName"
             "|InternalName|LegalCopyright")
    for m in re.finditer(r"(" + names + r")\x00+([^\x00]*)", text):
        strings[m.group(1)] = m.group(2)
    blocks = re.findall(r"[0-9a-fA-F]{8}", text)
    t = data.index("Translation".encode("utf-16-le"))
    t = align4(t + len("Translation\0".encode("utf-16-le")))
    lang, cp = struct.unpack_from("<HH", data, t)
    return strings, (fms, fls, pms, pls), blocks, (lang, cp)


def string_table(pe, lang_id):
    """{id: text} of the string table in one language: blocks of 16 counted
    UTF-16 strings, block n + 1 holding ids 16n to 16n + 15."""
    table = {}
    for rtype, block, lang, data in pe.resources():
        if rtype != 6 or lang != lang_id:
            continue
        o = 0
        for i in range(16):
            n = struct.unpack_from("<H", data, o)[0]
            if n:
                table[16 * (block - 1) + i] = data[o + 2:o + 2 + 2 * n].decode("utf-16-le")
            o += 2 + 2 * n
    return table


class Headers(unittest.TestCase):
    def test_a_32_bit_gui_program_that_windows_95_starts(self):
        pe = load()
        self.assertEqual(0x14C, pe.machine, "i386")
        self.assertEqual(2, pe.subsystem, "Windows GUI")
        self.assertEqual((4, 0), (pe.major_subsystem, pe.minor_subsystem))
        self.assertEqual((4, 0), (pe.major_os, pe.minor_os))

    def test_no_time_stamp_and_no_build_path(self):
        pe = load()
        self.assertEqual(0, pe.timestamp)
        for path in {os.path.realpath(SOURCE_DIR), os.path.realpath(BUILD_DIR), "/usr/"}:
            self.assertNotIn(path.encode(), pe.data)

    def test_within_size_budget(self):
        size = os.path.getsize(EXE)
        self.assertLessEqual(size, SIZE_BUDGET, "KR420Uninst.exe is %d bytes" % size)


class Imports(unittest.TestCase):
    def test_only_the_committed_imports(self):
        with open(os.path.join(SOURCE_DIR, "tests", "build", "imports.txt")) as f:
            allowed = sorted(line.split("#")[0].strip() for line in f
                             if line.split("#")[0].strip())
        seen = sorted("%s %s" % (dll, fn) for dll, fns in load().imports().items() for fn in fns)
        self.assertEqual(allowed, seen,
                         "imports differ from tests/build/imports.txt (each must be exported by "
                         "Windows 95's own KERNEL32, USER32 or ADVAPI32)")

    def test_only_the_three_system_dlls(self):
        self.assertLessEqual(set(load().imports()), {"KERNEL32.DLL", "USER32.DLL", "ADVAPI32.DLL"})


class Instructions(unittest.TestCase):
    # P6 and later: conditional moves, FPU compares into EFLAGS, MMX/SSE registers.
    NEWER_THAN_I486 = re.compile(r"\t(cmov\w*|fcmov\w*|f(u)?comip?|sysenter|rdpmc|ud2)\b|%x?mm\d")

    def test_nothing_newer_than_the_i486(self):
        out = subprocess.run([OBJDUMP, "-d", "--no-show-raw-insn", EXE], check=True,
                             capture_output=True, text=True).stdout
        bad = [line for line in out.splitlines() if self.NEWER_THAN_I486.search(line)]
        self.assertEqual([], bad[:20])


class Resources(unittest.TestCase):
    def dialogs(self):
        """{language id: the dialog 102 of that language}."""
        return {r[2]: parse_dialogex(r[3]) for r in load().resources()
                if r[0] == 5 and r[1] == 102}

    def test_dialog_102_in_every_language_with_one_layout(self):
        dialogs = self.dialogs()
        self.assertIn(JAPANESE, dialogs, "no Japanese dialog 102")
        self.assertEqual(len(LANGUAGES), len(dialogs), "one dialog 102 per file of res/lang/")
        WS_POPUP, WS_VISIBLE, WS_CAPTION, DS_MODALFRAME, DS_SETFONT = (
            0x80000000, 0x10000000, 0x00C00000, 0x80, 0x40)
        BUTTON, STATIC = 0x80, 0x82
        WS_CHILD, WS_TABSTOP, WS_GROUP = 0x40000000, 0x10000, 0x20000
        layout = [
            dict(id=1, cls=BUTTON, rect=(15, 35, 50, 14),
                 style=WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1, exstyle=0),
            dict(id=2, cls=BUTTON, rect=(75, 35, 50, 14),
                 style=WS_CHILD | WS_VISIBLE | WS_TABSTOP, exstyle=0),
            dict(id=-1, cls=STATIC, rect=(5, 5, 127, 8),
                 style=WS_CHILD | WS_VISIBLE | WS_GROUP | 0x1, exstyle=0),
            dict(id=-1, cls=STATIC, rect=(5, 19, 126, 8),
                 style=WS_CHILD | WS_VISIBLE | 0x1, exstyle=0),
        ]
        for lang_id, d in dialogs.items():
            with self.subTest(language=lang_id):
                self.assertEqual(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                 d["style"])
                self.assertEqual(0x40000, d["exstyle"], "WS_EX_APPWINDOW only")
                self.assertEqual((0, 0, 139, 55), d["rect"])
                self.assertEqual((9, 0, 0, 1, "ＭＳ Ｐゴシック"), d["font"])
                self.assertEqual("", d["menu"], "no menu")
                self.assertEqual("", d["cls"], "the standard dialog class")
                self.assertEqual(layout, [{k: v for k, v in item.items() if k != "text"}
                                          for item in d["items"]])

    def test_the_japanese_dialog_and_boxes_read_as_ever(self):
        d = self.dialogs()[JAPANESE]
        self.assertEqual(JAPANESE_TEXTS["caption"], d["title"])
        self.assertEqual([JAPANESE_TEXTS[k] for k in ("yes", "no", "confirm", "question")],
                         [item["text"] for item in d["items"]])
        table = string_table(load(), JAPANESE)
        for key in ("caption", "M1", "M2", "M3"):
            self.assertEqual(JAPANESE_TEXTS[key], table.get(STRING_IDS[key]), key)

    def test_each_language_holds_its_files_texts(self):
        pe = load()
        dialogs = self.dialogs()
        for lang in LANGUAGES.values():
            with self.subTest(language=lang.name):
                lang_id = box_texts.language_id(lang.language)
                self.assertIn(lang_id, dialogs)
                d = dialogs[lang_id]
                self.assertEqual(lang.texts["caption"], d["title"])
                self.assertEqual([lang.texts[k] for k in ("yes", "no", "confirm", "question")],
                                 [item["text"] for item in d["items"]])
                self.assertEqual({STRING_IDS[k]: lang.texts[k] for k in STRING_IDS},
                                 string_table(pe, lang_id))

    def test_icon_group_128(self):
        pe = load()
        r = pe.resource(14, 128)
        self.assertIsNotNone(r, "no icon group 128")
        self.assertEqual(JAPANESE, r[2])
        _, kind, count = struct.unpack_from("<HHH", r[3], 0)
        self.assertEqual((1, 2), (kind, count))
        sizes = []
        for i in range(count):
            w, h, colors, _, planes, bits, _, ident = struct.unpack_from(
                "<BBBBHHIH", r[3], 6 + 14 * i)
            self.assertEqual((16, 4), (colors, bits))
            image = pe.resource(3, ident)
            self.assertIsNotNone(image)
            bw, bh, _, bbits = struct.unpack_from("<iiHH", image[3], 4)
            self.assertEqual((w, 2 * h, 4), (bw, bh, bbits))
            sizes.append((w, h))
        self.assertEqual([(32, 32), (16, 16)], sizes)

    def test_version_block(self):
        r = load().resource(16, 1)
        self.assertIsNotNone(r, "no version resource")
        strings, fixed, blocks, translation = version_strings(r[3])
        self.assertIn("041104b0", blocks)
        self.assertEqual("KR420-BDX For USB Uninstaller", strings["FileDescription"])
        self.assertEqual("KR420Uninst.exe", strings["OriginalFilename"])
        # Parts that project(VERSION) leaves out are 0 in the block.
        major, minor, patch, tweak = ([int(n) for n in VERSION.split(".")] + [0, 0, 0])[:4]
        text = "%d, %d, %d, %d" % (major, minor, patch, tweak)
        self.assertEqual(text, strings["FileVersion"])
        self.assertEqual(text, strings["ProductVersion"])
        ms, ls = major << 16 | minor, patch << 16 | tweak
        self.assertEqual((ms, ls, ms, ls), fixed)
        self.assertEqual((0x0411, 0x04B0), translation)
        # Explorer's Properties show it: the holder and year that LICENSE names.
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            copyright_lines = re.findall(r"^Copyright .*$", f.read(), re.M)
        self.assertEqual(1, len(copyright_lines), "LICENSE's Copyright lines")
        self.assertEqual(copyright_lines[0], strings.get("LegalCopyright"))

    def test_manifest_asks_for_no_elevation(self):
        r = load().resource(24, 1)
        self.assertIsNotNone(r, "no application manifest")
        self.assertIn(b'level="asInvoker"', r[3])

    def test_committed_icon_is_the_generators_output(self):
        make_icon = os.path.join(SOURCE_DIR, "tools", "make_icon.py")
        subprocess.run([sys.executable, make_icon, "--check"], check=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
