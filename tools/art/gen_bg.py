"""Parallax backgrounds, one folder per theme. Layer 0 is the sky, 1 far,
2 middle, 3 near, 4 a ground strip, 5 a front fringe that travels with the
camera. Seaside has no layers 3 and 4. Layers 1-4 tile horizontally."""
import math
from artlib import *

import re

TW = 800   # design tile width; layers are drawn at S times this size
S = 2.5    # design px -> output px (output: 100 px per world unit)
K = 0.5    # stroke widths shrink a little on the way up, so outlines stay fine


def emit(rel, w, h, body, what, notes, defs=""):
    body = re.sub(r'stroke-width="([0-9.]+)"', lambda m: 'stroke-width="%s"' % fmt(float(m.group(1)) * K), body)
    write(rel, w * S, h * S, group(body, transform="scale(%s)" % fmt(S)), what, notes=notes, defs=defs)

THEMES = {
    "school": dict(sky=("#a9dcff", "#e6f6ff", "#fff6e4"), far="#c9c3ee", far2="#b7b0e4", mid="#9fd6a8",
                   near="#7cc795", ground="#f2b48c", accent="#ff9eb5", cloud="#ffffff"),
    "park": dict(sky=("#b6ecd8", "#e9fbef", "#fffbe0"), far="#b7e3b5", far2="#a2d8a6", mid="#7fcb84",
                 near="#62b874", ground="#a8dd7c", accent="#ffd36b", cloud="#ffffff"),
    "seaside": dict(sky=("#ffc9c2", "#ffe6d6", "#c9ecff"), far="#8fd0ee", far2="#a9dff5", mid="#ffe3a8",
                    near="#f7cf86", ground="#f7cf86", accent="#ff8fa3", cloud="#fff8f4"),
    "residential": dict(sky=("#cbb8f2", "#f3d3ea", "#ffe9d6"), far="#b9a6e0", far2="#a894d6", mid="#f4b9c8",
                        near="#9dc9a0", ground="#c9c2d6", accent="#ffcf7a", cloud="#fff4fb"),
}


def edge(c, k=0.55):
    """Outline for a background colour: the ink, pulled towards the colour so
    far layers read softer than the play field."""
    return mix(INK, c, k)


def periodic(x, terms, w=TW):
    return sum(a * math.sin(2 * math.pi * k * x / w + p) for a, k, p in terms)


def ridge(base, terms, fill, stroke, h, w=TW, sw=5):
    pts = [(x, base + periodic(x, terms, w)) for x in range(0, w + 1, 10)]
    d = "M -10 %s " % fmt(h + 10) + " ".join("L %s %s" % (fmt(float(x)), fmt(y)) for x, y in [(-10, pts[0][1])] + pts + [(w + 10, pts[-1][1])])
    d += " L %s %s Z" % (w + 10, fmt(h + 10))
    top = "M -10 %s " % fmt(pts[0][1]) + " ".join("L %s %s" % (fmt(float(x)), fmt(y)) for x, y in pts) + " L %s %s" % (w + 10, fmt(pts[-1][1]))
    return path(d, fill) + (path(top, "none", stroke, sw) if stroke else "")


def wrap(items, w=TW):
    """items: (x, half_extent, fn). Draws each item, plus a copy shifted by
    one tile width when it crosses an edge, so the tile repeats seamlessly."""
    out = []
    for x, he, fn in items:
        out.append(fn(x))
        if x - he < 0:
            out.append(fn(x + w))
        if x + he > w:
            out.append(fn(x - w))
    return "".join(out)


def cloud(x, y, s, fill, shade_c, outline=None):
    puffs = [(-34, 6, 22), (-12, -8, 28), (16, -12, 24), (36, 4, 18), (0, 8, 24)]
    out = []
    if outline:
        out.append("".join(circle(x + px * s, y + py * s, r * s + 2.5, outline) for px, py, r in puffs))
    out.append("".join(circle(x + px * s, y + py * s, r * s, fill) for px, py, r in puffs))
    out.append(ellipse(x, y + 18 * s, 46 * s, 8 * s, shade_c, opacity=0.5))
    return out and "".join(out)


