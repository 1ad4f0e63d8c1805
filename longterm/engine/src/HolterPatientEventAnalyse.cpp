// The patient diary runner.
#include <HolterEngine/HolterPatientEventAnalyse.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterEngine/DiaryFile.h>
#include "EventStrip.h"
#include "OpenCase.h"
#include <HolterEngine/PaceFile.h>

#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

// The five codes must stay consecutive, because AutoSavePatientEventSegment uses the distance from
// kMark as an array index.
constexpr int kMark = 100;
constexpr int kLowStatusSpan = 101;
constexpr int kHighStatusSpan = 102;
constexpr int kValue13 = 103;
constexpr int kValue12 = 104;
constexpr int kMoveTries = 5;  // free positions after its begin a high-status span may take

SEvent Event(int type, int begin, int end, int heartRate)
{
    SEvent event;
    event.Type = type;
    event.Begin = begin;
    event.End = end;
    event.HeartRate = heartRate;
    return event;
}

}  // namespace

CHolterPatientEventAnalyse::CHolterPatientEventAnalyse() = default;

CHolterPatientEventAnalyse::~CHolterPatientEventAnalyse() = default;

// Without an open case the day count and analysis day keep their former values. Without a store
// m_pPatientEvent is not assigned here, and AnalsePatientEvent checks it for null.
void CHolterPatientEventAnalyse::InitParam()
{
    GetParamter();
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        m_pQRSRst = store->GetQrsRst();
        m_pPatientEvent = store->GetPatientEvent();
    }
    holter_engine::SOpenCaseFacts facts;
    if (holter_engine::GetOpenCaseFacts(facts)) {
        m_nDayCount = facts.DayCount;
        m_nAnalysisDay = facts.AnalysisDay;
    }
}

// Runs InitParam itself, so no separate call is needed before it. The result is 0 even when no
// diary was read.
long CHolterPatientEventAnalyse::Analyse()
{
    InitParam();
    AnalsePatientEvent();
    return 0;
}

// Gives the rounded-up rate of the beat filed exactly at r, or 0 when there is none or its RR is
// not positive. FindKey has to succeed before beat is dereferenced, so the order of the tests
// matters. At 200 Hz an RR of 170 gives (12000 + 169) / 170 = 71.
int CHolterPatientEventAnalyse::HeartRateAt(int r)
{
    tagDecResult* beat = nullptr;
    if (m_pQRSRst == nullptr || !m_pQRSRst->FindKey(r, &beat) || beat->RR <= 0 || m_nSampleRate <= 0)
        return 0;
    const int64_t beats = int64_t{m_nSampleRate} * 60;
    return static_cast<int>((beats + beat->RR - 1) / beat->RR);
}

// Rebuilds the event list: clear it, let the file version pick the parser, then save strips from
// the result. An unknown version leaves the list empty, and the finish is reported on both paths
// out.
void CHolterPatientEventAnalyse::AnalsePatientEvent()
{
    if (m_pPatientEvent == nullptr) {
        ReportFinished();
        return;
    }
    m_pPatientEvent->Clear();
    const std::filesystem::path file = holter_engine::DiaryFilePath(m_strFilePath, m_nDayCount);
    switch (holter_engine::DiaryFileVersion(file)) {
    case holter_engine::kDiaryVersion1: ParseEventFileVersion1(file); break;
    case holter_engine::kDiaryVersion2: ParseEventFileVersion2(file); break;
    default: break;
    }
    AutoSavePatientEventSegment();
    ReportFinished();
}

// This version is a plain list of positions, read with the same reader as the pace file. Each mark
// is moved onto its nearest beat, and no filter shift is added.
void CHolterPatientEventAnalyse::ParseEventFileVersion1(const std::filesystem::path& file)
{
    CHolterVectorData<int> positions;
    holter_engine::ReadPaceFile(file, m_nDayCount, m_nAnalysisDay, m_nSampleRate, positions);
    CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance();
    const int count = positions.GetSize();
    int added = 0;
    int* position = nullptr;
    for (int i = 0; positions.GetAt(i, nullptr, &position); ++i) {
        // -1 stands for no beat found, also when the beat lookup is unavailable. Such marks are
        // skipped and not counted, so progress can stop short of 100 until ReportFinished.
        const int r = beats != nullptr ? beats->GetNearestRPos(*position) : -1;
        if (r == -1)
            continue;
        m_pPatientEvent->AddKey(r, Event(kMark, r, r, HeartRateAt(r)));  // the first mark of a beat stays
        ReportProgress(static_cast<int>(int64_t{++added} * 100 / count));
    }
}

