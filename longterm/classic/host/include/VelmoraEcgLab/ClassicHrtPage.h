// The older module's heart-rate turbulence page (module 5 of the analysis-module panel): the
// review's turbulence page over the older data controller's results (the turbulence of its full
// run, CFileCtrlEx::GetHRTResult) and its beats, registered while the older module's window runs.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <VelmoraDrawWave/ClassicRecords.h>

#include <HolterRhythm/HrtData.h>

#include <vector>

namespace classichost {

// One older turbulence result as the engine's record: the window's intervals are its curve, the
// steepest run's first interval, slope and intercept the slope triple.
VELMORAECGLAB_EXPORT SHRTResult EngineHrtResult(const classic::SHRTResult& older);

// The controller's turbulence results by R and its beats, in the engine's records.
class VELMORAECGLAB_EXPORT CClassicHrtData final : public IHrtData {
public:
    void Reload() override;
    CHolterMapData<SHRTResult>* GetHRTRst() override { return &m_results; }
    IHolterViewData* Beats() override { return &m_beats; }

private:
    CHolterMapData<SHRTResult> m_results;
    CClassicViewData m_beats;
};

// For its lifetime the turbulence page reads CClassicHrtData; the provider set before comes back
// at its end.
class VELMORAECGLAB_EXPORT CClassicHrtPage {
public:
    CClassicHrtPage();
    ~CClassicHrtPage();
    CClassicHrtPage(const CClassicHrtPage&) = delete;
    CClassicHrtPage& operator=(const CClassicHrtPage&) = delete;

    static CClassicHrtData& Data();

private:
    IHrtData* m_previous = nullptr;
};

}  // namespace classichost