def tree(x, g, s, leaf, trunk="#b98a62", ol=INK, kind="round"):
    out = [rect(x - 6 * s, g - 40 * s, 12 * s, 42 * s, 4 * s, trunk, ol, 3)]
    if kind == "round":
        for px, py, r in ((-18, -52, 22), (16, -56, 24), (0, -78, 26)):
            out.append(circle(x + px * s, g + py * s, r * s + 2.5, ol))
        for px, py, r in ((-18, -52, 22), (16, -56, 24), (0, -78, 26)):
            out.append(circle(x + px * s, g + py * s, r * s, leaf))
        out.append(circle(x - 8 * s, g - 86 * s, 8 * s, PAPER, opacity=0.35))
    elif kind == "pine":
        for i, (w, y0) in enumerate(((36, -34), (30, -58), (22, -80))):
            out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(x - w * s), fmt(g + y0 * s), fmt(x), fmt(g + (y0 - 40) * s),
                                                          fmt(x + w * s), fmt(g + y0 * s)), leaf, ol, 3))
    elif kind == "palm":
        out = [path("M %s %s Q %s %s %s %s" % (fmt(x), fmt(g), fmt(x + 14 * s), fmt(g - 60 * s), fmt(x + 4 * s), fmt(g - 120 * s)),
                    "none", ol, 14 * s), path("M %s %s Q %s %s %s %s" % (fmt(x), fmt(g), fmt(x + 14 * s), fmt(g - 60 * s), fmt(x + 4 * s), fmt(g - 120 * s)),
                                              "none", trunk, 8 * s)]
        for ang in (-150, -110, -60, -20, 20):
            out.append(group(path("M 0 0 Q 30 -22 62 4 Q 30 -6 0 0 Z", leaf, ol, 3),
                             transform="translate(%s %s) rotate(%s) scale(%s)" % (fmt(x + 4 * s), fmt(g - 120 * s), ang + 90 - 90, fmt(s))))
        out.append(circle(x + 4 * s, g - 116 * s, 6 * s, "#b98a62", ol, 2))
    return "".join(out)


def bush(x, g, s, fill, ol):
    puffs = [(-20, -10, 16), (0, -18, 20), (20, -10, 16)]
    return ("".join(circle(x + px * s, g + py * s, r * s + 2.5, ol) for px, py, r in puffs)
            + "".join(circle(x + px * s, g + py * s, r * s, fill) for px, py, r in puffs)
            + rect(x - 36 * s, g - 10 * s, 72 * s, 12 * s, 0, fill))


def house(x, g, w, h, wall, roof, ol, seed=1):
    r = rng(seed)
    out = [rect(x - w / 2, g - h, w, h, 4, wall, ol, 4),
           path("M %s %s L %s %s L %s %s Z" % (fmt(x - w / 2 - 10), fmt(g - h + 2), fmt(x), fmt(g - h - w * 0.45),
                                               fmt(x + w / 2 + 10), fmt(g - h + 2)), roof, ol, 4)]
    out.append(rect(x + w * 0.12, g - h * 0.45, w * 0.22, h * 0.45, 4, shade(roof, -0.1), ol, 3))
    for i in range(2):
        wx = x - w * 0.3 + i * w * 0.0
        out.append(rect(x - w * 0.34, g - h * 0.75, w * 0.26, h * 0.22, 3, "#fff3c4", ol, 3))
    if r() > 0.4:
        out.append(rect(x + w * 0.18, g - h - w * 0.38, 12, 26, 2, shade(wall, -0.1), ol, 3))
    return "".join(out)


