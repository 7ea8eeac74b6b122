"""The twelve Chalkdash characters and the plain released runner, drawn from
one body model with per-character features, poses and faces.

Character space: origin at the point between the feet on the ground, y down,
the body about 60 wide and 70 high; long ears or hats reach to about y -118."""
import math
from artlib import (INK, PAPER, shade, mix, fmt, path, circle, ellipse, line, poly, group,
                    round_star, rect)

SW = 4.0  # body outline width in character space

# name, body, belly, accent, feature, body shape
CHARACTERS = [
    ("Tovia",  "#ff9a52", "#fff1e0", "#ffffff", "fox",     "bean"),
    ("Bellun", "#72aef5", "#e6f2ff", "#ffd36b", "bear",    "round"),
    ("Corvi",  "#6c6fd6", "#d9dbff", "#ffb347", "bird",    "bean"),
    ("Dalwen", "#63c97a", "#e3f7c8", "#f6a35b", "dino",    "bean"),
    ("Fio",    "#ffd84f", "#fff6cf", "#ff9a3c", "chick",   "round"),
    ("Gilla",  "#3fc4b8", "#d8fbf3", "#ff8fb0", "axolotl", "bean"),
    ("Hanvi",  "#ff94c2", "#fff0f6", "#ff6fa5", "bunny",   "bean"),
    ("Iolet",  "#b592ff", "#f0e8ff", "#ffe070", "moth",    "round"),
    ("Nivri",  "#8fdcef", "#f1fdff", "#ff6b7d", "beanie",  "bean"),
    ("Orlu",   "#c48f62", "#f5e3cc", "#ffcf5a", "owl",     "round"),
    ("Pelwin", "#6f86a8", "#ffffff", "#ffa640", "penguin", "tall"),
    ("Quesse", "#ff6f6f", "#ffe7e2", "#ffc93c", "crown",   "bean"),
]
NAMES = [c[0] for c in CHARACTERS]


class Char:
    def __init__(self, name, body, belly, accent, feature, shape):
        self.name, self.body, self.belly, self.accent = name, body, belly, accent
        self.feature, self.shape = feature, shape
        self.dark = shade(body, -0.25)
        self.limb = shade(body, -0.12)
        self.cheek = mix(body, "#ff5f7a", 0.45)


def char(name):
    for c in CHARACTERS:
        if c[0].lower() == name.lower():
            return Char(*c)
    raise KeyError(name)


RELEASED = Char("Released", "#f4f1ff", "#ffffff", "#ffffff", "none", "bean")


# ---------------------------------------------------------------- geometry

def body_box(ch):
    """(half width, top y, bottom y) of the body blob."""
    return {"bean": (30, -82, -15), "round": (34, -76, -15), "tall": (28, -90, -15)}[ch.shape]


def body_path(ch):
    hw, top, bot = body_box(ch)
    mid = bot - (bot - top) * 0.3
    k = (mid - top) * 0.42
    v = (-hw, mid, -hw, mid - k * 1.3, -hw * 0.7, top, top,
         hw * 0.7, top, hw, mid - k * 1.3, hw, mid,
         hw, bot - 1, hw * 0.7, bot + 1, bot + 1,
         -hw * 0.7, bot + 1, -hw, bot - 1, -hw, mid)
    return ("M %s %s C %s %s %s %s 0 %s C %s %s %s %s %s %s "
            "C %s %s %s %s 0 %s C %s %s %s %s %s %s Z") % tuple(fmt(float(x)) for x in v)


def limb(x1, y1, x2, y2, colour, w=7.0):
    """An outlined capsule limb: ink stroke under a colour stroke."""
    return line(x1, y1, x2, y2, INK, w + SW * 1.3) + line(x1, y1, x2, y2, colour, w)


