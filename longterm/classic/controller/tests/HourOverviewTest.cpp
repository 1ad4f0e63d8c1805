// The hourly heart-rate table and the overview record of the older data controller, through its
// one instance with the engine tests' scripted VelmoraZip: labels, heart rates, classes, QT,
// pacing failures, events and ST per hour; the overview's counts, long-term HRV, events, pauses,
// minutes and QT; the table's ready message and the three overview jobs of the pool.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <VelmoraZip/Pacing.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <thread>

#include "ClassicAnalysisCase.h"

namespace {

constexpr int kHourMs = 3600000;

// The controller's recording (UseRecording) and the patient manager's open case of the same
// three channels.
void UseCase(const fs::path& folder, int rate, int64_t frames, int32_t msOfDay)
{
    UseRecording(folder, rate, frames, msOfDay);
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    info.Record.LeadType = 3;
    info.Record.SampleRate = rate;
    open->SetDiagnosisInfo(info);
}

int32_t ClockMs(int hours, int minutes, int seconds = 0) { return (hours * 60 + minutes) * 60000 + seconds * 1000; }

std::vector<std::string> Labels()
{
    std::vector<std::string> labels;
    for (const classic::SHourHRInfo& record : CFileCtrlEx::GetInstance()->GetHourHRInfo())
        labels.push_back(record.strTime);
    return labels;
}

void AddEvent(int type, int begin, int end)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetEventResultLock());
    classic::SEvent event;
    event.Type = type;
    event.Begin = begin;
    event.End = end;
    controller->GetNewEventResult()[type].push_back(event);
}

void AddStEpisode(int lead, int begin, int level)
{
    classic::SEvent episode;
    episode.Type = EVENT_ST_ELEVATION;
    episode.Begin = begin;
    episode.End = begin + 10;
    episode.Channel = lead;
    episode.STLevel = static_cast<int16_t>(level);
    auto episodes = CFileCtrlEx::GetInstance()->GetSTEvent();
    episodes[lead][begin] = episode;
    CFileCtrlEx::GetInstance()->SetSTEvent(episodes);
}

// ---- hourly table ----

// Labels of the first record, the whole hours, the placeholders of hours without beats, the end
// hour and the midnight wrap; every beat (none an artefact) counts once in nBeats.
TEST(ClassicHourTable, LabelsFollowTheClockHoursFromTheBeginToTheEnd)
{
    const struct {
        const char* what;
        int32_t begin;
        int seconds;                 // the recording's length
        std::vector<int> beatsAt;    // seconds from the begin
        std::vector<std::string> labels;
    } cases[] = {
        {"two hours and a bit", ClockMs(8, 23, 15), 6105, {}, {"08:23:15--09:00", "09:00--10:00", "10:00--10:05:00"}},
        {"within one hour", ClockMs(8, 23, 15), 1605, {}, {"08:23:15--08:50:00"}},
        {"hours without beats", ClockMs(9, 50), 12000, {4140, 11520, 11580},
         {"09:50:00--10:00", "10:00--11:00", "11:00--12:00", "12:00--13:00", "13:00--13:10:00"}},
        {"across midnight", ClockMs(23, 30), 6300, {}, {"23:30:00--00:00", "00:00--01:00", "01:00--01:15:00"}},
    };
    constexpr int rate = 10;
    for (const auto& c : cases) {
        AnalysisFolder folder;
        UseCase(folder.path, rate, int64_t{c.seconds} * rate, c.begin);
        std::vector<int> at = c.beatsAt;
        if (at.empty())
            for (int s = 0; s < c.seconds - 10; s += 30)
                at.push_back(s);
        std::vector<classic::tagDecResult> beats;
        for (size_t i = 0; i < at.size(); ++i)
            beats.push_back(Beat(at[i] * rate, i == 0 ? 0 : (at[i] - at[i - 1]) * rate));
        SetBeats(beats);

        CFileCtrlEx::GetInstance()->CalcHourHR();

        EXPECT_EQ(Labels(), c.labels) << c.what;
        int counted = 0;
        for (const classic::SHourHRInfo& record : CFileCtrlEx::GetInstance()->GetHourHRInfo())
            counted += record.nBeats;
        EXPECT_EQ(counted, static_cast<int>(at.size())) << c.what;
    }
    // The placeholders of the third case: nothing counted, QT minima 10000.
    AnalysisFolder folder;
    UseCase(folder.path, rate, 12000 * rate, ClockMs(9, 50));
    SetBeats({Beat(41400, 0), Beat(115200, 73800), Beat(115800, 600, classic::TEMPLATE_V)});
    CFileCtrlEx::GetInstance()->CalcHourHR();
    const std::vector<classic::SHourHRInfo>& table = CFileCtrlEx::GetInstance()->GetHourHRInfo();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[1].nBeats, 1);
    for (size_t k : {size_t{2}, size_t{3}}) {
        EXPECT_EQ(table[k].nBeats, 0);
        EXPECT_EQ(table[k].nMeanHR, 0);
        EXPECT_EQ(table[k].nMinQT, 10000);
        EXPECT_EQ(table[k].nMinQTc, 10000);
        EXPECT_EQ(table[k].nMaxQT, 0);
    }
    EXPECT_EQ(table[4].nBeats, 2);
    EXPECT_EQ(table[4].nVBeats, 1) << "the last beat counts with its class";

    // No beats: no records.
    SetBeats({});
    CFileCtrlEx::GetInstance()->CalcHourHR();
    EXPECT_TRUE(CFileCtrlEx::GetInstance()->GetHourHRInfo().empty());
}

