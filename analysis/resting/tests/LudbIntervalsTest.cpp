// The global intervals of the analysis against the cardiologists' marks of LUDB, scored the way
// measuring electrocardiographs are scored on biological records: one value per record (the
// analysis's global P duration, PR interval, QRS duration and QT interval) against the record's
// reference interval, built from the global reference waves (the earliest onset and the latest
// offset of each wave over the twelve leads' marks) as the median over the record's beats. Per
// interval the runner prints the mean difference (analysis - reference), its standard deviation,
// the tolerances the standard holds them to, and the records whose difference lies outside twice
// the tolerance of the mean, for the whole set and for the odd- and even-numbered halves.
// LUDB_LIST=1 lists every record's four intervals against the reference's. Beside them it prints
// how far inside the outer reference the other leads' own marks lie (the bias and spread a
// combination of several agreeing leads keeps however exactly each lead is delineated), and the
// conduction statements that the QRS duration decides against the records' diagnoses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LabelledRecords.h"
#include "LudbMarks.h"

namespace {

enum IntervalKind { kPDuration, kPrInterval, kQrsDuration, kQtInterval, kIntervalKinds };
const char* const kIntervalNames[kIntervalKinds] = {"P duration", "PR interval", "QRS duration", "QT interval"};
// The standard's tolerances (ms): the mean difference within +-kMeanTolerance, its standard
// deviation within kSdTolerance.
constexpr double kMeanTolerance[kIntervalKinds] = {10, 10, 10, 25};
constexpr double kSdTolerance[kIntervalKinds] = {15, 10, 10, 30};

// One record's intervals (ms); -1 where the record has none.
struct Intervals {
    int at[kIntervalKinds] = {-1, -1, -1, -1};
};

// The reference intervals of a record from its global reference waves: per beat the P wave's and
// the QRS complex's widths, the PR from the onset of the P wave that ends before the QRS onset
// (within 400 ms) and the QT from the QRS onset to the end of the T wave after it (within 700
// ms); one value per record, the median over its beats.
Intervals ReferenceIntervals(const std::vector<ludb::Wave>& waves)
{
    std::vector<int> spans[kIntervalKinds];
    for (const ludb::Wave& w : waves) {
        if (w.kind == ludb::kP) spans[kPDuration].push_back(w.offset - w.onset);
        if (w.kind != ludb::kQrs) continue;
        spans[kQrsDuration].push_back(w.offset - w.onset);
        for (auto p = waves.rbegin(); p != waves.rend(); ++p) {
            if (p->kind == ludb::kP && p->offset <= w.onset && w.onset - p->onset < 400) {
                spans[kPrInterval].push_back(w.onset - p->onset);
                break;
            }
        }
        for (const ludb::Wave& t : waves) {
            if (t.kind == ludb::kT && t.onset > w.offset && t.offset - w.onset < 700) {
                spans[kQtInterval].push_back(t.offset - w.onset);
                break;
            }
        }
    }
    Intervals out;
    for (int k = 0; k < kIntervalKinds; ++k) {
        if (!spans[k].empty()) out.at[k] = static_cast<int>(ludb::Median(spans[k]));
    }
    return out;
}

// The analysis's global intervals of the last analysis.
Intervals MeasuredIntervals()
{
    const GLOBALPAR& g = ecginterp::State().global;
    Intervals out;
    if (g.PDuration > 0 && g.PDuration != kNotMeasured) out.at[kPDuration] = g.PDuration;
    if (g.PrInterval != kNotMeasured) out.at[kPrInterval] = g.PrInterval;
    if (g.QrsDuration != kNotMeasured) out.at[kQrsDuration] = g.QrsDuration;
    if (g.QtInterval != kNotMeasured) out.at[kQtInterval] = g.QtInterval;
    return out;
}

// The figures of one set of records: per interval the differences and the records outside twice
// the mean tolerance.
struct IntervalScore {
    ludb::Stat difference[kIntervalKinds];
    std::string outliers[kIntervalKinds];
    int missing[kIntervalKinds] = {};  // reference interval present, the analysis gave none

