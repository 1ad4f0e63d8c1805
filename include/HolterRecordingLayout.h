// Layout of the long-term recording file, shared by the recording library and the long-term
// algorithms that read the file themselves.
//
// The file has no header: frame n holds one signed 16-bit little-endian sample per channel,
// channel 0 first; the channel count is the case's lead type (3 or 12), the rate and amplitude
// scale come from the case record.
#pragma once

#include <cstdint>

inline constexpr uint64_t kHolterSampleBytes = 2;

// Number of whole frames in a file of the given length (0 for a channel count below 1).
constexpr uint64_t HolterFrameCount(uint64_t fileLength, int channels)
{
    return channels > 0 ? fileLength / (static_cast<uint64_t>(channels) * kHolterSampleBytes) : 0;
}

// Byte offset of the sample of a channel in a frame.
constexpr uint64_t HolterSampleOffset(uint64_t frame, int channel, int channels)
{
    return (frame * static_cast<uint64_t>(channels) + static_cast<uint64_t>(channel)) * kHolterSampleBytes;
}
