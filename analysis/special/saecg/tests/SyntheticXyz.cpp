/*
 * Builds repeatable three-lead ECG test signals and wraps them as analysis input. For each sample,
 * the time from the nearest R gives the wave shape in microvolts; noise and baseline are then
 * added and the sum is scaled to counts. The noise seed is fixed, so equal arguments give
 * identical samples.
 */
#include "SyntheticXyz.h"

#include <algorithm>
#include <cmath>

namespace saecgtest {

namespace {

// Microvolts of the three leads at t ms from R.
void Beat(double t, QrsEnd end, double uv[3])
{
    auto bump = [](double t, double centre, double width) { return std::exp(-((t - centre) / width) * ((t - centre) / width)); };
    uv[0] = 1500 * bump(t, 0, 12);
    uv[1] = 800 * bump(t, 10, 10);
    uv[2] = -600 * bump(t, -10, 10);
    // By 36 ms each QRS wave has decayed below 1 uV, so the tail stands clear of it.
    if (end == QrsEnd::LateTail && t >= 36 && t < 76) {
        // 20 uV of vector magnitude: the leads carry 2/3, 2/3 and -1/3 of it.
        const double tail = 20 * std::sin(2 * 3.14159265358979 * 80 * (t - 36) / 1000);
        uv[0] += tail * 2 / 3;
        uv[1] += tail * 2 / 3;
        uv[2] -= tail / 3;
    }
}

}  // namespace

SyntheticXyz MakeXyz(int32_t rate, int32_t countsPerMillivolt, int beats, QrsEnd end, int32_t baselineMicrovolts)
{
    SyntheticXyz x;
    x.rate = rate;
    x.countsPerMillivolt = countsPerMillivolt;
    const int32_t rr = 800 * rate / 1000;
    x.stride = rr * (beats + 1);
    x.samples.assign(static_cast<std::size_t>(3) * x.stride, 0);
    // Each R sits mid-interval, so i / rr finds its beat: at 1000 Hz, R falls at 400, 1200 and so
    // on. The spare last interval clamps to the final beat.
    for (int b = 0; b < beats; ++b) x.r.push_back(rr / 2 + b * rr);
    x.flags.assign(x.r.size(), 0);
    const double scale = countsPerMillivolt / 1000.0;
    uint32_t seed = 12345;
    for (int32_t i = 0; i < x.stride; ++i) {
        // Nearest R and the time from it.
        const int b = std::min<int>(beats - 1, std::max(0, i / rr));
        const double t = (i - x.r[static_cast<std::size_t>(b)]) * 1000.0 / rate;
        double uv[3];
        Beat(t, end, uv);
        for (int lead = 0; lead < 3; ++lead) {
            seed = seed * 1103515245u + 12345u;
            const double noise = static_cast<double>((seed >> 16) % 5) - 2.0;  // -2 .. 2 uV
            x.samples[static_cast<std::size_t>(lead) * x.stride + i] =
                static_cast<int32_t>(std::lround((uv[lead] + noise + baselineMicrovolts) * scale));
        }
    }
    return x;
}

// The result points into the vectors of `x`, which must outlive it and not reallocate.
saecgcalc::SAECG_IN InputOf(SyntheticXyz& x)
{
    return saecgcalc::SAECG_IN{x.samples.data(), x.stride, x.rate, x.countsPerMillivolt,
                               static_cast<int32_t>(x.r.size()), x.r.data(), x.flags.data(), 0};
}

}  // namespace saecgtest