// Turns records into events in one pass: flagged values become point events, while status words
// open and close spans. High-status spans are collected and filed last, because their place
// depends on which positions the other events took.
void CHolterPatientEventAnalyse::ParseEventFileVersion2(const std::filesystem::path& file)
{
    std::vector<holter_engine::SDiaryRecord> records;
    holter_engine::ReadDiaryRecords(file, m_nDayCount, m_nAnalysisDay, m_nSampleRate, records);

    SFilterCfg filter;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetFilterCfg(filter);
    const int64_t shift = holter_engine::HighPassShift(filter.HighPassFilter, m_nSampleRate);

    // The last sample of the analysed stretch: the data file holds it (one day, or the last
    // day of several, whose file is that day's own); earlier days are whole days.
    holter_engine::SOpenCaseFacts facts;
    holter_engine::GetOpenCaseFacts(facts);
    // A whole day is taken as 86400 seconds, so 250 Hz gives 21,600,000 samples.
    int64_t lastSample = int64_t{m_nSampleRate} * 86400;
    if (m_nDayCount < 2 || m_nAnalysisDay >= m_nDayCount) {
        std::error_code error;
        const uintmax_t length = std::filesystem::file_size(m_strFilePath, error);
        // A frame holds one two-byte sample per lead, and at least one lead is assumed so the
        // division cannot be by zero. With 3 leads, 6,000,000 bytes make 1,000,000 frames and the
        // last sample is 999,999. If the size cannot be read, lastSample becomes -1.
        const int64_t frameBytes = 2 * int64_t{std::max(facts.Wave.LeadType, 1)};
        lastSample = (error ? 0 : static_cast<int64_t>(length) / frameBytes) - 1;
    }
    // The limit is shifted too, since it is compared with positions that already carry the shift.
    const int64_t limit = lastSample + shift;

    CHolterDataGetSingleton* beats = CHolterDataGetSingleton::GetInstance();
    const int64_t nearby = 4 * int64_t{m_nSampleRate};
    bool seen13 = false;
    bool seen12 = false;
    uint32_t lowBefore = 0;
    uint32_t highBefore = 0;
    bool lowOpen = false;
    SEvent low;
    bool highOpen = false;
    SEvent high;
    std::vector<SEvent> highSpans;

    const int64_t count = static_cast<int64_t>(records.size());
    int64_t processed = 0;
    for (const holter_engine::SDiaryRecord& record : records) {
        // Records that fall outside are skipped before the status tracking below, so they neither
        // open nor close a span. The INT32_MAX test keeps the cast to int in range.
        const int64_t shifted = record.Position + shift;
        if (shifted > limit || shifted == -1 || shifted > INT32_MAX)
            continue;
        const int d = static_cast<int>(shifted);
        int heartRate = 0;
        const int r = beats != nullptr ? beats->GetNearestRPos(record.Position) : -1;
        // The rate is taken only from a beat less than 4 seconds away, which is under 1000 samples
        // at 250 Hz. Otherwise the event carries 0.
        if (r >= 1 && std::llabs(int64_t{r} - d) < nearby)
            heartRate = HeartRateAt(r);

        if ((record.Flags & holter_engine::kDiaryValueFlag) != 0) {
            const uint32_t value = record.Flags & ~holter_engine::kDiaryValueFlag;
            // The button test comes first, so a press is never checked against 13 or 12. Of those
            // two values only the first occurrence in the diary makes an event.
            if (holter_engine::IsDiaryButtonPress(record)) {
                m_pPatientEvent->AddKey(d, Event(kMark, d, d, heartRate));
            } else if (value == 13 && !seen13) {
                seen13 = true;
                m_pPatientEvent->AddKey(d, Event(kValue13, d, d, heartRate));
            } else if (value == 12 && !seen12) {
                seen12 = true;
                m_pPatientEvent->AddKey(d, Event(kValue12, d, d, heartRate));
            }
        } else {
            // The low 16 bits and the next 15 are followed as two independent states: flags of
            // 0x00020001 give lowNow 1 and highNow 2.
            const uint32_t lowNow = record.Flags & 0xFFFFu;
            const uint32_t highNow = (record.Flags >> 16) & 0x7FFFu;
            // A span opens when the state leaves zero and closes when it returns to zero. A change
            // between two nonzero values does not split it: states 0, 4, 6, 0 at 100, 200, 300,
            // 400 give one span from 200 to 400.
            if (lowBefore == 0 && lowNow != 0) {
                lowOpen = true;
                low = Event(kLowStatusSpan, d, d, heartRate);
            } else if (lowBefore != 0 && lowNow == 0 && lowOpen) {
                lowOpen = false;
                low.End = d;
                m_pPatientEvent->AddKey(low.Begin, low);
            }
            if (highBefore == 0 && highNow != 0) {
                highOpen = true;
                high = Event(kHighStatusSpan, d, 0, heartRate);
            } else if (highBefore != 0 && highNow == 0 && highOpen) {
                highOpen = false;
                high.End = d;
                highSpans.push_back(high);
            }
            lowBefore = lowNow;
            highBefore = highNow;
        }
        // Records take progress to at most 80; placing the high-status spans covers the remaining
        // 20.
        ReportProgress(static_cast<int>(++processed * 80 / count));
    }
    // A low-status span still open ends with the stretch; an open high-status span is dropped.
    if (lowOpen) {
        low.End = static_cast<int>(std::min<int64_t>(limit, INT32_MAX));
        m_pPatientEvent->AddKey(low.Begin, low);
    }

    // High-status spans go where no other event stands: their begin or one of the next few
    // positions. A span that moves begins where it is filed, as every patient event does, so
    // that the edits and queries that look events up by their begin find it.
    int placed = 0;
    for (SEvent& span : highSpans) {
        if (span.End == 0)
            span.End = static_cast<int>(std::min<int64_t>(limit, INT32_MAX));
        // Six positions are tried, the begin and five after it, and a span that finds them all
        // taken is dropped. With events at 500 and 501, a span beginning at 500 is filed at 502
        // and keeps its end.
        for (int step = 0; step <= kMoveTries; ++step) {
            const int64_t at = int64_t{span.Begin} + step;
            if (at > INT32_MAX)
                break;
            if (!m_pPatientEvent->HasKey(static_cast<int>(at))) {
                span.Begin = static_cast<int>(at);
                m_pPatientEvent->AddKey(span.Begin, span);
                break;
            }
        }
        ReportProgress(80 + static_cast<int>(int64_t{++placed} * 20 / static_cast<int64_t>(highSpans.size())));
    }
}

// Saves a strip for the first events of each type, in list order, up to the configured number per
// type. It has to run after parsing, since it reads the finished list.
void CHolterPatientEventAnalyse::AutoSavePatientEventSegment()
{
    // Zeroed, so without settings each limit is 0 and nothing is saved.
    SAutoSaveSegmentCnt counts{};
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetAutoSaveCfg(counts);
    CHolterDataGetSingleton* edits = CHolterDataGetSingleton::GetInstance();
    if (edits == nullptr || m_pPatientEvent == nullptr)
        return;
    // The order must follow the type codes from 100 to 104: type 102 gives k = 2 and is held to
    // nOverflow.
    const int limits[5] = {counts.nMark, counts.nEvent101, counts.nOverflow, counts.nLowBattery, counts.nEvent104};
    int saved[5] = {};
    SEvent* event = nullptr;
    for (int i = 0; m_pPatientEvent->GetAt(i, nullptr, &event); ++i) {
        const int k = event->Type - kMark;
        if (k < 0 || k >= 5 || saved[k] >= limits[k])
            continue;
        edits->AddSegment(holter_engine::EventStrip(*event));
        ++saved[k];
    }
}
