// Dominant beats, beat alignment and the per-lead median beats: the beat sequence's type words,
// the windows of the dominant beats aligned against a reference beat, the check that the eight
// independent leads agree, the median RR and the median beat of every lead.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kIndependentLeads[8] = {0, 1, 6, 7, 8, 9, 10, 11};  // I, II, V1 .. V6

bool MedianIsDerivedLimbLead(int lead)
{
    return lead >= 2 && lead <= 5;
}

int MedianAbs(int v)
{
    return v < 0 ? -v : v;
}

bool IsDominant(int beat)
{
    const RestState& s = State();
    for (int lead = 0; lead < kAnalysisLeads; ++lead) {
        if (s.beatLabels[lead][beat] != s.dominantTemplate[lead]) {
            return false;
        }
    }
    return true;
}

// 1500 samples of x from `start`; positions outside the analysed window read as 0.
void CutWindow(const int16_t* x, int n, int start, int16_t* out)
{
    // out[k] = x[start + k] for the k with 0 <= start + k < n.
    const int from = std::clamp(-start, 0, kMedianSamples);
    const int to = std::clamp(n - start, from, kMedianSamples);
    std::fill(out, out + from, int16_t{0});
    if (to > from) std::copy(x + (start + from), x + (start + to), out + from);
    std::fill(out + to, out + kMedianSamples, int16_t{0});
}

// The collected window of the reference beat. The reference is a beat number; the windows are
// numbered in collection order, so the window is looked up by the beat it was cut from.
int MedianCollectedIndexOf(int beat)
{
    const RestState& s = State();
    for (int j = 0; j < s.collectedCount; ++j) {
        if (s.collectedBeat[j] == beat) {
            return j;
        }
    }
    return 0;
}

void AlignLead(int lead, int referenceBeat)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int F = 4 * dc.d500;
    const int from = F + (s.pacingIndicator ? dc.D60 : 0);
    const int16_t* reference = s.collected[MedianCollectedIndexOf(referenceBeat)];
    for (int j = 0; j < s.collectedCount; ++j) {
        s.alignShift[lead][j] = AlignBeat(reference + from, s.collected[j] + from, 12 * dc.D10, dc.D60, dc.D60);
    }
}

void CollectLead(int lead)
{
    RestState& s = State();
    const int F = 4 * s.dc.d500;
    const int n = s.settings.windowSamples;
    s.collectedCount = 0;
    for (int b = 1; b < s.qrsCount && b < kBeatSlots; ++b) {
        if (!IsDominant(b)) {
            continue;
        }
        const int j = s.collectedCount++;
        CutWindow(s.lowPass[lead], n, s.qrsList[b + 1] - F, s.collected[j]);
        s.collectedBeat[j] = b;
        s.collectedRr[j] = static_cast<int16_t>(s.qrsList[b + 1] - s.qrsList[b]);
    }
}

}  // namespace

