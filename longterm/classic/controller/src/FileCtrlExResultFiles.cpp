// The older result files "Rst" and "RstOrg" and the temporary beat file ".QRS": the writers, the
// readers and their pool jobs. Every file is built whole in memory, field by field at the offsets
// of ClassicRstLayout.h, and written beside the old one and renamed, so a failed write leaves the
// old files. A reader takes a file only when its length is exactly what its counts give; a cut,
// foreign or newer-module file is refused and leaves no result of an earlier case behind.
#include <VelmoraDrawWave/ClassicRstLayout.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterCases/CasePackage.h>
#include <HolterPackages/ByteCursor.h>
#include <HolterPackages/CasePackage.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using holter_view::ByteReader;
using holter_view::ByteWriter;
namespace fs = std::filesystem;

namespace {

// A setting in hundredths as the file stores it: a value beyond the field's range (a stored extreme
// read back, which the float rounds past it) is written at the field's limit, a NaN as 0.
int32_t RstHundredths(float value)
{
    const float hundredths = value * 100.0f;
    if (std::isnan(hundredths))
        return 0;
    // 2147483648 is 2^31, which a float holds exactly, while the largest int32 is not a float
    // value. The test is therefore >= against 2^31. Casting an out-of-range float would be
    // undefined, so both limits are handled before the cast.
    if (hundredths >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    // -2^31 is itself a valid int32, so only values strictly below it are clamped.
    if (hundredths < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // The cast drops the fraction towards zero: 1.239 becomes 123, not 124.
    return static_cast<int32_t>(hundredths);
}

// Reads a whole regular file bounded by its length; false when it cannot be read.
bool RstReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return false;
    // A negative length means the size could not be found. The second test matters where size_t is
    // narrower than 64 bits.
    const int64_t length = holter_view::FileLength(path);
    if (length < 0 || static_cast<uint64_t>(length) > std::numeric_limits<size_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file counts as read and gives an empty vector, which ReadTempBeats takes as a file
    // without beats. A file that ends before the announced length makes the read fail, and then
    // bytes must not be used.
    return length == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), length));
}

// The counts of a result file and its exact length; false for a negative count.
bool RstExpectedLength(const int32_t (&counts)[classic::kRstCountCount], uint64_t& length)
{
    // The fixed part is everything before the first record plus the burden table at the end, which
    // has no count of its own.
    length = classic::kRstRecordsOffset + classic::kRstBurdenBytes;
    for (size_t i = 0; i < classic::kRstCountCount; ++i) {
        // On this return length holds only a partial sum, so a caller must test the result before
        // using it.
        if (counts[i] < 0)
            return false;
        // The count is widened to 64 bits before the multiplication. A foreign file can hold
        // counts near 2^31, and a 32-bit product could wrap round to a length that happens to
        // match.
        length += static_cast<uint64_t>(counts[i]) * classic::kRstRecordBytes[i];
    }
    return true;
}

// The writer's progress: a counter against the sum of the counts, each new integer percent
// reported as kind 5.
struct RstWriteProgress {
    const CFileCtrlEx::Impl& d;
    int64_t total;
    bool report = true;  // off for a comparison, which writes nothing
    int64_t counter = 0;
    int last = 0;
    // Reports only when the whole percent changes, so a long beat list does not send one message
    // per beat. With a total of 300, the first and second beat give 0 and the third gives 3 * 100
    // / 300 = 1, the first report.
    void Grow(int64_t count)
    {
        counter += count;
        // A total of 0 stays at 0 percent instead of dividing by zero; ResultFileBytes then sends
        // the closing 100 itself.
        const int percent = total > 0 ? static_cast<int>(counter * 100 / total) : 0;
        if (percent != last) {
            last = percent;
            if (report)
                d.ReportPercent(5, percent);
        }
    }
};

// The reader's progress: a counter against 1.3 times the records read, kind 6.
struct RstReadProgress {
    const CFileCtrlEx::Impl& d;
    int64_t total;
    // Starts at the value the caller passes, not at 0; ReadVersion begins at a tenth of the total.
    int64_t counter;
    int last = 0;
    void Set(int64_t value)
    {
        counter = value;
        // The patient events are counted but not in the total. The percent stops at 99: the read
        // job's end alone reports 100, which the reading dialog takes as the containers being
        // complete (a 100 on the way would end it while the reader still fills them, or before
        // the reader fails).
        const int percent = total > 0 ? static_cast<int>(std::min<int64_t>(counter * 100 / total, 99)) : 0;
        if (percent != last) {
            last = percent;
            d.ReportPercent(6, percent);
        }
    }
    void Grow(int64_t count) { Set(counter + count); }
};

// Gathers the settings in force now, not those used when the results were computed, into one fixed
// block. The three classic groups come from their own getters, HRV and pace from the environment
// singleton. RstGetSettings must take back every field added here.
void RstPutSettings(ByteWriter& out)
{
    classic::SCfgAna ana;
    classic::SCfgArrhythmia arr;
    classic::SCfgST st;
    classic::GetCfgAna(ana);
    classic::GetCfgArrhythmia(arr);
    classic::GetCfgST(st);
    ::SCfgHRV hrv;
    ::SCfgPace pace;
    CEnvSingleton::Instance()->GetCfgHRV(hrv);
    CEnvSingleton::Instance()->GetCfgPace(pace);
    const classic::SRstSettingsBlock r{
        .Channel1 = ana.Channel1,
        .Channel2 = ana.Channel2,
        .QTFormula = ana.QTFormula,
        .SupAhead = arr.SupAhead,
        .RRChange = arr.RRChange,
        .Arrest = arr.Arrest,
        .SlowHR = arr.SlowHR,
        .FastHR = arr.FastHR,
        .LongRRPeriod = arr.LongRRPeriod,
        .RRNum = arr.RRNum,
        .VTHR = arr.VTHR,
        .VTHB = arr.VTHB,
        .AFSensitive = arr.AFSensitive,
        .Down100 = RstHundredths(st.Down),
        .Up100 = RstHundredths(st.Up),
        .MinTime = st.MinTime,
        .GapTime = st.GapTime,
        .BasePoint = st.BasePoint,
        .MeasuerPoint = st.MeasuerPoint,
        .BeginTime = hrv.BeginTime,
        .EndTime = hrv.EndTime,
        .HF = hrv.HF,
        .LF = hrv.LF,
        .VLF = hrv.VLF,
        .DemethodMode = hrv.DemethodMode,
        .Rate = hrv.Rate,
        .ARModeLorder = hrv.ARModeLorder,
        .OpenQbAlys = pace.OpenQbAlys,
        .Reserved110 = {},
        .Time = pace.Time,
    };
    classic::RstPut(out, r);
}