def leg(ch, hx, hy, angle, lift=0.0, colour=None):
    a = math.radians(angle)
    length = 13.0 - lift
    fx, fy = hx + length * math.sin(a), hy + length * math.cos(a) - lift * 0.4
    col = colour or ch.limb
    foot_col = ch.accent if ch.feature in ("penguin", "chick", "bird", "owl") else col
    foot = ellipse(fx + 2.5, fy + 1, 6.5, 4.2, foot_col, INK, SW * 0.8)
    return limb(hx, hy, fx, fy, col) + foot


def arm(ch, sx, sy, angle, colour=None, length=13.0):
    """angle 0 points straight down, positive swings forward (to +x)."""
    a = math.radians(angle)
    ex, ey = sx + length * math.sin(a), sy + length * math.cos(a)
    col = colour or ch.body
    if ch.feature in ("bird", "penguin", "chick", "owl"):
        # wings: a soft teardrop instead of an arm
        ang = -angle
        return group(path("M 0 -3 C 7 -2 8 12 0 %s C -8 12 -7 -2 0 -3 Z" % fmt(length + 3),
                          col, INK, SW * 0.8),
                     transform="translate(%s %s) rotate(%s)" % (fmt(sx), fmt(sy), fmt(ang)))
    return limb(sx, sy, ex, ey, col, 6.5) + circle(ex, ey, 4.3, col, INK, SW * 0.7)


# ---------------------------------------------------------------- faces

def eyes(ch, fx, fy, kind, spread=11.0, look=1.5):
    out = []
    lx, rx = fx - spread, fx + spread
    if ch.feature == "owl":
        for ex in (lx, rx):
            out.append(circle(ex, fy, 9.5, PAPER, INK, SW * 0.7))
    if kind in ("normal", "air", "focus"):
        r = 5.2 if kind != "air" else 5.8
        for ex in (lx, rx):
            out.append(ellipse(ex + look, fy, r * 0.78, r, INK))
            out.append(circle(ex + look + 1.6, fy - 2.2, 1.7, PAPER))
    elif kind == "happy":
        for ex in (lx, rx):
            out.append(path("M %s %s Q %s %s %s %s" % (fmt(ex - 5), fmt(fy + 2), fmt(ex), fmt(fy - 6),
                                                      fmt(ex + 5), fmt(fy + 2)), "none", INK, 3.4))
    elif kind == "blink":
        for ex in (lx, rx):
            out.append(path("M %s %s Q %s %s %s %s" % (fmt(ex - 5), fmt(fy), fmt(ex), fmt(fy + 3),
                                                      fmt(ex + 5), fmt(fy)), "none", INK, 3.0))
    elif kind == "sad":
        for i, ex in enumerate((lx, rx)):
            out.append(ellipse(ex, fy + 1.5, 4.2, 4.8, INK))
            out.append(circle(ex + 1.3, fy - 0.3, 1.4, PAPER))
            s = -1 if i == 0 else 1
            out.append(line(ex - 5 * s, fy - 6.5, ex + 4 * s, fy - 9.5, INK, 2.6))
        out.append(path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            rx + 1, fy + 6, rx - 3, fy + 12, rx - 2, fy + 17, rx + 1, fy + 17,
            rx + 4, fy + 17, rx + 5, fy + 12, rx + 1, fy + 6)), "#8fd3ff", INK, 1.6))
    elif kind == "shock":
        for ex in (lx, rx):
            out.append(circle(ex, fy, 6.5, PAPER, INK, 2.2))
            out.append(circle(ex, fy, 2.2, INK))
    elif kind == "dizzy":
        for ex in (lx, rx):
            out.append(path("M %s %s a 1.6 1.6 0 1 1 3 0 a 3.2 3.2 0 1 1 -6 0 a 4.8 4.8 0 1 1 9 0"
                            % (fmt(ex - 1.5), fmt(fy)), "none", INK, 2.0))
    return "".join(out)


