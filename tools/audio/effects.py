"""Sound effects: short mono clips built from the same palette as the music."""

import numpy as np

from synth import (SR, t_axis, fft_filter, svf, osc_phase, midi_hz, parse_note,
                   marimba, glock, pluck, lead, bass)


def _rng(p_seed):
    return np.random.default_rng(p_seed)


def _mix(p_len, p_parts):
    """p_parts: (start seconds, signal, gain). Returns one buffer p_len seconds long."""
    out = np.zeros(int(p_len * SR))
    for start, sig, gain in p_parts:
        s = int(start * SR)
        sig = sig[: max(0, len(out) - s)]
        out[s:s + len(sig)] += sig * gain
    return out


def _notes(p_inst, p_seq, p_step, p_gate, p_vel=0.9, p_seed=0):
    """A quick run of notes: names, one every p_step seconds."""
    rng = _rng(p_seed)
    parts = []
    for i, nm in enumerate(p_seq.split()):
        parts.append((i * p_step, p_inst(midi_hz(parse_note(nm)), p_gate, p_vel, rng), 1.0))
    return parts


def _sparkle(p_len, p_seed, p_density=40, p_lo=2500):
    """Scattered tiny high bell pings: the shimmer of stars and unlocks."""
    rng = _rng(p_seed)
    out = np.zeros(int(p_len * SR))
    n_p = int(p_density * p_len)
    for _ in range(n_p):
        st = rng.uniform(0, p_len * 0.8)
        f = rng.uniform(p_lo, p_lo * 2.6)
        n = int(0.12 * SR)
        t = t_axis(n)
        ping = np.sin(2 * np.pi * f * t) * np.exp(-t * 40) * rng.uniform(0.3, 1)
        s = int(st * SR)
        seg = ping[: len(out) - s]
        out[s:s + len(seg)] += seg * (1 - st / p_len)
    return out


def _whoosh(p_len, p_f0, p_f1, p_seed, p_q=2.5):
    n = int(p_len * SR)
    t = t_axis(n)
    noise = _rng(p_seed).standard_normal(n)
    fc = p_f0 * (p_f1 / p_f0) ** (t / p_len)
    x = svf(noise, fc, p_q)
    env = np.sin(np.pi * np.clip(t / p_len, 0, 1)) ** 1.5
    return x * env / (np.abs(x).max() + 1e-9)


def _sweep_tone(p_len, p_f0, p_f1, p_decay=8.0, p_shape="exp"):
    n = int(p_len * SR)
    t = t_axis(n)
    if p_shape == "exp":
        f = p_f0 * (p_f1 / p_f0) ** (t / p_len)
    else:
        f = p_f0 + (p_f1 - p_f0) * t / p_len
    return np.sin(osc_phase(f)) * np.exp(-t * p_decay)


def tap():
    n = int(0.11 * SR)
    t = t_axis(n)
    f = 1350 * np.exp(-t * 5) + 400
    x = np.sin(osc_phase(f)) * np.exp(-t * 42)
    x += 0.25 * np.sin(osc_phase(2 * f)) * np.exp(-t * 70)
    return x


def back():
    parts = _notes(marimba, "g5 c5", 0.07, 0.1, 0.9, 1)
    x = _mix(0.4, parts)
    n = len(x)
    return x * np.exp(-t_axis(n) * 4)


def tap_to_start():
    parts = _notes(glock, "c6 e6 g6 c7", 0.065, 0.2, 0.8, 2)
    parts += _notes(marimba, "c5 e5 g5 c6", 0.065, 0.2, 0.9, 3)
    parts.append((0.26, _sparkle(1.0, 4, 35, 3000), 0.25))
    parts.append((0.0, _whoosh(0.35, 600, 5000, 5), 0.12))
    return _mix(1.3, parts)


def level_select():
    parts = _notes(pluck, "e5 a5", 0.075, 0.25, 1.0, 6)
    parts += _notes(glock, "e6 a6", 0.075, 0.25, 0.5, 7)
    return _mix(0.6, parts)


