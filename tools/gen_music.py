#!/usr/bin/python3
"""Synthesises the game's music as 16-bit mono WAV files: two calm menu tracks and two driving
game tracks, each a little over a minute, built from sections of bars over a four-chord loop.

Pure Python and deterministic (fixed seeds), so the committed tracks can be made again bit for
bit. Loop-friendly: a track starts and ends on the same chord and section, with no fade, and the
sound still ringing after the last bar is folded back onto the first one, so the end runs into the
beginning without a gap or a click. Each distinct bar is rendered once and then laid down where
it is needed, which keeps a minute of music to seconds of work. tools/gen-sounds.sh encodes the
WAV files to MP3.

Usage: gen_music.py OUT_DIR
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 32000
TAU = 2 * math.pi


def hz(semitone):
    """Frequency of a note counted in semitones from A4 (440 Hz)."""
    return 440.0 * 2.0 ** (semitone / 12.0)


def osc(shape, phase):
    p = phase - math.floor(phase)
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "tri":
        return 4.0 * abs(p - 0.5) - 1.0
    if shape == "saw":
        return 2.0 * p - 1.0
    if shape == "pulse":  # a narrow pulse: thinner and brighter than a square
        return 1.0 if p < 0.3 else -0.6
    return 1.0 if p < 0.5 else -1.0


def note(buf, start, length, freq, amp, shape, attack=0.005, release=0.1, cutoff=None,
         detune=0.0, vibrato=0.0):
    """Adds one note at `start` seconds into buf; `cutoff` (Hz) softens it with a one-pole filter,
    `detune` adds a second voice that many cents apart (a chorus), `vibrato` wobbles the pitch."""
    first = int(start * RATE)
    n = int((length + release) * RATE)
    a = 1.0 - math.exp(-TAU * cutoff / RATE) if cutoff else 1.0
    f2 = freq * 2.0 ** (detune / 1200.0)
    lp = 0.0
    attack_n = max(1, int(attack * RATE))
    hold_n = int(length * RATE)
    rel_n = max(1, int(release * RATE))
    for i in range(n):
        j = first + i
        if j >= len(buf):
            break
        t = i / RATE
        if i < attack_n:
            e = i / attack_n
        elif i < hold_n:
            e = 1.0
        else:
            e = max(0.0, 1.0 - (i - hold_n) / rel_n)
        wob = 1.0 + vibrato * math.sin(TAU * 5.0 * t) if vibrato else 1.0
        v = osc(shape, freq * t * wob)
        if detune:
            v = 0.5 * (v + osc(shape, f2 * t * wob))
        lp += a * (v - lp)
        buf[j] += lp * amp * e


def pluck(buf, start, freq, amp, shape, decay=6.0, length=0.35, cutoff=2500):
    """A short note that dies away at once: arpeggios and bells."""
    first = int(start * RATE)
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    lp = 0.0
    for i in range(int(length * RATE)):
        j = first + i
        if j >= len(buf):
            break
        t = i / RATE
        lp += a * (osc(shape, freq * t) - lp)
        buf[j] += lp * amp * math.exp(-decay * t) * min(1.0, i / 40)


def kick(buf, start, amp):
    first = int(start * RATE)
    phase = 0.0
    for i in range(int(0.25 * RATE)):
        j = first + i
        if j >= len(buf):
            break
        t = i / RATE
        f = 45 + 90 * math.exp(-t * 30)
        phase += f / RATE
        buf[j] += math.sin(TAU * phase) * amp * math.exp(-t * 14)


def noise_hit(buf, start, amp, rng, length, bright=True):
    """Hats (bright: high-passed noise) and snares (a darker noise burst)."""
    first = int(start * RATE)
    prev = lp = 0.0
    n = int(length * RATE)
    for i in range(n):
        j = first + i
        if j >= len(buf):
            break
        white = rng.uniform(-1.0, 1.0)
        if bright:
            v = white - prev
            prev = white
        else:
            lp += 0.35 * (white - lp)
            v = lp
        buf[j] += v * amp * (1.0 - i / n) ** 3


# A section names the parts that play in it.
PARTS = ("pad", "bass", "arp", "hats", "kick", "lead", "bell")


def render_bar(style, chord, bar_no, parts, seed):
    """One bar of the style over the chord (three semitones from A4), with the ringing tail."""
    beat = 60.0 / style["bpm"]
    bar_len = 4 * beat
    buf = [0.0] * int((bar_len + 1.5) * RATE)
    rng = random.Random(seed)
    root, third, fifth = chord
    if "pad" in parts:
        for s in (root, third, fifth, root + 12):
            note(buf, 0.0, bar_len - 0.05, hz(s - 12), style["pad"], style["pad_shape"], 0.35, 0.9,
                 cutoff=1400, detune=9)
    if "bass" in parts:
        for step, (at, dur, interval) in enumerate(style["bass_rhythm"]):
            s = root if interval == 0 else (fifth if interval == 7 else root + interval)
            note(buf, at * beat, dur * beat, hz(s - 24), style["bass"], style["bass_shape"], 0.004,
                 0.06, cutoff=style["bass_cutoff"])
    if "arp" in parts:
        tones = (root, third, fifth, root + 12, third + 12)
        for k, idx in enumerate(style["arp"]):
            if idx >= 0:
                pluck(buf, k * beat / 4, hz(tones[idx]), style["arp_amp"], style["arp_shape"],
                      decay=style["arp_decay"], cutoff=style["arp_cutoff"])
    if "bell" in parts:
        for k, idx in enumerate(style["bell"]):
            if idx >= 0:
                tones = (root + 12, third + 12, fifth + 12, root + 24)
                pluck(buf, k * beat, hz(tones[idx]), 0.09, "sine", decay=2.2, length=1.4,
                      cutoff=6000)
    if "lead" in parts:
        melody = style["lead"][bar_no % len(style["lead"])]
        for at, dur, s in melody:
            note(buf, at * beat, dur * beat, hz(root + s), style["lead_amp"], style["lead_shape"],
                 0.02, 0.25, cutoff=3200, vibrato=0.004)
    if "kick" in parts:
        for b in style["kicks"]:
            kick(buf, b * beat, 0.5)
        for b in style["snares"]:
            noise_hit(buf, b * beat, 0.22, rng, 0.16, bright=False)
    if "hats" in parts:
        for e in range(8):
            noise_hit(buf, e * beat / 2, 0.09 if e % 2 else 0.045, rng, 0.05)
    return buf, int(bar_len * RATE)


def render(style):
    chords = style["chords"]
    plan = []  # (parts, chord index) per bar
    for parts, bars in style["sections"]:
        for b in range(bars):
            plan.append((parts, b % len(chords)))
    bar_samples = int(4 * 60.0 / style["bpm"] * RATE)
    total = bar_samples * len(plan)
    out = [0.0] * total
    cache = {}
    for pos, (parts, ci) in enumerate(plan):
        key = (parts, ci)
        if key not in cache:
            cache[key] = render_bar(style, chords[ci], ci, set(parts.split("+")),
                                    style["seed"] * 100 + len(cache))[0]
        bar = cache[key]
        start = pos * bar_samples
        for i, v in enumerate(bar):
            out[(start + i) % total] += v  # the tail after the last bar folds onto the first
    peak = max(abs(v) for v in out) or 1.0
    gain = style["level"] / peak
    return [v * gain for v in out]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
                               for v in samples))


# Chords as semitones from A4; bass rhythm as (beat, length in beats, interval: 0 root, 7 fifth,
# 12 octave); arpeggio as a tone index per sixteenth (-1 rest); lead as (beat, beats, semitones
# above the chord root) per bar of the progression.
STYLES = {
    "nullgrid-menu-standby": dict(
        bpm=84, seed=1, level=0.55,
        chords=[(-9, -5, -2), (-4, 0, 3), (-7, -4, 0), (-5, -2, 2)],  # C minor, A flat, F minor, G
        pad=0.09, pad_shape="tri", bass=0.22, bass_shape="tri", bass_cutoff=500,
        bass_rhythm=[(0, 1.8, 0), (2, 1.0, 0), (3, 0.8, 7)],
        arp=[0, 1, 2, 3, 2, 1, -1, 1, 0, 2, 3, 4, 3, 2, -1, 2], arp_amp=0.09, arp_shape="tri",
        arp_decay=7.0, arp_cutoff=1800,
        bell=[0, -1, 2, -1], lead_amp=0.1, lead_shape="sine",
        lead=[[(0, 1.5, 7), (1.5, 0.5, 10), (2, 2, 12)], [(0, 3, 7)], [(0, 1, 12), (1, 1, 10), (2, 2, 7)],
              [(0, 2, 14), (2, 2, 11)]],
        kicks=[0, 2.5], snares=[2],
        sections=[("pad+bass", 4), ("pad+bass+bell", 4), ("pad+bass+arp", 8), ("pad+bass+arp+lead", 8),
                  ("pad+bass+bell", 4)]),
    "nullgrid-menu-afterhours": dict(
        bpm=92, seed=2, level=0.55,
        chords=[(-12, -8, -5), (-10, -7, -3), (-15, -12, -8), (-14, -10, -7)],  # A, B minor, F sharp minor, G
        pad=0.08, pad_shape="sine", bass=0.24, bass_shape="sine", bass_cutoff=400,
        bass_rhythm=[(0, 0.9, 0), (1.5, 0.5, 0), (2, 0.9, 7), (3.5, 0.5, 12)],
        arp=[0, -1, 2, -1, 1, -1, 3, -1, 2, -1, 4, -1, 3, -1, 1, -1], arp_amp=0.1, arp_shape="sine",
        arp_decay=4.0, arp_cutoff=3000,
        bell=[2, 1, -1, 3], lead_amp=0.08, lead_shape="tri",
        lead=[[(0, 2, 4), (2, 2, 7)], [(0, 1, 9), (1, 3, 7)], [(0, 2, 12), (2, 1, 11), (3, 1, 9)],
              [(0, 4, 7)]],
        kicks=[0, 2], snares=[1, 3],
        sections=[("pad+arp", 4), ("pad+bass+arp", 8), ("pad+bass+arp+hats+lead", 8),
                  ("pad+bass+bell+hats", 4), ("pad+arp", 4)]),
    "nullgrid-game-carrier": dict(
        bpm=118, seed=3, level=0.6,
        chords=[(-12, -9, -5), (-12, -9, -5), (-7, -4, 0), (-10, -7, -3)],  # A minor, A minor, D minor, B
        pad=0.06, pad_shape="saw", bass=0.26, bass_shape="saw", bass_cutoff=700,
        bass_rhythm=[(0, 0.45, 0), (0.5, 0.45, 0), (1, 0.45, 12), (1.5, 0.45, 0), (2, 0.45, 0),
                     (2.5, 0.45, 7), (3, 0.45, 0), (3.5, 0.45, 12)],
        arp=[0, -1, 2, 0, 3, -1, 2, 1, 0, -1, 2, 0, 4, -1, 3, 2], arp_amp=0.09, arp_shape="pulse",
        arp_decay=9.0, arp_cutoff=2600,
        bell=[-1, 2, -1, 1], lead_amp=0.09, lead_shape="square",
        lead=[[(0, 0.5, 12), (0.5, 0.5, 15), (1, 1, 19), (2, 2, 17)], [(0, 1, 15), (1, 1, 12), (2, 2, 10)],
              [(0, 1.5, 12), (1.5, 0.5, 10), (2, 2, 7)], [(0, 4, 8)]],
        kicks=[0, 1, 2, 3], snares=[1, 3],
        sections=[("pad+bass", 4), ("pad+bass+hats", 4), ("pad+bass+arp+hats+kick", 8),
                  ("pad+bass+arp+hats+kick+lead", 8), ("pad+bass+arp", 4), ("pad+bass", 4)]),
    "nullgrid-game-backdoor": dict(
        bpm=128, seed=4, level=0.6,
        chords=[(-14, -11, -7), (-9, -6, -2), (-16, -12, -9), (-11, -7, -4)],  # G minor, C minor, F, B flat
        pad=0.05, pad_shape="square", bass=0.27, bass_shape="square", bass_cutoff=600,
        bass_rhythm=[(0, 0.7, 0), (0.75, 0.2, 0), (1.5, 0.4, 12), (2, 0.7, 0), (2.75, 0.2, 7),
                     (3.25, 0.4, 0), (3.75, 0.2, 12)],
        arp=[3, 2, 1, 0, -1, 0, 2, -1, 3, 4, 3, 1, -1, 1, 2, -1], arp_amp=0.08, arp_shape="saw",
        arp_decay=10.0, arp_cutoff=2200,
        bell=[0, -1, -1, 2], lead_amp=0.08, lead_shape="pulse",
        lead=[[(0, 1, 12), (1, 1, 10), (2, 1, 7), (3, 1, 10)], [(0, 2, 12), (2, 2, 15)],
              [(0, 1, 7), (1, 1, 12), (2, 2, 14)], [(0, 3, 12), (3, 1, 11)]],
        kicks=[0, 0.75, 2, 2.5], snares=[1, 3],
        sections=[("bass+hats", 4), ("pad+bass+hats+kick", 8), ("pad+bass+arp+hats+kick", 8),
                  ("pad+bass+arp+kick+lead", 8), ("pad+bass+bell", 4), ("bass+hats", 4)]),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, style in STYLES.items():
        path = os.path.join(out, name + ".wav")
        samples = render(style)
        write_wav(path, samples)
        print("%s %.1f s" % (path, len(samples) / RATE))


if __name__ == "__main__":
    main()
