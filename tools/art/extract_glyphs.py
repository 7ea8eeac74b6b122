#!/usr/bin/env python3
"""Dump Comfortaa Bold outlines (printable ASCII) as SVG path data, so the art
generator can set text as paths without needing fontTools itself.
Comfortaa is under the SIL Open Font License 1.1.
Run with a python3 that has fontTools (Debian: python3-fonttools)."""
import json, sys
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
out = sys.argv[1] if len(sys.argv) > 1 else "comfortaa_bold_glyphs.json"
font = TTFont(FONT)
gs = font.getGlyphSet()
cmap = font.getBestCmap()
data = {"unitsPerEm": font["head"].unitsPerEm,
        "ascender": font["hhea"].ascent, "descender": font["hhea"].descent,
        "glyphs": {}}
for code in list(range(32, 127)) + [0x2605, 0x2026, 0x2019]:
    name = cmap.get(code)
    if not name:
        continue
    pen = SVGPathPen(gs)
    gs[name].draw(pen)
    data["glyphs"][chr(code)] = {"adv": gs[name].width, "d": pen.getCommands()}
kern = {}
with open(out, "w") as f:
    json.dump(data, f, separators=(",", ":"))
print(len(data["glyphs"]), "glyphs ->", out)
