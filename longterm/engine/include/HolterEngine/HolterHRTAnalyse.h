// The heart-rate-turbulence runner: every ventricular premature beat with six normal beats
// before it and twenty after it gives a window of 27 RR intervals; the algorithm library's
// holter_hrt evaluates all windows at once and each accepted one is stored, keyed by the R of
// its premature beat, in the turbulence map of the result store.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>

#include <VelmoraZip/Turbulence.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace holter_engine {

// The turbulence windows both long-term builds hand to holter_hrt. A ventricular beat with six
// normal beats right before it and twenty right after it gives 27 items (the premature beat as
// item 6), each {R, RR in ms (RR x 1000 / rate), the caller's class number}.
struct HrtBeat {
    int32_t R;
    int32_t RR;            // samples
    int32_t templateType;  // carried into the item
    bool normal;
    bool ventricular;
};
// Appends the windows' items; the number of windows. `taken` hears the running count after
// each window.
HOLTERENGINE_EXPORT int BuildHrtWindows(const std::vector<HrtBeat>& beats, int sampleRate,
                                        std::vector<HrtRRItem>& items,
                                        const std::function<void(int windows)>& taken = {});
// One accepted window as holter_hrt answers it.
struct HrtWindowResult {
    int32_t R = 0;
    float onset = 0.0f;
    HrtSlope slope{};
    std::array<int32_t, kHrtWindow> curve{};
};
// Has `hrt` evaluate every window of `items` (the item count and the library's own output
// record); no results when it is missing.
using HrtEntryFn = int (*)(int, const HrtRRItem*, HrtOutBlock*);
HOLTERENGINE_EXPORT std::vector<HrtWindowResult> EvaluateHrtWindows(HrtEntryFn hrt,
                                                                     const std::vector<HrtRRItem>& items);
// value x 1000, truncated; 0 for a value that is not finite.
HOLTERENGINE_EXPORT int32_t HrtThousandths(float value);

}  // namespace holter_engine

class HOLTERENGINE_EXPORT CHolterHRTAnalyse : public CHolterAnalyseInterface {
public:
    static constexpr int kBeatsBefore = 6;
    static constexpr int kBeatsAfter = 20;
    static constexpr int kWindowBeats = kBeatsBefore + 1 + kBeatsAfter;

    // Binds holter_hrt (null when the library or the entry is missing).
    CHolterHRTAnalyse();
    ~CHolterHRTAnalyse() override;

    // Reads the case's rate and binds the beat map and the turbulence map.
    void InitParam() override;
    // Replaces the turbulence map with the library's results; reports progress 10 .. 100 and
    // ends with the final report. Always 0.
    long Analyse() override;

    // The R positions of the ventricular beats the last run looked at.
    const std::vector<int>& GetVentricularRPos() const { return m_vPositions; }
    // The RR items the last run handed to holter_hrt (27 per accepted window).
    const std::vector<HrtRRItem>& GetItems() const { return m_items; }

private:
    using HrtFn = holter_engine::HrtEntryFn;

    void Progress(int percent);

    HrtFn m_pfnHrt = nullptr;
    std::vector<int> m_vPositions;
    std::vector<HrtRRItem> m_items;
    CHolterMapData<SHRTResult>* m_pHRTRst = nullptr;
};
