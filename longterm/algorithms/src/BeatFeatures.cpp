// Features of one beat window: QRS onset and offset, main peak, onset level, the flat
// stretches around the QRS and the QRS amplitude. Every read of the window goes through a
// bounded accessor: positions outside the window read as zero, so no search can leave it.
#include <VelmoraZip/BeatDetect.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace velmora::beat {

namespace {

struct Consts {
    int rate = 0, gain = 0;
    int n = 0, rw = 0, flat = 0, delay = 0;
    int m12 = 0, m30 = 0, m40 = 0, m50 = 0, m80 = 0, m100 = 0, m110 = 0, m130 = 0, m250 = 0, m300 = 0, m400 = 0;
};
Consts g_c;
Features g_out{};
std::vector<int32_t> g_y;  // the working copy of the window

int Ms(int ms, float msPerSample) { return static_cast<int>(static_cast<float>(ms) / msPerSample + 0.5f); }

void InitBeatFeatureConsts(int rate, int gain)
{
    const float mps = 1000.0f / static_cast<float>(rate);
    g_c.rate = rate;
    g_c.gain = gain;
    g_c.n = rate;
    g_c.rw = static_cast<int>(0.4 * rate);
    g_c.flat = static_cast<int>(0.1 * gain);
    g_c.m12 = Ms(12, mps);
    g_c.m30 = Ms(30, mps);
    g_c.m40 = Ms(40, mps);
    g_c.m50 = Ms(50, mps);
    g_c.m80 = Ms(80, mps);
    g_c.m100 = Ms(100, mps);
    g_c.m110 = Ms(110, mps);
    g_c.m130 = Ms(130, mps);
    g_c.m250 = Ms(250, mps);
    g_c.m300 = Ms(300, mps);
    g_c.m400 = Ms(400, mps);
}

inline int Y(int i)
{
    return (i >= 0 && i < static_cast<int>(g_y.size())) ? g_y[static_cast<size_t>(i)] : 0;
}
inline int Slope(int i) { return Y(i) - Y(i - 1); }

bool Flat(int i, int w)
{
    int lo = Y(i), hi = lo;
    for (int j = i + 1; j < i + w; ++j) {
        lo = std::min(lo, Y(j));
        hi = std::max(hi, Y(j));
    }
    return hi - lo < g_c.flat;
}

int FindFlatStartBack(int p, int w)
{
    if (p - w <= 0)
        return p - w;
    for (int i = p - w; i >= 1; --i)
        if (Flat(i, w))
            return i;
    return 0;
}

int FindFlatEndForward(int p, int w)
{
    if (p >= g_c.n)
        return p + 1;
    for (int i = p; i < g_c.n; ++i)
        if (Flat(i, w))
            return i + 1;
    return g_c.n + 1;
}

}  // namespace

