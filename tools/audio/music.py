"""The five music loops. One shared palette (marimba, pluck, bright lead,
glockenspiel, soft bass, light kit) keeps the pieces in one style; tempo,
key and density set the mood of each screen."""

from synth import Song, marimba, glock, pluck, lead, pad

# 16th-step drum grids, one bar each
FOUR = "x... .... x... ...."
BACKBEAT = ".... x... .... x..."
EIGHTHS = "x.x. x.x. x.x. x.x."
OFFBEATS = "..x. ..x. ..x. ..x."
SIXTEENTHS = "xoxo xoxo xoxo xoxo"


def title():
    s = Song(p_bpm=112, p_bars=16, p_seed=11)
    chords = "C G Am F C G F G Am Em F C Dm G F G".split()
    mel = """
    e5 - g5 - c6 - g5 e5 | d5 - g5 - b5 - a5 g5 | c5 - e5 - a5 - g5 e5 | f5 - a5 - c6 - - . |
    e5 g5 c6 g5 e5 - d5 c5 | d5 - b4 - g4 - b4 d5 | c5 - a4 - c5 - f5 - | g5 - f5 - e5 - d5 - |
    e5 - - c5 e5 - a5 - | g5 - - e5 b5 - g5 - | a5 - - f5 c6 - a5 - | g5 - e5 - c5 - e5 - |
    f5 - - d5 a5 - f5 - | g5 - - d5 b5 - g5 - | a5 - c6 - a5 - f5 - | g5 - - - d5 - - . |
    """
    s.melody(marimba, mel, p_vel=0.9, p_gain=0.55, p_send=0.25, p_echo=0.18)
    s.melody(glock, mel, p_transpose=12, p_bars=range(8, 16), p_vel=0.5, p_gain=0.16, p_pan=0.35, p_send=0.35)
    s.arp(pluck, chords, [0, 2, 1, 3, 2, 4, 3, 2], p_low=55, p_vel=0.5, p_gain=0.3, p_pan=-0.35, p_send=0.2)
    s.bassline(chords, [(0, 0, 3), (6, 0, 2), (8, 7, 3), (14, 12, 2)], p_gain=0.33)
    s.drums({"kick": FOUR, "clap": BACKBEAT, "hat": EIGHTHS, "shaker": OFFBEATS.replace(".", ".")})
    s.hit("crash", 0, 0.12)
    return s


def level_select():
    s = Song(p_bpm=104, p_bars=16, p_seed=22)
    chords = "F Dm Bb C F Am Bb C Gm C F Dm Bb C Gm C".split()
    mel = """
    c5 . a4 . c5 . f5 . | f5 . d5 . a4 . d5 . | f5 . d5 . bb4 . d5 f5 | e5 - - . g5 - - . |
    a5 . f5 . c5 . f5 . | e5 . c5 . a4 . c5 e5 | d5 . f5 . bb5 - a5 g5 | e5 - - - c5 - - . |
    d5 . g5 . bb5 . g5 . | e5 . g5 . c6 - bb5 . | a5 . f5 . c5 . f5 a5 | f5 - e5 - d5 - a4 . |
    bb4 . d5 . f5 . bb5 . | g5 . e5 . c5 . e5 . | d5 - g5 - bb5 - a5 - | g5 - - - e5 - - . |
    """
    s.melody(pluck, mel, p_vel=0.95, p_gain=0.6, p_gate=0.7, p_send=0.22, p_echo=0.15)
    s.melody(marimba, mel, p_transpose=-12, p_bars=range(8, 16), p_vel=0.6, p_gain=0.28, p_pan=-0.3, p_send=0.2)
    s.stabs(marimba, chords, [2, 6, 10, 14], p_low=57, p_len=0.2, p_vel=0.45, p_gain=0.18, p_pan=0.35, p_send=0.2)
    s.bassline(chords, [(0, 0, 2), (4, 7, 2), (8, 0, 2), (12, 7, 2)], p_gain=0.33)
    s.drums({"kick": "x... .... x.x. ....", "block": BACKBEAT, "shaker": EIGHTHS, "hat": OFFBEATS})
    return s


