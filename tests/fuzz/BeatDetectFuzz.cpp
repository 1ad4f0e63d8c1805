// Whole-recording beat detection. Input: the file description (rate, channels, gain, full
// scale, lead count, three lead channels, recording type: i32 each; range start and end: i64)
// and the detection settings (mode, highest and lowest rate: i32; QRS and T-wave ratios: f32;
// flag, prematurity, RR change, pre-analysis: i32), then sample bytes repeated into a recording
// file of about five and a half minutes (at most 8 MiB).
#include "FuzzSupport.h"

#include <VelmoraZip/BeatDetect.h>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("recording.dat");
    quenta::fuzz::InputReader in(data, size);
    SBeatDetFileInfo info;
    int32_t leads[3];
    info.sampleRate = in.Take<int32_t>();
    info.channels = in.Take<int32_t>();
    info.adGain = in.Take<int32_t>();
    info.fullScale = in.Take<int32_t>();
    info.leadCount = in.Take<int32_t>();
    for (int32_t& lead : leads)
        lead = in.Take<int32_t>();
    info.leads = leads;
    info.recordingType = in.Take<int32_t>();
    info.rangeStart = in.Take<int64_t>();
    info.rangeEnd = in.Take<int64_t>();
    SBeatDetParam param;
    param.mode = in.Take<int32_t>();
    param.maxHeartRate = in.Take<int32_t>();
    param.minHeartRate = in.Take<int32_t>();
    param.qrsRatio = in.Take<float>();
    param.tWaveRatio = in.Take<float>();
    param.flag5 = in.Take<int32_t>();
    param.SupAhead = in.Take<int32_t>();
    param.RRChange = in.Take<int32_t>();
    param.preAnalysis = in.Take<int32_t>();

    const std::size_t rate = static_cast<std::size_t>(std::clamp(info.sampleRate, 1, 1000));
    const std::size_t channels = static_cast<std::size_t>(std::clamp(info.channels, 1, 12));
    const std::size_t fileSize = std::min<std::size_t>(330 * rate * channels * 2, 8u << 20);
    std::vector<uint8_t> bytes(fileSize);
    const std::size_t sampleBytes = in.RestSize() & ~std::size_t(1);
    if (sampleBytes > 0)
        for (std::size_t at = 0; at < fileSize; at += sampleBytes)
            std::memcpy(bytes.data() + at, in.RestData(), std::min(sampleBytes, fileSize - at));
    if (!file.Write(bytes.data(), bytes.size()))
        quenta::fuzz::Unreachable("the scratch file cannot be written");

    SBeatDetItem* items = nullptr;
    BeatDetAnalyHolterDLL(&items, file.Path().c_str(), &param, &info, nullptr, nullptr);
    FreeBeatMemoryHolter();
    return 0;
}