// At 200 Hz from 10:00:00 for two hours. Hour 10: the first beat (no RR) and one of 80/min.
// Hour 11: an artefact, a beat after it (counted, no rate), then 120, 80 (ventricular, QT
// measured), 40 (supraventricular, QT measured) and the last beat, 60, with a pacing failure at
// the beat of 120.
TEST(ClassicHourTable, HeartRatesClassesQtAndPacingOfEachHour)
{
    AnalysisFolder folder;
    const fs::path caseFolder = folder.path / "CASE";
    fs::create_directories(caseFolder);
    UseCase(caseFolder, 200, 2 * 720000, ClockMs(10, 0));
    SetBeats({Beat(0, 0), Beat(150, 150), Beat(720000, 719850, classic::TEMPLATE_A), Beat(720200, 200),
              Beat(720300, 100), Beat(720450, 150, classic::TEMPLATE_V), Beat(720750, 300, classic::TEMPLATE_S),
              Beat(720950, 200)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->AnalysisShortQT(720450, classic::TEMPLATE_V);
    controller->AnalysisShortQT(720750, classic::TEMPLATE_S);
    {
        // The pace file of the case: one pulse before the beat of 120, not captured there.
        const int32_t pulse = 720290;
        std::ofstream pace(caseFolder / "CASE.Pac", std::ios::binary);
        pace.write(reinterpret_cast<const char*>(&pulse), sizeof pulse);
    }
    ASSERT_EQ(controller->ReadPacePos(), 1);
    const auto script = FakeZip().Function<void (*)(const PaceClassItem*, int)>("FakeZipScriptPaceClass");
    ASSERT_NE(script, nullptr);
    const PaceClassItem failure[1] = {{0, 720300, 0, 0}};
    script(failure, 1);
    controller->AnalysisPace();

    controller->CalcHourHR();

    const std::vector<classic::SHourHRInfo>& table = controller->GetHourHRInfo();
    ASSERT_EQ(Labels(), (std::vector<std::string>{"10:00:00--11:00", "11:00--12:00:00"}));
    const classic::SHourHRInfo& first = table[0];
    EXPECT_EQ(std::vector<int>({first.nMeanHR, first.nMaxHR, first.nMinHR, first.nBeats}),
              std::vector<int>({80, 80, 80, 2}))
        << "a single usable beat sets the minimum too";
    EXPECT_EQ(std::vector<int>({first.nMaxQT, first.nMinQT, first.nMeanQT, first.nMaxQTc, first.nMinQTc}),
              std::vector<int>({0, 10000, 0, 0, 10000}));
    const classic::SHourHRInfo& second = table[1];
    // 120, 80, 40 and 60; the artefact and the beat after it give no rate.
    EXPECT_EQ(std::vector<int>({second.nMeanHR, second.nMaxHR, second.nMinHR, second.nBeats}),
              std::vector<int>({75, 120, 40, 5}));
    EXPECT_EQ(second.nVBeats, 1);
    EXPECT_EQ(second.nSBeats, 1);
    // The fake QT routine: QT 300 ms of frames before R (60), QTc the batch size, QTd the type.
    EXPECT_EQ(std::vector<int>({second.nMaxQT, second.nMinQT, second.nMeanQT}), std::vector<int>({60, 60, 60}));
    EXPECT_EQ(std::vector<int>({second.nMaxQTd, second.nMinQTd, second.nMeanQTd}), std::vector<int>({2, 1, 1}));
    EXPECT_EQ(second.nPaceFail, 1);
    EXPECT_EQ(second.nPaceBeats, 1);
    EXPECT_EQ(second.nAPace + second.nVPace + second.nDPace, 0);
}

// A recording of 10 Hz from 10:30:00 to 10:30:00 of the next day, a beat every minute (the last
// at 10:29:00): events and ST episodes count in the record whose hour holds their begin.
TEST(ClassicHourTable, EventsAndStLevelsCountInTheRecordOfTheirBegin)
{
    constexpr int rate = 10;
    AnalysisFolder folder;
    UseCase(folder.path, rate, 86400 * rate, ClockMs(10, 30));
    std::vector<classic::tagDecResult> beats;
    for (int r : {0, 1000, 1100, 1200, 1300, 1500})
        beats.push_back(Beat(r, beats.empty() ? 0 : r - beats.back().R));
    for (int r = 2400; r <= 863400; r += 600)
        beats.push_back(Beat(r, r - beats.back().R));
    SetBeats(beats);
    AddEvent(EVENT_TACHYCARDIA, 1000, 1500);       // three beats between: 5 beats
    AddEvent(EVENT_BRADYCARDIA, 1050, 1300);       // no beat at its begin: no beats
    AddEvent(EVENT_V_COUPLET, 1100, 1200);
    AddEvent(EVENT_SVT, 1100, 1300);
    AddEvent(EVENT_PAUSE, 1300, 1500);
    AddEvent(EVENT_VPB, 855000, 855000);           // 10:15 of the second day
    AddEvent(EVENT_R_ON_T, 863700, 863700);        // after the last beat
    AddStEpisode(0, 1100, -30);
    AddStEpisode(0, 1300, 20);
    AddStEpisode(1, 1100, 20);
    AddStEpisode(1, 1300, -30);
    AddStEpisode(2, 855000, 15);

    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHourHR();

    const std::vector<classic::SHourHRInfo>& table = controller->GetHourHRInfo();
    ASSERT_EQ(table.size(), 25u);
    EXPECT_EQ(table.front().strTime, "10:30:00--11:00");
    EXPECT_EQ(table.back().strTime, "10:00--10:30:00");
    const classic::SHourHRInfo& first = table.front();
    EXPECT_EQ(first.nTachyEvents, 1);
    EXPECT_EQ(first.nTachyBeats, 5);
    EXPECT_EQ(first.nBradyEvents, 1);
    EXPECT_EQ(first.nBradyBeats, 0);
    EXPECT_EQ(first.nEvent[1], 1);    // type 11
    EXPECT_EQ(first.nEvent[11], 1);   // type 5
    EXPECT_EQ(first.nPauses, 1);
    EXPECT_EQ(first.nSTLevel[0], -30);
    EXPECT_EQ(first.nSTLevel[1], -30);
    EXPECT_EQ(first.nEvent[0], 0) << "10:15 of the second day is not the first record's";
    EXPECT_EQ(table.back().nEvent[0], 1);
    EXPECT_EQ(table.back().nSTLevel[2], 15);
    int afterTheEnd = 0;
    for (const classic::SHourHRInfo& record : table)
        afterTheEnd += record.nEvent[6];
    EXPECT_EQ(afterTheEnd, 0);
}

// A window of the GUI thread that takes window messages and keeps their numbers.
class HourTableWindow : public QWidget, public platform::ui::WindowMessageTarget {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        received.push_back(message);
        rebuilt = CFileCtrlEx::GetInstance()->GetHourHRInfo().size();
        result = 0;
        return wParam == 0 && lParam == 0;
    }
    std::vector<uint32_t> received;
    size_t rebuilt = 0;
};

TEST(ClassicHourTable, ThePoolRebuildTellsTheWindowWithMessage1188)
{
    AnalysisFolder folder;
    UseCase(folder.path, 10, 3 * 36000, ClockMs(8, 30));
    std::vector<classic::tagDecResult> beats;
    for (int r = 0; r < 3 * 36000 - 100; r += 600)
        beats.push_back(Beat(r, r == 0 ? 0 : 600));
    SetBeats(beats);
    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(2), 0);
    HourTableWindow window;
    CFileCtrlEx::GetInstance()->BeginCalcHourHR(platform::ui::MakeWindowPoster(&window));
    for (int i = 0; i < 500 && window.received.empty(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(window.received, std::vector<uint32_t>{1188});
    EXPECT_EQ(window.rebuilt, 4u) << "08:30:00--09:00 to 11:00--11:30:00, ready when told";
    CThreadManager::GetInstance()->QuitThreadPool();
}

// ---- overview ----

TEST(ClassicOverview, BeatsAndMeanRateWithoutWholeWindowsGiveNoHrv)
{
    AnalysisFolder folder;
    UseCase(folder.path, 200, 200 * 120, ClockMs(10, 0));
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 100; ++i)
        beats.push_back(Beat(200 * i, i == 0 ? 0 : 200));
    SetBeats(beats);
    std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    classic::SOverViewInfo reserved = controller->GetSOverviewInfo();
    reserved.nReserved63 = 77;
    controller->SetSOverviewInfo(reserved);

    controller->CalcOverView();

    classic::SOverViewInfo o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nBeats, 100);
    EXPECT_EQ(o.nMeanHR, 60);
    EXPECT_EQ(o.nLongestNN, 200);
    EXPECT_EQ(o.nLongestNNRPos, 200);
    EXPECT_EQ(o.hrvWhole.SDNN, 0.0f);
    EXPECT_EQ(o.fDaySDNN, 0.0f);
    EXPECT_EQ(FakeZip().Function<int (*)(const char*)>("FakeZipCalls")("HCCHRVAnalyse"), 0);
    EXPECT_EQ(o.nReserved63, 77) << "the last word is not cleared";
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{9, 0}, {9, 5}, {9, 15}, {9, 40}, {9, 60}, {9, 100}}));
    EXPECT_FALSE(controller->GetHourHRInfo().empty());

    // Run alone on a record that is not cleared, the counts grow.
    controller->CalHRVOverview();
    o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nBeats, 200);
    // Artefacts only: field 1 is 0 and nothing is reported.
    for (classic::tagDecResult& beat : beats)
        beat.TemplateType = classic::TEMPLATE_A;
    SetBeats(beats);
    reports.clear();
    controller->CalcOverView();
    o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nBeats, 0);
    EXPECT_EQ(o.nMeanHR, 0);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{9, 0}, {9, 40}, {9, 60}, {9, 100}}));
}

