#!/usr/bin/python3
"""Generates the reference table of the spectrum tests.

Run once (numpy needed, Debian python3-numpy); the table is committed and the
tests read it, so building and testing need no python. The amplitudes come
from numpy's FFT, not from the program's code.

  fourier_ref.csv   i, sample, amplitude: a 1000-sample block at 1024
                     samples/s (two tones and a decaying chirp) padded with
                     zeros to 1024, and 2|X(i)|/N of bins 0..512
"""
import csv
import numpy as np

HERE = __file__.rsplit('/', 1)[0] if '/' in __file__ else '.'
RATE = 1024.0
COUNT = 1000
N = 1024


def block():
    t = np.arange(COUNT) / RATE
    tones = 300.0 * np.sin(2 * np.pi * 37.5 * t) + 120.0 * np.cos(2 * np.pi * 211.0 * t + 0.4)
    chirp = 500.0 * np.exp(-t / 0.3) * np.sin(2 * np.pi * (5.0 * t + 60.0 * t * t))
    return np.concatenate([tones + chirp, np.zeros(N - COUNT)])


def main():
    x = block()
    amplitude = 2.0 * np.abs(np.fft.fft(x)) / N
    with open(HERE + '/fourier_ref.csv', 'w', newline='') as f:
        w = csv.writer(f)
        w.writerow(['i', 'sample', 'amplitude'])
        for i in range(N):
            w.writerow([i, repr(float(x[i])), repr(float(amplitude[i])) if i <= N // 2 else ''])


if __name__ == '__main__':
    main()
