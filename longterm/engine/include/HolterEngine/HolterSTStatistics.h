// The ST statistics: the ST elevation and depression episodes of every channel found in the
// per-beat ST levels of the beat map, the corrections the user made to earlier episodes (added
// episodes come back, deleted ones stay away), example strips of the episodes, and the hourly
// ST time-in-band table with each depression episode's burden.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterBase/VelmoraDateTime.h>
#include <CaseRecords.h>

#include <map>

class HOLTERENGINE_EXPORT CHolterSTStatistics : public CHolterStatisticsInterface {
public:
    CHolterSTStatistics() = default;
    ~CHolterSTStatistics() override = default;

    // Takes the subject as the ST event map (null when it is another container) and recomputes.
    void Update(CHolterDataSubjectInterface* subject) override;
    // The result store's beat map, ST events and ST hours; the open case's recording
    // parameters and begin time.
    void InitParam() override;
    // CalcSTEvent, then CalcTIB, then the finished report.
    void ExecuteStatistics() override;

    void SetBeginTime(const CVelmoraDateTime& time) { m_beginTime = time; }
    void SetRecordInfo(const SRecordInfo& record);

    // Rebuilds the ST events from the beat map: the episode search with the ST settings, then
    // the user's deletions and additions, then the example strips.
    void CalcSTEvent();
    // Rebuilds the ST hours and the burden of every depression episode (the hours are left
    // empty when there are no beats).
    void CalcTIB();
    // True when both positions fall into the same clock hour of the recording.
    bool RPointInSameHour(int r1, int r2) const;
    // Keeps a copy of the current ST events (when there are any) for the user's additions.
    void STEventBackUp();
    // Removes, for each deleted ST event, the first recalculated episode (channels in order)
    // of its type with its begin and end.
    void HandleUserDeleteEvent(HolterUserEventMap* deleted);
    // Re-inserts each added ST event of which the backup holds a copy on its channel.
    void HandleUserAddEvent(HolterUserEventMap* added);
    // Saves strips of the episodes, elevations and depressions each up to their set count.
    void AutoSaveSTEventSegment();

    // The copy STEventBackUp took: channel -> begin -> episode.
    const std::map<int, std::map<int, SSTEvent>>& BackUp() const { return m_backup; }

private:
    void Report(int percent);
    int Channels() const;

    HolterSTEventMap* m_pSTEventRst = nullptr;
    CHolterMapData<tagDecResult>* m_pQRSRst = nullptr;
    CHolterVectorData<STIBHourInfo>* m_pTIBHourInfo = nullptr;
    std::map<int, std::map<int, SSTEvent>> m_backup;
    int m_nSampleRate = 256;
    int m_nLeadType = 12;
    int m_nADGain = 328;
    CVelmoraDateTime m_beginTime;
};
