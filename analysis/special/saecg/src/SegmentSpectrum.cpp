/*
 * Turns a curve segment into a power spectrum. ChildPowerSpectrum pads or cuts the segment to
 * kSaecgCapacity values and passes it to fft, whose working arrays are local, so calls share no
 * state.
 */
#include "SegmentSpectrum.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace saecgcalc {

namespace {
constexpr double kPi = 3.1415926;  // the transform's own value of pi
}  // namespace

void fft(const double* x, int32_t n, double* re, double* im)
{
    // Holds at most kSaecgCapacity values; n is not checked here.
    double reA[kSaecgCapacity], imA[kSaecgCapacity], reB[kSaecgCapacity], imB[kSaecgCapacity];
    std::copy(x, x + n, reA);
    std::fill(imA, imA + n, 0.0);
    double* curRe = reA;
    double* curIm = imA;
    double* nextRe = reB;
    double* nextIm = imB;
    const int32_t half = n / 2;
    for (int32_t len = 2; len <= n; len *= 2) {
        const int32_t l2 = len / 2;
        for (int32_t g = 0; g < n / len; ++g) {
            // For n = 8 the angles step by pi/4 in the first pass (g = 0..3), by pi/2 in the
            // second, and the last has only angle 0.
            const double theta = kPi * g * len / n;
            const double c = std::cos(theta), s = -std::sin(theta);  // e^(-i theta)
            for (int32_t l = 0; l < l2; ++l) {
                const int32_t u = l + g * l2, w = u + half;
                const double sumRe = curRe[u] + curRe[w], sumIm = curIm[u] + curIm[w];
                const double difRe = curRe[u] - curRe[w], difIm = curIm[u] - curIm[w];
                nextRe[l + g * len] = sumRe;
                nextIm[l + g * len] = sumIm;
                nextRe[l + g * len + l2] = difRe * c - difIm * s;
                nextIm[l + g * len + l2] = difRe * s + difIm * c;
            }
        }
        // The newest pass is thus in curRe and curIm, whether the number of passes is odd or even.
        std::swap(curRe, nextRe);
        std::swap(curIm, nextIm);
    }
    std::copy(curRe, curRe + n, re);
    std::copy(curIm, curIm + n, im);
}

void ChildPowerSpectrum(const double* x, int32_t count, double* out)
{
    if (x == nullptr || out == nullptr || count < 1) return;
    double buffer[kSaecgCapacity] = {};
    std::copy(x, x + std::min(count, kSaecgCapacity), buffer);
    double re[kSaecgCapacity], im[kSaecgCapacity];
    fft(buffer, kSaecgCapacity, re, im);
    // Dividing by the padded length, not count, makes the bins sum to the segment's sum of
    // squares.
    for (int32_t k = 0; k < kSaecgCapacity; ++k) out[k] = (re[k] * re[k] + im[k] * im[k]) / kSaecgCapacity;
}

}  // namespace saecgcalc