    void Add(const std::string& record, const Intervals& measured, const Intervals& reference)
    {
        for (int k = 0; k < kIntervalKinds; ++k) {
            if (reference.at[k] < 0) continue;
            if (measured.at[k] < 0) {
                ++missing[k];
                continue;
            }
            const int d = measured.at[k] - reference.at[k];
            difference[k].Add(d);
            if (std::abs(d) > 2 * kMeanTolerance[k]) outliers[k] += " " + record + " (" + std::to_string(d) + ")";
        }
    }
    bool Meets(int k) const
    {
        return std::fabs(difference[k].Mean()) <= kMeanTolerance[k] && difference[k].Sd() <= kSdTolerance[k];
    }
    void Print(const char* title) const
    {
        std::printf("\n%s\n", title);
        std::printf("interval       mean ± SD (records)      tolerance   within   no value\n");
        for (int k = 0; k < kIntervalKinds; ++k) {
            std::printf("%-13s %+6.1f ± %5.1f ms (%3d)    ±%2.0f / %2.0f    %-5s    %d\n", kIntervalNames[k],
                        difference[k].Mean(), difference[k].Sd(), difference[k].n, kMeanTolerance[k], kSdTolerance[k],
                        Meets(k) ? "yes" : "no", missing[k]);
        }
        for (int k = 0; k < kIntervalKinds; ++k) {
            std::printf("  %s outside ±%.0f ms:%s\n", kIntervalNames[k], 2 * kMeanTolerance[k],
                        outliers[k].empty() ? " none" : outliers[k].c_str());
        }
    }
};

// The conduction statements that rest on the QRS duration, against the records' diagnoses: per
// label, the statements that claim it, and the true, missed and false calls over the records
// without a pacemaker, whole set and halves.
struct ConductionClass {
    const char* label;
    std::set<int> statements;
};
const ConductionClass kLudbConduction[] = {
    {"LBBB", {711}},       {"ILBBB", {712}}, {"CRBBB", {721, 722}},
    {"IRBBB", {723, 724}}, {"LAFB", {731}},  {"NSIVCB", {741, 742}},
};

struct ConductionTally {
    int tp[std::size(kLudbConduction)] = {}, fn[std::size(kLudbConduction)] = {}, fp[std::size(kLudbConduction)] = {};
    std::string misses[std::size(kLudbConduction)], falses[std::size(kLudbConduction)];
    void Add(const std::string& name, const std::set<std::string>& labels, const labelled::Outcome& o)
    {
        for (size_t c = 0; c < std::size(kLudbConduction); ++c) {
            const bool labelled = labels.count(kLudbConduction[c].label) > 0;
            const bool called = o.HasAny(kLudbConduction[c].statements);
            tp[c] += labelled && called;
            fn[c] += labelled && !called;
            fp[c] += !labelled && called;
            if (labelled && !called) misses[c] += " " + name;
            if (!labelled && called) falses[c] += " " + name;
        }
    }
    void Print(const char* title) const
    {
        std::printf("\n%s: conduction statements against the diagnoses (true / missed / false; records)\n", title);
        for (size_t c = 0; c < std::size(kLudbConduction); ++c) {
            std::printf("  %-6s %3d %3d %3d   missed:%s  false:%s\n", kLudbConduction[c].label, tp[c], fn[c], fp[c],
                        misses[c].empty() ? " -" : misses[c].c_str(), falses[c].empty() ? " -" : falses[c].c_str());
        }
    }
};

// LUDB_LEADS=1: per record, the analysis's global onset and end of the QRS complex and of the P
// wave against the outer reference, and per lead where the cardiologists' own marks and the
// analysis's lead boundaries (as left after the lead fiducials are kept inside the global ones)
// lie against it: medians over the dominant beats, ms, + later. It shows which single lead sets
// the reference and how far inside it the marks of the other leads lie.
void PrintLeadWaves(const std::string& name, const std::vector<std::vector<ludb::Wave>>& marks,
                    const std::vector<ludb::Wave>& reference, ludb::Kind kind)
{
    static const char* const kNames[12] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    const auto& s = ecginterp::State();
    const int n = std::min(std::clamp(s.qrsCount - 1, 0, ecginterp::kBeatSlots - 2), kRestEcgEveryBeatCount);
    std::vector<int> markOn[12], markOff[12], ourOn[12], ourOff[12], globalOn, globalOff;
    for (int k = 0; k < n; ++k) {
        if (s.beatSeq[0][k].type != 1) continue;
        const EVERYBEATPAR& e = s.everyBeat[k];
        const int base = e.QrsOnset - s.fiducials[2];
        const ludb::Wave* ref = nullptr;
        for (const ludb::Wave& w : reference) {
            if (w.kind != kind) continue;
            if (kind == ludb::kQrs && std::abs(w.onset - e.QrsOnset) < 100) ref = &w;
            if (kind == ludb::kP && w.offset <= e.QrsOnset && e.QrsOnset - w.onset < 400) ref = &w;
        }
        if (ref == nullptr) continue;
        const bool p = kind == ludb::kP;
        if (p && (e.POnset <= 0 || e.PEnd <= 0)) continue;
        globalOn.push_back((p ? e.POnset : e.QrsOnset) - ref->onset);
        globalOff.push_back((p ? e.PEnd : e.QrsEnd) - ref->offset);
        for (int l = 0; l < 12; ++l) {
            for (const ludb::Wave& w : marks[l]) {
                if (w.kind != kind || !ludb::Overlaps(w, *ref)) continue;
                if (w.onset >= 0) markOn[l].push_back(w.onset - ref->onset);
                if (w.offset >= 0) markOff[l].push_back(w.offset - ref->offset);
            }
            const int on = p ? s.leadP[l].pOnset : s.leadQrs[l].qrsOnset;
            const int off = p ? s.leadP[l].pEnd : s.leadQrs[l].qrsEnd;
            if (on != kNotMeasured && on > 0) ourOn[l].push_back(base + on - ref->onset);
            if (off != kNotMeasured && off > 0) ourOff[l].push_back(base + off - ref->offset);
        }
    }
    auto med = [](const std::vector<int>& v) { return v.empty() ? 9999 : static_cast<int>(ludb::Median(v)); };
    std::printf(kind == ludb::kP ? "%s P global on %+d off %+d\n" : "%s QRS global on %+d off %+d\n", name.c_str(),
                med(globalOn), med(globalOff));
    for (int l = 0; l < 12; ++l) {
        std::printf("   %-3s marks %+4d %+4d   lead %+5d %+5d\n", kNames[l], med(markOn[l]), med(markOff[l]),
                    med(ourOn[l]), med(ourOff[l]));
    }
}

// How far inside the outer reference the marks of the other leads lie: per record, the median
// over its beats of the width spanned by the k-th earliest onset and the k-th latest offset of
// the twelve leads' marks (k = 1 the outer reference itself, each lead's beat-own marks) minus the
// outer width, for the P wave and the QRS complex. A combination of lead boundaries that stands
// for the k-th outermost lead (a vote that asks several leads to agree) keeps that difference as
// its bias and its spread, however well each lead is delineated.
struct MarkSpread {
    static constexpr int kDepth = 4;
    ludb::Stat width[2][kDepth];  // [P, QRS][k - 1]

