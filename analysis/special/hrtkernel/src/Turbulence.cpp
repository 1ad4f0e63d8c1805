// Qualification of the premature beats and the turbulence onset and slope of an RR series.
#include <HrtKernel/HrtKernel.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hrtkernel {

namespace {

constexpr int kTurbBefore = 5;         // normal intervals before the coupling that give the reference mean
constexpr int kTurbAfter = 15;         // normal intervals after the pause
constexpr int kTurbSlopeSpan = 5;      // intervals of each regression line
constexpr double kTurbMinRr = 300.0;   // ms
constexpr double kTurbMaxRr = 2000.0;  // ms
constexpr double kTurbTolerance = 0.2; // largest departure of a normal interval from the mean
constexpr double kTurbPrematurity = 0.8;
constexpr double kTurbPause = 1.2;

// Least-squares slope of y[0 .. n-1] against 0 .. n-1.
double TurbRegressionSlope(const double* y, int n) {
    const double xMean = (n - 1) / 2.0;
    double yMean = 0.0;
    for (int i = 0; i < n; ++i) yMean += y[i];
    yMean /= n;
    double sxy = 0.0, sxx = 0.0;
    for (int i = 0; i < n; ++i) {
        sxy += (i - xMean) * (y[i] - yMean);
        sxx += (i - xMean) * (i - xMean);
    }
    return sxy / sxx;
}

// Steepest slope of five consecutive intervals among the fifteen at `after`.
double TurbSlope(const double* after) {
    double best = -std::numeric_limits<double>::infinity();
    for (int k = 0; k + kTurbSlopeSpan <= kTurbAfter; ++k) best = std::max(best, TurbRegressionSlope(after + k, kTurbSlopeSpan));
    return best;
}

bool TurbInRange(double rr) { return rr >= kTurbMinRr && rr <= kTurbMaxRr; }

// True when the V beat v qualifies (see the header's rules); *reference gets the mean M.
bool TurbQualifies(const double* rr, const int16_t* ventricular, int count, int v, double* reference) {
    if (v - kTurbBefore - 1 < 0 || v + kTurbAfter + 1 >= count) return false;
    for (int k = v - kTurbBefore - 1; k <= v + kTurbAfter + 1; ++k) {
        if (k != v && ventricular[k] != 0) return false;  // every interval but coupling and pause joins normal beats
    }
    double mean = 0.0;
    for (int k = v - kTurbBefore; k < v; ++k) mean += rr[k];
    mean /= kTurbBefore;
    for (int k = v - kTurbBefore; k <= v + kTurbAfter + 1; ++k) {
        if (!TurbInRange(rr[k])) return false;
        if (k != v && k != v + 1 && std::fabs(rr[k] - mean) > kTurbTolerance * mean) return false;
    }
    if (rr[v] > kTurbPrematurity * mean || rr[v + 1] < kTurbPause * mean) return false;
    *reference = mean;
    return true;
}

double TurbOnset(const double* rr, int v) {
    const double before = rr[v - 2] + rr[v - 1];
    return (rr[v + 2] + rr[v + 3] - before) / before * 100.0;
}

}  // namespace

int TurbulenceOfSeries(const double* rr, const int16_t* ventricular, int count, HRTINFO* beats, int capacity,
                       AVERHRTINFO* average) {
    if (rr == nullptr || ventricular == nullptr || count <= 0) return 0;
    double sum[kHrtTachogramPositions] = {};
    int present[kHrtTachogramPositions] = {};
    double lowest[kHrtTachogramPositions], highest[kHrtTachogramPositions];
    std::fill(std::begin(lowest), std::end(lowest), std::numeric_limits<double>::infinity());
    std::fill(std::begin(highest), std::end(highest), -std::numeric_limits<double>::infinity());
    double onsetSum = 0.0;
    int found = 0;
    for (int v = 1; v < count && found < capacity; ++v) {
        double reference = 0.0;
        if (ventricular[v] == 0 || !TurbQualifies(rr, ventricular, count, v, &reference)) continue;
        const double onset = TurbOnset(rr, v);
        const double slope = TurbSlope(rr + v + 2);
        if (beats != nullptr) beats[found] = HRTINFO{static_cast<float>(onset), static_cast<float>(slope)};
        onsetSum += onset;
        for (int p = 0; p < kHrtTachogramPositions; ++p) {
            const int k = v - kHrtCouplingPosition + p;
            if (k < 1 || k >= count) continue;
            // Past the fifteen checked intervals a row takes only intervals between normal beats.
            if (p > kHrtCouplingPosition + 1 + kTurbAfter && (ventricular[k] != 0 || ventricular[k - 1] != 0)) continue;
            sum[p] += rr[k];
            ++present[p];
            lowest[p] = std::min(lowest[p], rr[k]);
            highest[p] = std::max(highest[p], rr[k]);
        }
        ++found;
    }
    if (found == 0 || average == nullptr) return found;
    double mean[kHrtTachogramPositions] = {};
    for (int p = 0; p < kHrtTachogramPositions; ++p) {
        const bool any = present[p] > 0;
        mean[p] = any ? sum[p] / present[p] : 0.0;
        average->meanRR[p] = any ? static_cast<int32_t>(std::lround(mean[p])) : 0;
        average->maxRR[p] = any ? static_cast<int32_t>(std::lround(highest[p])) : 0;
        average->minRR[p] = any ? static_cast<int32_t>(std::lround(lowest[p])) : 0;
    }
    average->to = static_cast<float>(onsetSum / found);
    average->ts = static_cast<float>(TurbSlope(mean + kHrtCouplingPosition + 2));
    return found;
}

}  // namespace hrtkernel
