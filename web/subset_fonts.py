#!/usr/bin/env python3
"""Writes the fonts for the browser's site, cut down to the characters the game can show.

Usage: subset_fonts.py OUT_DIR FONT... --texts PATH... [--depfile FILE]

The font atlas (src/engine/ui/font.cpp) rasterises printable ASCII, Latin-1 and a few
typographic marks, and draws a question mark for anything else; every font keeps exactly those,
with any other character found in the game's texts (the files and folders under --texts) added
so that a text that needs one shows it. Outlines only: the atlas reads no hinting. --depfile
names the texts read, for the build to know when to cut the fonts again.
"""

import argparse
import re
import sys
from pathlib import Path

from fontTools import subset

# What the atlas holds: printable ASCII, Latin-1, and its marks (dashes, quotes, bullet,
# ellipsis, euro, check mark).
ATLAS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2713}
TEXT_SUFFIXES = {".cpp", ".hpp", ".json", ".scn"}
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def text_files(paths):
    for root in paths:
        yield from [root] if root.is_file() else sorted(p for p in root.rglob("*") if p.suffix in TEXT_SUFFIXES)


def characters_in(files):
    found = set()
    for file in files:
        for text in STRING.findall(file.read_text(encoding="utf-8")):
            found.update(ord(c) for c in text if ord(c) >= 0x80)
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir", type=Path)
    parser.add_argument("fonts", nargs="+", type=Path)
    parser.add_argument("--texts", nargs="+", type=Path, required=True)
    parser.add_argument("--depfile", type=Path)
    args = parser.parse_args(argv)

    texts = list(text_files(args.texts))
    codepoints = ATLAS | characters_in(texts)
    args.out_dir.mkdir(parents=True, exist_ok=True)
    for font in args.fonts:
        options = subset.Options()
        options.hinting = False
        options.layout_features = ["kern"]
        options.legacy_kern = True  # the atlas reads kerning from the old table
        options.notdef_outline = True
        options.name_IDs = ["*"]  # the licence travels with the font
        options.drop_tables += ["FFTM", "MATH"]
        loaded = subset.load_font(str(font), options)
        missing = sorted(c for c in codepoints - ATLAS if c not in loaded.getBestCmap())
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(loaded)
        out = args.out_dir / font.name
        subset.save_font(loaded, str(out), options)
        note = f"; not in the font: {', '.join(f'U+{c:04X}' for c in missing)}" if missing else ""
        print(f"{font.name}: {font.stat().st_size} -> {out.stat().st_size} bytes{note}")
    if args.depfile:
        outs = " ".join(str(args.out_dir / f.name).replace(" ", "\\ ") for f in args.fonts)
        ins = " ".join(str(t.resolve()).replace(" ", "\\ ") for t in texts)
        args.depfile.write_text(f"{outs}: {ins}\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
