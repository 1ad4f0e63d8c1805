// Features of one beat window: QRS onset and offset, main peak, onset level, the flat
// stretches around the QRS and the QRS amplitude. Every read of the window goes through a
// bounded accessor: positions outside the window read as zero, so no search can leave it.
#include "BeatFeatures.h"
#include "Refuse.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::beat {

namespace {

// Adding 0.5 before truncation rounds to the nearest sample: at 250 Hz a sample lasts 4 ms, so 50
// ms becomes 12.5 + 0.5 = 13 samples.
int BeatFeaturesMs(int ms, float msPerSample) { return static_cast<int>(static_cast<float>(ms) / msPerSample + 0.5f); }

}  // namespace

// Does not set delay, which depends on noFilter; Extract assigns it right after this call. The
// window length n equals the rate, so a window is one second. A gain of 200 gives a flatness limit
// of 20 units.
void FeatureExtractor::InitConsts(int rate, int gain)
{
    const float mps = 1000.0f / static_cast<float>(rate);
    c_.rate = rate;
    c_.gain = gain;
    c_.n = rate;
    c_.rw = static_cast<int>(0.4 * rate);
    c_.flat = static_cast<int>(0.1 * gain);
    // The slope floor of the boundary search: a fixed 8 units, or a share of a millivolt.
    c_.minSlope = slopeFloorMv_ > 0.0f ? std::max(static_cast<int>(slopeFloorMv_ * static_cast<float>(gain)), 1) : 8;
    c_.m12 = BeatFeaturesMs(12, mps);
    c_.m30 = BeatFeaturesMs(30, mps);
    c_.m40 = BeatFeaturesMs(40, mps);
    c_.m50 = BeatFeaturesMs(50, mps);
    c_.m80 = BeatFeaturesMs(80, mps);
    c_.m100 = BeatFeaturesMs(100, mps);
    c_.m110 = BeatFeaturesMs(110, mps);
    c_.m130 = BeatFeaturesMs(130, mps);
    c_.m250 = BeatFeaturesMs(250, mps);
    c_.m300 = BeatFeaturesMs(300, mps);
    c_.m400 = BeatFeaturesMs(400, mps);
}

// The w samples from i are flat when their range is strictly below c_.flat. Samples past the
// window count as zeros and take part in the range.
bool FeatureExtractor::Flat(int i, int w) const
{
    int lo = Y(i), hi = lo;
    for (int j = i + 1; j < i + w; ++j) {
        lo = std::min(lo, Y(j));
        hi = std::max(hi, Y(j));
    }
    return hi - lo < c_.flat;
}

// Tests stretches that end just before p, moving left. The result is negative when p is smaller
// than w, and 0 when no flat stretch is found, so Extract treats 0 as the signal to retry with a
// shorter stretch.
int FeatureExtractor::FindFlatStartBack(int p, int w) const
{
    if (p - w <= 0)
        return p - w;
    for (int i = p - w; i >= 1; --i)
        if (Flat(i, w))
            return i;
    return 0;
}

// Returns one past the first sample of the flat stretch, so the result is beyond p even when p
// itself starts one. With no stretch found it is n + 1.
int FeatureExtractor::FindFlatEndForward(int p, int w) const
{
    if (p >= c_.n)
        return p + 1;
    for (int i = p; i < c_.n; ++i)
        if (Flat(i, w))
            return i + 1;
    return c_.n + 1;
}

// Created on the first call with the default slope floor. Extract rewrites the constants and the
// buffer of its instance, so calls on the same instance must not overlap.
FeatureExtractor& SharedFeatureExtractor()
{
    static FeatureExtractor extractor;
    return extractor;
}

int ExtractBeatFeatures(FeatureInput* in, Features* out) { return SharedFeatureExtractor().Extract(in, out); }

