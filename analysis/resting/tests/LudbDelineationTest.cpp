// The wave boundaries of the analysis against the cardiologists' marks of the Lobachevsky
// University database (LUDB: 100 ten-second twelve-lead recordings, every P, QRS and T marked on
// every lead with onset, peak and offset). The reference boundary of a wave is the usual global
// one: the earliest onset and the latest offset of that wave over the twelve leads. Each wave
// marked on lead II or V2 is paired with the nearest boundary the analysis gives a beat within
// 150 ms; per boundary the runner prints the mean difference (analysis - reference) and its
// standard deviation, with and without the paced recordings, and per record the QRS duration
// and the QT interval against the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LabelledRecords.h"

using namespace ecginterp;

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "ludb";
const char* const kLeadFiles[12] = {"i", "ii", "iii", "avr", "avl", "avf", "v1", "v2", "v3", "v4", "v5", "v6"};
constexpr int kLeadII = 1, kLeadV2 = 7;
constexpr int kMarkRate = 500;
constexpr int kMatchMs = 150;

// WFDB annotation codes of the marks: wave onset, wave offset, P peak, T peak, QRS peak.
constexpr int kWaveOn = 39, kWaveOff = 40, kPPeak = 24, kTPeak = 27;

enum Kind { kP = 0, kQrs = 1, kT = 2 };

struct Wave {
    Kind kind;
    int onset = -1, peak = -1, offset = -1;  // samples at 1000 Hz, -1 where not marked
};

std::vector<Wave> ReadWaves(const std::string& record, int lead)
{
    std::vector<Wave> waves;
    std::vector<wfdb::Annotation> marks;
    std::string error;
    EXPECT_TRUE(wfdb::ReadAnnotations(kData / (record + "." + kLeadFiles[lead]), &marks, &error)) << error;
    const int scale = labelled::kRate / kMarkRate;
    int onset = -1;
    Wave* open = nullptr;
    for (const wfdb::Annotation& a : marks) {
        const int at = static_cast<int>(a.sample) * scale;
        if (a.code == kWaveOn) {
            onset = at;
            open = nullptr;
        } else if (a.code == kWaveOff) {
            if (open != nullptr) open->offset = at;
            open = nullptr;
            onset = -1;
        } else {
            const Kind kind = a.code == kPPeak ? kP : a.code == kTPeak ? kT : kQrs;
            waves.push_back({kind, onset, at, -1});
            open = &waves.back();
            onset = -1;
        }
    }
    return waves;
}

bool Overlaps(const Wave& a, const Wave& b)
{
    const int aOn = a.onset >= 0 ? a.onset : a.peak, aOff = a.offset >= 0 ? a.offset : a.peak;
    const int bOn = b.onset >= 0 ? b.onset : b.peak, bOff = b.offset >= 0 ? b.offset : b.peak;
    return aOn <= bOff && bOn <= aOff;
}

// The global reference waves of a record: every wave marked on lead II or V2 (a V2 wave only where
// lead II marks none of its kind overlapping it), widened to the earliest onset and the latest
// offset of the same wave over all twelve leads.
std::vector<Wave> ReferenceWaves(const std::vector<std::vector<Wave>>& leads)
{
    std::vector<Wave> out;
    for (int anchor : {kLeadII, kLeadV2}) {
        for (const Wave& w : leads[anchor]) {
            if (w.onset < 0 || w.offset < 0) continue;
            if (anchor == kLeadV2 && std::any_of(leads[kLeadII].begin(), leads[kLeadII].end(), [&](const Wave& o) {
                    return o.kind == w.kind && Overlaps(o, w);
                })) {
                continue;
            }
            Wave g = w;
            for (const std::vector<Wave>& lead : leads) {
                for (const Wave& o : lead) {
                    if (o.kind != w.kind || !Overlaps(o, w)) continue;
                    if (o.onset >= 0) g.onset = std::min(g.onset, o.onset);
                    if (o.offset >= 0) g.offset = std::max(g.offset, o.offset);
                }
            }
            out.push_back(g);
        }
    }
    return out;
}

struct Stat {
    int n = 0;
    double sum = 0, sum2 = 0;
    void Add(double d)
    {
        ++n;
        sum += d;
        sum2 += d * d;
    }
    double Mean() const { return n ? sum / n : 0.0; }
    double Sd() const { return n > 1 ? std::sqrt(std::max(0.0, (sum2 - sum * sum / n) / (n - 1))) : 0.0; }
};

enum Boundary { kPOn, kPOff, kQrsOn, kQrsOff, kTOff, kBoundaries };
const char* const kBoundaryNames[kBoundaries] = {"P onset", "P offset", "QRS onset", "QRS offset", "T offset"};

// The boundaries the analysis gives a dominant beat (the global fiducials mapped onto the beat).
struct BeatBounds {
    int at[kBoundaries];
};

std::vector<BeatBounds> DominantBeatBounds()
{
    const RestState& s = State();
    std::vector<BeatBounds> out;
    const int n = std::min(std::clamp(s.qrsCount - 1, 0, kBeatSlots - 2), kRestEcgEveryBeatCount);
    for (int k = 0; k < n; ++k) {
        if (s.beatSeq[0][k].type != 1) continue;
        const EVERYBEATPAR& e = s.everyBeat[k];
        const bool p = e.POnset > 0 && e.PEnd > 0;
        out.push_back({{p ? e.POnset : -1, p ? e.PEnd : -1, e.QrsOnset, e.QrsEnd, e.TEnd}});
    }
    return out;
}

