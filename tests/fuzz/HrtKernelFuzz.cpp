// The heart-rate turbulence kernel on arbitrary samples, as a record file brings them. Input:
// the sample rate (u16), then frames of lead II and lead V1 (i16 each), repeated to 20 seconds
// of recording (at most the record's 300000 frames). Both calls run as the HRT plug-in makes
// them; the positions, labels and counts must keep their bounds.
#include "FuzzSupport.h"

#include <HrtKernel/HrtKernel.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<ECGRECORD> record = std::make_unique<ECGRECORD>();
    quenta::fuzz::InputReader in(data, size);
    const int rate = in.Take<uint16_t>();
    const std::size_t frameBytes = 4;
    const std::size_t given = in.RestSize() / frameBytes;
    if (given == 0)
        return 0;
    const int frames = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::clamp(rate, 1, 1200)) * 20,
                                                               kEcgRecordMaxFrames));
    record->sampleRate = static_cast<uint16_t>(rate);
    record->frameCount = static_cast<uint32_t>(frames);
    std::vector<int> ii(static_cast<std::size_t>(frames)), v1(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const uint8_t* at = in.RestData() + (static_cast<std::size_t>(f) % given) * frameBytes;
        int16_t a, b;
        std::memcpy(&a, at, 2);
        std::memcpy(&b, at + 2, 2);
        record->samples[f][1] = a;
        record->samples[f][6] = b;
        ii[static_cast<std::size_t>(f)] = a;
        v1[static_cast<std::size_t>(f)] = b;
    }

    CHrtKernel kernel;
    std::vector<int> positions(kHrtMaxRPositions + 1, -1);
    int count = -1;
    kernel.DetectRPosition(record.get(), positions.data(), &count);
    if (count < 0 || count > kHrtMaxRPositions || positions[kHrtMaxRPositions] != -1)
        quenta::fuzz::Unreachable("R positions beyond their limit");
    for (int i = 0; i < count; ++i) {
        if (positions[static_cast<std::size_t>(i)] < 0 || positions[static_cast<std::size_t>(i)] >= frames ||
            (i > 0 && positions[static_cast<std::size_t>(i)] <= positions[static_cast<std::size_t>(i) - 1]))
            quenta::fuzz::Unreachable("R positions outside the record or out of order");
    }
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    std::vector<HRTWAVEINFO> labels(6000);
    int aux = -1;
    const int result = kernel.HRTAnalysis(ii.data(), v1.data(), rate, frames, 1, beats.data(), &average, labels.data(),
                                          &aux);
    if (result < 0 || result > kHrtMaxQualifyingBeats)
        quenta::fuzz::Unreachable("qualifying beats beyond their limit");
    for (const HRTWAVEINFO& label : labels) {
        if (label.label != 0 && label.label != 1)
            quenta::fuzz::Unreachable("a label that is neither V nor normal");
    }
    return 0;
}
