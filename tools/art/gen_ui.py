"""UI sprites in reference pixels (1920x1080 canvas): buttons and icons,
panels and popups, stars, gauge, digits, badges, level-select pieces, logos,
labels, banners, tap effect and transition overlay."""
import math
from artlib import *
import creatures as C

CREAM = "#fffaf2"
BTN = {"green": "#7fd8a6", "pink": "#ff9ec4", "blue": "#8cc8ff", "yellow": "#ffd86b",
       "purple": "#b9a0ff", "orange": "#ffb070", "grey": "#c9c4d8"}
GOLD, GOLD_D = "#ffd84f", "#f2a93b"


def ui(rel, w, h, body, what, pivot="centre", notes="", defs=""):
    write(rel, w, h, body, what, kind="ui", pivot=pivot, notes=notes, defs=defs)


# ---------------------------------------------------------------- icons (100x100 space)

def ic(d, fill=PAPER):
    return path(d, fill, INK, 7)


def speed_icon(label):
    return (ic("M 24 10 L 50 30 L 24 50 Z") + ic("M 50 10 L 76 30 L 50 50 Z")
            + text(label, 50, 94, 46, PAPER, INK, 9))


ICONS = {
    "play": lambda: ic("M 36 24 L 78 50 L 36 76 Z"),
    "resume": lambda: ic("M 36 24 L 78 50 L 36 76 Z"),
    "pause": lambda: rect(28, 24, 15, 52, 5, PAPER, INK, 7) + rect(57, 24, 15, 52, 5, PAPER, INK, 7),
    "retry": lambda: path("M 72 56 A 24 24 0 1 1 64 32", "none", INK, 19) + path("M 72 56 A 24 24 0 1 1 64 32", "none", PAPER, 8)
    + ic("M 54 18 L 78 26 L 62 44 Z"),
    "home": lambda: ic("M 50 18 L 82 48 L 72 48 L 72 80 L 28 80 L 28 48 L 18 48 Z") + rect(43, 58, 14, 22, 3, BTN["yellow"], INK, 5),
    "back": lambda: ic("M 20 50 L 46 24 L 46 38 L 80 38 L 80 62 L 46 62 L 46 76 Z"),
    "close": lambda: path("M 28 28 L 72 72 M 72 28 L 28 72", "none", INK, 24) + path("M 28 28 L 72 72 M 72 28 L 28 72", "none", PAPER, 11),
    "next": lambda: ic("M 38 22 L 70 50 L 38 78 Z"),
    "previous": lambda: ic("M 62 22 L 30 50 L 62 78 Z"),
    "share": lambda: path("M 32 50 L 68 30 M 32 50 L 68 70", "none", INK, 14) + path("M 32 50 L 68 30 M 32 50 L 68 70", "none", PAPER, 5)
    + circle(30, 50, 12, PAPER, INK, 6) + circle(70, 28, 12, PAPER, INK, 6) + circle(70, 72, 12, PAPER, INK, 6),
    "about": lambda: circle(50, 27, 8, PAPER, INK, 6) + rect(42, 42, 16, 38, 6, PAPER, INK, 6),
    "gallery": lambda: rect(18, 24, 64, 52, 8, PAPER, INK, 7) + path("M 24 70 L 42 48 L 54 60 L 62 52 L 76 70 Z", BTN["green"], INK, 4)
    + circle(64, 38, 6, GOLD, INK, 4),
    "tutorial": lambda: path("M 50 28 Q 34 18 16 24 L 16 76 Q 34 70 50 80 Q 66 70 84 76 L 84 24 Q 66 18 50 28 Z", PAPER, INK, 7)
    + line(50, 30, 50, 78, INK, 5) + line(26, 40, 40, 42, BTN["blue"], 5) + line(60, 42, 74, 40, BTN["blue"], 5),
    "ok": lambda: path("M 24 52 L 42 70 L 78 32", "none", INK, 22) + path("M 24 52 L 42 70 L 78 32", "none", PAPER, 10),
    # Fast-forward: the double arrow over the speed it runs at.
    "speed1": lambda: speed_icon("1x"),
    "speed2": lambda: speed_icon("2x"),
    "speed3": lambda: speed_icon("3x"),
    # The level editor's tools and controls.
    "tool_start": lambda: line(32, 18, 32, 84, INK, 9) + ic("M 34 20 L 78 32 L 34 46 Z", BTN["green"]),
    "tool_pod": lambda: path("M 50 16 C 72 16 80 44 80 58 C 80 76 66 86 50 86 C 34 86 20 76 20 58 C 20 44 28 16 50 16 Z",
                             PAPER, INK, 7) + circle(40, 52, 5, INK) + circle(60, 52, 5, INK),
    "tool_platform": lambda: rect(12, 40, 76, 22, 8, PAPER, INK, 7) + line(30, 46, 30, 56, BTN["grey"], 4)
    + line(50, 46, 50, 56, BTN["grey"], 4) + line(70, 46, 70, 56, BTN["grey"], 4),
    "tool_blackhole": lambda: circle(50, 50, 32, PAPER, INK, 7) + path("M 50 50 m -18 0 a 18 18 0 1 1 18 18", "none", INK, 6)
    + circle(50, 50, 6, INK),
    "tool_bomb": lambda: circle(46, 58, 26, PAPER, INK, 7) + path("M 62 38 Q 70 22 82 20", "none", INK, 6)
    + circle(84, 18, 6, GOLD, INK, 4),
    "tool_move": lambda: ic("M 50 12 L 62 28 L 55 28 L 55 45 L 72 45 L 72 38 L 88 50 L 72 62 L 72 55 L 55 55 L 55 72 "
                            "L 62 72 L 50 88 L 38 72 L 45 72 L 45 55 L 28 55 L 28 62 L 12 50 L 28 38 L 28 45 L 45 45 "
                            "L 45 28 L 38 28 Z"),
    "tool_erase": lambda: group(rect(22, 34, 56, 32, 8, PAPER, INK, 7) + rect(22, 34, 22, 32, 8, BTN["pink"], INK, 7),
                                transform="rotate(-30 50 50)") + line(22, 84, 78, 84, INK, 6),
    "undo": lambda: path("M 30 44 L 62 44 A 18 18 0 0 1 62 80 L 40 80", "none", INK, 19)
    + path("M 30 44 L 62 44 A 18 18 0 0 1 62 80 L 40 80", "none", PAPER, 8) + ic("M 14 44 L 36 26 L 36 62 Z"),
    "redo": lambda: path("M 70 44 L 38 44 A 18 18 0 0 0 38 80 L 60 80", "none", INK, 19)
    + path("M 70 44 L 38 44 A 18 18 0 0 0 38 80 L 60 80", "none", PAPER, 8) + ic("M 86 44 L 64 26 L 64 62 Z"),
    "minus": lambda: rect(20, 40, 60, 20, 8, PAPER, INK, 7),
    "plus": lambda: ic("M 40 18 L 60 18 L 60 40 L 82 40 L 82 60 L 60 60 L 60 82 L 40 82 L 40 60 L 18 60 L 18 40 L 40 40 Z"),
    "save": lambda: rect(18, 18, 64, 64, 8, PAPER, INK, 7) + rect(30, 18, 40, 22, 3, BTN["blue"], INK, 5)
    + rect(30, 54, 40, 28, 3, "#ffffff", INK, 5),
    "code": lambda: path("M 38 28 L 16 50 L 38 72 M 62 28 L 84 50 L 62 72", "none", INK, 19)
    + path("M 38 28 L 16 50 L 38 72 M 62 28 L 84 50 L 62 72", "none", PAPER, 8),
    "paste": lambda: rect(22, 22, 56, 64, 8, PAPER, INK, 7) + rect(36, 14, 28, 16, 5, BTN["yellow"], INK, 5)
    + line(34, 48, 66, 48, INK, 5) + line(34, 62, 60, 62, INK, 5),
    "editor": lambda: group(rect(40, 10, 20, 62, 4, BTN["yellow"], INK, 7) + path("M 40 72 L 50 90 L 60 72 Z", PAPER, INK, 6)
                            + rect(40, 10, 20, 12, 4, BTN["pink"], INK, 6), transform="rotate(35 50 50)"),
    "levels": lambda: rect(20, 20, 26, 26, 6, PAPER, INK, 6) + rect(54, 20, 26, 26, 6, PAPER, INK, 6)
    + rect(20, 54, 26, 26, 6, PAPER, INK, 6) + rect(54, 54, 26, 26, 6, PAPER, INK, 6),
}

