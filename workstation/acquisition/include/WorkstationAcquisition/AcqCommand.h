// The 5-byte command the workstation sends to the acquisition box: AA, setting 1, setting 2,
// 00, 55, where setting 1 = high-pass step x 32 + low-pass index x 4 + notch index and
// setting 2 = 0x10 + high-pass time-constant index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace workstation {

inline constexpr int kAcqCommandBytes = 5;
using AcqCommand = std::array<uint8_t, kAcqCommandBytes>;

// Sent when the port has been opened: every index 0.
inline constexpr AcqCommand kAcqStartCommand{0xAA, 0x00, 0x10, 0x00, 0x55};

// The filter settings as the configuration keeps them (SampleHP, SamplePolval, SampleLP,
// SampleNotch).
struct AcqFilterIndices {
    int highPassStep = 0;     // 0..3
    int timeConstant = 0;     // 0..2, the high-pass time-constant index
    int lowPass = 0;          // 0..5: 25, 35, 75, 100, 150, 250 Hz
    int notch = 0;            // 0..2: off, 50 Hz, 60 Hz
};

// The high-pass choices of the acquisition window's menu with their two indices.
struct AcqHighPassChoice {
    const char* label;
    uint8_t timeConstant;
    uint8_t step;
};
inline constexpr std::array<AcqHighPassChoice, 6> kAcqHighPassChoices{{
    {"0.01 Hz", 0, 0},
    {"0.02 Hz", 1, 0},
    {"0.05 Hz", 2, 0},
    {"0.35 Hz", 2, 1},
    {"0.50 Hz", 2, 2},
    {"0.80 Hz", 2, 3},
}};
inline constexpr std::array<int, 6> kAcqLowPassHz{25, 35, 75, 100, 150, 250};
inline constexpr std::array<int, 3> kAcqNotchHz{0, 50, 60};  // 0: off

// The command for `filters`; nullopt when an index lies outside its table (an index out of range
// would spill into the neighbouring field of the setting byte and set a filter nobody chose).
std::optional<AcqCommand> BuildAcqCommand(const AcqFilterIndices& filters);

}  // namespace workstation
