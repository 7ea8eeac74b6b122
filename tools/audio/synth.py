"""Small synthesis kit for the game's music and sound effects.

Everything here is deterministic: noise comes from seeded generators, so the
same sources give the same samples. Music is rendered on a circular time line
(tails of notes, echoes and reverb wrap round to the start), which is what
makes the loops seamless.
"""

import numpy as np

SR = 44100

NOTE_OFFSETS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def midi_hz(p_midi):
    return 440.0 * 2.0 ** ((p_midi - 69) / 12.0)


def parse_note(p_tok):
    """'c5' -> 72, 'f#4' -> 66, 'bb4' -> 70."""
    letter = p_tok[0].lower()
    rest = p_tok[1:]
    acc = 0
    if rest and rest[0] in "#b" and len(rest) > 1:
        acc = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_OFFSETS[letter] + acc


CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "sus4": (0, 5, 7), "7": (0, 4, 7, 10),
                "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10), "sus2": (0, 2, 7)}


def parse_chord(p_name):
    """'F#m' -> (root pitch class, intervals)."""
    root = NOTE_OFFSETS[p_name[0].lower()]
    rest = p_name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORD_SHAPES[rest]


def t_axis(p_n):
    return np.arange(p_n) / SR


def fade_edges(p_x, p_in=0.002, p_out=0.015):
    """Raised-cosine fades so a clip starts and ends at silence (no clicks)."""
    x = p_x.copy()
    n_in = max(1, int(p_in * SR))
    n_out = max(1, int(p_out * SR))
    n_in = min(n_in, len(x) // 2)
    n_out = min(n_out, len(x) // 2)
    x[:n_in] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n_in))
    x[len(x) - n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n_out))
    return x


def env_adsr(p_n, p_gate, p_a, p_d, p_s, p_r):
    """Amplitude envelope over p_n samples, gate (note length) in seconds."""
    t = t_axis(p_n)
    a = max(p_a, 1e-4)
    env = np.where(t < a, t / a, p_s + (1 - p_s) * np.exp(-(t - a) / max(p_d, 1e-4)))
    gate_level = p_s + (1 - p_s) * np.exp(-max(p_gate - a, 0) / max(p_d, 1e-4)) if p_gate > a else p_gate / a
    rel = t >= p_gate
    env[rel] = gate_level * np.exp(-(t[rel] - p_gate) / max(p_r, 1e-4))
    return env


def fft_filter(p_x, p_lo=None, p_hi=None, p_width=0.15):
    """Band filter in the frequency domain with soft (raised-cosine) edges.

    Works on the whole signal at once, so it treats the signal as circular:
    right for loops, and harmless for short clips that end in silence.
    Accepts mono (n,) or multichannel (n, ch) arrays.
    """
    n = p_x.shape[0]
    spectrum = np.fft.rfft(p_x, axis=0)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    gain = np.ones_like(f)
    if p_lo is not None:
        lo0, lo1 = p_lo * (1 - p_width), p_lo * (1 + p_width)
        ramp = np.clip((f - lo0) / max(lo1 - lo0, 1e-6), 0, 1)
        gain *= 0.5 - 0.5 * np.cos(np.pi * ramp)
    if p_hi is not None:
        hi0, hi1 = p_hi * (1 - p_width), p_hi * (1 + p_width)
        ramp = np.clip((f - hi0) / max(hi1 - hi0, 1e-6), 0, 1)
        gain *= 0.5 + 0.5 * np.cos(np.pi * ramp)
    if spectrum.ndim == 2:
        gain = gain[:, None]
    return np.fft.irfft(spectrum * gain, n=n, axis=0)


