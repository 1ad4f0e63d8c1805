/*
 * Adapts the older analysis results held by CFileCtrlEx to the record types the views read. Reload
 * fills four caches: beats with their ST levels, minutes, ST episodes by channel, and hourly ST
 * burden. Beat lookups use the cached beats, while pace positions and event details are asked of
 * the controller directly. An episode edit is converted to the older record and passed to the
 * controller, then the derived tables are recomputed and everything is reloaded, in that order.
 */
#include <VelmoraEcgLab/ClassicViewData.h>

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterBase/Globe.h>
#include <HolterEngine/BeatLookups.h>

#include <algorithm>
#include <cstring>
#include <vector>

CClassicViewData::CClassicViewData() = default;

CClassicViewData::~CClassicViewData() = default;

void CClassicViewData::Reload()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    // The rate turns hours into sample positions below, so a missing rate is replaced by 256.
    const int rate = wave.SampleRate > 0 ? wave.SampleRate : 256;

    m_beats.Clear();
    {
        // Both locks cover the whole walk of the two maps and are released before the minutes are
        // built. Code that needs both should take them in this order to avoid a deadlock.
        CAutoLock beatsLock(controller->GetDecResultLock());
        CAutoLock stLock(controller->GetSTResultLock());
        const classic::STResultMap& levels = controller->GetMapSTCalcRst();
        for (const auto& [r, older] : controller->GetMapDecResult()) {
            tagDecResult beat = classic::ToEngineBeat(older);
            // ST levels are matched by R position. A beat without an entry keeps the levels its
            // conversion gave it.
            if (const auto measured = levels.find(r); measured != levels.end())
                std::copy(std::begin(measured->second.sLevel), std::end(measured->second.sLevel), beat.STLevel);
            m_beats.AddKey(r, beat);
        }
    }

    // A minute: the heart rates of the heart-rate table, the ST means of the ST table and the QT
    // statistics of the QT table (all three start at the begin time's minute). A minute without
    // a measured QT (the table's fresh record: maximum -1, minimum 10000) shows none.
    m_minutes.Clear();
    const std::vector<classic::SQTCalcResult> qt = controller->GetQTCalcResult();
    size_t index = 0;
    for (SHRInfo minute : classic::print_data::MinuteRecords(controller->GetHR(), controller->GetSTRst())) {
        // The QT table may be shorter than the list of minutes, and the extra minutes then keep
        // their QT fields as they came.
        if (index < qt.size() && qt[index].nMaxQT >= 0) {
            const classic::SQTCalcResult& q = qt[index];
            minute.MaxQT = q.nMaxQT, minute.MinQT = q.nMinQT, minute.MeanQT = q.nMeanQT;
            minute.MaxQTc = q.nMaxQTc, minute.MinQTc = q.nMinQTc, minute.MeanQTc = q.nMeanQTc;
            minute.MaxQTd = q.nMaxQTd, minute.MinQTd = q.nMinQTd, minute.MeanQTd = q.nMeanQTd;
        }
        // Advances for minutes without QT as well, since the two tables are matched by index
        // alone.
        ++index;
        m_minutes.Add(minute);
    }

    m_episodes.Clear();
    for (const auto& [channel, episodes] : controller->GetSTEvent()) {
        // An empty map is added first and then filled in place through the pointer FindKey
        // returns, so a channel without episodes still gets an entry.
        m_episodes.AddKey(channel, CHolterMapData<SSTEvent>());
        CHolterMapData<SSTEvent>* target = nullptr;
        if (!m_episodes.FindKey(channel, &target) || target == nullptr)
            continue;
        for (const auto& [begin, older] : episodes) {
            SSTEvent event;
            event.Type = older.Type;
            event.Begin = older.Begin;
            event.End = older.End;
            event.HeartRate = older.nHeartRate;
            event.STLevel = older.STLevel;
            event.STBurden = older.nSTBurden;
            event.Channel = older.Channel;
            target->AddKey(begin, event);
        }
    }

    // Hour rows at a position inside their hour (from the first beat), then the mean and total.
    m_tib.Clear();
    int hours = 0, rows = 0, columns = 0;
    const int* table = controller->GetTIBList(hours, rows, columns);
    // The last two rows are the mean and the total, so fewer than two rows cannot be read as this
    // table.
    if (table != nullptr && hours > 0 && rows >= 2 && columns > 0) {
        int firstR = 0;
        m_beats.GetAt(0, &firstR, nullptr);
        // Keeps the hour rows clear of the two closing rows, even if the hour count is larger than
        // the table allows.
        const int hourRows = std::min(hours, rows - 2);
        const auto row = [&](int index, int position) {
            STIBHourInfo info;
            info.Position = position;
            for (int c = 0; c < std::min(columns, kHolterMaxLeads); ++c)
                info.Burden[c] = table[static_cast<size_t>(index) * static_cast<size_t>(columns) + c];
            m_tib.Add(info);
        };
        // Computed in 64 bits and capped at the largest int. With the first beat at 500 and 256
        // samples a second, hour 2 is at 500 + 2 * 3600 * 256 = 1843700.
        for (int h = 0; h < hourRows; ++h)
            row(h, static_cast<int>(std::min<int64_t>(INT32_MAX, firstR + int64_t{h} * 3600 * rate)));
        row(rows - 2, 0);
        row(rows - 1, 0);
    }
}