// At 250 Hz from 21:50:00, a beat every second: window 0 (21:50, day) holds 255 NN intervals,
// window 1 (21:55, day) 256 and window 2 (22:00:00.000, night) 300; the open window after them
// is left out. The fake long-term routine: SDNN = intervals, SDANN = windows, SDNN index = the
// call's number, NN50 = the first window's count.
TEST(ClassicOverview, LongTermHrvTakesWindowsOf256IntervalsByTheirStart)
{
    AnalysisFolder folder;
    UseCase(folder.path, 250, 250 * 1000, ClockMs(21, 50));
    CEnvSingleton* settings = CEnvSingleton::Instance();
    SCfgHRV hrv;
    settings->GetCfgHRV(hrv);
    hrv.BeginTime = 28800000;
    hrv.EndTime = 79200000;
    settings->SetCfgHRV(hrv);
    std::vector<classic::tagDecResult> beats;
    for (int k = 0; k <= 960; ++k) {
        int type = (k >= 1 && k < 45) || (k >= 301 && k < 344) ? classic::TEMPLATE_V : classic::TEMPLATE_N;
        if (k == 950)
            type = classic::TEMPLATE_S;
        if (k == 951)
            type = classic::TEMPLATE_E;
        if (k == 952)
            type = classic::TEMPLATE_ABE;
        if (k == 953)
            type = classic::TEMPLATE_BBB;
        if (k == 954)
            type = classic::TEMPLATE_J;
        beats.push_back(Beat(250 * k, k == 0 ? 0 : 250, type));
    }
    beats[700].RR = 300;
    beats[700].R = beats[699].R + 300;
    SetBeats(beats);
    std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalHRVOverview();

    const classic::SOverViewInfo& o = controller->GetSOverviewInfo();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{9, 5}, {9, 15}}));
    EXPECT_EQ(o.nBeats, 961);
    EXPECT_EQ(std::vector<int>({o.nVBeats, o.nSBeats, o.nEBeats, o.nABEBeats, o.nBBBBeats, o.nJBeats}),
              std::vector<int>({87, 1, 1, 1, 1, 1}));
    EXPECT_EQ(o.nLongestNN, 300);
    EXPECT_EQ(o.nLongestNNRPos, beats[700].R);
    EXPECT_EQ(o.hrvWhole.SDNN, 556.0f);
    EXPECT_EQ(o.hrvWhole.SDANN, 2.0f);
    EXPECT_EQ(o.hrvWhole.SDNN_Index, 1.0f);
    EXPECT_EQ(o.hrvWhole.NN50, 256) << "the window of 255 is left out";
    EXPECT_EQ(o.fDaySDNN, 256.0f);
    EXPECT_EQ(o.fDaySDNNIndex, 2.0f);
    EXPECT_EQ(o.fDayRMSSD, 256000.0f);
    EXPECT_EQ(o.fNightSDNN, 300.0f);
    EXPECT_EQ(o.fNightSDNNIndex, 3.0f);
    std::vector<int32_t> nn(600), segments(4);
    int segmentCount = 0;
    const auto call = FakeZip().Function<int (*)(int, int32_t*, int, int32_t*, int, int*)>("FakeZipLongHrvCall");
    ASSERT_EQ(call(0, nn.data(), 600, segments.data(), 4, &segmentCount), 556);
    EXPECT_EQ(segmentCount, 2);
    EXPECT_EQ(segments[0], 256);
    EXPECT_EQ(segments[1], 300);
}

