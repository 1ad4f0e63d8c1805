// The discrete Fourier transform of the frequency-domain cardiogram: a radix-2 self-sorting
// (Stockham) transform that reads one stage's buffer and writes the next in natural order. The
// twiddle angles use pi as 3.1415926, as the analysis always has.
#pragma once

#include <complex>
#include <vector>

namespace fcg {

using Complex = std::complex<double>;

// X[k] = sum of x[t] e^(-2 pi i k t / N) in place; N = data.size() must be a power of two.
// `work` is scratch space, resized to N.
void Fft(std::vector<Complex>& data, std::vector<Complex>& work);

// The real part of the inverse transform, divided by N, into `out` (resized to N); `data` and
// `work` are used as scratch.
void InverseFftReal(std::vector<Complex>& data, std::vector<Complex>& work, std::vector<double>& out);

}  // namespace fcg
