// The atrial-cycle measurements of AtrialCycleEvidence.h, taken from the analysis state.
#include "AtrialCycleEvidence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RestState.h"

namespace ecginterp {

namespace {

constexpr int kEvidenceRate = 250;  // Hz of the atrial signal
constexpr int kEvidenceMax = kMaxWindowSamples * kEvidenceRate / 1000 + 2;
constexpr int kEvidenceTemplate = 600 * kEvidenceRate / 1000;  // 600 ms
constexpr int kEvidenceLeadIndex[kAtrialEvidenceLeads] = {1, 2, 5, 6};

float gEvidenceResidual[kEvidenceMax];
float gEvidenceFiltered[kEvidenceMax];
uint8_t gEvidenceMask[kEvidenceMax];
float gEvidenceTemplate[kEvidenceTemplate];
int gEvidenceQrs[kBeatSlots];
bool gEvidenceDominant[kBeatSlots];

// QRS positions (full rate) and whether each is of the dominant type; the first QRS of the window
// has no beat record and counts as dominant when the one after it is.
int EvidenceBeats()
{
    const RestState& s = State();
    const int n = std::clamp(s.qrsCount, 0, std::min(kBeatSlots - 1, kQrsSlots - 1));
    for (int i = 0; i < n; ++i) {
        gEvidenceQrs[i] = s.qrsList[i + 1];
        const int record = std::max(i - 1, 0);
        gEvidenceDominant[i] = record < kBeatSlots && s.beatSeq[0][record].type == 1;
    }
    return n;
}

// The lead at 250 Hz with the dominant beats' average QRS-T (from 100 ms before to 500 ms after
// each QRS, cut 100 ms before the next) taken away; the QRS itself (60 ms each side) and every
// beat of another type are masked.
int EvidenceResidual(int lead, int beats)
{
    const RestState& s = State();
    const int rate = s.settings.rate;
    const int step = std::max(rate / kEvidenceRate, 1);
    const int m = std::min(s.settings.windowSamples / step, kEvidenceMax);
    for (int i = 0; i < m; ++i) {
        long sum = 0;
        for (int j = 0; j < step; ++j) sum += s.signal[lead][i * step + j];
        gEvidenceResidual[i] = static_cast<float>(sum) / step;
        gEvidenceMask[i] = 0;
    }
    const int before = 100 * kEvidenceRate / 1000;
    std::fill(gEvidenceTemplate, gEvidenceTemplate + kEvidenceTemplate, 0.0f);
    int used = 0;
    for (int k = 0; k < beats; ++k) {
        const int q = gEvidenceQrs[k] / step;
        if (!gEvidenceDominant[k] || q - before < 0 || q - before + kEvidenceTemplate > m) continue;
        for (int t = 0; t < kEvidenceTemplate; ++t) gEvidenceTemplate[t] += gEvidenceResidual[q - before + t];
        ++used;
    }
    if (used == 0) return 0;
    for (float& v : gEvidenceTemplate) v /= used;
    const int blank = 60 * kEvidenceRate / 1000;
    for (int k = 0; k < beats; ++k) {
        const int q = gEvidenceQrs[k] / step;
        const int next = k + 1 < beats ? gEvidenceQrs[k + 1] / step - before : m;
        const int from = std::max(q - before, 0), to = std::min({q - before + kEvidenceTemplate, next, m});
        for (int i = from; i < to; ++i) {
            if (gEvidenceDominant[k]) {
                gEvidenceResidual[i] -= gEvidenceTemplate[i - (q - before)];
            } else {
                gEvidenceMask[i] = 1;
            }
        }
        for (int i = std::max(q - blank, 0); i < std::min(q + blank, m); ++i) gEvidenceMask[i] = 1;
    }
    return m;
}

// Band of the atrial waves: a 12 ms moving average less a 124 ms one.
void EvidenceBand(int m)
{
    static double sums[kEvidenceMax + 1];
    const int shortHalf = 10 * kEvidenceRate / 1000 / 2 + 1, longHalf = 120 * kEvidenceRate / 1000 / 2;
    sums[0] = 0;
    for (int i = 0; i < m; ++i) sums[i + 1] = sums[i] + (gEvidenceMask[i] ? 0.0f : gEvidenceResidual[i]);
    for (int i = 0; i < m; ++i) gEvidenceResidual[i] = gEvidenceMask[i] ? 0.0f : gEvidenceResidual[i];
    const auto mean = [m](int from, int to) {  // [from, to] clamped to the window
        from = std::max(from, 0);
        to = std::min(to, m - 1);
        return (sums[to + 1] - sums[from]) / (to - from + 1);
    };
    for (int i = 0; i < m; ++i) {
        const double quick = mean(i - shortHalf + 1, i + shortHalf - 1), slow = mean(i - longHalf, i + longHalf);
        gEvidenceFiltered[i] = static_cast<float>(quick - slow);
    }
}

// The atrial cycle of 180 to 350 ms to whose multiples (k >= 2) the most RR intervals fit within
// 20 ms; ties go to the smaller residual.
void EvidenceRrFit(int beats, AtrialCycleEvidence* out)
{
    const int rate = State().settings.rate;
    int rr[kBeatSlots];
    int n = 0;
    for (int k = 1; k < beats; ++k) rr[n++] = (gEvidenceQrs[k] - gEvidenceQrs[k - 1]) * 1000 / rate;
    out->rrCount = n;
    out->rrFitted = out->rrCycleMs = out->rrMultiples = out->rrRmsMs = 0;
    double bestSq = 0;
    for (int c2 = 360; c2 <= 700; ++c2) {  // half-millisecond steps
        const double c = c2 / 2.0;
        int fitted = 0, lowK = 99, highK = 0;
        double sq = 0;
        for (int i = 0; i < n; ++i) {
            const int k = static_cast<int>(std::lround(rr[i] / c));
            const double e = rr[i] - k * c;
            if (k >= 2 && std::abs(e) <= 20.0) {
                ++fitted;
                sq += e * e;
                lowK = std::min(lowK, k);
                highK = std::max(highK, k);
            }
        }
        if (fitted > out->rrFitted || (fitted == out->rrFitted && fitted > 0 && sq < bestSq)) {
            out->rrFitted = fitted;
            out->rrCycleMs = static_cast<int32_t>(c);
            out->rrMultiples = highK - lowK + 1;
            bestSq = sq;
            out->rrRmsMs = static_cast<int32_t>(std::sqrt(sq / fitted));
        }
    }
    out->rrRepeated = 0;
    for (int i = 0; i < n; ++i) {
        bool repeated = false;
        for (int j = 0; j < n && !repeated; ++j) repeated = j != i && 50 * std::abs(rr[i] - rr[j]) <= rr[i];
        out->rrRepeated += repeated ? 1 : 0;
    }
}

// Skewness of the 16 ms slope and the share of flat slope, over unmasked stretches.
void EvidenceShape(int m, int32_t* skew, int32_t* flat)
{
    static float slope[kEvidenceMax];
    static float sorted[kEvidenceMax];
    const int span = 2;
    int n = 0;
    double s2 = 0, s3 = 0;
    for (int i = span; i + span < m; ++i) {
        bool masked = false;
        for (int j = i - span; j <= i + span; ++j) masked = masked || gEvidenceMask[j];
        if (masked) continue;
        const float d = gEvidenceResidual[i + span] - gEvidenceResidual[i - span];
        slope[n++] = d;
        s2 += static_cast<double>(d) * d;
        s3 += static_cast<double>(d) * d * d;
    }
    *skew = *flat = 0;
    if (n < 50 || s2 <= 0) return;
    const double var = s2 / n;
    *skew = static_cast<int32_t>(1000 * (s3 / n) / std::pow(var, 1.5));
    for (int i = 0; i < n; ++i) sorted[i] = std::abs(slope[i]);
    std::nth_element(sorted, sorted + n * 95 / 100, sorted + n);
    const float limit = sorted[n * 95 / 100] / 10;
    int under = 0;
    for (int i = 0; i < n; ++i) under += std::abs(slope[i]) < limit ? 1 : 0;
    *flat = under * 1000 / n;
}

constexpr int kEvidenceCombLags = 2000 * kEvidenceRate / 1000 + 2;
float gEvidenceLong[kAtrialEvidenceLeads][kEvidenceCombLags];

// Normalized autocorrelation for every lag up to 2 s (pairs with a masked sample skipped).
void EvidenceLongCurve(int m, float* curve)
{
    for (int lag = 0; lag < kEvidenceCombLags; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i + lag < m; ++i) {
            if (gEvidenceMask[i] || gEvidenceMask[i + lag]) continue;
            const double x = gEvidenceFiltered[i], y = gEvidenceFiltered[i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        curve[lag] = (xx > 0 && yy > 0) ? static_cast<float>(xy / std::sqrt(xx * yy)) : 0.0f;
    }
}

// Highest local maximum of the autocorrelation curve for lags 150..410 ms.
void EvidenceCycleOfLead(const float* curve, int32_t* lagMs, int32_t* peak)
{
    const int minLag = 150 * kEvidenceRate / 1000, maxLag = 410 * kEvidenceRate / 1000;
    *lagMs = 0;
    *peak = 0;
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        if (curve[lag] >= curve[lag - 1] && curve[lag] >= curve[lag + 1] && 1000 * curve[lag] > *peak) {
            *peak = static_cast<int32_t>(1000 * curve[lag]);
            *lagMs = lag * 1000 / kEvidenceRate;
        }
    }
}

// Mean of the curve at the lags k * cycle (each the best of three neighbouring lags) up to the span.
float EvidenceComb(const float* curve, double cycleMs, double spanMs = 2000.0)
{
    double sum = 0;
    int n = 0;
    for (int k = 1; k * cycleMs <= spanMs - 8; ++k) {
        const int at = static_cast<int>(std::lround(k * cycleMs * kEvidenceRate / 1000));
        sum += std::max({curve[at - 1], curve[at], curve[at + 1]});
        ++n;
    }
    return n ? static_cast<float>(sum / n) : 0.0f;
}

// The cycle of 176 to 350 ms whose combs summed over the four leads are highest, and each lead's
// own best cycle of 140 to 350 ms over lags up to 1 s.
void EvidenceSharedCycle(AtrialCycleEvidence* out)
{
    float best = -1;
    for (int c2 = 352; c2 <= 700; ++c2) {
        float sum = 0;
        for (int k = 0; k < kAtrialEvidenceLeads; ++k) sum += EvidenceComb(gEvidenceLong[k], c2 / 2.0);
        if (sum > best) {
            best = sum;
            out->combCycleMs = c2 / 2;
        }
    }
    out->comb = static_cast<int32_t>(1000 * best / kAtrialEvidenceLeads);
    for (int k = 0; k < kAtrialEvidenceLeads; ++k) {
        out->combOfLead[k] = static_cast<int32_t>(1000 * EvidenceComb(gEvidenceLong[k], out->combCycleMs));
        float own = -1;
        for (int c2 = 280; c2 <= 700; ++c2) {
            const float v = EvidenceComb(gEvidenceLong[k], c2 / 2.0, 1000.0);
            if (v > own) {
                own = v;
                out->ownCycleMs[k] = c2 / 2;
            }
        }
        out->ownComb[k] = static_cast<int32_t>(1000 * own);
    }
}

// Dominant frequency (0.1 Hz) of a power spectrum in 3-10 Hz and the share (per mille) of the
// power from `from` to 20 Hz within 0.6 Hz of it and (with `harmonic`) of its second harmonic.
void EvidencePeak(const double* power, int from, bool harmonic, int32_t* df, int32_t* share)
{
    int best = 30;
    for (int b = 30; b <= 100; ++b) {
        if (power[b] > power[best]) best = b;
    }
    double total = 0, near = 0;
    for (int b = from; b <= 200; ++b) {
        total += power[b];
        if (std::abs(b - best) <= 6 || (harmonic && std::abs(b - 2 * best) <= 6)) near += power[b];
    }
    *df = best;
    *share = total > 0 ? static_cast<int32_t>(1000 * near / total) : 0;
}

// The band's spectrum in 0.1 Hz steps up to 25 Hz: the cosine transform of a lead's autocorrelation
// curve under a Hann lag window of 2 s, and the same with the response of the band filter (a 3-sample
// moving average less a 31-sample one) divided out.
void EvidenceSpectrum(const float* curve, int lead, AtrialCycleEvidence* out)
{
    constexpr int kBins = 251;
    double power[kBins], raw[kBins];
    const int lags = kEvidenceCombLags - 2;
    for (int b = 0; b < kBins; ++b) {
        const double w = 2 * M_PI * (b / 10.0) / kEvidenceRate;
        double sum = curve[0];
        for (int lag = 1; lag < lags; ++lag) sum += (1 + std::cos(M_PI * lag / lags)) * curve[lag] * std::cos(w * lag);
        power[b] = std::max(sum, 0.0);
        const auto average = [&](int n) { return b == 0 ? 1.0 : std::sin(n * w / 2) / (n * std::sin(w / 2)); };
        const double h = average(3) - average(31);
        raw[b] = h * h > 1e-3 ? power[b] / (h * h) : 0;
    }
    int32_t unused = 0;
    EvidencePeak(power, 20, true, &out->dfTenthHz[lead], &out->organisation[lead]);
    EvidencePeak(power, 20, false, &unused, &out->concentration[lead]);
    EvidencePeak(raw, 30, true, &out->dfRawTenthHz[lead], &out->rawOrganisation[lead]);
}

}  // namespace

void MeasureAtrialCycleEvidence(AtrialCycleEvidence* out)
{
    *out = AtrialCycleEvidence{};
    if (State().settings.rate <= 0) return;
    const int beats = EvidenceBeats();
    if (beats < 3) return;
    for (int k = 0; k < kAtrialEvidenceLeads; ++k) {
        const int m = EvidenceResidual(kEvidenceLeadIndex[k], beats);
        if (m == 0) continue;
        EvidenceBand(m);
        EvidenceLongCurve(m, gEvidenceLong[k]);
        EvidenceCycleOfLead(gEvidenceLong[k], &out->lagMs[k], &out->peak[k]);
        EvidenceShape(m, &out->slopeSkew[k], &out->flat[k]);
        EvidenceSpectrum(gEvidenceLong[k], k, out);
    }
    EvidenceRrFit(beats, out);
    EvidenceSharedCycle(out);
}

}  // namespace ecginterp