// Reads the block and makes its values the current settings of the program at once. ReadVersion
// calls it before looking at the records, so the settings change even when the file turns out to
// hold no results.
void RstGetSettings(ByteReader& in)
{
    classic::SRstSettingsBlock r{};
    classic::RstGet(in, r);
    classic::SCfgAna ana;
    classic::SCfgArrhythmia arr;
    classic::SCfgST st;
    ::SCfgHRV hrv;
    ::SCfgPace pace;
    // HRV and pace are loaded with their current values first, so a field of theirs that the block
    // does not carry is written back unchanged.
    CEnvSingleton::Instance()->GetCfgHRV(hrv);
    CEnvSingleton::Instance()->GetCfgPace(pace);
    ana.Channel1 = r.Channel1;
    ana.Channel2 = r.Channel2;
    ana.QTFormula = r.QTFormula;
    arr.SupAhead = r.SupAhead;
    arr.RRChange = r.RRChange;
    arr.Arrest = r.Arrest;
    arr.SlowHR = r.SlowHR;
    arr.FastHR = r.FastHR;
    arr.LongRRPeriod = r.LongRRPeriod;
    arr.RRNum = r.RRNum;
    arr.VTHR = r.VTHR;
    arr.VTHB = r.VTHB;
    arr.AFSensitive = r.AFSensitive;
    // Undoes the hundredths of RstHundredths: a stored 10 becomes 0.1. Digits beyond the second
    // decimal were lost on writing.
    st.Down = static_cast<float>(r.Down100 / 100.0);
    st.Up = static_cast<float>(r.Up100 / 100.0);
    st.MinTime = r.MinTime;
    st.GapTime = r.GapTime;
    st.BasePoint = r.BasePoint;
    st.MeasuerPoint = r.MeasuerPoint;
    hrv.BeginTime = r.BeginTime;
    hrv.EndTime = r.EndTime;
    hrv.HF = r.HF;
    hrv.LF = r.LF;
    hrv.VLF = r.VLF;
    hrv.DemethodMode = r.DemethodMode;
    hrv.Rate = r.Rate;
    hrv.ARModeLorder = r.ARModeLorder;
    pace.OpenQbAlys = r.OpenQbAlys;
    pace.Time = r.Time;
    classic::SetCfgAna(ana);
    classic::SetCfgArrhythmia(arr);
    classic::SetCfgST(st);
    CEnvSingleton::Instance()->SetCfgHRV(hrv);
    CEnvSingleton::Instance()->SetCfgPace(pace);
}

// Shared by the AF, pace and user event lists. The heart rate is narrowed to 16 bits, and the beat
// count is not part of this record.
void RstPutShortEvent(ByteWriter& out, const classic::SEvent& e)
{
    classic::RstPut(out, classic::SRstShortEventRecord{e.Type, e.Begin, e.End, static_cast<int16_t>(e.nHeartRate), {}});
}

// The caller passes false for a version 0 file; the record has the same size there, but its heart
// rate field is not used and the event gets 0.
classic::SEvent RstGetShortEvent(ByteReader& in, bool withHeartRate)
{
    classic::SRstShortEventRecord r{};
    classic::RstGet(in, r);
    classic::SEvent e;
    e.Type = r.Type;
    e.Begin = r.Begin;
    e.End = r.End;
    e.nHeartRate = withHeartRate ? r.HeartRate : 0;
    return e;
}

// The first five fields of a beat in the temporary file's beat records.
void RstPutBeatHead(ByteWriter& out, const classic::tagDecResult& beat)
{
    // The order of these five words is the file format. RstGetBeatHead reads them in the same
    // order, and ReadTempBeats checks the file length against the size of SQrsBeatRecord, so all
    // three must change together.
    out.I32(beat.R);
    out.I32(beat.RR);
    out.I32(beat.Prematurity);
    out.I32(beat.TemplateType);
    out.I32(beat.SubTemplate);
}

// Does not check for the end of the data; ReadTempBeats compares the exact file length before the
// first call.
classic::tagDecResult RstGetBeatHead(ByteReader& in)
{
    classic::tagDecResult beat;
    beat.R = in.I32();
    beat.RR = in.I32();
    beat.Prematurity = in.I32();
    beat.TemplateType = in.I32();
    beat.SubTemplate = in.I32();
    return beat;
}

// The three QT values of a beat in the temporary file.
void RstPutQT(ByteWriter& out, const classic::SQTResult& qt)
{
    // The position is not written here: SaveQRSToTempFile puts the map key in front of these
    // values.
    out.I32(qt.nQT);
    out.I32(qt.nQTc);
    out.I32(qt.nQTd);
}

// Leaves nRPos alone; the caller has already read it from the word before.
void RstGetQT(ByteReader& in, classic::SQTResult& qt)
{
    qt.nQT = in.I32();
    qt.nQTc = in.I32();
    qt.nQTd = in.I32();
}

// A turbulence result and its record: R, the onset, the intervals and the three slope words.
classic::SRstHRTRecord RstHRTRecord(const classic::SHRTResult& hrt)
{
    // The words are filled through a running index, so their order follows the statements below.
    // RstHRT must unpack in exactly this order, or onset, intervals and slopes would change
    // places.
    classic::SRstHRTRecord r{};
    size_t k = 0;
    r.Words[k++] = hrt.R;
    r.Words[k++] = hrt.TurbulenceOnset;
    for (const int32_t rr : hrt.RR)
        r.Words[k++] = rr;
    r.Words[k++] = hrt.SlopeStart;
    r.Words[k++] = hrt.SlopeTS;
    r.Words[k++] = hrt.SlopeIntercept;
    return r;
}

