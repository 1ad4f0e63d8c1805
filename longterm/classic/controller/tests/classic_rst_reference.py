#!/usr/bin/env python3
"""The older review build's result file ("Rst") and temporary beat file (".QRS"), written from the
layout tables of their description with the struct module, independently of the C++ code.

    classic_rst_reference.py parse-rst IN OUT      fields of the result file IN as "name value"
    classic_rst_reference.py parse-qrs IN OUT      fields of the temporary beat file IN
    classic_rst_reference.py parse-bbkp IN OUT     header fields of the case package IN
    classic_rst_reference.py make-rst KIND FILE IN OUT
                                                   writes a result file FILE (KIND full or v0)
"""
import struct
import sys

SETTINGS = [  # (offset, format, name)
    (0, "i", "Channel1"), (4, "i", "Channel2"), (8, "i", "QTFormula"),
    (12, "i", "SupAhead"), (16, "i", "RRChange"), (20, "f", "Arrest"), (24, "i", "SlowHR"),
    (28, "i", "FastHR"), (32, "f", "LongRRPeriod"), (36, "i", "RRNum"), (40, "i", "VTHR"),
    (44, "i", "VTHB"), (48, "i", "AFSensitive"),
    (52, "i", "Down"), (56, "i", "Up"), (60, "i", "MinTime"), (64, "i", "GapTime"),
    (68, "i", "BasePoint"), (72, "i", "MeasuerPoint"),
    (76, "i", "BeginTime"), (80, "i", "EndTime"), (84, "f", "HF"), (88, "f", "LF"), (92, "f", "VLF"),
    (96, "i", "DemethodMode"), (100, "i", "Rate"), (104, "i", "ARModeLorder"),
    (108, "h", "OpenQbAlys"), (116, "i", "Time"),
]
SETTINGS_RESERVED = [(110, 6)]

# Each record kind: size, fields (offset, format, name) and reserved ranges (offset, length).
BEAT = (64, [(0, "i", "R"), (4, "i", "RR"), (8, "i", "Prematurity"), (12, "i", "Type"), (16, "i", "Sub")]
        + [(20 + 2 * j, "h", "Raw%d" % j) for j in range(12)]
        + [(44, "i", "QT"), (48, "i", "QTc"), (52, "i", "QTd")], [(56, 8)])
EVENT = (24, [(0, "i", "Type"), (4, "i", "Begin"), (8, "i", "End"), (12, "i", "BeatCount"),
              (16, "h", "HR"), (18, "h", "Origin")], [(20, 4)])
SHORT = (16, [(0, "i", "Type"), (4, "i", "Begin"), (8, "i", "End"), (12, "h", "HR")], [(14, 2)])
STEP = (32, [(0, "i", "Type"), (4, "i", "Begin"), (8, "i", "End"), (12, "i", "Level"), (16, "i", "Burden"),
             (20, "i", "Channel"), (24, "h", "HR")], [(26, 2), (28, 4)])
HRT = (128, [(4 * k, "i", "W%d" % k) for k in range(32)], [])
HR = (32, [(0, "i", "Type"), (4, "i", "Begin"), (8, "i", "End"), (12, "i", "HR"), (16, "i", "Selected")],
      [(20, 12)])
SEGMENT = (24, [(0, "i", "Type"), (4, "i", "Begin"), (8, "i", "End"), (12, "i", "HR")], [(16, 8)])
MINUTE = (128, [(0, "i", "Index"), (4, "i", "RPos"), (8, "i", "MaxHR"), (12, "i", "MinHR"), (16, "i", "MeanHR"),
                (20, "i", "Count")] + [(24 + 4 * j, "i", "ST%d" % j) for j in range(12)]
          + [(72 + 4 * k, "i", "QT%d" % k) for k in range(9)], [(108, 20)])
KINDS = [("beat", BEAT), ("event", EVENT), ("af", SHORT), ("pace", SHORT), ("st", STEP), ("hrt", HRT),
         ("fast", HR), ("slow", HR), ("patient", SHORT), ("segment", SEGMENT), ("minute", MINUTE)]
BURDEN = 26 * 12 * 4