def shelves(p_x, p_low_hz, p_low_db, p_high_hz, p_high_db):
    """Gentle low and high shelving EQ in the frequency domain (circular)."""
    n = p_x.shape[0]
    f = np.fft.rfftfreq(n, 1.0 / SR)
    lo = 10 ** (p_low_db / 20)
    hi = 10 ** (p_high_db / 20)
    # smooth first-order-like transitions on a log frequency axis
    w_lo = 1 / (1 + (f / p_low_hz) ** 2)
    w_hi = (f / p_high_hz) ** 2 / (1 + (f / p_high_hz) ** 2)
    gain = (1 + (lo - 1) * w_lo) * (1 + (hi - 1) * w_hi)
    spectrum = np.fft.rfft(p_x, axis=0)
    if spectrum.ndim == 2:
        gain = gain[:, None]
    return np.fft.irfft(spectrum * gain, n=n, axis=0)


def svf(p_x, p_fc, p_q, p_mode="bp"):
    """Time-varying state-variable filter (per-sample loop; short clips only)."""
    n = len(p_x)
    fc = np.broadcast_to(np.asarray(p_fc, dtype=float), (n,))
    g = np.tan(np.pi * np.clip(fc, 10, SR * 0.45) / SR).tolist()
    k = 1.0 / p_q
    xs = p_x.tolist()
    out = [0.0] * n
    ic1 = ic2 = 0.0
    want_bp = p_mode == "bp"
    want_lp = p_mode == "lp"
    for i in range(n):
        gi = g[i]
        a1 = 1.0 / (1.0 + gi * (gi + k))
        a2 = gi * a1
        a3 = gi * a2
        v3 = xs[i] - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        if want_bp:
            out[i] = v1
        elif want_lp:
            out[i] = v2
        else:  # high pass
            out[i] = xs[i] - k * v1 - v2
    return np.array(out)


def osc_phase(p_freq):
    """Phase (radians) of an oscillator whose frequency may vary per sample."""
    return 2 * np.pi * np.cumsum(p_freq) / SR


# ---------------------------------------------------------------- instruments
# Each instrument: (freq Hz, gate seconds, velocity 0..1, rng) -> mono array.

def marimba(p_f, p_gate, p_vel, p_rng):
    dur = min(1.6, 0.45 + 160.0 / p_f)
    n = int(dur * SR)
    t = t_axis(n)
    base_decay = 2.2 + p_f / 260.0
    x = (np.sin(2 * np.pi * p_f * t) * np.exp(-t * base_decay)
         + 0.32 * p_vel * np.sin(2 * np.pi * p_f * 3.93 * t) * np.exp(-t * base_decay * 4.5)
         + 0.1 * p_vel * np.sin(2 * np.pi * p_f * 9.2 * t) * np.exp(-t * base_decay * 9))
    # mallet knock: a very short, dull noise tick
    knock_n = int(0.006 * SR)
    knock = p_rng.standard_normal(knock_n) * np.exp(-np.arange(knock_n) / (0.0012 * SR))
    x[:knock_n] += 0.05 * p_vel * fft_filter(knock, p_lo=800, p_hi=4000)
    atk = int(0.0015 * SR)
    x[:atk] *= np.linspace(0, 1, atk)
    return fade_edges(x * p_vel, 0.0005, 0.05)


def glock(p_f, p_gate, p_vel, p_rng):
    n = int(1.8 * SR)
    t = t_axis(n)
    parts = ((1.0, 1.0, 1.6), (2.76, 0.35, 4.5), (5.40, 0.16, 8.0), (8.93, 0.07, 13.0))
    x = np.zeros(n)
    for ratio, amp, dec in parts:
        if p_f * ratio < 18000:
            x += amp * np.sin(2 * np.pi * p_f * ratio * t) * np.exp(-t * dec)
    atk = int(0.001 * SR)
    x[:atk] *= np.linspace(0, 1, atk)
    return fade_edges(x * p_vel, 0.0005, 0.1)


def pluck(p_f, p_gate, p_vel, p_rng, p_bright=1.0):
    dur = min(1.4, p_gate + 0.35)
    n = int(dur * SR)
    t = t_axis(n)
    x = np.zeros(n)
    nmax = int(min(24, 11000 / p_f))
    for k in range(1, nmax + 1):
        amp = abs(np.sin(np.pi * k * 0.18)) / k ** (1.25 / p_bright)
        dec = 3.0 + 1.9 * k ** 1.3
        x += amp * np.sin(2 * np.pi * p_f * k * t + 0.3 * k) * np.exp(-t * dec)
    # damp after the gate like a released string
    rel = t > p_gate
    x[rel] *= np.exp(-(t[rel] - p_gate) / 0.06)
    atk = int(0.002 * SR)
    x[:atk] *= np.linspace(0, 1, atk)
    return fade_edges(x * p_vel * 0.9, 0.0005, 0.03)


