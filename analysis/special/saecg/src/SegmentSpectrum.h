// Power spectra of curve segments for the spectro-temporal map: each segment is zero-padded to
// 1024 values and transformed with a radix-2 self-sorting FFT.
#pragma once

#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>

namespace saecgcalc {

// Forward DFT X[k] = sum x[j] e^(-2 pi i jk / n) of a real sequence, n a power of two of at most
// 1024, in natural order (Stockham scheme, pi taken as 3.1415926).
void fft(const double* x, int32_t n, double* re, double* im);

// (re^2 + im^2) / 1024 of the 1024-point transform of x[0 .. min(count, 1024) - 1] padded with
// zeros, into out[0 .. 1023]. Nothing is done when x or out is null or count < 1.
void ChildPowerSpectrum(const double* x, int32_t count, double* out);

}  // namespace saecgcalc