// Events, beats inside them, pauses at 200 Hz, the slowest and fastest minute and QT.
TEST(ClassicOverview, EventsPausesMinutesAndQt)
{
    AnalysisFolder folder;
    UseCase(folder.path, 200, 200 * 400, ClockMs(10, 0, 30));
    std::vector<classic::tagDecResult> beats = {Beat(0, 0), Beat(200, 200), Beat(400, 200), Beat(6100, 5700)};
    for (int r = 6200; r <= 18000; r += 100)
        beats.push_back(Beat(r, 100));
    beats.push_back(Beat(18300, 300));
    beats.push_back(Beat(18700, 400));   // the pause of 2.0 s begins here
    beats.push_back(Beat(19100, 400));
    beats.push_back(Beat(30000, 10900)); // the pause of 3.5 s begins here
    beats.push_back(Beat(30240, 240));
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    controller->AnalysisShortQT(200, classic::TEMPLATE_N);
    controller->AnalysisShortQT(30000, classic::TEMPLATE_N);
    controller->CalcQT();
    AddEvent(EVENT_SVT, 6200, 6500);        // 4 beats
    AddEvent(EVENT_SVT, 7000, 7100);        // 2
    AddEvent(EVENT_VT, 8000, 8400);         // 5
    AddEvent(EVENT_TACHYCARDIA, 6200, 18000);
    AddEvent(EVENT_BRADYCARDIA, 18300, 19100);
    AddEvent(EVENT_V_BIGEMINY, 9000, 9500);
    AddEvent(EVENT_SV_COUPLET, 9000, 9100);
    AddEvent(EVENT_PAUSE, 18700, 19100);
    AddEvent(EVENT_PAUSE, 30000, 30700);

    controller->CalcOverView();

    classic::SOverViewInfo o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nSEvents[4], 2);
    EXPECT_EQ(o.nSTachyBeats, 6);
    EXPECT_EQ(o.nVEvents[5], 1);
    EXPECT_EQ(o.nVTachyBeats, 5);
    EXPECT_EQ(o.nVEvents[3], 1);
    EXPECT_EQ(o.nSEvents[1], 1);
    EXPECT_EQ(o.nTachyBeats, 119);
    EXPECT_EQ(o.nBradyBeats, 3);
    EXPECT_EQ(o.nPauses, 2);
    EXPECT_EQ(o.nLongestPause, 700);
    EXPECT_EQ(o.nLongestPauseRPos, 30000);
    // Minutes of the day (from 10:00:30 at 200 Hz): 10:00 at 60/min; 10:01 from the beat at 6100
    // (2.1, then 118 beats at 120) at 119; 10:02 at 55; 10:03 from the beat at 30000 (1.1 and 50)
    // at 25.
    EXPECT_EQ(std::vector<int>({o.nSlowestMinuteHR, o.nSlowestMinuteRPos, o.nFastestMinuteHR, o.nFastestMinuteRPos}),
              std::vector<int>({25, 30000, 119, 6100}));
    // QT: four minutes from 10:00 to 10:03, two of them measured (the fake routine: QT 60 frames
    // before R, QTc the batch size 1).
    ASSERT_EQ(controller->GetQTCalcResult().size(), 4u);
    EXPECT_EQ(std::vector<int>({o.nMeanQT, o.nMeanQTc, o.nMaxQT, o.nMaxQTc}), std::vector<int>({30, 0, 60, 1}));
    EXPECT_EQ(o.nAFEpisodes, 0);
    EXPECT_EQ(o.nAFBurden, 0);

    // No minute with beats: slowest 1000, fastest 0.
    SetBeats({Beat(0, 0)});
    controller->CalcHR();
    controller->CalcOverView();
    o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nSlowestMinuteHR, 1000);
    EXPECT_EQ(o.nFastestMinuteHR, 0);
}

