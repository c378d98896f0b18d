#!/usr/bin/env python3
"""Regenerates every sound of the game under data/sounds/.

  python3 tools/make_sounds.py

All sounds are synthesised here: 16-bit mono PCM at 22050 Hz. Noise comes from
seeded generators, so running it twice gives the same files byte for byte.
The music is shipped as Ogg Vorbis (oggenc, Debian's vorbis-tools, at a fixed
stream serial so the file stays the same too): 1.4 MB of WAV is 0.16 MB of it,
which the browser version downloads and the browser decodes.
Loops (machine.wav, music_gameplay.ogg, video_tune.wav) are mixed into a circular buffer, so
the tails of the last notes fall into the start and the loop point is seamless.
"""
import math
import os
import random
import struct
import subprocess
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sounds")
TAU = 2 * math.pi

SINE = [math.sin(TAU * i / 4096) for i in range(4096)]


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def buf(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_tone(out, start, dur, freq, amp, partials=((1, 1.0),), attack=0.005, decay=None, release=0.05,
             loop=False, vibrato=0.0, vib_rate=5.0, glide_to=None):
    """Additive tone into out from start (s): partials are (multiple, level);
    decay is an exponential time constant, or None for a held note."""
    n0 = int(start * RATE)
    n = int(dur * RATE)
    rel = int(release * RATE)
    N = len(out)
    phases = [0.0] * len(partials)
    for i in range(n + rel):
        t = i / RATE
        if i < attack * RATE:
            env = i / (attack * RATE)
        else:
            env = 1.0
        if decay:
            env *= math.exp(-t / decay)
        if i >= n:
            env *= 1.0 - (i - n) / rel
        f = freq
        if glide_to is not None:
            f = freq + (glide_to - freq) * min(1.0, t / dur)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t)
        s = 0.0
        for k, (mult, lvl) in enumerate(partials):
            phases[k] += f * mult / RATE
            s += lvl * SINE[int(phases[k] * 4096) & 4095]
        j = n0 + i
        if loop:
            out[j % N] += amp * env * s
        elif j < N:
            out[j] += amp * env * s


def add_pluck(out, start, freq, amp, dur, rnd, loop=False, bright=0.5):
    """Plucked string (Karplus-Strong) with a seeded excitation."""
    period = max(2, int(round(RATE / freq)))
    line = [rnd.uniform(-1, 1) for _ in range(period)]
    # soften the excitation: a brighter pluck keeps more of the noise
    for k in range(1, period):
        line[k] = bright * line[k] + (1 - bright) * line[k - 1]
    mean = sum(line) / period          # no DC left ringing in the string
    line = [v - mean for v in line]
    ramp = int(0.003 * RATE)
    n0 = int(start * RATE)
    n = int(dur * RATE)
    N = len(out)
    idx = 0
    for i in range(n):
        a = line[idx]
        b = line[(idx + 1) % period]
        line[idx] = 0.996 * 0.5 * (a + b)
        idx = (idx + 1) % period
        fade = 1.0 if i < n - 400 else (n - i) / 400.0
        if i < ramp:
            fade *= i / ramp
        j = n0 + i
        if loop:
            out[j % N] += amp * a * fade
        elif j < N:
            out[j] += amp * a * fade


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(n)]


def lowpass(x, a):
    """One-pole low pass; a near 1 is darker."""
    y = 0.0
    out = []
    for v in x:
        y = a * y + (1 - a) * v
        out.append(y)
    return out


def highpass(x, a):
    out = []
    prev_x = prev_y = 0.0
    for v in x:
        y = a * (prev_y + v - prev_x)
        prev_x, prev_y = v, y
        out.append(y)
    return out


def circular(fn, x, *args):
    """Run a filter as if x repeated forever, so its output loops."""
    warm = min(len(x), 4000)
    return fn(x[-warm:] + x, *args)[warm:]


def normalise(x, peak):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def fade_edges(x, ms_in=2, ms_out=8):
    n_in, n_out = int(RATE * ms_in / 1000), int(RATE * ms_out / 1000)
    for i in range(min(n_in, len(x))):
        x[i] *= i / n_in
    for i in range(min(n_out, len(x))):
        x[-1 - i] *= i / n_out
    return x


def write(name, x):
    os.makedirs(OUT, exist_ok=True)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in x)
    path = os.path.join(OUT, name)
    if name.endswith(".ogg"):
        pcm = path[:-4] + ".tmp.wav"
        write_wav(pcm, data)
        subprocess.run(["oggenc", "--quiet", "--quality", "3", "--serial", "26", "--output", path, pcm], check=True)
        os.remove(pcm)
    else:
        write_wav(path, data)
    print("%-20s %5.2f s %7d bytes" % (name, len(x) / RATE, os.path.getsize(path)))
    return os.path.getsize(path)


