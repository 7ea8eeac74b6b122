"""Character pictures (icons, results faces, bomb overlays), distraction
objects, tutorial pages, reward images and landmarks."""
import math
from artlib import *
import creatures as C
from gen_ui import ui, BTN, GOLD, CREAM, chalk_piece, pod_mini

# ---------------------------------------------------------------- distraction objects (100x100 space)


def _apple_cake():
    return (path("M 18 62 L 82 62 L 78 86 L 22 86 Z", "#fff1e0", INK, 5) + path("M 14 62 Q 50 40 86 62 Z", "#ff9ec4", INK, 5)
            + circle(50, 40, 10, "#ff5f6a", INK, 4) + path("M 50 30 q 4 -8 10 -8", "none", INK, 3))


DISTRACTIONS = {
    "tovia": _apple_cake,
    "bellun": lambda: (path("M 24 40 Q 18 88 50 88 Q 82 88 76 40 Z", "#f2a93b", INK, 5) + rect(20, 32, 60, 12, 6, "#c97a2b", INK, 5)
                       + path("M 30 44 q 6 16 12 0 q 6 12 14 0", GOLD, INK, 3) + text("HONEY", 50, 72, 13, PAPER, None)),
    "corvi": lambda: (poly([(50, 14), (80, 40), (50, 88), (20, 40)], "#8ff0ff", INK, 5) + poly([(50, 14), (62, 40), (50, 88), (38, 40)], "#c9fbff")
                      + line(20, 40, 80, 40, INK, 4)),
    "dalwen": lambda: (path("M 20 80 Q 30 20 80 18 Q 76 70 20 80 Z", "#8fe08a", INK, 5) + path("M 22 78 Q 46 50 74 24", "none", INK, 4)),
    "fio": lambda: ("".join(ellipse(50 + 24 * math.cos(math.radians(a)), 46 + 24 * math.sin(math.radians(a)), 12, 7, GOLD, INK, 3,
                                    transform="rotate(%d %s %s)" % (a, fmt(50 + 24 * math.cos(math.radians(a))), fmt(46 + 24 * math.sin(math.radians(a)))))
                            for a in range(0, 360, 45)) + circle(50, 46, 16, "#a8683a", INK, 4) + line(50, 62, 50, 92, "#5cb85c", 6)),
    "gilla": lambda: (path("M 20 76 Q 14 30 50 18 Q 86 30 80 76 Z", "#ffd3e6", INK, 5)
                      + "".join(line(50, 76, x, 30, "#ff9ec4", 4) for x in (28, 40, 50, 60, 72)) + rect(36, 72, 28, 14, 6, "#ffd3e6", INK, 4)),
    "hanvi": lambda: (path("M 34 30 L 66 30 L 52 90 Z", "#ff9a3c", INK, 5) + path("M 40 30 q -8 -16 4 -20 M 50 30 q 0 -18 8 -20 M 58 30 q 10 -14 14 -8",
                                                                                  "none", "#5cb85c", 6)
                      + line(42, 44, 54, 46, INK, 3) + line(46, 60, 56, 62, INK, 3)),
    "iolet": lambda: (circle(50, 54, 30, "#fff3b0", opacity=0.6) + rect(34, 30, 32, 46, 12, "#fff3b0", INK, 5)
                      + rect(30, 22, 40, 10, 5, "#8a86a8", INK, 4) + rect(30, 74, 40, 10, 5, "#8a86a8", INK, 4) + circle(50, 52, 8, "#ffd84f")),
    "nivri": lambda: (circle(50, 46, 30, "#e4f7ff", INK, 5) + path("M 24 78 L 76 78 L 70 90 L 30 90 Z", "#b98a62", INK, 5)
                      + group(C.figure(C.RELEASED, "happy", front=True), transform="translate(50 66) scale(0.32)")
                      + circle(38, 32, 3, PAPER) + circle(62, 40, 2, PAPER)),
    "orlu": lambda: (rect(18, 64, 64, 18, 4, "#8cc8ff", INK, 5) + rect(22, 46, 58, 18, 4, "#ff9ec4", INK, 5) + rect(26, 28, 50, 18, 4, "#7fd8a6", INK, 5)
                     + line(30, 37, 66, 37, PAPER, 3) + line(28, 55, 70, 55, PAPER, 3) + line(26, 73, 74, 73, PAPER, 3)),
    "pelwin": lambda: (path("M 16 50 Q 40 26 70 50 Q 40 74 16 50 Z", "#8cc8ff", INK, 5) + path("M 70 50 L 88 36 L 88 64 Z", "#8cc8ff", INK, 5)
                       + circle(30, 46, 4, INK) + path("M 44 40 q 6 10 0 20", "none", INK, 3)),
    "quesse": lambda: (rect(16, 44, 68, 42, 8, "#c9956a", INK, 5) + path("M 16 46 Q 50 14 84 46 Z", "#e0ad78", INK, 5)
                       + rect(44, 40, 12, 16, 3, GOLD, INK, 3) + circle(30, 30, 4, GOLD, INK, 2) + circle(70, 26, 5, "#8ff0ff", INK, 2)),
}