def action():
    s = Song(p_bpm=140, p_bars=32, p_seed=33)
    a = "G D Em C G D C D".split()
    b = "Em C G D Em C Am D".split()
    c = "C D Bm Em C D Am D".split()
    chords = a + b + a + c
    mel_a = """
    d5 - g5 - b5 - a5 g5 | f#5 - a5 - d6 - a5 f#5 | g5 - e5 - b4 - e5 g5 | e5 - - - c5 d5 e5 g5 |
    d5 - g5 - b5 - d6 b5 | a5 - f#5 - d5 - f#5 a5 | g5 - e5 - c5 - e5 g5 | f#5 - - - a5 - - - |
    """
    mel_b = """
    b5 - - g5 e5 - g5 b5 | c6 - - g5 e5 - g5 c6 | b5 - - g5 d5 - g5 b5 | a5 - f#5 - d5 - - - |
    e5 g5 b5 g5 e5 g5 b5 e6 | c6 - b5 - g5 - e5 - | e5 - a5 - c6 - b5 a5 | f#5 - - - d5 - - - |
    """
    mel_a2 = """
    d5 - g5 - b5 - a5 g5 | f#5 - a5 - d6 - a5 f#5 | g5 - e5 - b4 - e5 g5 | e5 - - - c5 d5 e5 g5 |
    d5 - g5 - b5 - d6 b5 | a5 - f#5 - d5 - f#5 a5 | g5 - e5 - c5 - e5 g5 | a5 - - - d5 e5 f#5 a5 |
    """
    mel_c = """
    g5 - e5 g5 c6 - g5 - | a5 - f#5 a5 d6 - a5 - | b5 - f#5 b5 d6 - b5 - | g5 - - - e5 - - - |
    e5 g5 c6 g5 e5 g5 c6 e6 | d6 - c6 - a5 - f#5 - | e5 - a5 - c6 - e6 - | d6 - - - a5 - f#5 - |
    """
    mel = mel_a + mel_b + mel_a2 + mel_c
    s.melody(lead, mel, p_vel=0.85, p_gain=0.42, p_gate=0.85, p_send=0.2, p_echo=0.16)
    s.melody(marimba, mel, p_transpose=-12, p_bars=list(range(8, 16)) + list(range(24, 32)),
             p_vel=0.6, p_gain=0.3, p_pan=-0.3, p_send=0.15)
    s.melody(glock, mel, p_transpose=12, p_bars=range(24, 32), p_vel=0.45, p_gain=0.12, p_pan=0.4, p_send=0.3)
    # off-beat pluck chords drive it along
    s.stabs(pluck, chords, [2, 6, 10, 14], p_low=59, p_len=0.18, p_vel=0.5, p_gain=0.2, p_pan=0.3, p_send=0.12)
    s.arp(marimba, chords, [0, 1, 2, 3, 4, 3, 2, 1], p_low=67, p_vel=0.35, p_gain=0.12, p_pan=-0.45,
          p_bars=list(range(0, 8)) + list(range(16, 24)), p_send=0.2)
    s.bassline(chords, [(0, 0, 2), (2, 12, 1), (4, 0, 2), (6, 12, 1), (8, 0, 2), (10, 12, 1), (12, 7, 2),
                        (14, 12, 1)], p_gain=0.33, p_vel=0.85)
    groove = {"kick": "x... ..x. x... ....", "snare": BACKBEAT, "hat": SIXTEENTHS}
    fill = {"kick": "x... ..x. x... ....", "snare": ".... x... ..x. xoxx", "hat": "xoxo xoxo xoxo ...."}
    for bar in range(32):
        pat = fill if bar in (15, 31) else groove
        s.drums(pat, p_bars=[bar])
        if bar % 2 == 1 and bar not in (15, 31):
            s.drums({"ohat": ".... .... .... ..x."}, p_bars=[bar])
    for bar in (0, 8, 16, 24):
        s.hit("crash", bar * 4, 0.16)
    return s


