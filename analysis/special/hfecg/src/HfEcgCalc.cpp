/*
 * Connects the record layout to the beat detectors and the notch and slur analysis. For the
 * counts, three leads are thinned to the detector's rate and searched once for beats, whose
 * positions are scaled back to record frames; then each lead that varies is copied, smoothed and
 * analysed beat by beat at the full rate. The beats are kept in the object so that a table column
 * can be matched to its frame. DetectRPosition takes a separate path and leaves that list alone.
 */
#include <HfEcgCalc/HfEcgCalc.h>

#include <QRS/RWaveDetection.h>

#include "NotchSlur.h"
#include "ThreeLeadDetector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace hfecg;

namespace {

constexpr int kDetectorRate = 250;
constexpr int kLeadII = 1;
constexpr int kLeadV2 = 7;
constexpr int kLeadV6 = 11;

std::vector<int16_t> DecimatedLead(const ECGRECORD& record, int lead, int frames, int factor)
{
    std::vector<int16_t> out;
    out.reserve(static_cast<std::size_t>(frames / factor + 1));
    // Keeps every factor-th frame without filtering; 300000 frames at factor 4 give 75000 samples.
    for (int f = 0; f < frames; f += factor) out.push_back(record.samples[f][lead]);
    return out;
}

// The three-lead detector's beats over II, V2 and V6 decimated to 250 Hz, as frame indices of
// the record (its list ends at the first 0).
std::vector<int> BeatPositions(const ECGRECORD& record, int frames, int factor)
{
    const std::vector<int16_t> ii = DecimatedLead(record, kLeadII, frames, factor);
    const std::vector<int16_t> v2 = DecimatedLead(record, kLeadV2, frames, factor);
    const std::vector<int16_t> v6 = DecimatedLead(record, kLeadV6, frames, factor);
    const std::vector<int32_t> found =
        DetectThreeLeadBeats(ii.data(), v2.data(), v6.data(), static_cast<int>(ii.size()), kDetectorRate);
    std::vector<int> beats;
    // Entry 0 is a placeholder, so reading starts at 1. At 1000 Hz the factor is 4, and a beat at
    // sample 200 becomes frame 800.
    for (std::size_t i = 1; i < found.size() && found[i] != 0; ++i) beats.push_back(found[i] * factor);
    return beats;
}

// Lead `lead` of the first `frames` frames; false when every sample equals the first.
bool CopyLead(const ECGRECORD& record, int lead, int frames, std::vector<float>& x)
{
    x.resize(static_cast<std::size_t>(frames));
    bool varies = false;
    for (int f = 0; f < frames; ++f) {
        x[static_cast<std::size_t>(f)] = record.samples[f][lead];
        varies = varies || record.samples[f][lead] != record.samples[0][lead];
    }
    return varies;
}

}  // namespace

CHfEcgCalc::~CHfEcgCalc() = default;

void CHfEcgCalc::MyNotchSlurDetectFun(ECGRECORD* record, int (*table)[kHfEcgRowLength])
{
    // Cleared before any early return, so a call that finds nothing leaves no beats of an earlier
    // record behind.
    lastBeats_.clear();
    if (record == nullptr || table == nullptr || record->sampleRate < kDetectorRate) return;
    const int rate = record->sampleRate;
    const int frames = std::clamp(static_cast<int32_t>(record->frameCount), 0, kEcgRecordMaxFrames);
    if (frames == 0) return;
    // The detector sees the same three leads for every analysed lead, so it runs once.
    const std::vector<int> beats = BeatPositions(*record, frames, rate / kDetectorRate);
    if (beats.empty()) return;
    lastBeats_ = beats;
    const NotchSlurLimits limits = LimitsFor(rate);
    const int kept = std::min(static_cast<int>(beats.size()), kHfEcgRowLength);
    std::vector<float> x;
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        if (!CopyLead(*record, lead, frames, x)) continue;
        const std::vector<float> s = MovingAverage(x, limits.smoothing);
        for (int b = 0; b < kept; ++b) {
            // Both signals are passed on: the smoothed one sets the QRS limits, the raw one is
            // counted.
            const BeatCounts counts = AnalyseBeat(x, s, beats[static_cast<std::size_t>(b)], frames - 1, limits);
            table[2 * lead][b] = counts.notches;
            table[2 * lead + 1][b] = counts.slurs;
        }
    }
}

void CHfEcgCalc::DetectRPosition(ECGRECORD* record, int* positions, int* count)
{
    if (record == nullptr || positions == nullptr) {
        if (count != nullptr) *count = 0;
        return;
    }
    DetectRPositions(*record, positions, kHfEcgPositionCapacity, count);
}
