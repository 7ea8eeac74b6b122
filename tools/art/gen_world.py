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


def all():
    runners()
