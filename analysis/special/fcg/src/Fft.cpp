/*
 * Runs forward and inverse transforms through one routine that differs only in the sign of the
 * twiddle's sine. Passes alternate between the caller's two buffers, and the result always ends up
 * in `data`. Only the inverse divides by N.
 */
#include "Fft.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace fcg {
namespace {

constexpr double kPi = 3.1415926;

// One Stockham pass per halving of the block length; `sign` is -1 forward, +1 inverse.
void Transform(std::vector<Complex>& data, std::vector<Complex>& work, double sign)
{
    const std::size_t n = data.size();
    work.resize(n);
    Complex* from = data.data();
    Complex* to = work.data();
    for (std::size_t len = n, stride = 1; len > 1; len /= 2, stride *= 2) {
        const std::size_t half = len / 2;
        for (std::size_t p = 0; p < half; ++p) {
            // len * stride stays equal to n, so this angle is 2 pi p / len.
            const double angle = static_cast<double>(p * 2 * stride) * kPi / static_cast<double>(n);
            const Complex w(std::cos(angle), sign * std::sin(angle));
            for (std::size_t q = 0; q < stride; ++q) {
                const Complex a = from[q + stride * p];
                const Complex b = from[q + stride * (p + half)];
                to[q + stride * (2 * p)] = a + b;
                to[q + stride * (2 * p + 1)] = (a - b) * w;
            }
        }
        std::swap(from, to);
    }
    // An odd number of passes leaves the result in work's storage: 512 points take nine passes and
    // need this swap, 1024 take ten and don't.
    if (from != data.data()) data.swap(work);
}

}  // namespace

void Fft(std::vector<Complex>& data, std::vector<Complex>& work) { Transform(data, work, -1.0); }

void InverseFftReal(std::vector<Complex>& data, std::vector<Complex>& work, std::vector<double>& out)
{
    Transform(data, work, 1.0);
    const std::size_t n = data.size();
    out.resize(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = data[k].real() / static_cast<double>(n);
}

}  // namespace fcg
