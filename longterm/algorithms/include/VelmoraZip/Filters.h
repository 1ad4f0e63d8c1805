// Per-sample display and monitor filters. Each keeps per-channel history inside the library
// (one signal source at a time per filter) and starts afresh when its settings change.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstdint>

// Second-order IIR notch for channels 0..17. A non-zero redesign flag designs the channel's
// coefficients and clears its state. Returns the filtered sample, or -1 for rejected
// arguments (channel, bandwidth, rate or frequency out of range).
inline constexpr int32_t kNotchRefused = -1;
VELMORAZIP_C_EXPORT int32_t AzIIRNotchFilter(int16_t channel, int32_t sample, float notchHz, float bandwidthHz,
                                             float rateHz, uint16_t redesign);

// Forgets the settings of the power-line, high-pass and low-pass filters; returns 15.
VELMORAZIP_C_EXPORT uint8_t initAllFilter();

// Adaptive mains canceller, channels 0..11; mode 0 off, 1 = 50 Hz, 2 = 60 Hz. The rate and the
// step parameter are taken when the mode changes.
VELMORAZIP_C_EXPORT int32_t PowerLinefilterHolter(uint16_t channel, int32_t sample, uint8_t mode, int32_t rate,
                                                  int32_t stepParameter);

// Baseline-removing high-pass, channels 0..11; mode 0 off, 1, 2, 3 (0.35, 0.50, 0.60 Hz).
VELMORAZIP_C_EXPORT int32_t High_pass_filterHolter(int32_t channel, int32_t sample, uint8_t mode, int32_t rate);

// Smoothing low-pass, channels 0..11; mode 0 off, 1, 2, 3 (about 25, 36, 40 Hz); any other
// mode value is used as the window length itself.
VELMORAZIP_C_EXPORT int32_t low_pass_filterHolter(int32_t channel, int32_t sample, int32_t mode, int32_t rate);
