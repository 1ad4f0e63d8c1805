// Minutes and samples of the analysis time range.
#include <HolterAnalysisDialogs/AnalysisTimeRange.h>

#include <algorithm>

namespace {

// Rounds up for values of zero or more: 121 / 60 gives 3, 120 / 60 gives 2.
int64_t CeilDiv(int64_t value, int64_t divisor) { return value / divisor + (value % divisor != 0 ? 1 : 0); }

}  // namespace

int RecordingLengthMinutes(uint64_t fileBytes, int channels, int rate)
{
    if (channels <= 0 || rate <= 0)
        return 0;
    // Samples take two bytes each. With 3 channels at rate 128, 1000000 bytes are 166666 frames,
    // 1303 started seconds and 22 started minutes.
    const auto frames = static_cast<int64_t>(fileBytes / (static_cast<uint64_t>(channels) * 2));
    const int64_t minutes = CeilDiv(CeilDiv(frames, rate), 60);
    return static_cast<int>(std::min<int64_t>(minutes, kRangeMinutesPerDay));
}

// Rounds the minute down, unlike RangeMinuteFromSample: at rate 100, sample 9000 is 90 seconds, so
// minute 1 here and 2 there.
int CursorMinuteFromSample(int64_t sample, int rate)
{
    if (rate <= 0)
        return 0;
    return static_cast<int>(CeilDiv(sample, rate) / 60);
}

int RangeMinuteFromSample(int64_t sample, int rate)
{
    if (rate <= 0)
        return 0;
    return static_cast<int>(CeilDiv(CeilDiv(sample, rate), 60));
}

int32_t SampleOfMinute(int minute, int rate) { return static_cast<int32_t>(int64_t{minute} * 60 * rate); }