// The inverse of RstHRTRecord, with the same running order.
classic::SHRTResult RstHRT(const classic::SRstHRTRecord& r)
{
    classic::SHRTResult hrt;
    size_t k = 0;
    hrt.R = r.Words[k++];
    hrt.TurbulenceOnset = r.Words[k++];
    for (int32_t& rr : hrt.RR)
        rr = r.Words[k++];
    hrt.SlopeStart = r.Words[k++];
    hrt.SlopeTS = r.Words[k++];
    hrt.SlopeIntercept = r.Words[k++];
    return hrt;
}
// Stops the build when a field is added to the result but not to the record, or the other way
// round. It compares sizes only, so a mere reordering passes unnoticed.
static_assert(sizeof(classic::SHRTResult) == sizeof(classic::SRstHRTRecord));

// Counts the events, not the types: lists of 3 and 5 events under two types give 8. The file
// stores one count for all event types together.
size_t RstEventCount(const std::map<int, classic::EventList>& events)
{
    size_t n = 0;
    for (const auto& [type, list] : events)
        n += list.size();
    return n;
}

}  // namespace

// ---- writing ----

int CFileCtrlEx::Impl::ResultFileTarget(std::string& wavePath)
{
    {
        // The path and the lead count have separate locks. The first is released before the second
        // is taken, so this method adds no nesting between them.
        CAutoLock lock(m_csWaveFile);
        wavePath = m_strWavePath;
    }
    std::lock_guard<std::mutex> lock(m_caseIoLock);
    // The result bounds the lead loops over the 12 level fields of a beat record, so a lead type
    // of 15 gives 12 and a negative one gives 0.
    return std::clamp<int>(m_waveInfo.LeadType, 0, 12);
}

// Builds the bytes once, stages them on disk and renames only when every write has succeeded. The
// patient record is updated last, so a failed save leaves its paths and analysis time as they
// were.
bool CFileCtrlEx::Impl::SaveResults()
{
    std::string wavePath;
    const int channels = ResultFileTarget(wavePath);
    const std::string rstPath = wavePath + "Rst";
    const std::string orgPath = wavePath + "RstOrg";
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    // This is a working copy. The paths set in it reach the patient manager only through
    // SetRecordInfo at the end.
    SRecordInfo record;
    open->GetRecordInfo(record);
    record.RstFilePath = rstPath;
    record.RstOrgFilePath = orgPath;
    std::vector<uint8_t> bytes;
    if (!ResultFileBytes(channels, true, bytes))
        return false;

    // Both files are staged first; the automatic results are made only once per analysis.
    const bool makeOrg = !m_bAnalData.load();
    // The same bytes go to both files when no automatic results have been stored for this
    // analysis; later saves replace only Rst and leave RstOrg with the first state.
    StagedFile rst(rstPath);
    if (!rst.Write(bytes.data(), bytes.size()))
        return false;
    if (makeOrg) {
        StagedFile org(orgPath);
        // The order in this condition counts: RstOrg is written completely before either file is
        // renamed, and it is renamed before Rst. If the last rename fails, m_bAnalData stays false
        // and the next save makes both files again.
        if (!org.Write(bytes.data(), bytes.size()) || !org.Commit() || !rst.Commit())
            return false;
        m_bAnalData.store(true);
    } else if (!rst.Commit()) {
        return false;
    }
    record.AnalysisTime = CVelmoraDateTime::GetCurrentDateTime().GetDateTime();
    open->SetRecordInfo(record);
    return true;
}

