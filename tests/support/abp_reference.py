#!/usr/bin/env python3
"""Independent reference of the ambulatory blood-pressure statistics, written with numpy from
their definitions: the changes between readings, the standard-deviation records, the twelve
period records, the summary and the rate-pressure products.

  abp_reference.py statistics IN OUT

IN holds whitespace-separated integers: the recording start's second of the day, the recording
length in seconds; the 22 analysis settings in their stored order (SysRatio, DiaRatio, SysUpLimit,
DiaUpLimit, SysDiffUpLimit, DiaDiffUpLimit, DayTimeStart, NightTimeStart, DayTimeSysUpLimit,
DayTimeSysLowLimit, DayTimeDiaUpLimit, DayTimeDiaLowLimit, NightTimeSysUpLimit,
NightTimeSysLowLimit, NightTimeDiaUpLimit, NightTimeDiaLowLimit, AllDaySysUpLimit,
AllDaySysLowLimit, AllDayDiaUpLimit, AllDayDiaLowLimit, RecordDayTimeStart, RecordNightTimeStart);
AllDayThreshold and AnalysisByCount; the number of readings R, then R readings of eight values:
hour, minute, sys, dia, map, heart rate, status, exclusion.

OUT receives one "name value" line per result: r<i>.sysChange, r<i>.diaChange, r<i>.minutes and
r<i>.rpp of every reading; d<j>.type, .start, .end, .sysSd, .diaSd of the three standard-deviation
records (day, night, all day); s<k>.mean, .max, .maxIndex, .min, .minIndex, .range, .load, .cv of
period record k = (period - 1) * 4 + (param - 1); and the summary's fields by their names (the
range shares as share<k>.within, .above, .below). Single-precision results are written as the
exact value of the single-precision number.

Two decisions beyond the definitions are the system's: the regression line is computed in double
precision (in single precision n * sum(x^2) - sum(x)^2 cancels), and a ratio of a value that is
none or whose divisor is 0 (a day range or a day mean of 0, a constant SYS or DIA, a coefficient
of variation without its standard deviation) has no value.
"""
import math
import sys

import numpy as np

NONE = -32768
f32 = np.float32

SETTINGS = ["SysRatio", "DiaRatio", "SysUpLimit", "DiaUpLimit", "SysDiffUpLimit", "DiaDiffUpLimit",
            "DayTimeStart", "NightTimeStart", "DayTimeSysUpLimit", "DayTimeSysLowLimit", "DayTimeDiaUpLimit",
            "DayTimeDiaLowLimit", "NightTimeSysUpLimit", "NightTimeSysLowLimit", "NightTimeDiaUpLimit",
            "NightTimeDiaLowLimit", "AllDaySysUpLimit", "AllDaySysLowLimit", "AllDayDiaUpLimit",
            "AllDayDiaLowLimit", "RecordDayTimeStart", "RecordNightTimeStart"]


def read_input(path):
    values = [int(v) for v in open(path).read().split()]
    start, length = values[0], values[1]
    ana = dict(zip(SETTINGS, values[2:24]))
    all_day_threshold, by_count = values[24], values[25]
    count = values[26]
    table = np.array(values[27:27 + 8 * count], dtype=np.int64).reshape(count, 8)
    return start, length, ana, all_day_threshold, by_count, table


class Case:
    def __init__(self, start, length, ana, all_day_threshold, by_count, table):
        self.start, self.length, self.ana = start, length, ana
        self.all_day_threshold, self.by_count = all_day_threshold, by_count
        (self.hour, self.minute, self.sys, self.dia, self.map, self.rate, self.status,
         self.exclusion) = (table[:, k] for k in range(8))
        self.n = len(table)
        ok = (self.status == 0) | (self.status == 16)
        self.successful = ok
        self.pressure = ok & ((self.exclusion == 0) | (self.exclusion == 128))
        self.rate_ok = ok & ((self.exclusion == 0) | (self.exclusion == 112))
        self.night = np.array([self.night_at(start + int(m) * 60 + int(h) * 3600)
                               for h, m in zip(self.hour, self.minute)], dtype=bool)

    def night_at(self, seconds):
        t = int(math.fmod(seconds, 86400))  # a negative time of day stays negative
        d, n = self.ana["DayTimeStart"], self.ana["NightTimeStart"]
        return (t >= n or t < d) if n >= d else (n <= t < d)

    def in_period(self, period):
        if period == 1:
            return np.ones(self.n, dtype=bool)
        return self.night if period == 3 else ~self.night

    def values(self, param):
        return [self.sys, self.dia, self.map, self.rate][param - 1]

    def usable(self, param):
        return self.rate_ok if param == 4 else self.pressure