def popup_open():
    n = int(0.16 * SR)
    t = t_axis(n)
    pop = np.sin(osc_phase(380 + 700 * (t / 0.16) ** 0.6)) * np.exp(-t * 18)
    return _mix(0.32, [(0.0, _whoosh(0.22, 700, 4500, 8), 0.35), (0.06, pop, 0.8)])


def popup_close():
    n = int(0.14 * SR)
    t = t_axis(n)
    pop = np.sin(osc_phase(1000 - 600 * (t / 0.14) ** 0.7)) * np.exp(-t * 22)
    return _mix(0.28, [(0.0, _whoosh(0.2, 4000, 600, 9), 0.3), (0.02, pop, 0.7)])


def _star(p_note, p_big, p_seed):
    f = midi_hz(parse_note(p_note))
    rng = _rng(p_seed)
    parts = [(0.0, glock(f, 0.5, 1.0, rng), 0.8), (0.0, marimba(f / 2, 0.3, 0.9, rng), 0.6)]
    if p_big:
        for i, nm in enumerate("c6 e6 g6".split()):
            parts.append((0.09 + 0.045 * i, glock(midi_hz(parse_note(nm)), 0.5, 0.6, rng), 0.45))
        parts.append((0.05, _sparkle(1.4, p_seed + 1, 45, 3200), 0.28))
        parts.append((0.0, _whoosh(0.5, 1500, 9000, p_seed + 2), 0.12))
        return _mix(1.7, parts)
    parts.append((0.03, _sparkle(0.6, p_seed + 1, 25, 3500), 0.2))
    return _mix(0.9, parts)


def star_1():
    return _star("e6", False, 10)


def star_2():
    return _star("g6", False, 12)


def star_3():
    return _star("c7", True, 14)


def count_tick():
    n = int(0.035 * SR)
    t = t_axis(n)
    return np.sin(2 * np.pi * 2600 * t) * np.exp(-t * 140) + 0.3 * np.sin(2 * np.pi * 5200 * t) * np.exp(-t * 200)


def unlock():
    parts = _notes(glock, "g5 c6 e6 g6 c7 e7", 0.055, 0.3, 0.7, 20)
    rng = _rng(21)
    for nm in ("c5", "e5", "g5", "c6"):
        parts.append((0.33, marimba(midi_hz(parse_note(nm)), 0.5, 0.8, rng), 0.45))
        parts.append((0.33, lead(midi_hz(parse_note(nm)), 0.55, 0.6, rng), 0.18))
    parts.append((0.3, _sparkle(1.5, 22, 50, 2800), 0.3))
    parts.append((0.0, _whoosh(0.45, 500, 7000, 23), 0.15))
    return _mix(2.0, parts)


def pod_pop():
    n = int(0.14 * SR)
    t = t_axis(n)
    f = 260 + 900 * (1 - np.exp(-t * 45))
    x = np.sin(osc_phase(f)) * np.exp(-t * 30)
    click = fft_filter(_rng(30).standard_normal(n), p_lo=1500, p_hi=7000) * np.exp(-t * 400)
    return x + 0.25 * click / (np.abs(click).max() + 1e-9)


def runner_release():
    n = int(0.32 * SR)
    t = t_axis(n)
    f = (300 + 420 * (t / 0.32) ** 0.5) * (1 + 0.08 * np.sin(2 * np.pi * 22 * t) * np.exp(-t * 6))
    x = np.sin(osc_phase(f)) + 0.3 * np.sin(2 * osc_phase(f))
    return x * np.exp(-t * 9) * np.clip(t / 0.006, 0, 1)


