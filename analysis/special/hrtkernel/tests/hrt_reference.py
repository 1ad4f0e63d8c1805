"""Independent heart-rate turbulence of an R-position series with its beat labels (numpy).

Input: the first line "rate count", then one line "position label" per beat (position in samples,
label 1 for a ventricular premature beat). Output lines "name value": "qualifying", and for each
qualifying beat i "beat_i" (its index), "to_i" (percent) and "ts_i" (ms per RR interval), then
"average_to" and "average_ts" when a beat qualifies.

The rules (Schmidt et al. 1999 with the usual qualification): RR(k) is the interval ending at beat
k in ms. A ventricular beat v qualifies when beats v-6 .. v-1 and v+1 .. v+16 are normal, every
interval RR(v-5) .. RR(v+16) lies within 300 .. 2000 ms, each of the twenty normal intervals
RR(v-5) .. RR(v-1), RR(v+2) .. RR(v+16) lies within 20 % of the mean M of RR(v-5) .. RR(v-1),
the coupling RR(v) is at most 0.8 M and the pause RR(v+1) at least 1.2 M. TO is
(RR(v+2) + RR(v+3) - RR(v-2) - RR(v-1)) / (RR(v-2) + RR(v-1)) * 100; TS the steepest
least-squares slope over five consecutive intervals among RR(v+2) .. RR(v+16). The average TO is
the mean of the TOs, the average TS the TS of the mean tachogram.
"""
import sys

import numpy as np


def steepest_slope(series):
    x = np.arange(5.0)
    return max(np.polyfit(x, series[j:j + 5], 1)[0] for j in range(len(series) - 4))


def main(inp, out):
    with open(inp) as f:
        rate, count = (int(v) for v in f.readline().split())
        rows = np.array([[int(v) for v in f.readline().split()] for _ in range(count)], dtype=np.int64)
    positions, labels = rows[:, 0], rows[:, 1]
    rr = np.zeros(count)
    rr[1:] = np.diff(positions) * 1000.0 / rate
    beats, tos, tss, after = [], [], [], []
    for v in range(count):
        if labels[v] != 1 or v - 6 < 0 or v + 16 >= count:
            continue
        if labels[v - 6:v].any() or labels[v + 1:v + 17].any():
            continue
        window = rr[v - 5:v + 17]
        if (window < 300).any() or (window > 2000).any():
            continue
        mean = rr[v - 5:v].mean()
        normal = np.concatenate([rr[v - 5:v], rr[v + 2:v + 17]])
        if (np.abs(normal - mean) > 0.2 * mean).any():
            continue
        if rr[v] > 0.8 * mean or rr[v + 1] < 1.2 * mean:
            continue
        before = rr[v - 2] + rr[v - 1]
        beats.append(v)
        tos.append((rr[v + 2] + rr[v + 3] - before) / before * 100.0)
        tss.append(steepest_slope(rr[v + 2:v + 17]))
        after.append(rr[v + 2:v + 17])
    with open(out, "w") as f:
        f.write("qualifying %d\n" % len(beats))
        for i, (v, to, ts) in enumerate(zip(beats, tos, tss)):
            f.write("beat_%d %d\nto_%d %.10f\nts_%d %.10f\n" % (i, v, i, to, i, ts))
        if beats:
            f.write("average_to %.10f\n" % np.mean(tos))
            f.write("average_ts %.10f\n" % steepest_slope(np.mean(np.array(after), axis=0)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
