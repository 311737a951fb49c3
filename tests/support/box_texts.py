#!/usr/bin/env python3
"""The texts of every language of the program, read from its own resource
files (res/lang/*.rc: the dialog and the string table) and its table of
languages (app/messages.cpp: which ANSI code page shows each), so that a new
language is its file and its row and the tests take it from there; and, run
as a program, the C++ header of the texts the tests expect:

    box_texts.py SOURCE_DIR HEADER

The header holds each text two ways: in namespace lang::NAME the bytes the
ANSI calls must carry in that language's code page, encoded here by
Python's codec (cp932 for Japanese), so that the conversion the program asks
of Windows is held against one it has no say in; and in lang::NAME::wide the
UTF-16 text a window shows. Every byte and code unit is spelled as an
escape, so the header is ASCII.
"""

import glob
import os
import re
import sys

# The string table's ids: the key other tests know the text by and the
# header's name for it.
STRINGS = {
    "IDS_CAPTION": ("caption", "Caption"),
    "IDS_REMOVED": ("M1", "Removed"),
    "IDS_REMOVED_RESTART": ("M2", "RemovedRestart"),
    "IDS_NOT_INSTALLED": ("M3", "NotInstalled"),
    "IDS_NOT_REMOVED": ("M4 header", "NotRemoved"),
    "IDS_NOT_REMOVED_ADVICE": ("M4 advice", "NotRemovedAdvice"),
    "IDS_PARTLY_REMOVED": ("M5 header", "PartlyRemoved"),
    "IDS_PARTLY_REMOVED_ADVICE": ("M5 advice", "PartlyRemovedAdvice"),
    "IDS_ITEM": ("item mark", "Item"),
    "IDS_MORE_LEFT_FORMAT": ("more left", "MoreLeftFormat"),
    "IDS_USAGE": ("usage", "Usage"),
}
# The dialog's controls in the template's order: the buttons, then the line
# that names the product and the question.
CONTROLS = (("yes", "Yes"), ("no", "No"), ("confirm", "Confirm"), ("question", "Question"))
NAMES = dict([(key, name) for key, name in STRINGS.values()] + list(CONTROLS))
CONTROL_WORDS = {"DEFPUSHBUTTON", "PUSHBUTTON", "CTEXT", "LTEXT", "RTEXT"}
# Code pages the tests may run the last row's language on: the first that
# no other row claims.
SPARE_CODE_PAGES = (1252, 437, 850, 1250, 1251)

TOKEN = re.compile(r'\s+|//[^\n]*|/\*.*?\*/|"(?:[^"]|"")*"|[A-Za-z_]\w*|\S', re.S)
ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}


class Language:
    def __init__(self, name, code_page, language, texts):
        self.name = name            # its file in res/lang/, without .rc
        self.code_page = code_page  # 0: every code page no other row claims
        self.language = language    # (LANG_..., SUBLANG_...)
        self.texts = texts          # key: text
        self.codec = "cp%d" % code_page if code_page else "ascii"
        self.run_code_page = code_page  # a code page that shows it


# The headers the resource compiler reads, for the numbers of the LANG_ and
# SUBLANG_ names.
WINNT_H = "/usr/i686-w64-mingw32/include/winnt.h"


def language_id(language):
    """The LANGID of (LANG_..., SUBLANG_...), as windres computes it."""
    with open(WINNT_H, encoding="latin-1") as f:
        numbers = dict(re.findall(r"#define\s+((?:SUB)?LANG_\w+)\s+(0x[0-9a-fA-F]+)", f.read()))
    return int(numbers[language[0]], 16) | int(numbers[language[1]], 16) << 10