void SelectInColumns(int16_t (*rows)[kColumnLanes], int count, int rank)
{
    // Batcher's odd-even merge sort over the next power of two of rows, as if the rows past
    // `count` held the largest value. A compare-exchange with such a row would leave both rows as
    // they are, so it is left out, and so is every one after which neither of its rows reaches
    // row `rank` any more. Each compare-exchange works on whole rows: the columns are sorted side
    // by side.
    count = std::min(count, kColumnLanes);  // the rows there are
    if (count <= 1 || rank < 0 || rank >= count) return;
    struct Exchange {
        int8_t lo, hi;
    };
    // The exchanges depend on count and rank only: those of the last call are kept (the median
    // beat selects the same rank over every block of its samples).
    static Exchange exchanges[kColumnLanes * 9];  // a network of 64 rows has 543
    static int cachedCount = 0, cachedRank = -1, kept = 0, total = 0;
    if (count != cachedCount || rank != cachedRank) {
        int size = 1;
        while (size < count) size *= 2;
        total = 0;
        for (int shift = 1; (1 << (shift - 1)) < size; ++shift) {
            // Merges of sorted runs of p = 2^(shift-1) rows into runs of 2p = 2^shift.
            const int p = 1 << (shift - 1);
            for (int k = p; k >= 1; k /= 2) {
                for (int j = k & (p - 1); j + k < size; j += 2 * k) {
                    for (int i = 0; i < k && i + j + k < count; ++i) {
                        if ((i + j) >> shift == (i + j + k) >> shift) {
                            exchanges[total++] = {static_cast<int8_t>(i + j), static_cast<int8_t>(i + j + k)};
                        }
                    }
                }
            }
        }
        bool reaches[kColumnLanes] = {};
        reaches[rank] = true;
        kept = total;
        for (int e = total - 1; e >= 0; --e) {
            const Exchange x = exchanges[e];
            if (reaches[x.lo] || reaches[x.hi]) {
                reaches[x.lo] = reaches[x.hi] = true;
                exchanges[--kept] = x;
            }
        }
        cachedCount = count;
        cachedRank = rank;
    }
    for (int e = kept; e < total; ++e) {
        int16_t* lo = rows[exchanges[e].lo];
        int16_t* hi = rows[exchanges[e].hi];
        for (int l = 0; l < kColumnLanes; ++l) {
            const int16_t a = lo[l], b = hi[l];
            lo[l] = a < b ? a : b;
            hi[l] = a < b ? b : a;
        }
    }
}

int32_t AlignBeat(const int16_t* a, const int16_t* b, int length, int range, int before)
{
    // a and b point at the alignment start of their windows; the cost of a shift is the sum of
    // |a[i] - b[i + shift]| over [-before, length). The shift of least cost wins, the later one on
    // a tie. The terms are never negative, so a sum that has passed the best cost so far can only
    // lose: it is given up at the next check (every block of samples, so the blocks vectorise).
    constexpr int kBlock = 32;
    const int total = length + before;
    auto costAbove = [&](int shift, int32_t bound) {
        const int16_t* x = a - before;
        const int16_t* y = b - before + shift;
        int32_t sum = 0;
        int i = 0;
        for (; i + kBlock <= total; i += kBlock) {
            for (int k = i; k < i + kBlock; ++k) sum += MedianAbs(x[k] - y[k]);
            if (bound >= 0 && sum > bound) return sum;
        }
        for (; i < total; ++i) sum += MedianAbs(x[i] - y[i]);
        return sum;
    };
    // The shifts may be tried in any order: the least cost wins and, on a tie, the later shift,
    // as a scan in order that takes every cost up to the best would choose.
    int best = -range;
    int32_t bestCost = -1;
    auto consider = [&](int shift) {
        const int32_t c = costAbove(shift, bestCost);
        if (bestCost < 0 || c < bestCost || (c == bestCost && shift > best)) {
            bestCost = c;
            best = shift;
        }
    };
    // Coarse: every 5th shift from -range, from the one nearest no shift outwards (the windows
    // are cut around detected complexes and mostly aligned already, so the first bound is tight).
    const int coarseCount = range > 0 ? (2 * range + 4) / 5 : 0;
    const int nearest = std::clamp((range + 2) / 5, 0, std::max(coarseCount - 1, 0));
    if (coarseCount > 0) consider(-range + 5 * nearest);
    for (int d = 1; d < coarseCount; ++d) {
        if (nearest + d < coarseCount) consider(-range + 5 * (nearest + d));
        if (nearest - d >= 0) consider(-range + 5 * (nearest - d));
    }
    // Fine: the eight shifts around the coarse one, whose cost is known and bounds the others.
    const int coarse = best;
    if (coarseCount == 0) bestCost = -1;
    for (int s = coarse - 4; s <= coarse + 3; ++s) {
        if (s != coarse || coarseCount == 0) consider(s);
    }
    return best;
}