def distraction(key):
    out = []
    for i, (r, op) in enumerate(((66, 0.25), (52, 0.35), (38, 0.45))):
        out.append(circle(70, 70, r, "#b9a0ff", opacity=op * 0.6))
    # hypnotic swirl
    d = "M 70 70 " + " ".join("L %s %s" % (fmt(70 + math.cos(a / 6.0) * a * 0.9), fmt(70 + math.sin(a / 6.0) * a * 0.9)) for a in range(2, 68, 2))
    out.append(path(d, "none", PAPER, 4, opacity=0.6))
    out.append(group(DISTRACTIONS[key](), transform="translate(25 22) scale(0.9)"))
    for x, y in ((20, 30), (118, 40), (110, 118)):
        out.append(round_star(x, y, 7, GOLD, INK, 2))
    return "".join(out)


# ---------------------------------------------------------------- character pictures

def portrait(ch, pose, extra_back="", extra_front="", size=520, scale=3.4, bg=True):
    c = size / 2.0
    out = []
    if bg:
        out.append(circle(c, c, c - 14, shade(ch.body, 0.72), INK, 6))
        out.append(circle(c, c, c - 34, "none", shade(ch.body, 0.45), 6, stroke_dasharray="16 14"))
    out.append(extra_back)
    out.append(ellipse(c, size * 0.86, 110 * scale / 3.4, 14 * scale / 3.4, INK, opacity=0.15))
    out.append(group(C.figure(ch, pose, front=True), transform="translate(%s %s) scale(%s)" % (fmt(c), fmt(size * 0.86), fmt(scale))))
    out.append(extra_front)
    return "".join(out)


def sparkles(cx, cy, r, n, seed, colour=GOLD):
    rr = rng(seed)
    out = []
    for i in range(n):
        a = math.radians(i * 360.0 / n + rr(-15, 15))
        d = r * rr(0.8, 1.05)
        out.append(round_star(cx + math.cos(a) * d, cy + math.sin(a) * d, rr(12, 22), colour, INK, 3))
    return "".join(out)


def rain_cloud(cx, cy):
    out = [circle(cx + x, cy + y, r, "#d9e2f2", INK, 5) for x, y, r in ((-40, 0, 28), (0, -14, 36), (40, 0, 28))]
    out += [circle(cx + x, cy + y, r, "#d9e2f2") for x, y, r in ((-40, 0, 25), (0, -14, 33), (40, 0, 25))]
    out.append(rect(cx - 60, cy - 4, 120, 30, 14, "#d9e2f2"))
    out.append(path("M %s %s L %s %s" % (fmt(cx - 64), fmt(cy + 26), fmt(cx + 64), fmt(cy + 26)), "none", INK, 5))
    for x in (-36, 0, 36):
        out.append(path("M %s %s q -6 12 0 16 q 6 -4 0 -16 Z" % (fmt(cx + x), fmt(cy + 40)), "#8fd3ff", INK, 3))
    return "".join(out)