def trunc_div(a, b):
    """Integer division truncated toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def ratio(numerator, denominator):
    if numerator == NONE or denominator == NONE or denominator == 0:
        return f32(NONE)
    return f32(numerator / denominator)


def changes(c):
    """The change of SYS and DIA and the minutes against the previous pressure-usable reading."""
    sys_change = np.full(c.n, NONE)
    dia_change = np.full(c.n, NONE)
    minutes = np.full(c.n, NONE)
    usable = np.flatnonzero(c.pressure)
    if len(usable):
        sys_change[usable[0]] = dia_change[usable[0]] = minutes[usable[0]] = -1
        later, before = usable[1:], usable[:-1]
        sys_change[later] = np.abs(c.sys[later] - c.sys[before])
        dia_change[later] = np.abs(c.dia[later] - c.dia[before])
        minutes[later] = (c.hour[later] - c.hour[before]) * 60 + c.minute[later] - c.minute[before]
    return sys_change, dia_change, minutes


def sample_sd(values):
    """sqrt(sum((x - mean)^2) / (n - 1)) in double precision, summed in reading order; n < 2: none."""
    x = np.asarray(values, dtype=np.float64)
    if len(x) < 2:
        return float(NONE)
    mean = np.cumsum(x)[-1] / len(x)
    d = x - mean
    return math.sqrt(np.cumsum(d * d)[-1] / (len(x) - 1))


def deviations(c):
    a = c.ana
    records = []
    for kind, mask, start, end in ((2, ~c.night, a["DayTimeStart"], a["NightTimeStart"]),
                                   (3, c.night, a["NightTimeStart"], a["DayTimeStart"]),
                                   (1, np.ones(c.n, dtype=bool), 0, c.length)):
        chosen = c.pressure & mask
        records.append({"type": kind, "start": start, "end": end,
                        "sysSd": sample_sd(c.sys[chosen]), "diaSd": sample_sd(c.dia[chosen])})
    return records


def limits(c, period, param, night):
    a = c.ana
    which = {1: "AllDay", 2: "DayTime", 3: "NightTime"}[period]
    if period == 1 and c.all_day_threshold == 0:
        which = "NightTime" if night else "DayTime"
    name = "Sys" if param == 1 else "Dia"
    return a[which + name + "UpLimit"], a[which + name + "LowLimit"]


def range_shares(c, period, param):
    """(within, above, below) of a period's pressure-usable readings against its limits."""
    values = c.values(param)
    usable = np.flatnonzero(c.pressure)
    first = usable[0] if len(usable) else 0
    counted = c.pressure & c.in_period(period)
    total = above = below = 0
    for i in np.flatnonzero(counted):
        if c.by_count:
            weight = 1
        else:
            if i <= first:
                continue
            weight = (c.hour[i] - c.hour[i - 1]) * 60 + c.minute[i] - c.minute[i - 1]
        up, low = limits(c, period, param, c.night[i])
        total += weight
        if values[i] >= up:
            above += weight
        elif values[i] <= low:
            below += weight
    if total <= 0:
        return f32(NONE), f32(NONE), f32(NONE)
    return f32(total - above - below) / f32(total), f32(above) / f32(total), f32(below) / f32(total)


def period_records(c, sd):
    records = {}
    sd_of_period = {1: sd[2], 2: sd[0], 3: sd[1]}
    for period in (1, 2, 3):
        for param in (1, 2, 3, 4):
            values = c.values(param)
            chosen = np.flatnonzero(c.usable(param) & c.in_period(period))
            r = {}
            if len(chosen) == 0:
                r.update(mean=NONE, max=NONE, maxIndex=NONE, min=NONE, minIndex=NONE)
            else:
                total = int(np.sum(values[chosen], dtype=np.int32))
                r["mean"] = trunc_div(total, len(chosen))
                # The first reading of the highest (lowest) value.
                top = chosen[np.argmax(values[chosen])]
                bottom = chosen[np.argmin(values[chosen])]
                r.update(max=int(values[top]), maxIndex=int(top), min=int(values[bottom]), minIndex=int(bottom))
            r["range"] = NONE if param == 4 or len(chosen) == 0 else r["max"] - r["min"]
            if param <= 2:
                r["load"] = range_shares(c, period, param)[1]
                spread = sd_of_period[period]["sysSd" if param == 1 else "diaSd"]
                r["cv"] = f32(NONE) if r["mean"] == NONE else ratio(spread, r["mean"])
            else:
                r["load"] = r["cv"] = f32(NONE)
            records[(period - 1) * 4 + (param - 1)] = r
    return records


def curve_areas(c):
    """Areas under the curves of the hourly means (mmHg x min), the running total truncated."""
    points = []
    group, hour = [], None
    for i in np.flatnonzero(c.pressure):
        if group and c.hour[i] != hour:
            points.append((hour, group))
            group = []
        hour = c.hour[i]
        group.append(i)
    if group:
        points.append((hour, group))
    if not points:
        return NONE, NONE, NONE
    means = [(h, [trunc_div(int(np.sum(v[g])), len(g)) for v in (c.sys, c.dia, c.map)]) for h, g in points]
    areas = []
    for k in range(3):
        area = 0
        for (h0, v0), (h1, v1) in zip(means, means[1:]):
            area = math.trunc(area + (h1 - h0) * (v1[k] + v0[k]) * 60 * 0.5)
        areas.append(area)
    return tuple(areas)