BUTTON_COLOURS = {"play": "green", "resume": "green", "pause": "yellow", "retry": "orange", "home": "blue",
                  "back": "purple", "close": "pink", "next": "blue", "previous": "blue", "share": "blue",
                  "about": "yellow", "gallery": "pink", "tutorial": "purple", "ok": "green", "levels": "orange",
                  "speed1": "blue", "speed2": "orange", "speed3": "pink",
                  "tool_start": "green", "tool_pod": "yellow", "tool_platform": "orange", "tool_blackhole": "purple",
                  "tool_bomb": "pink", "tool_move": "blue", "tool_erase": "grey", "undo": "purple", "redo": "purple",
                  "minus": "grey", "plus": "grey", "save": "green", "code": "blue", "paste": "blue", "editor": "orange"}


def round_button(colour, icon, size=160, ring=True):
    c = size / 2.0
    r = c - 8
    out = [circle(c, c + 6, r, shade(colour, -0.3)),
           circle(c, c, r, colour, INK, 6),
           path("M %s %s A %s %s 0 0 1 %s %s" % (fmt(c - r * 0.62), fmt(c - r * 0.45), fmt(r * 0.75), fmt(r * 0.75),
                                                fmt(c + r * 0.2), fmt(c - r * 0.74)), "none", PAPER, 7, opacity=0.55)]
    k = size / 160.0
    out.append(group(icon, transform="translate(%s %s) scale(%s)" % (fmt(c - 50 * k * 0.95), fmt(c - 50 * k * 0.95), fmt(0.95 * k))))
    return "".join(out)


