#!/usr/bin/env python3
"""Every catalogue of the game's texts (po/*.po, English so far) against the code and the fonts.

  check-catalogue.py SOURCE_ROOT

Fails when msgfmt --check finds a fault in a catalogue or counts a message fuzzy or untranslated,
when a player text the code shows (po/extract.py) has no translation in it, or when a translation
holds a character the console's bitmap font has no glyph for (the menu faces draw all of
printable ASCII, the bitmap font less).
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile

root = sys.argv[1]
catalogues = sorted(glob.glob(os.path.join(root, "po", "*.po")))
sys.path.insert(0, os.path.join(root, "po"))
sys.dont_write_bytecode = True  # nothing of the check lands in the source tree
import extract  # noqa: E402

faults = []


def translations(text):
    """msgid -> (msgstr, fuzzy) of a catalogue."""
    out = {}
    for block in extract.entries(text):
        msgid = extract.msgid_of(block)
        if not msgid:
            continue
        fuzzy = any(l.startswith("#,") and "fuzzy" in l for l in block)
        at = next(i for i, l in enumerate(block) if l.startswith("msgstr"))
        out[msgid] = (extract.unquote(block[at:]), fuzzy)
    return out


# The bitmap font: a 16 x 16 grid of 16-pixel cells, one per byte; a cell without a lit pixel
# draws nothing.
with open(os.path.join(root, "data", "zem-graphics", "qofont-1.bmp"), "rb") as f:
    bmp = f.read()
offset = struct.unpack_from("<I", bmp, 10)[0]
width, height, _, bits = struct.unpack_from("<iiHH", bmp, 18)
assert (width, abs(height), bits) == (256, 256, 24), "the font picture changed its form"
stride = (width * 3 + 3) & ~3


def lit(x, y):
    row = y if height < 0 else height - 1 - y
    p = offset + row * stride + x * 3
    return any(b > 64 for b in bmp[p:p + 3])


def drawn(c):
    cx, cy = (c % 16) * 16, (c // 16) * 16
    return any(lit(cx + x, cy + y) for y in range(16) for x in range(16))


glyphs = {c for c in range(256) if drawn(c)}
with tempfile.TemporaryDirectory() as tmp:
    pot = os.path.join(tmp, "nullgrid.pot")
    extract.main_into(root, pot)
    with open(pot, encoding="utf-8") as f:
        wanted = translations(f.read())

for po in catalogues:
    name = os.path.relpath(po, root)
    stats = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, po],
                           capture_output=True, text=True)
    summary = stats.stderr.strip()
    if stats.returncode != 0:
        faults.append(name + ": msgfmt --check:\n" + summary)
    elif not re.fullmatch(r"\d+ translated messages?\.", summary.splitlines()[-1]):
        faults.append(name + " is not wholly translated: " + summary)
    with open(po, encoding="utf-8") as f:
        translated = translations(f.read())
    for msgid in wanted:
        msgstr, fuzzy = translated.get(msgid, ("", False))
        if not msgstr or fuzzy:
            faults.append("%s: no translation of %r (po/extract.py, then msgmerge)" % (name, msgid))
    for msgid, (msgstr, _) in translated.items():
        for ch in msgstr:
            if ch in "\n ":
                continue
            if ord(ch) > 126 or ord(ch) < 32 or ord(ch) not in glyphs:
                faults.append("%s: %r: the fonts cannot draw %r" % (name, msgstr, ch))
    print("%s: %d texts, %d player texts in the code" % (name, len(translated), len(wanted)))

if not catalogues:
    faults.append("no catalogue in po/")
for f in faults:
    print(f)
print("%d faults" % len(faults))
sys.exit(1 if faults else 0)