bool ValidateAlignment()
{
    RestState& s = State();
    const int D10 = s.dc.D10;
    int inconsistent = 0;
    for (int j = 0; j < s.collectedCount; ++j) {
        int32_t shifts[8];
        for (int k = 0; k < 8; ++k) {
            shifts[k] = s.alignShift[kIndependentLeads[k]][j];
        }
        std::sort(shifts, shifts + 8);
        const int32_t m = shifts[3];
        int far = 0;
        for (int k = 0; k < 8; ++k) {
            int32_t& shift = s.alignShift[kIndependentLeads[k]][j];
            if (std::abs(shift - m) > 2 * D10) {
                ++far;
            }
            if (std::abs(shift - m) > D10 / 6) {
                shift = m;
            }
        }
        if (far >= 3) {
            ++inconsistent;
        }
    }
    return 2 * inconsistent <= s.collectedCount;
}

void MedianBeat(int which, int count, int16_t* out)
{
    RestState& s = State();
    auto& windows = which == 0 ? s.taken : s.takenUnblanked;
    if (count <= 0) {
        std::fill(out, out + kMedianSamples, int16_t{0});
        return;
    }
    count = std::min(count, kBeatSlots);
    // The middle value (index count / 2 of the sorted values) of every sample across the windows,
    // a block of samples at a time.
    static int16_t block[kColumnLanes][kColumnLanes];
    for (int from = 0; from < kMedianSamples; from += kColumnLanes) {
        const int lanes = std::min(kColumnLanes, kMedianSamples - from);
        for (int k = 0; k < count; ++k) {
            std::copy(windows[k] + from, windows[k] + from + lanes, block[k]);
        }
        SelectInColumns(block, count, count / 2);
        std::copy(block[count / 2], block[count / 2] + lanes, out + from);
    }
}