def wide_button(colour, label, w=380, h=130, icon=None):
    out = [rect(6, 14, w - 12, h - 20, (h - 20) / 2, shade(colour, -0.3)),
           rect(6, 6, w - 12, h - 20, (h - 20) / 2, colour, INK, 6),
           path("M %s 24 L %s 24" % (fmt((h - 20) / 2.0 + 4), fmt(w - (h - 20) / 2.0 - 20)), "none", PAPER, 7, opacity=0.5)]
    tx = w / 2.0
    if icon:
        out.append(group(ICONS[icon](), transform="translate(24 %s) scale(0.7)" % fmt((h - 20) / 2.0 + 6 - 35)))
        tx += 30
    out.append(text(label, tx, (h - 20) / 2.0 + 6 + 17, 50, PAPER, INK, 10))
    return "".join(out)


def buttons():
    ui("ui/tool_ring.svg", 184, 184, circle(92, 92, 86, "none", GOLD, 12) + circle(92, 92, 86, "none", INK, 3),
       "ring behind the editor's chosen tool", notes="centred on a 160 round button")
    for name, icon in ICONS.items():
        col = BTN[BUTTON_COLOURS[name]]
        ui("ui/button_%s.svg" % name, 160, 160, round_button(col, icon()), "round button, %s icon" % name,
           notes="pressed look: scale 0.92 in the animator")
        ui("ui/icon_%s.svg" % name, 100, 100, icon(), "bare %s icon" % name, notes="for custom buttons")
    for label, col, icon in (("PLAY", "green", "play"), ("START", "green", "play"), ("OK", "green", None),
                             ("SHARE", "blue", "share"), ("RETRY", "orange", "retry"), ("NEXT", "blue", "next"),
                             ("BACK", "purple", "back")):
        ui("ui/button_wide_%s.svg" % label.lower(), 380, 130, wide_button(BTN[col], label, icon=icon),
           "wide text button '%s'" % label, notes="shadow band in the bottom 14 px")
    for d, rot in (("right", 0), ("down", 90), ("left", 180), ("up", 270)):
        a = group(path("M 22 30 L 62 30 L 62 14 L 92 48 L 62 82 L 62 66 L 22 66 Z", PAPER, INK, 7)
                  + path("M 30 40 L 66 40", "none", BTN["blue"], 6, opacity=0.6),
                  transform="rotate(%d 53 48)" % rot)
        ui("ui/arrow_%s.svg" % d, 106, 96, a if rot in (0, 180) else group(a, transform="translate(0 5)"),
           "map edge arrow pointing %s" % d, notes="pulses via 'IsActive'")


# ---------------------------------------------------------------- panels and popups

def panel_body(w, h, fill=CREAM, border=BTN["purple"], r=48):
    out = [rect(10, 22, w - 20, h - 30, r, shade(border, -0.35)),
           rect(10, 10, w - 20, h - 30, r, border, INK, 7),
           rect(34, 34, w - 68, h - 78, r - 20, fill, INK, 5)]
    # chalk doodle dashes along the inner rim
    out.append(rect(50, 50, w - 100, h - 110, r - 30, "none", shade(border, 0.35), 4, stroke_dasharray="18 14"))
    return "".join(out)


def ribbon(cx, y, w, label, colour=BTN["pink"]):
    h = 96
    out = [path("M %s %s l -60 10 l 26 34 l -26 34 l 80 -8 Z" % (fmt(cx - w / 2.0 + 20), fmt(y + 10)), shade(colour, -0.25), INK, 6),
           path("M %s %s l 60 10 l -26 34 l 26 34 l -80 -8 Z" % (fmt(cx + w / 2.0 - 20), fmt(y + 10)), shade(colour, -0.25), INK, 6),
           rect(cx - w / 2.0, y, w, h, 22, colour, INK, 7)]
    if label:
        out.append(text(label, cx, y + 64, 52, PAPER, INK, 10))
    return "".join(out)


