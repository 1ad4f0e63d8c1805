// Periodic ST measurement of the monitor (working mode 8).
#include "StMeasure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace watch {

namespace {

// Turns a 7500-sample window of eight leads into twelve median beats and twelve ST values. Run
// picks the most frequent template, filters the leads into a measurement and an alignment signal,
// finds a shift for each beat and lead, and takes medians sample by sample. Four limb leads are
// then computed from II and III. The buffers are members, so results stand only until the next Run
// and calls on one object must not overlap.
constexpr int kC = 584;  // delay of the measurement signal
constexpr int kA = 650;  // delay of the alignment signal

// High-pass: the input of W - 1 samples before minus the mean of the newest W running means of
// W inputs; every division whole-number, history zero at the first sample.
void HighPass(const int32_t* x, int32_t* y, int n, int W, std::vector<int64_t>& ringIn, std::vector<int64_t>& ringMean)
{
    // Slot i % W still holds the value from W samples ago, so each sum needs one subtraction and
    // one addition. The mean of means spans 2W - 1 inputs centred W - 1 samples back, hence the
    // delayed input. y must not be x, since earlier inputs are read again after their outputs are
    // written.
    ringIn.assign(W, 0);
    ringMean.assign(W, 0);
    int64_t sumIn = 0, sumMean = 0;
    for (int i = 0; i < n; ++i) {
        const int k = i % W;
        sumIn += x[i] - ringIn[k];
        ringIn[k] = x[i];
        const int64_t mean = sumIn / W;
        sumMean += mean - ringMean[k];
        ringMean[k] = mean;
        const int64_t delayed = i >= W - 1 ? x[i - (W - 1)] : 0;
        y[i] = static_cast<int32_t>(delayed - sumMean / W);
    }
}

// Low-pass: the mean of the newest W running means of W inputs.
void LowPass(const int32_t* x, int32_t* y, int n, int W, std::vector<int64_t>& ringIn, std::vector<int64_t>& ringMean)
{
    ringIn.assign(W, 0);
    ringMean.assign(W, 0);
    int64_t sumIn = 0, sumMean = 0;
    for (int i = 0; i < n; ++i) {
        const int k = i % W;
        sumIn += x[i] - ringIn[k];
        ringIn[k] = x[i];
        const int64_t mean = sumIn / W;
        sumMean += mean - ringMean[k];
        ringMean[k] = mean;
        y[i] = static_cast<int32_t>(sumMean / W);
    }
}

int32_t LowerMedian(int32_t* v, int n)
{
    // Reorders v, so callers pass copies; n must be at least 1. For n = 4 the result is v[1].
    std::sort(v, v + n);
    return v[(n - 1) / 2];
}

}  // namespace

StMeasure::StMeasure()
    : median_(12 * kFrame, 0), meas_(8 * kWindow, 0), align_(8 * kWindow, 0), work_(kWindow, 0), ringA_(600),
      ringB_(600)
{
}