def write_wav(path, data):
    with wave.open(path, "wb") as wf:
        wf.setnchannels(1)
        wf.setsampwidth(2)
        wf.setframerate(RATE)
        wf.writeframes(data)


# ---------------------------------------------------------------- effects
def tap():
    x = buf(0.05)
    add_tone(x, 0, 0.04, 1900, 0.6, ((1, 1.0), (2.4, 0.3)), attack=0.001, decay=0.008, release=0.005)
    nz = highpass(noise(len(x), 11), 0.7)
    for i in range(len(x)):
        x[i] += 0.25 * nz[i] * math.exp(-i / (RATE * 0.003))
    return fade_edges(normalise(x, 0.35), 0, 5)


def click():
    x = buf(0.08)
    add_tone(x, 0, 0.06, 900, 0.8, ((1, 1.0), (2, 0.25)), attack=0.001, decay=0.018, release=0.01, glide_to=620)
    nz = highpass(noise(len(x), 12), 0.6)
    for i in range(len(x)):
        x[i] += 0.5 * nz[i] * math.exp(-i / (RATE * 0.002))
    return fade_edges(normalise(x, 0.5), 0, 8)


def popup():
    x = buf(0.2)
    add_tone(x, 0, 0.16, 480, 0.7, ((1, 1.0), (2, 0.2), (3, 0.08)), attack=0.006, decay=0.09, release=0.03,
             glide_to=1150)
    return fade_edges(normalise(x, 0.5))


def machine():
    """One second of a coil-driven needle bar: 125 Hz buzz, bright harmonics,
    an 8 Hz flutter and a little mechanical hiss. 125 and 8 divide the second,
    and the hiss is filtered circularly, so the file loops cleanly."""
    n = RATE
    f0 = 125.0
    nz = circular(lowpass, circular(highpass, noise(n, 21), 0.9), 0.55)
    x = []
    for i in range(n):
        t = i / RATE
        ph = f0 * t
        s = 0.0
        for k in range(1, 14):
            lvl = 1.0 / k if k % 2 else 0.7 / k
            if k == 8:
                lvl *= 2.2        # the whine of the armature
            s += lvl * SINE[int(ph * k * 4096) & 4095]
        # the contact point snapping shut once a cycle
        frac = ph - int(ph)
        s += 0.6 * math.exp(-frac * 30) * SINE[int(frac * 9 * 4096) & 4095]
        flutter = 1.0 + 0.14 * math.sin(TAU * 8 * t) + 0.05 * math.sin(TAU * 31 * t)
        x.append(s * flutter + 0.35 * nz[i])
    return normalise(x, 0.45)


def sanitize():
    n = int(0.8 * RATE)
    spray = highpass(noise(n, 31), 0.55)
    spray = lowpass(spray, 0.25)
    wipe = lowpass(noise(n, 32), 0.93)
    x = []
    for i in range(n):
        t = i / RATE
        env_s = min(1.0, t / 0.015) * math.exp(-max(0.0, t - 0.05) / 0.12)
        env_w = math.sin(math.pi * min(1.0, max(0.0, (t - 0.2) / 0.58))) ** 2
        swish = 0.6 + 0.4 * math.sin(TAU * 3.5 * t)
        x.append(0.8 * env_s * spray[i] + 2.2 * env_w * swish * wipe[i])
    return fade_edges(normalise(x, 0.4), 1, 30)


BELL = ((1, 1.0), (2.0, 0.35), (2.76, 0.25), (5.4, 0.1))


def complete():
    x = buf(1.1)
    for k, (nm, t) in enumerate((("E6", 0.0), ("G6", 0.1), ("C7", 0.2))):
        add_tone(x, t, 0.85 - t, note_hz(nm), 0.5, BELL, attack=0.002, decay=0.32, release=0.05)
    return fade_edges(normalise(x, 0.5))


def star(k):
    """The chime of the k-th star popping in: each a step higher."""
    x = buf(0.6)
    base = ("E6", "G6", "C7")[k]
    add_tone(x, 0, 0.5, note_hz(base), 0.5, BELL, attack=0.002, decay=0.22, release=0.05)
    add_tone(x, 0.03, 0.3, note_hz(base) * 2, 0.15, ((1, 1.0),), attack=0.002, decay=0.12, release=0.04)
    return fade_edges(normalise(x, 0.45))


