// Short-term HRV of one piece of NN intervals: time domain with the triangular index and TINN,
// natural-spline resampling onto an even grid (optionally detrended), Welch and Burg spectra with
// band powers, and the non-linear measures.
#include <VelmoraZip/Hrv.h>

#include "HrvNonlinear.h"
#include "HrvSpectrum.h"
#include "Refuse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <exception>
#include <vector>

namespace {

using velmora::hrv::SpectrumSettings;

constexpr int kSpectrumMinimum = 256;     // intervals needed for the spectra
constexpr double kHrvShortTermNominalBinMs = 7.8125;  // 1/128 s
constexpr double kTinnStep = 5.0;         // ms grid of the triangle's feet
constexpr double kTinnReach = 200.0;      // ms the feet are searched beyond the histogram
constexpr double kGridLimit = 1e8;         // resampled points (about 290 days at 4 Hz)

HHRV_Out_Parameter g_record;  // the working record, cleared by every call

struct Settings {
    int detrend = 0;
    SpectrumSettings spectrum;
};

// Out-of-range settings are replaced by their defaults; the three band limits only together.
Settings CheckSettings(int detrend, int rate, int order, float vlf, float lf, float hf)
{
    Settings s;
    s.detrend = detrend >= 0 && detrend <= 3 ? detrend : 0;
    s.spectrum.rate = rate >= 1 && rate <= 4 ? rate : 4;
    s.spectrum.order = order >= 5 && order <= 50 ? order : 16;
    if (vlf >= 0.0f && lf >= vlf && hf >= lf && hf <= 0.5f) {
        s.spectrum.vlf = vlf;
        s.spectrum.lf = lf;
        s.spectrum.hf = hf;
    }
    return s;
}

// Natural cubic spline (second derivative 0 at both ends) through strictly increasing knots.
class NaturalSpline {
public:
    NaturalSpline(const std::vector<double>& t, const std::vector<double>& y) : t_(t), y_(y), m_(t.size(), 0.0)
    {
        const std::size_t n = t.size();
        if (n < 3)
            return;  // two knots: the straight line
        // Tridiagonal system for the inner second derivatives (Thomas algorithm).
        std::vector<double> diag(n, 0.0);
        std::vector<double> rhs(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h0 = t[i] - t[i - 1];
            const double h1 = t[i + 1] - t[i];
            diag[i] = 2.0 * (h0 + h1);
            rhs[i] = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
        }
        for (std::size_t i = 2; i + 1 < n; ++i) {
            const double lower = t[i] - t[i - 1];
            const double w = lower / diag[i - 1];
            diag[i] -= w * lower;
            rhs[i] -= w * rhs[i - 1];
        }
        for (std::size_t i = n - 2; i >= 1; --i) {
            const double upper = i + 2 < n ? (t[i + 1] - t[i]) * m_[i + 1] : 0.0;
            m_[i] = (rhs[i] - upper) / diag[i];
        }
    }

