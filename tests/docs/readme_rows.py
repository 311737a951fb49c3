"""The readmes' lists of what the program removes, held against the product's
rows as the tests spell them (tests/support/product_rows.h): every file and
key of the rows is named in each readme, and the counts the readmes state
("the five INF files", 「ファイル 5 つ」) are the rows' counts. A row added
to the catalogue and its test rows fails here until the readmes say so.

    readme_rows.py SOURCE_DIR"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..")
ROWS_H = os.path.join(SOURCE, "tests", "support", "product_rows.h")
README_MD = os.path.join(SOURCE, "README.md")
README_TXT = os.path.join(SOURCE, "docs", "README.TXT.in")
README_E = os.path.join(SOURCE, "docs", "README_E.TXT.in")

ENGLISH_NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                   "ten", "eleven", "twelve"]


def read_rows(path=ROWS_H):
    """product_rows.h's texts (name -> text, C escapes undone) and its
    groups (name -> the texts of the rows it lists)."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    texts = {m.group(1): re.sub(r"\\(.)", r"\1", m.group(2))
             for m in re.finditer(r'^const char (k\w+)\[\] = "((?:[^"\\]|\\.)*)";', source, re.M)}
    groups = {}
    for m in re.finditer(r"^const std::vector<std::string> (k\w+) = \{(.*?)\};", source,
                         re.M | re.S):
        items = []
        for item in re.findall(r'k\w+|"(?:[^"\\]|\\.)*"', m.group(2)):
            items.append(texts[item] if item.startswith("k")
                         else re.sub(r"\\(.)", r"\1", item[1:-1]))
        groups[m.group(1)] = items
    return texts, groups


def distinct(paths):
    """The paths, each once, whatever their case (the file system and the
    registry ignore it), in first-seen order."""
    seen, out = set(), []
    for p in paths:
        if p.lower() not in seen:
            seen.add(p.lower())
            out.append(p)
    return out


class Rows:
    """What the readmes must name, from the rows."""

    def __init__(self):
        texts, groups = read_rows()
        windows = texts["kWindows"] + "\\"
        system = windows + "SYSTEM\\"
        self.win9x_infs = distinct(p[len(windows):] for p in groups["kVxdFiles"] +
                                   groups["kWdmFiles"] if not p.startswith(system))
        self.shared_files = distinct(p[len(system):] for p in groups["kSharedFiles"])
        self.keys = distinct(groups["kVxdKeys"] + groups["kWdmKeys"] + groups["kSharedKeys"])
        self.classes = [texts[c].rstrip("\\").rsplit("\\", 1)[1]
                        for c in ("kUsbClass", "kWdmClass", "kWdmModemClass", "kModemClass")]
        self.nt5_infs = distinct(p.rsplit("\\", 1)[1] for p in groups["kNt5InfFiles"])


ROWS = Rows()


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class ReadmesNameEveryRow(unittest.TestCase):
    """Each readme names each of the rows' files and keys, below the folder
    or key it lives in, in any case."""

    def check_names(self, path):
        text = read(path).lower()
        # A path in a readme may be written INF\x.inf or INF\Other\x.inf, as
        # the rows are below the Windows folder.
        wanted = (ROWS.win9x_infs + ROWS.shared_files + ROWS.keys + ROWS.nt5_infs)
        missing = [w for w in wanted if w.lower() not in text]
        self.assertEqual([], missing, f"{os.path.relpath(path, SOURCE)} does not name these")
        for cls in ROWS.classes:
            self.assertRegex(read(path), rf"\b{re.escape(cls)}\b",
                             f"{os.path.relpath(path, SOURCE)}: class {cls}")

    def test_readme_md(self):
        self.check_names(README_MD)

    def test_readme_txt(self):
        self.check_names(README_TXT)

    def test_english_readme(self):
        self.check_names(README_E)


class ReadmesCountTheRows(unittest.TestCase):
    """The counts a readme states in words are the rows' counts."""

    CASES = [
        # (readme, pattern whose group is the count, what it counts, how it is written)
        (README_MD, r"the (\w+) INF files", "win9x_infs", "english"),
        (README_MD, r"INF フォルダのファイル (\d+) つ", "win9x_infs", "digits"),
        (README_MD, r"共有のドライバ ファイル (\d+) つ", "shared_files", "digits"),
        (README_TXT, r"INF フォルダのファイル (\d+) つ", "win9x_infs", "digits"),
        (README_TXT, r"共有のドライバ ファイル (\d+) つ", "shared_files", "digits"),
        (README_E, r"- (\w+) files in the INF folder", "win9x_infs", "english"),
        (README_E, r"(\w+) shared driver files", "shared_files", "english"),
    ]

    def test_counts(self):
        for path, pattern, what, form in self.CASES:
            with self.subTest(readme=os.path.basename(path), pattern=pattern):
                found = re.findall(pattern, read(path), re.I)
                self.assertTrue(found, "the readme no longer says it this way")
                n = len(getattr(ROWS, what))
                want = str(n) if form == "digits" else ENGLISH_NUMBERS[n]
                for said in found:
                    self.assertEqual(want, said.lower())


class RowsAreRead(unittest.TestCase):
    """The reading of product_rows.h itself: a parser that finds nothing
    would make every check above pass."""

    def test_groups_hold_the_rows(self):
        self.assertTrue(ROWS.win9x_infs and ROWS.shared_files and ROWS.keys and ROWS.nt5_infs)
        self.assertTrue(all(p.lower().startswith("inf\\") for p in ROWS.win9x_infs))


if __name__ == "__main__":
    unittest.main(verbosity=2)