def character_pictures():
    for name in C.NAMES:
        ch = C.char(name)
        key = name.lower()
        body = circle(64, 64, 59, ch.body, INK, 5) + circle(64, 64, 51, shade(ch.body, 0.75), INK, 3)
        body += group(C.figure(ch, "normal", front=True), transform="translate(64 112) scale(0.76)")
        ui("characters/%s_icon.svg" % key, 128, 128, body, "%s level-select icon" % name)
        ui("characters/%s_normal.svg" % key, 520, 520, portrait(ch, "normal"), "%s results picture, normal" % name)
        ui("characters/%s_happy.svg" % key, 520, 520, portrait(ch, "cheer", extra_front=sparkles(260, 230, 215, 7, len(name))),
           "%s results picture, happy (2-3 stars)" % name)
        ui("characters/%s_sad.svg" % key, 520, 520, portrait(ch, "sad", extra_front=rain_cloud(400, 110)),
           "%s results picture, sad (0 stars)" % name)
        ui("characters/%s_shock.svg" % key, 520, 520, portrait(ch, "shock", extra_front=path(
            "M 420 120 l 10 -40 M 450 140 l 30 -24 M 96 130 l -14 -36", "none", INK, 8)), "%s picture, shocked" % name,
           notes="alternative for a zero result")
        write("distractions/%s.svg" % key, 140, 140, distraction(key), "%s distraction object ('blackhole')" % name,
              notes="trigger ~1.2 u circle; spin the swirl if wanted")
        # bomb overlay: the character pops out of a burst holding a bomb
        bb = []
        for i in range(16):
            a = i * 22.5
            bb.append(group(path("M -30 0 L 0 -330 L 30 0 Z", [GOLD, "#ffb070", "#ff94c2", "#8cc8ff"][i % 4], opacity=0.85),
                            transform="translate(350 360) rotate(%s)" % fmt(a)))
        bb.append(poly(star_points(350, 360, 270, 190, 14, rot=0), "#fff3b0", INK, 8))
        bomb = group(circle(0, 0, 46, "#7a6ab8", INK, 6) + round_star(0, 4, 18, GOLD, INK, 3)
                     + rect(-12, -58, 24, 18, 5, "#8b7fb0", INK, 5) + path("M 0 -58 q 10 -24 30 -20", "none", INK, 6)
                     + poly(star_points(32, -80, 18, 7, 8), "#ffb03b", INK, 3),
                     transform="translate(520 520)")
        body = "".join(bb) + group(C.figure(ch, "cheer", front=True), transform="translate(350 560) scale(3.0)") + bomb
        body += text("POP!", 170, 160, 110, GOLD, INK, 18, rotate=-12)
        ui("bombeffect/%s.svg" % key, 700, 700, body, "bomb overlay picture of %s (resource BombEffect/%s)" % (name, name),
           notes="shown on the UI canvas; burst animation scales it")


# ---------------------------------------------------------------- tutorial

def tut_frame(body, sky="#dff2ff"):
    w, h = 1200, 700
    # The ground's bottom corners follow the frame's rounded ones, so none pokes out of it.
    ground = "M 6 560 L %d 560 L %d %d A 40 40 0 0 1 %d %d L 46 %d A 40 40 0 0 1 6 %d Z" % (
        w - 6, w - 6, h - 46, w - 46, h - 6, h - 6, h - 46)
    return (rect(6, 6, w - 12, h - 12, 40, sky, INK, 7) + path(ground, "#d9a66b")
            + path("M 6 560 L %s 560" % (w - 6), "none", INK, 6) + rect(6, 566, w - 12, 16, 0, "#f0c58f") + body
            + rect(6, 6, w - 12, h - 12, 40, "none", INK, 7))


def runner_at(x, y, pose="run0", ch=C.RELEASED, s=2.8, rot=0):
    return group(C.figure(ch, pose), transform="translate(%s %s) rotate(%s) scale(%s)" % (fmt(x), fmt(y), fmt(rot), fmt(s)))


