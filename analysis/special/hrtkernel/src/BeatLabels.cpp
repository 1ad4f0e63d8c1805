// Ventricular premature beat labels from leads II and V1: shape and width against the dominant
// beat, and prematurity against the local rhythm.
#include <HrtKernel/HrtKernel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace hrtkernel {

namespace {

// Samples of `ms` milliseconds at `rate` Hz, rounded.
int LabelSamples(int rate, int ms) { return (rate * ms + 500) / 1000; }

struct LabelWindows {
    int pre, post, lag;         // correlation window and shift search, samples
    int slopeFrom, slopeTo;     // where the QRS slope is sought, relative to R
    explicit LabelWindows(int rate)
        : pre(LabelSamples(rate, 100)), post(LabelSamples(rate, 140)), lag(LabelSamples(rate, 30)),
          slopeFrom(-LabelSamples(rate, 120)), slopeTo(LabelSamples(rate, 160)) {}
    int Length() const { return pre + post + 1; }
    // The beat at r has room for every window and shift.
    bool Fits(int r, int frames) const {
        const int before = std::max(pre + lag, 1 - slopeFrom), after = std::max(post + lag, slopeTo + 1);
        return r - before >= 0 && r + after < frames;
    }
};

// Pearson correlation of x[0 .. n-1] with the template t (mean already removed, norm tn).
double LabelCorrelation(const int* x, const double* t, double tn, int n) {
    double mean = 0.0;
    for (int j = 0; j < n; ++j) mean += x[j];
    mean /= n;
    double sxt = 0.0, sxx = 0.0;
    for (int j = 0; j < n; ++j) {
        const double d = x[j] - mean;
        sxt += d * t[j];
        sxx += d * d;
    }
    return sxx > 0.0 && tn > 0.0 ? sxt / std::sqrt(sxx * tn) : 0.0;
}

// The dominant beat of one lead: the median over the beats of each sample (each beat less its
// window mean), less its own mean; *norm receives its sum of squares.
std::vector<double> LabelDominant(const int* lead, const std::vector<int>& beats, const LabelWindows& w,
                                  double* norm) {
    const int n = w.Length();
    std::vector<double> dominant(static_cast<std::size_t>(n), 0.0);
    std::vector<double> means(beats.size()), column(beats.size());
    for (std::size_t b = 0; b < beats.size(); ++b) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) sum += lead[beats[b] - w.pre + j];
        means[b] = sum / n;
    }
    for (int j = 0; j < n && !beats.empty(); ++j) {
        for (std::size_t b = 0; b < beats.size(); ++b) column[b] = lead[beats[b] - w.pre + j] - means[b];
        auto mid = column.begin() + static_cast<std::ptrdiff_t>(column.size() / 2);
        std::nth_element(column.begin(), mid, column.end());
        dominant[static_cast<std::size_t>(j)] = *mid;
    }
    double mean = 0.0;
    for (double v : dominant) mean += v;
    mean /= n;
    *norm = 0.0;
    for (double& v : dominant) {
        v -= mean;
        *norm += v * v;
    }
    return dominant;
}

// Largest absolute slope (central difference) of a lead's dominant beat.
double LabelPeakSlope(const std::vector<double>& dominant) {
    double peak = 0.0;
    for (std::size_t j = 1; j + 1 < dominant.size(); ++j) peak = std::max(peak, std::fabs(dominant[j + 1] - dominant[j - 1]));
    return peak;
}

// The QRS width of the beat at r in samples: the span over which the two leads' summed slope,
// each lead scaled by its dominant beat's peak slope, stays at a quarter of its peak or above.
int LabelWidth(const int* const leads[2], const double scale[2], int r, const LabelWindows& w,
               std::vector<double>& slope) {
    const int n = w.slopeTo - w.slopeFrom + 1;
    slope.assign(static_cast<std::size_t>(n), 0.0);
    double peak = 0.0;
    for (int j = 0; j < n; ++j) {
        const int i = r + w.slopeFrom + j;
        double s = 0.0;
        for (int k = 0; k < 2; ++k) s += std::fabs(static_cast<double>(leads[k][i + 1] - leads[k][i - 1])) * scale[k];
        slope[static_cast<std::size_t>(j)] = s;
        peak = std::max(peak, s);
    }
    int first = -1, last = -1;
    for (int j = 0; j < n; ++j) {
        if (slope[static_cast<std::size_t>(j)] >= 0.25 * peak) {
            if (first < 0) first = j;
            last = j;
        }
    }
    return first < 0 ? 0 : last - first;
}