def panels():
    ui("ui/panel.svg", 1000, 700, panel_body(1000, 700), "generic panel", notes="no title")
    ui("ui/panel_small.svg", 700, 460, panel_body(700, 460, border=BTN["blue"]), "small panel / message box")
    ui("ui/popup_frame.svg", 1100, 800, panel_body(1100, 800, border=BTN["purple"]) + ribbon(550, -2, 560, None),
       "popup frame with empty title ribbon", notes="title label sprites go on the ribbon (centre x 550, y 46)")
    ui("ui/popup_pause.svg", 900, 640, panel_body(900, 640, border=BTN["yellow"]) + ribbon(450, -2, 460, "PAUSED", BTN["orange"]),
       "pause popup frame, titled", notes="buttons resume/retry/home go inside")
    ui("ui/popup_lost.svg", 900, 640, panel_body(900, 640, border=BTN["pink"]) + ribbon(450, -2, 460, "OH NO!", BTN["pink"])
       + text("The leader fell!", 450, 200, 64, INK) + text("Try again, or pick another level.", 450, 270, 40, shade(INK, 0.3)),
       "lost-run popup frame, titled, with its message", notes="buttons retry/levels go inside, under y 330")
    ui("ui/popup_new_levels.svg", 1000, 620, panel_body(1000, 620, border=BTN["green"]) + ribbon(500, -2, 520, "NEW!", BTN["pink"])
       + text("New levels are open!", 500, 300, 64, INK) + text("Find them on the map.", 500, 390, 44, shade(INK, 0.3))
       # a dotted path towards a flag: the map's way on, whatever the run earned
       + "".join(circle(x, 470, 9, shade(BTN["green"], -0.2)) for x in (380, 425, 470, 515))
       + path("M 560 500 L 560 430", "none", INK, 6) + path("M 563 432 L 615 447 L 563 462 Z", BTN["pink"], INK, 5),
       "new-levels notice popup (complete)", notes="add an OK button near the bottom")
    ui("ui/popup_reward.svg", 1200, 900, panel_body(1200, 900, border=BTN["pink"]) + ribbon(600, -2, 620, None, BTN["yellow"]),
       "reward popup frame", notes="reward title sprite on the ribbon; thumbnail area about 800x600 at centre")
    ui("ui/popup_about.svg", 1200, 900, panel_body(1200, 900, border=BTN["blue"]) + ribbon(600, -2, 520, "ABOUT", BTN["blue"]),
       "about popup frame", notes="licence text scroll view inside (inner 1090x780)")
    ui("ui/results_window.svg", 1500, 940, results_window(), "results window frame",
       notes="character picture left (centre 330,520, ~500 px); stars top centre; counts right")
    ui("ui/briefing_card.svg", 760, 1100, briefing_card(), "level briefing card",
       notes="picture area top (centre 380,330, ~460 px); best count at y 700; pods at y 800; stars at y 900; "
             "start button at y 1010")
    ui("ui/fullscreen_frame.svg", 1720, 1000, panel_body(1720, 1000, fill="#f3efe6", border=BTN["yellow"]),
       "gallery full-image frame", notes="image area 1600x880 inside")
    ui("ui/dim.svg", 64, 64, rect(0, 0, 64, 64, 0, INK, opacity=0.55), "screen dimmer behind popups",
       notes="stretch to the screen")
    ui("ui/margin_bar.svg", 1920, 20, rect(0, 0, 1920, 20, 0, INK), "top/bottom margin bar", notes="height set at run time")


def results_window():
    w, h = 1500, 940
    out = [panel_body(w, h, border=BTN["green"]), ribbon(w / 2.0, -2, 620, "RESULTS", BTN["pink"])]
    out.append(circle(330, 520, 250, "#fff1c8", INK, 5))
    out.append(circle(330, 520, 230, "none", GOLD, 4, stroke_dasharray="14 12"))
    out.append(rect(700, 380, 700, 300, 40, "#f1ecff", INK, 5))
    out.append(group(C.figure(C.RELEASED, "run0"), transform="translate(790 580) scale(0.9)"))
    out.append(text("GOAL", 1050, 440, 46, shade(INK, 0.25), None))
    out.append(text("/", 1050, 610, 110, INK, None))
    return "".join(out)


def briefing_card():
    w, h = 760, 1100
    out = [panel_body(w, h, border=BTN["orange"]), circle(380, 330, 240, "#fff1c8", INK, 5)]
    out.append(rect(90, 620, 580, 230, 30, "#f1ecff", INK, 5))
    out.append(group(C.figure(C.RELEASED, "run0"), transform="translate(150 724) scale(0.7)"))
    out.append(text("BEST", 300, 700, 40, shade(INK, 0.25), None, anchor="start"))
    out.append(group(pod_mini(), transform="translate(120 744) scale(0.7)"))
    out.append(text("PODS", 300, 810, 40, shade(INK, 0.25), None, anchor="start"))
    for x in (260, 380, 500):
        out.append(round_star(x, 910, 40, "#e6e0f2"))
    return "".join(out)


def pod_mini():
    return (ellipse(50, 54, 36, 38, "#e4f7ff", INK, 5)
            + path("M 14 56 A 36 38 0 0 0 86 56 Q 50 64 14 56 Z", "#7fe3c4", INK, 5))


# ---------------------------------------------------------------- stars, gauge, digits, badges

