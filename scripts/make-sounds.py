#!/usr/bin/env python3
"""Synthesises the sound files delivered with Brisken (assets/Sound/*.wav).

Every sound is computed here from sine partials, decaying envelopes and seeded
noise, so the files have no other origin and are rebuilt identically:

    python3 scripts/make-sounds.py [OUTPUT_DIR]     (default: assets/Sound)

Only the standard library is used. Output: 22050 Hz, 16-bit, mono WAV.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, start_s, samples):
    """Adds `samples` into `buffer` starting at `start_s` seconds, growing it as needed."""
    start = int(start_s * RATE)
    end = start + len(samples)
    if end > len(buffer):
        buffer.extend([0.0] * (end - len(buffer)))
    for i, v in enumerate(samples):
        buffer[start + i] += v


def partials(seconds, tones, attack_s=0.002):
    """Sum of decaying sines; tones = [(frequency Hz, amplitude, decay time constant s)]."""
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / attack_s) if attack_s > 0 else 1.0
        v = 0.0
        for freq, amp, tau in tones:
            v += amp * math.exp(-t / tau) * math.sin(2 * math.pi * freq * t)
        out.append(v * attack)
    return out


def noise_burst(seconds, tau, rng, brightness=0.6):
    """Decaying noise, lightly high-passed (a one-pole filter) to sound like a click."""
    out = []
    prev_in = prev_out = 0.0
    for i in range(int(seconds * RATE)):
        x = rng.uniform(-1.0, 1.0) * math.exp(-(i / RATE) / tau)
        y = brightness * (prev_out + x - prev_in)
        prev_in, prev_out = x, y
        out.append(y)
    return out


def fade_out(samples, seconds):
    n = min(len(samples), int(seconds * RATE))
    for k in range(n):
        samples[len(samples) - n + k] *= 0.5 * (1 + math.cos(math.pi * k / n))
    return samples


def normalise(samples, peak_db):
    peak = max(abs(v) for v in samples) or 1.0
    gain = 10 ** (peak_db / 20) / peak
    return [v * gain for v in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
        w.writeframes(frames)


def clock_tick(rng):
    """A mechanical clock's tick: a sharp escapement click on a small wooden case."""
    s = silence(0.06)
    mix_into(s, 0.0, noise_burst(0.02, 0.0025, rng))
    mix_into(s, 0.0, partials(0.06, [(3150, 0.35, 0.006), (1840, 0.25, 0.010),
                                      (620, 0.30, 0.018)], attack_s=0.0005))
    # The escape wheel's second, softer contact a few milliseconds later.
    mix_into(s, 0.011, [0.4 * v for v in noise_burst(0.012, 0.002, rng)])
    return normalise(fade_out(s, 0.01), -6)


def alarm(rng):
    """A classic alarm clock's beeping: four short square-ish beeps, then a pause."""
    del rng
    s = silence(1.0)
    beep = []
    for i in range(int(0.08 * RATE)):
        t = i / RATE
        # Odd harmonics of 2 kHz give the hard edge of a piezo beeper.
        v = sum(math.sin(2 * math.pi * 2000 * k * t) / k for k in (1, 3, 5))
        edge = min(1.0, t / 0.003, (0.08 - t) / 0.003)
        beep.append(v * edge)
    for n in range(4):
        mix_into(s, 0.05 + n * 0.13, beep)
    return normalise(s, -3)


def ring(rng):
    """An hourly ring: the hammer of an old bell alarm clock trilling on its bell."""
    s = silence(2.6)
    bell = [(1180, 0.6, 0.35), (2740, 0.35, 0.22), (5010, 0.15, 0.12)]
    strike = partials(0.6, bell, attack_s=0.0008)
    for n in range(34):  # 17 strokes a second for two seconds
        mix_into(s, n / 17 + rng.uniform(0, 0.004), strike)
    del s[int(2.6 * RATE):]
    return normalise(fade_out(s, 0.3), -3)


def bell(rng):
    """One strike of a tower bell: inharmonic partials (hum, prime, tierce, quint,
    nominal) over a hammer's thud, each decaying at its own rate."""
    base = 262.0
    tones = [
        (base * 0.5, 0.55, 1.6),   # hum
        (base * 1.0, 0.45, 1.1),   # prime
        (base * 1.19, 0.40, 0.9),  # minor third (tierce), what makes it sound like a bell
        (base * 1.5, 0.25, 0.7),   # quint
        (base * 2.0, 0.50, 0.6),   # nominal
        (base * 2.51, 0.20, 0.35),
        (base * 3.01, 0.15, 0.25),
        (base * 4.07, 0.08, 0.15),
    ]
    s = partials(2.4, tones, attack_s=0.003)
    mix_into(s, 0.0, [0.25 * v for v in noise_burst(0.03, 0.006, rng, brightness=0.3)])
    return normalise(fade_out(s, 0.4), -3)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sound")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("ClockTick.wav", clock_tick), ("Alarm.wav", alarm),
                       ("Ring.wav", ring), ("Bell.wav", bell)):
        write_wav(os.path.join(out_dir, name), make(random.Random(name)))
        print("wrote", os.path.join(out_dir, name))


if __name__ == "__main__":
    main()
