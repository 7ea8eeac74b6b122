#!/usr/bin/env python3
"""Generates the game's music and sound effects into assets/audio/.

    tools/audio/make_audio.py               render, encode, check, write README
    tools/audio/make_audio.py tap goal      only these files (README untouched)
    tools/audio/make_audio.py --check       only decode and measure what is there
    tools/audio/make_audio.py --wav-dir D   also keep the rendered WAVs in D

Needs numpy (Debian: python3-numpy) and oggenc/oggdec (Debian: vorbis-tools).
Output is deterministic: seeded noise, fixed Ogg serial numbers.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

try:
    import numpy as np
except ImportError:  # the distribution's python has numpy when a local one does not
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3" \
            and not os.environ.get("CHALKDASH_AUDIO_REEXEC"):
        os.environ["CHALKDASH_AUDIO_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("make_audio: needs numpy (apt-get install python3-numpy)")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import SR, db, peak_rms, limit, fft_filter, fade_edges  # noqa: E402
import music  # noqa: E402
import effects  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "audio")
OGG_QUALITY = "4"
MUSIC_CEILING_DB = -3.7   # leaves room for the small overshoot of lossy encoding
EDGE_PAD = 0.005          # seconds of silence around each one-shot effect
SEAM_LIMIT = 1.0          # loop joint jump, relative to the file's 99.9th percentile step


def write_wav(p_path, p_x, p_seed):
    x = p_x if p_x.ndim == 2 else p_x[:, None]
    rng = np.random.default_rng(p_seed)
    dither = (rng.uniform(-0.5, 0.5, x.shape) + rng.uniform(-0.5, 0.5, x.shape))
    pcm = np.clip(np.round(x * 32767 + dither), -32768, 32767).astype("<i2")
    with wave.open(p_path, "wb") as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(p_path):
    with wave.open(p_path, "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(float) / 32768.0
    return data.reshape(-1, ch), rate


def encode(p_wav, p_ogg, p_name, p_loop_len):
    cmd = ["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(zlib.crc32(p_name.encode()) & 0x7FFFFFFF),
           "-c", "TITLE=" + p_name, "-c", "ARTIST=Chalkdash", "-o", p_ogg]
    if p_loop_len:
        # read by players that honour loop tags (SDL_mixer does); the whole file is the loop
        cmd += ["-c", "LOOPSTART=0", "-c", "LOOPLENGTH=%d" % p_loop_len]
    subprocess.run(cmd + [p_wav], check=True)


def seam_ratio(p_x):
    """How big the jump from the last sample to the first is, next to the
    file's own large steps. Below 1 the joint is no louder than the music."""
    steps = np.abs(np.diff(p_x, axis=0)).max(axis=1)
    typical = np.percentile(steps, 99.9)
    jump = np.abs(p_x[0] - p_x[-1]).max()
    return float(jump / max(typical, 1e-9))


