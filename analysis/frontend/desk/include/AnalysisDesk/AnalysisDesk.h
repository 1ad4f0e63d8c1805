// Exports of AnalysisDesk: analysis of a stored ECG record file without the workstation.
// Both read the file whole (plain or zlib-compressed), check it before using anything in it,
// and run the resting analysis (analyse) or the arrhythmia monitor (analyse_3) over it.
#pragma once

#include <QuentaExport.h>

#include <cstddef>
#include <cstdint>

#define ANALYSISDESK_C_EXPORT QUENTA_C_EXPORT

// Result codes of both exports.
inline constexpr int kDeskDone = 0;
inline constexpr int kDeskUnreadable = -1;   // file missing, unreadable, damaged or cut short
inline constexpr int kDeskInflateFailed = -2;

// Output of analyse (caller's buffer of at least 4360 bytes).
inline constexpr std::size_t kDeskTextOffset = 0;      // interpretation text, system code page, NUL-ended
inline constexpr std::size_t kDeskTextCapacity = 3072; // at most 3071 bytes of text
inline constexpr std::size_t kDeskGlobalOffset = 4096; // GLOBALPAR (260 bytes), mean P duration at +8
inline constexpr std::size_t kDeskVerdictOffset = 4356;// i32: 1 normal, 0 borderline, 2 atypical, 3 abnormal rhythm, 4 abnormal
inline constexpr std::size_t kDeskOutputSize = 4360;

// Output of analyse_3 (28 bytes).
struct SDeskRhythmResult {
    int32_t HeartRate;   // bpm as the monitor reports it for the last sample (9999: none)
    int32_t BeatCount;
    float MeanRrS;       // 60 / heart rate; 0 when the heart rate is 0
    float LongestRrS;
    float ShortestRrS;
    float RrSdS;
    float RrSdPercent;   // of the mean RR; 0 when the heart rate is 0
};
static_assert(sizeof(SDeskRhythmResult) == 28);

// path: the file (UTF-8); output: see above; compressed: non-zero when the file is zlib data.
// Returns kDeskDone, kDeskUnreadable or kDeskInflateFailed; on failure the output is untouched.
ANALYSISDESK_C_EXPORT int analyse(const char* path, char* output, int compressed);
ANALYSISDESK_C_EXPORT int analyse_3(const char* path, SDeskRhythmResult* output, int compressed);