def block(x, g, w, h, fill, ol, win="#ffffff", rows=None, cols=None, seed=2, roof=None):
    out = [rect(x - w / 2, g - h, w, h, 6, fill, ol, 4)]
    if roof:
        out.append(rect(x - w / 2 - 4, g - h - 8, w + 8, 14, 5, roof, ol, 4))
    cols = cols or max(2, int(w / 34))
    rows = rows or max(2, int(h / 40))
    cw, rh = w / float(cols), (h - 20) / float(rows)
    for i in range(cols):
        for j in range(rows):
            out.append(rect(x - w / 2 + i * cw + cw * 0.25, g - h + 12 + j * rh + rh * 0.2, cw * 0.5, rh * 0.5, 3, win,
                            opacity=0.85))
    return "".join(out)


def sky(name, t):
    a, b, c = t["sky"]
    # Tall enough for the action view on a 4:3 screen, which sees up to y 25; from y 12 down it
    # shades as the 24 unit sky it grew from, above it stays the top colour.
    defs = lin_grad("sky", 0, 0, 0, 1, [(0, a), (0.4, a), (0.73, b), (1, c)])
    body = rect(0, 0, 200, 4000, 0, "url(#sky)")
    write("bg/%s/layer0.svg" % name, 200, 4000, body, "%s sky (layer 0)" % name, defs=defs,
          notes="tiled draw mode, stretch to level width; place centre at y 8 (covers y -12..28)")


def far(name, t):
    h = 560
    ol = edge(t["far"], 0.72)
    clouds = [(x, 60 * s, lambda xx, y=y, s=s: cloud(xx, y, s, t["cloud"], t["sky"][0])) for x, y, s in
              ((90, 90, 0.9), (330, 50, 0.7), (520, 120, 1.0), (700, 70, 0.75))]
    body = wrap(clouds)
    if name == "seaside":
        body += ridge(360, [(14, 2, 0.3), (8, 5, 1.1)], shade(t["far"], 0.35), None, h)
        body += ridge(378, [(12, 3, 1.0), (6, 7, 0.2)], shade(t["far2"], 0.1), None, h)
        body += rect(-10, 392, TW + 20, 200, 0, t["far"])
        body += path("M -10 392 L %s 392" % (TW + 10), "none", ol, 4)
        for i in range(12):
            x0 = (i * 67) % TW
            body += path("M %s %s q 9 -4 18 0" % (fmt(float(x0)), fmt(415 + (i % 4) * 34)), "none", PAPER, 4, opacity=0.6)
        for x, s in ((180, 1.0), (600, 0.8)):
            body += path("M %s 389 L %s 335 L %s 389 Z" % (fmt(x - 2), fmt(x), fmt(x + 26 * s)), PAPER, ol, 3)
            body += path("M %s 391 L %s 391 L %s 401 L %s 401 Z" % (fmt(x - 14 * s), fmt(x + 28 * s), fmt(x + 22 * s), fmt(x - 8 * s)),
                         t["accent"], ol, 3)
    elif name == "residential":
        body += ridge(330, [(18, 2, 0.5), (9, 5, 2.0)], t["far2"], None, h)
        items = []
        x, i = 20, 0
        while x < TW - 30:
            w = 44 + (i * 17) % 34
            hh = 110 + (i * 53) % 150
            items.append((x + w / 2, w / 2 + 6, lambda xx, w=w, hh=hh: block(xx, h + 4, w, hh, t["far"], ol, shade(t["far"], 0.45))))
            x += w + 10 + (i * 7) % 16
            i += 1
        body += wrap(items)
    else:
        body += ridge(330, [(28, 2, 0.5), (16, 3, 2.0), (7, 7, 1.0)], t["far2"], ol, h, sw=3)
        body += ridge(390, [(20, 3, 1.7), (11, 5, 0.4)], t["far"], ol, h, sw=3)
        items = []
        if name == "school":
            for k, x in enumerate((60, 210, 350, 540, 690)):
                items.append((x, 45, lambda xx, k=k: house(xx, 440 + (k % 2) * 10, 52, 40, shade(t["far"], 0.4),
                                                            shade(t["accent"], 0.2), ol, k)))
        else:
            for k, x in enumerate(range(30, TW, 62)):
                items.append((x, 35, lambda xx, k=k: tree(xx, 430 + (k % 3) * 12, 0.55, shade(t["far"], -0.05),
                                                           shade(t["far"], -0.2), ol, "round" if k % 2 else "pine")))
        body += wrap(items)
    emit("bg/%s/layer1.svg" % name, TW, h, body, "%s far layer (1)" % name,
         "tileable; tiled draw mode; centre at y -2.5 (covers -9.5..4.5)")


