#!/usr/bin/env python3
"""Reference fits for the scaled-distance regression tests.

Each case is a set of events (charge weight per delay in lb, distance in ft,
peak particle velocity in in/s, as the regression grid holds them) and the fit
of log10 V on log10 (D / sqrt W) computed by numpy alone: slope and intercept
from numpy.polyfit, r from numpy.corrcoef, the standard error of estimate from
the residuals with n - 2 degrees of freedom, K = 10^a and the bounds
K 10^(1.645 s_e) and K 10^(1.96 s_e).

Run once to regenerate regression_cases.csv (needs python3-numpy):
    python3 gen_regression.py > regression_cases.csv
"""
import csv
import sys

import numpy as np


def fit(w, d, v):
    s = np.asarray(d) / np.sqrt(np.asarray(w))
    x, y = np.log10(s), np.log10(np.asarray(v))
    b, a = np.polyfit(x, y, 1)
    r = np.corrcoef(x, y)[0, 1]
    resid = y - (a + b * x)
    se = np.sqrt(np.sum(resid ** 2) / (len(x) - 2))
    k = 10 ** a
    return b, a, r, k, se, k * 10 ** (1.645 * se), k * 10 ** (1.96 * se)


def cases():
    # The worked example: scaled distances 10, 20 and 40.
    yield "example", [100] * 3, [100, 200, 400], [1.0, 0.5, 0.2]
    rng = np.random.default_rng(20260517)
    for n in (3, 4, 5, 8, 12, 17, 25):
        w = np.round(rng.uniform(10, 1000, n))
        d = np.round(rng.uniform(50, 5000, n))
        s = d / np.sqrt(w)
        v = 40 * s ** -1.3 * 10 ** rng.normal(0, 0.12, n)
        yield "random%d" % n, list(w), list(d), list(np.round(v, 4))


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["case", "weights", "distances", "velocities", "b", "a", "r", "K", "se", "K95", "K975"])
    for name, w, d, v in cases():
        nums = fit(w, d, v)
        out.writerow([name, " ".join("%g" % x for x in w), " ".join("%g" % x for x in d),
                      " ".join("%.4f" % x for x in v)] + [repr(float(x)) for x in nums])


if __name__ == "__main__":
    main()
