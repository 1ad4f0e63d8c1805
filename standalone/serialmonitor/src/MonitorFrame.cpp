// Decoding of the recorder's 23-byte monitor frame.
#include <VelmoraSerialPort/MonitorFrame.h>

namespace serialmon {
namespace {

int16_t MonitorFrameWord(std::span<const uint8_t> frame, std::size_t offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(frame[offset] | (frame[offset + 1] << 8)));
}

// The recorder computes the derived leads in 16 bits: every result wraps.
int16_t MonitorFrameWrap(int value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

int DecodeMonitorFrame(std::span<const uint8_t> frame, int channels, std::span<int16_t> record)
{
    const bool twelve = channels == kTwelveLeads;
    const std::size_t values = twelve ? kMaxRecordValues : kThreeChannels + 1;
    if (frame.size() < static_cast<std::size_t>(kMonitorFrameBytes) || record.size() < values) return 0;
    const int16_t pace = (frame[2] & kPaceFlagBit) ? kPaceMark : 0;
    const int16_t first = MonitorFrameWord(frame, 4);
    const int16_t second = MonitorFrameWord(frame, 6);
    if (!twelve) {
        record[0] = first;
        record[1] = second;
        record[2] = MonitorFrameWord(frame, 8);
        record[3] = pace;
        return static_cast<int>(values);
    }
    const int i = first, ii = second;
    record[0] = first;
    record[1] = second;
    record[2] = MonitorFrameWrap(ii - i);
    // aVR = -((I + II) / 2) with the sum kept in 16 bits; C++ division truncates toward 0.
    record[3] = MonitorFrameWrap(-(MonitorFrameWrap(i + ii) / 2));
    record[4] = MonitorFrameWrap(i - ii / 2);
    record[5] = MonitorFrameWrap(ii - i / 2);
    for (int k = 0; k < 6; ++k)
        record[static_cast<std::size_t>(6 + k)] = MonitorFrameWord(frame, 8 + 2 * static_cast<std::size_t>(k));
    record[12] = pace;
    return static_cast<int>(values);
}

}  // namespace serialmon