def lead(p_f, p_gate, p_vel, p_rng, p_cutoff=3600.0):
    """Bright two-voice synth lead: odd-heavy additive wave, delayed vibrato."""
    dur = p_gate + 0.12
    n = int(dur * SR)
    t = t_axis(n)
    vib = 1 + 0.0045 * np.sin(2 * np.pi * 5.6 * t) * np.clip((t - 0.12) / 0.15, 0, 1)
    x = np.zeros(n)
    for detune in (-0.004, 0.004):
        ph = osc_phase(p_f * (1 + detune) * vib)
        nmax = int(min(30, 12000 / p_f))
        for k in range(1, nmax + 1):
            amp = (1.0 if k % 2 else 0.45) / k
            amp /= 1 + (k * p_f / p_cutoff) ** 2
            x += amp * np.sin(k * ph)
    env = env_adsr(n, p_gate, 0.006, 0.12, 0.72, 0.05)
    return fade_edges(0.5 * x * env * p_vel, 0.001, 0.02)


def bass(p_f, p_gate, p_vel, p_rng):
    dur = p_gate + 0.08
    n = int(dur * SR)
    t = t_axis(n)
    x = (np.sin(2 * np.pi * p_f * t)
         + 0.28 * np.sin(2 * np.pi * 2 * p_f * t)
         + 0.10 * np.sin(2 * np.pi * 3 * p_f * t)
         + 0.12 * np.sin(2 * np.pi * 4 * p_f * t) * np.exp(-t * 14))
    env = env_adsr(n, p_gate, 0.004, 0.25, 0.7, 0.035)
    return fade_edges(x * env * p_vel, 0.002, 0.02)


def pad(p_f, p_gate, p_vel, p_rng):
    dur = p_gate + 0.9
    n = int(dur * SR)
    t = t_axis(n)
    x = np.zeros(n)
    for detune in (-0.006, 0.0, 0.006):
        ph0 = p_rng.uniform(0, 2 * np.pi)
        for k in range(1, 9):
            if p_f * k > 6000:
                break
            amp = 1.0 / k / (1 + (k * p_f / 1400.0) ** 2)
            x += amp * np.sin(2 * np.pi * p_f * (1 + detune) * k * t + ph0 * k)
    env = env_adsr(n, p_gate, 0.35, 0.8, 0.8, 0.35)
    return fade_edges(x * env * p_vel * 0.35, 0.01, 0.05)


# ---------------------------------------------------------------- drum kit

