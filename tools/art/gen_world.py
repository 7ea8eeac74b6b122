"""World sprites: runners, level objects, level tiles, backgrounds, landmarks.
100 SVG px = 1 world unit."""
import math
from artlib import *
import creatures as C

RW, RH = 80, 80          # runner frame
RS = 0.64                # character space -> runner px
FEET = 78


def runner_frame(ch, pose, t=0.0, extra=""):
    body = C.figure(ch, pose, t)
    return group(body + extra, transform="translate(%s %s) scale(%s)" % (RW / 2, FEET, RS))


def runners():
    sets = [(C.char(n), n.lower()) for n in C.NAMES] + [(C.RELEASED, "released")]
    for ch, key in sets:
        who = "lead runner %s" % ch.name if key != "released" else "released runner (light, for run-time tint)"
        for i in range(4):
            write("runners/%s_run_%d.svg" % (key, i), RW, RH, runner_frame(ch, "run%d" % i, i / 4.0),
                  "%s, run frame %d" % (who, i), pivot="centre",
                  notes="run cycle 0-3 at ~12 fps; feet on bottom edge")
        write("runners/%s_idle.svg" % key, RW, RH, runner_frame(ch, "idle"), who + ", idle", notes="stopped / idle")
        write("runners/%s_idle_blink.svg" % key, RW, RH, runner_frame(ch, "idle_blink"), who + ", idle blink",
              notes="optional second idle frame")
        write("runners/%s_air.svg" % key, RW, RH, runner_frame(ch, "air"), who + ", airborne",
              notes="not grounded (freefall, ramping, spawned)")
        for i in range(2):
            write("runners/%s_dizzy_%d.svg" % (key, i), RW, RH,
                  runner_frame(ch, "dizzy", 0, C.dizzy_stars(4, -108 + 0, i * 60)),
                  who + ", distracted frame %d" % i, notes="distracted; alternate 0/1 at ~6 fps")


# ---------------------------------------------------------------- level objects

POD_A, POD_B = "#7fe3c4", "#ffb5d0"


def sparkle(x, y, r, colour=PAPER, sw=1.4):
    return path("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
        x, y - r, x + r * 0.15, y - r * 0.15, x + r, y, x + r * 0.15, y + r * 0.15, x, y + r,
        x - r * 0.15, y + r * 0.15, x - r, y, x - r * 0.15, y - r * 0.15, x, y - r)), colour, INK, sw)