int FormMedianBeats()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int N = s.settings.windowSamples;
    const int leads = s.settings.leadCount;
    const int n = std::min(s.qrsCount, kBeatSlots);
    const int F = 4 * dc.d500;

    // 1. Beat sequence: type and atrial words of every beat after the first.
    int dominantRecords = 0;
    for (int b = 1; b < n; ++b) {
        const bool dominant = IsDominant(b);
        dominantRecords += dominant ? 1 : 0;
        for (int g = 0; g < kAnalysisLeads; ++g) {
            BEATSEQPAR& r = s.beatSeq[g][b - 1];
            r.type = dominant ? 1 : s.beatLabels[s.mostTemplatesLead][b] + 5;
            r.atrial = dominant ? 1 : 0;
        }
    }

    // 2.-3. Collection and alignment, lead by lead.
    int lastLead = -1;
    for (int lead = 0; lead < leads; ++lead) {
        if (MedianIsDerivedLimbLead(lead)) {
            continue;
        }
        CollectLead(lead);
        AlignLead(lead, s.referenceBeat[0]);
        lastLead = lead;
    }

    // 4. The eight independent leads must agree; one retry of the last lead against the second
    // reference beat.
    if (!ValidateAlignment()) {
        if (lastLead >= 0) {
            AlignLead(lastLead, s.referenceBeat[1]);
        }
        if (!ValidateAlignment()) {
            return 3;
        }
    }

    // 5. Median RR of the collected beats.
    if (s.collectedCount < 3) {
        return 133;
    }
    int m = s.collectedCount;
    if (m % 2 == 0) {
        --m;
    }
    int16_t rr[kBeatSlots];
    std::memcpy(rr, s.collectedRr, sizeof(int16_t) * m);
    std::sort(rr, rr + m);
    const int median = rr[(m - 1) / 2];
    if (median < rate / 10 || median > 3 * rate) {
        return 133;
    }
    s.medianRr = median;
    s.global.RrMedian = median;

    // 6. Heart rate.
    const int rrMs = median * 1000 / rate;
    s.global.HeartRate = static_cast<uint16_t>(rrMs > 0 ? 60000 / rrMs : 0);

    // 7. Mode.
    const int complexes = n;
    s.medianMode = (3 * dominantRecords < 2 * complexes - 3 || dominantRecords < 3) ? 1 : 0;

    // 8.-9. Median beat per lead, raw and low-passed (and unblanked for paced recordings).
    for (int lead = 0; lead < leads; ++lead) {
        if (MedianIsDerivedLimbLead(lead)) {
            continue;
        }
        int count = 0;
        for (int b = 1; b <= n - 2; ++b) {
            if (!IsDominant(b)) {
                continue;
            }
            if (s.medianMode == 0 && !IsDominant(b + 1)) {
                continue;
            }
            const int j = MedianCollectedIndexOf(b);
            const int start = s.qrsList[b + 1] + s.alignShift[lead][j] - F;
            CutWindow(s.signal[lead], N, start, s.taken[count]);
            if (s.pacingIndicator) {
                CutWindow(s.unblanked[lead], N, start, s.takenUnblanked[count]);
            }
            ++count;
        }
        MedianBeat(0, count, s.medianRaw[lead]);
        if (s.pacingIndicator) {
            MedianBeat(1, count, s.medianUnblanked[lead]);
        }
        std::memcpy(s.medianLowPass[lead], s.medianRaw[lead], sizeof s.medianLowPass[lead]);
        LowPassInPlace(s.medianLowPass[lead], kMedianSamples);
        std::memcpy(s.medianSmoothed[lead], s.medianLowPass[lead], sizeof s.medianSmoothed[lead]);
    }

    // 10. III, aVR, aVL, aVF of every median-beat set.
    RebuildLimbLeads(s.medianRaw[0], s.medianRaw[1], s.medianRaw[2], s.medianRaw[3], s.medianRaw[4],
                     s.medianRaw[5], kMedianSamples);
    RebuildLimbLeads(s.medianLowPass[0], s.medianLowPass[1], s.medianLowPass[2], s.medianLowPass[3],
                     s.medianLowPass[4], s.medianLowPass[5], kMedianSamples);
    RebuildLimbLeads(s.medianSmoothed[0], s.medianSmoothed[1], s.medianSmoothed[2], s.medianSmoothed[3],
                     s.medianSmoothed[4], s.medianSmoothed[5], kMedianSamples);
    if (s.pacingIndicator) {
        RebuildLimbLeads(s.medianUnblanked[0], s.medianUnblanked[1], s.medianUnblanked[2], s.medianUnblanked[3],
                         s.medianUnblanked[4], s.medianUnblanked[5], kMedianSamples);
    }
    // A limb lead rebuilt from a broken I or II is no lead: the broken leads stay silent.
    SilenceBrokenMedianLeads(s.medianRaw);
    SilenceBrokenMedianLeads(s.medianLowPass);
    SilenceBrokenMedianLeads(s.medianSmoothed);
    if (s.pacingIndicator) SilenceBrokenMedianLeads(s.medianUnblanked);
    return 0;
}

int VentricularPulseInMedian()
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    if (!s.pacingIndicator || s.pulseCount <= 0) return kNotMeasured;
    const int F = 4 * dc.d500;
    const int n = std::min(s.qrsCount, kBeatSlots);
    int at[kBeatSlots];
    int count = 0;
    // The beats that form the median beat, as the median takes them; of each, the pulse that leads
    // it, moved into the median beat by the beat's alignment on lead II.
    for (int b = 1; b <= n - 2; ++b) {
        if (!IsDominant(b) || (s.medianMode == 0 && !IsDominant(b + 1))) continue;
        const int onset = s.qrsList[b + 1];
        const int pulse = PulseLeading(onset);
        if (pulse < 0) continue;
        at[count++] = pulse - (onset + s.alignShift[1][MedianCollectedIndexOf(b)] - F);
    }
    if (count < 2) return kNotMeasured;
    std::sort(at, at + count);
    const int median = at[count / 2];
    int agreeing = 0;
    for (int k = 0; k < count; ++k) agreeing += MedianAbs(at[k] - median) <= dc.D10 ? 1 : 0;
    // A pulse that captures the ventricles stands at one interval before every complex it starts;
    // pulses scattered about the complexes (sensing failures, spikes on a spontaneous beat) do not.
    if (agreeing < 2 || 2 * agreeing <= count) return kNotMeasured;
    if (median < 0 || median >= kMedianSamples) return kNotMeasured;
    return median;
}

}  // namespace ecginterp
