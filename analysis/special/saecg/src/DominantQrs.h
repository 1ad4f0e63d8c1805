// Onset and offset of the QRS complex in the unfiltered vector magnitude of the averaged beat,
// from the flat stretches before and after the R wave and the steepest slopes around it.
#pragma once

#include <SaecgCalc/SaecgRecords.h>

#include <cstdint>

namespace saecgcalc {

// 1 when the largest minus the smallest of values[0 .. n-1] is below 20 (a flat stretch), else
// 0 (also for n < 1); -1 when values is null.
int32_t IsoCheck(const int32_t* values, int32_t n);

// Delineates v[0 .. kSaecgCapacity-1] (the R wave near 120 ms) at `rate` Hz into `out`; returns
// the QRS duration in samples. Every index read is held inside the array.
int32_t DomQRSWdetect(SAECG_QRSINFO* out, const int32_t* v, int32_t rate);

}  // namespace saecgcalc
