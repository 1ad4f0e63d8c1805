#include "DominantQrs.h"

#include <algorithm>

namespace saecgcalc {

namespace {

// The walks below step the index beyond the ends of the window on unusual curves; the slopes
// there read as flat (0) instead of reading outside the array.
class Slopes {
public:
    explicit Slopes(const int32_t* v) : v_(v) {}
    // Rising slope v[k] - v[k-1].
    int32_t d(int32_t k) const { return k >= 1 && k < kSaecgCapacity ? v_[k] - v_[k - 1] : 0; }
    // Falling slope v[k-1] - v[k].
    int32_t e(int32_t k) const { return -d(k); }

private:
    const int32_t* v_;
};

// Milliseconds to samples, rounded half up.
struct Points {
    double msPerSample;
    int32_t operator()(int32_t ms) const { return static_cast<int32_t>(ms / msPerSample + 0.5); }
};

// Start of the flat stretch before R: the last sample of the first flat run of `len` samples met
// stepping back from R; -1 when there is none.
int32_t FlatBefore(const int32_t* v, int32_t r, int32_t len)
{
    for (int32_t t = r - len + 1; t >= 1; --t)
        if (IsoCheck(v + t, len) == 1) return t + len - 1;
    return -1;
}

// Onset walk when the steepest rise comes first: back over the rise, then over up to 40 ms of a
// gentler stretch to an earlier rise, then over a fall before it.
int32_t OnsetBeforeRise(const Slopes& s, int32_t k, int32_t hi, int32_t p40)
{
    while (k > 0 && s.d(k) > hi) --k;
    int32_t g = k - 1;
    while (k > g - p40 && s.d(k) <= hi) --k;
    if (k > g - p40) {
        while (k > 0 && s.d(k) > hi) --k;
        g = k - 1;
    }
    k = g + 1;
    while (k > g - p40 && s.e(k) < hi) --k;
    if (k > g - p40) {
        while (k > 0 && s.e(k) > hi) --k;
        g = k - 1;
    }
    return g;
}

// Onset walk when the steepest fall comes first (the mirror of OnsetBeforeRise).
int32_t OnsetBeforeFall(const Slopes& s, int32_t k, int32_t lo, int32_t p40)
{
    while (k > 0 && s.d(k) < lo) --k;
    int32_t g = k - 1;
    while (k > g - p40 && s.d(k) >= lo) --k;
    if (k > g - p40) {
        while (k > 0 && s.d(k) < lo) --k;
        g = k - 1;
    }
    k = g + 1;
    while (k > g - p40 && s.e(k) > lo) --k;
    if (k > g - p40) {
        while (k > 0 && s.e(k) < lo) --k;
        g = k - 1;
    }
    return g;
}

// Offset walk after the steepest fall: over the fall, up to 40 ms on to a later fall, over a rise
// after it and up to 60 ms on to a last fall.
int32_t OffsetAfterFall(const Slopes& s, int32_t k, int32_t lo, int32_t p40, int32_t p60, int32_t p320)
{
    while (k < p320 && s.d(k) < lo) ++k;
    int32_t last = k;
    while (k < last + p40 && s.d(k) >= lo) ++k;
    if (k < last + p40) {
        while (k < p320 && s.d(k) < lo) ++k;
        last = k;
    }
    k = last;
    while (k < last + p40 && s.e(k) > lo) ++k;
    if (k < last + p40) {
        while (k < p320 && s.e(k) < lo) ++k;
        last = k;
        k = last;
        while (k < last + p60 && s.d(k) > lo) ++k;
        if (k < last + p60) {
            while (k < p320 && s.d(k) < lo) ++k;
            last = k;
        }
    }
    return last;
}

// Offset walk after the steepest rise (the fall came first).
int32_t OffsetAfterRise(const Slopes& s, int32_t k, int32_t hi, int32_t p40, int32_t p320)
{
    while (k < p320 && s.d(k) > hi) ++k;
    int32_t last = k;
    while (k < last + p40 && s.d(k) <= hi) ++k;
    if (k < last + p40) {
        while (k < p320 && s.d(k) > hi) ++k;
        last = k;
    }
    k = last;
    while (k < last + p40 && s.e(k) < hi) ++k;
    if (k < last + p40) {
        while (k < p320 && s.e(k) > hi) ++k;
        last = k;
    }
    return last;
}

}  // namespace

int32_t IsoCheck(const int32_t* values, int32_t n)
{
    if (values == nullptr) return -1;
    if (n < 1) return 0;
    const auto [lo, hi] = std::minmax_element(values, values + n);
    return static_cast<int64_t>(*hi) - *lo < 20 ? 1 : 0;
}

int32_t DomQRSWdetect(SAECG_QRSINFO* out, const int32_t* v, int32_t rate)
{
    const Points P{1000.0 / rate};
    const int32_t p120 = P(120), p320 = std::min(P(320), kSaecgCapacity - 1);
    const int32_t p40 = P(40), p50 = P(50), p60 = P(60);
    const Slopes s(v);

    // 1. Flat stretch before R: 80 ms, else 50 ms.
    int32_t isoStart = FlatBefore(v, p120, P(80));
    if (isoStart < 0) isoStart = FlatBefore(v, p120, p50);
    if (isoStart < 0) isoStart = p50 - 1;
    // 2. Flat stretch of 50 ms after R.
    int32_t isoEnd = p320;
    for (int32_t h = p120 + 1; h < p320; ++h) {
        if (IsoCheck(v + h, p50) == 1) {
            isoEnd = h;
            break;
        }
    }
    // 3. Steepest rise and fall within 150 ms of R; the test level is a quarter of the smaller.
    const int32_t kFirst = std::max(1, p120 - P(150) + 1), kLast = std::min(p120 + P(150), kSaecgCapacity - 1);
    int32_t maxSlope = s.d(kFirst), minSlope = maxSlope, maxIdx = kFirst, minIdx = kFirst;
    for (int32_t k = kFirst; k <= kLast; ++k) {
        if (s.d(k) > maxSlope) {
            maxSlope = s.d(k);
            maxIdx = k;
        } else if (s.d(k) < minSlope) {
            minSlope = s.d(k);
            minIdx = k;
        }
    }
    const int32_t m = std::min(maxSlope, -minSlope);
    const int32_t hi = m >> 2, lo = (-m) >> 2;
    // 4., 5. Walk out from the slopes.
    int32_t g, last;
    if (maxIdx < minIdx) {
        g = OnsetBeforeRise(s, maxIdx, hi, p40);
        last = OffsetAfterFall(s, minIdx, lo, p40, p60, p320);
    } else {
        g = OnsetBeforeFall(s, minIdx, lo, p40);
        last = OffsetAfterRise(s, maxIdx, hi, p40, p320);
    }
    // 6., 7. Snap to the flat stretches.
    if (!(isoStart == p50 - 1 && g > isoStart) && g - isoStart < p50) g = isoStart;
    if (isoEnd - last < p50 && isoEnd > p120 + P(20) + 1) last = isoEnd;
    g = std::clamp(g, 0, kSaecgCapacity - 1);
    last = std::clamp(last, 0, kSaecgCapacity - 1);
    // 8. A QRS that ends well below where it began is followed into a late rise.
    int32_t maxV = v[g], minV = v[g];
    for (int32_t k = g; k < last; ++k) {
        maxV = std::max(maxV, v[k]);
        minV = std::min(minV, v[k]);
    }
    const int32_t span = maxV - minV;
    if (v[g] - v[last] > (span >> 2) + (span >> 3)) {
        int32_t steep = s.d(last), at = last;
        for (int32_t k = last; k < last + P(100) && k < p320; ++k) {
            if (s.d(k) > steep) {
                steep = s.d(k);
                at = k;
            }
        }
        if (steep > 0) {
            int32_t k = at;
            while (k < p320 && s.d(k) > (steep >> 1)) ++k;
            last = k;
        }
    }
    // 9. A curve without a QRS (flat) can leave the offset before the onset; its QRS has no
    // duration rather than a negative one.
    last = std::max(last, g);
    *out = SAECG_QRSINFO{last - g, g, p120 + 1, last};
    return last - g;
}

}  // namespace saecgcalc