// Lays out version, settings, counts, records and burden table in that order. SaveResults writes
// the bytes to disk, and CheckRstFileSame compares them with the saved file. False means a list
// was too long for the format; bytes are then untouched.
bool CFileCtrlEx::Impl::ResultFileBytes(int channels, bool report, std::vector<uint8_t>& bytes)
{
    classic::QTResultMap qtMap;
    std::vector<classic::SQTCalcResult> qtMinutes;
    {
        // Both QT containers are copied under their lock, so it is not held during the long loop
        // over the beats.
        CAutoLock qtLock(m_csQTResult);
        qtMap = m_mapQTResult;
        qtMinutes = m_vecQTCalcResult;
    }
    // Episodes are kept per channel but stored as one run, so the channel lists are added up. Each
    // record carries its channel, from which the reader rebuilds the map.
    size_t stCount = 0;
    for (const auto& [channel, episodes] : m_mapSTEvent)
        stCount += episodes.size();
    size_t segmentCount = 0;
    for (const auto& [type, list] : m_mapSegment)
        segmentCount += list.size();
    // The order of these counts is also the order of the record blocks below, of kRstRecordBytes
    // and of c[0] to c[10] in ReadVersion. Moving one entry means moving it in all of these
    // places.
    const size_t counts[classic::kRstCountCount] = {
        m_mapDecResult.size(),  RstEventCount(m_mapEventResult) + RstEventCount(m_mapDelEventResult) +
                                    RstEventCount(m_mapAddEventResult),
        m_mapAFResult.size(),   m_mapPaceEvent.size(), stCount, m_mapHRTResult.size(), m_vecMaxHR.size(),
        m_vecMinHR.size(),      m_mapUserEvent.size(), segmentCount, m_vecHRInfo.size()};
    // The same sum as in RstExpectedLength, here used to reserve the memory once.
    uint64_t length = classic::kRstRecordsOffset + classic::kRstBurdenBytes;
    int64_t total = 0;
    for (size_t i = 0; i < classic::kRstCountCount; ++i) {
        if (counts[i] > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return false;  // the file holds 32-bit counts
        length += counts[i] * classic::kRstRecordBytes[i];
        total += static_cast<int64_t>(counts[i]);
    }

    bytes.clear();
    bytes.reserve(static_cast<size_t>(length));
    ByteWriter out(bytes);
    out.I16(classic::kRstWrittenVersion);
    RstPutSettings(out);
    // Pads with zeros up to the counts. IsWholeResultFile refuses a file in which this gap holds
    // anything else.
    out.Zero(classic::kRstCountsOffset - out.Size());
    for (const size_t count : counts)
        out.I32(static_cast<int32_t>(count));
    out.Zero(classic::kRstRecordsOffset - out.Size());
    RstWriteProgress progress{*this, total, report};

    // One record joins three containers through the R position: the beat, its ST levels and its QT
    // values. A beat without an ST or QT entry is still written, since the beat count is already
    // in the header.
    for (const auto& [r, beat] : m_mapDecResult) {
        classic::SRstBeatRecord stored{};
        stored.R = beat.R;
        stored.RR = beat.RR;
        stored.Prematurity = beat.Prematurity;
        stored.TemplateType = beat.TemplateType;
        stored.SubTemplate = beat.SubTemplate;
        const auto st = m_mapSTCalcRst.find(r);
        // Leads the recording does not have are stored as 0: with 3 channels, fields 0 to 2 hold
        // levels and 3 to 11 hold zero.
        for (int j = 0; j < 12; ++j)
            stored.RawLevel[j] = st != m_mapSTCalcRst.end() && j < channels ? st->second.sRawLevel[j] : int16_t{0};
        const auto qt = qtMap.find(r);
        const classic::SQTResult none;
        const classic::SQTResult& q = qt != qtMap.end() ? qt->second : none;
        stored.QT = q.nQT;
        stored.QTc = q.nQTc;
        stored.QTd = q.nQTd;
        classic::RstPut(out, stored);
        progress.Grow(1);
    }
    // Three maps share one block and one count. The last number is written into each record as its
    // origin, and ReadVersion sorts the events back into the maps by it.
    const std::pair<const std::map<int, classic::EventList>*, int16_t> eventMaps[] = {
        {&m_mapEventResult, 0}, {&m_mapDelEventResult, 1}, {&m_mapAddEventResult, 2}};
    for (const auto& [events, origin] : eventMaps) {
        for (const auto& [type, list] : *events) {
            for (const classic::SEvent& e : list) {
                classic::RstPut(
                    out, classic::SRstEventRecord{
                             e.Type, e.Begin, e.End, e.nBeatCount, static_cast<int16_t>(e.nHeartRate), origin, {}});
            }
            progress.Grow(static_cast<int64_t>(list.size()));
        }
    }
    // AF first, then pace, as in the counts. The records look alike, so only the position in the
    // file tells them apart.
    for (const auto* events : {&m_mapAFResult, &m_mapPaceEvent}) {
        for (const auto& [begin, e] : *events) {
            RstPutShortEvent(out, e);
            progress.Grow(1);
        }
    }
    for (const auto& [channel, episodes] : m_mapSTEvent) {
        for (const auto& [begin, e] : episodes) {
            classic::RstPut(
                out,
                classic::SRstSTEpisodeRecord{
                    e.Type, e.Begin, e.End, e.STLevel, e.nSTBurden, e.Channel, static_cast<int16_t>(e.nHeartRate), {}});
            progress.Grow(1);
        }
    }
    for (const auto& [r, hrt] : m_mapHRTResult) {
        classic::RstPut(out, RstHRTRecord(hrt));
        progress.Grow(1);
    }
    // The maximum list comes before the minimum list; again only the order and the two counts
    // separate them.
    for (const classic::EventList* list : {&m_vecMaxHR, &m_vecMinHR}) {
        for (const classic::SEvent& e : *list) {
            classic::RstPut(out, classic::SRstHeartRateRecord{e.Type, e.Begin, e.End, e.nHeartRate, e.nSelected, {}});
        }
        progress.Grow(static_cast<int64_t>(list->size()));
    }
    for (const auto& [begin, e] : m_mapUserEvent) {
        RstPutShortEvent(out, e);
        progress.Grow(1);
    }
    for (const auto& [type, list] : m_mapSegment) {
        for (const classic::SSegment& s : list) {
            classic::RstPut(out, classic::SRstSegmentRecord{s.Type, s.Begin, s.End, s.HeartRate, {}});
        }
        progress.Grow(static_cast<int64_t>(list.size()));
    }
    // The heart rate list decides how many minute records there are. The ST and QT lists are
    // matched by index and may be shorter; minutes beyond their end are stored as zeros, which the
    // empty record already holds for QT.
    for (size_t i = 0; i < m_vecHRInfo.size(); ++i) {
        const classic::SHRInfo& hr = m_vecHRInfo[i];
        classic::SRstMinuteRecord stored{};
        stored.Index = static_cast<int32_t>(i);
        stored.RPos = hr.nRPos;
        stored.MaxHR = hr.nMaxHR;
        stored.MinHR = hr.nMinHR;
        stored.MeanHR = hr.nMeanHR;
        stored.Count = hr.nCount;
        const bool hasST = i < m_vecSTResult.size();
        for (int j = 0; j < 12; ++j)
            stored.STLevel[j] = hasST ? m_vecSTResult[i].sLevel[j] : 0;
        if (i < qtMinutes.size()) {
            const classic::SQTCalcResult& q = qtMinutes[i];
            int k = 0;
            // Maximum, minimum and mean, for QT, then QTc, then QTd. ReadVersion assigns the nine
            // words in the same order.
            for (const int32_t v : {q.nMaxQT, q.nMinQT, q.nMeanQT, q.nMaxQTc, q.nMinQTc, q.nMeanQTc, q.nMaxQTd,
                                    q.nMinQTd, q.nMeanQTd})
                stored.QT[k++] = v;
        }
        classic::RstPut(out, stored);
        progress.Grow(1);
    }
    // The burden table has a fixed size, so it needs no count and ends the file.
    for (const auto& row : m_tibHourInfo)
        for (const int32_t v : row)
            out.I32(v);
    // With at least one record the loops above already end at exactly 100. This covers a file
    // without records, whose progress never moved.
    if (report && progress.last != 100)
        ReportPercent(5, 100);
    return true;
}

// The outcome is dropped here; only WriteThreadProc passes it on.
void CFileCtrlEx::SaveResultToFile() { d->SaveResults(); }

// ---- were the results changed (module window) ----

bool CFileCtrlEx::CheckRstFileSame()
{
    // Builds the file that a save would write now and compares it byte for byte with the saved
    // one. No progress is reported. False covers a difference as well as a missing or unreadable
    // file.
    std::string wavePath;
    const int channels = d->ResultFileTarget(wavePath);
    if (wavePath.empty())
        return false;
    std::vector<uint8_t> bytes;
    if (!d->ResultFileBytes(channels, false, bytes))
        return false;
    // The saved file is read whole only when it has the length of the new bytes.
    const std::string rstPath = wavePath + "Rst";
    std::error_code error;
    const auto size = fs::file_size(rstPath, error);
    if (error || size != bytes.size())
        return false;
    std::ifstream in(rstPath, std::ios::binary);
    std::vector<uint8_t> saved(bytes.size());
    if (!in || !in.read(reinterpret_cast<char*>(saved.data()), static_cast<std::streamsize>(saved.size())))
        return false;
    // The settings block takes part in the comparison, so a changed threshold alone makes the
    // files differ even when no beat or event was touched.
    return saved == bytes;
}

void CFileCtrlEx::BeginWriteRstFile()
{
    // The pool gets the bare pointer, so this controller must live until the job has run. Any
    // result other than 0 means the job was not queued.
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::WriteThreadProc, this) != 0)
        d->ReportPercent(11, -1);  // the pool does not run: the job never will
}

