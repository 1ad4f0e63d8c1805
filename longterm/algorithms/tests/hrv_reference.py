#!/usr/bin/env python3
"""Independent reference values of the HRV tests, written with numpy and scipy.

  hrv_reference.py longterm  IN OUT   time-domain parameters of segmented NN intervals
  hrv_reference.py shortterm IN OUT   one piece: time domain, TINN, entropies, Welch density
  hrv_reference.py prsa      IN OUT   deceleration and acceleration capacity, L = 11, 21, ..., 81

IN holds whitespace-separated integers. longterm: the number of segments S, S segment counts,
then the NN intervals (ms). shortterm: the resampling rate, then the NN intervals (ms). prsa: the RR intervals (ms).
OUT receives one "name value" line per result; the density as "psd<k> value" lines.
"""
import sys

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.signal import get_window, welch


def histogram_counts(x, dtype):
    """Bins of nominal width 1/128 s from min to max, edges as successive sums of the width in
    the given precision, the last edge set to max; max falls in the last bin."""
    lo, hi = x.min(), x.max()
    bins = max(1, int((hi - lo) / 7.8125 + 0.5))
    width = dtype(dtype(hi - lo) / dtype(bins))
    edges = np.empty(bins + 1, dtype=dtype)
    edges[0] = dtype(lo)
    for k in range(1, bins + 1):
        edges[k] = dtype(edges[k - 1] + width)
    edges[bins] = dtype(hi)
    index = np.searchsorted(edges[1:], x.astype(dtype), side="right")
    counts = np.bincount(np.minimum(index, bins - 1), minlength=bins)
    centres = edges[:-1].astype(np.float64) + float(width) / 2.0
    return counts, centres


def time_domain(x):
    n = len(x)
    d = np.diff(x)
    nn50 = int(np.sum(np.abs(d) > 50))
    return {
        "SDNN": np.std(x, ddof=1),
        "RMSSD": np.sqrt(np.sum(d * d) / (n - 1)),
        "SDSD": np.std(d, ddof=1),
        "NN50": nn50,
        "pNN50": 100.0 * nn50 / (n - 1),
    }


def longterm(values):
    segments = int(values[0])
    counts = values[1:1 + segments].astype(int)
    nn = np.minimum(values[1 + segments:], 6000).astype(np.float64)
    result = time_domain(nn)
    hist, _ = histogram_counts(nn, np.float32)
    result["TriIndex"] = len(nn) / hist.max()
    bounds = np.concatenate(([0], np.cumsum(counts)))
    pieces = [nn[bounds[i]:bounds[i + 1]] for i in range(segments) if counts[i] > 0]
    means = np.array([p.mean() for p in pieces])
    result["SDANN"] = np.std(means, ddof=1) if len(pieces) >= 2 else 0.0
    result["SDNN_Index"] = np.mean([np.std(p, ddof=1) for p in pieces]) if len(pieces) >= 2 else 0.0
    return result


def tinn(counts, centres):
    """Triangle feet on a 5 ms grid, least squared error against the histogram, earliest on ties."""
    peak = int(np.argmax(counts))
    apex, height = centres[peak], float(counts[peak])
    n0 = 5.0 * np.trunc(centres[0] / 5.0) - 200.0
    best_n, best = None, np.inf
    for j in range(int((apex + 5.0 - n0) / 5.0 + 1.0) - 1):
        foot = n0 + 5.0 * j
        if foot == apex:
            continue
        line = height * (centres[:peak + 1] - foot) / (apex - foot)
        err = np.sum((line - counts[:peak + 1]) ** 2)
        if err < best:
            best, best_n = err, foot
    base = 5.0 * np.trunc(apex / 5.0)
    best_m, best = None, np.inf
    for j in range(1, int((centres[-1] + 200.0 - base) / 5.0 + 1.0)):
        foot = base + 5.0 * j
        line = height * (foot - centres[peak:]) / (foot - apex)
        err = np.sum((line - counts[peak:]) ** 2)
        if err < best:
            best, best_m = err, foot
    return int(best_m - best_n)


def entropies(x):
    r = 0.2 * np.std(x, ddof=1)

    def matches(m):
        k = len(x) - m + 1
        templates = np.stack([x[i:i + k] for i in range(m)], axis=1)
        distance = np.max(np.abs(templates[:, None, :] - templates[None, :, :]), axis=2)
        close = distance <= r
        c = close.sum(axis=1)
        return np.sum(np.log(c)) / k - np.log(k), (close.sum() - k) / ((k - 1.0) * k)

    phi2, b2 = matches(2)
    phi3, b3 = matches(3)
    return phi2 - phi3, np.log(b2 / b3)


def shortterm(values):
    rate = int(values[0])
    nn = values[1:].astype(np.float64)
    n = len(nn)
    result = time_domain(nn)
    result["MeanNN"] = nn.mean()
    counts, centres = histogram_counts(nn, np.float64)
    result["TriIndex"] = n / counts.max()
    result["TINN"] = tinn(counts, centres)
    result["ApEn"], result["SampEn"] = entropies(nn)

    t = np.cumsum(nn * 0.001)
    m = int(np.floor((t[-1] - t[0]) * rate)) + 1
    grid = t[0] + np.arange(m) / rate
    y = CubicSpline(t, nn, bc_type="natural")(grid)
    y = y - y.mean()
    seconds = 256
    while seconds * rate > m or seconds * rate > 1024:
        seconds //= 2
    segment = seconds * rate
    # The first `segment` values of the symmetric 1024-point Hann window.
    window = get_window("hann", 1024, fftbins=False)[:segment]
    _, psd = welch(y, fs=rate, window=window, nperseg=segment, noverlap=segment // 2, nfft=1024,
                   detrend=False, return_onesided=True, scaling="density")
    result["segment"] = segment
    for k, v in enumerate(psd):
        result["psd%d" % k] = v
    return result


def prsa(values):
    """Phase-rectified signal averages of windows of L accepted intervals, for L = 11, 21, ..., 81;
    an interval above 3.5 times the mean of the window it would make is an artefact and is skipped
    with the next L."""
    rr = [int(v) for v in values]
    result = {}
    for length in range(11, 82, 10):
        half = length // 2
        for name, sign in (("dc", 1), ("ac", -1)):
            window = rr[:length]
            skip = 0
            windows = []
            for x in rr[length:]:
                if skip > 0:
                    skip -= 1
                    continue
                if x > 3.5 * ((sum(window) - window[0] + x) // length):
                    skip = length
                    continue
                window = window[1:] + [x]
                if sign * (window[half] - window[half - 1]) > 0:
                    windows.append(window)
            curve = np.mean(np.array(windows, dtype=np.float64), axis=0)
            result["%s%d" % (name, length)] = (curve[half + 1] + curve[half] - curve[half - 1] - curve[half - 2]) / 4.0
            result["%s_anchors%d" % (name, length)] = len(windows)
    return result


def main():
    mode, source, target = sys.argv[1:4]
    values = np.loadtxt(source, dtype=np.int64, ndmin=1)
    result = {"longterm": longterm, "shortterm": shortterm, "prsa": prsa}[mode](values)
    with open(target, "w") as out:
        for name, value in result.items():
            out.write("%s %.17g\n" % (name, float(value)))


if __name__ == "__main__":
    main()
