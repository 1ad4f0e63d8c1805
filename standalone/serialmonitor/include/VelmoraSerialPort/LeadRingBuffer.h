// The lead ring of the serial monitor: one int16 array per channel (3 or 12) and one for the pace
// values, `length` frames each, under one lock. The acquisition writes it frame by frame; the
// host's drawing thread copies it out.
#pragma once

#include <VelmoraSerialPort/MonitorFrame.h>
#include <VelmoraSerialPort/VelmoraSerialPortExport.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <vector>

namespace serialmon {

// Copy modes of CopyForDrawing.
inline constexpr int kCopyClear = 0;    // clear the destinations
inline constexpr int kCopyPlain = 1;    // index 0 first (3 too)
inline constexpr int kCopyRotated = 2;  // the frame last written first

class VELMORASERIALPORT_EXPORT CLeadRingBuffer {
public:
    CLeadRingBuffer() = default;
    CLeadRingBuffer(const CLeadRingBuffer&) = delete;
    CLeadRingBuffer& operator=(const CLeadRingBuffer&) = delete;

    // (Re)allocates `length` zeroed frames of `channels` channels (3 or 12; others give none).
    void Allocate(int length, int channels);
    void Release();

    int Length() const;
    int Channels() const;
    int LastWritten() const;

    // Stores a record (channels + 1 values) at `index`; false when the index is not below the
    // length or the record has another size.
    bool Put(int index, std::span<const int16_t> record);
    // Reads the frame at `index` into `record` (channels + 1 values); false when out of range.
    bool Take(int index, std::span<int16_t> record) const;
    // Appends the first `count` frames to `file`, interleaved as records of channels + 1
    // little-endian int16; false (nothing else changed) on a write error.
    bool WriteFrames(std::FILE* file, int count) const;
    // Copies for drawing into 13 destinations (channels 0..11, then pace; each `length` entries,
    // null for the channels this ring lacks) by `mode`; `index` receives the index last written.
    // False when length or channels differ from the ring's.
    bool CopyForDrawing(int length, int channels, int mode, const std::array<int16_t*, kMaxRecordValues>& out,
                        int& index) const;

private:
    mutable std::mutex lock_;
    std::array<std::vector<int16_t>, kMaxRecordValues> arrays_;
    int channels_ = 0;
    int length_ = 0;
    int lastWritten_ = 0;
};

}  // namespace serialmon
