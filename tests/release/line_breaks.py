"""Where a hand-wrapped line of README.TXT ends inside a word.

Notepad shows each line as it is, and Japanese puts no space between words,
so a break in the middle of a word leaves the reader with two halves
(「アダプ / タ」, 「再 / 起動」). Only breaks that are wrong wherever they
occur are reported, so that a finding is always a fault:

- between two katakana: a katakana word goes on (terms of two words,
  such as 「デバイス マネージャ」, are split at their blank on one line);
- between two kanji: the break falls inside a compound;
- before a character that must not begin a line (、。）」ー and the small
  kana, and を, which is never the first sound of a word but the particle
  of the word before) or after one that must not end it (「（『);
- inside an ASCII name: the line ends with - \\ / or _ and the next one goes
  on with a letter or digit, or the two halves make a word that the text
  spells whole elsewhere (KR420Uni / nst.exe).
"""
import re

KATAKANA = "\u30a1-\u30fa\u30fc"  # ァ to ヺ, and the long vowel mark ー
KANJI = "\u4e00-\u9fff\u3005"  # the unified ideographs, and 々
NO_LINE_START = "、。，．）」』】〕ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶを"
NO_LINE_END = "「『（【〔"
NAME_JOINERS = "-\\/_"
INDENT = " \u3000"


def faults(lines):
    """[(line number, what is wrong)] for the breaks after each line, numbered from 1."""
    words = set()
    for line in lines:
        words.update(re.findall(r"[A-Za-z0-9]+", line))
    found = []
    for n, (line, following) in enumerate(zip(lines, lines[1:]), 1):
        head = following.lstrip(INDENT)
        if not line or not head:
            continue
        a, b = line[-1], head[0]
        if re.match("[%s]" % KATAKANA, a) and re.match("[%s]" % KATAKANA, b):
            found.append((n, "a katakana word goes on in the next line"))
        elif re.match("[%s]" % KANJI, a) and re.match("[%s]" % KANJI, b):
            found.append((n, "a compound goes on in the next line"))
        elif b in NO_LINE_START:
            found.append((n, "the next line begins with %s" % b))
        elif a in NO_LINE_END:
            found.append((n, "the line ends with %s" % a))
        elif a in NAME_JOINERS and re.match("[A-Za-z0-9]", b) and re.search(
                r"[A-Za-z0-9]", line[-2:-1]):
            found.append((n, "a name goes on in the next line after %s" % a))
        else:
            tail = re.search(r"[A-Za-z0-9]+$", line)
            start = re.match(r"[A-Za-z0-9]+", head)
            if tail and start and tail.group() + start.group() in words:
                found.append((n, "%s is split" % (tail.group() + start.group())))
    return found