def stars():
    ui("ui/star_full.svg", 120, 120, round_star(60, 64, 54, GOLD, INK, 8)
       + path("M 38 52 L 54 46", "none", PAPER, 7, opacity=0.7), "star, earned", notes="results / briefing")
    ui("ui/star_empty.svg", 120, 120, round_star(60, 64, 54, "#e6e0f2", INK, 8), "star, not earned")
    ui("ui/star_small_full.svg", 48, 48, round_star(24, 26, 21, GOLD, INK, 4), "small star, earned", notes="level buttons")
    ui("ui/star_small_empty.svg", 48, 48, round_star(24, 26, 21, "#e6e0f2", INK, 4), "small star, not earned")
    ui("ui/star_tick_on.svg", 72, 72, circle(36, 36, 32, "#fff3b0", opacity=0.8) + round_star(36, 38, 28, GOLD, INK, 5),
       "gauge star tick, reached", notes="pivot centre; sits on the gauge line")
    ui("ui/star_tick_off.svg", 72, 72, round_star(36, 38, 26, "#b9b2cc", INK, 5), "gauge star tick, not reached")
    ui("ui/star_burst.svg", 240, 240, "".join(
        group(path("M 0 -30 L 10 -110 L -10 -110 Z", GOLD, opacity=0.7), transform="translate(120 120) rotate(%d)" % (i * 30))
        for i in range(12)) + circle(120, 120, 40, "#fff7b0", opacity=0.8), "star burst glow behind a star")


def gauge():
    w = 820
    ui("ui/gauge_frame.svg", w, 96, rect(6, 14, w - 12, 68, 34, INK) + rect(14, 22, w - 28, 52, 26, "#3d3356")
       + path("M 40 30 L %s 30" % (w - 40), "none", "#ffffff", 4, opacity=0.15), "star gauge frame (empty track)",
       notes="the bars fill inside x 14..806")
    ui("ui/gauge_bar_active.svg", 792, 52, rect(0, 0, 792, 52, 26, "url(#ga)") + path("M 24 14 L 768 14", "none", PAPER, 6, opacity=0.5),
       "gauge bar, active runners", notes="filled image, horizontal, origin left",
       defs=lin_grad("ga", 0, 0, 0, 1, [(0, "#9ff0b8"), (1, "#45c486")]))
    ui("ui/gauge_bar_released.svg", 792, 52, rect(0, 0, 792, 52, 26, "#ffd3e6") + path("M 24 14 L 768 14", "none", PAPER, 6, opacity=0.5),
       "gauge bar, released runners", notes="filled image, drawn behind the active bar")
    ui("ui/gauge_marker_active.svg", 60, 100, group(C.figure(C.RELEASED, "run0"), transform="translate(30 92) scale(0.72)"),
       "marker riding on the active bar end", pivot="bottom centre")
    ui("ui/gauge_marker_released.svg", 40, 80, path("M 20 78 L 6 50 A 16 16 0 1 1 34 50 Z", BTN["pink"], INK, 5) + circle(20, 36, 6, PAPER),
       "marker riding on the released bar end", pivot="bottom centre")
    ui("ui/gauge_icon_goal.svg", 90, 90, group(C.figure(C.RELEASED, "happy", front=True), transform="translate(45 86) scale(0.7)"),
       "icon beside the goal count")


def digits():
    for d in "0123456789":
        ui("ui/digit_%s.svg" % d, 72, 96, text(d, 36, 80, 96, PAPER, INK, 14, shadow=shade(INK, 0.2)),
           "digit %s" % d, notes="monospaced cell; spacing ~60 px")
    ui("ui/digit_slash.svg", 72, 96, text("/", 36, 80, 96, PAPER, INK, 14, shadow=shade(INK, 0.2)), "slash between counts")
    ui("ui/digit_x.svg", 72, 96, text("x", 36, 80, 80, PAPER, INK, 12), "multiply sign")


def badges():
    ui("ui/lock.svg", 100, 116, path("M 28 50 L 28 36 A 22 22 0 0 1 72 36 L 72 50", "none", INK, 20)
       + path("M 28 50 L 28 36 A 22 22 0 0 1 72 36 L 72 50", "none", "#c9c4d8", 9)
       + rect(14, 48, 72, 60, 14, GOLD, INK, 6) + circle(50, 72, 8, INK) + rect(46, 74, 8, 18, 4, INK),
       "padlock", notes="locked levels and gallery thumbnails")
    ui("ui/badge_new.svg", 140, 76, rect(6, 6, 128, 60, 30, "#ff6f8f", INK, 6) + text("NEW", 70, 52, 36, PAPER, INK, 7),
       "new badge (level buttons)", notes="pulses via 'StartTime'")
    ui("ui/banner_new.svg", 220, 70, path("M 6 8 L 214 8 L 198 36 L 214 64 L 6 64 L 22 36 Z", "#ff6f8f", INK, 6)
       + text("NEW!", 110, 50, 36, PAPER, INK, 7), "new banner (gallery thumbnails)")


# ---------------------------------------------------------------- level select