bool StMeasure::Run(const int32_t* const leads[8], const StBeat* beats, int beatCount, int gain, int isoMs, int stMs,
                    int gainShift)
{
    // Cleared before the checks, and every failing return precedes the first write, so a failure
    // leaves zeros.
    std::fill(median_.begin(), median_.end(), 0);
    std::memset(st_, 0, sizeof st_);
    // Frame indices at 500 samples a second with R at 250: isoMs 80 gives 210, stMs 128 gives 314.
    const int Ii = static_cast<int>(250 - isoMs * 500 * 0.001);
    const int Is = static_cast<int>(stMs * 500 * 0.001 + 250);
    if (Ii < 0 || Ii >= kFrame || Is < 0 || Is >= kFrame || gain <= 0) return false;

    // 1. Dominant template; a learning classifier fails the measurement.
    int counts[9] = {};
    for (int j = 0; j < beatCount; ++j) {
        if (beats[j].code == 30) return false;
        if (beats[j].code == 1 && beats[j].p >= 250 && beats[j].templ >= 1 && beats[j].templ <= 8)
            ++counts[beats[j].templ];
    }
    // A tie goes to the lower template number. With nothing counted w stays 1 and the reference
    // search below fails.
    int w = 1;
    for (int t = 2; t <= 8; ++t)
        if (counts[t] > counts[w]) w = t;
    // 2. Reference beat; it must leave room for its alignment window.
    int ref = -1;
    for (int j = 0; j < beatCount && ref < 0; ++j)
        if (beats[j].code == 1 && beats[j].templ == w && beats[j].p >= 250) ref = j;
    // At p = 6750 the furthest alignment sample read is 6750 + 550 + 129 + 29 = 7458, still inside
    // the window.
    if (ref < 0 || beats[ref].p > 6750) return false;

    // 3. Filters; 4. lead check.
    bool kept[8] = {};
    int K = 0;
    for (int L = 0; L < 8; ++L) {
        int32_t* meas = meas_.data() + static_cast<std::size_t>(L) * kWindow;
        int32_t* align = align_.data() + static_cast<std::size_t>(L) * kWindow;
        HighPass(leads[L], work_.data(), kWindow, 580, ringA_, ringB_);
        LowPass(work_.data(), meas, kWindow, 4, ringA_, ringB_);
        // The alignment signal is filtered from the measurement signal, so it carries the delay of
        // both filter pairs.
        HighPass(meas, work_.data(), kWindow, 58, ringA_, ringB_);
        LowPass(work_.data(), align, kWindow, 8, ringA_, ringB_);
        kept[L] = !(meas[kC + Ii] == 0 && meas[kC + Ii + 1] == 0 && meas[kC + Is - 1] == 0 && meas[kC + Is] == 0);
        if (kept[L]) ++K;
    }
    if (K == 0) return false;

    // 5. Alignment of the beats of the dominant template against the reference beat.
    int aligned[15];
    int nAligned = 0;
    // Starts at the reference, which becomes beat 0; as beats come oldest first, p >= 250 needs no
    // second test.
    for (int j = ref; j < beatCount && nAligned < 15; ++j)
        if (beats[j].code == 1 && beats[j].templ == w && beats[j].p <= 6750) aligned[nAligned++] = j;
    int lag[15][8] = {};
    for (int L = 0; L < 8; ++L) {
        if (!kept[L]) continue;
        const int32_t* align = align_.data() + static_cast<std::size_t>(L) * kWindow;
        const int32_t* r = align + beats[ref].p + kA - 100;
        for (int b = 0; b < nAligned; ++b) {
            const int32_t* x = align + beats[aligned[b]].p + kA - 100;
            int64_t best = -1, largest = 0;
            int bestShift = -30;
            for (int s = -30; s <= 29; ++s) {
                int64_t sum = 0;
                for (int t = 70; t <= 129; ++t) sum += std::llabs(static_cast<int64_t>(r[t]) - x[t + s]);
                // Strictly smaller, so equal sums keep the most negative shift.
                if (best < 0 || sum < best) {
                    best = sum;
                    bestShift = s;
                }
                largest = std::max(largest, sum);
            }
            // If no shift gives a sum of 200 or more, the signals hold too little to align on and
            // the lag is set to -30.
            lag[b][L] = largest < 200 ? -30 : bestShift;
        }
    }
    // 6. Lag agreement across the kept leads.
    for (int b = 0; b < nAligned; ++b) {
        int32_t v[8];
        int n = 0;
        for (int L = 0; L < 8; ++L)
            if (kept[L]) v[n++] = lag[b][L];
        std::sort(v, v + n);
        // Takes an element at or below the middle: v[3] of eight leads, v[0] of two. Lags within 2
        // samples of it stay as they are.
        const int m = n >= 2 ? v[n / 2 - 1] : v[0];
        for (int L = 0; L < 8; ++L)
            if (kept[L] && std::abs(lag[b][L] - m) > 2) lag[b][L] = m;
    }

    // 7. Median beats of the kept leads.
    static constexpr int kPlace[8] = {1, 2, 6, 7, 8, 9, 10, 11};
    for (int L = 0; L < 8; ++L) {
        if (!kept[L]) continue;
        const int32_t* meas = meas_.data() + static_cast<std::size_t>(L) * kWindow;
        const int32_t* x[15];
        int n = 0;
        for (int b = 0; b < nAligned; ++b) {
            const int start = beats[aligned[b]].p - lag[b][L];
            // Keeps the whole 500-sample copy inside the window: start 6599 passes, 6600 is left
            // out.
            if (start + 250 + 650 < kWindow) x[n++] = meas + start + kC - 250;
        }
        int32_t* out = median_.data() + static_cast<std::size_t>(kPlace[L]) * kFrame;
        if (n == 0) continue;
        int32_t vi[15], vs[15];
        for (int k = 0; k < n; ++k) {
            vi[k] = x[k][Ii];
            vs[k] = x[k][Is];
        }
        const int64_t Mi = LowerMedian(vi, n), Ms = LowerMedian(vs, n);
        const int32_t* keep[15];
        int nk = 0;
        // Reads x again because LowerMedian has sorted vi and vs out of beat order. A beat must be
        // within a quarter of gain at both points: with gain 200, a difference of 50 stays and 51
        // goes.
        for (int k = 0; k < n; ++k)
            if (!(100 * std::llabs(x[k][Ii] - Mi) > 25LL * gain || 100 * std::llabs(x[k][Is] - Ms) > 25LL * gain))
                keep[nk++] = x[k];
        for (int t = 0; t < kFrame; ++t) {
            // The two medians can come from different beats, so possibly no beat is near both; the
            // first usable beat then stands in.
            if (nk == 0) {
                out[t] = x[0][t];
                continue;
            }
            int32_t v[15];
            for (int k = 0; k < nk; ++k) v[k] = keep[k][t];
            out[t] = LowerMedian(v, nk);
        }
    }

    // 8. Derived limb leads from II and III.
    int32_t* lead[12];
    for (int k = 0; k < 12; ++k) lead[k] = median_.data() + static_cast<std::size_t>(k) * kFrame;
    for (int t = 0; t < kFrame; ++t) {
        const int32_t ii = lead[1][t], iii = lead[2][t];
        const int32_t i = ii - iii;
        lead[0][t] = i;
        // The shift rounds down, also for negative sums: -3 >> 1 is -2.
        lead[3][t] = -((i + ii) >> 1);
        lead[4][t] = i - (ii >> 1);
        lead[5][t] = ii - (i >> 1);
    }
    // 9. ST values; the limb leads' values recomputed from II and III.
    for (int k = 0; k < 12; ++k)
        st_[k] = static_cast<int32_t>((static_cast<int64_t>(lead[k][Is]) - lead[k][Ii]) * 100 / gain) * 10;
    const int32_t stI = st_[1] - st_[2];
    st_[0] = stI;
    st_[3] = -((stI + st_[1]) >> 1);
    st_[4] = stI - (st_[1] >> 1);
    st_[5] = st_[1] - (stI >> 1);
    // 10. Back to the caller's scale.
    for (int32_t& v : median_) v *= (1 << gainShift);
    // Only the medians are scaled back; dividing by gain already took the scale out of the ST
    // values.
    return true;
}

}  // namespace watch