// Shares NeighbourBeat with GetNextResult. The last argument sets the direction: false looks back,
// true looks ahead.
bool CClassicViewData::GetPreResult(tagDecResult& out, int r, bool sameType)
{
    return holter_engine::NeighbourBeat(m_beats, out, r, sameType, false);
}

bool CClassicViewData::GetNextResult(tagDecResult& out, int r, bool sameType)
{
    return holter_engine::NeighbourBeat(m_beats, out, r, sameType, true);
}

int CClassicViewData::GetNearestRPos(int position) { return holter_engine::NearestRPos(m_beats, position, true); }

void CClassicViewData::CalcPacePos(std::vector<int>& out, int from, int to)
{
    CFileCtrlEx::GetInstance()->CalcPacePos(out, from, to);
}

bool CClassicViewData::GetQRSEventInfo(SEvent& out, int position, EEventType type)
{
    classic::SEvent older;
    // On failure out is left untouched, so callers must check the result before reading it.
    if (!CFileCtrlEx::GetInstance()->GetQRSEventInfo(older, position, type))
        return false;
    out.Type = older.Type;
    out.Begin = older.Begin;
    out.End = older.End;
    out.HeartRate = older.nHeartRate;
    return true;
}

namespace {

// After an episode edit: the ST burden (each depression episode's and the hourly time-in-band
// table) and the hourly table, whose rows hold each hour's strongest episode level, are rebuilt
// from the edited episodes.
void ClassicEpisodesEdited()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->AnalysisTIB();
    controller->CalcHourHR();
}

// Copies an episode field by field into the older record. The ST level is narrowed to 16 bits
// there, so it has to fit that range.
classic::SEvent ClassicEpisode(const SSTEvent& event)
{
    classic::SEvent older;
    older.Type = event.Type;
    older.Begin = event.Begin;
    older.End = event.End;
    older.nHeartRate = event.HeartRate;
    older.STLevel = static_cast<int16_t>(event.STLevel);
    older.nSTBurden = event.STBurden;
    older.Channel = event.Channel;
    return older;
}

}  // namespace

void CClassicViewData::InsertSTEvent(SSTEvent& event)
{
    classic::SEvent older = ClassicEpisode(event);
    CFileCtrlEx::GetInstance()->InsertSTEvent(older);
    // The caller gets these three fields as they stand in the record after the insertion. They are
    // written before Reload, which clears m_episodes, in case event refers to an entry there.
    event.Begin = older.Begin;
    event.End = older.End;
    event.HeartRate = older.nHeartRate;
    // Must precede Reload, which reads the burden table that this recomputes.
    ClassicEpisodesEdited();
    Reload();
}

void CClassicViewData::ModifySTEvent(SSTEvent& event, SSTEvent& old)
{
    // Both records are converted before the controller is called, as it needs the old episode
    // beside the new one.
    classic::SEvent updated = ClassicEpisode(event);
    classic::SEvent stored = ClassicEpisode(old);
    CFileCtrlEx::GetInstance()->ModifySTEvent(updated, stored);
    ClassicEpisodesEdited();
    Reload();
}

void CClassicViewData::DeleteSTEvent(SSTEvent& event)
{
    classic::SEvent older = ClassicEpisode(event);
    CFileCtrlEx::GetInstance()->DeleteSTEvent(older, 1);
    ClassicEpisodesEdited();
    Reload();
}

// Gives an empty list and false whatever the type, so a caller gets no event pointers from this
// class.
bool CClassicViewData::GetEvent(std::vector<SEvent*>& out, EEventType)
{
    out.clear();
    return false;
}