// The overview job of the pool: CalcOverView with its progress, then (11, 100).
TEST(ClassicOverview, TheOverviewJobRunsTheWholeOverviewAndEndsTheJob)
{
    AnalysisFolder folder;
    UseCase(folder.path, 200, 200 * 120, ClockMs(10, 0));
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 100; ++i)
        beats.push_back(Beat(200 * i, i == 0 ? 0 : 200, i == 50 ? classic::TEMPLATE_V : classic::TEMPLATE_N));
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    classic::SOverViewInfo stale = controller->GetSOverviewInfo();
    stale.nVBeats = 9;
    controller->SetSOverviewInfo(stale);
    std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();
    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(2), 0);
    controller->BeginAnalysisOverview();
    CThreadManager::GetInstance()->QuitThreadPool();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{
                           {9, 0}, {9, 5}, {9, 15}, {9, 40}, {9, 60}, {9, 100}, {11, 100}}));
    EXPECT_EQ(controller->GetSOverviewInfo().nVBeats, 1) << "cleared first";
    EXPECT_EQ(controller->GetHourHRInfo().size(), 1u);
}

// The three jobs of BeginCalOverview while another thread edits the events: the record is the
// CalcOverView record of the events before or after the edit. No window holds 256 NN intervals
// (every seventh beat is ventricular), so the fake long-term routine, whose answer changes from
// call to call, is never called.
TEST(ClassicOverview, TheThreePoolJobsGiveTheRecordOfOneStateWhileEventsAreEdited)
{
    AnalysisFolder folder;
    UseCase(folder.path, 200, 200 * 4000, ClockMs(9, 0));
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 3900; ++i)
        beats.push_back(Beat(200 * i, i == 0 ? 0 : 200, i % 7 == 3 ? classic::TEMPLATE_V : classic::TEMPLATE_N));
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    const auto setEvents = [controller](int count) {
        CAutoLock lock(controller->GetEventResultLock());
        std::map<int, classic::EventList>& events = controller->GetNewEventResult();
        events.clear();
        for (int i = 0; i < count; ++i) {
            classic::SEvent event;
            event.Type = i % 2 == 0 ? EVENT_VPB : EVENT_TACHYCARDIA;
            event.Begin = 200 * (10 * i + 3);
            event.End = event.Begin + 200 * 5;
            events[event.Type].push_back(event);
        }
    };
    setEvents(10);
    controller->CalcOverView();
    const classic::SOverViewInfo before = controller->GetSOverviewInfo();
    setEvents(300);
    controller->CalcOverView();
    const classic::SOverViewInfo after = controller->GetSOverviewInfo();
    ASSERT_NE(std::memcmp(&before, &after, sizeof before), 0);

    CThreadManager* pool = CThreadManager::GetInstance();
    int sawBefore = 0, sawAfter = 0;
    for (int run = 0; run < 20; ++run) {
        setEvents(10);
        ASSERT_GT(pool->RunThreadPool(3), 0);
        std::thread editor([&setEvents] { setEvents(300); });
        controller->BeginCalOverview();
        editor.join();
        pool->QuitThreadPool();
        const classic::SOverViewInfo& o = controller->GetSOverviewInfo();
        const bool isBefore = std::memcmp(&o, &before, sizeof o) == 0;
        const bool isAfter = std::memcmp(&o, &after, sizeof o) == 0;
        EXPECT_TRUE(isBefore || isAfter) << "run " << run << ": " << o.nVEvents[0] << " events";
        sawBefore += isBefore;
        sawAfter += isAfter;
    }
    EXPECT_EQ(sawBefore + sawAfter, 20);
}

}  // namespace

