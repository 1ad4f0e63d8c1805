// The analysis entry of HrvCalc: input checks, the steps of the pipeline in their order, the keep
// flag, and the library-wide storage.
#include <HrvCalc/Hrvana.h>

#include "HrvStore.h"

#include <algorithm>

namespace hrvcalc {

Store& store()
{
    static Store s;
    return s;
}

namespace {

// The span the grid is built from: the single-precision sum of the first n - 1 intervals in
// seconds, as the beat times are accumulated.
float SpanSeconds(const short* rr, int n)
{
    float span = 0.0f;
    for (int i = 0; i + 1 < n; ++i) span += static_cast<float>(rr[i]) / 1000.0f;
    return span;
}

// True when the series and the detrending kind lie inside what the fixed storage holds.
bool Acceptable(const short* rr, int n, int detrendKind)
{
    if (rr == nullptr || n < CHrvana::kMinIntervals || n > CHrvana::kMaxIntervals) return false;
    if (detrendKind < 0 || detrendKind > 4) return false;
    if (std::any_of(rr, rr + n, [](short v) { return v <= 0; })) return false;
    return SpanSeconds(rr, n) < CHrvana::kMaxSpanSeconds;
}

bool SameAsLastFull(const short* rr, int n)
{
    const Store& s = store();
    return s.lastFullCount == n && std::equal(rr, rr + n, s.lastFull.begin());
}

}  // namespace

int WelchQuarter(int m)
{
    int b = 256;
    int c = 1024;
    while (b > 1 && (m < c || c > 2048 || m < b)) {
        b /= 2;
        c = 4 * b;
    }
    return b;
}

}  // namespace hrvcalc

using hrvcalc::store;

CHrvana::~CHrvana() = default;

HRV_parameter CHrvana::Fun_HRV(short* rr, int n, int detrendKind, short keepFlag, int* trend, int* trendCount,
                               float* welchPsd, float* arPsd, DFA_para* dfa)
{
    return Fun_hrvanalysis(rr, n, detrendKind, keepFlag, trend, trendCount, welchPsd, arPsd, dfa);
}

HRV_parameter CHrvana::Fun_hrvanalysis(short* rr, int n, int detrendKind, short keepFlag, int* trend,
                                       int* trendCount, float* welchPsd, float* arPsd, DFA_para* dfa)
{
    if (!hrvcalc::Acceptable(rr, n, detrendKind)) return HRV_parameter{};
    auto& s = store();
    // The kept fields belong to the last full analysis; for any other series they are computed
    // now, so a result never mixes two series.
    const bool full = keepFlag == 0 || !hrvcalc::SameAsLastFull(rr, n);

    for (int i = 0; i < n; ++i) s.hr[i] = static_cast<float>(60000.0 / rr[i]);
    if (full) fun_timedomain_0(n, rr, s.hr.data());

    const int m = fun_relen(n, rr, s.times.data());
    for (int i = 0; i < n; ++i) s.rr[i] = static_cast<float>(rr[i]);
    std::fill(s.grid.begin(), s.grid.end(), 0.0f);
    std::fill(s.resRR.begin(), s.resRR.end(), 0.0f);
    fun_resample(s.rr.data(), s.times.data(), s.resRR.data(), s.grid.data(), n, m);

    if (detrendKind == 0) {
        fun_timedomain_1(n, s.rr.data(), s.hr.data());
        const float mean = fun_fmean(s.resRR.data(), m);
        for (int k = 0; k < m; ++k) s.detRR[k] = s.resRR[k] - mean;
    } else {
        std::fill(s.resHR.begin(), s.resHR.end(), 0.0f);
        fun_resample(s.hr.data(), s.times.data(), s.resHR.data(), s.grid.data(), n, m);
        std::fill(s.detRR.begin(), s.detRR.end(), 0.0f);
        std::fill(s.detHR.begin(), s.detHR.end(), 0.0f);
        if (detrendKind == 4) {
            fun_detrend(s.resRR.data(), s.detRR.data(), m, trend, trendCount, 1);
            fun_detrend(s.resHR.data(), s.detHR.data(), m, nullptr, nullptr, 0);
        } else {
            fun_detrend0(s.grid.data(), s.resRR.data(), s.detRR.data(), m, detrendKind, trend, trendCount, 1);
            fun_detrend0(s.grid.data(), s.resHR.data(), s.detHR.data(), m, detrendKind, nullptr, nullptr, 0);
        }
        // The residual series brought back to n evenly spaced points over the same span; the
        // time-domain measures then describe the residuals.
        std::fill(s.resRR.begin(), s.resRR.end(), 0.0f);
        std::fill(s.resHR.begin(), s.resHR.end(), 0.0f);
        std::fill(s.times.begin(), s.times.end(), 0.0f);
        fun_resample(s.detRR.data(), s.grid.data(), s.resRR.data(), s.times.data(), m, n);
        fun_resample(s.detHR.data(), s.grid.data(), s.resHR.data(), s.times.data(), m, n);
        fun_timedomain_1(n, s.resRR.data(), s.resHR.data());
    }

    const int b = hrvcalc::WelchQuarter(m);
    fun_pwelch(s.detRR.data(), m, b, welchPsd);
    fun_ar(s.detRR.data(), m, arPsd);

    if (full) {
        fun_HRV_nonlinear(rr, n, dfa);
        std::copy(rr, rr + n, s.lastFull.begin());
        s.lastFullCount = n;
    }
    return s.result;
}
