"""Shared helpers for the Chalkdash art generator: SVG files, colours, text as
paths (Comfortaa Bold outlines, SIL OFL 1.1) and the manifest.

Everything emitted stays inside what NanoSVG (SDL2_image's SVG loader) draws:
paths, basic shapes, groups with transforms, fill/stroke/opacity and linear or
radial gradients. No text, filters, masks, clip paths, <use>, CSS or images."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "art")

INK = "#3a2e4d"        # the one outline colour used everywhere
PAPER = "#fffaf2"      # warm white for highlights and chalk
CHALK = "#f7f4ec"

MANIFEST = []          # (file, what, size, pivot, notes)


def fmt(v):
    """Short number formatting keeps files small."""
    if isinstance(v, float):
        a = abs(v)
        s = (("%.1f" if a >= 100 else "%.2f" if a >= 1 else "%.4f") % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def svg_doc(w, h, body, defs=""):
    d = "<defs>%s</defs>\n" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
            'viewBox="0 0 %s %s">\n%s%s\n</svg>\n' % (fmt(w), fmt(h), fmt(w), fmt(h), d, body))


def write(rel, w, h, body, what, kind="world", pivot="centre", notes="", defs=""):
    """kind 'world': 100 px per world unit; kind 'ui': reference pixels."""
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = svg_doc(w, h, body, defs)
    for bad in ("<text", "<use", "<style", "filter=", "mask=", "clip-path", "<image", "class="):
        assert bad not in text, (rel, bad)
    with open(path, "w") as f:
        f.write(text)
    if kind == "world":
        size = "%s x %s u" % (fmt(w / 100.0), fmt(h / 100.0))
    else:
        size = "%s x %s px" % (fmt(w), fmt(h))
    MANIFEST.append((rel, what, size, pivot, notes))


# ---------------------------------------------------------------- colours

def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def shade(c, t):
    """t < 0 darkens towards ink, t > 0 lightens towards white."""
    return mix(c, "#2a2238", -t) if t < 0 else mix(c, "#ffffff", t)


# ---------------------------------------------------------------- shapes

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fmt(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def path(d, fill="none", stroke=None, sw=None, **kw):
    return '<path d="%s" %s/>' % (d, attrs(fill=fill, stroke=stroke, stroke_width=sw,
                                           stroke_linejoin="round" if stroke else None,
                                           stroke_linecap="round" if stroke else None, **kw))


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return '<circle %s/>' % attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return '<ellipse %s/>' % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                                   stroke_width=sw, **kw)


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    return '<rect %s/>' % attrs(x=x, y=y, width=w, height=h, rx=rx if rx else None,
                                fill=fill, stroke=stroke, stroke_width=sw,
                                stroke_linejoin="round" if stroke else None, **kw)


def line(x1, y1, x2, y2, stroke=INK, sw=4, **kw):
    return '<line %s/>' % attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                                stroke_linecap="round", **kw)


def poly(points, fill="none", stroke=None, sw=None, closed=True, **kw):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points)
    return path(d + (" Z" if closed else ""), fill, stroke, sw, **kw)


def group(body, transform=None, **kw):
    return '<g %s>%s</g>' % (attrs(transform=transform, **kw), body)


def _gc(v, units):
    # NanoSVG only maps bounding-box gradient coordinates given in percent
    return (fmt(v * 100.0) + "%") if units == "objectBoundingBox" else fmt(v)


def lin_grad(gid, x1, y1, x2, y2, stops, units="objectBoundingBox"):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        fmt(o), c, (' stop-opacity="%s"' % fmt(op)) if op is not None else "")
        for o, c, op in [(st + (None,))[:3] for st in stops])
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">%s'
            '</linearGradient>' % (gid, _gc(x1, units), _gc(y1, units), _gc(x2, units), _gc(y2, units), units, s))


def rad_grad(gid, cx, cy, r, stops, units="objectBoundingBox"):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        fmt(o), c, (' stop-opacity="%s"' % fmt(op)) if op is not None else "")
        for o, c, op in [(st + (None,))[:3] for st in stops])
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="%s">%s'
            '</radialGradient>' % (gid, _gc(cx, units), _gc(cy, units), _gc(r, units), units, s))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_star(cx, cy, r, fill, stroke=INK, sw=None, inner=0.5):
    """A five-point star with softened corners (stroke-linejoin round)."""
    sw = sw if sw is not None else r * 0.16
    return poly(star_points(cx, cy, r, r * inner), fill, stroke, sw)


def rng(seed):
    """Tiny deterministic generator so output does not change between runs."""
    state = [seed * 2654435761 % 4294967296 or 1]

    def nxt(a=0.0, b=1.0):
        x = state[0]
        x ^= (x << 13) & 0xffffffff
        x ^= x >> 17
        x ^= (x << 5) & 0xffffffff
        state[0] = x & 0xffffffff
        return a + (b - a) * (state[0] / 4294967296.0)
    return nxt


def chalk_stroke(d, colour, sw, seed=1, passes=3):
    """A hand-drawn chalk line: a soft wide pass plus a few thin, broken,
    slightly shifted passes on top."""
    r = rng(seed)
    out = [path(d, "none", colour, sw, opacity=0.55)]
    for i in range(passes):
        dx, dy = r(-sw * 0.18, sw * 0.18), r(-sw * 0.18, sw * 0.18)
        dash = "%s %s" % (fmt(r(sw * 2, sw * 6)), fmt(r(sw * 0.2, sw * 0.9)))
        out.append(group(path(d, "none", colour, sw * r(0.45, 0.7), stroke_dasharray=dash,
                              opacity=0.8), transform="translate(%s %s)" % (fmt(dx), fmt(dy))))
    return "".join(out)


# ---------------------------------------------------------------- text

_FONT = None


def _font():
    global _FONT
    if _FONT is None:
        with open(os.path.join(HERE, "comfortaa_bold_glyphs.json")) as f:
            _FONT = json.load(f)
    return _FONT


def text_width(s, size, track=0.0):
    f = _font()
    k = size / float(f["unitsPerEm"])
    w = sum(f["glyphs"].get(ch, f["glyphs"]["?"])["adv"] for ch in s)
    return w * k + track * size * max(0, len(s) - 1)


def text(s, x, y, size, fill=PAPER, stroke=INK, sw=None, anchor="middle", track=0.0,
         shadow=None, rotate=0):
    """Text as paths. (x, y) is the baseline point at the anchor. sw is the
    outline width in output pixels (drawn behind the fill)."""
    f = _font()
    k = size / float(f["unitsPerEm"])
    total = text_width(s, size, track)
    x0 = {"start": 0, "middle": -total / 2.0, "end": -total}[anchor]
    glyphs = []
    pen = 0.0
    for ch in s:
        g = f["glyphs"].get(ch, f["glyphs"]["?"])
        if g["d"]:
            glyphs.append((pen, g["d"]))
        pen += g["adv"] + track * size / k
    def layer(paint):
        return "".join('<path transform="translate(%s 0)" d="%s" %s/>' % (fmt(px), d, paint)
                       for px, d in glyphs)
    def tr(dy=0.0):
        t = "translate(%s %s)" % (fmt(float(x)), fmt(float(y) + dy))
        if rotate:
            t += " rotate(%s)" % fmt(rotate)
        if x0:
            t += " translate(%s 0)" % fmt(x0)
        return t + " scale(%s %s)" % (fmt(k), fmt(-k))
    parts = []
    if shadow:
        parts.append(group(layer('fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"'
                                 % (shadow, shadow, fmt((sw or 0) / k))), transform=tr(size * 0.08)))
    if stroke and sw:
        parts.append(group(layer('fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"'
                                 % (stroke, stroke, fmt(sw / k))), transform=tr()))
    parts.append(group(layer('fill="%s"' % fill), transform=tr()))
    return "".join(parts)


def write_manifest():
    rows = sorted(MANIFEST)
    return "\n".join("| %s | %s | %s | %s | %s |" % r for r in rows)


def write_readme():
    head = open(os.path.join(HERE, "README_head.md")).read()
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write(head)
        f.write("\n| file | what | size | pivot | notes |\n|---|---|---|---|---|\n")
        f.write(write_manifest() + "\n")