// ---- AF burden and paced beats of the overview and the hourly table ----

namespace {

classic::SEvent HourOverviewAfEpisode(int begin, int end)
{
    classic::SEvent episode;
    episode.Type = EVENT_AF;
    episode.Begin = begin;
    episode.End = end;
    return episode;
}

}  // namespace

// Beats from 0 to 20000 at 200 Hz; AF episodes set as the event change sets them: the burden is
// per mille of the time from the first to the last beat, at most 1000; the seconds are the
// episodes' length.
TEST(ClassicOverview, AfBurdenIsPerMilleOfTheTimeBetweenTheFirstAndTheLastBeat)
{
    const struct {
        std::vector<std::pair<int, int>> episodes;
        int burden, seconds;
    } cases[] = {
        {{}, 0, 0},
        {{{2000, 7000}, {10000, 15000}}, 500, 50},  // half the time, in two episodes
        {{{0, 5000}}, 250, 25},
        {{{0, 20000}, {20000, 24000}}, 1000, 120},  // more than the beats' span
    };
    AnalysisFolder folder;
    UseCase(folder.path, 200, 200 * 130, ClockMs(10, 0));
    std::vector<classic::tagDecResult> beats;
    for (int r = 0; r <= 20000; r += 200)
        beats.push_back(Beat(r, r == 0 ? 0 : 200));
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    for (const auto& c : cases) {
        std::map<int, classic::SEvent> episodes;
        for (const auto& [begin, end] : c.episodes)
            episodes[begin] = HourOverviewAfEpisode(begin, end);
        ASSERT_TRUE(controller->SetAFResult(episodes));
        controller->CalcOverView();
        const classic::SOverViewInfo& o = controller->GetSOverviewInfo();
        EXPECT_EQ(o.nAFBurden, c.burden) << c.episodes.size();
        EXPECT_EQ(o.nAFSeconds, c.seconds) << c.episodes.size();
        EXPECT_EQ(o.nAFEpisodes, static_cast<int>(c.episodes.size()));
    }
}