long CFileCtrlEx::WriteThreadProc(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    if (self == nullptr)
        return 0;
    // Kind 11 reports the end of the job, 100 or -1, while kind 5 carries the percent during it. A
    // 100 of kind 5 only says that the bytes are built, not that they are on disk.
    self->d->ReportPercent(11, self->d->SaveResults() ? 100 : -1);
    return 0;
}

// ---- reading ----

void CFileCtrlEx::Impl::ClearReadContainers(bool withUserEvents)
{
    {
        // The beat and QT locks are taken here. The ST result and read result locks must already
        // be held by the caller, as ReadResults does, to keep the order in which ReadTempBeats
        // takes them.
        CAutoLock beats(m_csDecResult);
        m_mapDecResult.clear();
    }
    m_mapSTCalcRst.clear();
    {
        CAutoLock qtLock(m_csQTResult);
        m_mapQTResult.clear();
        m_vecQTCalcResult.clear();
    }
    m_mapEventResult.clear();
    // With false, the deleted and added events survive the clearing.
    if (withUserEvents) {
        m_mapDelEventResult.clear();
        m_mapAddEventResult.clear();
    }
    m_mapAFResult.clear();
    m_mapPaceEvent.clear();
    m_mapSTEvent.clear();
    m_mapHRTResult.clear();
    m_vecMaxHR.clear();
    m_vecMinHR.clear();
    m_mapUserEvent.clear();
    m_mapSegment.clear();
    m_vecHRInfo.clear();
    m_vecSTResult.clear();
    // The burden table has a fixed size, so it is set to zero instead of emptied.
    for (auto& row : m_tibHourInfo)
        std::fill(std::begin(row), std::end(row), 0);
}

bool classic::IsWholeResultFile(const std::vector<uint8_t>& bytes, int16_t& version,
                                int32_t (&counts)[kRstCountCount])
{
    // Fills version and counts even when it returns false, so they mean something only after true.
    ByteReader in(bytes.data(), bytes.size());
    version = in.I16();
    in.Skip(kRstCountsOffset - in.Position());
    for (int32_t& count : counts)
        count = in.I32();
    uint64_t expected = 0;
    // The reserved header bytes are zero in every file of this build; the newer module's larger
    // settings block and further counts stand there.
    const auto reservedZero = [&](size_t from, size_t to) {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                           bytes.begin() + static_cast<std::ptrdiff_t>(to), [](uint8_t b) { return b == 0; });
    };
    // The order of the tests matters. Short() rules out counts read past the end, and the length
    // must match before reservedZero runs, because its iterators are valid only inside a file of
    // full length.
    return (version == 0 || version == 1) && !in.Short() && RstExpectedLength(counts, expected) &&
           expected == bytes.size() &&
           reservedZero(kRstSettingsOffset + sizeof(SRstSettingsBlock), kRstCountsOffset) &&
           reservedZero(kRstCountsOffset + 4 * kRstCountCount, kRstRecordsOffset);
}

// Converts a result file in memory to a sampling grid coarser by factor. Positions are overwritten
// in place, so the length and all counts stay as they were. A file that is not whole is refused
// and left unchanged.
bool classic::DivideRstPositions(std::vector<uint8_t>& bytes, int factor)
{
    int16_t version = 0;
    int32_t counts[kRstCountCount];
    if (!IsWholeResultFile(bytes, version, counts))
        return false;
    // A factor of 1 or less asks for no conversion, which counts as success.
    if (factor <= 1)
        return true;
    // The position fields of each record kind, in count order.
    const std::vector<size_t> fields[kRstCountCount] = {
        {offsetof(SRstBeatRecord, R), offsetof(SRstBeatRecord, RR)},
        {offsetof(SRstEventRecord, Begin), offsetof(SRstEventRecord, End)},
        {offsetof(SRstShortEventRecord, Begin), offsetof(SRstShortEventRecord, End)},
        {offsetof(SRstShortEventRecord, Begin), offsetof(SRstShortEventRecord, End)},
        {offsetof(SRstSTEpisodeRecord, Begin), offsetof(SRstSTEpisodeRecord, End)},
        {offsetof(SRstHRTRecord, Words)},
        {offsetof(SRstHeartRateRecord, Begin), offsetof(SRstHeartRateRecord, End)},
        {offsetof(SRstHeartRateRecord, Begin), offsetof(SRstHeartRateRecord, End)},
        {offsetof(SRstShortEventRecord, Begin), offsetof(SRstShortEventRecord, End)},
        {offsetof(SRstSegmentRecord, Begin), offsetof(SRstSegmentRecord, End)},
        {offsetof(SRstMinuteRecord, RPos)}};
    size_t record = kRstRecordsOffset;
    for (size_t kind = 0; kind < kRstCountCount; ++kind) {
        // The offset moves on with each record and is not reset between kinds, since the blocks
        // lie directly one behind another.
        for (int32_t n = 0; n < counts[kind]; ++n, record += kRstRecordBytes[kind]) {
            // For a turbulence record the only listed field is the first word, its R position.
            for (const size_t field : fields[kind]) {
                uint8_t* p = bytes.data() + record + field;
                // The value is put together byte by byte, lowest first, so the result depends
                // neither on the byte order of the machine nor on the alignment of the field.
                int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
                // Zero and negative values are left as they are. Positive ones are cut down: with
                // factor 4, both 1000 and 1003 become 250.
                if (v > 0)
                    v /= factor;
                for (int b = 0; b < 4; ++b)
                    p[b] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFFu);
            }
        }
    }
    return true;
}