    void Add(const std::vector<std::vector<ludb::Wave>>& marks, const std::vector<ludb::Wave>& outer)
    {
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<int> perBeat[kDepth];
            for (const ludb::Wave& w : outer) {
                if (w.kind != (kind == 0 ? ludb::kP : ludb::kQrs) || w.onset < 0 || w.offset < 0) continue;
                std::vector<int> onsets, offsets;
                for (const std::vector<ludb::Wave>& lead : marks) {
                    for (const ludb::Wave& o : lead) {
                        if (o.kind != w.kind || !ludb::Overlaps(o, w)) continue;
                        if (o.onset >= 0) onsets.push_back(o.onset);
                        if (o.offset >= 0) offsets.push_back(o.offset);
                    }
                }
                if (onsets.size() < kDepth || offsets.size() < kDepth) continue;
                std::sort(onsets.begin(), onsets.end());
                std::sort(offsets.begin(), offsets.end(), std::greater<int>());
                for (int k = 0; k < kDepth; ++k) {
                    perBeat[k].push_back((offsets[k] - onsets[k]) - (w.offset - w.onset));
                }
            }
            for (int k = 0; k < kDepth; ++k) {
                if (!perBeat[k].empty()) width[kind][k].Add(ludb::Median(perBeat[k]));
            }
        }
    }
    void Print(const char* title) const
    {
        std::printf("\n%s: width from the k-th outermost lead marks - outer width (ms), per record\n", title);
        for (int kind = 0; kind < 2; ++kind) {
            std::printf("  %-13s", kind == 0 ? "P duration" : "QRS duration");
            for (int k = 0; k < kDepth; ++k) {
                std::printf("  k=%d %+6.1f ± %4.1f", k + 1, width[kind][k].Mean(), width[kind][k].Sd());
            }
            std::printf("  (%d records)\n", width[kind][0].n);
        }
    }
};

}  // namespace