def collection():
    s = Song(p_bpm=80, p_bars=16, p_seed=44)
    chords = "D Bm G A D F#m G A Bm G D A G A D A".split()
    mel = """
    f#5 - - - a5 - - - | f#5 - - - d5 - - - | b4 - d5 - g5 - - - | e5 - - - - - . . |
    a5 - - - f#5 - d5 - | c#5 - - - e5 - a5 - | b5 - - - a5 - g5 - | e5 - - - - - . . |
    d5 - f#5 - b5 - - - | d6 - - - b5 - g5 - | a5 - - - f#5 - - - | e5 - c#5 - a4 - - - |
    b4 - d5 - g5 - b5 - | a5 - - - c#6 - - - | d6 - a5 - f#5 - d5 - | e5 - - - - - . . |
    """
    s.melody(marimba, mel, p_vel=0.75, p_gain=0.5, p_send=0.4, p_echo=0.22)
    s.melody(glock, mel, p_transpose=12, p_bars=range(8, 16), p_vel=0.4, p_gain=0.12, p_pan=0.4, p_send=0.45)
    for bar, ch in enumerate(chords):
        for tn in s.chord_tones(ch, 57)[:3]:
            s.note(pad, bar * 4, tn, 3.7, 0.5, p_gain=0.13, p_send=0.5)
    s.arp(pluck, chords, [0, 2, 4, 2, 3, 2, 4, 2], p_low=62, p_vel=0.35, p_gain=0.15, p_pan=-0.35,
          p_gate=0.8, p_send=0.35)
    s.bassline(chords, [(0, 0, 7), (8, 7, 3), (12, 0, 3)], p_gain=0.3, p_vel=0.7)
    s.drums({"kick": "x... .... .... ....", "shaker": "..x. ..x. ..x. ..x.", "block": ".... .... .... o..."},
            p_gains={"shaker": 0.08, "kick": 0.5, "block": 0.12})
    return s


def results():
    s = Song(p_bpm=120, p_bars=16, p_seed=55)
    chords = "F C G C F C Dm G Am Em F C Dm G C G".split()
    mel = """
    a5 - c6 - a5 - f5 - | g5 - e5 - c5 - e5 - | d5 - g5 - b5 - d6 - | c6 - - - g5 - - - |
    a5 - c6 - f6 - c6 - | e6 - c6 - g5 - e5 - | f5 - a5 - d6 - c6 - | b5 - - - g5 - - - |
    c6 - b5 - a5 - e5 - | g5 - b5 - e6 - b5 - | a5 - f5 - c6 - a5 - | g5 - - - e5 - - - |
    f5 - a5 - d6 - f6 - | d6 - b5 - g5 - b5 - | c6 - e6 - g6 - e6 - | d6 - - - b5 - - - |
    """
    s.melody(marimba, mel, p_transpose=-12, p_vel=0.9, p_gain=0.5, p_send=0.25, p_echo=0.15)
    s.melody(glock, mel, p_vel=0.45, p_gain=0.14, p_pan=0.35, p_send=0.3)
    s.melody(lead, mel, p_transpose=-12, p_bars=range(8, 16), p_vel=0.6, p_gain=0.18, p_pan=-0.2, p_send=0.2)
    s.arp(pluck, chords, [0, 1, 2, 1, 3, 1, 2, 1], p_low=55, p_vel=0.45, p_gain=0.25, p_pan=-0.35, p_send=0.2)
    s.bassline(chords, [(0, 0, 3), (4, 0, 1), (6, 7, 2), (8, 0, 3), (12, 12, 2), (14, 7, 2)], p_gain=0.33)
    s.drums({"kick": FOUR, "clap": BACKBEAT, "hat": OFFBEATS, "shaker": SIXTEENTHS})
    s.hit("crash", 0, 0.12)
    return s


# name -> (builder, BgmId, screens, target RMS dBFS)
PIECES = {
    "bgm_title": (title, "BGM_TITLE", "title (SCREEN_TITLE) and tutorial (SCREEN_TUTORIAL)", -18.0),
    "bgm_collection": (collection, "BGM_COLLECTION", "gallery (SCREEN_COLLECTION)", -19.0),
    "bgm_levelselect": (level_select, "BGM_LEVELSELECT",
                        "level select (SCREEN_LEVELSELECT, SCREEN_CUSTOMLEVELSELECT)", -18.0),
    "bgm_action": (action, "BGM_ACTION", "the run (SCREEN_ACTION)", -17.5),
    "bgm_results": (results, "BGM_RESULTS", "results loop; no screen selects it", -18.0),
}
