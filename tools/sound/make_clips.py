#!/usr/bin/env python3
"""Writes the packaged sound clips: small generated tones, one WAVE file per clip name.

Output: resources/Sound/BGM/<name>.wav (short looping tunes) and resources/Sound/SE/<name>.wav
(short effects), 16-bit PCM, mono, 11025 Hz. The output is the same on every run.

Usage: python3 tools/sound/make_clips.py [RESOURCES_DIR]
"""

import math
import os
import struct
import sys
import wave

RATE = 11025
PEAK = 0.45 * 32767

# Note numbers: 60 is the middle C; None is a rest.
def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def tone(note, seconds, attack=0.01, release=0.05, harmonics=(1.0, 0.3, 0.1)):
    """One note with a short attack and release, so notes join without clicks."""
    n = int(RATE * seconds)
    if note is None:
        return [0.0] * n
    f = freq(note)
    a = max(1, int(RATE * attack))
    r = max(1, int(RATE * release))
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(w * math.sin(2 * math.pi * f * (k + 1) * t) for k, w in enumerate(harmonics))
        env = min(1.0, i / a, (n - i) / r)
        out.append(v * env / sum(harmonics))
    return out


def sweep(start_note, end_note, seconds):
    """A glide between two notes, fading out."""
    n = int(RATE * seconds)
    phase = 0.0
    out = []
    for i in range(n):
        p = i / n
        f = freq(start_note + (end_note - start_note) * p)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / 40.0) * (1.0 - p)
        out.append(math.sin(phase) * env)
    return out


def tune(notes, beat):
    """A melody of (note, beats) pairs."""
    out = []
    for note, beats in notes:
        out += tone(note, beat * beats)
    return out


def chord(notes, seconds):
    parts = [tone(n, seconds, release=seconds * 0.6) for n in notes]
    return [sum(s) / len(parts) for s in zip(*parts)]


def claps(count, gap):
    """Soft noise bursts from a fixed sequence, as an applause."""
    out = []
    seed = 12345
    for _ in range(count):
        burst = []
        for i in range(int(RATE * 0.05)):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            burst.append(((seed >> 8) / float(1 << 23) - 1.0) * (1.0 - i / (RATE * 0.05)))
        out += burst + [0.0] * int(RATE * gap)
    return out


BGM = {
    "bgm_title": tune([(67, 1), (72, 1), (76, 1), (72, 1), (74, 1), (71, 1), (67, 2)], 0.25),
    "bgm_main": tune([(60, 1), (64, 1), (67, 1), (64, 1), (65, 1), (69, 1), (67, 2)], 0.25),
    "bgm_shop": tune([(69, 1), (72, 1), (69, 1), (76, 1), (74, 1), (72, 1), (71, 2)], 0.2),
    "bgm_album": tune([(64, 2), (67, 2), (71, 2), (69, 2)], 0.3),
    "VOLIMEK": tune([(62, 1), (66, 1), (69, 1), (74, 1), (69, 1), (66, 1), (62, 2)], 0.25),
}

SE = {
    "se_enter_l": tone(79, 0.25, release=0.15),
    "se_enter_s": tone(84, 0.08, release=0.05),
    "se_cancel": sweep(72, 60, 0.15),
    "1_showReport": tune([(72, 1), (76, 1), (79, 2)], 0.1),
    "2_matching1": sweep(60, 84, 0.4),
    "3_matching2": chord([67, 71, 74], 0.6),
    "4_koham_kita1": tune([(76, 1), (79, 1), (84, 2)], 0.12),
    "5_koham_kita2": tune([(84, 1), (79, 1), (84, 1), (88, 2)], 0.1),
    "6_koham_hakusyu": claps(8, 0.07),
}


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * PEAK))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    for folder, clips in (("BGM", BGM), ("SE", SE)):
        out_dir = os.path.join(root, "Sound", folder)
        os.makedirs(out_dir, exist_ok=True)
        for name, samples in clips.items():
            write(os.path.join(out_dir, name + ".wav"), samples)
    return 0


if __name__ == "__main__":
    sys.exit(main())
