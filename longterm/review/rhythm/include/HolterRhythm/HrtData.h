// IHrtData: where the heart-rate turbulence page takes the turbulence results of the open case
// and the beats its browser shows. By default the page reads the analysis engine's result store
// and the engine's beats; a module of another build hands it a provider of its own for the time
// its window runs (the results in the engine's records, converted from its own at the border).
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

#include <HolterContainers.h>
#include <HolterResults.h>

class IHolterViewData;

class HOLTERVIEW_EXPORT IHrtData {
public:
    virtual ~IHrtData() = default;
    // Read anew before the page fills its list; the container keeps its address.
    virtual void Reload() {}
    // The results by the R of the premature beat (null when there are none).
    virtual CHolterMapData<SHRTResult>* GetHRTRst() = 0;
    // The beats of the page's browser (null: the engine's).
    virtual IHolterViewData* Beats() = 0;
};

// The provider the page reads now: the one set, else the engine's.
HOLTERVIEW_EXPORT IHrtData* HrtData();
// Sets the provider (null: the engine's again) and returns the one set before (null for the
// engine's).
HOLTERVIEW_EXPORT IHrtData* SetHrtData(IHrtData* data);
