// Non-linear measures of the short-term HRV: Poincare descriptors, recurrence quantification,
// approximate and sample entropy, detrended fluctuation analysis.
#pragma once

#include <VelmoraZip/Hrv.h>

namespace velmora::hrv {

// Fills `out` from the working series x (n intervals, ms). Parts that the series is too short
// for (Poincare: 2 intervals, entropies: 4, recurrence: 10, fluctuation analysis: 64) stay 0.
// Throws std::bad_alloc when the work memory cannot be had.
void ComputeNonlinear(const double* x, int n, HHRV_Nonlinear_para* out);

}  // namespace velmora::hrv
