// CClassicViewData: the older data controller's results in the engine's records, for the review
// views of the newer build that the older pages embed (IHolterViewData). Reload converts, under
// the controller's locks, its beats (with each beat's measured ST levels), its per-minute heart
// rates, ST means and QT statistics, its ST episodes and its hourly ST burden table; the views
// then read the
// copies in place. Pacing pulses and the event under a beat come from the controller itself
// when a painter asks (the event in the engine's record: type, begin, end and heart rate). The
// views' ST episode edits are the controller's episode operations; the copies are read anew
// after each.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterWidgets/ViewDataProvider.h>

class VELMORAECGLAB_EXPORT CClassicViewData final : public IHolterViewData {
public:
    CClassicViewData();
    ~CClassicViewData() override;

    // Reads the controller's results anew (the containers keep their addresses).
    void Reload();
    // Minutes converted: as many as the longer of the heart-rate and the ST tables.
    int MinuteCount() { return m_minutes.GetSize(); }

    CHolterMapData<tagDecResult>* GetQrsRst() override { return &m_beats; }
    CHolterVectorData<SHRInfo>* GetMinHRInfo() override { return &m_minutes; }
    HolterSTEventMap* GetSTEventRst() override { return &m_episodes; }
    CHolterVectorData<STIBHourInfo>* GetTIBHourInfo() override { return &m_tib; }
    bool GetPreResult(tagDecResult& out, int r, bool sameType) override;
    bool GetNextResult(tagDecResult& out, int r, bool sameType) override;
    int GetNearestRPos(int position) override;
    void CalcPacePos(std::vector<int>& out, int from, int to) override;
    bool GetQRSEventInfo(SEvent& out, int position, EEventType type) override;
    bool GetEvent(std::vector<SEvent*>& out, EEventType type) override;
    void InsertSTEvent(SSTEvent& event) override;
    void ModifySTEvent(SSTEvent& event, SSTEvent& old) override;
    void DeleteSTEvent(SSTEvent& event) override;
    // The beat browser's edits are the engine's: not offered over the controller's beats.
    bool OffersBeatEdits() const override { return false; }

private:
    CHolterMapData<tagDecResult> m_beats;
    CHolterVectorData<SHRInfo> m_minutes;
    HolterSTEventMap m_episodes;
    CHolterVectorData<STIBHourInfo> m_tib;
};