def unquote(token, where):
    body = token[1:-1].replace('""', '"')
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\":
            if body[i + 1:i + 2] not in ESCAPES:
                raise ValueError(f"{where}: escape \\{body[i + 1:i + 2]} is not read here")
            out.append(ESCAPES[body[i + 1]])
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def read_rc(path):
    """((LANG_, SUBLANG_), {key: text}) of one language's resource file."""
    where = os.path.relpath(path)
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    defines, kept = {}, []
    for line in lines:
        m = re.match(r"\s*#\s*define\s+(\w+)\s+(.*)$", line)
        if m:
            defines[m.group(1)] = m.group(2)
        elif not line.lstrip().startswith("#"):
            kept.append(line)
    tokens = [t for t in TOKEN.findall("\n".join(kept))
              if not t.isspace() and not t.startswith("/")]

    def text_at(i):
        """The text that starts at token i (adjacent literals joined, or a
        #define of them) and the index after it."""
        if tokens[i] in defines:
            inner = [t for t in TOKEN.findall(defines[tokens[i]]) if not t.isspace()]
            return "".join(unquote(t, where) for t in inner), i + 1
        parts = []
        while i < len(tokens) and tokens[i].startswith('"'):
            parts.append(unquote(tokens[i], where))
            i += 1
        if not parts:
            raise ValueError(f"{where}: a text expected at {tokens[i]}")
        return "".join(parts), i

    language, texts, controls, i = None, {}, [], 0
    while i < len(tokens):
        t = tokens[i]
        if t == "LANGUAGE":
            language = (tokens[i + 1], tokens[i + 3])
            i += 4
        elif t == "CAPTION":
            texts["dialog caption"], i = text_at(i + 1)
        elif t in CONTROL_WORDS:
            text, i = text_at(i + 1)
            controls.append(text)
        elif t == "STRINGTABLE":
            i = tokens.index("BEGIN", i) + 1
            while tokens[i] != "END":
                if tokens[i] not in STRINGS:
                    raise ValueError(f"{where}: {tokens[i]} is not a text of the program")
                key = STRINGS[tokens[i]][0]
                texts[key], i = text_at(i + 1)
        else:
            i += 1
    if language is None:
        raise ValueError(f"{where}: no LANGUAGE")
    if len(controls) != len(CONTROLS):
        raise ValueError(f"{where}: the dialog has {len(controls)} controls with texts")
    texts.update({key: text for (key, _), text in zip(CONTROLS, controls)})
    missing = [key for key in NAMES if key not in texts]
    if missing:
        raise ValueError(f"{where}: no text for {', '.join(missing)}")
    if texts.pop("dialog caption") != texts["caption"]:
        raise ValueError(f"{where}: the dialog's caption is not the boxes' (IDS_CAPTION)")
    return language, {key: texts[key] for key in NAMES}


def read_table(source_dir):
    """[(code page or 0, (LANG_, SUBLANG_))] of the table of languages."""
    with open(os.path.join(source_dir, "app", "messages.cpp"), encoding="utf-8") as f:
        rows = re.findall(r"\{\s*(\d+|CP_ACP)\s*,\s*MAKELANGID\((\w+),\s*(\w+)\)\s*\}", f.read())
    return [(0 if cp == "CP_ACP" else int(cp), (lang, sub)) for cp, lang, sub in rows]


def languages(source_dir):
    """{name: Language}, in the order of the table of languages; the last is
    the language of every code page that no other row claims."""
    files = {}
    for path in sorted(glob.glob(os.path.join(source_dir, "res", "lang", "*.rc"))):
        language, texts = read_rc(path)
        files[language] = (os.path.basename(path)[:-3], texts)
    table = read_table(source_dir)
    if not table or table[-1][0] != 0 or any(cp == 0 for cp, _ in table[:-1]):
        raise ValueError("app/messages.cpp: the table of languages ends with CP_ACP, once")
    rows = {language for _, language in table}
    for language, (name, _) in files.items():
        if language not in rows:
            raise ValueError(f"res/lang/{name}.rc: {language} has no row in app/messages.cpp")
    out = {}
    for code_page, language in table:
        if language not in files:
            raise ValueError(f"app/messages.cpp: {language} has no file in res/lang/")
        name, texts = files[language]
        lang = Language(name, code_page, language, texts)
        if code_page == 0:
            lang.run_code_page = next(cp for cp in SPARE_CODE_PAGES
                                      if cp not in {c for c, _ in table})
        for key, text in texts.items():
            try:
                text.encode(lang.codec)
            except UnicodeEncodeError:
                raise ValueError(f"res/lang/{name}.rc: {key} does not go into {lang.codec}")
        out[name] = lang
    return out