// Reads the file and rebuilds what it does not contain. kRstRead also covers a file that cannot be
// read and one without records; only a file that fails the check gives kRstRefused.
int CFileCtrlEx::Impl::ReadResults(CFileCtrlEx& controller)
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    std::string path = record.RstFilePath;
    // The request for the automatic results holds for one read: exchange clears it, so the next
    // call takes the normal file again.
    if (m_bReadOrgData.exchange(false))
        path = record.RstOrgFilePath;
    std::vector<uint8_t> bytes;
    if (!RstReadWhole(path, bytes))
        return kRstRead;  // a case without results: nothing changes
    int16_t version = 0;
    int32_t counts[classic::kRstCountCount];
    if (!classic::IsWholeResultFile(bytes, version, counts)) {
        // Not a whole result file of this build: no result of an earlier case may stay.
        ClearOverview();
        {
            CAutoLock hours(m_csHourHR);
            m_vecHourHRInfo.clear();
        }
        // The ST lock comes before the read lock here, as in ReadVersion and ReadTempBeats.
        // Another order in one of them could let two threads block each other.
        CAutoLock results(m_csSTResult);
        CAutoLock read(m_csReadResult);
        ClearReadContainers(true);
        CAutoLock pace(m_csPaceEvent);
        m_vecPacePos.clear();
        return kRstRefused;
    }
    std::string wavePath;
    controller.GetDataFilePath(wavePath);
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    if (!ReadVersion(controller, bytes, version, wavePath, std::clamp<int>(wave.LeadType, 0, 12)))
        return kRstRead;  // the settings are taken, the containers stay
    // After the result locks: the pulses are read under the recording lock, which comes first.
    if (CPatientManager::GetPatientInInstance()->GetPaceSwitch() != 0) {
        controller.ReadPacePos();
    } else {
        CAutoLock pace(m_csPaceEvent);
        m_vecPacePos.clear();
    }
    // The hourly table and the overview record are not in the file: both are rebuilt from the
    // results just read, in the order of the full analysis, so that the summary and the report
    // pages of a reopened case show its figures and not zeros or another case's.
    controller.CalcHourHR();
    ClearOverview();
    controller.CalHRVOverview();
    controller.CalOtherOverview();
    return kRstRead;
}