def middle(name, t):
    h = 400
    ol = edge(t["mid"], 0.5)
    body = ""
    items = []
    if name == "school":
        body += ridge(250, [(10, 2, 0.3), (6, 5, 1.2)], t["mid"], ol, h)
        for k, x in enumerate((50, 170, 290, 410, 530, 650, 760)):
            items.append((x, 45, lambda xx, k=k: tree(xx, 262, 1.1 + 0.2 * (k % 2), shade(t["mid"], -0.1), "#c9956a", ol)))
        body += wrap(items)
        for x in range(0, TW, 25):
            body += rect(x + 3, 272, 8, 60, 4, PAPER, ol, 2.5)
        body += rect(-10, 286, TW + 20, 7, 3, PAPER, ol, 2.5) + rect(-10, 312, TW + 20, 7, 3, PAPER, ol, 2.5)
        body += rect(-10, 330, TW + 20, 80, 0, shade(t["mid"], -0.05))
        body += path("M -10 330 L %s 330" % (TW + 10), "none", ol, 3)
    elif name == "park":
        body += ridge(230, [(22, 2, 0.3), (10, 3, 1.2)], t["mid"], ol, h)
        for k, x in enumerate(range(40, TW, 100)):
            items.append((x, 50, lambda xx, k=k: tree(xx, 270 + (k % 2) * 16, 1.15 + 0.25 * (k % 3 == 0),
                                                       shade(t["mid"], -0.12 + 0.08 * (k % 2)), "#c9956a", ol,
                                                       "pine" if k % 3 == 1 else "round")))
        body += wrap(items)
        body += rect(-10, 315, TW + 20, 90, 0, shade(t["mid"], 0.1))
        body += path("M -10 315 L %s 315" % (TW + 10), "none", ol, 3)
    elif name == "seaside":
        # beach, palms and huts; this layer reaches the bottom because the
        # seaside has no near or ground layer
        body += ridge(240, [(6, 2, 0.3), (3, 6, 1.2)], "#9fe0f0", None, h)
        for i in range(14):
            body += path("M %s %s q 11 -5 22 0" % (fmt(float((i * 57) % TW)), fmt(252 + (i % 3) * 8)), "none", PAPER, 4, opacity=0.8)
        body += ridge(290, [(7, 3, 0.3), (3, 8, 1.2)], t["mid"], ol, h)
        for k, x in enumerate((70, 300, 520, 740)):
            items.append((x, 55, lambda xx, k=k: tree(xx, 300 + (k % 2) * 6, 1.0, "#7fcb84", "#c9956a", ol, "palm")))
        items.append((420, 36, lambda xx: line(xx, 250, xx, 330, ol, 4) + path("M %s 268 Q %s 236 %s 268 Z" % (fmt(xx - 36), fmt(xx), fmt(xx + 36)),
                                          t["accent"], ol, 3)))
        items.append((190, 30, lambda xx: ellipse(xx, 335, 24, 7, "#ff8fa3", ol, 3) + ellipse(xx, 335, 9, 3, PAPER)))
        items.append((640, 30, lambda xx: path("M %s 340 q 15 -22 30 0 Z" % fmt(xx - 15), "#ffd36b", ol, 3)))
        body += wrap(items)
        for k, x in enumerate(range(14, TW, 46)):
            body += circle(x, 360 + (k % 3) * 12, 2.4, shade(t["mid"], -0.15))
    else:  # residential
        body += ridge(250, [(6, 2, 0.3)], shade(t["mid"], 0.3), None, h)
        pal = [("#fff0e0", "#f08a9b"), ("#e7f4ff", "#7fb2e8"), ("#fff5c9", "#f2a25c"), ("#f0e8ff", "#a88be0")]
        for k, x in enumerate(range(60, TW, 135)):
            wall, roof = pal[k % 4]
            items.append((x, 62, lambda xx, wall=wall, roof=roof, k=k: house(xx, 330, 86 + (k % 2) * 14, 76 + (k % 3) * 12,
                                                                             wall, roof, ol, k)))
        body += wrap(items)
        body += rect(-10, 330, TW + 20, 80, 0, shade(t["near"], 0.1))
        body += path("M -10 330 L %s 330" % (TW + 10), "none", ol, 3)
    emit("bg/%s/layer2.svg" % name, TW, h, body, "%s middle layer (2)" % name,
         "tileable; tiled draw mode; centre at y -5 (covers -10..0)")


