#!/usr/bin/env python3
"""Synthesises the game's short background music loops as 16-bit mono WAV files.

Pure Python (no third-party modules) and deterministic, so the committed tracks can be made again
bit for bit. Each track is a small loop of bass, arpeggio, pad and noise hats; tools/gen-sounds.sh
turns the WAV files into low-bitrate MP3 for data/zem-music/.

Usage: gen_music.py OUT_DIR
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note_hz(semitone):
    """Frequency of a note counted in semitones from A4 (440 Hz)."""
    return 440.0 * 2.0 ** (semitone / 12.0)


def env(t, length, attack=0.01, release=0.08):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def add_tone(buf, start, length, hz, amp, shape, attack=0.01, release=0.08):
    first = int(start * RATE)
    n = int(length * RATE)
    phase_step = hz / RATE
    phase = 0.0
    for i in range(n):
        if first + i >= len(buf):
            break
        t = i / RATE
        if shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * phase - 1.0
        elif shape == "tri":
            v = 4.0 * abs(phase - 0.5) - 1.0
        else:
            v = math.sin(2 * math.pi * phase)
        buf[first + i] += v * amp * env(t, length, attack, release)
        phase += phase_step
        if phase >= 1.0:
            phase -= 1.0


def add_hat(buf, start, amp, rng, length=0.04):
    first = int(start * RATE)
    prev = 0.0
    for i in range(int(length * RATE)):
        if first + i >= len(buf):
            break
        white = rng.uniform(-1.0, 1.0)
        high = white - prev  # crude high-pass: hats hiss, they do not rumble
        prev = white
        buf[first + i] += high * amp * (1.0 - i / (length * RATE)) ** 3


def render(bpm, bars, chords, arp_pattern, seed, bass_shape, lead_shape):
    rng = random.Random(seed)
    beat = 60.0 / bpm
    total = bars * 4 * beat
    buf = [0.0] * int(total * RATE + RATE // 2)
    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        # Bass: root on every beat, the fifth on the off-beat of beat 4.
        for b in range(4):
            add_tone(buf, t0 + b * beat, beat * 0.9, note_hz(root - 24), 0.22, bass_shape)
        add_tone(buf, t0 + 3.5 * beat, beat * 0.45, note_hz(fifth - 24), 0.18, bass_shape)
        # Pad: the chord held through the bar, soft.
        for semi in (root, third, fifth):
            add_tone(buf, t0, 4 * beat, note_hz(semi - 12), 0.05, "tri", 0.4, 0.6)
        # Arpeggio in sixteenths.
        notes = (root, third, fifth, root + 12)
        for s in range(16):
            idx = arp_pattern[s % len(arp_pattern)]
            if idx < 0:
                continue
            add_tone(buf, t0 + s * beat / 4, beat / 4 * 0.8, note_hz(notes[idx]), 0.07,
                     lead_shape, 0.003, 0.05)
        for e in range(8):
            add_hat(buf, t0 + e * beat / 2, 0.10 if e % 2 else 0.05, rng)
    # Fade out the last second so the loop ends cleanly.
    fade = RATE
    for i in range(fade):
        buf[-fade + i] *= 1.0 - i / fade
    peak = max(abs(v) for v in buf) or 1.0
    return [v / peak * 0.8 for v in buf]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
                               for v in samples))


TRACKS = {
    # name: (bpm, bars, chords as semitones from A4, arpeggio pattern, seed, bass, lead)
    "nullgrid-menu-standby": (96, 8, [(-9, -5, -2), (-4, 0, 3), (-7, -4, 0), (-5, -2, 2)],
                              [0, 1, 2, 3, 2, 1, -1, 1], 1, "tri", "sine"),
    "nullgrid-game-carrier": (118, 10, [(-12, -9, -5), (-12, -9, -5), (-7, -4, 0), (-10, -7, -3)],
                              [0, -1, 2, 0, 3, -1, 2, 1], 2, "square", "saw"),
    "nullgrid-game-backdoor": (128, 10, [(-14, -11, -7), (-9, -6, -2), (-16, -12, -9),
                                         (-11, -7, -4)],
                               [3, 2, 1, 0, -1, 0, 2, -1], 3, "saw", "square"),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, (bpm, bars, chords, arp, seed, bass, lead) in TRACKS.items():
        path = os.path.join(out, name + ".wav")
        write_wav(path, render(bpm, bars, chords, arp, seed, bass, lead))
        print(path)


if __name__ == "__main__":
    main()
