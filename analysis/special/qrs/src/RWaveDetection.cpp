// The R-wave pass variant of the detector: half-second learning slots, unrounded means, an
// integration floor of 10, single-precision threshold, eight seconds without a beat restart it.
#include <QRS/RWaveDetection.h>

#include "QrsCore.h"

namespace {

constexpr int kMaxRWaveRate = 1099;  // what this variant's delay lines were sized for

qrs::RWaveStream& Stream()
{
    static qrs::RWaveStream s{qrs::kRWaveVariant, kMaxRWaveRate};
    return s;
}

}  // namespace

int RWaveDetection::Step(int sample, int sampleRate, QRSINFO* info)
{
    if (info != nullptr) Stream().Step(sample, sampleRate, info);
    return 0;
}

void DetectRPositions(const ECGRECORD& record, int* positions, int capacity, int* count)
{
    RWaveDetection detector;
    QRSINFO info{};
    const int rate = record.sampleRate;
    int found = 0;
    const int32_t frames = static_cast<int32_t>(record.frameCount);
    const int32_t last = frames < kEcgRecordMaxFrames ? frames : kEcgRecordMaxFrames;
    if (rate >= 100) {
        for (int i = 0; i < 8 * rate && i < kEcgRecordMaxFrames; ++i) detector.Step(record.samples[i][1], rate, &info);
        for (int32_t i = 0; i < last; ++i) {
            detector.Step(record.samples[i][1], rate, &info);
            if (info.beatDetected > 0 && i - info.detectionDelay > 0 && found < capacity && positions != nullptr)
                positions[found++] = i - info.detectionDelay;
        }
    }
    if (count != nullptr) *count = found;
}

void DetectRPositions(const ECGRECORD& record, int* positions, int capacity, int* count, int& meanRR)
{
    int n = 0;
    DetectRPositions(record, positions, capacity, &n);
    if (count != nullptr) *count = n;
    meanRR = 0;
    if (n < 2 || record.sampleRate == 0) return;  // no interval to average
    int64_t sum = 0;
    for (int k = 1; k < n; ++k) sum += static_cast<int64_t>(positions[k] - positions[k - 1]) * 1000 / record.sampleRate;
    meanRR = static_cast<int>(sum / (n - 1));
}