def check(p_ogg, p_loop, p_expect_len=None):
    """Decode an Ogg file and measure it. Returns a dict; raises on a bad file."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "d.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, p_ogg], check=True)
        x, rate = read_wav(wav)
    pk, rms = peak_rms(x)
    info = {"rate": rate, "channels": x.shape[1], "frames": x.shape[0], "seconds": x.shape[0] / rate,
            "peak_db": db(pk), "rms_db": db(rms), "seam": seam_ratio(x) if p_loop else None,
            "bytes": os.path.getsize(p_ogg)}
    problems = []
    if rate != SR:
        problems.append("rate %d" % rate)
    if p_expect_len is not None and x.shape[0] != p_expect_len:
        problems.append("length %d, rendered %d" % (x.shape[0], p_expect_len))
    if pk >= 0.999:
        problems.append("clipping")
    if p_loop and info["seam"] > SEAM_LIMIT:
        problems.append("loop seam %.2f" % info["seam"])
    if not p_loop and (np.abs(x[0]).max() > 0.004 or np.abs(x[-1]).max() > 0.004):
        problems.append("edge not silent")
    info["problems"] = problems
    return info


def report(p_label, p_name, p_info):
    seam = "" if p_info["seam"] is None else "  seam %.2f" % p_info["seam"]
    bad = ("  PROBLEM: " + ", ".join(p_info["problems"])) if p_info["problems"] else ""
    print("  %-4s %-18s %6.2f s  %dch  peak %6.1f dBFS  rms %6.1f dBFS  %5.0f kB%s%s" % (
        p_label, p_name, p_info["seconds"], p_info["channels"], p_info["peak_db"], p_info["rms_db"],
        p_info["bytes"] / 1024, seam, bad))


def render_music(p_name):
    builder, _, _, target_rms = music.PIECES[p_name]
    song = builder()
    x = song.mix()
    _, rms = peak_rms(x)
    x = x * (10 ** (target_rms / 20) / rms)
    x, reduction = limit(x, 10 ** (MUSIC_CEILING_DB / 20), p_loop=True)
    pk, rms = peak_rms(x)
    print("  mix  %-18s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  limiter %.1f dB  seam %.2f" % (
        p_name, len(x) / SR, db(pk), db(rms), reduction, seam_ratio(x)))
    return x, True


def render_effect(p_name):
    builder, _, loops, peak_db = effects.EFFECTS[p_name]
    x = np.asarray(builder(), dtype=float)
    x = fft_filter(x, p_lo=45, p_width=0.3)
    if not loops:
        # trim the inaudible tail, then fade both edges to silence
        thresh = np.abs(x).max() * 10 ** (-60 / 20)
        last = int(np.nonzero(np.abs(x) > thresh)[0][-1])
        x = x[: min(len(x), last + int(0.01 * SR))]
        x = fade_edges(x, 0.002, min(0.03, len(x) / SR / 4))
        # a few ms of silence on both sides keep the codec's pre-echo inside the clip
        x = np.concatenate([np.zeros(int(EDGE_PAD * SR)), x, np.zeros(int(EDGE_PAD * SR))])
    x = x * (10 ** (peak_db / 20) / np.abs(x).max())
    pk, rms = peak_rms(x)
    seam = ("  seam %.2f" % seam_ratio(x[:, None])) if loops else ""
    print("  mix  %-18s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS%s" % (p_name, len(x) / SR, db(pk), db(rms), seam))
    return x, loops


def fmt_len(p_s):
    return "%.1f s" % p_s if p_s >= 1 else "%.2f s" % p_s


def write_readme(p_rows):
    lines = [
        "# Audio",
        "",
        "Music and sound effects of Chalkdash. Everything here is generated by",
        "`tools/audio/make_audio.py` (synthesised from code, no samples or recordings);",
        "run it again to rebuild every file, see `tools/audio/README.md`.",
        "",
        "Licence: generated by the project; same licence as the game.",
        "",
        "Format: Ogg Vorbis, quality %s, 44.1 kHz. Music is stereo, mastered to a" % OGG_QUALITY,
        "similar loudness (RMS about -18 dBFS) with peaks at or below -3 dBFS; every",
        "piece is one seamless loop of whole bars (the end joins the start; the files",
        "also carry `LOOPSTART`/`LOOPLENGTH` tags covering the whole file). Effects are",
        "mono, start and end in silence, and are meant to be played as one-shots on",
        "`SoundManager.m_sfxSource` (the interface sounds) or by the action screen's",
        "own components (the sounds of the run); the one effect marked as a loop is",
        "seamless too. Effect peaks are balanced by purpose (a button tap near -4 dBFS,",
        "the count-up tick and the chalk scratch well below), so they can all be played",
        "at the same volume.",
        "",
        "## Music (`SoundManager.m_bgms`, indexed by `BgmId`)",
        "",
        "| File | `BgmId` | Plays on | Length | Loops |",
        "|---|---|---|---|---|",
    ]
    total = 0
    for r in p_rows:
        if r["kind"] == "bgm":
            lines.append("| `bgm/%s.ogg` | `%s` | %s | %s | yes |" % (r["name"], r["id"], r["use"], fmt_len(r["seconds"])))
            total += r["bytes"]
    lines += ["", "## Effects", "", "| File | For | Length | Loops |", "|---|---|---|---|"]
    for r in p_rows:
        if r["kind"] == "se":
            lines.append("| `se/%s.ogg` | %s | %s | %s |" % (r["name"], r["use"], fmt_len(r["seconds"]),
                                                          "yes" if r["loops"] else "no"))
            total += r["bytes"]
    lines += ["", "The results jingles follow the star count the results window shows",
              "(0 stars: fail, 1 or 2: success, 3: big success); play one when the",
              "character's reaction appears (`Results.UpdateCharacterSprite`).", "",
              "Total size: %.1f MB." % (total / 1024 / 1024), ""]
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*", help="only these files (names without extension)")
    ap.add_argument("--check", action="store_true", help="only decode and measure the committed files")
    ap.add_argument("--wav-dir", help="keep the rendered WAV files here")
    args = ap.parse_args()

    for tool in ("oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit("make_audio: needs %s (apt-get install vorbis-tools)" % tool)
    all_names = list(music.PIECES) + list(effects.EFFECTS)
    names = args.names or all_names
    unknown = [n for n in names if n not in all_names]
    if unknown:
        sys.exit("make_audio: unknown names: " + " ".join(unknown))
    os.makedirs(os.path.join(OUT, "bgm"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "se"), exist_ok=True)
    if args.wav_dir:
        os.makedirs(args.wav_dir, exist_ok=True)

    rows = []
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            is_bgm = name in music.PIECES
            ogg = os.path.join(OUT, "bgm" if is_bgm else "se", name + ".ogg")
            expect = None
            if is_bgm:
                loops = True
            else:
                loops = effects.EFFECTS[name][2]
            if not args.check:
                x, loops = render_music(name) if is_bgm else render_effect(name)
                wav = os.path.join(args.wav_dir or tmp, name + ".wav")
                write_wav(wav, x, zlib.crc32(name.encode()))
                encode(wav, ogg, name, len(x) if loops else 0)
                expect = len(x)
            info = check(ogg, loops, expect)
            report("ogg", name, info)
            failed = failed or bool(info["problems"])
            if is_bgm:
                _, bgm_id, use, _ = music.PIECES[name]
                rows.append(dict(kind="bgm", name=name, id=bgm_id, use=use, loops=True, **info))
            else:
                rows.append(dict(kind="se", name=name, use=effects.EFFECTS[name][1], loops=loops, **info))
    total = sum(r["bytes"] for r in rows)
    print("  total %.2f MB in %d files" % (total / 1024 / 1024, len(rows)))
    if not args.names and not args.check:
        write_readme(rows)
    if failed:
        sys.exit("make_audio: some files failed their checks")


if __name__ == "__main__":
    main()
