// The cardiologists' marks of the Lobachevsky University database (LUDB: 100 ten-second
// twelve-lead recordings, every P, QRS and T wave marked on every lead with onset, peak and offset)
// and the global reference waves made from them, shared by the tests that score the analysis's
// wave boundaries and intervals against them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LabelledRecords.h"

namespace ludb {

inline const std::filesystem::path kLudbData = std::filesystem::path(QUENTA_SHARED_DATA) / "ludb";
inline const char* const kLeadFiles[12] = {"i", "ii", "iii", "avr", "avl", "avf", "v1", "v2", "v3", "v4", "v5", "v6"};
inline constexpr int kLeadII = 1, kLeadV2 = 7;
inline constexpr int kMarkRate = 500;

// WFDB annotation codes of the marks: wave onset, wave offset, P peak, T peak, QRS peak.
inline constexpr int kWaveOn = 39, kWaveOff = 40, kPPeak = 24, kTPeak = 27;

enum Kind { kP = 0, kQrs = 1, kT = 2 };

struct Wave {
    Kind kind;
    int onset = -1, peak = -1, offset = -1;  // samples at 1000 Hz, -1 where not marked
};

inline std::vector<Wave> ReadWaves(const std::string& record, int lead)
{
    std::vector<Wave> waves;
    std::vector<wfdb::Annotation> marks;
    std::string error;
    EXPECT_TRUE(wfdb::ReadAnnotations(kLudbData / (record + "." + kLeadFiles[lead]), &marks, &error)) << error;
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

inline bool Overlaps(const Wave& a, const Wave& b)
{
    const int aOn = a.onset >= 0 ? a.onset : a.peak, aOff = a.offset >= 0 ? a.offset : a.peak;
    const int bOn = b.onset >= 0 ? b.onset : b.peak, bOff = b.offset >= 0 ? b.offset : b.peak;
    return aOn <= bOff && bOn <= aOff;
}

// The global reference waves of a record: every wave marked on lead II or V2 (a V2 wave only where
// lead II marks none of its kind overlapping it with both its onset and its offset: record 95's
// lead II marks the paced complexes without their onsets), widened over the same wave's marks on
// all twelve leads. Reference::kOuter takes the earliest onset and the latest offset (the usual
// definition); kGuarded the second earliest and the second latest, so that one lead whose
// cardiologist marked wide does not set the boundary; kOwnLead keeps the anchor lead's own marks.
// kVoted combines the twelve leads' marks the way the analysis combines its own per-lead
// boundaries into the global ones: the earliest onset (latest offset) on which three leads agree
// within the vote's tolerance.
enum class Reference { kOuter, kGuarded, kOwnLead, kVoted };
inline const char* const kReferenceNames[] = {"earliest onset / latest offset over 12 leads",
                                       "second earliest onset / second latest offset over 12 leads",
                                       "the marks of lead II (V2 where II has none)",
                                       "the 12 leads' marks voted as the analysis votes its per-lead boundaries"};
inline constexpr int kReferences = 4;

// The vote of the global QRS onset and end applied to marks (ms at 1000 Hz, sorted earliest onset
// or latest offset first): going through the candidates in order, the first one with two more
// marks within `tolerance` of it gives the second of the agreeing marks. Fewer than three marks or
// no agreement give the median mark.
inline int VotedMark(const std::vector<int>& sorted, int tolerance)
{
    const size_t n = sorted.size();
    if (n >= 3) {
        for (size_t c = 0; c < n; ++c) {
            int count = 0;
            for (size_t j = 0; j < n; ++j) {
                if (std::abs(sorted[j] - sorted[c]) > tolerance) continue;
                if (++count > 2) return sorted[j - 1];
            }
        }
    }
    return sorted[n / 2];
}

// The analysis's vote tolerances (ms): P onset 8, P end 6, QRS onset 6, QRS end 8, T 15.
inline int VoteTolerance(Kind kind, bool onset)
{
    return kind == kP ? (onset ? 8 : 6) : kind == kQrs ? (onset ? 6 : 8) : 15;
}

inline std::vector<Wave> ReferenceWaves(const std::vector<std::vector<Wave>>& leads, Reference kind)
{
    std::vector<Wave> out;
    std::vector<int> onsets, offsets;
    for (int anchor : {kLeadII, kLeadV2}) {
        for (const Wave& w : leads[anchor]) {
            if (w.onset < 0 || w.offset < 0) continue;
            if (anchor == kLeadV2 && std::any_of(leads[kLeadII].begin(), leads[kLeadII].end(), [&](const Wave& o) {
                    return o.kind == w.kind && o.onset >= 0 && o.offset >= 0 && Overlaps(o, w);
                })) {
                continue;
            }
            Wave g = w;
            if (kind != Reference::kOwnLead) {
                onsets.clear();
                offsets.clear();
                for (const std::vector<Wave>& lead : leads) {
                    for (const Wave& o : lead) {
                        if (o.kind != w.kind || !Overlaps(o, w)) continue;
                        if (o.onset >= 0) onsets.push_back(o.onset);
                        if (o.offset >= 0) offsets.push_back(o.offset);
                    }
                }
                std::sort(onsets.begin(), onsets.end());
                std::sort(offsets.begin(), offsets.end(), std::greater<int>());
                const size_t pick = kind == Reference::kGuarded ? 1 : 0;
                if (kind == Reference::kVoted) {
                    if (!onsets.empty()) g.onset = VotedMark(onsets, VoteTolerance(w.kind, true));
                    if (!offsets.empty()) g.offset = VotedMark(offsets, VoteTolerance(w.kind, false));
                } else {
                    if (!onsets.empty()) g.onset = onsets[std::min(pick, onsets.size() - 1)];
                    if (!offsets.empty()) g.offset = offsets[std::min(pick, offsets.size() - 1)];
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

// The records whose diagnoses in LABELS.tsv name any of the given abbreviations.
inline std::set<std::string> RecordsLabelled(const std::set<std::string>& abbreviations)
{
    std::set<std::string> found;
    for (const labelled::LabelRow& row : labelled::ReadLabelRows(kLudbData / "LABELS.tsv")) {
        for (const std::string& name : row.classes) {
            if (abbreviations.count(name) > 0) found.insert(row.record);
        }
    }
    return found;
}

inline double Median(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace ludb
