#!/usr/bin/python3
"""Generates vx200_tones.csv, the reference of the VX200 weighting, filter
and A-weighting tests. Run once (Debian python3-numpy python3-scipy); the
table is committed, so building and testing need no python. Every number
comes from numpy's FFT and scipy's analog Butterworth designs.

Input: 1000 whole counts at 1024 samples/s (three tones), padded to 1024.
Columns: i, input, weighted (vibration weight, +-2048), lowpass (10 Hz,
order 2), ideal (5 to 50 Hz), aweighted (2 Hz to 200 Hz band limit, order 9,
times the IEC 61672-1 A-weighting). Counts within +-2 enter the filter and
the A-weighting as 0. Line k and its mirror L - k share the gain of k x df;
line 0 gets 0.
"""
import csv
import numpy as np
from scipy import signal

HERE = __file__.rsplit('/', 1)[0] if '/' in __file__ else '.'
RATE, N, L = 1024, 1000, 1024
t = np.arange(N) / RATE
x = np.round(300 * np.sin(2 * np.pi * 7 * t) + 200 * np.sin(2 * np.pi * 40 * t + 1)
             + 100 * np.sin(2 * np.pi * 120 * t + 0.5))


def butter(order, fc, btype, f):
    b, a = signal.butter(order, 2 * np.pi * fc, btype=btype, analog=True)
    _, h = signal.freqs(b, a, worN=2 * np.pi * np.maximum(f, 1e-12))
    return np.abs(h)


def weight(f):
    return np.where(f < 1, 0, np.where(f <= 5, 5 / np.maximum(f, 1e-12),
                    np.where(f < 30, 1, np.where(f <= 80, 30 / np.maximum(f, 1e-12), 0))))


def a_weight(f):
    f1, f2, f3, f4 = 20.598997, 107.65265, 737.86223, 12194.217
    def r(f):
        f = np.asarray(f, dtype=float)
        return f4**2 * f**4 / ((f**2 + f1**2) * np.sqrt(f**2 + f2**2) * np.sqrt(f**2 + f3**2) * (f**2 + f4**2))
    return r(f) / r(1000.0)


def through(samples, gain_of, gate):
    s = np.zeros(L)
    s[:N] = np.where(np.abs(samples) < 3, 0, samples) if gate else samples
    k = np.arange(L)
    f = np.minimum(k, L - k) * RATE / L
    g = gain_of(f)
    g[0] = 0
    return np.fft.ifft(np.fft.fft(s) * g).real[:N]


cols = [
    np.clip(through(x, weight, False), -2048, 2048),
    through(x, lambda f: butter(2, 10, 'lowpass', f), True),
    through(x, lambda f: ((f >= 5) & (f <= 50)).astype(float), True),
    through(x, lambda f: butter(9, 2, 'highpass', f) * butter(9, 200, 'lowpass', f) * a_weight(f), True),
]
with open(HERE + '/vx200_tones.csv', 'w', newline='') as out:
    w = csv.writer(out, lineterminator='\n')
    w.writerow(['i', 'input', 'weighted', 'lowpass', 'ideal', 'aweighted'])
    for i in range(N):
        w.writerow([i + 1, int(x[i])] + ['%.9f' % c[i] for c in cols])
