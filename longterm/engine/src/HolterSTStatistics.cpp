// The ST statistics step.
#include <HolterEngine/HolterSTStatistics.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include "EventStrip.h"
#include "STEpisodes.h"
#include "STTimeInBand.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <vector>

using holter_engine::kSTDepression;
using holter_engine::kSTElevation;

namespace {

// Copies the beats out in index order, so that the episode search and the time-in-band walk both
// work on a plain vector. The walk ends at the first index GetAt refuses, and a null map gives an
// empty vector.
std::vector<tagDecResult> BeatsInOrder(CHolterMapData<tagDecResult>* map)
{
    std::vector<tagDecResult> beats;
    if (map == nullptr)
        return beats;
    beats.reserve(static_cast<size_t>(map->GetSize()));
    tagDecResult* beat = nullptr;
    for (int i = 0; map->GetAt(i, nullptr, &beat); ++i)
        beats.push_back(*beat);
    return beats;
}

}  // namespace

void CHolterSTStatistics::SetRecordInfo(const SRecordInfo& record)
{
    m_nSampleRate = record.SampleRate;
    m_nLeadType = record.LeadType;
    m_nADGain = record.ADGain;
}

void CHolterSTStatistics::InitParam()
{
    // Each source may be missing. Whatever it would have supplied then keeps its earlier value,
    // and the calculations check the map pointers themselves before using them.
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        m_pSTEventRst = store->GetSTEventRst();
        m_pQRSRst = store->GetQrsRst();
        m_pTIBHourInfo = store->GetTIBHourInfo();
    }
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        SRecordInfo record;
        open->GetRecordInfo(record);
        SetRecordInfo(record);
        open->GetBeginTime(m_beginTime);
    }
}

void CHolterSTStatistics::Update(CHolterDataSubjectInterface* subject)
{
    // Only the episode map comes from the subject; the beats and the hour table stay those
    // InitParam fetched. A subject of another type makes the pointer null: CalcSTEvent then does
    // nothing, and CalcTIB counts without episodes.
    m_pSTEventRst = dynamic_cast<HolterSTEventMap*>(subject);
    RunReported([this] { ExecuteStatistics(); });
}

void CHolterSTStatistics::ExecuteStatistics()
{
    // The order matters: CalcTIB reads the episodes from the map that CalcSTEvent has just
    // refilled and corrected.
    CalcSTEvent();
    CalcTIB();
    ReportFinished();
}

void CHolterSTStatistics::Report(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

// The result bounds the channel loops and the per-channel lists, so a lead type outside 0 to
// kHolterMaxLeads is pulled to the nearer end; -1 gives 0 channels.
int CHolterSTStatistics::Channels() const { return std::clamp(m_nLeadType, 0, kHolterMaxLeads); }

bool CHolterSTStatistics::RPointInSameHour(int r1, int r2) const
{
    const int64_t begin = CVelmoraDateTime::MsOf(m_beginTime.GetDateTime());
    return holter_engine::STHourOf(begin, r1, m_nSampleRate) == holter_engine::STHourOf(begin, r2, m_nSampleRate);
}

void CHolterSTStatistics::STEventBackUp()
{
    // The old snapshot is dropped only once there is something to replace it, so a run that starts
    // with an empty map still finds the episodes of the run before.
    if (m_pSTEventRst == nullptr || m_pSTEventRst->IsEmpty())
        return;
    m_backup.clear();
    int channel = 0;
    CHolterMapData<SSTEvent>* episodes = nullptr;
    for (int c = 0; m_pSTEventRst->GetAt(c, &channel, &episodes); ++c) {
        int begin = 0;
        SSTEvent* episode = nullptr;
        // Keyed by channel and then by begin, the same pair HandleUserAddEvent looks up.
        for (int i = 0; episodes->GetAt(i, &begin, &episode); ++i)
            m_backup[channel].emplace(begin, *episode);
    }
}

void CHolterSTStatistics::CalcSTEvent()
{
    if (m_pSTEventRst == nullptr)
        return;
    // The snapshot has to come before the Clear. The search rebuilds the map from the beats alone,
    // and HandleUserAddEvent later needs the level and burden the old episodes carried.
    STEventBackUp();
    m_pSTEventRst->Clear();

    SCfgST st;
    SCfgAna analysis;
    if (CEnvSingleton* settings = CEnvSingleton::Instance()) {
        settings->GetCfgST(st);
        settings->GetCfgAna(analysis);
    }
    holter_engine::STEpisodeSettings search;
    search.Down = st.Down;
    search.Up = st.Up;
    search.MinTime = st.MinTime;
    search.GapTime = st.GapTime;
    search.MaxHrThreshold = analysis.MaxHrThreshold;

    const std::vector<tagDecResult> beats = BeatsInOrder(m_pQRSRst);
    const holter_engine::STEpisodeLists lists = holter_engine::FindSTEpisodes(
        beats, m_nSampleRate, Channels(), search, [this](int percent) { Report(percent); });
    for (int c = 0; c < kHolterMaxLeads; ++c) {
        // The map index and the channel number can therefore differ: if only channel 1 has
        // episodes, index 0 holds key 1. Loops over the map have to take the channel from the key
        // GetAt returns, not from their counter.
        if (lists[c].empty())
            continue;
        CHolterMapData<SSTEvent> episodes;
        for (const SSTEvent& episode : lists[c])
            episodes.AddKey(episode.Begin, episode);
        m_pSTEventRst->AddKey(c, episodes);
    }

    // The user's edits go on top of the fresh search result, deletions first, so that an episode
    // listed in both ends up present. The strips are saved last, from the corrected episodes.
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        HandleUserDeleteEvent(store->GetUserDelEventRst());
        HandleUserAddEvent(store->GetUserAddEventRst());
    }
    AutoSaveSTEventSegment();
}