    // Values at ascending points; a point before the first knot uses the first piece, one at or
    // after the last knot the last piece.
    void Evaluate(const std::vector<double>& at, std::vector<double>* out) const
    {
        out->resize(at.size());
        const std::size_t last = t_.size() - 2;
        std::size_t j = 0;
        for (std::size_t k = 0; k < at.size(); ++k) {
            const double x = at[k];
            while (j < last && x >= t_[j + 1])
                ++j;
            const double h = t_[j + 1] - t_[j];
            const double a = t_[j + 1] - x;
            const double b = x - t_[j];
            (*out)[k] = m_[j] * a * a * a / (6.0 * h) + m_[j + 1] * b * b * b / (6.0 * h) +
                        (y_[j] / h - m_[j] * h / 6.0) * a + (y_[j + 1] / h - m_[j + 1] * h / 6.0) * b;
        }
    }

private:
    const std::vector<double>& t_;
    const std::vector<double>& y_;
    std::vector<double> m_;  // second derivatives at the knots
};

// Least-squares polynomial of degree d through (g, y), subtracted from y. The fit is solved on
// the abscissa centred and scaled to [-1, 1]: the same polynomial as on the raw time in seconds,
// without the ill-conditioned powers of a few hundred seconds.
void Detrend(const std::vector<double>& g, std::vector<double>* y, int degree)
{
    const std::size_t m = g.size();
    if (m <= static_cast<std::size_t>(degree))
        return;  // too few points to fit
    const double centre = (g.front() + g.back()) / 2.0;
    const double half = std::max((g.back() - g.front()) / 2.0, 1e-12);
    const int size = degree + 1;
    double a[4][5] = {};
    for (std::size_t k = 0; k < m; ++k) {
        const double u = (g[k] - centre) / half;
        double powers[7] = {1.0};
        for (int p = 1; p < 2 * size - 1; ++p)
            powers[p] = powers[p - 1] * u;
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c)
                a[r][c] += powers[r + c];
            a[r][size] += powers[r] * (*y)[k];
        }
    }
    for (int col = 0; col < size; ++col) {  // Gauss-Jordan with partial pivoting
        int pivot = col;
        for (int r = col + 1; r < size; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (a[pivot][col] == 0.0)
            return;
        std::swap(a[col], a[pivot]);
        for (int r = 0; r < size; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col] / a[col][col];
            for (int c = col; c <= size; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    for (std::size_t k = 0; k < m; ++k) {
        const double u = (g[k] - centre) / half;
        double value = 0.0;
        for (int p = size - 1; p >= 0; --p)
            value = value * u + a[p][size] / a[p][p];
        (*y)[k] -= value;
    }
}

struct Histogram {
    std::vector<double> centres;
    std::vector<int> counts;
    int peak = 0;     // first bin with the highest count
};

// Bins of about 7.8125 ms from min to max with successive edges, the last edge set to max.
Histogram MakeHistogram(const std::vector<double>& x)
{
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double min = *lo;
    const double max = *hi;
    // A span under half a bin rounds to no bin at all; it is one bin.
    const int bins = std::max(1, static_cast<int>((max - min) / kHrvShortTermNominalBinMs + 0.5));
    const double width = (max - min) / bins;
    std::vector<double> edges(static_cast<std::size_t>(bins) + 1);
    edges[0] = min;
    for (int k = 1; k <= bins; ++k)
        edges[k] = edges[k - 1] + width;
    edges[bins] = max;
    Histogram h;
    h.counts.assign(static_cast<std::size_t>(bins), 0);
    h.centres.resize(static_cast<std::size_t>(bins));
    for (int k = 0; k < bins; ++k)
        h.centres[k] = edges[k] + width / 2.0;
    for (double v : x) {
        const auto upper = std::upper_bound(edges.begin() + 1, edges.end(), v);
        const auto bin = std::min<std::ptrdiff_t>(upper - edges.begin() - 1, bins - 1);
        ++h.counts[static_cast<std::size_t>(bin)];
    }
    h.peak = static_cast<int>(std::max_element(h.counts.begin(), h.counts.end()) - h.counts.begin());
    return h;
}

// Squared error of the line through (foot, 0) and the peak against the bins first..last.
double TriangleError(const Histogram& h, double foot, int first, int last)
{
    const double apex = h.centres[h.peak];
    const double height = h.counts[h.peak];
    double error = 0.0;
    for (int k = first; k <= last; ++k) {
        const double line = height * (h.centres[k] - foot) / (apex - foot);
        const double e = line - h.counts[k];
        error += e * e;
    }
    return error;
}

// TINN: the feet N and M of the triangle that fits the histogram best, each searched on a 5 ms
// grid; a strictly smaller error replaces the best, so the earliest foot wins ties.
int Tinn(const Histogram& h)
{
    const int bins = static_cast<int>(h.counts.size());
    const double apex = h.centres[h.peak];
    const double n0 = kTinnStep * std::trunc(h.centres[0] / kTinnStep) - kTinnReach;
    const int nCount = static_cast<int>((apex + kTinnStep - n0) / kTinnStep + 1.0);
    double bestN = 0.0;
    double bestError = std::numeric_limits<double>::infinity();
    for (int j = 0; j <= nCount - 2; ++j) {
        const double foot = n0 + kTinnStep * j;
        if (foot == apex)
            continue;  // a vertical side has no error to compare
        const double e = TriangleError(h, foot, 0, h.peak);
        if (e < bestError) {
            bestError = e;
            bestN = foot;
        }
    }
    const double base = kTinnStep * std::trunc(apex / kTinnStep);
    const int mCount = static_cast<int>((h.centres[bins - 1] + kTinnReach - base) / kTinnStep + 1.0);
    double bestM = 0.0;
    bestError = std::numeric_limits<double>::infinity();
    for (int j = 1; j <= mCount - 1; ++j) {
        const double foot = base + kTinnStep * j;
        const double e = TriangleError(h, foot, h.peak, bins - 1);
        if (e < bestError) {
            bestError = e;
            bestM = foot;
        }
    }
    return static_cast<int>(bestM - bestN);
}

void TimeDomain(const std::vector<double>& x, HHRV_Timedomain_para* td)
{
    const int n = static_cast<int>(x.size());
    double mean = 0.0;
    for (double v : x)
        mean += v;
    mean /= n;
    double squares = 0.0;
    for (double v : x)
        squares += (v - mean) * (v - mean);
    td->SDNN = static_cast<float>(std::sqrt(squares / (n - 1)));

    const Histogram h = MakeHistogram(x);
    td->TriIndex = static_cast<float>(static_cast<double>(n) / h.counts[h.peak]);
    td->TINN = Tinn(h);

    double sum = 0.0;
    double sumSquares = 0.0;
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double d = x[i + 1] - x[i];
        sum += d;
        sumSquares += d * d;
        if (std::abs(d) > 50.0)
            ++count;
    }
    const double meanDiff = sum / (n - 1);
    double centred = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double d = x[i + 1] - x[i] - meanDiff;
        centred += d * d;
    }
    td->RMSSD = static_cast<float>(std::sqrt(sumSquares / (n - 1)));
    // Two intervals give one difference, whose deviation is 0.
    td->SDSD = n > 2 ? static_cast<float>(std::sqrt(centred / (n - 2))) : 0.0f;
    td->NN50 = count;
    td->pNN50 = static_cast<float>(count * 100.0 / (n - 1));
}