def success():
    x = buf(1.6)
    rnd = random.Random(41)
    arp = ["C5", "E5", "G5", "C6", "E6"]
    for k, nm in enumerate(arp):
        t = 0.1 * k
        add_pluck(x, t, note_hz(nm), 0.5, 1.0, rnd, bright=0.7)
        add_tone(x, t, 0.12, note_hz(nm), 0.25, ((1, 1.0), (3, 0.2)), attack=0.004, decay=0.1, release=0.03)
    for nm in ("C5", "E5", "G5", "C6"):
        add_tone(x, 0.55, 0.8, note_hz(nm), 0.18, ((1, 1.0), (2, 0.3), (3, 0.12)), attack=0.03, decay=0.45,
                 release=0.2, vibrato=0.003)
    add_tone(x, 0.55, 0.6, note_hz("C3"), 0.3, ((1, 1.0), (2, 0.4)), attack=0.01, decay=0.3, release=0.2)
    return fade_edges(normalise(x, 0.6))


def cash_count():
    """The wage counting up on the success card: a quick run of coin ticks,
    rising, and a bright ding at the end, about as long as the count."""
    x = buf(1.5)
    ticks = 14
    for k in range(ticks):
        t = 0.075 * k
        f = 1500 * (1.0 + 0.03 * k)
        add_tone(x, t, 0.06, f, 0.35, ((1, 1.0), (2.76, 0.3), (5.4, 0.12)), attack=0.001, decay=0.02, release=0.01)
    end = 0.075 * ticks
    for nm, dt in (("E7", 0.0), ("B6", 0.04)):
        add_tone(x, end + dt, 0.4, note_hz(nm), 0.4, BELL, attack=0.002, decay=0.18, release=0.05)
    return fade_edges(normalise(x, 0.45))


def failure():
    x = buf(1.3)
    horn = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.08))
    for k, nm in enumerate(("G4", "F#4", "F4")):
        add_tone(x, 0.25 * k, 0.2, note_hz(nm), 0.5, horn, attack=0.02, release=0.04)
    add_tone(x, 0.75, 0.42, note_hz("E4"), 0.5, horn, attack=0.02, release=0.12, vibrato=0.012, vib_rate=6,
             glide_to=note_hz("E4") * 0.97)
    x = lowpass(x, 0.45)
    return fade_edges(normalise(x, 0.5))


def startup():
    """The studio's door chime as the start-up screen comes up: ding-dong."""
    x = buf(1.3)
    for t, nm in ((0.0, "E5"), (0.38, "C5")):
        add_tone(x, t, 0.85, note_hz(nm), 0.5, BELL, attack=0.003, decay=0.38, release=0.08)
        add_tone(x, t, 0.5, note_hz(nm) * 2, 0.08, ((1, 1.0),), attack=0.003, decay=0.15, release=0.05)
    return fade_edges(normalise(x, 0.45), 2, 40)


def loading():
    """A soft rising shimmer while a loading screen is up."""
    x = buf(0.7)
    add_tone(x, 0, 0.55, 330, 0.3, ((1, 1.0), (2, 0.25)), attack=0.12, decay=0.4, release=0.12, glide_to=660)
    for k, nm in enumerate(("C6", "E6", "G6", "C7")):
        add_tone(x, 0.08 + 0.09 * k, 0.25, note_hz(nm), 0.12, BELL, attack=0.002, decay=0.1, release=0.05)
    return fade_edges(normalise(x, 0.3), 5, 40)


def customer():
    """The customer's pleased "mm-hm!" as their pop-up shows: two hummed notes, up."""
    x = buf(0.45)
    hum = ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08))
    add_tone(x, 0.0, 0.13, note_hz("G4"), 0.5, hum, attack=0.02, release=0.03, vibrato=0.01, vib_rate=7)
    add_tone(x, 0.16, 0.2, note_hz("C5"), 0.5, hum, attack=0.02, release=0.08, vibrato=0.012, vib_rate=7,
             glide_to=note_hz("D5"))
    x = lowpass(x, 0.3)
    return fade_edges(normalise(x, 0.32), 2, 30)


def video_tune():
    """Four seconds of a light marimba loop under the reward video (90 bpm, C major)."""
    beat = 60 / 90.0
    N = int(6 * beat * RATE)
    x = [0.0] * N
    mallet = ((1, 1.0), (4, 0.25), (10, 0.05))
    pattern = [("C5", 0), ("E5", 0.5), ("G5", 1), ("E5", 1.5), ("A5", 2), ("G5", 2.5), ("E5", 3),
               ("D5", 3.5), ("F5", 4), ("E5", 4.5), ("D5", 5), ("G4", 5.5)]
    for nm, b in pattern:
        add_tone(x, b * beat, 0.3, note_hz(nm), 0.35, mallet, attack=0.002, decay=0.11, release=0.05, loop=True)
    for b, nm in ((0, "C3"), (2, "A2"), (4, "F2")):
        add_tone(x, b * beat, 2 * beat - 0.05, note_hz(nm), 0.22, ((1, 1.0), (2, 0.3)), attack=0.01, decay=0.5,
                 release=0.1, loop=True)
    return normalise(x, 0.35)


