#!/usr/bin/env python3
"""A second count of QRS notches and slurs, written with numpy from the published definitions.

  notch_slur_reference.py IN OUT

IN: the first line holds the sampling rate, the number of samples F and the number of beats B;
the second line the B beat positions (samples); then one line of F samples per lead.
OUT receives one "lead<k>_beat<b>_notches n" and one "lead<k>_beat<b>_slurs n" line per lead and
beat.

Per beat: the QRS is where the 18-ms moving average moves by more than a quarter of its largest
step within 150 ms of the beat; a notch is a pair of consecutive reversals of the raw wave 2 to 7
ms apart and at most 82 units deep, shaped against the main deflection; a slur is a stretch between
two inflections 4 to 7 ms apart (exclusive), without a reversal, at most 82 units high, over which
the slope angle drops by at least 0.3 rad.
"""
import math
import sys

import numpy as np

AMPLITUDE = 82.0


def smooth(x, rate):
    """The moving average in single precision, as the library keeps it (sums of whole samples are
    exact either way)."""
    w = int(rate * 0.018)
    h = w // 2
    n = len(x)
    csum = np.concatenate(([0.0], np.cumsum(x, dtype=np.float64)))
    idx = np.arange(n)
    lo = np.maximum(idx - h, 0)
    hi = np.minimum(idx + h, n - 1)
    total = (csum[hi + 1] - csum[lo]).astype(np.float32)
    whole = (idx - h >= 0) & (idx + h < n)
    count = np.where(whole, w, hi - lo + 1).astype(np.float32)
    return total / count


def extrema(z):
    g = np.diff(z)
    return [j + 1 for j in range(len(z) - 2) if (g[j] < 0 < g[j + 1]) or (g[j] > 0 > g[j + 1])]


def notches(z, ext, peak, upward, rate):
    if peak not in ext:
        return 0
    c = ext.index(peak)
    g = np.diff(z)
    count = 0
    for j in list(range(0, c - 1)) + list(range(c + 1, len(ext) - 1)):
        a, b = ext[j], ext[j + 1]
        if not (rate * 0.00167 <= b - a <= rate * 0.007):
            continue
        max_then_min = upward == (j < c)
        if max_then_min:
            shape, depth = g[a] < 0 < g[b], z[a] - z[b]
        else:
            shape, depth = g[a] > 0 > g[b], z[b] - z[a]
        if shape and 0 < depth <= AMPLITUDE:
            count += 1
    return count


def slurs(z, ext, rate):
    m = len(z)
    e = np.zeros(m)
    e[2:] = z[2:] - 2 * z[1:-1] + z[:-2]
    inflections = [j + 1 for j in range(m - 1) if e[j] * e[j + 1] < 0]
    count = 0
    for a, b in zip(inflections, inflections[1:]):
        if any(a <= p <= b for p in ext) or not (rate * 0.004 < b - a < rate * 0.007):
            continue
        if abs(z[b] - z[a]) > AMPLITUDE or b + 1 >= m:
            continue
        if math.atan(z[a + 1] - z[a]) - math.atan(z[b + 1] - z[b]) >= 0.3:
            count += 1
    return count


def beat_counts(x, s, p, last, rate):
    e = min(p + int(rate * 0.15), last)
    steps = np.abs(np.diff(s[p:e + 1]))
    if steps.size == 0 or steps.max() == 0:
        return 0, 0
    big = np.nonzero(steps > steps.max() / 4)[0]
    q0, q1 = p + int(big[0]), p + int(big[-1])
    if q1 <= q0:
        return 0, 0
    slopes = np.abs(np.diff(s[q0:q1 + 1]))
    ref = q0 + 1 + int(np.argmax(slopes)) - 40
    if ref < 0:
        return 0, 0
    z = x[q0:q1 + 1]
    ext = extrema(z)
    if s[q0] <= s[ref]:
        if not ext:
            return 0, 0
        k = max(ext, key=lambda i: (z[i], -i))
        left = int(np.argmin(z[:k + 1]))
        right = int(np.argmin(z[k + 1:])) if k + 1 < len(z) else 0
        end = k + right if k + 1 < len(z) and k + right < len(z) - 1 else len(z) - 1
        if k + 1 >= len(z):
            end = k
        zz = z[left:end + 1]
        ext2 = extrema(zz)
        n = 0
        if ext2:
            peak = max(ext2, key=lambda i: (zz[i], -i))
            n = notches(zz, ext2, peak, True, rate)
        return n, slurs(zz, ext2, rate)
    n = 0
    if ext:
        k = min(ext, key=lambda i: (z[i], i))
        n = notches(z, ext, k, False, rate)
    return n, slurs(z, ext, rate)


def main():
    with open(sys.argv[1]) as f:
        rate, frames, count = (int(v) for v in f.readline().split())
        beats = [int(v) for v in f.readline().split()][:count]
        leads = [np.array([float(v) for v in line.split()]) for line in f if line.strip()]
    with open(sys.argv[2], 'w') as out:
        for k, x in enumerate(leads):
            if np.all(x == x[0]):
                continue
            s = smooth(x, rate)
            for b, p in enumerate(beats):
                n, sl = beat_counts(x, s, p, frames - 1, rate)
                out.write(f"lead{k}_beat{b}_notches {n}\nlead{k}_beat{b}_slurs {sl}\n")


if __name__ == '__main__':
    main()