def _cheer(p_len, p_seed):
    """A tiny crowd's "yay": glottal harmonics through gliding vowel formants."""
    rng = _rng(p_seed)
    n = int(p_len * SR)
    t = t_axis(n)
    out = np.zeros(n)
    for v in range(5):
        f0_base = rng.uniform(290, 420)
        start = rng.uniform(0, 0.05)
        tt = np.clip(t - start, 0, None)
        f0 = f0_base * (1 + 0.25 * np.clip(tt / 0.12, 0, 1) - 0.12 * np.clip((tt - 0.2) / 0.3, 0, 1))
        f0 = f0 * (1 + 0.012 * np.sin(2 * np.pi * rng.uniform(5, 7) * tt))
        f1 = 320 + 480 * np.clip(tt / 0.07, 0, 1) - 180 * np.clip((tt - 0.25) / 0.25, 0, 1)
        f2 = 2300 - 600 * np.clip(tt / 0.1, 0, 1) + 350 * np.clip((tt - 0.25) / 0.25, 0, 1)
        ph = osc_phase(f0)
        x = np.zeros(n)
        for k in range(1, 18):
            fk = k * f0
            w = 1 / (1 + ((fk - f1) / 110) ** 2) + 0.6 / (1 + ((fk - f2) / 160) ** 2) + 0.2 / (1 + ((fk - 3000) / 250) ** 2)
            w = np.where(fk < 9000, w, 0)
            x += w * np.sin(k * ph) / k ** 0.3
        env = np.clip(tt / 0.03, 0, 1) * np.exp(-np.clip(tt - 0.25, 0, None) * 6) * (t >= start)
        out += x * env * rng.uniform(0.6, 1)
    breath = fft_filter(rng.standard_normal(n), p_lo=1500, p_hi=6000) * np.exp(-t * 5) * 0.05
    return out / (np.abs(out).max() + 1e-9) + breath


def goal():
    parts = _notes(glock, "c6 e6 g6 c7", 0.06, 0.4, 0.8, 40)
    rng = _rng(41)
    for nm in ("c5", "e5", "g5"):
        parts.append((0.18, marimba(midi_hz(parse_note(nm)), 0.5, 0.8, rng), 0.4))
    parts.append((0.05, _cheer(0.85, 42), 0.42))
    parts.append((0.2, _sparkle(0.8, 43, 30, 3000), 0.18))
    return _mix(1.2, parts)


def runner_lost():
    n = int(0.5 * SR)
    t = t_axis(n)
    f = 950 * (260 / 950) ** (t / 0.5)
    f = f * (1 + 0.01 * np.sin(2 * np.pi * 9 * t))
    whistle = (np.sin(osc_phase(f)) + 0.15 * np.sin(2 * osc_phase(f))) * np.clip(t / 0.01, 0, 1) * (1 - 0.5 * t / 0.5)
    m = int(0.12 * SR)
    tt = t_axis(m)
    plop = np.sin(osc_phase(220 - 120 * tt / 0.12)) * np.exp(-tt * 30)
    return _mix(0.66, [(0.0, whistle, 0.6), (0.5, plop, 0.7)])


def bomb_explosion():
    rng = _rng(50)
    n = int(1.5 * SR)
    t = t_axis(n)
    noise = rng.standard_normal(n)
    low = fft_filter(noise, p_hi=400) * np.exp(-t * 3.0)
    # small speakers barely play the low band, so the mids carry the blast
    mid = fft_filter(noise, p_lo=400, p_hi=2500) * np.exp(-t * 4.5)
    high = fft_filter(noise, p_lo=2500, p_hi=9000) * np.exp(-t * 11)
    body = 1.8 * low / np.abs(low).max() + 1.3 * mid / np.abs(mid).max() + 0.5 * high / np.abs(high).max()
    thump = np.sin(osc_phase(38 + 120 * np.exp(-t * 12))) * np.exp(-t * 4)
    crackle = np.zeros(n)
    for _ in range(60):
        s = int(rng.uniform(0.05, 0.9) * SR)
        m = int(0.004 * SR)
        seg = rng.standard_normal(m) * np.exp(-np.arange(m) / 40.0) * rng.uniform(0.2, 0.7)
        crackle[s:s + m] += seg
    crackle = fft_filter(crackle, p_lo=1500)
    x = body / 2.2 + 0.9 * thump + 0.5 * crackle * np.exp(-t * 2)
    return x * np.clip(t / 0.003, 0, 1)


def distraction():
    n = int(0.8 * SR)
    t = t_axis(n)
    wob = 1 + 0.06 * np.sin(2 * np.pi * 7 * t)
    f_a = 880 * (600 / 880) ** (t / 0.8) * wob
    f_b = 1320 * (900 / 1320) ** (t / 0.8) * (1 + 0.06 * np.sin(2 * np.pi * 7 * t + np.pi))
    x = np.sin(osc_phase(f_a)) + 0.6 * np.sin(osc_phase(f_b))
    x *= np.clip(t / 0.02, 0, 1) * np.exp(-t * 2.5)
    bells = _mix(0.8, _notes(glock, "e6 c6 a5", 0.1, 0.2, 0.5, 61))
    return 0.6 * x + 0.5 * bells