// Expects bytes that have passed IsWholeResultFile: nothing below checks for the end of the data.
// Returns false, with only the settings taken over, when there are no records.
bool CFileCtrlEx::Impl::ReadVersion(CFileCtrlEx& controller, const std::vector<uint8_t>& bytes, int version,
                                    const std::string& wavePath, int channels)
{
    const bool v1 = version == 1;
    ByteReader in(bytes.data(), bytes.size());
    in.Skip(classic::kRstSettingsOffset);
    RstGetSettings(in);
    in.Skip(classic::kRstCountsOffset - in.Position());
    int32_t c[classic::kRstCountCount];
    for (int32_t& count : c)
        count = in.I32();
    in.Skip(classic::kRstRecordsOffset - in.Position());
    // Index 8, the user events, is left out. A file that holds nothing but user events therefore
    // counts as empty and does not replace the containers.
    int64_t records = 0;
    for (size_t i = 0; i < classic::kRstCountCount; ++i)
        records += i == 8 ? 0 : c[i];
    if (records == 0)
        return false;
    // For 1000 records the total is 1300. The counter starts at 130, is set to 260 below, which is
    // 20 percent, and ends at 1260, which is 96. Fifty user events on top would give 1310, so Set
    // needs its limit of 99.
    const auto total = static_cast<int64_t>(1.3 * static_cast<double>(records));
    RstReadProgress progress{*this, total, static_cast<int64_t>(0.1 * static_cast<double>(total))};

    // Held until the method returns. ReadTempBeats takes it again on the same thread, so this lock
    // has to allow re-entry.
    CAutoLock results(m_csSTResult);
    {
        CAutoLock read(m_csReadResult);
        CAutoLock beats(m_csDecResult);
        m_mapDecResult.clear();
    }
    m_mapSTCalcRst.clear();
    {
        CAutoLock qtLock(m_csQTResult);
        m_mapQTResult.clear();
    }
    // A version 0 file does not mark deleted and added events, so it cannot replace these two maps
    // and they are kept.
    if (v1) {
        m_mapDelEventResult.clear();
        m_mapAddEventResult.clear();
    }
    progress.Set(static_cast<int64_t>(0.2 * static_cast<double>(total)));

    const std::string tempFile = CHolterDataGetSingleton::TempBeatFileName(wavePath);
    std::error_code error;
    // Beats in a temporary file take precedence over those in the result file. ReadTempBeats
    // removes the file after a successful read, so this happens once. If it fails, the maps are
    // still as cleared above and the records of the result file are used.
    if (!wavePath.empty() && fs::exists(tempFile, error) && ReadTempBeats(wavePath, tempFile)) {
        // The beat records must be stepped over even when unused, or the events would be read from
        // the wrong offset.
        in.Skip(static_cast<size_t>(c[0]) * sizeof(classic::SRstBeatRecord));
        progress.Grow(c[0]);
    } else {
        classic::QTResultMap readQt;
        for (int32_t i = 0; i < c[0]; ++i) {
            classic::SRstBeatRecord stored{};
            classic::RstGet(in, stored);
            classic::tagDecResult beat;
            beat.R = stored.R;
            beat.RR = stored.RR;
            beat.Prematurity = stored.Prematurity;
            beat.TemplateType = stored.TemplateType;
            beat.SubTemplate = stored.SubTemplate;
            classic::SSTResult st;
            st.nRPos = beat.R;
            for (int j = 0; j < 12 && j < channels; ++j) {
                st.sRawLevel[j] = stored.RawLevel[j];
                // Only beats of the N template get a level; for others sLevel is 0 while the raw
                // level is kept, so the file needs to store just the raw one.
                st.sLevel[j] = beat.TemplateType == classic::TEMPLATE_N ? stored.RawLevel[j] : int16_t{0};
            }
            classic::SQTResult qt;
            qt.nRPos = beat.R;
            qt.nQT = stored.QT;
            qt.nQTc = stored.QTc;
            qt.nQTd = stored.QTd;
            {
                // The locks are taken for each beat, so another thread that needs the map waits
                // for one insertion and not for the whole loop.
                CAutoLock read(m_csReadResult);
                CAutoLock beats(m_csDecResult);
                // emplace keeps the first entry, so a second record with the same R is dropped
                // here and in the ST and QT maps alike.
                m_mapDecResult.emplace(beat.R, beat);
            }
            m_mapSTCalcRst.emplace(beat.R, st);
            readQt.emplace(beat.R, qt);
            progress.Grow(1);
        }
        CAutoLock qtLock(m_csQTResult);
        // The QT values were collected in a local map and become visible in one step.
        m_mapQTResult.swap(readQt);
    }
    controller.ClassTemplateRst();

    m_mapEventResult.clear();
    for (int32_t i = 0; i < c[1]; ++i) {
        classic::SRstEventRecord stored{};
        classic::RstGet(in, stored);
        classic::SEvent e;
        e.Type = stored.Type;
        e.Begin = stored.Begin;
        e.End = stored.End;
        e.nBeatCount = stored.BeatCount;
        e.nHeartRate = v1 ? stored.HeartRate : 0;
        const int16_t origin = stored.Origin;
        // An origin other than 1 or 2 falls back to the normal events, and so does every event of
        // a version 0 file, whatever stands in that field.
        auto& target = !v1 ? m_mapEventResult
                       : origin == 1 ? m_mapDelEventResult
                       : origin == 2 ? m_mapAddEventResult
                                     : m_mapEventResult;
        target[e.Type].push_back(e);
        progress.Grow(1);
    }
    // Both maps are keyed by the start position, so of two events with the same start only the
    // first is kept.
    for (const auto& [events, count] : {std::pair{&m_mapAFResult, c[2]}, std::pair{&m_mapPaceEvent, c[3]}}) {
        events->clear();
        for (int32_t i = 0; i < count; ++i) {
            const classic::SEvent e = RstGetShortEvent(in, v1);
            events->emplace(e.Begin, e);
            progress.Grow(1);
        }
    }
    m_mapSTEvent.clear();
    for (int32_t i = 0; i < c[4]; ++i) {
        classic::SRstSTEpisodeRecord stored{};
        classic::RstGet(in, stored);
        classic::SEvent e;
        e.Type = stored.Type;
        e.Begin = stored.Begin;
        e.End = stored.End;
        // The file field is wider than the member, so the level is narrowed back to 16 bits.
        e.STLevel = static_cast<int16_t>(stored.Level);
        e.nSTBurden = stored.Burden;
        e.Channel = stored.Channel;
        e.nHeartRate = v1 ? stored.HeartRate : 0;
        m_mapSTEvent[e.Channel].emplace(e.Begin, e);
        progress.Grow(1);
    }
    m_mapHRTResult.clear();
    for (int32_t i = 0; i < c[5]; ++i) {
        classic::SRstHRTRecord stored{};
        classic::RstGet(in, stored);
        const classic::SHRTResult hrt = RstHRT(stored);
        m_mapHRTResult.emplace(hrt.R, hrt);
        progress.Grow(1);
    }
    for (const auto& [list, count] : {std::pair{&m_vecMaxHR, c[6]}, std::pair{&m_vecMinHR, c[7]}}) {
        list->clear();
        for (int32_t i = 0; i < count; ++i) {
            classic::SRstHeartRateRecord stored{};
            classic::RstGet(in, stored);
            classic::SEvent e;
            e.Type = stored.Type;
            e.Begin = stored.Begin;
            e.End = stored.End;
            e.nHeartRate = stored.HeartRate;
            e.nSelected = stored.Selected;
            list->push_back(e);
        }
        // Counted once per list, as the writer does for these two.
        progress.Grow(count);
    }
    m_mapUserEvent.clear();
    for (int32_t i = 0; i < c[8]; ++i) {
        const classic::SEvent e = RstGetShortEvent(in, v1);
        m_mapUserEvent.emplace(e.Begin, e);
        progress.Grow(1);
    }
    controller.ClassEventRst(false);
    m_mapSegment.clear();
    for (int32_t i = 0; i < c[9]; ++i) {
        classic::SRstSegmentRecord stored{};
        classic::RstGet(in, stored);
        classic::SSegment s;
        s.Type = stored.Type;
        s.Begin = stored.Begin;
        s.End = stored.End;
        s.HeartRate = stored.HeartRate;
        m_mapSegment[s.Type].push_back(s);
        progress.Grow(1);
    }
    m_vecHRInfo.clear();
    m_vecSTResult.clear();
    std::vector<classic::SQTCalcResult> readQtMinutes;
    // Each pass appends one entry to all three lists, so the same index means the same minute in
    // heart rate, ST and QT. ResultFileBytes relies on this when it writes them back.
    for (int32_t i = 0; i < c[10]; ++i) {
        classic::SRstMinuteRecord stored{};
        classic::RstGet(in, stored);  // its index is not kept
        classic::SHRInfo hr;
        hr.nRPos = stored.RPos;
        hr.nMaxHR = stored.MaxHR;
        hr.nMinHR = stored.MinHR;
        hr.nMeanHR = stored.MeanHR;
        hr.nCount = stored.Count;
        classic::SSTResult st;
        st.nRPos = hr.nRPos;
        for (int j = 0; j < 12; ++j)
            st.sLevel[j] = static_cast<int16_t>(stored.STLevel[j]);
        classic::SQTCalcResult q;
        int k = 0;
        for (int32_t* v : {&q.nMaxQT, &q.nMinQT, &q.nMeanQT, &q.nMaxQTc, &q.nMinQTc, &q.nMeanQTc, &q.nMaxQTd,
                           &q.nMinQTd, &q.nMeanQTd})
            *v = stored.QT[k++];
        m_vecHRInfo.push_back(hr);
        m_vecSTResult.push_back(st);
        readQtMinutes.push_back(q);
        progress.Grow(1);
    }
    {
        CAutoLock qtLock(m_csQTResult);
        // The old minutes are replaced only now; until here other threads still see the previous
        // QT list.
        m_vecQTCalcResult.swap(readQtMinutes);
    }
    // These are the last words of the file, and the loop must run over the table in the same order
    // as the writer.
    for (auto& row : m_tibHourInfo)
        for (int32_t& v : row)
            v = in.I32();
    return true;
}