// Welch segment length in samples: L x fs for the largest L of 256, 128, ... with
// L x fs <= m and L x fs <= 1024; 0 when not even one second of grid fits.
int SegmentLength(int m, int rate)
{
    int seconds = 256;
    while (seconds > 0 && (seconds * rate > m || seconds * rate > velmora::hrv::kFftSize))
        seconds /= 2;
    return seconds * rate;
}

// Everything after the all-equal check; returns whether the spectra were computed.
bool Analyse(const int* nn, int n, const Settings& s, bool nonlinear, HHRV_Out_Parameter* r)
{
    std::vector<double> t(static_cast<std::size_t>(n));
    std::vector<double> values(t.size());
    double sum = 0.0;
    double rates = 0.0;
    bool increasing = true;
    for (int i = 0; i < n; ++i) {
        t[i] = (i == 0 ? 0.0 : t[i - 1]) + nn[i] * 0.001;
        values[i] = nn[i];
        sum += nn[i];
        if (nn[i] != 0)
            rates += 60000.0 / nn[i];
        increasing = increasing && nn[i] > 0;
    }
    r->Timedomain.MeanNN = static_cast<float>(sum / n);
    r->Timedomain.MeanHR = static_cast<float>(rates / n);

    // The spline needs strictly increasing beat times: with an interval of 0 ms or less (or
    // intervals adding up to months) the series is not resampled, and it gets neither
    // detrending nor spectra.
    std::vector<double> grid;
    std::vector<double> y;
    const double gridPoints = std::floor((t[n - 1] - t[0]) * s.spectrum.rate) + 1.0;
    increasing = increasing && gridPoints <= kGridLimit;
    if (increasing) {
        const int m = static_cast<int>(gridPoints);
        grid.resize(static_cast<std::size_t>(m));
        grid[0] = t[0];
        for (int k = 1; k < m; ++k)
            grid[k] = grid[k - 1] + 1.0 / s.spectrum.rate;
        NaturalSpline(t, values).Evaluate(grid, &y);
        if (s.detrend > 0 && m > s.detrend) {
            Detrend(grid, &y, s.detrend);
            NaturalSpline(grid, y).Evaluate(t, &values);
        }
    }
    TimeDomain(values, &r->Timedomain);
    if (nonlinear)
        velmora::hrv::ComputeNonlinear(values.data(), n, &r->Nonlinear);

    const int segment = SegmentLength(static_cast<int>(y.size()), s.spectrum.rate);
    if (n < kSpectrumMinimum || !increasing || segment < 2)
        return false;
    double mean = 0.0;
    for (double v : y)
        mean += v;
    mean /= static_cast<double>(y.size());
    for (double& v : y)
        v -= mean;
    SpectrumSettings spectrum = s.spectrum;
    spectrum.segment = segment;
    velmora::hrv::ComputeSpectra(y, spectrum, &r->Fredomain);
    return true;
}

int HrvShortTermFinish(HHRV_Out_Parameter* out, int result)
{
    std::memcpy(out, &g_record, sizeof g_record);
    return result;
}

}  // namespace

extern "C" int HHRVAnalyse(HHRV_Out_Parameter* out, int detrend, int rate, int arOrder, float vlf, float lf,
                           float hf, const int* nn_ms, int nn_count, int nonlinear)
{
    std::memset(&g_record, 0, sizeof g_record);
    if (out == nullptr)
        return velmora::Refuse("HHRVAnalyse", kHrvNotComputed, "the out record is null");
    if (nn_count < 1)
        return HrvShortTermFinish(out, kHrvNotComputed);
    if (nn_ms == nullptr) {
        velmora::Refuse("HHRVAnalyse", kHrvNotComputed, "the interval array is null");
        return HrvShortTermFinish(out, kHrvNotComputed);
    }
    bool varies = false;
    for (int i = 1; i < nn_count && !varies; ++i)
        varies = nn_ms[i] != nn_ms[i - 1];
    if (!varies) {
        // All intervals equal: the piece's mean and rate, nothing else.
        const int interval = nn_ms[0];
        g_record.Timedomain.MeanNN = static_cast<float>(interval);
        if (interval != 0)
            g_record.Timedomain.MeanHR = static_cast<float>(60000.0 / interval);
        return HrvShortTermFinish(out, kHrvNotComputed);
    }
    const Settings settings = CheckSettings(detrend, rate, arOrder, vlf, lf, hf);
    try {
        const bool spectra = Analyse(nn_ms, nn_count, settings, nonlinear != 0, &g_record);
        return HrvShortTermFinish(out, spectra ? kHrvComputed : kHrvNotComputed);
    } catch (const std::exception&) {
        std::memset(&g_record, 0, sizeof g_record);
        velmora::Refuse("HHRVAnalyse", kHrvNotComputed, "out of memory");
        return HrvShortTermFinish(out, kHrvNotComputed);
    }
}
