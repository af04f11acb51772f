#!/usr/bin/env python3
"""Generates the program's own music track, a calm loop, as a mono 16-bit WAV file.

Every note is mixed into a circular buffer, so the tails of the last notes ring on over the
first bar: the file loops without a click or a gap. Only the standard library is used, and a
fixed seed makes the file the same on every run.

usage: tools/sound/make_music.py [output.wav]   (default: data/themes/sounds/Quenlor Lounge.wav)
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
BEAT = 0.75                      # 80 beats a minute
BARS = 24                        # 72 seconds in all
LENGTH = int(RATE * BEAT * 4 * BARS)
TABLE = 4096

# One chord a bar (I vi IV V in C, then ii V I I), as MIDI note numbers.
PROGRESSION = [
    [48, 52, 55], [45, 48, 52], [41, 45, 48], [43, 47, 50],
    [48, 52, 55], [45, 48, 52], [41, 45, 48], [43, 47, 50],
    [50, 53, 57], [43, 47, 50], [48, 52, 55], [48, 52, 55],
]
PENTATONIC = [60, 62, 64, 67, 69, 72, 74, 76]


def frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def table(harmonics):
    """One period of a tone with the given harmonic weights, as a lookup table."""
    values = [sum(w * math.sin(2 * math.pi * (h + 1) * i / TABLE) for h, w in enumerate(harmonics))
              for i in range(TABLE)]
    peak = max(abs(v) for v in values)
    return [v / peak for v in values]


SOFT = table([1.0, 0.25, 0.08])
PLUCK = table([1.0, 0.5, 0.3, 0.15, 0.08])
BASS = table([1.0, 0.35])


def add_note(buffer, wave_table, note, start, seconds, level, attack, decay):
    """Mixes one note in at `start` (samples); the envelope rises over `attack` seconds and
    falls exponentially with the time constant `decay`. Wraps round the end of the loop."""
    step = frequency(note) * TABLE / RATE
    count = int(seconds * RATE)
    attack_samples = max(1, int(attack * RATE))
    release = int(0.05 * RATE)
    phase = 0.0
    for i in range(count):
        envelope = min(1.0, i / attack_samples) * math.exp(-i / (decay * RATE))
        if i > count - release:
            envelope *= (count - i) / release
        buffer[(start + i) % LENGTH] += level * envelope * wave_table[int(phase) % TABLE]
        phase += step


def compose():
    rng = random.Random(12)
    buffer = [0.0] * LENGTH
    bar = int(RATE * BEAT * 4)
    for b in range(BARS):
        chord = PROGRESSION[b % len(PROGRESSION)]
        start = b * bar
        for note in chord:
            add_note(buffer, SOFT, note + 12, start, BEAT * 4.6, 0.10, 0.35, 3.0)
        add_note(buffer, BASS, chord[0] - 12, start, BEAT * 2, 0.30, 0.02, 1.2)
        add_note(buffer, BASS, chord[0] - 12 + 7, start + bar // 2, BEAT * 2, 0.22, 0.02, 1.2)
        # A light melody on the pentatonic scale, leaning on the chord's notes.
        for eighth in range(8):
            if rng.random() < (0.55 if eighth % 2 == 0 else 0.3):
                pool = [n for n in PENTATONIC if n % 12 in {c % 12 for c in chord}] or PENTATONIC
                note = rng.choice(pool if rng.random() < 0.7 else PENTATONIC)
                add_note(buffer, PLUCK, note, start + eighth * bar // 8, BEAT * 2.5, 0.16, 0.005, 0.5)
    return buffer


def write(buffer, path):
    peak = max(abs(v) for v in buffer)
    scale = 0.85 * 32767 / peak
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(v * scale)) for v in buffer))


def main():
    root = Path(__file__).resolve().parents[2]
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data/themes/sounds/Quenlor Lounge.wav"
    write(compose(), path)
    print(f"wrote {path} ({LENGTH / RATE:.0f} s)")


if __name__ == "__main__":
    main()