def level_select():
    for key, ring, fill in (("", BTN["yellow"], CREAM), ("_selected", "#ff6f8f", "#fff3b0")):
        body = circle(90, 96, 80, shade(ring, -0.35)) + circle(90, 90, 80, ring, INK, 6) + circle(90, 90, 62, fill, INK, 5)
        if key:
            body = circle(90, 90, 88, "#fff3b0", opacity=0.7) + body
        ui("ui/level_button%s.svg" % key, 180, 190, body, "level button%s" % (" (highlighted)" if key else ""),
           notes="character icon (120 px) on top at centre; star row below (y 165)")
    ui("ui/level_button_locked.svg", 180, 190, circle(90, 96, 80, "#8e88a3") + circle(90, 90, 80, "#c9c4d8", INK, 6)
       + circle(90, 90, 62, "#e6e2ee", INK, 5) + group(badge_lock_small(), transform="translate(56 48) scale(0.68)"),
       "level button, locked")
    ui("ui/star_row_bg.svg", 170, 60, rect(5, 5, 160, 50, 25, INK, opacity=0.45), "backing behind a level button's stars")
    # map page tile: soft paper with faint chalk grid and doodles; seamless
    r = rng(7)
    body = rect(0, 0, 512, 512, 0, "#e9f6ee")
    for i in range(0, 512, 64):
        body += line(i, 0, i, 512, "#d6eddf", 3) + line(0, i, 512, i, "#d6eddf", 3)
    for (x, y) in ((90, 120), (360, 300), (200, 420), (430, 70)):
        body += round_star(x, y, 12, "#f6f0c4", None, 0) + circle(x + 60, y - 30, 5, "#dbe9f7")
    ui("levelselect/map_tile.svg", 512, 512, body, "level map background tile", notes="tileable both ways")
    ui("levelselect/path_dot.svg", 40, 40, circle(20, 20, 12, PAPER, INK, 4), "dot for the path between level buttons")
    # one island per background theme, for the map page
    for name, col, deco in (("school", "#cfe9ff", "school"), ("park", "#d3f2c9", "park"),
                            ("seaside", "#ffe7b8", "seaside"), ("residential", "#f2dcf2", "town")):
        body = path("M 60 260 C 20 160 120 60 300 70 C 480 60 600 140 560 260 C 600 360 460 420 300 400 C 140 420 40 360 60 260 Z",
                    col, INK, 6)
        body += path("M 90 262 C 70 180 150 100 300 104 C 450 100 540 170 520 262", "none", PAPER, 6, opacity=0.6,
                     stroke_dasharray="20 16")
        ui("levelselect/island_%s.svg" % name, 620, 460, body, "map island for the %s levels" % name,
           notes="level buttons are placed on top")


def badge_lock_small():
    return (path("M 28 50 L 28 36 A 22 22 0 0 1 72 36 L 72 50", "none", INK, 20)
            + path("M 28 50 L 28 36 A 22 22 0 0 1 72 36 L 72 50", "none", "#c9c4d8", 9)
            + rect(14, 48, 72, 60, 14, GOLD, INK, 6) + circle(50, 72, 8, INK) + rect(46, 74, 8, 18, 4, INK))


# ---------------------------------------------------------------- gallery

def gallery():
    ui("ui/thumbnail_frame.svg", 440, 350, rect(8, 16, 424, 326, 30, shade(BTN["yellow"], -0.35))
       + rect(8, 8, 424, 326, 30, BTN["yellow"], INK, 6) + rect(28, 28, 384, 286, 16, CREAM, INK, 4),
       "gallery thumbnail frame", notes="thumbnail picture 384x288 inside at (28,28)")
    # A locked tile's frame, in grey, over the yellow one; the locked look fills its window.
    ui("ui/thumbnail_locked_frame.svg", 440, 350, rect(8, 16, 424, 326, 30, "#8e88a3")
       + rect(8, 8, 424, 326, 30, "#c9c4d8", INK, 6) + rect(28, 28, 384, 286, 16, "#e6e2ee", INK, 4),
       "gallery thumbnail frame, locked look", notes="the locked pane 384x288 inside at (28,28)")
    # The locked look fills the frame's window and no more: a grey pane with diagonal stripes,
    # each cut short where it would leave the pane (its rounded corners included), and the lock.
    w, h, r = 384, 288, 16
    body = rect(2, 2, w - 4, h - 4, r, "#e6e2ee", INK, 4)
    margin = r + 2  # the stripe's round cap stays inside the pane's rounded corners
    for i in range(6):
        x0, x1 = 10 + i * 80, 70 + i * 80  # from (x0, bottom) up to (x1, top), as drawn by hand
        y0, y1 = h - 16, 16
        # clip the segment to the pane less the margin, in the segment's own parameter t
        t0, t1 = 0.0, 1.0
        for p0, d, lo, hi in ((x0, x1 - x0, margin, w - margin), (y0, y1 - y0, margin, h - margin)):
            for bound, sign in ((lo, 1), (hi, -1)):
                if d == 0:
                    continue
                t = (bound - p0) / d
                if sign * d > 0:
                    t0 = max(t0, t)
                else:
                    t1 = min(t1, t)
        if t1 - t0 < 0.05:
            continue
        ax, ay = x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0
        bx, by = x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1
        body += path("M %s %s L %s %s" % (fmt(ax), fmt(ay), fmt(bx), fmt(by)), "none", "#dcd7e6", 14)
    body += group(badge_lock_small(), transform="translate(142 86)")
    ui("ui/thumbnail_locked.svg", w, h, body, "gallery thumbnail, locked look",
       notes="fills the frame's picture window (384x288 at 28,28)")


