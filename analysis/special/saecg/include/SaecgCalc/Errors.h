// Result codes of the signal-averaged ECG library SaecgCalc. A code once given is never reused.
#pragma once

#include <cstdint>

namespace saecgcalc {

inline constexpr int32_t kSaecgDone = 0;
// A null pointer, a sampling rate outside 1..1280 Hz or countsPerMillivolt not positive; the
// output is untouched.
inline constexpr int32_t kSaecgRefused = -1;
// No beat is flagged for averaging (or none of the flagged beats has its window inside the
// leads): there is nothing to average. The output is untouched.
inline constexpr int32_t kSaecgNoAcceptedBeat = -2;

}  // namespace saecgcalc