def parse_rst(data, out):
    out["length"] = len(data)
    if len(data) < 384:
        out["whole"] = 0
        return
    out["version"] = struct.unpack_from("<h", data, 0)[0]
    for offset, fmt, name in SETTINGS:
        out[name] = struct.unpack_from("<" + fmt, data, 2 + offset)[0]
    reserved = [(2 + o, n) for o, n in SETTINGS_RESERVED] + [(122, 134), (300, 84)]
    counts = struct.unpack_from("<11i", data, 256)
    for i, c in enumerate(counts):
        out["c%d" % i] = c
    expected = 384 + sum(c * kind[1][0] for c, kind in zip(counts, KINDS)) + BURDEN
    out["whole"] = 1 if expected == len(data) and min(counts) >= 0 else 0
    if not out["whole"]:
        return
    pos = 384
    for (label, (size, fields, res)), count in zip(KINDS, counts):
        for n in range(count):
            for offset, fmt, name in fields:
                out["%s%d.%s" % (label, n, name)] = struct.unpack_from("<" + fmt, data, pos + offset)[0]
            reserved += [(pos + o, l) for o, l in res]
            pos += size
    table = struct.unpack_from("<312i", data, pos)
    out["burden.sum"] = sum(table)
    out["burden.first"] = table[0]
    out["burden.last"] = table[-1]
    out["reserved_nonzero"] = sum(1 for o, n in reserved for b in data[o:o + n] if b != 0)


def parse_qrs(data, out):
    out["length"] = len(data)
    if len(data) < 12:
        return
    nb, nq, ns = struct.unpack_from("<3i", data, 0)
    out["beats"], out["qts"], out["sts"] = nb, nq, ns
    pos = 12
    for n in range(nb):
        for k, name in enumerate(["R", "RR", "Prematurity", "Type", "Sub"]):
            out["beat%d.%s" % (n, name)] = struct.unpack_from("<i", data, pos + 4 * k)[0]
        pos += 20
    for n in range(nq):
        for k, name in enumerate(["R", "QT", "QTc", "QTd"]):
            out["qt%d.%s" % (n, name)] = struct.unpack_from("<i", data, pos + 4 * k)[0]
        pos += 16
    for n in range(ns):
        out["st%d.R" % n] = struct.unpack_from("<i", data, pos)[0]
        for j in range(12):
            out["st%d.Level%d" % (n, j)] = struct.unpack_from("<h", data, pos + 4 + 2 * j)[0]
            out["st%d.Raw%d" % (n, j)] = struct.unpack_from("<h", data, pos + 28 + 2 * j)[0]
        pos += 52


def parse_bbkp(data, out):
    """The older case package: the 21264-byte header (part lengths at 4..20, the format marker at 24,
    the activity length at 8154 and nothing after it), then the parts."""
    out["length"] = len(data)
    for offset, name in [(0, "HeaderSize"), (4, "RstLength"), (8, "DataLength"), (12, "PaceLength"),
                         (16, "EventLength"), (20, "VlpLength"), (1132, "SampleRate"), (8154, "ActLength")]:
        out[name] = struct.unpack_from("<i", data, offset)[0]
    out["Marker"] = data[24]
    out["LeadType"] = struct.unpack_from("<h", data, 1128)[0]
    out["DayCount"] = data[1144]
    out["PatientNameLength"] = data[76]
    name = data[77:127]
    out["PatientNameBytes"] = name.index(0)
    out["after_act_nonzero"] = sum(1 for b in data[8158:21264] if b != 0)
    parts = sum(out[n] for n in ["RstLength", "DataLength", "PaceLength", "EventLength", "VlpLength"])
    out["whole"] = 1 if 21264 + parts + (out["ActLength"] if out["Marker"] == 1 else 0) == len(data) else 0


def record(kind, values):
    size, fields, _ = kind
    buf = bytearray(size)
    for offset, fmt, name in fields:
        struct.pack_into("<" + fmt, buf, offset, values.get(name, 0))
    return bytes(buf)