void CHolterSTStatistics::HandleUserDeleteEvent(HolterUserEventMap* deleted)
{
    if (deleted == nullptr || m_pSTEventRst == nullptr)
        return;
    for (const int type : {kSTElevation, kSTDepression}) {
        CHolterVectorData<SEvent>* list = nullptr;
        if (!deleted->FindKey(type, &list))
            continue;
        SEvent* gone = nullptr;
        for (int d = 0; list->GetAt(d, nullptr, &gone); ++d) {
            CHolterMapData<SSTEvent>* episodes = nullptr;
            // The first episode beginning at or after the deleted one matches only when it
            // begins where the deleted one began, ends where it ended and is of its kind: an
            // elevation the user deleted never takes a depression of another channel along.
            int channel = 0;
            for (int c = 0; m_pSTEventRst->GetAt(c, &channel, &episodes); ++c) {
                SSTEvent* episode = nullptr;
                if (episodes->FindKey(gone->Begin, &episode) && episode->End == gone->End &&
                    episode->Type == type) {
                    episodes->RemoveKey(gone->Begin);
                    if (episodes->IsEmpty())  // a channel without episodes has no entry
                        m_pSTEventRst->RemoveKey(channel);
                    // Each deletion takes out at most one episode. Leaving the loop is also needed
                    // because RemoveKey may just have shortened the map that c is indexing.
                    break;
                }
            }
        }
    }
}

void CHolterSTStatistics::HandleUserAddEvent(HolterUserEventMap* added)
{
    if (added == nullptr || added->IsEmpty())
        return;
    CHolterDataGetSingleton* edits = CHolterDataGetSingleton::GetInstance();
    if (edits == nullptr)
        return;
    for (const int type : {kSTDepression, kSTElevation}) {
        CHolterVectorData<SEvent>* list = nullptr;
        if (!added->FindKey(type, &list))
            continue;
        // A copy: re-inserting logs the episode as added again (a no-op for one already logged).
        std::vector<SEvent> events;
        SEvent* event = nullptr;
        for (int i = 0; list->GetAt(i, nullptr, &event); ++i)
            events.push_back(*event);
        // An added episode is put back only when the snapshot has one on the same channel with the
        // same begin. Kind, begin and end come from the user's entry, while level and burden come
        // from the snapshot, since the entry is not read for them.
        for (const SEvent& user : events) {
            const int channel = user.HeartRate;  // the added copies carry the channel here
            auto copies = m_backup.find(channel);
            if (copies == m_backup.end())
                continue;
            auto copy = copies->second.find(user.Begin);
            if (copy == copies->second.end())
                continue;
            SSTEvent episode;
            episode.Type = type;
            episode.Begin = user.Begin;
            episode.End = user.End;
            episode.HeartRate = channel;
            episode.STLevel = copy->second.STLevel;
            episode.STBurden = copy->second.STBurden;
            episode.Channel = channel;
            edits->InsertSTEvent(episode, 0);
        }
    }
}