int FeatureExtractor::Extract(FeatureInput* in, Features* out)
{
    if (in == nullptr || in->samples == nullptr)
        return velmora::Refuse("ExtractBeatFeatures", kFeaturesRefused, "the input or its samples are null");
    const int rate = in->rate;
    if (rate < 100 || rate > 1100)
        return velmora::Refuse("ExtractBeatFeatures", kFeaturesRefused, "rate outside 100..1100 Hz");
    if (in->init == 1 || c_.rate != rate || c_.gain != in->adGain) {
        InitConsts(rate, in->adGain);
        in->init = 0;
        c_.delay = in->noFilter == 0 ? c_.m12 - 1 : 0;
    }
    const int n = c_.n;
    // The window plus zeros past its end, where the flat searches may look.
    y_.assign(static_cast<size_t>(n + 2 * c_.m80 + 4), 0);
    // The input carries no length that is checked here: samples must hold at least rate values.
    for (int i = 0; i < n; ++i)
        y_[static_cast<size_t>(i)] = in->samples[i];
    if (in->noFilter == 0 && c_.m12 > 0) {
        // Triangular low-pass of length 2*M12 primed with the first sample, shifted back by its delay.
        const int m = c_.m12;
        std::vector<int32_t> x(y_.begin(), y_.begin() + n), f(static_cast<size_t>(n));
        auto X = [&](int i) { return i < 0 ? x[0] : x[static_cast<size_t>(i)]; };
        // Starting both states at x[0] * m * m is the steady state for a constant signal, so the
        // filter begins without a step. The recurrence has gain m * m, divided out below. At 250
        // Hz m is 3: weights 1 2 3 2 1, sum 9, delay 2.
        int64_t v1 = static_cast<int64_t>(x[0]) * m * m, v2 = v1;
        for (int i = 0; i < n; ++i) {
            const int64_t v = 2 * v1 - v2 + X(i) - 2 * X(i - m) + X(i - 2 * m);
            v2 = v1;
            v1 = v;
            f[static_cast<size_t>(i)] = static_cast<int32_t>(v / (m * m));
        }
        // Undoing the delay leaves no filtered values for the last delay samples, which become
        // zero.
        for (int i = 0; i < n; ++i)
            y_[static_cast<size_t>(i)] = (i + c_.delay < n) ? f[static_cast<size_t>(i + c_.delay)] : 0;
    }

    const int R = in->rIndex;
    const int rrB = in->rrBefore, rrA = in->rrAfter;
    int start, win;
    if (rrB > c_.m40 && rrB < rate / 2) {
        start = R - (rrB >> 2);
        win = rrB >> 2;
    } else {
        start = R - c_.m100;
        win = c_.m110;
    }
    const int end = (rrA > c_.m40 && rrA < rate / 2) ? R + static_cast<int>(0.7 * rrA) : R + c_.m250;

    int up = Slope(start), iu = start, dn = 0, id = start;
    for (int i = start; i < end; ++i) {
        const int s = Slope(i);
        if (s > up) {
            up = s;
            iu = i;
        } else if (s < dn) {
            dn = s;
            id = i;
        }
    }
    // The weaker flank sizes both thresholds, so one steep side cannot hide the other. With up 60
    // and dn -40, m is 40: the flank ends at slope 8 (0.2), and the later tests use 10 (a quarter)
    // and 2 (a sixteenth).
    const int m = std::min(up, -dn);
    const int mp = std::max(m, c_.minSlope), mn = std::min(-m, -c_.minSlope);
    const int F = c_.flat;
    const bool upright = iu < id;
    int onset, offset, k, lim;
    if (upright) {
        int o = iu;
        while (o > 0 && Slope(o) > static_cast<int>(0.2 * mp))
            --o;
        const int t = o - 1;
        onset = o - 2;
        // Looks up to 40 ms further back for an earlier rise steeper than mp / 4 and follows it to
        // its foot. The onset moves there only if the two levels differ by less than three flat
        // limits and the gap stays short.
        int j = t;
        while (j > onset - c_.m40 && Slope(j) <= mp / 4)
            --j;
        if (j > onset - c_.m40) {
            while (j > 0 && Slope(j) > mp / 4)
                --j;
            if (std::abs(Y(onset) - Y(j - 1)) < 3 * F && onset - j < c_.m40)
                onset = j - 1;
        }
        k = id;
        while (k < n && Slope(k) < static_cast<int>(0.2 * mn))
            ++k;
        offset = k;
        lim = offset + c_.m130;
        // After the downstroke, waits at most 130 ms for the signal to turn upward. The turn
        // becomes the offset only if it lies less than win samples after the steepest rise.
        while (k < lim && k < end && Slope(k) < mp / 16)
            ++k;
        if (k < lim && k < end && k - iu < win)
            offset = k;
        // Follows the slope from here until it falls to three quarters of its starting value. The
        // shared check after both branches decides whether that point replaces the offset.
        const int s0 = Slope(k);
        while (k < n && Slope(k + 1) > 0.75 * s0)
            ++k;
    } else {
        int o = id;
        while (o > 0 && Slope(o) < static_cast<int>(0.2 * mn))
            --o;
        const int t = o - 1;
        onset = o - 2;
        int j = t;
        while (j > onset - c_.m40 && Slope(j) >= mp / 4)
            --j;
        if (j > onset - c_.m40) {
            while (j > 0 && Slope(j) < mp / 4)
                --j;
            if (std::abs(Y(onset) - Y(j - 1)) < 3 * F && onset - j < c_.m30)
                onset = j - 1;
        }
        k = iu;
        while (k < n && Slope(k) > static_cast<int>(0.2 * mp))
            ++k;
        offset = k;
        lim = offset + c_.m130;
        while (k < lim && k < end && Slope(k) > mn / 16)
            ++k;
        if (k < lim && k < end && k - iu < win)
            offset = k;
        const int s0 = Slope(k);
        while (k < n && Slope(k + 1) < 0.75 * s0)
            ++k;
    }
    if (k < lim && k < end && k - iu < win)
        offset = k;

    const int a = FindFlatStartBack(onset, c_.m80);
    const int b = a != 0 ? a + c_.m80 - 1 : FindFlatStartBack(onset, c_.m50) + c_.m50 - 1;
    const int c = FindFlatEndForward(offset, c_.m50);

    // The strict comparison keeps the first of equal extremes. If onset is not before offset, the
    // peak stays at the onset.
    int peak = onset, vmax = Y(onset), vmin = Y(onset);
    for (int i = onset; i < offset; ++i) {
        const int v = Y(i);
        if (upright ? v > Y(peak) : v < Y(peak))
            peak = i;
        vmax = std::max(vmax, v);
        vmin = std::min(vmin, v);
    }

    int ref;
    // When the shorter search also returns 0, b is m50 - 1 (12 at 250 Hz), which marks that no
    // flat stretch was found; the level is then read at the onset.
    if (b != c_.m50 - 1 || onset <= b) {
        ref = b;
        if (b < onset && onset - b < c_.m30)
            onset = b;
    } else {
        ref = onset;
    }
    if (std::abs(c - offset) <= c_.m30)
        offset = c;
    const int onsetLevel = Y(ref);

    // The beat ends too low when the drop exceeds 3/8 of the range, for example over 300 units in
    // 800. The offset then moves past the steepest rise of the next 100 ms, to where the slope has
    // fallen to half.
    if (Y(onset) - Y(offset) > 0.375 * (vmax - vmin)) {
        int best = 0, at = -1;
        for (int i = offset; i < offset + c_.m100 && i < n; ++i)
            if (at < 0 || Slope(i) > best) {
                best = Slope(i);
                at = i;
            }
        if (at >= 0 && best > 0) {
            int i = at;
            while (i < n && Slope(i) > best / 2)
                ++i;
            offset = i;
        }
    }

    int p = c_.m400 - c_.m250;
    int flatBefore;
    // If the stretch ending before p is flat, p slides right towards the QRS, stopping 50 ms short
    // of the onset; otherwise it slides left until one is flat. Reaching m80 - 1 means none was.
    if (p >= c_.m80 && Flat(p - c_.m80, c_.m80)) {
        while (p < onset - c_.m50 && Flat(p - c_.m80, c_.m80))
            ++p;
        flatBefore = p - 1;
    } else {
        while (p >= c_.m80 && !Flat(p - c_.m80, c_.m80))
            --p;
        flatBefore = (p == c_.m80 - 1 && p < onset) ? c_.m80 - 2 : p;
    }
    // Searches from 700 ms onward; q equals n when nothing is flat.
    int q = c_.m300 + c_.m400;
    while (q < n && !Flat(q, c_.m80))
        ++q;

    // Measured again because onset and offset may have moved since vmax and vmin were taken.
    int amax = Y(onset), amin = Y(onset);
    for (int i = onset; i < offset; ++i) {
        amax = std::max(amax, Y(i));
        amin = std::min(amin, Y(i));
    }

    Features f{onset, offset, peak, onsetLevel, flatBefore, q, amax - amin};
    int status = 1;
    const int width = offset - onset;
    const int limit = width < c_.m80 ? 4 : 5;
    int reversals = 0;
    // An equal pair counts as not rising, so 5, 7, 7, 9 gives two reversals. Too many mark the
    // beat as noisy, and status -2 skips the range checks below.
    for (int i = onset + 1; i <= offset - 2; ++i)
        if ((Y(i) > Y(i - 1)) != (Y(i + 1) > Y(i)))
            ++reversals;
    if (width <= 1 || reversals >= limit)
        status = -2;
    // Maps window index rw to R: with rw 100 and R 1000, index 90 becomes 990. The two flat
    // positions are not shifted.
    const int shift = R - c_.rw;
    f.onset += shift;
    f.offset += shift;
    f.peak += shift;
    // The first failing check wins. At 250 Hz a width over 62 samples is replaced by R ± 31, and
    // one under 7 by R ± 3; peak and amplitude keep their measured values.
    if (status == 1) {
        if (f.onset < 0 || f.peak < 0 || f.offset > in->lastPos || f.onset > in->lastPos) {
            f.onset = R - static_cast<int>(0.08 * rate);
            f.offset = R + static_cast<int>(0.08 * rate);
            status = -1;
        } else if (f.offset - f.onset > static_cast<int>(0.25 * rate)) {
            f.onset = R - static_cast<int>(0.125 * rate);
            f.offset = R + static_cast<int>(0.125 * rate);
            status = -3;
        } else if (f.offset - f.onset < static_cast<int>(0.03 * rate)) {
            f.onset = R - static_cast<int>(0.015 * rate);
            f.offset = R + static_cast<int>(0.015 * rate);
            status = -4;
        }
    }
    if (out != nullptr)
        *out = f;
    return status;
}

}  // namespace velmora::beat