# ---------------------------------------------------------------- labels (text as sprites)

def labels():
    items = [
        ("label_paused", "Paused", 88), ("label_results", "Results", 88), ("label_gallery", "Gallery", 96),
        ("label_how_to_play", "How to play", 88), ("label_about", "About", 88), ("label_select_level", "Pick a level", 88),
        ("label_tap_to_start", "Tap to start", 72), ("label_best", "Best", 56), ("label_pods", "Pods", 56),
        ("label_new_levels", "New levels unlocked!", 64),
        # sized to sit under the results' picture circle, inside the window's dashed rim
        ("result_msg_bigsuccess", "Fantastic!!", 80), ("result_msg_success", "Well done!", 80),
        ("result_msg_fail", "Try again...", 80),
        ("reward_title_normal", "New picture!", 72), ("reward_title_special", "Special picture!", 72),
        ("share_msg_posted", "Shared! Thank you!", 60), ("share_msg_cancelled", "Sharing cancelled", 60),
        ("share_msg_failed", "Could not share, sorry", 60),
    ]
    colours = {"result_msg_bigsuccess": GOLD, "result_msg_success": "#9ff0b8", "result_msg_fail": "#b9d6ff",
               "reward_title_special": GOLD}
    for key, s, size in items:
        w = int(text_width(s, size) + size * 0.8)
        h = int(size * 1.5)
        ui("ui/%s.svg" % key, w, h, text(s, w / 2.0, size * 1.08, size, colours.get(key, PAPER), INK, size * 0.2,
                                          shadow=shade(INK, 0.2)), "label '%s'" % s, notes="native size")
    # Two lines: what the desktop did when nothing is known to be posted, with the browser's
    # compose page open or without a browser at all.
    for key, lines in (("share_msg_saved", ("Picture saved!", "Finish your post in the browser")),
                       ("share_msg_saved_only", ("Picture saved!", "No browser opened: post it yourself"))):
        size = 46
        w = int(max(text_width(s, size) for s in lines) + size * 0.8)
        h = int(size * 1.5 * len(lines))
        body = "".join(text(s, w / 2.0, size * (1.08 + 1.5 * i), size, PAPER, INK, size * 0.2,
                            shadow=shade(INK, 0.2)) for i, s in enumerate(lines))
        ui("ui/%s.svg" % key, w, h, body, "label '%s'" % " / ".join(lines), notes="native size")


# ---------------------------------------------------------------- logos, banners, effects

def logo_letters(s, cx, base, size, colours):
    out = []
    x = cx - text_width(s, size, 0.02) / 2.0
    for i, ch in enumerate(s):
        wch = text_width(ch, size)
        y = base + (6 if i % 2 else -6)
        out.append(text(ch, x + wch / 2.0, y + size * 0.1, size, shade(INK, 0.1), None, rotate=0))
        out.append(text(ch, x + wch / 2.0, y, size, colours[i % len(colours)], INK, size * 0.14))
        x += wch + size * 0.02
    return "".join(out)