def pod_body(squash=1.0, open_amount=0.0, glow=0.0):
    """Capsule pod, 100x100 frame, centre (50, 52)."""
    out = []
    cx, cy = 50, 54
    if glow:
        out.append(circle(cx, cy, 46, "url(#podglow)"))
    rx, ry = 36 / squash ** 0.5, 38 * squash
    # shadow
    out.append(ellipse(cx, 94, 26, 4.5, INK, opacity=0.18))
    top = cy - ry
    if open_amount == 0:
        # sleeping runner face peeking inside the clear dome
        out.append(ellipse(cx, cy, rx, ry, "url(#podglass)", INK, 4))
        inner = group(C.figure(C.RELEASED, "idle", 0, "blink", front=True),
                      transform="translate(%s %s) scale(0.42)" % (fmt(cx), fmt(cy + 14)))
        out.append(inner)
        # lower shell covers the runner's legs
        out.append(path("M %s %s A %s %s 0 0 0 %s %s Q %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            cx - rx, cy + 2, rx, ry, cx + rx, cy + 2, cx, cy + 10, cx - rx, cy + 2)), POD_A, INK, 4))
        out.append(path("M %s %s Q %s %s %s %s" % tuple(fmt(float(v)) for v in (
            cx - rx + 8, cy + 14, cx, cy + 22, cx + rx - 8, cy + 14)), "none", PAPER, 3, opacity=0.6))
        for i, x in enumerate((cx - 18, cx, cx + 18)):
            out.append(circle(x, cy + 22 - abs(i - 1) * 3, 3.2, POD_B, INK, 1.6))
        out.append(path("M %s %s Q %s %s %s %s" % tuple(fmt(float(v)) for v in (
            cx - rx + 9, cy - 10, cx - rx + 10, top + 12, cx - 8, top + 6)), "none", PAPER, 5, opacity=0.8))
        out.append(sparkle(cx + 22, top + 14, 6))
    else:
        # split shell: halves tipped apart, runner gone
        d = open_amount
        lower = path("M %s %s A %s %s 0 0 0 %s %s Q %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            cx - rx, cy + 2, rx, ry, cx + rx, cy + 2, cx, cy + 10, cx - rx, cy + 2)), POD_A, INK, 4)
        out.append(lower)
        out.append(path("M %s %s l 8 -7 l 7 8 l 8 -8 l 7 8 l 8 -8 l 7 8 l 8 -7 l 6 6" % (fmt(cx - rx + 2), fmt(cy + 4)),
                        "none", INK, 3))
        dome = path("M %s %s A %s %s 0 0 1 %s %s Z" % tuple(fmt(float(v)) for v in (
            cx - rx, cy, rx, ry * 0.9, cx + rx, cy)), "url(#podglass)", INK, 4)
        out.append(group(dome, transform="translate(%s %s) rotate(%s %s %s)" % (
            fmt(-10 * d), fmt(-30 * d), fmt(-28 * d), fmt(cx), fmt(cy))))
        for i, (x, y, r) in enumerate(((16, 20, 7), (84, 26, 8), (70, 8, 5), (30, 6, 5))):
            out.append(sparkle(x, y, r * d, "#fff4a8"))
    return "".join(out)


POD_DEFS = (rad_grad("podglass", 0.4, 0.35, 0.7, [(0, "#ffffff", 0.95), (0.6, "#e4f7ff", 0.75), (1, "#b9e6f5", 0.8)])
            + rad_grad("podglow", 0.5, 0.5, 0.5, [(0, "#fff7b0", 0.7), (1, "#fff7b0", 0)]))


def level_objects():
    write("level/pod_idle.svg", 100, 100, pod_body(), "pod, waiting", notes="trigger ~0.8 u circle", defs=POD_DEFS)
    write("level/pod_idle_1.svg", 100, 100, pod_body(1.05, 0, 1), "pod, idle pulse frame", notes="alternate with pod_idle", defs=POD_DEFS)
    write("level/pod_pop_0.svg", 100, 100, pod_body(0.86, 0, 1), "pod, pop squash frame", notes="pop anim frame 0", defs=POD_DEFS)
    write("level/pod_pop_1.svg", 100, 100, pod_body(1.0, 0.5), "pod, pop opening frame", notes="pop anim frame 1", defs=POD_DEFS)
    write("level/pod_popped.svg", 100, 100, pod_body(1.0, 1.0), "pod, popped (empty shell)", notes="last pop frame", defs=POD_DEFS)

    # bomb
    def bomb(spark):
        out = [ellipse(50, 104, 28, 4.5, INK, opacity=0.18),
               path("M 62 28 Q 70 12 84 14", "none", INK, 9), path("M 62 28 Q 70 12 84 14", "none", "#e7c9a0", 4.5),
               rect(50, 22, 22, 16, 5, "#8b7fb0", INK, 4, transform="rotate(28 61 30)"),
               circle(46, 66, 36, "url(#bombbody)", INK, 4.5),
               path("M 24 56 Q 28 38 44 34", "none", PAPER, 6, opacity=0.7),
               round_star(50, 70, 13, "#ffd84f", INK, 2.6),
               ]
        s = 1.0 if spark == 0 else 1.35
        out.append(group(poly(star_points(0, 0, 13 * s, 5 * s, 8, rot=spark * 22), "#ffb03b", INK, 2)
                         + poly(star_points(0, 0, 6 * s, 3 * s, 8, rot=spark * 22), "#fff7b0"),
                         transform="translate(86 13)"))
        return "".join(out)
    bdefs = rad_grad("bombbody", 0.35, 0.3, 0.75, [(0, "#9b8ad6"), (1, "#5a4a8c")])
    for i in range(2):
        write("level/bomb_%d.svg" % i, 110, 110, bomb(i), "bomb (level 'bomb' object), fuse frame %d" % i,
              notes="alternate 0/1; trigger ~0.9 u circle", defs=bdefs)

    # ramp: rises to the right at 15 degrees (40 over 150)
    ramp = [path("M 4 56 L 146 18 Q 150 17 150 22 L 150 56 Z", "#ffcf5a", INK, 4),
            path("M 10 56 L 146 20", "none", PAPER, 3, opacity=0.0),
            path("M 8 52 L 144 22 L 144 28 Z", "#ffe8a3"),
            rect(2, 54, 148, 6, 3, "#e29a3a", INK, 3)]
    for i, x in enumerate((56, 84, 112)):
        y = 56 - (x - 4) * 38 / 142.0
        ramp.append(path("M %s %s l 9 %s l -9 %s" % (fmt(x - 4), fmt(y + 6), fmt(6), fmt(6)), "none", "#e07a2e", 4))
    write("level/ramp.svg", 150, 60, "".join(ramp), "ramp, slope 15 deg rising to the right",
          notes="surface from (-0.73,-0.26) to (0.73,0.12) u from pivot")

    # spikes: a deadly row of chalk-white points on a dark rail (tag "Start": a runner is lost)
    sp = [ellipse(75, 67, 72, 3.5, INK, opacity=0.18)]
    for i in range(5):
        x0 = 5 + i * 28
        sp.append(poly([(x0, 56), (x0 + 14, 6), (x0 + 28, 56)], "#f4f1ff", INK, 3.5))
        sp.append(poly([(x0 + 9, 20), (x0 + 14, 6), (x0 + 19, 20)], "#ff7a8a"))
        sp.append(path("M %s 50 L %s 14" % (fmt(x0 + 8), fmt(x0 + 13)), "none", PAPER, 2.5, opacity=0.8))
    sp.append(rect(2, 52, 146, 14, 7, "#5a4a8c", INK, 3.5))
    write("level/spikes.svg", 150, 70, "".join(sp), "spikes, deadly to runners (tag Start)",
          notes="stands on a platform top; the kill box is the points' lower part")

    # bumper: a padded post hung over a platform (tag "Collider": a runner flying in bumps)
    bu = [rect(5, 4, 50, 192, 22, "#fff6e8")]
    for k in range(4):
        bu.append(rect(7, 34 + k * 36, 46, 18, 0, "#ff8fa3"))
    bu.append(rect(5, 4, 50, 192, 22, "none", INK, 4))
    bu.append(path("M 16 26 L 16 174", "none", "#ffffff", 4, opacity=0.7))
    write("level/bumper.svg", 60, 200, "".join(bu), "bumper, a post runners bump into (tag Collider)",
          notes="hangs over a platform cell; the box is the whole post")

    # goal post: arch with checkered banner and flag
    g = [ellipse(120, 312, 100, 8, INK, opacity=0.15)]
    for x in (30, 210):
        g.append(rect(x - 9, 70, 18, 240, 9, "#f4f1ff", INK, 4))
        for k in range(4):
            g.append(rect(x - 9, 90 + k * 56, 18, 24, 0, "#ff7a8a"))
        g.append(rect(x - 9, 70, 18, 240, 9, "none", INK, 4))
        g.append(circle(x, 66, 12, "#ffd84f", INK, 4))
    g.append(path("M 22 92 Q 120 58 218 92 L 218 132 Q 120 98 22 132 Z", PAPER, INK, 4))
    for i in range(10):
        x0 = 22 + i * 19.6
        for j in range(2):
            if (i + j) % 2 == 0:
                def yy(x, base):
                    t = (x - 22) / 196.0
                    return base - 34 * (1 - (2 * t - 1) ** 2)
                y0 = 92 + j * 20
                g.append(poly([(x0, yy(x0, y0)), (x0 + 19.6, yy(x0 + 19.6, y0)), (x0 + 19.6, yy(x0 + 19.6, y0 + 20)),
                               (x0, yy(x0, y0 + 20))], INK))
    g.append(path("M 22 92 Q 120 58 218 92 L 218 132 Q 120 98 22 132 Z", "none", INK, 4))
    g.append(line(120, 76, 120, 16, INK, 5))
    g.append(path("M 121 16 Q 140 10 160 20 Q 176 28 190 22 L 186 48 Q 172 54 158 46 Q 140 38 121 44 Z", "#ff7a8a", INK, 4))
    g.append(round_star(152, 31, 8, "#ffd84f", INK, 2))
    g.append(text("GOAL", 120, 168, 40, "#ffd84f", INK, 9))
    write("level/goal_post.svg", 240, 320, "".join(g), "goal post arch", pivot="centre",
          notes="2.4 x 3.2 u; the arch feet at the bottom edge; runners pass between the posts")
    pole = [rect(41, -10, 18, 120, 0, "#f4f1ff"), rect(41, 20, 18, 30, 0, "#ff7a8a"),
            line(41, -5, 41, 105, INK, 4), line(59, -5, 59, 105, INK, 4)]
    write("level/goal_pole_tile.svg", 100, 100, "".join(pole), "goal pole segment", notes="tiles vertically (tiled draw mode)")

    # start marker: little sign with a flag
    s = [ellipse(60, 112, 40, 6, INK, opacity=0.16), line(60, 30, 60, 110, INK, 10), line(60, 30, 60, 110, "#c99a6a", 5),
         rect(12, 24, 96, 44, 14, "#7fe3c4", INK, 4),
         text("START", 60, 55, 22, PAPER, INK, 6),
         path("M 42 110 q 4 -14 8 0 q 3 -18 8 0 q 4 -12 8 0 q 4 -16 10 0 Z", "#8fd68a", INK, 3)]
    write("level/start_marker.svg", 120, 120, "".join(s), "start marker sign", pivot="centre",
          notes="optional decoration at the level's start position")

    # platform block, one grid cell; repeats seamlessly side by side
    p = [rect(0, 6, 150, 144, 0, "#b9a7e8"),
         rect(0, 6, 150, 22, 0, "#d9ccff"),
         line(-5, 8, 155, 8, INK, 5), line(-5, 148, 155, 148, INK, 5),
         line(0, 28, 150, 28, shade("#b9a7e8", -0.15), 3)]
    for (x, y, w) in ((10, 50, 60), (84, 50, 56), (40, 88, 70), (-30, 88, 56), (120, 88, 56), (12, 124, 56), (86, 124, 52)):
        p.append(rect(x, y, w, 22, 10, shade("#b9a7e8", -0.08)))
    for (x, y) in ((30, 40), (110, 70), (70, 112), (136, 120)):
        p.append(circle(x, y, 3, "#d9ccff"))
    write("level/platform_tile.svg", 150, 150, "".join(p), "platform block, one grid cell (1.5 u)",
          notes="tileable horizontally (tiled draw mode); outline on top and bottom only")
    pe = [rect(6, 6, 138, 144, 20, "#b9a7e8", INK, 5), rect(8, 8, 134, 20, 10, "#d9ccff"),
          line(10, 28, 140, 28, shade("#b9a7e8", -0.15), 3),
          rect(26, 52, 50, 22, 10, shade("#b9a7e8", -0.08)), rect(70, 92, 56, 22, 10, shade("#b9a7e8", -0.08)),
          rect(30, 122, 40, 18, 9, shade("#b9a7e8", -0.08)), rect(6, 6, 138, 144, 20, "none", INK, 5)]
    write("level/platform_single.svg", 150, 150, "".join(pe), "platform block, single cell with rounded sides",
          notes="use for lone platform cells")


# ---------------------------------------------------------------- level frame tiles

def frame_tiles():
    wood, wood_l, wood_d = "#d9a66b", "#f0c58f", "#b07a47"
    # floor: wooden chalk-tray ledge, top surface on the upper edge
    f = [rect(0, 0, 100, 100, 0, wood), rect(0, 0, 100, 14, 0, wood_l), line(-5, 2, 105, 2, INK, 5),
         line(-5, 16, 105, 16, wood_d, 3)]
    for (x, y, w) in ((8, 34, 40), (62, 30, 46), (-20, 58, 44), (40, 62, 30), (80, 60, 44), (14, 84, 52), (62, 86, 30)):
        f.append(path("M %s %s q %s -5 %s 0" % (fmt(x), fmt(y), fmt(w / 2.0), fmt(w)), "none", wood_d, 3, opacity=0.7))
    for (x, w) in ((12, 10), (48, 16), (84, 8)):
        f.append(ellipse(x, 8, w / 2.0, 2.5, PAPER, opacity=0.7))   # chalk dust on the tray
    write("level/floor_tile.svg", 100, 100, "".join(f), "level floor (top row), wooden ledge",
          notes="tiles horizontally; surface at the top edge")
    ff = [rect(0, 0, 100, 100, 0, wood_d)]
    for (x, y, w) in ((10, 20, 40), (60, 30, 46), (-20, 60, 44), (40, 66, 30), (80, 60, 44), (14, 88, 52)):
        ff.append(path("M %s %s q %s -5 %s 0" % (fmt(x), fmt(y), fmt(w / 2.0), fmt(w)), "none", shade(wood_d, -0.2), 3, opacity=0.7))
    write("level/floor_fill.svg", 100, 100, "".join(ff), "level floor, filler below the top row",
          notes="tiles in both directions")
    w = [rect(0, 0, 100, 100, 0, wood), rect(74, 0, 26, 100, 0, wood_l), line(2, -5, 2, 105, INK, 5),
         line(98, -5, 98, 105, INK, 5), line(70, -5, 70, 105, wood_d, 3)]
    for (x, y, h) in ((20, 10, 40), (44, 50, 40), (30, -20, 30), (30, 80, 30)):
        w.append(path("M %s %s q -5 %s 0 %s" % (fmt(x), fmt(y), fmt(h / 2.0), fmt(h)), "none", wood_d, 3, opacity=0.7))
    write("level/wall_tile.svg", 100, 100, "".join(w), "level side wall, wooden post",
          notes="tiles vertically; inner face on the right (mirror for the right wall)")
    c = [rect(0, 0, 100, 100, 0, wood), rect(0, 84, 100, 16, 0, wood_l), line(-5, 98, 105, 98, INK, 5),
         line(-5, 82, 105, 82, wood_d, 3)]
    for (x, y, wd) in ((8, 30, 40), (62, 26, 46), (-20, 54, 44), (40, 60, 30), (80, 54, 44)):
        c.append(path("M %s %s q %s 5 %s 0" % (fmt(x), fmt(y), fmt(wd / 2.0), fmt(wd)), "none", wood_d, 3, opacity=0.7))
    write("level/ceiling_tile.svg", 100, 100, "".join(c), "level ceiling, wooden beam",
          notes="tiles horizontally; underside at the bottom edge")


def all():
    runners()
    level_objects()
    frame_tiles()
