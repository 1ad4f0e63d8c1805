// The baseline high-pass and the smoothing low-pass of the long-term beat detection, also used
// by the real-time monitor on its analysed leads. Both are triangular (two cascaded boxcars)
// averages computed by the double-difference recursion; the first sample after a set-up only
// primes a filter and gives 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {

// Baseline high-pass: the signal delayed by D-1 minus its triangular moving average over 2D.
// With `primed`, the first sample after a set-up fills the filter's history as if the signal had
// stood at that value for ever: a constant offset then gives 0 at once instead of a transient
// of 2D samples (the filter's span) swinging by the whole offset.
struct HighPass {
    bool on = false;
    bool fresh = true;
    bool primed = false;
    int D = 0;
    double invD2 = 0;
    std::vector<int32_t> ring;  // 2D+1 inputs
    int pos = 0;
    double w1 = 0, w2 = 0;

    void Setup(bool enable, int d, bool primeOnFirst = false)
    {
        on = enable && d > 0;
        D = d;
        fresh = true;
        primed = primeOnFirst;
        if (on) {
            ring.assign(static_cast<size_t>(2 * D + 1), 0);
            invD2 = 1.0 / (static_cast<double>(D) * D);
        }
    }
    int Delay() const { return on ? D - 1 : 0; }
    int32_t At(int back) const  // back <= 2D < ring size
    {
        int i = pos - back;
        if (i < 0)
            i += static_cast<int>(ring.size());
        return ring[static_cast<size_t>(i)];
    }
    int32_t Process(int32_t x)
    {
        if (!on)
            return x;
        if (fresh) {
            // Primed: the running triangular sum stands at x D^2, the value a constant x gives.
            const int32_t history = primed ? x : 0;
            std::fill(ring.begin(), ring.end(), history);
            pos = 0;
            w1 = w2 = static_cast<double>(history) * D * D;
            fresh = false;
            return 0;
        }
        if (++pos == static_cast<int>(ring.size()))
            pos = 0;
        ring[static_cast<size_t>(pos)] = x;
        const double s = static_cast<double>(x) - 2.0 * At(D) + At(2 * D);
        const double w = s + 2.0 * w1 - w2;
        w2 = w1;
        w1 = w;
        const double y = static_cast<double>(At(D - 1)) - std::trunc(w * invD2);
        if (std::fabs(y) > 67108864.0) {
            fresh = true;
            return 0;
        }
        return static_cast<int32_t>(y);
    }
};

// Smoothing low-pass: triangular average over 2d, d = trunc(0.008 x rate).
struct LowPass {
    bool on = false;
    bool fresh = true;
    int d = 1;
    int32_t ring[64] = {};
    int pos = 0;
    int64_t v1 = 0, v2 = 0;

    // alwaysOn: filter at every rate (the monitor), else only at 150 Hz and more.
    void Setup(int rate, bool alwaysOn = false)
    {
        on = alwaysOn || rate >= 150;
        d = std::clamp(static_cast<int>(0.008 * rate), 1, 30);
        fresh = true;
    }
    int Delay() const { return on ? d - 1 : 0; }
    int32_t At(int back) const { return ring[((pos - back) % 64 + 64) % 64]; }
    int32_t Process(int32_t x)
    {
        if (!on)
            return x;
        if (fresh) {
            std::memset(ring, 0, sizeof ring);
            pos = 0;
            v1 = v2 = 0;
            fresh = false;
            return 0;
        }
        pos = (pos + 1) % 64;
        ring[pos] = x;
        const int64_t v = 2 * v1 - v2 + x - 2 * static_cast<int64_t>(At(d)) + At(2 * d);
        v2 = v1;
        v1 = v;
        return static_cast<int32_t>(v / (static_cast<int64_t>(d) * d));
    }
};

}  // namespace velmora