def near(name, t):
    h = 240
    ol = edge(t["near"], 0.4)
    items = []
    body = ""
    g = 205
    if name == "school":
        for k, x in enumerate(range(40, TW, 90)):
            items.append((x, 45, lambda xx, k=k: bush(xx, g, 1.0 + 0.25 * (k % 2), t["near"], ol)))
        for x in (150, 520):
            items.append((x, 26, lambda xx: rect(xx - 4, 130, 8, 80, 4, "#b98a62", ol, 2.5)
                          + rect(xx - 24, 120, 48, 30, 7, "#5b8f6e", ol, 3)
                          + chalk_stroke("M %s 130 l 16 0 M %s 138 l 26 0" % (fmt(xx - 16), fmt(xx - 16)), PAPER, 2.5, seed=int(xx))))
    elif name == "park":
        for k, x in enumerate(range(30, TW, 75)):
            items.append((x, 40, lambda xx, k=k: bush(xx, g, 0.9 + 0.3 * (k % 2), shade(t["near"], 0.05 * (k % 3)), ol)
                          + circle(xx - 8, g - 18, 4, t["accent"], ol, 1.6) + circle(xx + 11, g - 12, 4, "#ff9eb5", ol, 1.6)))
        for x in (230, 610):
            items.append((x, 40, lambda xx: rect(xx - 36, g - 22, 72, 9, 4, "#c9956a", ol, 2.5)
                          + rect(xx - 36, g - 40, 72, 8, 4, "#c9956a", ol, 2.5)
                          + line(xx - 28, g - 13, xx - 28, g + 2, ol, 4) + line(xx + 28, g - 13, xx + 28, g + 2, ol, 4)))
    else:  # residential: hedges, lamps and a low wall
        body += rect(-10, g - 24, TW + 20, 26, 0, "#e9e2f2") + path("M -10 %s L %s %s" % (g - 24, TW + 10, g - 24), "none", ol, 3)
        for x in range(0, TW, 50):
            body += line(x, g - 24, x, g, shade("#e9e2f2", -0.15), 2.5)
        for k, x in enumerate(range(50, TW, 100)):
            items.append((x, 50, lambda xx, k=k: bush(xx, g - 16, 1.0, t["near"], ol)))
        for x in (120, 470):
            items.append((x, 22, lambda xx: rect(xx - 3, 70, 6, 140, 3, "#8a86a8", ol, 2.5)
                          + circle(xx, 66, 20, "#fff3b0", opacity=0.35) + circle(xx, 66, 11, "#fff3b0", ol, 3)))
    body = body + wrap(items)
    body += rect(-10, g, TW + 20, 50, 0, shade(t["near"], -0.05))
    body += path("M -10 %s L %s %s" % (g, TW + 10, g), "none", ol, 3)
    emit("bg/%s/layer3.svg" % name, TW, h, body, "%s near layer (3)" % name,
         "tileable; tiled draw mode; centre at y -5.9 (covers -8.9..-2.9; bushes stand on y -8, the top of layer 4)")


