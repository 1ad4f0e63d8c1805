// IHolterViewData: where the review views and wave painters that read the case's results
// themselves take them from: the beats, the per-minute heart-rate and ST records, the ST
// episodes, the hourly ST burden, the pacing pulses of a strip and the event under a beat. By
// default every view reads the analysis engine's result store (EngineViewData); a page of
// another build hands its views a provider of its own, which keeps the results in the engine's
// records (converted from its own at the border). The views' ST episode edits go to the provider
// too, so that a page of another build edits its own results.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>

#include <HolterBase/Kinds.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <vector>

// The ST episodes by channel, then by begin (the engine's result store names the same type).
using HolterSTEventMap = CHolterMapData<CHolterMapData<SSTEvent>>;

class HOLTERWIDGETS_EXPORT IHolterViewData {
public:
    virtual ~IHolterViewData() = default;
    // The containers the views read in place (null when there is none).
    virtual CHolterMapData<tagDecResult>* GetQrsRst() = 0;
    virtual CHolterVectorData<SHRInfo>* GetMinHRInfo() = 0;
    virtual HolterSTEventMap* GetSTEventRst() = 0;
    virtual CHolterVectorData<STIBHourInfo>* GetTIBHourInfo() = 0;
    // The beat before or after the beat at `r` (of the same class when `sameType`); false at the
    // end of the beats.
    virtual bool GetPreResult(tagDecResult& out, int r, bool sameType) = 0;
    virtual bool GetNextResult(tagDecResult& out, int r, bool sameType) = 0;
    // The R of the beat nearest to `position` (-1 without beats).
    virtual int GetNearestRPos(int position) = 0;
    // The pacing pulses from sample `from` to `to` (replacing `out`).
    virtual void CalcPacePos(std::vector<int>& out, int from, int to) = 0;
    // The event of `type` under the beat at `position`; false when there is none.
    virtual bool GetQRSEventInfo(SEvent& out, int position, EEventType type) = 0;
    // The events of `type` (pointers into the provider's containers).
    virtual bool GetEvent(std::vector<SEvent*>& out, EEventType type) = 0;
    // The ST episode edits: a new episode (its begin may move to the following beat), an episode
    // replaced (`old` names it by channel and begin), one removed (by channel and begin). The
    // provider's containers show the edit afterwards.
    virtual void InsertSTEvent(SSTEvent& event) = 0;
    virtual void ModifySTEvent(SSTEvent& event, SSTEvent& old) = 0;
    virtual void DeleteSTEvent(SSTEvent& event) = 0;
    // Whether the beat browser offers its beat and region edits (relabel, add, delete, erase,
    // fill, event and segment insertion), which are the engine's: false for a provider of
    // another build, whose beats those edits would not reach.
    virtual bool OffersBeatEdits() const = 0;
};

// The provider over the analysis engine (its result store and query door); one per process.
HOLTERWIDGETS_EXPORT IHolterViewData* EngineViewData();
// `data`, or the engine's provider when it is null.
inline IHolterViewData* ViewDataOrEngine(IHolterViewData* data) { return data != nullptr ? data : EngineViewData(); }
