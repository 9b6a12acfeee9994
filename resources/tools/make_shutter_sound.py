#!/usr/bin/env python3
"""Writes resources/ShutterSound.wav: the 80 ms camera-shutter click played
when a pose snapshot is taken. Two short noise bursts (the shutter opening
and closing) under a fast decay, 22050 Hz, mono, 16-bit PCM. The noise comes
from a fixed seed, so the file is the same on every run."""
import math
import os
import random
import struct
import wave

RATE = 22050
LENGTH = int(RATE * 0.080)


def burst(t, start, decay):
    if t < start:
        return 0.0
    return math.exp(-(t - start) / decay)


def main():
    rng = random.Random(33)
    frames = bytearray()
    for i in range(LENGTH):
        t = i / RATE
        env = burst(t, 0.0, 0.006) + 0.7 * burst(t, 0.035, 0.008)
        # Noise with a little body: a 1.8 kHz ring under the burst.
        sample = env * (0.75 * rng.uniform(-1.0, 1.0) + 0.25 * math.sin(2 * math.pi * 1800 * t))
        # A short fade keeps the end from clicking twice.
        fade = min(1.0, (LENGTH - i) / (RATE * 0.004))
        value = max(-1.0, min(1.0, sample * fade)) * 0.8
        frames += struct.pack('<h', int(value * 32767))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ShutterSound.wav')
    with wave.open(out, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


if __name__ == '__main__':
    main()