def regression(c):
    x = c.sys[c.pressure].astype(np.float64)
    y = c.dia[c.pressure].astype(np.float64)
    n = float(len(x))
    none = (f32(NONE), f32(NONE), f32(NONE))
    if n < 10:
        return none
    sx, sy = np.cumsum(x)[-1], np.cumsum(y)[-1]
    sxy, sxx, syy = np.cumsum(x * y)[-1], np.cumsum(x * x)[-1], np.cumsum(y * y)[-1]
    Sxx = n * sxx - sx * sx
    Syy = n * syy - sy * sy
    Sxy = n * sxy - sx * sy
    if Sxx <= 0:
        return none
    slope = Sxy / Sxx
    correlation = f32(Sxy / (math.sqrt(Sxx) * math.sqrt(Syy))) if Syy > 0 else f32(NONE)
    return f32(slope), f32(sy / n - slope * sx / n), correlation


def summary(c, stats, minutes, sys_change, dia_change):
    a = c.ana
    s = {}
    counted = minutes != NONE
    n = int(np.sum(counted))
    for name, hits in (("sysOverLimit", c.sys >= a["SysUpLimit"]), ("diaOverLimit", c.dia >= a["DiaUpLimit"]),
                       ("sysChangeOverLimit", sys_change >= a["SysDiffUpLimit"]),
                       ("diaChangeOverLimit", dia_change >= a["DiaDiffUpLimit"])):
        k = int(np.sum(hits & counted))
        s[name + "Count"] = NONE if n == 0 else k
        s[name + "Ratio"] = f32(NONE) if n == 0 else f32(k) / f32(n)
    day = lambda param: stats[4 + param - 1]
    night = lambda param: stats[8 + param - 1]
    ranges = day(1)["range"] != NONE and night(1)["range"] != NONE
    means = day(1)["mean"] != NONE and night(1)["mean"] != NONE
    for k, name in ((1, "sys"), (2, "dia"), (3, "map")):
        s[name + "RangeRatio"] = ratio(night(k)["range"], day(k)["range"]) if ranges else f32(NONE)
        dm, nm = day(k)["mean"], night(k)["mean"]
        s[name + "NightFall"] = ratio(dm - nm, dm) if means and dm != NONE and nm != NONE else f32(NONE)
    for period, name in ((1, "AllDay"), (2, "Day"), (3, "Night")):
        sm, dm = stats[(period - 1) * 4]["mean"], stats[(period - 1) * 4 + 1]["mean"]
        s["pulsePressure" + name] = NONE if sm == NONE or dm == NONE else sm - dm
    s["sysCurveArea"], s["diaCurveArea"], s["mapCurveArea"] = curve_areas(c)
    s["slope"], s["intercept"], s["correlation"] = regression(c)
    for k, (period, param) in enumerate(((1, 1), (1, 2), (2, 1), (2, 2), (3, 1), (3, 2))):
        within, above, below = range_shares(c, period, param)
        if within < 0:
            within = above = below = f32(0)
        s["share%d.within" % k], s["share%d.above" % k], s["share%d.below" % k] = within, above, below
    s["successRatio"] = f32(0) if c.n == 0 else f32(int(np.sum(c.successful))) / f32(c.n)
    return s


def number(v):
    """A value as text that reads back exactly (single precision as its exact double)."""
    if isinstance(v, np.floating):
        return repr(float(v))
    if isinstance(v, float):
        return repr(v)
    return str(int(v))


def main():
    mode, path_in, path_out = sys.argv[1], sys.argv[2], sys.argv[3]
    if mode != "statistics":
        raise SystemExit("unknown mode " + mode)
    c = Case(*read_input(path_in))
    sys_change, dia_change, minutes = changes(c)
    sd = deviations(c)
    stats = period_records(c, sd)
    lines = []
    for i in range(c.n):
        lines += ["r%d.sysChange %d" % (i, sys_change[i]), "r%d.diaChange %d" % (i, dia_change[i]),
                  "r%d.minutes %d" % (i, minutes[i]), "r%d.rpp %d" % (i, int(c.sys[i]) * int(c.rate[i]))]
    for j, d in enumerate(sd):
        lines += ["d%d.%s %s" % (j, key, number(d[key])) for key in ("type", "start", "end", "sysSd", "diaSd")]
    for k, r in stats.items():
        lines += ["s%d.%s %s" % (k, key, number(v)) for key, v in r.items()]
    for key, v in summary(c, stats, minutes, sys_change, dia_change).items():
        lines.append("%s %s" % (key, number(v)))
    with open(path_out, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
