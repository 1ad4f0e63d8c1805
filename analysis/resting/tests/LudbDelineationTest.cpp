// The wave boundaries of the analysis against the cardiologists' marks of the Lobachevsky
// University database (LUDB: 100 ten-second twelve-lead recordings, every P, QRS and T marked on
// every lead with onset, peak and offset). The reference boundary of a wave is the usual global
// one: the earliest onset and the latest offset of that wave over the twelve leads; three more
// references are scored beside it, among them the twelve marks combined by the analysis's own
// vote of its global boundaries (the measurement's definition applied to the marks). Each wave
// marked on lead II or V2 is paired with the nearest boundary the analysis gives a beat within
// 150 ms; per boundary the runner prints the mean difference (analysis - reference) and its
// standard deviation, with and without the paced recordings, the part of that deviation that lies
// within the records (the marks' scatter from beat to beat about the record's own mean difference),
// and per record the QRS duration and the QT interval against the marks. LUDB_LIST=1 lists every record; LUDB_STAGES=1 runs the
// delineation stages again on each record and scores every intermediate global boundary (the
// composite lead, the first vote, the earliest or latest lead overall, of the limb and of the
// chest leads, and after the QRS wave labelling) against the outer reference, which shows the
// step each boundary's difference comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Delineation.h"
#include "LabelledRecords.h"
#include "LudbMarks.h"
#include "Stages.h"

using namespace ecginterp;
using namespace ludb;

namespace {

constexpr int kMatchMs = 150;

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

// Calls fn(boundary, found, difference) for the onset and the offset of a reference wave (a T
// wave only for its offset): found when the analysis gives a boundary within the match window.
template <typename Fn>
void ForEachBoundaryOf(const Wave& w, const std::vector<BeatBounds>& beats, Fn fn)
{
    const Boundary on = w.kind == kP ? kPOn : w.kind == kQrs ? kQrsOn : kBoundaries;
    const Boundary off = w.kind == kP ? kPOff : w.kind == kQrs ? kQrsOff : kTOff;
    for (Boundary b : {on, off}) {
        if (b == kBoundaries) continue;
        double d = 0;
        const bool found = Nearest(beats, b, b == on ? w.onset : w.offset, &d);
        fn(b, found, d);
    }
}

// The figures of one reference definition over all records.
struct Score {
    Stat all[kBoundaries], unpaced[kBoundaries], qrsDuration, qt, pr;
    std::vector<int> prSpans;  // this record's reference PR intervals (cleared per record)
    int unmatched[kBoundaries] = {};
    // The spread of the differences about each record's own mean: the analysis gives every
    // dominant beat of a record the same boundaries from its median beat, so this part of the SD is
    // the marks' scatter from beat to beat, which no median-beat boundary can follow.
    double withinSquares[kBoundaries] = {};
    int withinCount[kBoundaries] = {}, withinRecords[kBoundaries] = {};
    // One value per record, its mean difference over its beats: how interval standards score a
    // measuring program (one global boundary per record against the reference's), which leaves out
    // the marks' beat-to-beat scatter.
    Stat perRecord[kBoundaries];
    double WithinSd(int b) const
    {
        const int dof = withinCount[b] - withinRecords[b];
        return dof > 0 ? std::sqrt(withinSquares[b] / dof) : 0.0;
    }

    // Scores the analysis's dominant beats of one record against its reference waves; returns the
    // record's own mean differences in *record.
    void Add(const std::vector<Wave>& reference, const std::vector<BeatBounds>& beats, bool isPaced, Stat* record,
             std::vector<int>* qrsWidths, std::vector<int>* qtSpans)
    {
        for (const Wave& w : reference) {
            ForEachBoundaryOf(w, beats, [&](Boundary b, bool found, double d) {
                if (!found) {
                    ++unmatched[b];
                    return;
                }
                all[b].Add(d);
                record[b].Add(d);
                if (!isPaced) unpaced[b].Add(d);
            });
            if (w.kind == kQrs) {
                qrsWidths->push_back(w.offset - w.onset);
                // PR of this beat: the onset of the P wave that ends before this QRS to its onset.
                for (auto p = reference.rbegin(); p != reference.rend(); ++p) {
                    if (p->kind == kP && p->offset <= w.onset && w.onset - p->onset < 400) {
                        prSpans.push_back(w.onset - p->onset);
                        break;
                    }
                }
                // QT of this beat: the QRS onset to the end of the T wave that follows it.
                for (const Wave& t : reference) {
                    if (t.kind == kT && t.onset > w.offset && t.offset - w.onset < 700) {
                        qtSpans->push_back(t.offset - w.onset);
                        break;
                    }
                }
            }
        }
        for (int b = 0; b < kBoundaries; ++b) {
            if (record[b].n == 0) continue;
            withinSquares[b] += std::max(0.0, record[b].sum2 - record[b].sum * record[b].sum / record[b].n);
            withinCount[b] += record[b].n;
            ++withinRecords[b];
            perRecord[b].Add(record[b].Mean());
        }
        const GLOBALPAR& g = State().global;
        if (!qrsWidths->empty() && g.QrsDuration != kNotMeasured) qrsDuration.Add(g.QrsDuration - Median(*qrsWidths));
        if (!qtSpans->empty() && g.QtInterval != kNotMeasured) qt.Add(g.QtInterval - Median(*qtSpans));
        if (!prSpans.empty() && g.PrInterval != kNotMeasured) pr.Add(g.PrInterval - Median(prSpans));
    }