int CFileCtrlEx::ReadRstFromFile() { return d->ReadResults(*this); }

void CFileCtrlEx::BeginReadRstFile()
{
    // As with writing, the pool holds a bare pointer and the controller must outlive the job.
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::ReadThreadProc, this) != 0)
        d->ReportPercent(6, -1);  // the pool does not run: the job never will
}

long CFileCtrlEx::ReadThreadProc(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    if (self == nullptr)
        return 0;
    // A case without a result file also ends with 100, because ReadResults returns kRstRead for
    // it; only a refused file gives -1.
    self->d->ReportPercent(6, self->ReadRstFromFile() != kRstRead ? -1 : 100);
    return 0;
}

// ---- the temporary beat file ----

void CFileCtrlEx::SaveQRSToTempFile()
{
    // Puts beats, QT and ST results into a file beside the recording, from which ReadTempBeats
    // restores them. Unlike the result file it stores both the corrected and the raw ST levels,
    // but no events and no settings.
    std::string wavePath;
    GetDataFilePath(wavePath);
    if (wavePath.empty())
        return;
    const std::string path = CHolterDataGetSingleton::TempBeatFileName(wavePath);
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    {
        // The beat lock is taken before the QT lock, the same order as in ReadTempBeats.
        CAutoLock beats(d->m_csDecResult);
        classic::QTResultMap qtMap;
        {
            CAutoLock qtLock(d->m_csQTResult);
            qtMap = d->m_mapQTResult;
        }
        // Without beats the file is written empty, without even the three counts. ReadTempBeats
        // accepts that and sets all three maps empty.
        if (!d->m_mapDecResult.empty()) {
            // Three separate counts, since the QT and ST maps need not have an entry for every
            // beat.
            out.I32(static_cast<int32_t>(d->m_mapDecResult.size()));
            out.I32(static_cast<int32_t>(qtMap.size()));
            out.I32(static_cast<int32_t>(d->m_mapSTCalcRst.size()));
            for (const auto& [r, beat] : d->m_mapDecResult)
                RstPutBeatHead(out, beat);
            for (const auto& [r, qt] : qtMap) {
                out.I32(r);
                RstPutQT(out, qt);
            }
            for (const auto& [r, st] : d->m_mapSTCalcRst) {
                out.I32(r);
                // The levels come before the raw levels; the reader depends on this order because
                // both have the same type.
                for (const int16_t level : st.sLevel)
                    out.I16(level);
                for (const int16_t level : st.sRawLevel)
                    out.I16(level);
            }
        }
    }
    StagedFile file(path);
    if (file.Write(bytes.data(), bytes.size()))
        file.Commit();
}

// Reads everything into local maps first and exchanges them at the end, so a bad file changes
// nothing. On success it sets the window and analysis flags and deletes the file.
bool CFileCtrlEx::Impl::ReadTempBeats(const std::string& wavePath, const std::string& path)
{
    // Only the open case's own file is read.
    if (wavePath.empty() || path != CHolterDataGetSingleton::TempBeatFileName(wavePath))
        return false;
    std::vector<uint8_t> bytes;
    if (!RstReadWhole(path, bytes))
        return false;
    classic::BeatMap beats;
    classic::QTResultMap qts;
    classic::STResultMap sts;
    if (!bytes.empty()) {
        ByteReader in(bytes.data(), bytes.size());
        const int32_t nB = in.I32();
        const int32_t nQ = in.I32();
        const int32_t nS = in.I32();
        // The 12 bytes are the three counts. The sum is formed in 64 bits, so large counts cannot
        // wrap round to a matching length, and an exact match makes further checks in the loops
        // unnecessary.
        if (in.Short() || nB < 0 || nQ < 0 || nS < 0 ||
            12 + uint64_t(nB) * sizeof(classic::SQrsBeatRecord) + uint64_t(nQ) * sizeof(classic::SQrsQTRecord) +
                    uint64_t(nS) * sizeof(classic::SQrsSTRecord) != bytes.size())
            return false;  // cut or foreign: the maps stay as they are
        for (int32_t i = 0; i < nB; ++i) {
            const classic::tagDecResult beat = RstGetBeatHead(in);
            beats.emplace(beat.R, beat);
        }
        for (int32_t i = 0; i < nQ; ++i) {
            classic::SQTResult qt;
            qt.nRPos = in.I32();
            RstGetQT(in, qt);
            qts.emplace(qt.nRPos, qt);
        }
        for (int32_t i = 0; i < nS; ++i) {
            classic::SSTResult st;
            st.nRPos = in.I32();
            for (int16_t& level : st.sLevel)
                level = in.I16();
            for (int16_t& level : st.sRawLevel)
                level = in.I16();
            sts.emplace(st.nRPos, st);
        }
    }
    {
        // All four locks are held together, so no thread that takes them sees new beats with old
        // QT or ST results. The former contents end up in the local maps and are freed after the
        // locks are released.
        CAutoLock results(m_csSTResult);
        CAutoLock read(m_csReadResult);
        CAutoLock held(m_csDecResult);
        CAutoLock qtLock(m_csQTResult);
        m_mapDecResult.swap(beats);
        m_mapQTResult.swap(qts);
        m_mapSTCalcRst.swap(sts);
    }
    SetWindowFlags(1);
    SetAnalysisFlags(0, classic::kAnalysisTypes - 1, 1);
    std::error_code error;
    // The file is used up by this read. A failed removal is ignored, and the result is still true
    // because the maps are already in place.
    fs::remove(path, error);
    return true;
}

// The path comes from the caller, but ReadTempBeats accepts it only when it equals the name
// derived from the open recording. A missing, foreign or damaged file leaves the beats as they
// are, and the caller is not told.
void CFileCtrlEx::ReadQRSFromTempFile(const std::string& path)
{
    std::string wavePath;
    GetDataFilePath(wavePath);
    std::error_code error;
    if (fs::exists(path, error))
        d->ReadTempBeats(wavePath, path);
}