def mouth(ch, fx, fy, kind):
    beak = ch.feature in ("bird", "chick", "owl", "penguin")
    out = []
    if beak:
        # the beak sits between the eyes and the mouth line
        if kind in ("happy", "air", "shock"):
            out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(fx - 6), fmt(fy - 3), fmt(fx + 8), fmt(fy),
                                                            fmt(fx - 6), fmt(fy + 3)), ch.accent, INK, 2.2))
            out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(fx - 5), fmt(fy + 4), fmt(fx + 5), fmt(fy + 5),
                                                            fmt(fx - 5), fmt(fy + 8)), shade(ch.accent, -0.15), INK, 2.2))
        else:
            out.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
                fmt(fx - 6), fmt(fy - 2), fmt(fx + 2), fmt(fy - 4), fmt(fx + 9), fmt(fy + 1),
                fmt(fx + 2), fmt(fy + 6), fmt(fx - 6), fmt(fy + 3)), ch.accent, INK, 2.2))
        return "".join(out)
    if kind in ("normal", "focus", "blink"):
        out.append(path("M %s %s Q %s %s %s %s" % (fmt(fx - 4.5), fmt(fy), fmt(fx), fmt(fy + 4.5),
                                                  fmt(fx + 4.5), fmt(fy)), "none", INK, 2.6))
    elif kind == "happy":
        out.append(path("M %s %s Q %s %s %s %s Z" % (fmt(fx - 7), fmt(fy - 1), fmt(fx), fmt(fy + 11),
                                                    fmt(fx + 7), fmt(fy - 1)), "#ff7a8a", INK, 2.4))
    elif kind == "air":
        out.append(ellipse(fx, fy + 2, 3.5, 4.2, "#ff7a8a", INK, 2.2))
    elif kind == "sad":
        out.append(path("M %s %s Q %s %s %s %s" % (fmt(fx - 5), fmt(fy + 4), fmt(fx), fmt(fy - 1.5),
                                                  fmt(fx + 5), fmt(fy + 4)), "none", INK, 2.6))
    elif kind == "shock":
        out.append(ellipse(fx, fy + 3, 4.5, 6, "#ff7a8a", INK, 2.4))
    elif kind == "dizzy":
        out.append(path("M %s %s q 2.2 -3 4.4 0 q 2.2 3 4.4 0 q 2.2 -3 4.4 0" % (fmt(fx - 6.6), fmt(fy + 2)),
                        "none", INK, 2.4))
    return "".join(out)


def face(ch, fx, fy, kind):
    eye_kind = {"normal": "normal", "happy": "happy", "sad": "sad", "shock": "shock",
                "dizzy": "dizzy", "air": "air", "blink": "blink", "focus": "focus"}[kind]
    out = []
    out.append(ellipse(fx - 17, fy + 8, 5.2, 3.2, ch.cheek, opacity=0.75))
    out.append(ellipse(fx + 17, fy + 8, 5.2, 3.2, ch.cheek, opacity=0.75))
    out.append(eyes(ch, fx, fy, eye_kind))
    my = fy + (12 if ch.feature not in ("bird", "chick", "owl", "penguin") else 9)
    out.append(mouth(ch, fx, my, kind))
    return "".join(out)


# ---------------------------------------------------------------- features