def ground(name, t):
    w, h = 400, 100
    ol = edge(t["ground"], 0.4)
    body = rect(-10, 12, w + 20, h, 0, t["ground"]) + path("M -10 12 L %s 12" % (w + 10), "none", ol, 4)
    if name == "school":
        for y in (38, 62, 86):
            body += chalk_stroke("M -10 %s L %s %s" % (y, w + 10, y), PAPER, 3, seed=y)
        for x in range(0, w, 100):
            body += chalk_stroke("M %s 42 l 0 16" % (x + 30), PAPER, 2.5, seed=x + 3)
    elif name == "park":
        body += rect(-10, 44, w + 20, 30, 0, "#f1d9a8") + path("M -10 44 L %s 44 M -10 74 L %s 74" % (w + 10, w + 10), "none", ol, 3)
        for x in range(10, w, 25):
            body += path("M %s 14 q 2 -10 4 0 q 2 -12 5 0" % x, "#8fd68a", ol, 2)
        for x in range(20, w, 50):
            body += ellipse(x, 59, 7, 3.5, shade("#f1d9a8", -0.1))
    else:
        body += rect(-10, 12, w + 20, 20, 0, "#e9e2f2") + path("M -10 32 L %s 32" % (w + 10), "none", ol, 3)
        for x in range(0, w, 50):
            body += line(x, 12, x, 32, shade("#e9e2f2", -0.15), 2.5)
        for x in range(20, w, 100):
            body += rect(x, 64, 50, 6, 3, "#fff6d6", opacity=0.9)
    emit("bg/%s/layer4.svg" % name, w, h, body, "%s ground strip (layer 4)" % name,
         "tileable; tiled draw mode; centre at y -9.25 (covers -10.5..-8)")


def front(name, t):
    w, h = 1600, 128
    ol = edge(t["near"], 0.3)
    body = ""
    # Every pattern repeats a whole number of times across the width, so that the fringe tiles
    # seamlessly when a wide view needs more than one.
    if name == "seaside":
        body += ridge(88, [(6, 6, 0.3), (3, 15, 1.0)], "#ffe6b8", ol, h, w=w)
        for x in range(30, w, 100):
            body += path("M %s 104 l 6 -6 l 6 6 l -6 6 Z" % x, "#ff8fa3", ol, 2)
            body += circle(x + 50, 112, 4, PAPER, ol, 2)
    else:
        leaf = {"school": t["near"], "park": shade(t["near"], -0.1), "residential": t["near"]}[name]
        for k, x in enumerate(range(0, w + 80, 80)):
            s = 0.65 + 0.2 * (k % 4 == 0)
            body += bush(x, 134, s, shade(leaf, -0.05 * (k % 2)), ol)
        if name == "park":
            for x in range(40, w, 100):
                body += circle(x, 104, 4, t["accent"], ol, 1.6) + circle(x, 104, 1.5, "#ff8fa3")
    emit("bg/%s/layer5.svg" % name, w, h, body, "%s front fringe (layer 5)" % name,
         "moves with the camera; tileable, tiled draw mode sized to the view; centre at y -9.2 (bottom edge of view)")


def soil(name, t):
    # Under the front fringe, down past the bottom of the tallest view (4:3): plain earth with a
    # scatter of pebbles, so that no screen shape shows the clear colour under the ground.
    w, h = 400, 480
    base = "#ffe6b8" if name == "seaside" else t["ground"]
    fill = shade(base, -0.12)
    body = rect(-10, 0, w + 20, h, 0, fill)
    for k, x in enumerate(range(40, w, 200)):
        for j, y in enumerate(range(60, h, 200)):
            body += ellipse(x + 100 * (j % 2), y, 9, 5, shade(fill, -0.12))
    emit("bg/%s/soil.svg" % name, w, h, body, "%s earth under the front fringe" % name,
         "moves with the camera under layer 5; tileable, tiled draw mode sized to the view; top at y -10.3")


def all():
    for name, t in THEMES.items():
        soil(name, t)
        sky(name, t)
        far(name, t)
        middle(name, t)
        if name != "seaside":
            near(name, t)
            ground(name, t)
        front(name, t)