// Paced beats (atrial, ventricular and dual-chamber classes) become pacing events of types 61 to
// 63 in the event analysis; the overview counts them by kind and in all, and each hour's pacing
// columns count those of its beats.
TEST(ClassicOverview, PacedBeatsOfTheEventAnalysisCountInTheOverviewAndTheirHour)
{
    AnalysisFolder folder;
    UseCase(folder.path, 10, 10 * 5400, ClockMs(10, 30));
    // 10:30 to 12:00 at 10 Hz, a beat every 30 s; paced beats in both records.
    const std::map<int, int> paced = {{3, classic::TEMPLATE_AP}, {5, classic::TEMPLATE_VP},
                                      {70, classic::TEMPLATE_AVP}, {90, classic::TEMPLATE_VP},
                                      {100, classic::TEMPLATE_VP}};
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i * 300 < 10 * 5400 - 100; ++i) {
        const auto found = paced.find(i);
        beats.push_back(Beat(i * 300, i == 0 ? 0 : 300, found != paced.end() ? found->second : classic::TEMPLATE_N));
    }
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    controller->AnalysisEvent();
    std::vector<int> atrial, ventricular, dual;
    controller->GetPaceRPos(atrial, EVENT_PACE_ATRIAL);
    controller->GetPaceRPos(ventricular, EVENT_PACE_VENTRICULAR);
    controller->GetPaceRPos(dual, EVENT_PACE_DUAL);
    EXPECT_EQ(atrial, std::vector<int>{900});
    EXPECT_EQ(ventricular, (std::vector<int>{1500, 27000, 30000}));
    EXPECT_EQ(dual, std::vector<int>{21000});

    controller->CalcOverView();
    const classic::SOverViewInfo& o = controller->GetSOverviewInfo();
    EXPECT_EQ(std::vector<int>({o.nPaceBeats, o.nAPaceBeats, o.nVPaceBeats, o.nDPaceBeats}),
              std::vector<int>({5, 1, 3, 1}));
    // 10:30--11:00 holds the beats to 17700 (i < 60), 11:00--12:00 the rest.
    const std::vector<classic::SHourHRInfo>& table = controller->GetHourHRInfo();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(std::vector<int>({table[0].nPaceBeats, table[0].nAPace, table[0].nVPace, table[0].nDPace}),
              std::vector<int>({2, 1, 1, 0}));
    EXPECT_EQ(std::vector<int>({table[1].nPaceBeats, table[1].nAPace, table[1].nVPace, table[1].nDPace}),
              std::vector<int>({3, 0, 2, 1}));
}