def features(ch, layer, t=0.0, pose="run"):
    """layer 'back' is drawn before the body, 'front' after it. t is the run
    phase (0..1) for things that bounce."""
    hw, top, bot = body_box(ch)
    f = ch.feature
    bob = math.sin(t * math.pi * 2) * 3
    out = []
    if f == "fox":
        if layer == "back":
            out.append(group(path("M 0 0 C -12 -4 -30 -6 -36 -22 C -30 -24 -14 -20 -6 -10 Z", ch.body, INK, SW)
                             + path("M -36 -22 C -33 -16 -28 -14 -24 -14 C -26 -19 -30 -22 -36 -22 Z", PAPER, INK, SW * 0.6),
                             transform="translate(%s %s) rotate(%s)" % (fmt(-hw + 4), fmt(bot - 10), fmt(bob * 3))))
        else:
            for s in (-1, 1):
                out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(s * 8), fmt(top + 6), fmt(s * 20), fmt(top - 16),
                                                              fmt(s * 27), fmt(top + 13)), ch.body, INK, SW))
                out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(s * 13), fmt(top + 5), fmt(s * 20), fmt(top - 8),
                                                              fmt(s * 23), fmt(top + 9)), "#ffd9c2"))
    elif f == "bear":
        if layer == "back":
            for s in (-1, 1):
                out.append(circle(s * 22, top + 8, 10, ch.body, INK, SW))
                out.append(circle(s * 22, top + 8, 5, ch.accent))
    elif f == "bird":
        if layer == "front":
            out.append(path("M -2 %s C -8 %s -4 %s 2 %s C 2 %s 8 %s 10 %s C 8 %s 4 %s 4 %s" % (
                fmt(top + 3), fmt(top - 10), fmt(top - 18), fmt(top - 14), fmt(top - 22), fmt(top - 20), fmt(top - 12),
                fmt(top - 6), fmt(top - 2), fmt(top + 3)), ch.body, INK, SW * 0.9))
        else:
            out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(-hw + 3), fmt(bot - 18), fmt(-hw - 12), fmt(bot - 8),
                                                          fmt(-hw + 5), fmt(bot - 6)), ch.dark, INK, SW * 0.9))
    elif f == "dino":
        if layer == "back":
            for i in range(4):
                a = math.radians(-100 + i * 32)
                cx, cy = math.cos(a) * (hw - 2) * 1.02 - 4, (top + bot) / 2 - 6 + math.sin(a) * (bot - top) * 0.52
                ang = math.degrees(a) + 90
                out.append(group(path("M -7 2 L 0 -11 L 7 2 Z", ch.accent, INK, SW * 0.9),
                                 transform="translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(ang))))
            out.append(path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
                -hw + 6, bot - 16, -hw - 8, bot - 12, -hw - 16, bot - 6, -hw - 20, bot - 1,
                -hw - 6, bot, -hw + 4, bot - 2, -hw + 6, bot - 4)), ch.body, INK, SW))
    elif f == "chick":
        if layer == "front":
            out.append(path("M 0 %s C -2 %s 8 %s 10 %s C 12 %s 4 %s 2 %s" % (
                fmt(top + 3), fmt(top - 10), fmt(top - 16), fmt(top - 8), fmt(top - 3), fmt(top - 4), fmt(top - 9)),
                "none", INK, SW * 1.6) + path("M 0 %s C -2 %s 8 %s 10 %s C 12 %s 4 %s 2 %s" % (
                fmt(top + 3), fmt(top - 10), fmt(top - 16), fmt(top - 8), fmt(top - 3), fmt(top - 4), fmt(top - 9)),
                "none", ch.accent, SW * 0.6))
            out.append(path("M -3 %s C -10 %s -14 %s -8 %s" % (fmt(top + 2), fmt(top - 4), fmt(top - 10),
                                                              fmt(top - 12)), "none", INK, SW * 0.8))
    elif f == "axolotl":
        if layer == "back":
            for s in (-1, 1):
                for i, (ang, ln) in enumerate(((-55, 15), (-20, 17), (15, 14))):
                    x0, y0 = s * (hw - 6), top + 20 + i * 4
                    out.append(group(path("M 0 -4 C %s -6 %s -5 %s 0 C %s 5 %s 6 0 4 Z" % (
                        fmt(ln * 0.5 * s), fmt(ln * s), fmt(ln * 1.15 * s), fmt(ln * s), fmt(ln * 0.5 * s)),
                        ch.accent, INK, SW * 0.8),
                        transform="translate(%s %s) rotate(%s)" % (fmt(x0), fmt(y0), fmt(ang * s))))
    elif f == "bunny":
        if layer == "back":
            sway = bob * 1.2
            for s, lean in ((-1, -8), (1, 10)):
                out.append(group(ellipse(0, -18, 8.5, 21, ch.body, INK, SW) + ellipse(0, -17, 4, 15, "#ffd2e4"),
                                 transform="translate(%s %s) rotate(%s)" % (fmt(s * 11), fmt(top + 8), fmt(lean + sway * s))))
    elif f == "moth":
        if layer == "back":
            for s in (-1, 1):
                out.append(group(path("M 0 0 C 10 -18 30 -16 26 2 C 24 12 10 12 0 6 Z", mix(ch.body, "#ffffff", 0.5),
                                      INK, SW * 0.9) + circle(15, 0, 4, ch.accent),
                                 transform="translate(%s %s) scale(%s 1) rotate(%s)" % (
                                     fmt(s * (hw - 12)), fmt(top + 30), fmt(s), fmt(-20 + bob * 3))))
        else:
            for s in (-1, 1):
                ex, ey = s * 15 + bob * 0.5, top - 18
                out.append(path("M %s %s Q %s %s %s %s" % (fmt(s * 6), fmt(top + 4), fmt(s * 6), fmt(top - 12),
                                                          fmt(ex), fmt(ey)), "none", INK, SW * 0.8))
                out.append(circle(ex, ey, 5, ch.accent, INK, SW * 0.7))
    elif f == "beanie":
        if layer == "front":
            out.append(path("M %s %s C %s %s %s %s 0 %s C %s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
                -hw + 1, top + 22, -hw + 2, top + 2, -16, top - 6, top - 6, 16, top - 6, hw - 2, top + 2, hw - 1, top + 22)),
                ch.accent, INK, SW))
            for i in range(-2, 3):
                out.append(line(i * 9, top - 2 + abs(i) * 1.5, i * 9.5, top + 14, shade(ch.accent, -0.18), 2.2))
            out.append(path("M %s %s Q 0 %s %s %s L %s %s Q 0 %s %s %s Z" % (
                fmt(-hw), fmt(top + 16), fmt(top + 10), fmt(hw), fmt(top + 16), fmt(hw), fmt(top + 25),
                fmt(top + 19), fmt(-hw), fmt(top + 25)), PAPER, INK, SW * 0.9))
            out.append(circle(2, top - 9, 8, PAPER, INK, SW))
    elif f == "owl":
        if layer == "front":
            for s in (-1, 1):
                out.append(path("M %s %s L %s %s L %s %s Z" % (fmt(s * 12), fmt(top + 4), fmt(s * 30), fmt(top - 10),
                                                              fmt(s * 28), fmt(top + 14)), ch.body, INK, SW))
            # feather marks on the belly
            for i, (x, y) in enumerate(((-6, -28), (6, -28), (0, -21))):
                out.append(path("M %s %s q 3 3 6 0" % (fmt(x - 3), fmt(y)), "none", shade(ch.body, -0.1), 2.2))
    elif f == "penguin":
        pass
    elif f == "crown":
        if layer == "back":
            out.append(path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
                -hw + 8, top + 24, -hw - 14, top + 40, -hw - 16, bot - 8, -hw - 10, bot,
                -hw, bot + 1, -hw + 6, bot - 14, -hw + 8, top + 24)), "#8a5cd6", INK, SW))
        else:
            pts = [(-15, top + 6), (-17, top - 12), (-8, top - 3), (0, top - 17), (8, top - 3), (17, top - 12), (15, top + 6)]
            out.append(poly(pts, ch.accent, INK, SW * 0.9))
            out.append(circle(0, top - 4, 3, "#6fd3ff", INK, 1.4))
            for s in (-1, 1):
                out.append(circle(s * 17, top - 13, 2.5, PAPER, INK, 1.4))
    return "".join(out)