def finger(x, y):
    return group(path("M 0 0 C -6 -10 -4 -26 8 -26 C 20 -26 20 -8 18 6 L 40 20 C 50 28 40 60 20 64 L -10 64 C -30 60 -36 30 -20 18 Z",
                      "#ffe0c8", INK, 6) + ellipse(8, -16, 6, 7, PAPER, opacity=0.6), transform="translate(%s %s)" % (fmt(x), fmt(y)))


def tutorial():
    tovia = C.char("Tovia")
    pages = []
    # 0: draw lines
    d = "M 330 470 Q 520 400 760 430"
    b = runner_at(240, 560, "run0", tovia) + chalk_stroke(d, "#ffd84f", 22, seed=1) + finger(760, 440)
    b += path("M 300 330 Q 250 300 210 330", "none", INK, 5, stroke_dasharray="12 10") + runner_at(560, 420, "run2", tovia)
    pages.append((b, "Draw chalk lines for the runners!"))
    # 1: pods
    b = chalk_stroke("M 160 500 Q 500 470 900 500", "#8cc8ff", 20, seed=2)
    b += group(C.figure(tovia, "run1"), transform="translate(330 490) scale(2.8)")
    pod = "".join([])
    b += group(pod_mini(), transform="translate(520 340) scale(1.5)")
    b += group(pod_mini(), transform="translate(760 260) scale(1.5)") + runner_at(700, 470, "air", C.RELEASED, 2.4)
    b += "".join(round_star(x, y, 14, GOLD, INK, 3) for x, y in ((690, 330), (780, 380), (640, 400)))
    pages.append((b, "Touch pods to free more runners."))
    # 2: goal
    b = group(goal_arch(), transform="translate(760 170) scale(1.2)")
    for i, x in enumerate((380, 500, 620, 860)):
        b += runner_at(x - 60, 560, "run%d" % (i % 4), C.RELEASED if i else tovia, 2.4)
    b += "".join(round_star(x, 110, 30, GOLD) for x in (880, 960, 1040))
    pages.append((b, "Lead them to the goal to earn stars."))
    # 3: bomb
    b = runner_at(300, 560, "run0", tovia) + group(circle(0, 0, 60, "#7a6ab8", INK, 6) + round_star(0, 6, 24, GOLD, INK, 4)
                                                   + path("M 14 -56 q 14 -30 40 -26", "none", INK, 7), transform="translate(520 490)")
    b += poly(star_points(575, 400, 40, 16, 8), "#ffb03b", INK, 4)
    for x, y in ((760, 260), (900, 340), (1020, 240)):
        b += group(pod_mini(), transform="translate(%d %d) scale(1.2)" % (x, y))
        b += path("M %d %d l 0 -40" % (x + 60, y - 6), "none", GOLD, 8)
    pages.append((b, "Bombs pop every pod on screen!"))
    # 4: distractions
    b = group(distraction("hanvi"), transform="translate(500 250) scale(2.4)")
    b += runner_at(380, 560, "dizzy", tovia) + group(C.dizzy_stars(4, -108, 30), transform="translate(380 560) scale(2.8)")
    pages.append((b, "Watch out: treats make runners stop."))
    for i, (b, cap) in enumerate(pages):
        ui("tutorial/tutorial_%d.svg" % i, 1200, 700, tut_frame(b), "tutorial page %d picture" % i)
        w = int(text_width(cap, 60) + 80)
        ui("tutorial/caption_%d.svg" % i, w, 100, text(cap, w / 2.0, 68, 60, PAPER, INK, 12, shadow=shade(INK, 0.2)),
           "tutorial page %d caption" % i, notes="native size")


def goal_arch():
    out = [rect(21, 70, 18, 240, 9, "#f4f1ff", INK, 4), rect(201, 70, 18, 240, 9, "#f4f1ff", INK, 4),
           path("M 22 92 Q 120 58 218 92 L 218 132 Q 120 98 22 132 Z", PAPER, INK, 4),
           text("GOAL", 120, 124, 34, "#ff7a8a", None), circle(30, 66, 12, GOLD, INK, 4), circle(210, 66, 12, GOLD, INK, 4)]
    return "".join(out)


# ---------------------------------------------------------------- rewards