def make_rst(variant):
    """A case with records of every kind, in the order and with the keys the writer uses."""
    version = 0 if variant == "v0" else 1
    settings = dict(Channel1=2, Channel2=5, QTFormula=1, SupAhead=25, RRChange=18, Arrest=2.5, SlowHR=45,
                    FastHR=130, LongRRPeriod=1.75, RRNum=6, VTHR=110, VTHB=4, AFSensitive=2, Down=-150, Up=125,
                    MinTime=45, GapTime=120, BasePoint=70, MeasuerPoint=100, BeginTime=25200000, EndTime=75600000,
                    HF=0.375, LF=0.125, VLF=0.0625, DemethodMode=1, Rate=8, ARModeLorder=12, OpenQbAlys=0, Time=12)
    block = bytearray(120)
    for offset, fmt, name in SETTINGS:
        struct.pack_into("<" + fmt, block, offset, settings[name])
    # Three channels: levels beyond them stay 0. Beat 1280 is ventricular (type 1).
    beats = [record(BEAT, dict(R=r, RR=rr, Prematurity=p, Type=t, Sub=s, Raw0=l, Raw1=-l, Raw2=l // 2, QT=qt,
                               QTc=qt + 20 if qt else 0, QTd=qt // 10))
             for r, rr, p, t, s, l, qt in [(512, 0, 0, 0, 0, 12, 380), (768, 256, 0, 0, 0, 14, 390),
                                           (1280, 512, 40, 1, 1, -30, 0), (1536, 256, 0, 0, 0, 10, 400)]]
    events = [record(EVENT, dict(Type=t, Begin=b, End=e, BeatCount=n, HR=hr, Origin=o))
              for t, b, e, n, hr, o in [(3, 100, 900, 4, 88, 0), (3, 2000, 2600, 3, 91, 0), (12, 500, 700, 2, 70, 0),
                                        (3, 3000, 3300, 3, 95, 1), (105, 400, 450, 1, 60, 2)]]
    af = [record(SHORT, dict(Type=20, Begin=b, End=b + 900, HR=hr)) for b, hr in [(1000, 110), (5000, 120)]]
    pace = [record(SHORT, dict(Type=60, Begin=b, End=b, HR=0)) for b in [700]]
    st = [record(STEP, dict(Type=t, Begin=b, End=b + 4000, Level=lv, Burden=bu, Channel=ch, HR=hr))
          for t, b, lv, bu, ch, hr in [(31, 800, -25, 77, 0, 81), (30, 9000, 33, 0, 0, 90), (31, 1200, -40, 12, 2, 84)]]
    hrt = [record(HRT, dict([("W0", 1280)] + [("W%d" % k, 1000 + k) for k in range(1, 32)]))]
    fast = [record(HR, dict(Type=50, Begin=b, End=b + 2000, HR=hr, Selected=sel))
            for b, hr, sel in [(100, 140, 1), (4000, 135, 0)]]
    slow = [record(HR, dict(Type=51, Begin=6000, End=8000, HR=41, Selected=1))]
    patient = [record(SHORT, dict(Type=100, Begin=b, End=b, HR=hr)) for b, hr in [(300, 72), (900, 75)]]
    segments = [record(SEGMENT, dict(Type=t, Begin=b, End=b + 2560, HR=hr))
                for t, b, hr in [(20, 400, 66), (50, 100, 140), (50, 4000, 135), (100, 12, 61)]]
    minutes = [record(MINUTE, dict([("Index", i), ("RPos", 512 + 15360 * i), ("MaxHR", 80 + i), ("MinHR", 50 + i),
                                    ("MeanHR", 65 + i), ("Count", 60 + i)]
                                   + [("ST%d" % j, (j + 1) * (i + 1) - 20) for j in range(12)]
                                   + [("QT%d" % k, 300 + 10 * k + i) for k in range(9)]))
               for i in range(3)]
    blocks = [beats, events, af, pace, st, hrt, fast, slow, patient, segments, minutes]
    data = bytearray(struct.pack("<h", version)) + block
    data += bytes(256 - len(data))
    data += struct.pack("<11i", *[len(b) for b in blocks])
    data += bytes(384 - len(data))
    for b in blocks:
        for r in b:
            data += r
    data += struct.pack("<312i", *[(k * 7) - 100 for k in range(312)])
    return bytes(data)


def main():
    mode = sys.argv[1]
    out = {}
    if mode == "make-rst":
        data = make_rst(sys.argv[2])
        with open(sys.argv[3], "wb") as f:
            f.write(data)
        out["length"] = len(data)
        result = sys.argv[5]
    else:
        with open(sys.argv[2], "rb") as f:
            data = f.read()
        {"parse-rst": parse_rst, "parse-qrs": parse_qrs, "parse-bbkp": parse_bbkp}[mode](data, out)
        result = sys.argv[3]
    with open(result, "w") as f:
        for name, value in out.items():
            f.write("%s %r\n" % (name, float(value)))


if __name__ == "__main__":
    main()