def belly(ch):
    hw, top, bot = body_box(ch)
    if ch.feature == "penguin":
        return path("M %s %s C %s %s %s %s 0 %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            -hw + 6, bot - 14, -hw + 4, top + 26, -14, top + 10, top + 12, 14, top + 10, hw - 4, top + 26,
            hw - 6, bot - 14, hw - 8, bot - 2, -hw + 8, bot - 2, -hw + 6, bot - 14)), ch.belly)
    if ch.feature in ("bear", "owl", "chick", "moth"):
        return ellipse(0, bot - 17, hw * 0.52, 14, ch.belly)
    return ellipse(0, bot - 16, hw * 0.55, 13, ch.belly)


# ---------------------------------------------------------------- whole figure

POSES = {
    # name: (legA, legB, liftA, liftB, armBack, armFront, bob, lean, face)
    "run0": (38, -34, 0, 3, 45, -40, 0, 7, "focus"),
    "run1": (12, -8, 0, 6, 15, -12, -3, 7, "focus"),
    "run2": (-34, 38, 3, 0, -40, 45, 0, 7, "focus"),
    "run3": (-8, 12, 6, 0, -12, 15, -3, 7, "focus"),
    "idle": (-6, 6, 0, 0, -18, 18, 0, 0, "normal"),
    "idle_blink": (-6, 6, 0, 0, -18, 18, 0, 0, "blink"),
    "air": (40, -30, 4, 5, 150, 150, 0, -4, "air"),
    "dizzy": (-14, 14, 0, 0, -35, 35, 1, -6, "dizzy"),
    "happy": (-12, 12, 0, 0, 150, -150, 0, 0, "happy"),
    "sad": (-4, 4, 0, 0, -8, 8, 2, 0, "sad"),
    "shock": (-16, 16, 0, 0, 120, -120, 0, 0, "shock"),
    "normal": (-6, 6, 0, 0, -20, 20, 0, 0, "normal"),
    "cheer": (-14, 14, 0, 0, 160, -135, 0, 0, "happy"),
}


