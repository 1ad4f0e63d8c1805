// The heart-rate-turbulence runner: every ventricular premature beat with six normal beats
// before it and twenty after it gives a window of 27 RR intervals; the algorithm library's
// holter_hrt evaluates all windows at once and each accepted one is stored, keyed by the R of
// its premature beat, in the turbulence map of the result store.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>

#include <VelmoraZip/Turbulence.h>

#include <cstdint>
#include <vector>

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
    using HrtFn = int (*)(int, const HrtRRItem*, HrtOutBlock*);

    void Progress(int percent);

    HrtFn m_pfnHrt = nullptr;
    std::vector<int> m_vPositions;
    std::vector<HrtRRItem> m_items;
    CHolterMapData<SHRTResult>* m_pHRTRst = nullptr;
};
