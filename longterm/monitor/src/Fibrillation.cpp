// Fibrillation test: amplitude gate, block maxima, organised-rhythm rejection, baseline share,
// crossings and the spread and symmetry ratios of the first lead; baseline share of the second.
#include "Fibrillation.h"

#include <algorithm>
#include <cstdlib>

namespace watch {

namespace {

// The shift rounds down, so -3 and 0 average to -2; an odd last sample is dropped.
std::vector<int32_t> Halve(const std::vector<int32_t>& x)
{
    std::vector<int32_t> out(x.size() / 2);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = (x[2 * k] + x[2 * k + 1]) >> 1;
    return out;
}

// Troughs (sign -1) or peaks (sign +1) at level l with the spacing s.
std::vector<int32_t> Crossings(const int32_t* x, int len, int l, int s, int sign)
{
    std::vector<int32_t> values;
    int previousBegin = 0;
    int i = 0;
    while (i + 1 < len) {
        const int a = sign * x[i], b = sign * x[i + 1];
        // An excursion opens where the signed signal rises through l more than s samples after the
        // previous accepted one opened. The distance counts from sample 0 at first, so a rise
        // within the first s samples is passed over.
        if (a <= l && b >= l && i - previousBegin > s) {
            int j = i + 1;
            bool ended = false;
            for (; j + 1 <= len - 1; ++j)
                if (sign * x[j] >= l && sign * x[j + 1] <= l) {
                    ended = true;
                    break;
                }
            // An excursion still open at the end has no known extreme, so it is not counted.
            if (!ended) break;
            int extreme = sign * x[i];
            for (int k = i; k <= j; ++k) extreme = std::max(extreme, sign * x[k]);
            values.push_back(extreme);
            previousBegin = i;
            i = j + 1;
            continue;
        }
        ++i;
    }
    return values;
}

}  // namespace

int Fibrillation::SecondLeadNearBaseline(const std::vector<int32_t>& x, int r)
{
    const int h = r / 2;
    std::vector<int32_t> maxima;
    for (int b = 2; b <= 13; ++b) {
        int32_t m = 0;
        for (int k = b * h; k < (b + 1) * h && k < static_cast<int>(x.size()); ++k) m = std::max(m, std::abs(x[k]));
        maxima.push_back(m);
    }
    std::sort(maxima.begin(), maxima.end());
    int64_t sum = 0;
    // The smallest and the largest of the twelve half-second maxima are left out, so a single
    // spike or one quiet block does not move the level.
    for (int k = 1; k <= 10; ++k) sum += maxima[k];
    const int l2 = static_cast<int>(0.3 * static_cast<double>(sum / 10));
    int near = 0;
    // The window must hold at least 7r samples, as this loop has no size check. The comparison is
    // strict: a flat lead gives l2 = 0 and a share of 0, which passes the limit in Test.
    for (int k = r; k < 7 * r; ++k)
        if (-l2 < x[k] && x[k] < l2) ++near;
    return static_cast<int>(1000LL * near / (6 * r));
}

// Early gates reject unsuitable windows; the rest is judged by four measures: C, the per mille
// share near the baseline, v, the smaller of the peak and trough counts, A, the spread of the
// extremes, and B, the peak to trough symmetry. x must reach at least 7r samples.
bool Fibrillation::FirstLeadLike(const std::vector<int32_t>& x, int r, int g)
{
    const int a = static_cast<int>(0.15 * g);
    // 3. Amplitude gate over seconds 1..7.
    int32_t lo = x[r], hi = x[r];
    for (int k = r; k < 7 * r; ++k) {
        lo = std::min(lo, x[k]);
        hi = std::max(hi, x[k]);
    }
    const int64_t p2p = static_cast<int64_t>(hi) - lo;
    // At a gain of 200 the accepted peak-to-peak range is 30 to 2000 units, that is 0.15 to 10 mV.
    if (p2p < a || p2p > 10LL * g) return false;
    // 4. Block maxima.
    const int h = r / 2;
    int32_t maxima[12];
    bool qualifies[12];
    int qualifying = 0;
    for (int b = 2; b <= 13; ++b) {
        int32_t m = 0;
        for (int k = b * h; k < (b + 1) * h; ++k) m = std::max(m, std::abs(x[k]));
        maxima[b - 2] = m;
        qualifies[b - 2] = m >= a;
        if (qualifies[b - 2]) ++qualifying;
    }
    // 5. Organised rhythm.
    if (qualifying < 8) return false;
    int64_t m[12];
    for (int k = 0; k < 12; ++k) m[k] = maxima[k];
    std::sort(m, m + 12);
    // Tall beats between low stretches make the upper maxima a multiple of the lower ones. The
    // extremes m[0] and m[11] stay out. For example, 900 against 300 and 800 against 290 both
    // reach the factor 2.7, so the window is rejected.
    if (10 * m[10] >= 27 * m[2] && 10 * m[9] >= 27 * m[1]) return false;
    if (10 * m[10] >= 25 * m[3] && 10 * m[9] >= 25 * m[2] && 10 * m[8] >= 25 * m[1]) return false;
    if (10 * m[10] >= 21 * m[4] && 10 * m[9] >= 21 * m[3] && 10 * m[8] >= 21 * m[2] && 10 * m[7] >= 21 * m[1])
        return false;
    // 6. Segment and level.
    int64_t M = 0;
    int segStart = r, segLen = 6 * r;
    if (qualifying == 12) {
        for (int k = 1; k <= 10; ++k) M += m[k];
        M /= 10;
    } else {
        std::vector<int64_t> q;
        int firstQ = -1, lastQ = -1;
        for (int b = 0; b < 12; ++b)
            if (qualifies[b]) {
                q.push_back(maxima[b]);
                if (firstQ < 0) firstQ = b;
                lastQ = b;
            }
        std::sort(q.begin(), q.end());
        int64_t sum = 0;
        // At least eight blocks qualify here, so dropping the smallest and largest leaves six or
        // more and the divisor cannot be zero.
        for (std::size_t k = 1; k + 1 < q.size(); ++k) sum += q[k];
        M = sum / static_cast<int64_t>(q.size() - 2);
        if (!qualifies[0]) {
            // With a quiet first block the segment starts at the first sample reaching a and runs
            // to the end of the last qualifying block.
            const int blockBegin = (firstQ + 2) * h;
            int begin = blockBegin;
            for (int k = blockBegin; k < (firstQ + 3) * h; ++k)
                if (std::abs(x[k]) >= a) {
                    begin = k;
                    break;
                }
            segStart = begin;
            segLen = (lastQ + 3) * h - begin;
        } else if (!qualifies[11]) {
            int place = 0;
            // Without a break, place ends as the last sample reaching a. With r = 250, lastQ = 9
            // and place = 40 the length is 1166, so the segment ends with sample 1415.
            for (int k = (lastQ + 2) * h; k < (lastQ + 3) * h; ++k)
                if (std::abs(x[k]) >= a) place = k - (lastQ + 2) * h;
            segStart = r;
            segLen = lastQ * h + place + 1;
        }
    }
    if (segLen <= 1 || segStart + segLen > static_cast<int>(x.size())) return false;
    const int l = static_cast<int>(0.3f * static_cast<float>(M));
    const int32_t* seg = x.data() + segStart;
    // 7. Share near the baseline.
    int near = 0;
    for (int k = 0; k < segLen; ++k)
        if (-l < seg[k] && seg[k] < l) ++near;
    const int C = static_cast<int>(1000LL * near / segLen);
    // 8. Crossings.
    const int s = (2 * r) / 25;
    std::vector<int32_t> troughs = Crossings(seg, segLen, l, s, -1);  // values as |x|
    std::vector<int32_t> peaks = Crossings(seg, segLen, l, s, +1);
    const int v = static_cast<int>(std::min(troughs.size(), peaks.size()));
    // 9. Spread ratio.
    int A = 0;
    if (v >= 5) {
        std::vector<int32_t> L = static_cast<int>(peaks.size()) == v ? peaks : troughs;
        std::sort(L.begin(), L.end());
        // A averages kk ratios of high to low extremes, leaving out the two largest. With v = 8 it
        // is 100 * L[5] / L[0]; with v = 13 it runs from L[10] / L[3] down to L[7] / L[0].
        const int kk = v < 13 ? 1 : (v == 13 ? 4 : (v < 19 ? 6 : 8));
        int64_t sum = 0;
        for (int i = 0; i < kk; ++i) {
            const int64_t den = L[kk - 1 - i];
            sum += den != 0 ? 100LL * L[v - 3 - i] / den : 0;
        }
        A = static_cast<int>(sum / kk);
    }
    // 10. Symmetry ratio.
    int B = 32767;
    if (v >= 5 && std::abs(static_cast<int>(troughs.size()) - static_cast<int>(peaks.size())) <= 4) {
        std::sort(troughs.begin(), troughs.end());
        std::sort(peaks.begin(), peaks.end());
        auto ratio = [](int64_t n, int64_t d) { return d != 0 ? 100 * n / d : 0; };
        // Five pairs would make the divisor e - 4 below zero, so the middle ranks are compared
        // instead.
        if (v == 5) {
            B = static_cast<int>(std::max(ratio(troughs[2], peaks[2]), ratio(peaks[2], troughs[2])));
        } else {
            const int e = v & ~1;
            int64_t tp = 0, pt = 0;
            for (int i = 2; i <= e - 3; ++i) {
                tp += ratio(troughs[i], peaks[i]);
                pt += ratio(peaks[i], troughs[i]);
            }
            // Taking the larger direction makes B independent of which side is bigger: troughs of
            // 300 against peaks of 200 give 150 and 66, so B = 150.
            B = static_cast<int>(std::max(tp / (e - 4), pt / (e - 4)));
        }
    }
    // 11. Decision.
    return (C <= 470 && ((v <= 9 && B <= 140) || (v >= 5 && v <= 13 && A >= 185))) ||
           (C <= 470 && v >= 12 && A >= 120 && std::abs(A - B) <= 40) || (C <= 500 && v >= 13 && A >= 200) ||
           (C > 500 && C <= 550 && v >= 10 && A >= 300) || (C > 500 && C <= 600 && v >= 19 && (B <= 140 || A >= 180)) ||
           (C <= 460 && B <= 140) || (C <= 450 && v >= 13 && A >= 175) || (C <= 495 && v >= 14 && A >= 175);
}

bool Fibrillation::Test(int32_t* ring0, const int32_t* ring1, int cap, int pos, int rate, int gain)
{
    const int n = 8 * rate;
    // 500 and 600 Hz are halved for the test, 1000 Hz (the workstation's rate) halved twice.
    const int halvings = (rate == 500 || rate == 600) ? 1 : (rate == 1000 ? 2 : 0);
    if (n > cap || (halvings == 0 && n > 2400)) return false;
    std::vector<int32_t> x0(n), x1(n);
    for (int k = 0; k < n; ++k) {
        const int idx = ((pos - n + k) % cap + cap) % cap;
        ring0[idx] = std::clamp(ring0[idx], -32767, 32767);
        x0[k] = ring0[idx];
        x1[k] = static_cast<int16_t>(ring1[idx]);
    }
    int r = rate;
    for (int h = 0; h < halvings; ++h) {
        x0 = Halve(x0);
        x1 = Halve(x1);
        r /= 2;
    }
    if (!FirstLeadLike(x0, r, gain)) return false;
    // The second lead can only veto: more than 550 per mille near its baseline overrules the first
    // lead.
    return SecondLeadNearBaseline(x1, r) <= 550;
}

}  // namespace watch