def ramp_boost():
    n = int(0.42 * SR)
    t = t_axis(n)
    f = 280 * (1300 / 280) ** ((t / 0.3).clip(0, 1))
    tone = (np.sin(osc_phase(f)) + 0.3 * np.sin(2 * osc_phase(f))) * np.clip(t / 0.01, 0, 1) * np.exp(-t * 6)
    return _mix(0.5, [(0.0, _whoosh(0.42, 500, 6000, 70, 1.8), 0.7), (0.0, tone, 0.45)])


def _chalk(p_len, p_seed, p_loop):
    """Chalk on a board: bright band noise with a grainy, uneven pressure."""
    rng = _rng(p_seed)
    n = int(p_len * SR)
    noise = rng.standard_normal(n)
    hiss = fft_filter(noise, p_lo=1800, p_hi=7500, p_width=0.3)
    grit = fft_filter(noise, p_lo=600, p_hi=1800, p_width=0.3)
    # pressure: slow random wobble built from whole cycles, so it loops cleanly
    t = np.arange(n) / n
    pressure = 0.7
    for k in range(2, 9):
        pressure = pressure + rng.uniform(0.03, 0.09) * np.sin(2 * np.pi * k * t + rng.uniform(0, 6.3))
    grains = np.abs(fft_filter(rng.standard_normal(n), p_hi=60, p_width=0.5))
    grains = grains / grains.max()
    x = (hiss / np.abs(hiss).max() + 0.35 * grit / np.abs(grit).max()) * pressure * (0.55 + 0.45 * grains)
    if not p_loop:
        tt = t_axis(n)
        x *= np.clip(tt / 0.03, 0, 1) * np.clip((p_len - tt) / 0.12, 0, 1)
    return x


def line_draw_loop():
    return _chalk(1.2, 80, True)


def line_stroke():
    return _chalk(0.35, 81, False)


def _fanfare(p_seq, p_step, p_chord, p_chord_at, p_len, p_seed, p_sparkle=0.0):
    rng = _rng(p_seed)
    parts = []
    for i, nm in enumerate(p_seq.split()):
        f = midi_hz(parse_note(nm))
        gate = p_step * 0.9
        parts.append((i * p_step, lead(f, gate, 0.8, rng), 0.35))
        parts.append((i * p_step, marimba(f, gate, 0.9, rng), 0.45))
    for nm in p_chord.split():
        f = midi_hz(parse_note(nm))
        parts.append((p_chord_at, lead(f, 0.7, 0.6, rng), 0.2))
        parts.append((p_chord_at, glock(f * 2, 0.7, 0.6, rng), 0.25))
        parts.append((p_chord_at, pluck(f / 2, 0.8, 0.8, rng), 0.3))
    root = midi_hz(parse_note(p_chord.split()[0])) / 4
    parts.append((p_chord_at, bass(root, 0.8, 0.9, rng), 0.6))
    if p_sparkle:
        parts.append((p_chord_at, _sparkle(p_len - p_chord_at, p_seed + 1, 40, 3000), p_sparkle))
    return _mix(p_len, parts)


def results_fail():
    rng = _rng(90)
    parts = []
    for i, nm in enumerate("g5 f#5 f5".split()):
        f = midi_hz(parse_note(nm))
        parts.append((i * 0.24, marimba(f, 0.2, 0.8, rng), 0.5))
        parts.append((i * 0.24, pluck(f / 2, 0.2, 0.7, rng), 0.3))
    f = midi_hz(parse_note("e5"))
    n = int(0.9 * SR)
    t = t_axis(n)
    sag = f * (1 - 0.03 * np.clip(t / 0.6, 0, 1)) * (1 + 0.008 * np.sin(2 * np.pi * 5 * t))
    tone = np.zeros(n)
    ph = osc_phase(sag)
    for k in range(1, 8):
        tone += np.sin(k * ph) / k ** 1.6
    tone *= np.clip(t / 0.02, 0, 1) * np.exp(-t * 2.6)
    parts.append((0.72, tone, 0.3))
    parts.append((0.72, marimba(f, 0.4, 0.8, rng), 0.45))
    parts.append((0.72, bass(midi_hz(parse_note("c3")), 0.6, 0.8, rng), 0.4))
    return _mix(1.8, parts)


