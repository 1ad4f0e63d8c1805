// The arithmetic of the analysis time range strip: minutes from the recording's start and the
// sample indexes that the analysis range is kept in. Headless. Seconds and minutes round up.
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>

#include <cstdint>

inline constexpr int kRangeMinutesPerDay = 1440;

// The recording's length in minutes from its file length: frames = bytes / (channels x 2),
// seconds and then minutes rounded up, at most 1440. 0 for a bad channel count or rate.
HOLTERVIEW_EXPORT int RecordingLengthMinutes(uint64_t fileBytes, int channels, int rate);
// The minute of a sample: seconds rounded up, then whole minutes (the cursor of the strip).
HOLTERVIEW_EXPORT int CursorMinuteFromSample(int64_t sample, int rate);
// The minute of a stored range end: seconds rounded up, minutes rounded up.
HOLTERVIEW_EXPORT int RangeMinuteFromSample(int64_t sample, int rate);
// The first sample of a minute: minute x 60 x rate.
HOLTERVIEW_EXPORT int32_t SampleOfMinute(int minute, int rate);
