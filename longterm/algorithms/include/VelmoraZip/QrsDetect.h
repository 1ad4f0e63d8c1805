// The Holter QRS detector: one multi-channel sample per call, each confirmed beat reported
// once, one beat late. QrsdetHolter runs the library's shared detector: one run at a time in
// the process (it is shared with the beat detection entry). A QrsDetector object is a detector
// of its own.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Parameters and per-call outputs of QrsdetHolter (22 words of 32 bits). Words 0..11 are set
// by the caller, words 12..21 are written by the detector. The caller keeps one record for
// the whole run and passes it on every call.
struct SQrsDetParam {
    int32_t maxHeartRate = 300;     // 0: bpm; sets the pre-blanking interval, caps heart rates
    int32_t minHeartRate = 15;      // 1: bpm; floor of the heart-rate outputs
    int32_t mode = 1;               // 2: 1 = wider median window and larger minimum peaks
    int32_t adGain = 200;           // 3: sample units per millivolt
    int32_t fullScale = 32768;      // 4: not read by the detector
    int32_t sampleRate = 128;       // 5: Hz of the samples given
    int32_t channels = 2;           // 6: detection channels (at most 2)
    float qrsRatio = 0.4f;          // 7: QRS sensitivity, clamped to 0.35..0.6 on every call
    float tWaveRatio = 0.6f;        // 8: T-wave ratio, used when within 0.35..0.8 (else 0.6)
    int32_t flag9 = 1;              // 9: not read by the detector
    int32_t forceBeat = 0;          // 10: 1 = report a beat at this very sample
    int32_t leadsDiffer = 1;        // 11: 1 = the channels come from different leads
    int32_t averageHr = 0;          // 12: average heart rate of the reporting channel, bpm
    int32_t instantHr = 0;          // 13: heart rate of the newest RR, bpm
    int32_t beatFound = 0;          // 14: 1 when the chosen channel confirmed a beat in this call
    int32_t beatDelay = 0;          // 15: samples from that beat's R peak to this sample
    int32_t highBandRatio = 0;      // 16: high-band ratio of the reporting channel's previous beat
    int32_t slowWaveRatio = 0;      // 17: slow-wave ratio of that beat
    int32_t noiseLevel = 0;         // 18: max(high-band level of the channel, 150)
    int32_t slowWaveLevel = 0;      // 19: max(slow-wave level of the channel, 4000 or the detector's floor)
    int32_t channel = 0;            // 20: channel whose detections are reported
    int32_t word21 = 0;             // 21: carried over from the chosen channel
};
static_assert(sizeof(SQrsDetParam) == 88);
static_assert(offsetof(SQrsDetParam, qrsRatio) == 28);
static_assert(offsetof(SQrsDetParam, beatFound) == 56);
static_assert(offsetof(SQrsDetParam, word21) == 84);

namespace velmora::qrs {
// The QRS sensitivity the detector works with: 0.35..0.6, a ratio that is not a number 0.35.
inline float SaneQrsRatio(float ratio)
{
    return ratio >= 0.35f ? (ratio <= 0.6f ? ratio : 0.6f) : 0.35f;
}
}  // namespace velmora::qrs

// One reported beat (all zero when nothing is reported).
struct SQrsDetResult {
    int32_t rPosition = 0;  // sample number of the beat, counted from 1 at the first call
    int32_t rr = 0;         // samples from the beat before it
    int32_t noisy = 0;      // 1 when the beat's high-band ratio exceeded the channel's level;
                            // kFilledBeat for a beat the reporting channel missed
    int32_t channel = 0;    // channel the beat came from
};
// `noisy` of a beat found in a gap of the reporting channel's beats (a baseline jump, a
// dropout) where another channel saw it; `channel` is the channel that saw it.
inline constexpr int32_t kFilledBeat = 2;
static_assert(sizeof(SQrsDetResult) == 16);

// Feeds one sample per channel (samples[0 .. param->channels - 1]); first = 1 on the first
// sample of a run. Rates outside 100..521 Hz run no detector and report nothing; more than
// two channels are treated as two. Null arguments report nothing.
VELMORAZIP_C_EXPORT SQrsDetResult QrsdetHolter(int* samples, SQrsDetParam* param, int first);

// Releases nothing (the detector owns no heap memory); returns 1.
VELMORAZIP_C_EXPORT int FreeQrsMemory();

// The averaging factor that brings a recording rate to the detector's working rate of about
// 128 Hz: the rate divided by 128 and rounded, at least 1, lowered while the working rate
// rate / factor would fall below the detector's 100 Hz floor (192 Hz gives 1, not 2).
VELMORAZIP_EXPORT int HolterDetectionDecimation(int recordingRate);

namespace velmora::qrs {

struct DetectorState;

// A multi-channel detector with its own state, run exactly as QrsdetHolter runs the shared one.
class VELMORAZIP_EXPORT QrsDetector {
public:
    // slowWaveFloor: the floor of the reported slow-wave level (parameter word 19).
    explicit QrsDetector(int32_t slowWaveFloor = 4000);
    ~QrsDetector();
    QrsDetector(const QrsDetector&) = delete;
    QrsDetector& operator=(const QrsDetector&) = delete;

    SQrsDetResult Run(int* samples, SQrsDetParam* param, int first);

private:
    std::unique_ptr<DetectorState> state_;
};

}  // namespace velmora::qrs