// Median of the (up to) eight intervals before beat i, in samples; 0 when there is none.
int LabelLocalInterval(const int* r, int i, std::vector<int>& scratch) {
    scratch.clear();
    for (int k = std::max(1, i - 8); k < i; ++k) scratch.push_back(r[k] - r[k - 1]);
    if (scratch.empty()) return 0;
    auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
    std::nth_element(scratch.begin(), mid, scratch.end());
    return *mid;
}

}  // namespace

int LabelBeats(const int* leadII, const int* leadV1, int frames, int sampleRate, const int* r, int count,
               int16_t* ventricular) {
    if (ventricular == nullptr || count <= 0) return 0;
    std::fill(ventricular, ventricular + count, int16_t{0});
    if (leadII == nullptr || leadV1 == nullptr || r == nullptr || sampleRate <= 0 || frames <= 0) return 0;
    const LabelWindows w(sampleRate);
    std::vector<int> usable;
    usable.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (w.Fits(r[i], frames)) usable.push_back(r[i]);
    }
    if (usable.size() < 3) return 0;  // no dominant beat to compare with

    const int* const leads[2] = {leadII, leadV1};
    const int n = w.Length();
    // The dominant beat: the median of every beat, then twice the median of the half of the beats
    // most like it, so that frequent ectopic beats do not blur it.
    std::vector<int> typical = usable;
    double norms[2];
    std::vector<double> dominant[2];
    std::vector<double> correlation(static_cast<std::size_t>(count), 1.0);
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 2; ++k) dominant[k] = LabelDominant(leads[k], typical, w, &norms[k]);
        std::vector<double> ranked;
        for (int i = 0; i < count; ++i) {
            if (!w.Fits(r[i], frames)) continue;
            double sum = 0.0;
            for (int k = 0; k < 2; ++k) {
                double best = -1.0;
                for (int lag = -w.lag; lag <= w.lag; ++lag) {
                    best = std::max(best, LabelCorrelation(leads[k] + r[i] - w.pre + lag, dominant[k].data(), norms[k], n));
                }
                sum += best;
            }
            correlation[static_cast<std::size_t>(i)] = sum / 2.0;
            ranked.push_back(sum / 2.0);
        }
        auto half = ranked.begin() + static_cast<std::ptrdiff_t>(ranked.size() / 2);
        std::nth_element(ranked.begin(), half, ranked.end());
        typical.clear();
        for (int i = 0; i < count; ++i) {
            if (w.Fits(r[i], frames) && correlation[static_cast<std::size_t>(i)] >= *half) typical.push_back(r[i]);
        }
    }
    double scale[2];
    for (int k = 0; k < 2; ++k) {
        const double peak = LabelPeakSlope(dominant[k]);
        scale[k] = peak > 0.0 ? 1.0 / peak : 0.0;
    }

    // Widths; the dominant width is the median width of the typical beats.
    std::vector<int> width(static_cast<std::size_t>(count), 0);
    std::vector<double> slope;
    std::vector<int> widths;
    widths.reserve(usable.size());
    for (int i = 0; i < count; ++i) {
        if (!w.Fits(r[i], frames)) continue;
        width[static_cast<std::size_t>(i)] = LabelWidth(leads, scale, r[i], w, slope);
    }
    for (int t : typical) widths.push_back(LabelWidth(leads, scale, t, w, slope));
    auto mid = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
    std::nth_element(widths.begin(), mid, widths.end());
    const int dominantWidth = *mid;
    const int wideBy = LabelSamples(sampleRate, 25);
    // A slope that stays up across nearly the whole search window is noise, not a wide QRS.
    const int widest = LabelSamples(sampleRate, 240);

    int labelled = 0;
    std::vector<int> scratch;
    for (int i = 0; i < count; ++i) {
        if (!w.Fits(r[i], frames)) continue;
        const double c = correlation[static_cast<std::size_t>(i)];
        const int span = width[static_cast<std::size_t>(i)];
        const bool wide = span >= dominantWidth + wideBy && span <= widest;
        const int local = LabelLocalInterval(r, i, scratch);
        const bool early = i > 0 && local > 0 && (r[i] - r[i - 1]) < 0.85 * local;
        // A fully compensatory pause: the coupling and the pause after the beat together last two
        // beats of the local rhythm (within 5 %), as when the beat did not reset the sinus node.
        const bool compensated = early && i + 1 < count &&
                                 std::abs(r[i + 1] - r[i - 1] - 2 * local) <= 0.1 * local;
        const bool v = (c < 0.7 && wide) || (c < 0.75 && early) || (c < 0.9 && compensated) || c < 0.4;
        if (v) {
            ventricular[i] = 1;
            ++labelled;
        }
    }
    return labelled;
}

}  // namespace hrtkernel
