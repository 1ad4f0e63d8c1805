#include "LatePotentials.h"

#include "BeatAcceptance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace saecgcalc {

namespace {

constexpr HighPassSet kHighPass40 = {
    {1, -3.3440678377118735, 4.238863950884066, -2.4093428565863189, 0.51747819978804055},
    {0.71935955281064368, -2.8774382112425747, 4.3161573168638618, -2.8774382112425747, 0.71935955281064368}};
constexpr HighPassSet kHighPass25 = {
    {1, -3.5897338871121769, 4.8512758825194213, -2.9240526561624631, 0.66301048438589305},
    {0.81425455688624704, -3.257018227544989, 4.8855273413174833, -3.257018227544989, 0.81425455688624704}};

constexpr double kLateRmsMicrovolts = 20.0;  // RMS40 below this ...
constexpr int32_t kLateLas40Ms = 38;          // ... with LAS40 above this
constexpr double kLateQrsMs = 114.0;          // ... or the filtered QRS above this

const double* VectorMagnitude(const MeasureContext& c) { return c.out.curves[kCurveVectorMagnitude]; }

// 40 uV in sample units.
double Threshold40(const MeasureContext& c) { return (static_cast<double>(c.countsPerMillivolt) * 40) * 0.001; }

// Index of the centre of the first run v[i .. i + w] (i stepping by `step` from `from` while it
// has not passed `to`) whose mean exceeds the mean + 3 SD of the noise v[noiseFirst .. noiseLast];
// -1 when none.
int32_t FirstRunAbove(const double* v, int32_t noiseFirst, int32_t noiseLast, int32_t from, int32_t to, int32_t step,
                      int32_t w)
{
    const double m0 = MeanofArray(v, noiseFirst, noiseLast);
    const double s0 = STD(v, noiseFirst, noiseLast);
    for (int32_t i = from; step > 0 ? i <= to : i >= to; i += step)
        if (MeanofArray(v, i, i + w) > 3 * s0 + m0) return i + (w + 1) / 2;
    return -1;
}

int32_t ClampIndex(int32_t i) { return std::clamp(i, 0, kSaecgCapacity - 1); }

}  // namespace

const HighPassSet& HighPassSetOf(int32_t highPassType)
{
    return highPassType == 2 ? kHighPass40 : kHighPass25;
}

void HighPassFilter::Reset()
{
    std::fill(std::begin(x_), std::end(x_), 0.0);
    std::fill(std::begin(y_), std::end(y_), 0.0);
}

double HighPassFilter::Step(double x)
{
    for (int k = 4; k > 0; --k) x_[k] = x_[k - 1];
    x_[0] = x;
    const double* a = set_.a;
    const double* b = set_.b;
    const double y = (b[0] * x_[0] + b[1] * x_[1] + b[2] * x_[2] + b[3] * x_[3] + b[4] * x_[4] - a[1] * y_[0] -
                      a[2] * y_[1] - a[3] * y_[2] - a[4] * y_[3]) /
                     a[0];
    for (int k = 3; k > 0; --k) y_[k] = y_[k - 1];
    y_[0] = y;
    return y;
}

int32_t BiFilter(double* x, int32_t count, int32_t split, const HighPassSet& set)
{
    if (x == nullptr || split < 0 || split > count) return -1;
    // Each pass starts at rest on the wave's own level (its first value), so the step from zero
    // to the baseline of the averaged beat rings through no part of the window.
    HighPassFilter filter(set);
    const double forwardLevel = split > 0 ? x[0] : 0.0;
    for (int32_t i = 0; i < split; ++i) x[i] = filter.Step(x[i] - forwardLevel);
    filter.Reset();
    const double backwardLevel = count > split ? x[count - 1] : 0.0;
    for (int32_t i = count - 1; i >= split; --i) x[i] = filter.Step(x[i] - backwardLevel);
    return 0;
}

double MeanofArray(const double* v, int32_t first, int32_t last)
{
    if (v == nullptr || last < first || first < 0 || last >= kSaecgCapacity) return -1;
    double sum = 0;
    for (int32_t i = first; i <= last; ++i) sum += v[i];
    return sum / (last - first + 1);
}

