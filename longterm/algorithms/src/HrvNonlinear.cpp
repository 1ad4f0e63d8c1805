// Non-linear HRV measures in double precision, stored as floats.
#include "HrvNonlinear.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::hrv {
namespace {

// With delay 1 each embedding vector is ten consecutive intervals, so a series of n gives n - 9
// vectors.
constexpr int kEmbedding = 10;   // recurrence plot: dimension 10, delay 1
constexpr int kFirstBox = 4;     // fluctuation analysis box sizes 4..64
// Box sizes 4..64 fill 61 entries, and kDfaSizes has to match that count, because it sizes the log
// arrays and tells the second fit where to end.
constexpr int kLastBox = 64;
constexpr int kShortLast = 12;   // short-term exponent over 4..12, long-term over 13..64

double Mean(const double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i];
    return sum / n;
}

// The caller passes the divisor, one less than the number of values in every call here, and must
// keep it above 0.
double Deviation(const double* v, int n, int divisor)
{
    const double mean = Mean(v, n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (v[i] - mean) * (v[i] - mean);
    return std::sqrt(sum / divisor);
}

void Poincare(const double* x, int n, HHRV_Nonlinear_para* out)
{
    if (n < 3)
        return;  // one pair has no spread (the divisor n - 2 would be 0)
    std::vector<double> u(static_cast<std::size_t>(n - 1));
    std::vector<double> v(u.size());
    for (int i = 0; i + 1 < n; ++i) {
        // Turns each pair of successive intervals by 45 degrees, 0.707107 being about 1/sqrt(2): u
        // is the distance across the line of equal intervals, v the position along it. The pair
        // 800, 810 gives u of about -7.07 and v of about 1138.4.
        u[i] = (x[i] - x[i + 1]) * 0.707107;
        v[i] = (x[i] + x[i + 1]) * 0.707107;
    }
    const double sd1 = Deviation(u.data(), n - 1, n - 2);
    const double sd2 = Deviation(v.data(), n - 1, n - 2);
    out->SD1 = static_cast<float>(sd1);
    out->SD2 = static_cast<float>(sd2);
    out->SD12 = static_cast<float>(3.14159 * std::sqrt(sd1 * sd2));
}

// Recurrence quantification over the upper triangle of the plot of the 10-dimensional
// embedding. Each diagonal j - i = d is walked once: its runs of recurrent points are the lines.
void Recurrence(const double* x, int n, HHRV_Nonlinear_para* out)
{
    const int vectors = n - (kEmbedding - 1);
    if (vectors < 1)
        return;
    // The radius grows with the spread of the series: sqrt(10) standard deviations, compared with
    // the Euclidean distance of two vectors.
    const double r = std::sqrt(static_cast<double>(kEmbedding)) * Deviation(x, n, n - 1);
    long long recurrent = 0;
    std::vector<long long> lines(static_cast<std::size_t>(vectors) + 1, 0);  // lines per length
    // Starting at 1 leaves out the main diagonal, where every vector would match itself.
    for (int d = 1; d < vectors; ++d) {
        int run = 0;
        for (int i = 0; i + d < vectors; ++i) {
            double sum = 0.0;
            for (int k = 0; k < kEmbedding; ++k) {
                const double diff = x[i + k] - x[i + d + k];
                sum += diff * diff;
            }
            if (std::sqrt(sum) <= r) {
                ++recurrent;
                ++run;
            } else {
                // A single recurrent point is no line, yet it stays in `recurrent` and so lowers
                // the determinism.
                if (run >= 2)
                    ++lines[run];
                run = 0;
            }
        }
        // A run that reaches the edge of the plot has no non-recurrent point to close it, so it is
        // recorded here.
        if (run >= 2)
            ++lines[run];
    }
    // Factor 200 is percent times two, since only one of the two symmetric triangles was counted.
    // The divisor still includes the main diagonal: with 10 vectors, all 45 points recurrent give
    // 90, not 100.
    out->RQA_REC = static_cast<float>(recurrent * 200.0 / (static_cast<double>(vectors) * vectors));
    out->RQA_Lmax = 1;
    double lineCount = 0.0;
    double points = 0.0;
    for (int len = 2; len <= vectors; ++len)
        if (lines[len] > 0) {
            out->RQA_Lmax = len;
            lineCount += static_cast<double>(lines[len]);
            points += static_cast<double>(len) * static_cast<double>(lines[len]);
        }
    if (lineCount == 0.0)
        return;  // no lines: mean length, determinism and entropy stay 0
    // Shannon entropy, with the natural logarithm, of the line lengths. One line of 3 and one of 4
    // give p = 0.5 each and an entropy of about 0.693; with 10 recurrent points the mean length is
    // 3.5 and the determinism 70.
    double entropy = 0.0;
    for (int len = 2; len <= vectors; ++len)
        if (lines[len] > 0) {
            const double p = static_cast<double>(lines[len]) / lineCount;
            entropy -= p * std::log(p);
        }
    out->RQA_Lmean = static_cast<float>(points / lineCount);
    out->RQA_DET = static_cast<float>(100.0 * points / static_cast<double>(recurrent));
    out->RQA_ShanEn = static_cast<float>(entropy);
}

// Approximate and sample entropy with templates of 2 and 3 values, tolerance 0.2 SD. Each pair
// of templates is compared once; a template always matches itself.
void Entropies(const double* x, int n, HHRV_Nonlinear_para* out)
{
    const int k2 = n - 1;  // templates of two values
    const int k3 = n - 2;  // templates of three values
    // At least two templates of three values are needed, or the divisor of b3 below would be 0.
    if (k3 < 2)
        return;
    const double r = 0.2 * Deviation(x, n, n - 1);
    // The counts start at 1 for the self-match, which also keeps the logarithm in phi finite.
    std::vector<long long> c2(static_cast<std::size_t>(k2), 1);
    std::vector<long long> c3(static_cast<std::size_t>(k3), 1);
    long long pairs2 = 0;
    long long pairs3 = 0;
    for (int i = 0; i < k2; ++i)
        for (int j = i + 1; j < k2; ++j) {
            // Templates match when no coordinate differs by more than r. A pair that fails on two
            // values cannot match on three, so it is dropped for both lengths.
            if (std::abs(x[i] - x[j]) > r || std::abs(x[i + 1] - x[j + 1]) > r)
                continue;
            ++c2[i];
            ++c2[j];
            ++pairs2;
            // The last two-value template has no third value; since i < j, the test on j covers
            // both reads and both c3 indices.
            if (j < k3 && std::abs(x[i + 2] - x[j + 2]) <= r) {
                ++c3[i];
                ++c3[j];
                ++pairs3;
            }
        }
    // Mean logarithm of the share of templates that match each one; subtracting log(k) divides
    // every count by k.
    const auto phi = [](const std::vector<long long>& c) {
        double sum = 0.0;
        for (long long v : c)
            sum += std::log(static_cast<double>(v));
        const double k = static_cast<double>(c.size());
        return sum / k - std::log(k);
    };
    out->ApEn = static_cast<float>(phi(c2) - phi(c3));
    // Without a matching pair at either length the sample entropy is not defined; it stays 0.
    if (pairs2 > 0 && pairs3 > 0) {
        // Matching pairs over possible pairs, without self-matches. Four intervals give three
        // two-value templates with 3 possible pairs, and two three-value templates with 1.
        const double b2 = 2.0 * pairs2 / ((static_cast<double>(k2) - 1.0) * k2);
        const double b3 = 2.0 * pairs3 / ((static_cast<double>(k3) - 1.0) * k3);
        out->SampEn = static_cast<float>(std::log(b2 / b3));
    }
}

struct Line {
    double slope = 0.0;
    double intercept = 0.0;
};

// The values of `a` must not all be equal, or `den` is 0. `b` needs no centring in `num`, because
// the deviations of `a` sum to 0.
Line FitLine(const double* a, const double* b, int n)
{
    const double meanA = Mean(a, n);
    const double meanB = Mean(b, n);
    double num = 0.0;
    double den = 0.0;
    for (int i = 0; i < n; ++i) {
        num += (a[i] - meanA) * b[i];
        den += (a[i] - meanA) * (a[i] - meanA);
    }
    Line line;
    line.slope = num / den;
    line.intercept = meanB - line.slope * meanA;
    return line;
}

// Mean squared residual of least-squares lines through boxes of s points of the profile.
double Fluctuation(const std::vector<double>& profile, int s)
{
    // Points after the last full box are left out: a profile of 100 with s = 64 uses one box and
    // ignores the final 36 points. The profile must hold at least s points, or the division by
    // `boxes` fails.
    const int boxes = static_cast<int>(profile.size()) / s;
    // The abscissa 1..s: its mean and spread are the same in every box.
    const double meanA = (s + 1) / 2.0;
    double spread = 0.0;
    for (int k = 1; k <= s; ++k)
        spread += (k - meanA) * (k - meanA);
    double total = 0.0;
    for (int b = 0; b < boxes; ++b) {
        const double* y = profile.data() + static_cast<std::size_t>(b) * s;
        double meanY = 0.0;
        double cross = 0.0;
        for (int k = 0; k < s; ++k) {
            meanY += y[k];
            cross += (k + 1 - meanA) * y[k];
        }
        meanY /= s;
        const double slope = cross / spread;
        const double intercept = meanY - slope * meanA;
        double residual = 0.0;
        for (int k = 0; k < s; ++k) {
            const double e = y[k] - (intercept + slope * (k + 1));
            residual += e * e;
        }
        total += residual / s;
    }
    // The residuals are averaged within each box, then over the boxes, and the root brings the
    // result back to the unit of the profile.
    return std::sqrt(total / boxes);
}

void FluctuationAnalysis(const double* x, int n, HHRV_Nonlinear_para* out)
{
    // Ensures that even the largest size has one full box.
    if (n < kLastBox)
        return;
    const double mean = Mean(x, n);
    std::vector<double> profile(static_cast<std::size_t>(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // The profile is the running sum of deviations from the mean, so a steady run of long
        // intervals shows as a rising slope.
        sum += x[i] - mean;
        profile[i] = sum;
    }
    double logN[kDfaSizes];
    double logF[kDfaSizes];
    for (int s = kFirstBox; s <= kLastBox; ++s) {
        const int i = s - kFirstBox;
        logN[i] = std::log10(static_cast<double>(s));
        // Scales ms to seconds, which lowers each logarithm by 3 and leaves the slopes unchanged.
        logF[i] = std::log10(Fluctuation(profile, s) * 0.001);
        out->DFA_LogN[i] = static_cast<float>(logN[i]);
        out->DFA_LogF[i] = static_cast<float>(logF[i]);
    }
    out->DFA_Count = kDfaSizes;
    // Nine sizes, 4..12, at indices 0..8; the long-term fit starts at index 9, size 13, so the two
    // fits share no point.
    const int shortSizes = kShortLast - kFirstBox + 1;
    const Line first = FitLine(logN, logF, shortSizes);
    const Line second = FitLine(logN + shortSizes, logF + shortSizes, kDfaSizes - shortSizes);
    const auto fit = [](const Line& l, double a) { return l.intercept + l.slope * a; };
    const double a0 = logN[0], a1 = logN[shortSizes - 1], a2 = logN[shortSizes], a3 = logN[kDfaSizes - 1];
    // Each fitted line takes four entries: start and end abscissa, then the fitted values there.
    // The exponents below are read from these end points and equal the fitted slopes up to
    // rounding.
    const double lines[8] = {a0, a1, fit(first, a0), fit(first, a1), a2, a3, fit(second, a2), fit(second, a3)};
    for (int i = 0; i < 8; ++i)
        out->DFA_Lines[i] = static_cast<float>(lines[i]);
    out->DFA_Alpha1 = static_cast<float>((lines[3] - lines[2]) / (a1 - a0));
    out->DFA_Alpha2 = static_cast<float>((lines[7] - lines[6]) / (a3 - a2));
}

}  // namespace

// The four analyses are independent: each reads x, writes its own fields and returns early when
// the series is too short. Nothing here clears `out`, so the caller must pass a zeroed record for
// skipped fields to read 0. HHRVAnalyse does so, and clears it again if an allocation throws after
// some parts are filled. The recurrence and entropy parts compare all pairs, so their time grows
// with the square of n.
void ComputeNonlinear(const double* x, int n, HHRV_Nonlinear_para* out)
{
    Poincare(x, n, out);
    Recurrence(x, n, out);
    Entropies(x, n, out);
    FluctuationAnalysis(x, n, out);
}

}  // namespace velmora::hrv