void CHolterSTStatistics::AutoSaveSTEventSegment()
{
    if (m_pSTEventRst == nullptr)
        return;
    // Zeroed, so without settings both limits are 0 and no strip is saved.
    SAutoSaveSegmentCnt counts{};
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetAutoSaveCfg(counts);
    CHolterDataGetSingleton* edits = CHolterDataGetSingleton::GetInstance();
    if (edits == nullptr)
        return;
    // The two counters run across all channels, not per channel. With nSTup at 3 and two
    // elevations each on channels 0 and 1, both of channel 0 and the first of channel 1 are saved.
    int elevations = 0;
    int depressions = 0;
    CHolterMapData<SSTEvent>* episodes = nullptr;
    for (int c = 0; m_pSTEventRst->GetAt(c, nullptr, &episodes); ++c) {
        SSTEvent* episode = nullptr;
        for (int i = 0; episodes->GetAt(i, nullptr, &episode); ++i) {
            int& saved = episode->Type == kSTElevation ? elevations : depressions;
            const int limit = episode->Type == kSTElevation ? counts.nSTup : counts.nSTdown;
            // An episode of neither kind was paired with the depression counter above, so it has
            // to be skipped here before it can use up that limit.
            if ((episode->Type != kSTElevation && episode->Type != kSTDepression) || saved >= limit)
                continue;
            edits->AddSegment(holter_engine::EventStrip(*episode));
            ++saved;
        }
    }
}

void CHolterSTStatistics::CalcTIB()
{
    if (m_pTIBHourInfo == nullptr)
        return;
    // Cleared before the beats are checked, so a record without beats shows an empty table and not
    // the hours of the run before.
    m_pTIBHourInfo->Clear();
    const std::vector<tagDecResult> beats = BeatsInOrder(m_pQRSRst);
    if (beats.empty())
        return;

    // The episodes as they stand now (the user's corrections included), channel by channel.
    holter_engine::STEpisodeLists lists;
    int channels = Channels();
    if (m_pSTEventRst != nullptr) {
        int channel = 0;
        CHolterMapData<SSTEvent>* episodes = nullptr;
        for (int c = 0; m_pSTEventRst->GetAt(c, &channel, &episodes); ++c) {
            // The key indexes the fixed set of lists, so one outside it is passed over.
            if (channel < 0 || channel >= kHolterMaxLeads)
                continue;
            // A stored episode may lie on a channel beyond the lead count. With one channel and an
            // episode under key 2, the walk covers three.
            channels = std::max(channels, channel + 1);
            SSTEvent* episode = nullptr;
            for (int i = 0; episodes->GetAt(i, nullptr, &episode); ++i)
                lists[channel].push_back(*episode);
        }
    }

    std::vector<STIBHourInfo> hours;
    holter_engine::FillSTTimeInBand(
        beats, lists, channels, m_nSampleRate, CVelmoraDateTime::MsOf(m_beginTime.GetDateTime()),
        [](int position) {
            CHolterDataGetSingleton* query = CHolterDataGetSingleton::GetInstance();
            return query != nullptr ? query->GetNearestRPos(position) : -1;
        },
        hours,
        [this](int percent) { Report(percent); });
    for (const STIBHourInfo& hour : hours)
        m_pTIBHourInfo->Add(hour);

    if (m_pSTEventRst == nullptr)
        return;
    for (int c = 0; c < kHolterMaxLeads; ++c) {
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (lists[c].empty() || !m_pSTEventRst->FindKey(c, &episodes))
            continue;
        // The walk worked on copies, so the burden they now hold is written back to the stored
        // episodes, matched by channel and begin. Changing Begin during the walk would break this
        // match.
        for (const SSTEvent& walked : lists[c]) {
            SSTEvent* stored = nullptr;
            if (episodes->FindKey(walked.Begin, &stored))
                stored->STBurden = walked.STBurden;
        }
    }
}