def make_drums(p_rng):
    kit = {}
    n = int(0.4 * SR)
    t = t_axis(n)
    f = 48 + 115 * np.exp(-t * 32)
    kick = np.sin(osc_phase(f)) * np.exp(-t * 8.5)
    click = p_rng.standard_normal(n) * np.exp(-t * 900)
    kick += 0.15 * fft_filter(click, p_hi=3000)
    kit["kick"] = fade_edges(kick, 0.0003, 0.03)

    n = int(0.28 * SR)
    t = t_axis(n)
    tone = (np.sin(2 * np.pi * 185 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * np.exp(-t * 24)
    noise = fft_filter(p_rng.standard_normal(n), p_lo=1400, p_hi=9000) * np.exp(-t * 17)
    kit["snare"] = fade_edges(0.45 * tone + 0.55 * noise / np.abs(noise).max(), 0.0003, 0.03)

    n = int(0.3 * SR)
    t = t_axis(n)
    base = fft_filter(p_rng.standard_normal(n), p_lo=900, p_hi=3200)
    base /= np.abs(base).max()
    env = np.zeros(n)
    for off in (0.0, 0.009, 0.018):
        s = int(off * SR)
        env[s:] += np.exp(-(t[: n - s]) * 220)
    env += 0.6 * np.exp(-np.maximum(t - 0.02, 0) * 22) * (t > 0.02)
    kit["clap"] = fade_edges(base * env, 0.0003, 0.03)

    n = int(0.07 * SR)
    t = t_axis(n)
    hat = fft_filter(p_rng.standard_normal(n), p_lo=7000)
    kit["hat"] = fade_edges(hat / np.abs(hat).max() * np.exp(-t * 60), 0.0003, 0.01)

    n = int(0.4 * SR)
    t = t_axis(n)
    ohat = fft_filter(p_rng.standard_normal(n), p_lo=6500)
    kit["ohat"] = fade_edges(ohat / np.abs(ohat).max() * np.exp(-t * 9), 0.0003, 0.05)

    n = int(0.09 * SR)
    t = t_axis(n)
    sh = fft_filter(p_rng.standard_normal(n), p_lo=5000, p_hi=12000)
    sh_env = np.clip(t / 0.014, 0, 1) * np.exp(-np.maximum(t - 0.014, 0) * 45)
    kit["shaker"] = fade_edges(sh / np.abs(sh).max() * sh_env, 0.001, 0.01)

    n = int(0.12 * SR)
    t = t_axis(n)
    rim = (np.sin(2 * np.pi * 1750 * t) + 0.6 * np.sin(2 * np.pi * 820 * t)) * np.exp(-t * 70)
    kit["block"] = fade_edges(rim, 0.0003, 0.01)

    n = int(1.4 * SR)
    t = t_axis(n)
    cr = fft_filter(p_rng.standard_normal(n), p_lo=4500)
    kit["crash"] = fade_edges(cr / np.abs(cr).max() * np.exp(-t * 3.2), 0.0005, 0.1)
    return kit


# ---------------------------------------------------------------- song

class Song:
    """A loop of whole bars in 4/4. Notes are placed by beat; anything that
    rings past the end of the loop is folded back onto its start."""

    TAIL = 3 * SR

    def __init__(self, p_bpm, p_bars, p_seed):
        self.bpm = p_bpm
        self.bars = p_bars
        self.spb = 60.0 / p_bpm  # seconds per beat
        self.length = int(round(p_bars * 4 * self.spb * SR))
        self.rng = np.random.default_rng(p_seed)
        self.dry = np.zeros((self.length + self.TAIL, 2))
        self.send = np.zeros((self.length + self.TAIL, 2))
        self.echo = np.zeros(self.length + self.TAIL)
        self.kit = make_drums(np.random.default_rng(p_seed + 1000))

    def place(self, p_x, p_beat, p_gain=1.0, p_pan=0.0, p_send=0.0, p_echo=0.0):
        start = int(round(p_beat * self.spb * SR)) % self.length
        x = p_x[: self.TAIL]
        ang = (p_pan + 1) * np.pi / 4
        gl, gr = np.cos(ang) * np.sqrt(2), np.sin(ang) * np.sqrt(2)
        end = start + len(x)
        self.dry[start:end, 0] += x * p_gain * gl
        self.dry[start:end, 1] += x * p_gain * gr
        if p_send:
            self.send[start:end, 0] += x * p_gain * p_send * gl
            self.send[start:end, 1] += x * p_gain * p_send * gr
        if p_echo:
            self.echo[start:end] += x * p_gain * p_echo

    def note(self, p_inst, p_beat, p_midi, p_beats, p_vel=0.8, **p_kw):
        x = p_inst(midi_hz(p_midi), p_beats * self.spb, p_vel, self.rng)
        self.place(x, p_beat, **p_kw)

    def melody(self, p_inst, p_text, p_steps_per_bar=8, p_transpose=0, p_bars=None,
               p_vel=0.8, p_gate=0.92, **p_kw):
        """Tracker-style text: one token per step, '-' holds, '.' rests, '|' ignored."""
        toks = [tk for tk in p_text.split() if tk != "|"]
        step_beats = 4.0 / p_steps_per_bar
        i = 0
        while i < len(toks):
            tk = toks[i]
            if tk in ("-", "."):
                i += 1
                continue
            length = 1
            while i + length < len(toks) and toks[i + length] == "-":
                length += 1
            bar = int(i * step_beats // 4)
            if p_bars is None or bar in p_bars:
                beat = i * step_beats
                accent = 1.0 if (i % (p_steps_per_bar // 2)) == 0 else 0.9
                vel = p_vel * accent * self.rng.uniform(0.93, 1.0)
                self.note(p_inst, beat, parse_note(tk) + p_transpose,
                          length * step_beats * p_gate, vel, **p_kw)
            i += length

    def chord_tones(self, p_chord, p_low=55):
        root, shape = parse_chord(p_chord)
        base = p_low + ((root - p_low) % 12)
        return [base + iv for iv in shape] + [base + 12, base + shape[1] + 12, base + shape[2] + 12]

    def arp(self, p_inst, p_chords, p_pattern, p_low=55, p_vel=0.55, p_gate=0.5, p_bars=None, **p_kw):
        """p_pattern: per 8th step an index into the chord tones, or None."""
        for bar, ch in enumerate(p_chords):
            if p_bars is not None and bar not in p_bars:
                continue
            tones = self.chord_tones(ch, p_low)
            for step, idx in enumerate(p_pattern):
                if idx is None:
                    continue
                vel = p_vel * (1.0 if step % 2 == 0 else 0.8) * self.rng.uniform(0.9, 1.0)
                self.note(p_inst, bar * 4 + step * 0.5, tones[idx % len(tones)], 0.5 * p_gate * 2, vel, **p_kw)

    def stabs(self, p_inst, p_chords, p_steps, p_low=60, p_len=0.4, p_vel=0.4, p_bars=None, **p_kw):
        """Chord hits on the given 16th steps of each bar."""
        for bar, ch in enumerate(p_chords):
            if p_bars is not None and bar not in p_bars:
                continue
            tones = self.chord_tones(ch, p_low)[:3]
            for st in p_steps:
                for tn in tones:
                    self.note(p_inst, bar * 4 + st * 0.25, tn, p_len, p_vel, **p_kw)

    def bassline(self, p_chords, p_pattern, p_low=36, p_vel=0.8, p_bars=None, **p_kw):
        """p_pattern: list of (16th step, semitones above root, length in 16ths)."""
        for bar, ch in enumerate(p_chords):
            if p_bars is not None and bar not in p_bars:
                continue
            root, _ = parse_chord(ch)
            r = p_low + ((root - p_low) % 12)
            for st, off, ln in p_pattern:
                self.note(bass, bar * 4 + st * 0.25, r + off, ln * 0.25 * 0.9, p_vel, **p_kw)

    def drums(self, p_patterns, p_bars=None, p_gains=None):
        """p_patterns: name -> 16-char string per bar ('x' hit, 'o' soft hit, '.' none)."""
        gains = {"kick": 0.6, "snare": 0.45, "clap": 0.42, "hat": 0.26, "ohat": 0.16,
                 "shaker": 0.2, "block": 0.24, "crash": 0.2}
        gains.update(p_gains or {})
        pans = {"hat": 0.3, "ohat": 0.3, "shaker": -0.35, "block": -0.2, "clap": 0.05, "crash": -0.15}
        bars = range(self.bars) if p_bars is None else p_bars
        for bar in bars:
            for name, pat in p_patterns.items():
                pat = pat.replace(" ", "")
                for st, ch in enumerate(pat):
                    if ch == ".":
                        continue
                    v = 1.0 if ch == "x" else 0.55
                    v *= self.rng.uniform(0.9, 1.0)
                    self.place(self.kit[name], bar * 4 + st * 0.25, gains[name] * v, pans.get(name, 0.0),
                               p_send=0.08 if name in ("snare", "clap", "block") else 0.0)

    def hit(self, p_name, p_beat, p_gain=1.0):
        self.place(self.kit[p_name], p_beat, p_gain, 0.0)

    # -------------------------------------------------------------- mixdown
    def _fold(self, p_buf):
        out = p_buf[: self.length].copy()
        tail = p_buf[self.length:]
        out[: len(tail)] += tail
        return out

    def mix(self, p_reverb=0.22, p_rt60=1.5, p_echo_beats=0.75, p_echo_fb=0.38):
        dry = self._fold(self.dry)
        send = self._fold(self.send)
        echo_in = self._fold(self.echo)
        n = self.length
        # ping-pong echo, circular so the repeats wrap into the loop start
        d = int(round(p_echo_beats * self.spb * SR))
        wet_echo = np.zeros((n, 2))
        for k in range(1, 6):
            wet_echo[:, (k + 1) % 2] += np.roll(echo_in, k * d) * p_echo_fb ** k
        dry += wet_echo
        send += wet_echo * 0.6
        # reverb: circular convolution with a decaying noise impulse response
        ir_rng = np.random.default_rng(7)
        ir_n = int(p_rt60 * 1.2 * SR)
        t = t_axis(ir_n)
        ir = ir_rng.standard_normal((ir_n, 2)) * np.exp(-6.9 * t / p_rt60)[:, None]
        ir = fft_filter(ir, p_lo=250, p_hi=6000)
        pre = int(0.018 * SR)
        ir = np.vstack([np.zeros((pre, 2)), ir])
        ir /= np.sqrt((ir ** 2).sum(axis=0, keepdims=True))
        ir_full = np.zeros((n, 2))
        m = min(n, len(ir))
        ir_full[:m] = ir[:m]
        wet = np.fft.irfft(np.fft.rfft(send, axis=0) * np.fft.rfft(ir_full, axis=0), n=n, axis=0)
        out = dry + p_reverb * 4.0 * wet
        # remove sub-bass rumble and DC, lift the top for small speakers
        # (both circular, so the loop stays seamless)
        out = shelves(out, 110, -4.0, 3500, 4.5)
        return fft_filter(out, p_lo=30, p_width=0.3)


# ---------------------------------------------------------------- mastering

def db(p_x):
    return 20 * np.log10(max(p_x, 1e-12))


def peak_rms(p_x):
    return float(np.abs(p_x).max()), float(np.sqrt(np.mean(p_x ** 2)))


def limit(p_x, p_thresh, p_loop, p_block=128):
    """Block peak limiter with look-ahead and smooth release.

    With p_loop the gain curve is computed circularly, so the loop point gets
    the same treatment as any other point.
    """
    x = p_x if p_x.ndim == 2 else p_x[:, None]
    n = x.shape[0]
    nb = -(-n // p_block)
    a = np.abs(x).max(axis=1)
    pad = nb * p_block - n
    a = np.concatenate([a, a[:pad] if p_loop else np.zeros(pad)])
    peaks = a.reshape(nb, p_block).max(axis=1)
    g = np.minimum(1.0, p_thresh / np.maximum(peaks, 1e-12))
    roll = (lambda v, k: np.roll(v, k)) if p_loop else (
        lambda v, k: np.concatenate([np.ones(k), v[:-k]]) if k > 0 else np.concatenate([v[-k:], np.ones(-k)]))
    gm = g.copy()
    for k in (-3, -2, -1, 1, 2, 3):
        gm = np.minimum(gm, roll(g, k))
    # smooth: average over a few blocks, never above the held minimum's neighbourhood
    sm = gm.copy()
    for k in (-2, -1, 1, 2):
        sm += roll(gm, k)
    sm /= 5.0
    sm = np.minimum(sm, gm + 0.0)  # stay at or under the requirement
    centres = (np.arange(nb) + 0.5) * p_block
    pos = np.arange(n)
    if p_loop:
        gs = np.interp(pos, np.concatenate([[centres[-1] - nb * p_block], centres, [centres[0] + nb * p_block]]),
                       np.concatenate([[sm[-1]], sm, [sm[0]]]))
    else:
        gs = np.interp(pos, centres, sm)
    y = x * gs[:, None]
    pk = np.abs(y).max()
    if pk > p_thresh:
        y *= p_thresh / pk
    return (y if p_x.ndim == 2 else y[:, 0]), float(db(gs.min()))