double STD(const double* v, int32_t first, int32_t last)
{
    if (v == nullptr || last < first || first < 0 || last >= kSaecgCapacity) return -1;
    const double mean = MeanofArray(v, first, last);
    double sum = 0;
    for (int32_t i = first; i <= last; ++i) sum += (v[i] - mean) * (v[i] - mean);
    return std::sqrt(sum / (last - first + 1));
}

double GetNosieLevel(const MeasureContext& c)
{
    const int32_t start = c.preR + SamplesOf(60, c.sampleRate);
    const int32_t end = start + SamplesOf(40, c.sampleRate);
    double beat[kSaecgCapacity];
    double sigma = 0;
    for (const auto& lead : c.out.averageBeat) {
        std::copy(std::begin(lead), std::end(lead), beat);
        sigma += STD(beat, start, end);
    }
    return (sigma / 3) / std::sqrt(static_cast<double>(c.out.averagedBeats));
}

// The noise either side of the QRS is measured over 40 ms where no QRS can be: 110 to 70 ms
// before R (the PR segment) and 150 to 190 ms after R (the ST segment, past the longest filtered
// QRS with its late potentials). A run of 5 ms inside a wide QRS, or the 5 ms at 80 ms after R
// where late potentials themselves stand, would raise the threshold above the very signal
// measured.
int32_t GetFQRSOnset(const MeasureContext& c)
{
    const int32_t w = SamplesOf(5, c.sampleRate);
    const int32_t noiseFirst = ClampIndex(c.preR - SamplesOf(110, c.sampleRate));
    const int32_t noiseLast = ClampIndex(c.preR - SamplesOf(70, c.sampleRate));
    const int32_t found = FirstRunAbove(VectorMagnitude(c), noiseFirst, noiseLast, noiseLast, c.preR - 1, +1, w);
    return found >= 0 ? found : noiseLast;
}

int32_t GetVLPOffset(const MeasureContext& c)
{
    const int32_t w = SamplesOf(5, c.sampleRate);
    const int32_t noiseFirst = ClampIndex(c.preR + SamplesOf(150, c.sampleRate));
    const int32_t noiseLast = ClampIndex(c.preR + SamplesOf(190, c.sampleRate));
    const int32_t found = FirstRunAbove(VectorMagnitude(c), noiseFirst, noiseLast, noiseFirst, c.preR + 1, -1, w);
    return found >= 0 ? found : noiseFirst;
}

int32_t GetVLPOnset(const MeasureContext& c)
{
    const double* vm = VectorMagnitude(c);
    const double thr = Threshold40(c);
    for (int32_t i = c.preR; i < c.windowLength; ++i)
        if (vm[i] < thr) return i;
    return c.preR;
}

int32_t GetLAS40(const MeasureContext& c, int32_t lowAmplitudeStart, int32_t fqrsEnd)
{
    if (fqrsEnd <= lowAmplitudeStart) return 0;
    const double* vm = VectorMagnitude(c);
    const double thr = Threshold40(c);
    int32_t above = 0;
    for (int32_t i = lowAmplitudeStart; i < fqrsEnd; ++i)
        if (vm[i] > thr) ++above;
    return static_cast<int32_t>(static_cast<int64_t>(fqrsEnd - lowAmplitudeStart - above) * 1000 / c.sampleRate);
}

double GetRMS40(const MeasureContext& c, int32_t fqrsEnd)
{
    const double* vm = VectorMagnitude(c);
    const int32_t first = ClampIndex(fqrsEnd - SamplesOf(40, c.sampleRate));
    const int32_t last = ClampIndex(fqrsEnd);
    double sum = 0;
    for (int32_t i = first; i <= last; ++i) sum += vm[i] * vm[i];
    return std::sqrt(sum / (last - first + 1));
}

int32_t LatePotentialVerdict(double rms40, int32_t las40, int32_t fqrsDuration, int32_t sampleRate,
                             int32_t countsPerMillivolt)
{
    const double rmsMicrovolts = rms40 * 1000 / countsPerMillivolt;
    const double qrsMs = static_cast<double>(fqrsDuration) * 1000 / sampleRate;
    return rmsMicrovolts < kLateRmsMicrovolts && (las40 > kLateLas40Ms || qrsMs > kLateQrsMs) ? 1 : 0;
}

}  // namespace saecgcalc