    void Print(const char* name) const
    {
        std::printf("\nreference: %s\n", name);
        std::printf("boundary     all records: mean ± SD (n)    without the paced ones   unmatched   SD within a record"
                    "   one value per record\n");
        for (int b = 0; b < kBoundaries; ++b) {
            std::printf("%-10s  %+6.1f ± %5.1f ms (%4d)    %+6.1f ± %5.1f ms (%4d)   %4d        %5.1f ms         "
                        "%+6.1f ± %5.1f ms (%d)\n",
                        kBoundaryNames[b], all[b].Mean(), all[b].Sd(), all[b].n, unpaced[b].Mean(), unpaced[b].Sd(),
                        unpaced[b].n, unmatched[b], WithinSd(b), perRecord[b].Mean(), perRecord[b].Sd(),
                        perRecord[b].n);
        }
        std::printf("per record: QRS duration %+6.1f ± %5.1f ms (%d), QT %+6.1f ± %5.1f ms (%d), PR %+6.1f ± %5.1f ms (%d)\n",
                    qrsDuration.Mean(), qrsDuration.Sd(), qrsDuration.n, qt.Mean(), qt.Sd(), qt.n, pr.Mean(), pr.Sd(),
                    pr.n);
    }
};

// Where each boundary's difference arises: the delineation stages are run again on the record's
// median beats and every intermediate global boundary (composite lead, first vote, per-lead
// extremes) is scored against the outer reference as if it had been the final one.
struct StageScores {
    static constexpr int kCandidates = 8;
    const char* names[kCandidates] = {"final", "composite", "first vote", "earliest/latest lead",
                                      "2nd earliest/latest", "limb leads' extreme", "chest leads' extreme",
                                      "after refinement, extreme"};
    Stat stat[kBoundaries][kCandidates];

    void Add(const std::vector<Wave>& reference, const std::vector<BeatBounds>& beats,
             const int (&candidates)[kBoundaries][kCandidates])
    {
        for (const Wave& w : reference) {
            ForEachBoundaryOf(w, beats, [&](Boundary b, bool found, double d) {
                for (int c = 0; found && c < kCandidates; ++c) {
                    if (candidates[b][c] == kNotMeasured || candidates[b][0] == kNotMeasured) continue;
                    stat[b][c].Add(d + candidates[b][c] - candidates[b][0]);
                }
            });
        }
    }
    void Print() const
    {
        std::printf("\nstages against the outer reference: mean ± SD (n)\n");
        for (int b = 0; b < kBoundaries; ++b) {
            std::printf("%s\n", kBoundaryNames[b]);
            for (int c = 0; c < kCandidates; ++c) {
                if (stat[b][c].n == 0) continue;
                std::printf("   %-28s %+6.1f ± %5.1f (%d)\n", names[c], stat[b][c].Mean(), stat[b][c].Sd(), stat[b][c].n);
            }
        }
    }
};

// Runs the delineation stages again on the analysed record's median beats (the final global
// fiducials stay as they were) and collects the intermediate boundaries per boundary kind.
void StageCandidates(int (&c)[kBoundaries][StageScores::kCandidates])
{
    RestState& s = State();
    for (auto& row : c) std::fill(std::begin(row), std::end(row), static_cast<int>(kNotMeasured));
    const int fid[6] = {s.fiducials[0], s.fiducials[1], s.fiducials[2], s.fiducials[3], s.fiducials[4], s.fiducials[5]};
    c[kPOn][0] = fid[0];
    c[kPOff][0] = fid[1];
    c[kQrsOn][0] = fid[2];
    c[kQrsOff][0] = fid[3];
    c[kTOff][0] = fid[5];
    c[kPOn][1] = s.composite[0];
    c[kPOff][1] = s.composite[1];
    c[kQrsOn][1] = s.composite[2];
    c[kQrsOff][1] = s.composite[3];
    c[kTOff][1] = s.composite[5];
    const auto extremes = [](int (&row)[StageScores::kCandidates], const int* v, bool onset, int first) {
        std::vector<int> all, limb, chest;
        for (int l = 0; l < 12; ++l) {
            if (v[l] == kNotMeasured) continue;
            all.push_back(v[l]);
            (l < 6 ? limb : chest).push_back(v[l]);
        }
        const auto pick = [&](std::vector<int> x, size_t k) {
            if (x.size() <= k) return static_cast<int>(kNotMeasured);
            std::sort(x.begin(), x.end());
            return onset ? x[k] : x[x.size() - 1 - k];
        };
        if (first == 3) {
            row[3] = pick(all, 0);
            row[4] = pick(all, 1);
            row[5] = pick(limb, 0);
            row[6] = pick(chest, 0);
        } else {
            row[first] = pick(all, 0);
        }
    };
    int v[12];
    // P: the per-lead delineation before the P measurement refines it.
    for (int l = 0; l < 12; ++l) DelineateLeadP(l);
    for (int l = 0; l < 12; ++l) v[l] = s.leadP[l].pOnset;
    c[kPOn][2] = VoteGlobalFiducial(0) - s.dc.D10;
    extremes(c[kPOn], v, true, 3);
    for (int l = 0; l < 12; ++l) v[l] = s.leadP[l].pEnd;
    c[kPOff][2] = VoteGlobalFiducial(1);
    extremes(c[kPOff], v, false, 3);
    for (int l = 0; l < 12; ++l) DelineateLeadT(l);
    for (int l = 0; l < 12; ++l) v[l] = s.leadT[l].tEnd;
    c[kTOff][2] = VoteGlobalFiducial(5);
    extremes(c[kTOff], v, false, 3);
    // QRS: the per-lead delineation, its first vote, then the wave labelling's refinement.
    for (int l = 0; l < s.settings.leadCount; ++l) {
        WaveletTransform(s.medianSmoothed[l], 4, s.waveletDetail[l]);
        DelineateLeadQrs(l);
    }
    for (int l = 0; l < 12; ++l) v[l] = s.leadQrs[l].qrsOnset;
    s.fiducials[2] = c[kQrsOn][2] = VoteGlobalFiducial(2);
    extremes(c[kQrsOn], v, true, 3);
    for (int l = 0; l < 12; ++l) v[l] = s.leadQrs[l].qrsEnd;
    s.fiducials[3] = c[kQrsOff][2] = VoteGlobalFiducial(3);
    extremes(c[kQrsOff], v, false, 3);
    LabelQrsWaves();
    for (int l = 0; l < 12; ++l) v[l] = s.leadQrs[l].qrsOnset;
    extremes(c[kQrsOn], v, true, 7);
    for (int l = 0; l < 12; ++l) v[l] = s.leadQrs[l].qrsEnd;
    extremes(c[kQrsOff], v, false, 7);
}

}  // namespace