def results_clear():
    return _fanfare("c5 e5 g5", 0.11, "c6 e5 g5", 0.36, 1.6, 92, 0.15)


def results_perfect():
    parts = [(0.0, _fanfare("g4 c5 e5 g5 c6 e6", 0.085, "g5 c6 e6 g6", 0.54, 2.6, 94, 0.28), 1.0)]
    parts.append((0.54, _whoosh(0.5, 1500, 9000, 96), 0.1))
    return _mix(2.6, parts)


# name -> (builder, what it is for, loops, peak dBFS)
EFFECTS = {
    "tap": (tap, "standard button sound: `SoundManager.m_tapSE` (`PlayButtonSE`), animated buttons without a clip of their own, opening a gallery image", False, -4.0),
    "back": (back, "back sound: `SoundManager.m_backSE` (`PlayBackSE`), back buttons, the back key on the tutorial and the briefing, closing a gallery image", False, -4.0),
    "tap_to_start": (tap_to_start, "title's first tap: `Title.m_tapToStartClip`", False, -3.0),
    "level_select": (level_select, "a level chosen on the map, briefing opens: `LevelSelect.m_selectSE`", False, -3.5),
    "popup_open": (popup_open, "a popup opens (`Popup.Show`): about, pause window, reward, new levels; bind as a `ButtonSE.m_seClip` or on the show animation", False, -5.0),
    "popup_close": (popup_close, "a popup closes (`Popup.Hide`)", False, -6.0),
    "star_1": (star_1, "results: first star lands (`Results.PlayStarBurst(0)`)", False, -4.0),
    "star_2": (star_2, "results: second star lands (`Results.PlayStarBurst(1)`)", False, -4.0),
    "star_3": (star_3, "results: third star, bigger (`Results.PlayStarBurst(2)`)", False, -3.0),
    "count_tick": (count_tick, "results count-up (`STATE_NUMBERS`): one tick per change of `m_goalNumDisplay`", False, -10.0),
    "unlock": (unlock, "an unlock is shown: reward image (`RewardPopup`), new-levels notice (`m_newLevelsPopup`)", False, -3.0),
    "pod_pop": (pod_pop, "a pod pops (`Pod.Spawn`)", False, -6.0),
    "runner_release": (runner_release, "a new runner is released (`GameManager.SpawnStickman`)", False, -8.0),
    "goal": (goal, "a runner reaches the goal (`GameManager.onGoal`, once per runner)", False, -4.0),
    "runner_lost": (runner_lost, "a runner falls into the death zone (`StickmenHandler.SetDead`)", False, -7.0),
    "bomb_explosion": (bomb_explosion, "the bomb overlay explodes (`BombEffect.OnExplodeEvent`)", False, -3.0),
    "distraction": (distraction, "a runner is frozen by a distraction (`Stickman.Distract`)", False, -7.0),
    "ramp_boost": (ramp_boost, "a ramp throws a runner (`Ramp` trigger, `Stickman.Boost`)", False, -7.0),
    "line_draw_loop": (line_draw_loop, "chalk scratch while a stroke is drawn (`WorldCanvas` in `DRAWING`); loop it, fade it out when the stroke ends", True, -14.0),
    "line_stroke": (line_stroke, "a short chalk stroke: a line begins (`WorldCanvas` leaves `IDLE`)", False, -12.0),
    "results_fail": (results_fail, "results jingle, 0 stars (`ResultMessageFail`)", False, -4.0),
    "results_clear": (results_clear, "results jingle, 1 or 2 stars (`ResultMessageSuccess`)", False, -3.0),
    "results_perfect": (results_perfect, "results jingle, 3 stars (`ResultMessageBigSuccess`)", False, -3.0),
}