THEME_OF = {"Tovia": "school", "Bellun": "park", "Corvi": "residential", "Dalwen": "park", "Fio": "school",
            "Gilla": "seaside", "Hanvi": "park", "Iolet": "residential", "Nivri": "seaside", "Orlu": "school",
            "Pelwin": "seaside", "Quesse": "residential"}
REWARD_SKY = {"school": ("#a9dcff", "#fff6e4", "#9fd6a8"), "park": ("#b6ecd8", "#fffbe0", "#7fcb84"),
              "seaside": ("#ffc9c2", "#c9ecff", "#ffe3a8"), "residential": ("#cbb8f2", "#ffe9d6", "#f4b9c8")}


def reward(name, kind):
    ch = C.char(name)
    theme = THEME_OF[name]
    a, b, g = REWARD_SKY[theme]
    w, h = 960, 720
    gid = "rs%s%d" % (name.lower(), kind)
    defs = lin_grad(gid, 0, 0, 0, 1, [(0, a), (1, b)])
    # Rounded like the border drawn last (its outer edge), so that no corner of the sky shows
    # outside it: NanoSVG has no clip paths.
    out = [rect(0, 0, w, h, 33, "url(#%s)" % gid)]
    rr = rng(len(name) * 7 + kind)
    if kind == 1:
        # special: a golden sunburst and confetti
        for i in range(18):
            # A ray that points down ends under the ground, not in a lower corner.
            down = -math.cos(math.radians(i * 20))
            length = 900 if down <= 0.2 else min(900, 260 / down)
            out.append(group(path("M -40 0 L 0 -%s L 40 0 Z" % fmt(length), "#fff3b0", opacity=0.55),
                             transform="translate(480 420) rotate(%d)" % (i * 20)))
        for i in range(40):
            out.append(rect(rr(0, w), rr(0, h * 0.7), 14, 8, 2, ["#ff94c2", GOLD, "#8cc8ff", "#7fd8a6"][i % 4],
                            transform="rotate(%d %s %s)" % (rr(0, 180), fmt(rr(0, w)), fmt(rr(0, h)))))
    else:
        for x, y, s in ((150, 120, 1.2), (760, 90, 1.0), (520, 180, 0.8)):
            out.append("".join(circle(x + px * s, y + py * s, r * s, PAPER, opacity=0.9) for px, py, r in
                               ((-34, 6, 22), (-12, -8, 28), (16, -12, 24), (36, 4, 18), (0, 8, 24))))
    pts = [(min(max(x, 3), w - 3), 560 + 18 * math.sin(x / 120.0 + kind)) for x in range(0, w + 1, 40)]
    # The ground's lower corners follow the border's centre line, which covers them.
    out.append(path("M 33 %d A 30 30 0 0 1 3 %d " % (h - 3, h - 33) +
                    " ".join("L %s %s" % (fmt(float(x)), fmt(y)) for x, y in pts) +
                    " L %d %d A 30 30 0 0 1 %d %d Z" % (w - 3, h - 33, w - 33, h - 3), g, INK, 6))
    # props: the character's favourite thing, a few friends
    out.append(group(DISTRACTIONS[name.lower()](), transform="translate(%d 430) scale(1.7)" % (120 if kind == 0 else 700)))
    for i in range(3 if kind == 0 else 5):
        x = 620 + i * 70 if kind == 0 else 60 + i * 60
        out.append(group(C.figure(C.RELEASED, "happy" if i % 2 else "cheer", front=True),
                         transform="translate(%d %d) scale(0.9)" % (x, 620 + (i % 2) * 20)))
    pose = "cheer" if kind == 0 else "happy"
    out.append(ellipse(480, 640, 140, 20, INK, opacity=0.15))
    out.append(group(C.figure(ch, pose, front=True), transform="translate(480 640) scale(3.8)"))
    if kind == 1 and ch.feature not in ("crown", "beanie"):
        out.append(group(poly([(-40, 0), (-46, -40), (-20, -18), (0, -52), (20, -18), (46, -40), (40, 0)], GOLD, INK, 6)
                         + circle(0, -22, 7, "#ff6f8f", INK, 3), transform="translate(480 %d)" % (640 + int(C.body_box(ch)[1] * 3.8) + 8)))
    if kind == 1:
        out.append(sparkles(480, 360, 330, 9, len(name) + 3))
        out.append(rect(8, 8, w - 16, h - 16, 30, "none", GOLD, 16))
    out.append(rect(3, 3, w - 6, h - 6, 30, "none", INK, 6))
    ui("rewards/%s_%d.svg" % (name.lower(), kind + 1), w, h, "".join(out),
       "%s reward image %d (%s)" % (name, kind + 1, "normal" if kind == 0 else "special"),
       notes="also the thumbnail, drawn small", defs=defs)


