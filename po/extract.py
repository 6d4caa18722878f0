#!/usr/bin/env python3
"""Writes the template of the game's player texts (po/nullgrid.pot by default) from src/.

A player text is a literal handed to one of the places that show text to the player: console
answers (consolePrint, consoleNote), a window's print, a tip (showTip), ng::tr, or marked with N_
where it is kept for later. The application log is never translated: its calls (gLog.print) are
left out. Texts without a word (a bare "%s", a line break) need no translation and are left out.

  po/extract.py [SOURCE_ROOT] [OUT.pot]

A translator then makes or refreshes a language's file from the template:
  msginit --no-translator -l xx -i po/nullgrid.pot -o po/xx.po     (a new language)
  msgmerge --update --no-wrap po/xx.po po/nullgrid.pot             (texts added since)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

KEYWORDS = ["consolePrint", "consoleNote", "print", "showTip", "tr", "N_"]
FORMATTED = ["consolePrint", "consoleNote", "print"]
CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcspn%]")


def has_words(msgid):
    return re.search(r"[A-Za-z]", CONVERSION.sub("", msgid)) is not None


ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "\\": "\\", '"': '"'}


def unquote(lines):
    """The text of a catalogue's string lines (msgid "..." and the lines continuing it)."""
    return "".join(re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)),
                          l[l.index('"') + 1:l.rindex('"')]) for l in lines)


def entries(text):
    """The template's entries as lists of lines, the header first."""
    return [block.splitlines() for block in text.strip().split("\n\n")]


def msgid_of(block):
    lines, taking = [], False
    for l in block:
        if l.startswith("msgid "):
            taking = True
        elif l.startswith("msgstr"):
            break
        if taking:
            lines.append(l)
    return unquote(lines) if lines else None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "po", "nullgrid.pot")
    main_into(root, out)


def main_into(root, out):
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for folder, _, names in os.walk(os.path.join(root, "src")):
            for n in names:
                if n.endswith((".cpp", ".h")):
                    rel = os.path.relpath(os.path.join(folder, n), root)
                    files.append(rel)
        files.sort()
        for rel in files:
            os.makedirs(os.path.join(tmp, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), encoding="utf-8") as f:
                code = f.read()
            # Same lines, so the template's references stay right.
            code = code.replace("gLog.print(", "gLog.logLine(")
            with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                f.write(code)
        args = ["xgettext", "--from-code=UTF-8", "--language=C++", "--no-wrap", "--sort-by-file",
                "--package-name=nullgrid", "-k", "-o", "-"]
        args += ["--keyword=" + k for k in KEYWORDS]
        args += ["--flag=%s:1:c-format" % k for k in FORMATTED]
        args += ["--flag=tr:1:pass-c-format"]
        pot = subprocess.run(args + files, cwd=tmp, check=True, capture_output=True,
                             text=True).stdout
    blocks = entries(pot)
    kept = [blocks[0]] + [b for b in blocks[1:] if has_words(msgid_of(b) or "")]
    # The date changes every run; a template that says the same should read the same.
    kept[0] = [l for l in kept[0] if not l.startswith('"POT-Creation-Date:')]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n\n".join("\n".join(b) for b in kept) + "\n")


if __name__ == "__main__":
    main()
