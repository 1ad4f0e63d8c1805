// The recorder's monitor frame: 23 bytes per sample instant, little-endian, no sync byte and no
// checksum, taken at fixed steps from the start of each delivered block.
//
//   byte 2      flags; bit 2 (0x04) = a pacemaker pulse at this sample
//   bytes 4-9   int16 lead I, II, V1 (12-lead mode) or channels 1, 2, 3 (3-channel mode)
//   bytes 10-19 int16 V2..V6 (12-lead mode only)
//   bytes 0-1, 3, 20-22 not interpreted
#pragma once

#include <VelmoraSerialPort/VelmoraSerialPortExport.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace serialmon {

inline constexpr int kMonitorFrameBytes = 23;
// The port's receive block: 32 whole frames.
inline constexpr int kReceiveBlockBytes = 736;
inline constexpr int kFramesPerBlock = kReceiveBlockBytes / kMonitorFrameBytes;
static_assert(kFramesPerBlock * kMonitorFrameBytes == kReceiveBlockBytes);

// Channel counts of the two modes and the largest record (channels + pace).
inline constexpr int kThreeChannels = 3;
inline constexpr int kTwelveLeads = 12;
inline constexpr int kMaxRecordValues = kTwelveLeads + 1;

// The pace value of a record: 4 at a pacemaker pulse, else 0.
inline constexpr int16_t kPaceMark = 4;
inline constexpr uint8_t kPaceFlagBit = 0x04;

// AD units per millivolt of the recorder.
inline constexpr int kAdUnitsPerMillivolt = 3495;

// Decodes one frame into `record` (channels + 1 values: the samples, then the pace value). In
// 12-lead mode (channels 12) the record is I, II, III, aVR, aVL, aVF, V1..V6, pace, the derived
// leads computed with 16-bit wrap-around and division truncated toward 0; any other channel
// count reads the 3-channel frame (channel 1, 2, 3, pace). Returns the number of values written,
// 0 when the frame is shorter than 23 bytes or `record` cannot hold the values.
VELMORASERIALPORT_EXPORT int DecodeMonitorFrame(std::span<const uint8_t> frame, int channels,
                                                std::span<int16_t> record);

}  // namespace serialmon