TEST(RestIntervalsLudb, GlobalIntervalsAgainstCardiologistsMarks)
{
    const std::set<std::string> paced = ludb::RecordsLabelled({"PR"});
    ASSERT_EQ(paced.size(), 8u);
    const bool list = std::getenv("LUDB_LIST") != nullptr;
    IntervalScore whole, unpaced, halves[2];
    MarkSpread spread, spreadHalves[2];
    ConductionTally conduction, conductionHalves[2];
    std::map<std::string, std::set<std::string>> diagnoses;
    for (const labelled::LabelRow& row : labelled::ReadLabelRows(ludb::kLudbData / "LABELS.tsv")) {
        diagnoses[row.record] = row.classes;
    }
    int analysed = 0;
    for (int number = 1; number <= 100; ++number) {
        const std::string name = std::to_string(number);
        labelled::Recording r;
        std::string error;
        ASSERT_TRUE(labelled::Load(ludb::kLudbData, name, &r, &error)) << error;
        std::vector<std::vector<ludb::Wave>> marks;
        for (int lead = 0; lead < 12; ++lead)
            marks.push_back(ludb::ReadWaves(name, lead));
        const labelled::Outcome o = labelled::Analyse(r, r.leads);
        if (o.result != kRestEcgAnalysed) continue;
        ++analysed;
        const Intervals measured = MeasuredIntervals();
        const std::vector<ludb::Wave> outer = ludb::ReferenceWaves(marks, ludb::Reference::kOuter);
        const Intervals reference = ReferenceIntervals(outer);
        const bool isPaced = paced.count(name) > 0;
        whole.Add(name, measured, reference);
        if (!isPaced) unpaced.Add(name, measured, reference);
        halves[number % 2].Add(name, measured, reference);
        if (!isPaced) {
            spread.Add(marks, outer);
            spreadHalves[number % 2].Add(marks, outer);
        }
        if (!isPaced) {
            conduction.Add(name, diagnoses[name], o);
            conductionHalves[number % 2].Add(name, diagnoses[name], o);
        }
        if (list) {
            std::printf("%3s %s", name.c_str(), isPaced ? "paced" : "     ");
            for (int k = 0; k < kIntervalKinds; ++k) {
                std::printf("  %s %4d/%4d", kIntervalNames[k], measured.at[k], reference.at[k]);
            }
            std::printf("  %s\n", o.Codes().c_str());
        }
        if (std::getenv("LUDB_LEADS") != nullptr) {
            PrintLeadWaves(name, marks, outer, ludb::kQrs);
            PrintLeadWaves(name, marks, outer, ludb::kP);
        }
        // LUDB_QRS=<record>[,<record>...] prints those records' QRS waves (labelled::PrintQrsWaves).
        if (const char* qrs = std::getenv("LUDB_QRS")) {
            if (("," + std::string(qrs) + ",").find("," + name + ",") != std::string::npos) {
                std::printf("%s: %s\n", name.c_str(), o.Codes().c_str());
                labelled::PrintQrsWaves();
            }
        }
    }
    whole.Print(
        "all records: analysis - reference (earliest onset / latest offset over 12 leads), one value per record");
    unpaced.Print("without the paced records");
    halves[1].Print("odd-numbered records");
    halves[0].Print("even-numbered records");
    spread.Print("the marks themselves, records without a pacemaker");
    spreadHalves[1].Print("the marks themselves, odd-numbered records without a pacemaker");
    spreadHalves[0].Print("the marks themselves, even-numbered records without a pacemaker");
    conduction.Print("records without a pacemaker");
    conductionHalves[1].Print("odd-numbered records without a pacemaker");
    conductionHalves[0].Print("even-numbered records without a pacemaker");
    EXPECT_EQ(analysed, 100);

    // Floors under today's conduction calls on the unpaced records: at least as many true calls,
    // no more false ones. The complete left bundle-branch block rose from 1 true call to 3 (44 and
    // 83, one in each half; 24 is read as pre-excitation on a PR measured 59 ms short) and the
    // nonspecific block lost two false calls: record 44's lateral R waves are notched under the
    // baseline (30 ms in I, 14 ms in V6), and record 83 (a block over septal, anterior and posterior
    // scars) has a Q of 72 ms in V5, a scar's, which the septal-q test no longer counts.
    const struct {
        int tp, fp;
    } conductionFloors[std::size(kLudbConduction)] = {{3, 1}, {0, 0}, {2, 2}, {2, 1}, {1, 0}, {1, 10}};
    for (size_t c = 0; c < std::size(kLudbConduction); ++c) {
        EXPECT_GE(conduction.tp[c], conductionFloors[c].tp) << kLudbConduction[c].label;
        EXPECT_LE(conduction.fp[c], conductionFloors[c].fp) << kLudbConduction[c].label;
    }

    // Floors under today's figures (ms): the size of each interval's mean difference and its
    // standard deviation, over the whole set and over each half.
    struct Floor {
        double mean, sd;
    };
    const IntervalScore* const sets[3] = {&whole, &halves[1], &halves[0]};
    const char* const setNames[3] = {"all records", "odd-numbered records", "even-numbered records"};
    const Floor floors[3][kIntervalKinds] = {
        {{18.5, 15.5}, {4.5, 13}, {17, 15.5}, {23, 22.5}},    // all records
        {{16.5, 13}, {2.5, 11.5}, {16.5, 17}, {24.5, 24.5}},  // odd-numbered
        {{21, 17.5}, {7.5, 14}, {17.5, 13.5}, {22, 20.5}},    // even-numbered
    };
    for (int set = 0; set < 3; ++set) {
        for (int k = 0; k < kIntervalKinds; ++k) {
            const ludb::Stat& d = sets[set]->difference[k];
            EXPECT_LE(std::fabs(d.Mean()), floors[set][k].mean) << setNames[set] << ": " << kIntervalNames[k];
            EXPECT_LE(d.Sd(), floors[set][k].sd) << setNames[set] << ": " << kIntervalNames[k];
            EXPECT_GE(d.n, 40) << setNames[set] << ": " << kIntervalNames[k];
        }
    }
}
