"""What a person must see: the caption, the dialog and the boxes, in either
language, from the tests' UTF-8 table (tests/support/box_texts.json, which
the C++ tests' expectations are generated from too)."""

import json

from .places import BOX_TEXTS

# The language a case runs in (locale: ja or en), as the Unix locale Wine
# takes the ANSI code page from: 932 shows the program's Japanese, 1252 gets
# its English; that code page's codec, in which the program's ANSI calls
# carry their texts; and the locale Wine names in the registry of a prefix
# booted in that language (tools/wine-env boots one template of each).
LOCALES = {"ja": ("ja_JP.UTF-8", "cp932", "ja-JP"), "en": ("C.UTF-8", "cp1252", "en-US")}

with open(BOX_TEXTS, encoding="utf-8") as _f:
    TABLE = json.load(_f)


def _by_language(key):
    return {lang: TABLE[key][lang] for lang in LOCALES}


def _lines(key):
    return {lang: TABLE[key][lang].split("\r\n") for lang in LOCALES}


CAPTION = _by_language("caption")
DIALOG_BUTTONS = {lang: [(1, TABLE["yes"][lang]), (2, TABLE["no"][lang])] for lang in LOCALES}
DIALOG_STATICS = {lang: [TABLE["confirm"][lang], TABLE["question"][lang]] for lang in LOCALES}

# text by language, MessageBoxA style, buttons the box offers, whether the
# confirmation dialog must be off the screen when the box appears
MESSAGES = {
    "M1": (_by_language("M1"), 0x30, [1], True),
    "M2": (_by_language("M2"), 0x31, [1, 2], True),
    "M3": (_by_language("M3"), 0x00, [1], False),
    "M4": (None, 0x10, [1], True),
    "M5": (None, 0x10, [1], True),
    # What the switches are: shown alone, with no dialog.
    "USAGE": (_by_language("usage"), 0x40, [1], True),
}
# M4 (Windows 2000/XP) and M5 (Windows 95/98/Me) name what is left: a
# header, a blank line, each item on a line of its own behind a mark, the
# count of those not named, a blank line and the advice's lines; a case
# lists the items (left: ...), in the order the program tried them.
LEFTOVER_LINES = {
    msg: {lang: (TABLE[f"{msg} header"][lang], _lines(f"{msg} advice")[lang])
          for lang in LOCALES}
    for msg in ("M4", "M5")
}
# The mark before each item named, and the line that counts the rest.
ITEM_MARK = _by_language("item mark")
MORE_LEFT = {lang: TABLE["more left"][lang].replace("%u", "{}") for lang in LOCALES}
LEFTOVERS_NAMED = 8
BUTTON_IDS = {"ok": 1, "cancel": 2}


def message_text(msg, step, lang):
    """The text a box must show in the case's language: fixed, or for M4
    and M5 built from what the step of the case says is left."""
    if msg not in LEFTOVER_LINES:
        return MESSAGES[msg][0][lang]
    header, advice = LEFTOVER_LINES[msg][lang]
    lines = [header, ""] + [ITEM_MARK[lang] + item for item in step.left[:LEFTOVERS_NAMED]]
    if len(step.left) > LEFTOVERS_NAMED:
        lines.append(MORE_LEFT[lang].format(len(step.left) - LEFTOVERS_NAMED))
    return "\r\n".join(lines + [""] + advice)