# ---------------------------------------------------------------- landmarks

LM_OL = mix(INK, "#c9c3ee", 0.35)


def bldg(x, y, w, h, fill, win="#fffbe6", rows=4, cols=3, r=6):
    out = [rect(x, y, w, h, r, fill, LM_OL, 5)]
    cw, rh = w / float(cols), (h - 16) / float(rows)
    for i in range(cols):
        for j in range(rows):
            out.append(rect(x + i * cw + cw * 0.22, y + 10 + j * rh + rh * 0.2, cw * 0.56, rh * 0.5, 3, win, opacity=0.9))
    return "".join(out)


def landmark_bodies():
    P = {"lav": "#d8cff5", "pink": "#ffd3e0", "blue": "#cfe6ff", "mint": "#cdf2e0", "cream": "#fff0d6", "peach": "#ffd9c2",
         "grey": "#e2dff0"}
    L = {}

    def ground_line(w):
        return path("M 0 %d L %d %d" % (0, w, 0), "none", LM_OL, 5)
    L["School"] = (600, 400, bldg(60, 160, 480, 240, P["cream"], rows=3, cols=8) + path("M 40 170 L 300 90 L 560 170 Z", P["pink"], LM_OL, 5)
                   + rect(250, 20, 100, 150, 6, P["cream"], LM_OL, 5) + circle(300, 70, 30, PAPER, LM_OL, 5)
                   + line(300, 70, 300, 52, LM_OL, 4) + line(300, 70, 314, 76, LM_OL, 4) + rect(270, 320, 60, 80, 6, P["blue"], LM_OL, 5))
    L["FerrisWheel"] = (560, 600, circle(280, 270, 230, "none", LM_OL, 12) + circle(280, 270, 230, "none", P["pink"], 6)
                        + "".join(line(280, 270, 280 + 230 * math.cos(math.radians(a)), 270 + 230 * math.sin(math.radians(a)), LM_OL, 3)
                                  for a in range(0, 360, 30))
                        + "".join(rect(280 + 230 * math.cos(math.radians(a)) - 16, 270 + 230 * math.sin(math.radians(a)) - 10, 32, 34, 8,
                                       [P["blue"], P["mint"], P["cream"], P["peach"]][(a // 30) % 4], LM_OL, 4) for a in range(0, 360, 30))
                        + path("M 280 270 L 170 600 M 280 270 L 390 600", "none", LM_OL, 10) + circle(280, 270, 24, P["lav"], LM_OL, 5))
    L["Station"] = (640, 300, rect(20, 120, 600, 180, 10, P["grey"], LM_OL, 5) + rect(0, 90, 640, 40, 10, P["blue"], LM_OL, 5)
                    + "".join(rect(50 + i * 110, 160, 70, 90, 8, "#fffbe6", LM_OL, 4) for i in range(5))
                    + rect(260, 30, 120, 60, 10, P["cream"], LM_OL, 5) + circle(320, 60, 20, PAPER, LM_OL, 4))
    L["TFT"] = (560, 500, rect(220, 220, 120, 280, 6, P["grey"], LM_OL, 5)
                + "".join(poly([(x - 90, 60), (x + 90, 60), (x, 240)], P["lav"], LM_OL, 5) for x in (140, 280, 420))
                + rect(30, 40, 500, 30, 8, P["blue"], LM_OL, 5))
    L["HotelTrusty"] = (320, 620, bldg(40, 60, 240, 560, P["peach"], rows=10, cols=4) + rect(20, 30, 280, 40, 10, P["pink"], LM_OL, 5))
    L["RainbowBridge"] = (1000, 420, path("M 0 380 Q 500 130 1000 380", "none", LM_OL, 8)
                          + rect(170, 40, 50, 380, 6, PAPER, LM_OL, 5) + rect(780, 40, 50, 380, 6, PAPER, LM_OL, 5)
                          + path("M 0 200 Q 195 30 195 40 Q 500 330 805 40 Q 1000 200 1000 200", "none", LM_OL, 6)
                          + "".join(line(x, 40 + abs(500 - x) * 0.0 + (160 - 0.0006 * (x - 500) ** 2 * 1.0 if 195 < x < 805 else 160), x, 330, LM_OL, 3)
                                    for x in range(240, 780, 60))
                          + rect(0, 330, 1000, 24, 8, "#ffd3e0", LM_OL, 5))
    L["Peninsula"] = (560, 260, path("M 0 260 Q 60 120 200 110 Q 320 60 440 130 Q 540 170 560 260 Z", P["mint"], LM_OL, 5)
                      + "".join(circle(x, y, 26, "#a8dfb8", LM_OL, 4) for x, y in ((140, 120), (230, 96), (330, 100), (420, 140))))
    L["Liberty"] = (240, 560, rect(60, 400, 120, 160, 6, P["grey"], LM_OL, 5) + path("M 90 400 L 100 180 L 140 180 L 150 400 Z", "#a8e0c8", LM_OL, 5)
                    + circle(120, 160, 30, "#a8e0c8", LM_OL, 5) + path("M 146 170 L 170 60", "none", LM_OL, 14)
                    + path("M 146 170 L 170 60", "none", "#a8e0c8", 7) + path("M 160 60 q 10 -40 20 0 Z", GOLD, LM_OL, 4)
                    + poly(star_points(120, 132, 30, 18, 7), "#a8e0c8", LM_OL, 4))
    L["Boat"] = (480, 300, path("M 20 200 L 460 200 L 400 290 L 70 290 Z", P["blue"], LM_OL, 5) + rect(120, 120, 240, 80, 10, PAPER, LM_OL, 5)
                 + "".join(circle(160 + i * 50, 160, 12, P["cream"], LM_OL, 3) for i in range(4)) + rect(280, 60, 40, 60, 6, "#ff9ec4", LM_OL, 5))
    L["DiverCity"] = (700, 380, bldg(20, 100, 660, 280, P["lav"], rows=4, cols=12) + rect(0, 80, 700, 36, 12, P["pink"], LM_OL, 5)
                      + rect(280, 20, 140, 60, 12, P["cream"], LM_OL, 5))
    L["Unused1"] = (300, 300, circle(150, 150, 120, P["cream"], LM_OL, 5) + round_star(150, 150, 60, GOLD, LM_OL, 5))
    L["FujiTV"] = (600, 520, rect(60, 80, 140, 440, 6, P["grey"], LM_OL, 5) + rect(400, 80, 140, 440, 6, P["grey"], LM_OL, 5)
                   + "".join(rect(60, 120 + i * 100, 480, 26, 6, P["blue"], LM_OL, 4) for i in range(4))
                   + circle(300, 200, 80, "#e8e8ee", LM_OL, 6) + circle(280, 180, 22, PAPER, opacity=0.8))
    L["GrandNikko"] = (360, 540, bldg(30, 60, 300, 480, P["cream"], rows=9, cols=5) + path("M 20 70 Q 180 -10 340 70 Z", P["peach"], LM_OL, 5))
    L["TelecomCenter"] = (560, 560, rect(40, 40, 160, 520, 6, P["blue"], LM_OL, 5) + rect(360, 40, 160, 520, 6, P["blue"], LM_OL, 5)
                          + rect(200, 40, 160, 200, 6, P["lav"], LM_OL, 5) + rect(200, 380, 160, 180, 6, P["lav"], LM_OL, 5)
                          + "".join(line(60, 80 + i * 50, 180, 80 + i * 50, PAPER, 5) + line(380, 80 + i * 50, 500, 80 + i * 50, PAPER, 5)
                                    for i in range(9)))
    L["RoundStructure"] = (400, 400, rect(60, 260, 280, 140, 10, P["grey"], LM_OL, 5) + circle(200, 190, 130, P["mint"], LM_OL, 6)
                           + path("M 70 190 Q 200 110 330 190", "none", LM_OL, 4) + path("M 80 230 Q 200 160 320 230", "none", LM_OL, 4))
    L["HotelTrustyPark"] = (420, 420, bldg(100, 40, 220, 380, P["peach"], rows=7, cols=4)
                            + "".join(circle(x, 380, 44, "#a8dfb8", LM_OL, 5) for x in (60, 360)) + rect(0, 400, 420, 20, 6, "#a8dfb8", LM_OL, 4))
    L["Aeon"] = (720, 300, rect(20, 90, 680, 210, 10, P["pink"], LM_OL, 5) + rect(0, 70, 720, 36, 12, "#ff9ec4", LM_OL, 5)
                 + "".join(rect(50 + i * 130, 150, 90, 110, 8, "#fffbe6", LM_OL, 4) for i in range(5))
                 + circle(360, 40, 34, P["cream"], LM_OL, 5))
    L["CanalCourt"] = (640, 440, bldg(20, 120, 180, 320, P["cream"], rows=6, cols=3) + bldg(230, 60, 180, 380, P["lav"], rows=7, cols=3)
                       + bldg(440, 140, 180, 300, P["mint"], rows=5, cols=3))
    L["CityTowers"] = (480, 720, bldg(30, 80, 180, 640, P["grey"], rows=12, cols=3) + bldg(260, 20, 190, 700, P["blue"], rows=13, cols=3))
    L["Brillia"] = (320, 680, path("M 40 680 L 60 60 Q 160 0 260 60 L 280 680 Z", P["lav"], LM_OL, 5)
                    + "".join(line(80, 120 + i * 60, 240, 120 + i * 60, PAPER, 6) for i in range(9)))
    L["BusStation"] = (520, 300, rect(40, 40, 440, 40, 12, P["blue"], LM_OL, 5) + line(80, 80, 80, 300, LM_OL, 8) + line(440, 80, 440, 300, LM_OL, 8)
                       + rect(120, 180, 200, 24, 8, "#c9956a", LM_OL, 4) + line(360, 90, 360, 300, LM_OL, 6) + circle(360, 110, 36, GOLD, LM_OL, 5)
                       + text("BUS", 360, 122, 30, INK, None))
    L["Gardens"] = (600, 300, rect(0, 220, 600, 80, 10, "#a8dfb8", LM_OL, 5)
                    + "".join(circle(x, 200, r, c, LM_OL, 5) for x, r, c in ((80, 60, "#a8dfb8"), (220, 80, "#8fd3a0"), (380, 64, "#a8dfb8"), (520, 56, "#8fd3a0")))
                    + "".join(circle(x, 250, 10, ["#ff9ec4", GOLD, "#b9a0ff"][i % 3], LM_OL, 3) for i, x in enumerate(range(40, 600, 50))))
    return L


LANDMARK_ORDER = ["School", "FerrisWheel", "Station", "TFT", "HotelTrusty", "RainbowBridge", "Peninsula", "Liberty", "Boat",
                  "DiverCity", "Unused1", "FujiTV", "GrandNikko", "TelecomCenter", "RoundStructure", "HotelTrustyPark", "Aeon",
                  "CanalCourt", "CityTowers", "Brillia", "BusStation", "Gardens"]


def landmarks():
    L = landmark_bodies()
    for name in LANDMARK_ORDER:
        w, h, body = L[name]
        write("landmarks/%s.svg" % name.lower(), w, h, body, "landmark %s" % name, pivot="bottom centre",
              notes="resource Landmarks/%s; place in layer 1 or 2, base on that layer's ground line" % name)


def all():
    character_pictures()
    tutorial()
    for n in C.NAMES:
        reward(n, 0)
        reward(n, 1)
    landmarks()