def revive():
    """The level comes back after the video: a quick bright rise."""
    x = buf(0.9)
    for k, nm in enumerate(("C5", "E5", "G5", "C6", "E6")):
        add_tone(x, 0.06 * k, 0.5, note_hz(nm), 0.35, BELL, attack=0.002, decay=0.2, release=0.06)
    add_tone(x, 0.3, 0.45, note_hz("C6"), 0.2, ((1, 1.0), (2, 0.3)), attack=0.02, decay=0.3, release=0.1,
             vibrato=0.004)
    return fade_edges(normalise(x, 0.45), 2, 40)


# ---------------------------------------------------------------- music
def music():
    """32 s loop at 120 bpm: 16 bars, two bars per chord, in F major.
    Soft pad, plucked bass on one and three, a pentatonic plucked melody and
    a quiet shaker."""
    beat = 0.5
    bars = 16
    N = int(bars * 4 * beat * RATE)
    x = [0.0] * N
    rnd = random.Random(2024)
    chords = [("F2", ["F3", "A3", "C4", "E4"]), ("D2", ["D3", "F3", "A3", "C4"]),
              ("Bb1", ["Bb2", "D3", "F3", "A3"]), ("C2", ["C3", "E3", "G3", "Bb3"])]
    pad_tone = ((1, 1.0), (2, 0.22), (3, 0.06))
    for bar in range(0, bars, 2):
        root, notes = chords[(bar // 2) % 4]
        t0 = bar * 4 * beat
        for nm in notes:
            f = note_hz(nm)
            for det in (0.998, 1.002):
                add_tone(x, t0, 8 * beat - 0.1, f * det, 0.045, pad_tone, attack=0.6, release=0.9, loop=True)
        # bass: one and three, a pickup on four-and in the second bar
        fb = note_hz(root)
        for b in range(8):
            if b % 2 == 0:
                add_pluck(x, t0 + b * beat, fb, 0.55, 0.9, rnd, loop=True, bright=0.3)
        add_pluck(x, t0 + 7.5 * beat, fb * 1.5, 0.35, 0.4, rnd, loop=True, bright=0.3)
    # melody: two-bar phrases over the F pentatonic, answered with a variation
    scale = ["F4", "G4", "A4", "C5", "D5", "F5", "G5", "A5"]
    rhythms = [[0, 1, 1.5, 2.5, 3, 4.5, 5, 6], [0, 0.5, 1, 2, 3.5, 4, 5, 6.5], [0, 1.5, 2, 3, 4, 4.5, 6]]
    phrase_len = 8 * beat
    phrases = []
    for p in range(4):
        rhythm = rhythms[p % len(rhythms)]
        pos = 3 + rnd.randint(-1, 1)
        notes = []
        for k, b in enumerate(rhythm):
            pos = max(0, min(len(scale) - 1, pos + rnd.choice([-2, -1, -1, 1, 1, 2, 0])))
            notes.append((b, pos))
        phrases.append(notes)
    for rep in range(2):
        for p, notes in enumerate(phrases):
            t0 = (rep * 4 + p) * phrase_len
            for k, (b, pos) in enumerate(notes):
                if rep == 1 and k == len(notes) - 1:
                    pos = min(len(scale) - 1, pos + 2)     # lift the answer
                if rep == 1 and p == 3 and k == len(notes) - 1:
                    pos = 0                                 # settle home before the loop
                f = note_hz(scale[pos])
                add_pluck(x, t0 + b * beat, f, 0.32, 1.2, rnd, loop=True, bright=0.6)
                add_tone(x, t0 + b * beat, 0.25, f * 2, 0.03, ((1, 1.0),), attack=0.002, decay=0.12,
                         release=0.05, loop=True)
    # shaker on the off-beats, very soft
    shake = highpass(noise(int(0.06 * RATE), 77), 0.5)
    for k in range(bars * 8):
        t = k * beat / 2
        lvl = 0.05 if k % 2 else 0.025
        n0 = int(t * RATE)
        for i, v in enumerate(shake):
            x[(n0 + i) % N] += lvl * v * math.exp(-i / (RATE * 0.018))
    return normalise(x, 0.5)


def main():
    total = 0
    for name, fn in (("tap.wav", tap), ("click.wav", click), ("popup.wav", popup), ("machine.wav", machine),
                     ("sanitize.wav", sanitize), ("complete.wav", complete), ("success.wav", success),
                     ("failure.wav", failure), ("music_gameplay.ogg", music), ("cash_count.wav", cash_count),
                     ("star_0.wav", lambda: star(0)), ("star_1.wav", lambda: star(1)), ("star_2.wav", lambda: star(2)),
                     ("startup.wav", startup), ("loading.wav", loading), ("customer.wav", customer),
                     ("video_tune.wav", video_tune), ("revive.wav", revive)):
        total += write(name, fn())
    print("total %.2f MB" % (total / 1048576.0))


if __name__ == "__main__":
    main()