def logos():
    cols = ["#ff9a52", "#ffd84f", "#7fd8a6", "#8cc8ff", "#b9a0ff", "#ff94c2"]
    w, h = 1400, 440
    body = chalk_stroke("M 120 360 C 400 320 900 400 1290 340", PAPER, 26, seed=3)
    body += logo_letters("Chalkdash", w / 2.0 - 50, 290, 215, cols)
    body += group(C.figure(C.char("Tovia"), "run0"), transform="translate(1310 250) scale(1.05) rotate(8)")
    body += group(chalk_piece(), transform="translate(70 120) rotate(-30)")
    ui("ui/title_logo.svg", w, h, body, "title logo 'Chalkdash'", notes="Comfortaa Bold outlines (OFL)")
    sw, sh = 1000, 560
    body = circle(500, 230, 190, "#fff1c8", INK, 7)
    for i, n in enumerate(("Fio", "Hanvi", "Bellun")):
        body += group(C.figure(C.char(n), "cheer", front=True), transform="translate(%d 360) scale(1.5)" % (380 + i * 120))
    body += text("Chalkdash team", 500, 500, 80, PAPER, INK, 14, shadow=shade(INK, 0.2))
    ui("ui/splash_logo.svg", sw, sh, body, "splash screen logo", notes="shown on a plain background (#fffaf2)")
    cards = [("Draw lines, save the crowd!", "#8cc8ff", "Tovia"), ("Collect all 24 pictures!", "#ff9ec4", "Hanvi"),
             ("Follow Chalkdash for news", "#7fd8a6", "Corvi")]
    for i, (s, col, n) in enumerate(cards):
        body = (rect(6, 12, 988, 182, 40, shade(col, -0.35)) + rect(6, 6, 988, 182, 40, col, INK, 6)
                + path("M 60 40 L 600 40", "none", PAPER, 8, opacity=0.5)
                + group(C.figure(C.char(n), "happy", front=True), transform="translate(110 178) scale(1.45)")
                + text(s, 570, 120, 52, PAPER, INK, 10))
        ui("ui/banner_%d.svg" % i, 1000, 200, body, "title app banner page %d" % i, notes="rotates every 10 s")
    # tap effect: three frames of a chalk ring burst
    for i in range(3):
        r = 22 + i * 22
        op = 1.0 - i * 0.3
        body = circle(80, 80, r, "none", PAPER, 10 - i * 2, opacity=op)
        for k in range(8):
            a = math.radians(k * 45 + 22)
            body += line(80 + math.cos(a) * (r + 10), 80 + math.sin(a) * (r + 10), 80 + math.cos(a) * (r + 22 + i * 6),
                         80 + math.sin(a) * (r + 22 + i * 6), ["#ffd84f", "#8cc8ff", "#ff94c2", "#7fd8a6"][k % 4], 8, opacity=op)
        ui("ui/tap_effect_%d.svg" % i, 160, 160, body, "tap marker frame %d" % i, notes="frames 0-2, ~20 fps")
    # transition: full-screen cover with chalk doodles, and a wipe edge
    body = rect(0, 0, 1920, 1080, 0, "#6f5fa8")
    rr = rng(11)
    for k in range(26):
        x, y = rr(0, 1920), rr(0, 1080)
        kind = k % 3
        col = ["#ffd84f", "#8cc8ff", "#ff94c2", "#7fd8a6", PAPER][k % 5]
        if kind == 0:
            body += round_star(x, y, rr(14, 30), "none", col, 5)
        elif kind == 1:
            body += circle(x, y, rr(10, 24), "none", col, 5, opacity=0.7)
        else:
            body += path("M %s %s q 20 -20 40 0 q 20 20 40 0" % (fmt(x), fmt(y)), "none", col, 5, opacity=0.7)
    body += group(C.figure(C.RELEASED, "run1"), transform="translate(960 600) scale(2.2)")
    ui("ui/transition_overlay.svg", 1920, 1080, body, "screen transition cover", notes="slide or fade in/out over 0.5 s")
    edge_d = "M 0 0 L 120 0 " + " ".join("Q %s %s %s %s" % (fmt(140.0 if k % 2 else 100.0), fmt(k * 60 + 30.0), fmt(120.0), fmt(k * 60 + 60.0))
                                       for k in range(18)) + " L 0 1080 Z"
    ui("ui/transition_edge.svg", 160, 1080, path(edge_d, "#6f5fa8") + chalk_stroke(edge_d.replace(" L 0 1080 Z", "").replace("M 0 0 L 120 0", "M 120 0"), PAPER, 8, seed=5),
       "wavy leading edge of the transition cover", pivot="centre-left", notes="place at the cover's right edge")


def chalk_piece(col="#ffffff"):
    return (rect(0, 0, 110, 34, 14, col, INK, 6) + rect(0, 0, 30, 34, 10, "#ff94c2", INK, 6)
            + path("M 40 10 L 96 10", "none", "#e9e4f5", 5))


def app_icon():
    """The desktop and home-screen icon: the lead and two released runners on a chalk line over
    the transition cover's purple. Big shapes only, so it still reads at 16 px."""
    size = 256
    body = rect(10, 16, 236, 232, 54, shade("#6f5fa8", -0.35))
    body += rect(10, 8, 236, 232, 54, "#6f5fa8", INK, 8)
    body += round_star(58, 62, 26, GOLD, INK, 6)
    body += chalk_stroke("M 30 206 C 90 200 150 196 226 158", PAPER, 18, seed=7)
    for x, y, k in ((70, 201, 0.62), (108, 198, 0.7)):
        body += group(C.figure(C.RELEASED, "run2"), transform="translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(k)))
    body += group(C.figure(C.char("Tovia"), "run0"), transform="translate(172 186) scale(1.15) rotate(-10)")
    ui("icon/chalkdash.svg", size, size, body, "application icon (desktop menu, home screen)",
       notes="installed as the scalable icon and rasterised to the PNG sizes")


def all():
    app_icon()
    buttons()
    panels()
    stars()
    gauge()
    digits()
    badges()
    level_select()
    gallery()
    labels()
    logos()
    ui("ui/chalk_stick.svg", 140, 60, group(chalk_piece(), transform="translate(14 12)"), "chalk stick icon")