def narrow(name, data):
    """A std::string of exactly these bytes."""
    chunks = ["".join(f"\\x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    body = "\n    ".join(f'"{c}"' for c in chunks) or '""'
    return f"const std::string k{name}(\n    {body},\n    {len(data)});"


def wide(name, text):
    """A std::wstring of these UTF-16 code units."""
    units = text.encode("utf-16-le")
    codes = [int.from_bytes(units[i:i + 2], "little") for i in range(0, len(units), 2)]
    chunks = ["".join(f"\\x{c:04x}" for c in codes[i:i + 12]) for i in range(0, len(codes), 12)]
    body = "\n    ".join(f'L"{c}"' for c in chunks) or 'L""'
    return f"const std::wstring k{name}(\n    {body},\n    {len(codes)});"


def header(langs):
    out = ["// Generated by tests/support/box_texts.py from res/lang/*.rc and the table of",
           "// languages in app/messages.cpp: edit those, not this file.",
           "#pragma once", "", "#include <windows.h>", "", "#include <string>",
           "#include <vector>", "", '#include "tests/support/leftovers_text.h"', "",
           "namespace lang", "{", ""]
    for lang in langs.values():
        out += [f"namespace {lang.name}", "{", "",
                f"// A code page that shows this language ({lang.codec} texts).",
                f"const UINT kCodePage = {lang.run_code_page};",
                f"const LANGID kLanguage = MAKELANGID({lang.language[0]}, {lang.language[1]});",
                ""]
        for key, text in lang.texts.items():
            out += [f"// {key}", narrow(NAMES[key], text.encode(lang.codec)), ""]
        out += [
            "inline std::string PartlyRemoved(const std::vector<std::string>& items,",
            "                                 unsigned notNamed = 0)",
            "{",
            "    return LeftoversText(kPartlyRemoved, items, notNamed, kPartlyRemovedAdvice, "
            "kItem,",
            "                         kMoreLeftFormat);",
            "}", "",
            "inline std::string NotRemoved(const std::vector<std::string>& items, "
            "unsigned notNamed = 0)",
            "{",
            "    return LeftoversText(kNotRemoved, items, notNamed, kNotRemovedAdvice, kItem,",
            "                         kMoreLeftFormat);",
            "}", "", "namespace wide", "{", ""]
        for key, text in lang.texts.items():
            out += [f"// {key}", wide(NAMES[key], text), ""]
        out += ["} // namespace wide", f"}} // namespace {lang.name}", ""]
    # Every language as data, for the tests that go through them all.
    out += ["// Every language, in the table's order; the last is the language of every",
            "// code page that no other row claims.",
            "struct Texts {",
            "    const char* name; // its file in res/lang/",
            "    UINT codePage;",
            "    LANGID language;",
            "    bool everyOtherCodePage;"]
    out += [f"    const std::string* {NAMES[key][0].lower()}{NAMES[key][1:]};" for key in NAMES]
    out += [f"    const std::wstring* wide{NAMES[key]};" for key in NAMES]
    out += ["};", "", "const Texts kAll[] = {"]
    for lang in langs.values():
        refs = [f"&{lang.name}::k{NAMES[key]}" for key in NAMES]
        refs += [f"&{lang.name}::wide::k{NAMES[key]}" for key in NAMES]
        out += [f'    {{"{lang.name}", {lang.name}::kCodePage, {lang.name}::kLanguage, '
                f'{"true" if lang.code_page == 0 else "false"},',
                "     " + ",\n     ".join(refs) + "},"]
    out += ["};", "", "} // namespace lang", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: box_texts.py SOURCE_DIR HEADER")
    try:
        text = header(languages(sys.argv[1]))
    except ValueError as e:
        sys.exit(str(e))
    # Written only when it changes, so that an edit elsewhere in a file that
    # leaves the header as it was rebuilds nothing.
    try:
        with open(sys.argv[2], encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(sys.argv[2], "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
