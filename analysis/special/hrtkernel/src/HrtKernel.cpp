// The kernel's two calls: the R pass over lead II and the turbulence analysis.
#include <HrtKernel/HrtKernel.h>

#include <QRS/RWaveDetection.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kKernelMinRate = 100;
constexpr int kKernelMaxRate = 1099;  // what the R-wave pass's delay lines allow

// The R pass from a fresh detector: a rate the detector refuses makes it start over, so no call
// sees what an earlier one learned.
void KernelRPass(const ECGRECORD& record, int* positions, int* count) {
    RWaveDetection detector;
    QRSINFO info{};
    detector.Step(0, 0, &info);
    DetectRPositions(record, positions, kHrtMaxRPositions, count);
}

// Moves each position to the largest deflection of `lead` (from the median of the surrounding
// 400 ms) within 40 ms, keeping the positions ascending and inside the record.
void KernelRefine(const int16_t (*samples)[kEcgRecordLeads], int frames, int rate, int* positions, int count) {
    const int reach = (rate * 40 + 500) / 1000, span = (rate * 200 + 500) / 1000;
    std::vector<int> around;
    for (int i = 0; i < count; ++i) {
        const int r = positions[i];
        around.clear();
        for (int j = std::max(0, r - span); j <= std::min(frames - 1, r + span); ++j) around.push_back(samples[j][1]);
        if (around.empty()) continue;
        auto mid = around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2);
        std::nth_element(around.begin(), mid, around.end());
        const int baseline = *mid;
        const int low = std::max({0, r - reach, i > 0 ? positions[i - 1] + 1 : 0});
        const int high = std::min({frames - 1, r + reach, i + 1 < count ? positions[i + 1] - 1 : frames - 1});
        int best = r, bestSize = -1;
        for (int j = low; j <= high; ++j) {
            const int size = std::abs(samples[j][1] - baseline);
            if (size > bestSize) {
                bestSize = size;
                best = j;
            }
        }
        positions[i] = best;
    }
}

int KernelPositions(const ECGRECORD& record, int* positions) {
    const int rate = record.sampleRate;
    const int frames = static_cast<int>(std::min<uint32_t>(record.frameCount, kEcgRecordMaxFrames));
    if (rate < kKernelMinRate || rate > kKernelMaxRate || frames <= 0) return 0;
    int count = 0;
    KernelRPass(record, positions, &count);
    count = std::clamp(count, 0, kHrtMaxRPositions);
    KernelRefine(record.samples, frames, rate, positions, count);
    return count;
}

}  // namespace

CHrtKernel::CHrtKernel() = default;
CHrtKernel::~CHrtKernel() = default;

void CHrtKernel::DetectRPosition(ECGRECORD* record, int* const positions, int* count) {
    int found = 0;
    if (record != nullptr && positions != nullptr) found = KernelPositions(*record, positions);
    if (count != nullptr) *count = found;
}

int CHrtKernel::HRTAnalysis(int* leadII, int* leadV1, int sampleRate, int frameCount, short /*mode*/, HRTINFO* beats,
                            AVERHRTINFO* average, HRTWAVEINFO* labels, int* aux) {
    if (leadII == nullptr || leadV1 == nullptr || beats == nullptr || average == nullptr || labels == nullptr ||
        sampleRate < kKernelMinRate || sampleRate > kKernelMaxRate || frameCount <= 0 ||
        frameCount > kEcgRecordMaxFrames) {
        return 0;
    }
    // The R pass reads lead II of a record: one record for the call, lead II sign-kept in 16 bits.
    auto record = std::make_unique<ECGRECORD>();
    record->sampleRate = static_cast<uint16_t>(sampleRate);
    record->frameCount = static_cast<uint32_t>(frameCount);
    for (int i = 0; i < frameCount; ++i) record->samples[i][1] = static_cast<int16_t>(std::clamp(leadII[i], -32768, 32767));
    std::vector<int> r(kHrtMaxRPositions);
    const int count = KernelPositions(*record, r.data());
    record.reset();

    std::vector<int16_t> ventricular(static_cast<std::size_t>(std::max(count, 1)), 0);
    const int labelled = hrtkernel::LabelBeats(leadII, leadV1, frameCount, sampleRate, r.data(), count, ventricular.data());
    std::vector<double> rr(static_cast<std::size_t>(std::max(count, 1)), 0.0);
    for (int i = 0; i < count; ++i) {
        if (i > 0) rr[static_cast<std::size_t>(i)] = (r[static_cast<std::size_t>(i)] - r[static_cast<std::size_t>(i) - 1]) * 1000.0 / sampleRate;
        const double value = std::min(rr[static_cast<std::size_t>(i)], 32767.0);
        labels[i] = HRTWAVEINFO{static_cast<int16_t>(value + 0.5), ventricular[static_cast<std::size_t>(i)]};
    }
    if (aux != nullptr) *aux = labelled;
    return hrtkernel::TurbulenceOfSeries(rr.data(), ventricular.data(), count, beats, kHrtMaxQualifyingBeats, average);
}