// The difference of the nearest analysis boundary within the match window, or false.
bool Nearest(const std::vector<BeatBounds>& beats, Boundary b, int reference, double* difference)
{
    int best = -1;
    for (const BeatBounds& beat : beats) {
        if (beat.at[b] < 0) continue;
        if (best < 0 || std::abs(beat.at[b] - reference) < std::abs(best - reference)) best = beat.at[b];
    }
    if (best < 0 || std::abs(best - reference) > kMatchMs) return false;
    *difference = best - reference;
    return true;
}

std::set<std::string> PacedRecords()
{
    std::set<std::string> paced;
    std::ifstream in(kData / "LABELS.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string record, rate, codes, abbrev;
        std::getline(fields, record, '\t');
        std::getline(fields, rate, '\t');
        std::getline(fields, codes, '\t');
        std::getline(fields, abbrev, '\t');
        std::istringstream names(abbrev);
        for (std::string name; std::getline(names, name, ',');) {
            if (name == "PR") paced.insert(record);
        }
    }
    return paced;
}

double Median(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(RestEcgLudb, WaveBoundariesAgainstCardiologistsMarks)
{
    const std::set<std::string> paced = PacedRecords();
    ASSERT_EQ(paced.size(), 8u);
    Stat all[kBoundaries], unpaced[kBoundaries], qrsDuration, qt;
    int unmatched[kBoundaries] = {};
    int refused = 0;
    const bool perRecord = std::getenv("LUDB_LIST") != nullptr;
    for (int number = 1; number <= 100; ++number) {
        const std::string name = std::to_string(number);
        labelled::Recording r;
        std::string error;
        ASSERT_TRUE(labelled::Load(kData, name, &r, &error)) << error;
        std::vector<std::vector<Wave>> marks;
        for (int lead = 0; lead < 12; ++lead) marks.push_back(ReadWaves(name, lead));
        const std::vector<Wave> reference = ReferenceWaves(marks);
        const labelled::Outcome o = labelled::Analyse(r, r.leads);
        if (o.result != kRestEcgAnalysed) {
            ++refused;
            std::printf("%s: not analysed (%s)\n", name.c_str(), o.Codes().c_str());
            continue;
        }
        const std::vector<BeatBounds> beats = DominantBeatBounds();
        const bool isPaced = paced.count(name) > 0;
        Stat record[kBoundaries];
        std::vector<int> qrsWidths, qtSpans;
        for (const Wave& w : reference) {
            const Boundary on = w.kind == kP ? kPOn : w.kind == kQrs ? kQrsOn : kBoundaries;
            const Boundary off = w.kind == kP ? kPOff : w.kind == kQrs ? kQrsOff : kTOff;
            for (Boundary b : {on, off}) {
                if (b == kBoundaries) continue;
                double d = 0;
                if (!Nearest(beats, b, b == on ? w.onset : w.offset, &d)) {
                    ++unmatched[b];
                    continue;
                }
                all[b].Add(d);
                record[b].Add(d);
                if (!isPaced) unpaced[b].Add(d);
            }
            if (w.kind == kQrs) {
                qrsWidths.push_back(w.offset - w.onset);
                // QT of this beat: the QRS onset to the end of the T wave that follows it.
                for (const Wave& t : reference) {
                    if (t.kind == kT && t.onset > w.offset && t.offset - w.onset < 700) {
                        qtSpans.push_back(t.offset - w.onset);
                        break;
                    }
                }
            }
        }
        const GLOBALPAR& g = State().global;
        if (!qrsWidths.empty() && g.QrsDuration != kNotMeasured) qrsDuration.Add(g.QrsDuration - Median(qrsWidths));
        if (!qtSpans.empty() && g.QtInterval != kNotMeasured) qt.Add(g.QtInterval - Median(qtSpans));
        if (perRecord) {
            std::printf("%3s %s", name.c_str(), isPaced ? "paced" : "     ");
            for (int b = 0; b < kBoundaries; ++b) std::printf("  %s %+6.1f (%d)", kBoundaryNames[b], record[b].Mean(), record[b].n);
            std::printf("  QRS %d/%.0f QT %d/%.0f  %s\n", g.QrsDuration, Median(qrsWidths), g.QtInterval, Median(qtSpans),
                        o.Codes().c_str());
        }
    }
    std::printf("\nboundary     all records: mean ± SD (n)    without the paced ones   unmatched\n");
    for (int b = 0; b < kBoundaries; ++b) {
        std::printf("%-10s  %+6.1f ± %5.1f ms (%4d)    %+6.1f ± %5.1f ms (%4d)   %4d\n", kBoundaryNames[b], all[b].Mean(),
                    all[b].Sd(), all[b].n, unpaced[b].Mean(), unpaced[b].Sd(), unpaced[b].n, unmatched[b]);
    }
    std::printf("not analysed: %d of 100\n", refused);
    std::printf("per record: QRS duration %+6.1f ± %5.1f ms (%d), QT %+6.1f ± %5.1f ms (%d)\n", qrsDuration.Mean(),
                qrsDuration.Sd(), qrsDuration.n, qt.Mean(), qt.Sd(), qt.n);

    // Floors under today's figures: a change that loses ground fails here.
    // Floors under today's figures: the size of the mean difference per boundary (ms).
    const double limits[kBoundaries] = {25, 13, 16, 15, 25};
    for (int b = 0; b < kBoundaries; ++b) {
        EXPECT_LE(std::fabs(all[b].Mean()), limits[b]) << kBoundaryNames[b];
        EXPECT_LT(unmatched[b], 40) << kBoundaryNames[b];
    }
    EXPECT_GT(all[kQrsOn].n, 800);
    EXPECT_LE(refused, 1);
}