def figure(ch, pose="idle", t=0.0, face_kind=None, front=False):
    """Returns the figure in character space. front=True centres the face
    (for portraits); otherwise the figure looks to the right."""
    la, lb, lfa, lfb, ab, af, bob, lean, fk = POSES[pose]
    fk = face_kind or fk
    hw, top, bot = body_box(ch)
    fx = 0 if front else 7
    fy = top + (bot - top) * 0.40
    if front:
        ab, af = -abs(ab), abs(af)
    legs = leg(ch, -10, -15, la, lfa, shade(ch.limb, -0.08)) + leg(ch, 10, -15, lb, lfb)
    if front:
        back_arm = arm(ch, -hw + 4, bot - 24, ab, None, 16.0)
        front_arm = arm(ch, hw - 4, bot - 24, af, None, 16.0)
    else:
        back_arm = arm(ch, -hw + 7, bot - 22, ab, shade(ch.body, -0.08), 11.0)
        front_arm = arm(ch, hw - 6, bot - 22, af, None, 11.0)
    if front:
        # both arms tucked behind the body so the silhouette stays clean
        back_arm, front_arm = back_arm + front_arm, ""
    torso = "".join([
        features(ch, "back", t),
        back_arm,
        path(body_path(ch), ch.body, INK, SW),
        belly(ch),
        # soft top highlight
        ellipse(-hw * 0.35, top + 12, 7, 4.5, PAPER, opacity=0.45, transform="rotate(-25 %s %s)" % (
            fmt(-hw * 0.35), fmt(top + 12))),
        face(ch, fx, fy, fk),
        features(ch, "front", t),
        front_arm,
    ])
    torso = group(torso, transform="translate(0 %s) rotate(%s 0 -15)" % (fmt(bob), fmt(lean)))
    return legs + torso


def dizzy_stars(cx, cy, phase, colour="#ffe066"):
    out = []
    for i in range(3):
        a = math.radians(phase + i * 120)
        x, y = cx + math.cos(a) * 22, cy + math.sin(a) * 6
        out.append(round_star(x, y, 6.5, colour, INK, 1.6))
    return path("M %s %s a 22 6 0 1 0 44 0 a 22 6 0 1 0 -44 0" % (fmt(cx - 22), fmt(cy)), "none", INK, 1.2,
                opacity=0.35) + "".join(out)
