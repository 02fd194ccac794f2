#!/usr/bin/python3
"""Generates the reference tables of the frequency-domain tests.

Run once (numpy and scipy needed, Debian python3-numpy python3-scipy); the
tables are committed and the tests read them, so building and testing need
no python. Every number comes from numpy's FFT and scipy's analog filter
designs, not from the program's code.

  butterworth.csv     f, kind, low, high, order, gain
  padded_window.csv   a 1000-sample input padded to 1024 at 1024 samples/s,
                      and what each procedure must give before rounding
  air_tones.csv       rate, f, gain of the air band limit times A-weighting
  a_weighting.csv     n, f = 1000 x 10^(n/10), A(f) in dB (n = -20 to 13)
"""
import csv
import numpy as np
from scipy import signal

HERE = __file__.rsplit('/', 1)[0] if '/' in __file__ else '.'


def analog_magnitude(order, cutoff, btype, f):
    b, a = signal.butter(order, 2 * np.pi * cutoff, btype=btype, analog=True)
    _, h = signal.freqs(b, a, worN=2 * np.pi * np.asarray(f, dtype=float))
    return np.abs(h)


def lowpass(f, fc, m):
    return analog_magnitude(m, fc, 'lowpass', f)


def highpass(f, fc, m):
    return analog_magnitude(m, fc, 'highpass', f)


def a_weighting(f):
    """IEC 61672-1 A-weighting as a gain, 0 dB at 1 kHz."""
    f1, f2, f3, f4 = 20.598997, 107.65265, 737.86223, 12194.217

    def r(x):
        x = np.asarray(x, dtype=float)
        x2 = x * x
        return f4 ** 2 * x2 ** 2 / ((x2 + f1 ** 2) * np.sqrt(x2 + f2 ** 2) * np.sqrt(x2 + f3 ** 2) * (x2 + f4 ** 2))
    return r(f) / r(1000.0)


def air_corner(rate):
    return {2048: 500.0, 4096: 1000.0}.get(rate, 200.0)


def air_gain(f, rate):
    f = np.asarray(f, dtype=float)
    out = np.zeros_like(f)
    pos = f > 0
    out[pos] = lowpass(f[pos], air_corner(rate), 9) * highpass(f[pos], 2.0, 9) * a_weighting(f[pos])
    return out


def vibration_weight(f):
    f = np.asarray(f, dtype=float)
    w = np.ones_like(f)
    w[f < 1] = 0
    mid = (f >= 1) & (f <= 5)
    w[mid] = 5 / f[mid]
    top = (f >= 30) & (f <= 80)
    w[top] = 30 / f[top]
    w[f > 80] = 0
    return w


def butterworth_table():
    freqs = [0.5, 1, 2, 3, 4, 5, 7.5, 8, 10, 15, 20, 30, 40, 50, 80, 100, 200, 400]
    rows = []
    for m in (1, 2, 4, 8):
        for fc in (4, 10):
            rows += [(f, 'low', 1, fc, m, lowpass([f], fc, m)[0]) for f in freqs]
            rows += [(f, 'high', fc, 9999, m, highpass([f], fc, m)[0]) for f in freqs]
    for lo, hi, m in ((2, 50, 4), (5, 20, 2), (3, 30, 1)):
        rows += [(f, 'band', lo, hi, m, lowpass([f], hi, m)[0] * highpass([f], lo, m)[0]) for f in freqs]
    with open(f'{HERE}/butterworth.csv', 'w', newline='') as out:
        w = csv.writer(out)
        w.writerow(['f', 'kind', 'low', 'high', 'order', 'gain'])
        for f, kind, lo, hi, m, g in rows:
            w.writerow([repr(float(f)), kind, lo, hi, m, repr(float(g))])


def through_spectrum(x, n_fft, gains_of):
    """Zero-padded forward FFT, the gain of line k on k and N - k, inverse."""
    x0 = np.where(np.abs(x) < 3, 0, x).astype(float)
    spectrum = np.fft.fft(x0, n_fft)
    f = np.fft.fftfreq(n_fft, d=1.0 / 1024) # signed frequency of each line
    spectrum *= gains_of(np.abs(f))
    return np.fft.ifft(spectrum).real[:len(x)]


def padded_window_table():
    rng = np.random.RandomState(20)
    n, rate = 1000, 1024
    t = np.arange(n) / rate
    x = (900 * np.cos(2 * np.pi * 3.3 * t) + 500 * np.sin(2 * np.pi * 17.7 * t + 0.4)
         + 300 * np.cos(2 * np.pi * 61.2 * t) + 150 * np.sin(2 * np.pi * 140.5 * t)
         + 40 + rng.normal(0, 6, n))
    x = np.rint(x).astype(int)
    x[100:110] = [2, -2, 1, 0, -1, 3, -3, 2, -2, 0]  # the noise floor
    n_fft = 1024
    cols = {
        'weighting': through_spectrum(x, n_fft, vibration_weight),
        'lowpass': through_spectrum(x, n_fft, lambda f: np.where(f > 0, lowpass(f, 10, 2), 0)),
        'highpass': through_spectrum(x, n_fft, lambda f: np.where(f > 0, highpass(np.maximum(f, 1e-9), 4, 1), 0)),
        'bandpass': through_spectrum(
            x, n_fft, lambda f: np.where(f > 0, lowpass(f, 50, 4) * highpass(np.maximum(f, 1e-9), 2, 4), 0)),
        'rectangular': through_spectrum(x, n_fft, lambda f: ((f >= 2) & (f <= 8)).astype(float)),
        'aweighting': through_spectrum(x, n_fft, lambda f: air_gain(f, rate)),
    }
    with open(f'{HERE}/padded_window.csv', 'w', newline='') as out:
        w = csv.writer(out)
        w.writerow(['x'] + list(cols))
        for i in range(n):
            w.writerow([int(x[i])] + [repr(float(cols[c][i])) for c in cols])


def air_tones_table():
    with open(f'{HERE}/air_tones.csv', 'w', newline='') as out:
        w = csv.writer(out)
        w.writerow(['rate', 'f', 'gain'])
        for rate in (1024, 2048, 4096, 8192):
            for f in (4, 8, 16, 31, 63, 125, 200, 250, 500, 1000):
                if f < rate / 2:
                    w.writerow([rate, f, repr(float(air_gain(np.array([f]), rate)[0]))])


def a_weighting_table():
    with open(f'{HERE}/a_weighting.csv', 'w', newline='') as out:
        w = csv.writer(out)
        w.writerow(['n', 'f', 'dB'])
        for n in range(-20, 14):
            f = 1000 * 10 ** (n / 10)
            w.writerow([n, repr(f), repr(float(20 * np.log10(a_weighting([f])[0])))])


if __name__ == '__main__':
    a_weighting_table()
    butterworth_table()
    padded_window_table()
    air_tones_table()