int ExtractBeatFeatures(FeatureInput* in, Features* out)
{
    if (in == nullptr || in->samples == nullptr)
        return -5;
    const int rate = in->rate;
    if (rate < 100 || rate > 1100)
        return -5;
    if (in->init == 1 || g_c.rate != rate || g_c.gain != in->adGain) {
        InitBeatFeatureConsts(rate, in->adGain);
        in->init = 0;
        g_c.delay = in->noFilter == 0 ? g_c.m12 - 1 : 0;
    }
    const int n = g_c.n;
    // The window plus zeros past its end, where the flat searches may look.
    g_y.assign(static_cast<size_t>(n + 2 * g_c.m80 + 4), 0);
    for (int i = 0; i < n; ++i)
        g_y[static_cast<size_t>(i)] = in->samples[i];
    if (in->noFilter == 0 && g_c.m12 > 0) {
        // Triangular low-pass of length 2*M12 primed with the first sample, shifted back by its delay.
        const int m = g_c.m12;
        std::vector<int32_t> x(g_y.begin(), g_y.begin() + n), f(static_cast<size_t>(n));
        auto X = [&](int i) { return i < 0 ? x[0] : x[static_cast<size_t>(i)]; };
        int64_t v1 = static_cast<int64_t>(x[0]) * m * m, v2 = v1;
        for (int i = 0; i < n; ++i) {
            const int64_t v = 2 * v1 - v2 + X(i) - 2 * X(i - m) + X(i - 2 * m);
            v2 = v1;
            v1 = v;
            f[static_cast<size_t>(i)] = static_cast<int32_t>(v / (m * m));
        }
        for (int i = 0; i < n; ++i)
            g_y[static_cast<size_t>(i)] = (i + g_c.delay < n) ? f[static_cast<size_t>(i + g_c.delay)] : 0;
    }

    const int R = in->rIndex;
    const int rrB = in->rrBefore, rrA = in->rrAfter;
    int start, win;
    if (rrB > g_c.m40 && rrB < rate / 2) {
        start = R - (rrB >> 2);
        win = rrB >> 2;
    } else {
        start = R - g_c.m100;
        win = g_c.m110;
    }
    const int end = (rrA > g_c.m40 && rrA < rate / 2) ? R + static_cast<int>(0.7 * rrA) : R + g_c.m250;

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
    const int m = std::min(up, -dn);
    const int mp = std::max(m, 8), mn = std::min(-m, -8);
    const int F = g_c.flat;
    const bool upright = iu < id;
    int onset, offset, k, lim;
    if (upright) {
        int o = iu;
        while (o > 0 && Slope(o) > static_cast<int>(0.2 * mp))
            --o;
        const int t = o - 1;
        onset = o - 2;
        int j = t;
        while (j > onset - g_c.m40 && Slope(j) <= mp / 4)
            --j;
        if (j > onset - g_c.m40) {
            while (j > 0 && Slope(j) > mp / 4)
                --j;
            if (std::abs(Y(onset) - Y(j - 1)) < 3 * F && onset - j < g_c.m40)
                onset = j - 1;
        }
        k = id;
        while (k < n && Slope(k) < static_cast<int>(0.2 * mn))
            ++k;
        offset = k;
        lim = offset + g_c.m130;
        while (k < lim && k < end && Slope(k) < mp / 16)
            ++k;
        if (k < lim && k < end && k - iu < win)
            offset = k;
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
        while (j > onset - g_c.m40 && Slope(j) >= mp / 4)
            --j;
        if (j > onset - g_c.m40) {
            while (j > 0 && Slope(j) < mp / 4)
                --j;
            if (std::abs(Y(onset) - Y(j - 1)) < 3 * F && onset - j < g_c.m30)
                onset = j - 1;
        }
        k = iu;
        while (k < n && Slope(k) > static_cast<int>(0.2 * mp))
            ++k;
        offset = k;
        lim = offset + g_c.m130;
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

    const int a = FindFlatStartBack(onset, g_c.m80);
    const int b = a != 0 ? a + g_c.m80 - 1 : FindFlatStartBack(onset, g_c.m50) + g_c.m50 - 1;
    const int c = FindFlatEndForward(offset, g_c.m50);

    int peak = onset, vmax = Y(onset), vmin = Y(onset);
    for (int i = onset; i < offset; ++i) {
        const int v = Y(i);
        if (upright ? v > Y(peak) : v < Y(peak))
            peak = i;
        vmax = std::max(vmax, v);
        vmin = std::min(vmin, v);
    }

    int ref;
    if (b != g_c.m50 - 1 || onset <= b) {
        ref = b;
        if (b < onset && onset - b < g_c.m30)
            onset = b;
    } else {
        ref = onset;
    }
    if (std::abs(c - offset) <= g_c.m30)
        offset = c;
    const int onsetLevel = Y(ref);

    if (Y(onset) - Y(offset) > 0.375 * (vmax - vmin)) {
        int best = 0, at = -1;
        for (int i = offset; i < offset + g_c.m100 && i < n; ++i)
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

    int p = g_c.m400 - g_c.m250;
    int flatBefore;
    if (p >= g_c.m80 && Flat(p - g_c.m80, g_c.m80)) {
        while (p < onset - g_c.m50 && Flat(p - g_c.m80, g_c.m80))
            ++p;
        flatBefore = p - 1;
    } else {
        while (p >= g_c.m80 && !Flat(p - g_c.m80, g_c.m80))
            --p;
        flatBefore = (p == g_c.m80 - 1 && p < onset) ? g_c.m80 - 2 : p;
    }
    int q = g_c.m300 + g_c.m400;
    while (q < n && !Flat(q, g_c.m80))
        ++q;

    int amax = Y(onset), amin = Y(onset);
    for (int i = onset; i < offset; ++i) {
        amax = std::max(amax, Y(i));
        amin = std::min(amin, Y(i));
    }

    Features f{onset, offset, peak, onsetLevel, flatBefore, q, amax - amin};
    int status = 1;
    const int width = offset - onset;
    const int limit = width < g_c.m80 ? 4 : 5;
    int reversals = 0;
    for (int i = onset + 1; i <= offset - 2; ++i)
        if ((Y(i) > Y(i - 1)) != (Y(i + 1) > Y(i)))
            ++reversals;
    if (width <= 1 || reversals >= limit)
        status = -2;
    const int shift = R - g_c.rw;
    f.onset += shift;
    f.offset += shift;
    f.peak += shift;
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
    g_out = f;
    if (out != nullptr)
        *out = f;
    return status;
}

}  // namespace velmora::beat
