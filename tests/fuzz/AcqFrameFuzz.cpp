// The acquisition box's frame decoder: the input is a check type, three extra-lead picks and a
// stream from the box, decoded frame by frame at every byte offset the way a misaligned stream
// would present it, with the status flags applied, and cut into 800-byte blocks for the
// re-alignment search.
#include "FuzzSupport.h"

#include <WorkstationAcquisition/AcqFrame.h>

#include <array>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace workstation;
    quenta::fuzz::InputReader input(data, size);
    const int checkType = static_cast<int8_t>(input.Take<uint8_t>()) % 10;
    const AcqExtraLeadPicks picks{input.Take<uint8_t>(), input.Take<uint8_t>(), input.Take<uint8_t>()};
    const bool withPicks = (input.Take<uint8_t>() & 1) != 0;
    const std::span<const uint8_t> stream(input.RestData(), input.RestSize());

    constexpr int kSamples = 8;
    static std::array<std::array<int16_t, kSamples>, kAcqChannelCount> store;
    AcqChannels channels;
    for (int k = 0; k < kAcqChannelCount; ++k)
        channels.channel[static_cast<size_t>(k)] = store[static_cast<size_t>(k)].data();
    channels.length = kSamples;

    AcqStatusFlags status;
    for (std::size_t offset = 0; offset < stream.size(); ++offset) {
        const auto frame = stream.subspan(offset, std::min<std::size_t>(kAcqFrameBytes, stream.size() - offset));
        const int index = static_cast<int>(offset % (kSamples + 2)) - 1;  // -1 and kSamples are refused
        if (DecodeAcqFrame(frame, channels, index, checkType, withPicks ? &picks : nullptr) == kAcqFrameDecoded)
            ApplyAcqStatus(frame, status);
        DecodeExtraLeads(frame, channels, index, checkType, withPicks ? &picks : nullptr);
    }
    for (std::size_t offset = 0; offset + kAcqBlockBytes <= stream.size(); offset += 97) {
        const int start = NextAcqFrameStart(stream.subspan(offset).first<kAcqBlockBytes>());
        if (start < kAcqBlockBytes - kAcqFrameBytes || start > kAcqBlockBytes)
            __builtin_trap();
    }
    return 0;
}