TEST(RestEcgLudb, WaveBoundariesAgainstCardiologistsMarks)
{
    const std::set<std::string> paced = RecordsLabelled({"PR"});
    ASSERT_EQ(paced.size(), 8u);
    // Complete bundle-branch blocks and nonspecific intraventricular blocks: a QRS of 120 ms or more.
    const std::set<std::string> wideLabelled = RecordsLabelled({"CRBBB", "LBBB", "NSIVCB"});
    ASSERT_EQ(wideLabelled.size(), 9u);
    int wideLabelledMeasuredWide = 0;
    const Reference kinds[kReferences] = {Reference::kOuter, Reference::kGuarded, Reference::kOwnLead,
                                          Reference::kVoted};
    Score scores[kReferences];
    Score halves[2][2];  // [number % 2][outer, voted]
    // Reference QRS durations of 120 ms or more (unpaced records), against the records whose
    // cardiologists' diagnoses need such a QRS (bundle-branch and nonspecific blocks).
    int wideReference[kReferences] = {}, wideReferenceLabelled[kReferences] = {}, wideMeasured = 0;
    // The same for a PR interval of 210 ms or more (the first-degree block limit of the rhythm
    // criteria) against the records labelled with a first-degree AV block.
    const std::set<std::string> blockLabelled = RecordsLabelled({"IAVB"});
    int longPrReference[kReferences] = {}, longPrReferenceLabelled[kReferences] = {}, longPrMeasured = 0,
        longPrMeasuredLabelled = 0;
    int refused = 0;
    const bool perRecord = std::getenv("LUDB_LIST") != nullptr;
    const bool stages = std::getenv("LUDB_STAGES") != nullptr;
    StageScores stageScores;
    for (int number = 1; number <= 100; ++number) {
        const std::string name = std::to_string(number);
        labelled::Recording r;
        std::string error;
        ASSERT_TRUE(labelled::Load(kLudbData, name, &r, &error)) << error;
        std::vector<std::vector<Wave>> marks;
        for (int lead = 0; lead < 12; ++lead) marks.push_back(ReadWaves(name, lead));
        const labelled::Outcome o = labelled::Analyse(r, r.leads);
        if (o.result != kRestEcgAnalysed) {
            ++refused;
            std::printf("%s: not analysed (%s)\n", name.c_str(), o.Codes().c_str());
            continue;
        }
        const std::vector<BeatBounds> beats = DominantBeatBounds();
        const bool isPaced = paced.count(name) > 0;
        const GLOBALPAR& g = State().global;
        if (!isPaced && g.PrInterval != kNotMeasured && g.PrInterval >= 210) {
            ++longPrMeasured;
            longPrMeasuredLabelled += blockLabelled.count(name) > 0 ? 1 : 0;
        }
        if (!isPaced && g.QrsDuration != kNotMeasured && g.QrsDuration >= 120) {
            ++wideMeasured;
            wideLabelledMeasuredWide += wideLabelled.count(name) > 0 ? 1 : 0;
        }
        for (int k = 0; k < kReferences; ++k) {
            Stat record[kBoundaries];
            std::vector<int> qrsWidths, qtSpans;
            scores[k].prSpans.clear();
            scores[k].Add(ReferenceWaves(marks, kinds[k]), beats, isPaced, record, &qrsWidths, &qtSpans);
            if (!isPaced && !qrsWidths.empty() && Median(qrsWidths) >= 120) {
                ++wideReference[k];
                wideReferenceLabelled[k] += wideLabelled.count(name) > 0 ? 1 : 0;
            }
            if (!isPaced && !scores[k].prSpans.empty() && Median(scores[k].prSpans) >= 210) {
                ++longPrReference[k];
                longPrReferenceLabelled[k] += blockLabelled.count(name) > 0 ? 1 : 0;
            }
            if (perRecord && k == 0) {
                std::printf("%3s %s", name.c_str(), isPaced ? "paced" : "     ");
                for (int b = 0; b < kBoundaries; ++b) {
                    std::printf("  %s %+6.1f (%d)", kBoundaryNames[b], record[b].Mean(), record[b].n);
                }
                std::printf("  QRS %d/%.0f QT %d/%.0f  %s\n", g.QrsDuration, Median(qrsWidths), g.QtInterval,
                            Median(qtSpans), o.Codes().c_str());
            }
        }
        // Odd- and even-numbered halves against the outer and the voted reference.
        for (int k : {0, 3}) {
            Stat record[kBoundaries];
            std::vector<int> qrsWidths, qtSpans;
            halves[number % 2][k == 0 ? 0 : 1].prSpans.clear();
            halves[number % 2][k == 0 ? 0 : 1].Add(ReferenceWaves(marks, kinds[k]), beats, isPaced, record, &qrsWidths,
                                                   &qtSpans);
        }
        if (stages) {
            int candidates[kBoundaries][StageScores::kCandidates];
            StageCandidates(candidates);
            StageScores one;
            one.Add(ReferenceWaves(marks, Reference::kOuter), beats, candidates);
            stageScores.Add(ReferenceWaves(marks, Reference::kOuter), beats, candidates);
            if (perRecord) {
                for (int b = 0; b < kBoundaries; ++b) {
                    std::printf("%3s %-10s", name.c_str(), kBoundaryNames[b]);
                    for (int c = 0; c < StageScores::kCandidates; ++c) std::printf(" %+6.1f", one.stat[b][c].Mean());
                    std::printf("\n");
                }
            }
        }
    }
    for (int k = 0; k < kReferences; ++k) scores[k].Print(kReferenceNames[k]);
    halves[1][0].Print("outer, odd-numbered records");
    halves[0][0].Print("outer, even-numbered records");
    halves[1][1].Print("voted, odd-numbered records");
    halves[0][1].Print("voted, even-numbered records");
    if (stages) stageScores.Print();
    std::printf("\nnot analysed: %d of 100\n", refused);
    std::printf("unpaced records with a QRS of 120 ms or more: analysis %d; reference", wideMeasured);
    for (int k = 0; k < kReferences; ++k) std::printf(" %d (%d labelled)", wideReference[k], wideReferenceLabelled[k]);
    std::printf(" (outer, guarded, own lead, voted); labelled with a wide-QRS block %zu, of them measured wide %d\n",
                wideLabelled.size(), wideLabelledMeasuredWide);
    std::printf("unpaced records with a PR of 210 ms or more: analysis %d (%d labelled); reference", longPrMeasured,
                longPrMeasuredLabelled);
    for (int k = 0; k < kReferences; ++k) std::printf(" %d (%d labelled)", longPrReference[k], longPrReferenceLabelled[k]);
    std::printf("; labelled with a first-degree AV block %zu\n", blockLabelled.size());

    // Floors under today's figures (ms): per boundary the size of the mean difference and its
    // standard deviation, against the usual (outer) reference and against the marks voted as the
    // analysis votes its global boundaries, the measurement's own definition (there every mean is
    // within 10 ms, the T offset's within 25).
    const auto floors = [](const Score& score, const char* reference, const double* limits, const double* spreads) {
        for (int b = 0; b < kBoundaries; ++b) {
            EXPECT_LE(std::fabs(score.all[b].Mean()), limits[b]) << reference << ": " << kBoundaryNames[b];
            EXPECT_LE(score.all[b].Sd(), spreads[b]) << reference << ": " << kBoundaryNames[b];
            EXPECT_LT(score.unmatched[b], 40) << reference << ": " << kBoundaryNames[b];
        }
    };
    // The QRS onset follows each lead's own noise: the wave labelling's onset threshold is five
    // times the lead's median-beat noise before the baseline window (at least 5 uV, never above its
    // noise-level threshold), so the low first deflections (10-20 uV) that the cardiologists mark as
    // the start now begin the QRS. Against the outer marks the onset came from +13.5 to +8.2 ms (odd
    // records +9.0, even +7.4), for three more false nonspecific-block calls on Chapman (18 -> 21,
    // one true call more): QRS durations moved over 118 ms. The P window closes at the QRS onset, so
    // some P ends come earlier (outer -9.0 -> -9.9 ms). The PR against the outer marks (earliest P
    // onset, 13 ms before ours, to the earliest QRS onset) is now 5 ms short, where a late P onset
    // and a late QRS onset cancelled; against the voted marks it agrees within a millisecond.
    // The QRS end of a quiet lead is where its deflection returns into that lead's own noise band:
    // the walk back from the first flat 10 ms after the last peak departs at three times the lead's
    // median-beat noise (the onset's noise measure) where that is below the lead's noise level plus
    // the stretch's range. A slow terminal slope crossed the wider threshold only 4-5 ms before the
    // stretch: quiet leads' ends against their own marks came from -4.7 to -0.7 ms, the global end
    // against the outer marks from -12.2 +- 12.8 to -9.6 +- 11.8 ms (odd records -9.2, even -9.9),
    // against the voted marks from -4.3 to -1.7 +- 8.8. The QRS durations come out longer: record 59
    // (a nonspecific intraventricular block) now measures 120 ms (was 107) and record 26 (outer
    // reference 136 ms) 121 (118), at the price on Chapman of two false nonspecific-block calls and
    // one false incomplete left bundle-branch block (see its floors); its conduction limits (741
    // above 125 ms, 742 from 118 ms) are not moved. The latest end on which two leads agree, tried
    // instead, gave -10.1 ms and 26 false nonspecific-block calls there.
    // The P onset against the outer marks (+12.9 +- 18.6 ms; odd records +10.9 +- 14.7, even +15.0
    // +- 21.7) is mostly one lead's mark lying before all the others: against the second earliest
    // mark it is +5.2 +- 13.0 (odd +4.4 +- 10.0, even +6.1 +- 15.4), against the voted marks +2.3
    // +- 11.3. In record 12 lead III is marked 42 ms before the other eleven leads, which agree within
    // 36 ms of each other and start at or after the analysis's onset. In record 32 V2 is marked 44 ms
    // before the next lead. Record 60 (premature atrial beats) was a different fault: after its small
    // P wave the PR segment dips and returns straight into the QRS upstroke, the composite paired that
    // return with the P wave's last flank and the lead P waves spanned about 340-460 ms of the median
    // beat where lead II is marked 290-410 (onset +97 ms). A last hump running on into the QRS no
    // longer places the wave: record 60's onset is now +16 ms, the outer onset +12.1 +- 16.4 (odd
    // records unchanged, even +15.0 +- 21.7 -> +13.2 +- 17.9), the voted PR +0.7 +- 7.7 (was -0.3 +-
    // 11.1); no other record's boundaries moved. Earlier onsets tried do not make the spread smaller
    // and lengthen the PR: the earliest of the three agreeing lead onsets instead of the third gives
    // +9.4 +- 18.5 (odd +7.8,
    // even +11.2 +- 21.6), the voted PR 3 ms long and 21 false first-degree-block calls on Chapman
    // instead of 15; half the per-lead onset threshold gives -0.2 +- 21.4 and 51 false calls. The P
    // onset floors stay where they are. Each lead's onset walked back from the scale-6 onset to where
    // its signal leaves a 5 uV band around the flat stretch before it (the QRS onset's rule) came
    // within 1-2 ms of the lead's own mark (from +9 ms) and moved the global onset 3-6 ms earlier
    // (+12.1 -> +9.0 +- 16.5 with a 5 uV band, +5.6 +- 17.0 with a finer one), the spread no
    // smaller; the PR came 3-7 ms longer and Chapman's false first-degree-block calls went from 15 to
    // 22-32 (many unlabelled sinus records there measure a PR of 195-210 ms). It is not taken.
    // The P end against the outer marks (-9.9 +- 15.4 ms; odd records -7.7 +- 10.7, even -12.3 +-
    // 18.8) scatters with a few records in which one to four leads are marked to end 40-100 ms after
    // the others: record 72 (paced; II, V5 and V6 end 55-100 ms after the other nine leads), 48 (V6's
    // P is marked to end after the QRS onset of III and V1), 76 and 56 (I and aVL 40-50 ms after II),
    // 15. Without 72 and 48 the spread of the record means falls from 13.6 to 10.3 ms. Against the
    // voted marks the end is -0.0 +- 11.5. A lower end threshold of the lead scan (the end where the
    // scale-6 detail has fallen to 30-80 % of the last turn's instead of 70-93 %) moves the outer mean
    // (-8.8 to +9.2) and the voted one with it (+1.0 to +19.1) but leaves every spread where it is
    // (15.1-15.6, even half 18.7-19.4). Closing the P window 10, 15 or 20 ms before the QRS onset
    // instead of 5 makes the ends earlier (-10.1, -11.7, -12.9): in records 31, 46, 56 and 76 the
    // latest P marks lie on average within 5 ms of, or after, the earliest QRS onset. Refusing a
    // lead's last P turn when its signal runs on from there into the QRS onset without turning back
    // (by 3-10 uV) moves the end from -9.9 to -11.4 +- 15.8 (record 41 -5 -> -32, 60 +10 -> -55):
    // in those records the late atrial components run into the QRS too.
    // Each lead's P end now lies where its signal returns into the lead's own noise band (three
    // times its median-beat noise before the QRS, at least 5 uV) at the first flat 10 ms of the PR
    // segment after the scale-6 end: on a slowly falling last flank the scale-6 end lay where the
    // slope flattens, with the wave still above the baseline. The end came later in 34 records and
    // 1-2 ms earlier in four (39, 42, 82, 97, through the vote): outer -9.9 +- 15.4 -> -7.6 +- 14.1 (odd
    // records -7.7 +- 10.7 -> -5.8 +- 10.0, even -12.3 +- 18.8 -> -9.4 +- 17.2; record 2 -18 -> -3,
    // 79 -11 -> -1, 15 -47 -> -34, 72 -87 -> -62). Against the voted marks (latest end on which
    // three leads' marks agree within 6 ms) the end now lies 2.3 ms after them (was -0.0), as it
    // lies nearer the latest marks: its floor rises from 1.5 to 2.5 ms. Chapman did not move. The
    // same return followed from the voted end in every lead with a P wave (the end where three of
    // them agree they are back in their bands) gave -6.1 +- 13.5 (odd -4.4 +- 9.4, even -7.9 +-
    // 16.6) with no Chapman class moved, but without the lead's own return it cost Chapman a sinus
    // tachycardia (its P axis 100 -> 128 degrees) and no synthetic beat showed a fault it mends: not
    // taken. Requiring the flat stretch to lie at the PR segment's level (within 1-5 bands) widened
    // the spread of that rule (13.5 -> 14.7-17.9).
    // Most of the P boundaries' spread against the outer marks lies within the records: each
    // dominant beat of a record gets the same boundaries from the median beat, while the earliest
    // of twelve independent P onset marks moves from beat to beat (record 16: +65, +5, +68, +7, +8,
    // +2, +1, +45, +13 ms; the earliest mark falls in a different lead on different beats). The
    // P onset's SD of 16.4 ms (odd records 14.7, even 17.9) holds 14.6 within the records (odd 13.3,
    // even 15.9): no boundary that is the same for every beat of a record comes below about 16 ms in
    // the even half, whatever the per-lead delineation and the vote. The twelve marks themselves,
    // combined by the analysis's vote, differ from the outer ones by +10.8 +- 18.0 ms at the onset
    // (even half +12.4 +- 19.2) and -9.9 +- 14.4 at the end (even -11.8 +- 17.1). The P end's spread
    // (14.1 ms; odd 10.0, even 17.2) is only 7.6 within the records; the rest comes from five
    // records whose one to four late-marked leads (76, 56, 15, 17: I and aVL, the late left-atrial
    // part; 48: lead I alone; 72, paced) end 40-100 ms after the others. Seeking a lead's last P
    // turn past the composite end found the late lobe in I, aVL and V1 of record 76, but those
    // three ends spread over 15 ms and three leads ending together earlier outvote them; allowed on
    // every lead it placed ends on the PR segment (records 40, 48, 72, 79, 97: 40-100 ms after the
    // leads' own marks). Not taken. A P onset 4 ms earlier brings its mean within 10 ms in both halves
    // (+8.1; odd +6.9, even +9.2), the spread unchanged, at 19 false first-degree-block calls on
    // Chapman instead of 13 (+P 59.4 -> 50.0 %); with the QRS onset 4 ms earlier as well the PR stays
    // (14 false first-degree-block calls) but the nonspecific block's false calls go from 23 to 46.
    // Not taken.
    // A lead's search still closes at the composite end, but where the detail's first turn after the
    // window is of the opposite sign to the lead's last turn and at least half its size, the lead's
    // last turn was the rise of a lobe whose descent lies past the window (the late left-atrial part),
    // and the end follows that descent, up to 15 ms before the QRS onset. In record 76 (left atrial
    // enlargement; P ends marked in I, aVL, V1 and V6 31-40 ms after ours) I, aVL, V1 and V6 now end
    // within 6 ms of each other (37, 38, 56 and 114 ms later than they did) and the global end went
    // from -44.5 to -8.5 ms. In seven more records one to three leads found such a turn; they did not
    // agree and the vote left those records' ends where they were (paced records 45 and 72 among them).
    // Outer -7.6 +- 14.1 -> -7.0 +- 13.4 (odd records unchanged -5.8 +- 10.0, even -9.4 +- 17.2 -> -8.3
    // +- 16.0); against the voted marks +2.3 +- 11.7 -> +2.9 +- 10.6, as record 76, far before those
    // marks too, no longer pulls the mean down: the voted mean's floor rises from 2.5 to 3 ms, its
    // spread's falls from 12 to 11. Chapman and the cinc2021 set did not move. A third of the last
    // turn's size instead of half, or the end allowed to 10 ms before the QRS onset (76 then -3.5 ms),
    // moved no other record; both together put record 79's end 56 ms after its marks (a small turn on
    // its PR segment). The records left (48, 56, 15, 10) lack three leads that agree: in 48 lead I's P
    // wave is below the lead's threshold, in 56 the latest marks lie at the QRS onset, in 15 only I,
    // aVL and V1 are marked late and V1 has no P wave found, in 10 only III and V1 are marked late.
    // The T end against the outer marks was -20.2 +- 29.8 ms (odd records -25.0 +- 33.4, even -15.6
    // +- 25.0): the latest end on which three leads agreed passed over the late ends that only two
    // or three leads with a low or late T wave show, 50-150 ms after the others. Fed the twelve
    // leads' own marks, that vote lay -17.8 +- 27.1 from the outer marks (odd -20.5 +- 30.5), so no
    // per-lead end alone brought the odd half's spread under 30 ms. The T wave of the whole heart
    // ends with the latest lead's; the global end is now the second latest lead end, so that one
    // stray lead does not set it. Two faults of the lead T scan ended a lead's T wave on its
    // ascending limb: after a depressed ST segment the detail is largest at the T window's first
    // sample (the flattened QRS stepping onto the ST level) and the wave was delineated on the ST
    // segment; and a lead whose descent lies beyond the scan's reach (the composite T end) showed
    // its ascent only, the end walk stopping just after it. The main extremum is now taken after
    // that decaying tail, and such a lead ends on its descending limb, before the next P wave can
    // start. In 15 unpaced records 22 lead ends moved, 16 of them nearer the lead's own mark of
    // the first beat (57 aVF -176 -> -1 ms, III -107 -> +5, V5 -149 -> -9; 55 I -136 -> -8; 1 aVF
    // -169 -> -32; 39 V3 -244 -> +32; 44 II -83 -> -12) and six farther (69 V1 +19 -> +106, 80 V6
    // -10 -> +59, 97 aVF +22 -> +73, 37 V2 +48 -> +72; 29 II and aVR, whose later beats lead II
    // marks 110-150 ms after the first, where the end now lies).
    // Outer T end now -17.1 +- 26.7 (odd -19.0 +- 28.7, even -15.2 +- 24.6; record 57 -81 -> +3,
    // 29 -106 -> -35, 55 -97 -> -51, 97 -13 -> +20), the per-record QT -30.8 +- 39.7 -> -27.7 +-
    // 36.0; Chapman did not move (nor its 18 long-QT statements). Against the marks voted by the
    // former three-lead rule the end is +1.1 +- 17.0 (was -2.0 +- 14.2; odd +2.0 +- 20.7, even
    // +0.3 +- 12.2): the second latest end follows the late leads, which that rule leaves out, so
    // its spread floor rises from 15 to 17.5 ms. Against the second latest marks (the guarded
    // reference, the new rule applied to the marks) it is -4.3 +- 20.3 (was -7.4 +- 19.8).
    // Remaining large record errors: 35 (atrial flutter: V1 is marked to the end of the flutter
    // wave on the T wave, 80 ms after ten leads that agree), 29 (lead II alone marked 110-150 ms
    // past the others, over a late low wave that III and aVF show unmarked), 61 (a negative T wave
    // with a low positive after-wave, marked into it in five leads and not in the others), 84 and
    // 22 (one or two low T waves marked 50-90 ms late). Tried and not taken: the three-lead vote's
    // latest agreeing end instead of the second (outer -17.3 +- 29.8, odd -21.9 +- 33.3) made three
    // more long-QT statements on Chapman (18 -> 21, unlabelled there); the descent allowed on to
    // 200 ms before the next QRS missed a first-degree block on Chapman (a tachycardia whose P wave
    // sits on the T wave: PR 222 -> 209 ms); an area (trapezium) end on every lead's last slope, or
    // a walk down the limb to the isoelectric line, put the ends 10-20 ms after the leads' own marks
    // and widened the spread (voted SD 14 -> 16-31).
    // The QRS onset of ventricular-paced beats is their pulse (moved into the median beat), where
    // the onset found by the slope thresholds lay after it or at most 20 ms before it. In record 93
    // (biventricular pacing, most spikes found on no lead and left in the median) the slow first
    // 40 ms of the complex stayed under the composite's thresholds: onset +37.6 -> -11.4 ms, QRS
    // 167 -> 216 ms (marks 220), QT 490 -> 539 (568). In 90 the recorder's flat hold ahead of each
    // spike moved the onset 18 ms before the pulse: -13.5 -> +4.5. 74 +15.8 -> -5.2, 45 +15.5 ->
    // +7.5, 34 -7.8 -> -2.8; in record 8 the cardiologists mark 8-10 ms after the spike, where the
    // onset already lay: -2.1 -> -9.1. The marks of the paced beats lie from 6 ms before to 19 ms
    // after the spike (the evoked complex's latency). Outer QRS onset +8.3 +- 9.4 -> +7.7 +- 8.9
    // (odd records +9.2 +- 9.7 -> +8.2 +- 9.2, even +7.4 +- 9.0 -> +7.3 +- 8.7), voted +2.7 +- 7.6
    // -> +2.1 +- 7.5; no unpaced record moved and Chapman did not move.
    const Score& outer = scores[0];
    const double outerLimits[kBoundaries] = {12.5, 7.5, 9, 10, 20};
    const double outerSpreads[kBoundaries] = {17, 14, 9.5, 12.5, 27.5};
    floors(outer, "outer", outerLimits, outerSpreads);
    const double votedLimits[kBoundaries] = {2, 3, 3.5, 2.5, 2};
    const double votedSpreads[kBoundaries] = {10.5, 11, 8, 9.5, 17.5};
    floors(scores[3], "voted", votedLimits, votedSpreads);
    EXPECT_GT(outer.all[kQrsOn].n, 800);
    // The QT of each record against the marks' (earliest QRS onset to the latest T end). In paced
    // record 74 the detector took the paced complexes' T waves for beats: the RR was halved, the T
    // window counted from it closed on the T wave's upstroke and the QT came out 240 ms against
    // 476. Those detections are now dropped in paced recordings: QT 457, the per-record QT against
    // the outer marks from -27.7 +- 36.0 to -25.6 +- 29.2 ms (the even records -25.9 +- 36.3 ->
    // -21.6 +- 19.9; 74 is even), 8 more T ends matched.
    // In record 45 (atrial and ventricular pacing) no pulse was found: its ventricular spikes lie
    // across lead II (I and III show them with opposite signs) and of II, V1 and V6 only V1 shows
    // them. The rhythm was read as atrial fibrillation with rapid response (82101), the atrial
    // spikes were taken for beats and the QT came out 281 ms against 486. Lead I now confirms a
    // spike: the ventricular pulses are found, the atrial-spike detections before the paced
    // complexes are dropped, QT 466 ms and demand pacing (8709). The per-record QT against the
    // outer marks -25.6 +- 29.2 -> -23.7 +- 22.8 (odd records -29.6 +- 36.0 -> -25.8 +- 25.4), 4
    // more T ends matched. Its QRS onset is +15.5 ms (was +5.9) over 6 matched beats instead of 8:
    // the atrial spikes, 10 ms wide at the recording's 500 Hz, stay under the pulse detector's
    // floor and are not blanked. No unpaced record of LUDB or Chapman moved.
    // The paced QRS onset at the pulse: per-record QT against the outer marks -23.7 +- 22.8 ->
    // -23.1 +- 22.2, against the voted marks -1.4 +- 15.7 -> -0.8 +- 15.3.
    EXPECT_LE(outer.qt.Sd(), 23.0);
    EXPECT_LE(scores[3].qt.Sd(), 16.0);
    // Record 95 (paced, then its own rhythm) is analysed since the three analysis leads agree on
    // its dominant beats: the paced ones. Its fusion beat and its five own beats are no dominant
    // beats, so their waves have no boundary to be paired with: the T ends of the fusion beat and
    // of four own beats (the last one's T wave is not marked) are unmatched, 16 -> 21.
    EXPECT_LE(outer.unmatched[kTOff], 22);
    // The PR interval of each record against the marks' (earliest P onset to earliest QRS onset):
    // the outer reference's PR is 210 ms or more in about as many records as are labelled with a
    // first-degree block, unlike its QRS duration, so the PR is held to it (and to the voted marks').
    EXPECT_LE(std::fabs(outer.pr.Mean()), 5.0);
    EXPECT_LE(outer.pr.Sd(), 13.5);
    EXPECT_LE(std::fabs(scores[3].pr.Mean()), 1.0);
    EXPECT_LE(scores[3].pr.Sd(), 8.5);
    // The measured QRS duration is the one the conduction statements judge: a QRS of 120 ms or
    // more in about as many records as the cardiologists found a wide-QRS block in. The outer
    // reference is not that measure: its QRS is 120 ms or more in 58 of the 92 unpaced records
    // (independent marks on twelve leads scatter, and their extremes lie outside the complex), and
    // boundaries moved onto it would call an intraventricular block on half of all records.
    // Nineteen records measure 120 ms or more (seven of the nine labelled): records 59 (a labelled
    // nonspecific block, 107 -> 120 ms) and 26 (an anterior scar, 118 -> 121 ms against an outer
    // reference of 136) crossed when the quiet leads' QRS ends moved onto their return to baseline.
    EXPECT_LE(wideMeasured, 2 * static_cast<int>(wideLabelled.size()) + 1);
    EXPECT_GE(2 * wideLabelledMeasuredWide, static_cast<int>(wideLabelled.size()));
    EXPECT_EQ(refused, 0);
}
