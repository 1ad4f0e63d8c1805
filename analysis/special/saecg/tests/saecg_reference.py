#!/usr/bin/env python3
"""Independent late-potential measures of one averaged X, Y, Z beat, written with numpy and scipy.

  saecg_reference.py [--highpass HZ] [--lowpass HZ] IN OUT

IN: the first line holds the sampling rate, the AD units per mV, the R index in the window, the
window length and the number of beats averaged; then three lines (X, Y, Z) of window-length values
of the averaged beat, in AD units.
OUT receives "name value" lines: fqrs_onset, fqrs_offset (window indices), fqrs_ms, rms40_uv,
las40_ms, noise_uv, filtered_noise_uv.

Filter: a fourth-order Butterworth band of 40 Hz (or the --highpass cut-off) to 250 Hz (or the
--lowpass cut-off; 0 leaves the high-pass alone) run bidirectionally (forward from the window start
up to the R index, backward from the window end down to it, each pass from rest at its first
value), so that neither end of the QRS is smeared by the filter's delay. Onset and offset: the
first 5-ms run of the filtered vector magnitude, coming from the noise before the QRS (searched
from 70 ms before R onward) or from the noise after it (searched from 150 ms after R backward),
whose mean exceeds the mean + 3 SD of the magnitude over 40 ms of that noise (110 to 70 ms before
R, 150 to 190 ms after R); the point is the centre of that run. LAS40: the time below 40 uV
between the first sub-40-uV point after R and the offset; RMS40: the root mean square of the
magnitude over the last 40 ms of the filtered QRS. noise_uv: the mean over the leads of the
unfiltered beat's deviation 60 to 100 ms after R, divided by the root of the beats averaged;
filtered_noise_uv: the length of the vector of the filtered leads' means over the noise after the
QRS (150 to 190 ms after R, end excluded).
"""
import sys

import numpy as np
from scipy.signal import butter, lfilter


def samples(ms, rate):
    return int(ms * rate // 1000)


def bidirectional(x, split, b, a):
    y = np.empty_like(x)
    forward, backward = x[:split], x[split:][::-1]
    y[:split] = lfilter(b, a, forward - forward[0])
    y[split:] = lfilter(b, a, backward - backward[0])[::-1]
    return y


def first_run_above(v, noise, start, stop, step, w):
    limit = noise.mean() + 3 * noise.std()
    i = start
    while (i <= stop) if step > 0 else (i >= stop):
        if v[i:i + w + 1].mean() > limit:
            return i + (w + 1) // 2
        i += step
    return None


def main():
    args = sys.argv[1:]
    cutoffs = {'--highpass': 40.0, '--lowpass': 250.0}
    while len(args) > 2 and args[0] in cutoffs:
        cutoffs[args[0]] = float(args[1])
        args = args[2:]
    if len(args) != 2:
        sys.exit(__doc__)
    highpass, lowpass = cutoffs['--highpass'], cutoffs['--lowpass']
    with open(args[0]) as f:
        head = f.readline().split()
        rate, per_mv, pre_r, length, averaged = (int(float(v)) for v in head)
        leads = np.array([[float(v) for v in f.readline().split()] for _ in range(3)])
    uv = 1000.0 / per_mv
    b_hp, a_hp = butter(4, highpass, 'highpass', fs=rate)
    filtered = np.array([bidirectional(x, pre_r, b_hp, a_hp) for x in leads])
    if lowpass > 0:
        b_lp, a_lp = butter(4, lowpass, 'lowpass', fs=rate)
        filtered = np.array([bidirectional(x, pre_r, b_lp, a_lp) for x in filtered])
    vm = np.sqrt((filtered ** 2).sum(axis=0)) * uv  # microvolts
    w = samples(5, rate)
    before = (pre_r - samples(110, rate), pre_r - samples(70, rate))
    after = (pre_r + samples(150, rate), pre_r + samples(190, rate))
    onset = first_run_above(vm, vm[before[0]:before[1] + 1], before[1], pre_r - 1, 1, w)
    if onset is None:
        onset = before[1]
    offset = first_run_above(vm, vm[after[0]:after[1] + 1], after[0], pre_r + 1, -1, w)
    if offset is None:
        offset = after[0]
    below = np.nonzero(vm[pre_r:length] < 40.0)[0]
    low_start = pre_r + int(below[0]) if below.size else pre_r
    las40 = int(np.count_nonzero(vm[low_start:offset] <= 40.0)) * 1000 // rate if offset > low_start else 0
    d = samples(40, rate)
    rms40 = float(np.sqrt(np.mean(vm[offset - d + 1:offset + 1] ** 2)))
    quiet = slice(pre_r + samples(60, rate), pre_r + samples(100, rate) + 1)
    noise = float(np.mean([x[quiet].std() for x in leads])) / np.sqrt(averaged) * uv
    after_noise = slice(after[0], after[1])
    filtered_noise = float(np.sqrt(sum(np.mean(x[after_noise]) ** 2 for x in filtered))) * uv
    with open(args[1], 'w') as out:
        out.write(f"fqrs_onset {onset}\nfqrs_offset {offset}\nfqrs_ms {(offset - onset) * 1000.0 / rate}\n")
        out.write(f"rms40_uv {rms40}\nlas40_ms {las40}\nnoise_uv {noise}\n")
        out.write(f"filtered_noise_uv {filtered_noise}\n")


if __name__ == '__main__':
    main()
