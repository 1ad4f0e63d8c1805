// QT, per-minute heart rate, HRV windows, turbulence and the day period of the older data
// controller, through its one instance with the engine tests' scripted VelmoraZip bound by name
// at construction. Each test starts from an emptied controller (ControllerTestReset.cpp).
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterReviewKit.h>
#include <VelmoraZip/Hrv.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "ClassicAnalysisCase.h"

#include <LongTermTestLanguage.h>

namespace {

// ---- QT ----

// 81 beats: one batch of 80 and one of 1, each read from 300 ms before its first R to 1300 ms
// after its last (76 + 332 frames at 256 Hz), with the configured formula; one progress report
// after the first batch and the summary's (3, 100). The scripted routine answers QT = the R
// relative to the window, QTc = the batch size, dispersion = the template type.
TEST(ClassicAnalysis, QtRunsTheEngineBatchesIntoTheQtMap)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 256, 256 * 100);
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 81; ++i)
        beats.push_back(Beat(512 + 256 * i, 256, i % 3 == 0 ? classic::TEMPLATE_V : classic::TEMPLATE_N));
    SetBeats(beats);
    classic::SetCfgAna(classic::SCfgAna{0, 1, 2});
    const auto qtCalls = FakeZip().Function<int (*)(int32_t*, int)>("FakeZipQTCalls");
    const auto qtFrames = FakeZip().Function<int (*)(int32_t*, int)>("FakeZipQTFrames");
    ASSERT_NE(qtCalls, nullptr);
    ASSERT_NE(qtFrames, nullptr);
    qtFrames(nullptr, 0);
    std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();

    controller->AnalysisQT();

    int32_t calls[12] = {};
    ASSERT_EQ(qtCalls(calls, 12), 2);
    EXPECT_EQ(calls[0], 80);
    EXPECT_EQ(calls[1], 76);  // first R relative to its window
    EXPECT_EQ(calls[2], 2);   // formula
    EXPECT_EQ(calls[3], 1);
    EXPECT_EQ(calls[5], 2);
    int32_t frames[4] = {};
    ASSERT_EQ(qtFrames(frames, 4), 2);
    EXPECT_EQ(frames[0], 79 * 256 + 408);
    EXPECT_EQ(frames[1], 408);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{3, 98}, {3, 100}}));

    const classic::QTResultMap& qt = controller->GetQTResult();
    ASSERT_EQ(qt.size(), 81u);
    const classic::SQTResult& third = qt.at(512 + 256 * 3);
    EXPECT_EQ(third.nRPos, 512 + 256 * 3);
    EXPECT_EQ(third.nQT, 76 + 256 * 3);
    EXPECT_EQ(third.nQTc, 80);
    EXPECT_EQ(third.nQTd, classic::TEMPLATE_V);
    EXPECT_EQ(qt.at(512 + 256 * 80).nQTc, 1);
    EXPECT_EQ(qt.at(512 + 256 * 80).nQT, 76);
    // The summary rebuilt the per-minute table: 81 beats from 10:00:02 lie in two minutes.
    EXPECT_EQ(controller->GetQTCalcResult().size(), 2u);

    // A recording that cannot be opened: no call, no report, an empty map.
    reports.clear();
    controller->SetWavePath((folder.path / "missing.dat").string());
    controller->AnalysisQT();
    EXPECT_EQ(qtCalls(calls, 12), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(controller->GetQTResult().empty());
}

// One beat measured again keeps its first values; the per-minute table groups the entries by
// the minute of the day, a first entry in a later minute than the begin time giving a first
// record of nine zeros and each skipped minute a fresh record.
TEST(ClassicAnalysis, ShortQtKeepsTheFirstValuesAndTheMinuteTableFillsGaps)
{
    AnalysisFolder folder;
    const int rate = 256;
    UseRecording(folder.path, rate, int64_t{rate} * 200);
    const int minute2 = rate * 125;  // 10:02:05
    SetBeats({Beat(minute2, 256), Beat(minute2 + 512, 256)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();

    controller->AnalysisShortQT(minute2, 3);
    controller->AnalysisShortQT(minute2, 7);
    controller->AnalysisShortQT(minute2 + 512, 5);
    EXPECT_TRUE(reports.empty());
    const classic::QTResultMap& qt = controller->GetQTResult();
    ASSERT_EQ(qt.size(), 2u);
    EXPECT_EQ(qt.at(minute2).nQTd, 3);
    EXPECT_EQ(qt.at(minute2).nQT, 76);
    EXPECT_EQ(qt.at(minute2).nQTc, 1);

    controller->SummeryForQT([&reports](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{3, 100}}));
    const std::vector<classic::SQTCalcResult>& table = controller->GetQTCalcResult();
    ASSERT_EQ(table.size(), 3u);
    const auto fields = [](const classic::SQTCalcResult& r) {
        return std::vector<int>{r.nMaxQT, r.nMinQT, r.nMeanQT, r.nMaxQTc, r.nMinQTc,
                                r.nMeanQTc, r.nMaxQTd, r.nMinQTd, r.nMeanQTd};
    };
    EXPECT_EQ(fields(table[0]), std::vector<int>(9, 0));
    EXPECT_EQ(fields(table[1]), (std::vector<int>{-1, 10000, 0, -1, 10000, 0, -1, 10000, 0}));
    EXPECT_EQ(fields(table[2]), (std::vector<int>{76, 76, 76, 1, 1, 1, 5, 3, 4}));
}

// The job BeginAnalysisQT posts rebuilds the per-minute table from the QT map already held (no
// measuring) and ends with (3, 100) and (11, 100) through the analysis callable.
TEST(ClassicAnalysis, TheQtJobRebuildsTheMinuteTableOnThePool)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 256, 256 * 10);
    SetBeats({Beat(512, 256)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->AnalysisShortQT(512, 0);
    const auto qtCalls = FakeZip().Function<int (*)(int32_t*, int)>("FakeZipQTCalls");
    ASSERT_NE(qtCalls, nullptr);
    int32_t calls[3] = {};
    qtCalls(calls, 3);
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&](int kind, int percent) {
        std::lock_guard<std::mutex> guard(lock);
        reports.emplace_back(kind, percent);
        ended.notify_all();
        return true;
    });
    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    controller->BeginAnalysisQT();
    {
        std::unique_lock<std::mutex> guard(lock);
        ended.wait_for(guard, std::chrono::seconds(60), [&] { return reports.size() >= 2; });
    }
    pool->QuitThreadPool();
    controller->SetAnalysisPercentCallBack({});
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{3, 100}, {11, 100}}));
    EXPECT_EQ(qtCalls(calls, 3), 0) << "the job measures nothing";
    ASSERT_EQ(controller->GetQTCalcResult().size(), 1u);
    EXPECT_EQ(controller->GetQTCalcResult()[0].nMeanQT, 76);
}

// ---- heart rate ----

// Minutes from 10:00 at 250 Hz: minute 0 has the recording's first beat (no RR) and one beat of
// 70/min; minutes 1 and 2 have none; minute 3 rises from 60 to 75; minute 4 holds artefacts.
TEST(ClassicAnalysis, MinuteHeartRatesFillGapsAndSetBothExtremesFromTheFirstBeat)
{
    AnalysisFolder folder;
    const int rate = 250;
    const int minute = rate * 60;
    UseRecording(folder.path, rate, 1000);
    SetBeats({Beat(100, 0), Beat(314, 214), Beat(3 * minute + 10, 250), Beat(3 * minute + 210, 200),
              Beat(4 * minute + 5, 250, classic::TEMPLATE_A), Beat(4 * minute + 255, 250, classic::TEMPLATE_A)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();

    std::vector<classic::SHRInfo> table;
    controller->GetHR(table);
    const auto fields = [](const classic::SHRInfo& r) {
        return std::vector<int>{r.nRPos, r.nMeanHR, r.nMinHR, r.nMaxHR, r.nCount};
    };
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(fields(table[0]), (std::vector<int>{100, 70, 70, 70, 1}));
    for (size_t gap : {1u, 2u}) {
        const std::vector<int> empty = fields(table[gap]);
        EXPECT_EQ(std::vector<int>(empty.begin() + 1, empty.end()), (std::vector<int>{-1, -1, -1, 0})) << gap;
    }
    EXPECT_EQ(fields(table[3]), (std::vector<int>{3 * minute + 10, 67, 60, 75, 2}));
    EXPECT_EQ(fields(table[4]), (std::vector<int>{4 * minute + 5, -1, -1, -1, 0}));
    EXPECT_EQ(controller->GetHR().size(), 5u);

    classic::SHRInfo one;
    for (int index : {5, 99, -1}) {
        one = classic::SHRInfo{1, 2, 3, 4, 5};
        controller->GetHR(one, index);
        EXPECT_EQ(fields(one), std::vector<int>(5, 0)) << index;
    }
    controller->GetHR(one, 3);
    EXPECT_EQ(one.nMaxHR, 75);
}

// The instantaneous rate over RRNum beats from the beat at exactly R, fewer at the end, and
// without the engine's upper cap.
TEST(ClassicAnalysis, InstantHeartRateSumsRRNumBeatsFromTheBeat)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 250, 1000);
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 12; ++i)
        beats.push_back(Beat(250 * (i + 1), i == 8 ? 500 : 250));
    beats.push_back(Beat(250 * 13 + 40, 40));
    SetBeats(beats);
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    arrhythmia.RRNum = 8;
    classic::SetCfgArrhythmia(arrhythmia);
    const struct {
        int r;
        int hr;
    } cases[] = {
        {250, 60},              // eight beats of 250 samples at 250 Hz (the ninth is longer)
        {251, 0},               // no beat there
        {250 * 9, 58},          // five beats to the end: 5 x 15000 / (500 + 3 x 250 + 40)
        {250 * 13 + 40, 375},   // one beat of 40 samples, above the engine's cap of 300
    };
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (const auto& c : cases) {
        int hr = -7;
        controller->GetHR(hr, c.r);
        EXPECT_EQ(hr, c.hr) << c.r;
    }
}

// ---- HRV ----

// Beats at 250 Hz for five 5-minute windows (window 0 with 255 NN intervals, windows 1 and 2 with
// 256, three without beats), as the two tests below describe them.
std::vector<classic::tagDecResult> HrvWindowBeats()
{
    std::vector<classic::tagDecResult> beats;
    int r = 0;
    const auto add = [&](int rr, int type) {
        r += rr;
        beats.push_back(Beat(r, rr, type));
    };
    for (int i = 0; i < 600; ++i)
        add(250, i < 44 || (i >= 300 && i < 343) ? classic::TEMPLATE_V : classic::TEMPLATE_N);
    for (int i = 0; i < 128; ++i)
        add(250, classic::TEMPLATE_N);
    add(50, classic::TEMPLATE_N);
    add(500, classic::TEMPLATE_N);
    for (int i = 0; i < 128; ++i)
        add(250, classic::TEMPLATE_N);
    add(3 * 75000, classic::TEMPLATE_N);
    add(250, classic::TEMPLATE_N);
    return beats;
}

// Windows of 300 s at 250 Hz (75000 samples), beats every second: window 0 holds 255 NN
// intervals (its first 44 beats ventricular), window 1 holds 256, window 2 holds 256 of 1000 ms
// beside one of exactly 200 ms and one of exactly 2000 ms; then three windows without beats.
TEST(ClassicAnalysis, HrvRunsTheEngineWindowsIntoTheCallersContainers)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 250, 1000);
    SetBeats(HrvWindowBeats());

    const auto calls = FakeZip().Function<int (*)(const char*)>("FakeZipCalls");
    const auto lastShort = FakeZip().Function<int (*)(int32_t*, int32_t*, int)>("FakeZipLastShortHrv");
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(lastShort, nullptr);
    std::vector<int> percents;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetHRVPercentCallBack([&percents](int percent) {
        percents.push_back(percent);
        return true;
    });
    std::vector<HHRV_Out_Parameter> results;
    std::set<int> evaluated;
    const classic::HHRV_IN_Parameter input{1, 2, 20, 0.05f, 0.2f, 0.3f};

    controller->AnalysisHRV(results, evaluated, input);

    EXPECT_EQ(calls("HHRVAnalyse"), 2);
    ASSERT_EQ(results.size(), 5u);
    const float meanNN[] = {0, 256, 256, 0, 0};  // the scripted routine's MeanNN is the count
    for (size_t k = 0; k < results.size(); ++k)
        EXPECT_EQ(results[k].Timedomain.MeanNN, meanNN[k]) << k;
    EXPECT_EQ(evaluated, (std::set<int>{1, 2}));
    int32_t settings[8] = {};
    std::vector<int32_t> nn(300, 0);
    ASSERT_EQ(lastShort(settings, nn.data(), 300), 256);
    EXPECT_EQ(std::vector<int32_t>(settings, settings + 6), (std::vector<int32_t>{1, 2, 20, 50, 200, 300}));
    EXPECT_EQ(settings[7], 1);
    nn.resize(256);
    EXPECT_EQ(nn, std::vector<int32_t>(256, 1000));
    // Each new percent of the beats walked once, then the closing 100.
    ASSERT_GE(percents.size(), 2u);
    EXPECT_EQ(percents.back(), 100);
    percents.pop_back();
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::set<int>(percents.begin(), percents.end()).size(), percents.size());

    // A second run appends its windows after the first.
    controller->AnalysisHRV(results, evaluated, input);
    EXPECT_EQ(results.size(), 10u);
    EXPECT_EQ(results[6].Timedomain.MeanNN, 256);
    EXPECT_EQ(evaluated, (std::set<int>{1, 2}));

    // A recording that cannot be opened: nothing appended, nothing reported.
    percents.clear();
    controller->SetWavePath((folder.path / "missing.dat").string());
    controller->AnalysisHRV(results, evaluated, input);
    EXPECT_EQ(results.size(), 10u);
    EXPECT_TRUE(percents.empty());
}

// The day period of the HRV settings at 1000 Hz from midnight, so a position is a time of day.
TEST(ClassicAnalysis, DayPeriodIsTheEnginesRule)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 1000, 10, 0);
    CEnvSingleton* settings = CEnvSingleton::Instance();
    ASSERT_NE(settings, nullptr);
    SCfgHRV hrv;
    settings->GetCfgHRV(hrv);
    const struct {
        int32_t begin, end;
        int position;
        bool day;
    } cases[] = {
        {28800000, 79200000, 28800000, false},  // 08:00:00.000
        {28800000, 79200000, 28800001, true},   // 08:00:00.001
        {28800000, 79200000, 79199999, true},
        {28800000, 79200000, 79200000, false},  // 22:00:00.000
        {28800000, 79200000, 82800000, false},  // 23:00
        {79200000, 28800000, 82800000, true},   // a day period across midnight
        {79200000, 28800000, 28800000, true},
        {79200000, 28800000, 43200000, false},  // 12:00
    };
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (const auto& c : cases) {
        hrv.BeginTime = c.begin;
        hrv.EndTime = c.end;
        settings->SetCfgHRV(hrv);
        EXPECT_EQ(controller->IsDay(c.position), c.day) << c.begin << " " << c.end << " " << c.position;
    }
}

// ---- turbulence ----

// Beats every 256 samples at 256 Hz around one ventricular beat: with six normal beats before
// it and twenty after, one 27-item window with the premature beat as item 6; one normal beat
// fewer on either side, or a non-normal neighbour, gives none.
TEST(ClassicAnalysis, TurbulenceTakesTheEnginesWindowsAndKeepsTheLibrarysResults)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 256, 1000);
    const auto calls = FakeZip().Function<int (*)(const char*)>("FakeZipCalls");
    const auto lastArgument = FakeZip().Function<int (*)(const char*)>("FakeZipLastArgument");
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(lastArgument, nullptr);
    const struct {
        int before, after;
        int otherAt;  // index of a supraventricular neighbour, -1 for none
        int windows;
    } cases[] = {{6, 20, -1, 1}, {5, 20, -1, 0}, {6, 19, -1, 0}, {6, 20, 2, 0}, {6, 20, 25, 0}, {8, 22, -1, 1}};
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (const auto& c : cases) {
        std::vector<classic::tagDecResult> beats;
        const int count = c.before + 1 + c.after;
        for (int i = 0; i < count; ++i) {
            int type = i == c.before ? classic::TEMPLATE_V : classic::TEMPLATE_N;
            if (i == c.otherAt)
                type = classic::TEMPLATE_S;
            beats.push_back(Beat(256 * (i + 1), i == c.before ? 128 : 256 + i, type));
        }
        SetBeats(beats);
        const int callsBefore = calls("holter_hrt");
        std::vector<std::pair<int, int>>& reports = RecordAnalysisProgress();
        controller->AnalysisHRT();
        EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{4, 0}, {4, 100}}));
        ASSERT_EQ(controller->GetHRTResultNum(), c.windows) << c.before << " " << c.after << " " << c.otherAt;
        EXPECT_EQ(calls("holter_hrt") - callsBefore, c.windows);
        if (c.windows == 0)
            continue;
        EXPECT_EQ(lastArgument("holter_hrt"), 27);  // the item count of one window
        std::vector<classic::SHRTResult> results(1);
        controller->GetHRTResult(results);
        ASSERT_EQ(results.size(), 2u) << "appended";
        const classic::SHRTResult& hrt = results[1];
        // The scripted routine: the premature beat (item 6) position, onset -0.0234, slope
        // {9, 2.5, 700.25}, the window's RR intervals in ms.
        EXPECT_EQ(hrt.R, 256 * (c.before + 1));
        EXPECT_EQ(hrt.TurbulenceOnset, -23);
        EXPECT_EQ(hrt.SlopeStart, 9);
        EXPECT_EQ(hrt.SlopeTS, 2500);
        EXPECT_EQ(hrt.SlopeIntercept, 700250);
        const int first = c.before - 6;
        for (int k = 0; k < 27; ++k) {
            const int i = first + k;
            const int rr = i == c.before ? 128 : 256 + i;
            EXPECT_EQ(hrt.RR[k], rr * 1000 / 256) << k;
        }
        classic::SHRTResult array[1];
        controller->GetHRTResult(array);
        EXPECT_EQ(array[0].R, hrt.R);
    }
}

// ---- the older HRV data manager ----


// The long HRV analysis as the host starts it: settings into the windows' input record, the
// controller's windows and beats into the engine manager's records, progress from 50 to 90 on
// the pool and (11, 100); a second start for the same case answers at once without a run; a
// case analysed again (new analysis time) runs again.
TEST(ClassicAnalysis, HrvManagerRunsTheControllersWindowsOnThePoolOncePerCase)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 250, 1000);
    SetBeats(HrvWindowBeats());
    CEnvSingleton* settings = CEnvSingleton::Instance();
    ASSERT_NE(settings, nullptr);
    SCfgHRV hrv;
    settings->GetCfgHRV(hrv);
    hrv.DemethodMode = 1;
    hrv.Rate = 2;
    hrv.ARModeLorder = 20;
    hrv.VLF = 0.05f;
    hrv.LF = 0.2f;
    hrv.HF = 0.3f;
    hrv.BeginTime = 28800000;
    hrv.EndTime = 79200000;
    settings->SetCfgHRV(hrv);
    OpenCase(u"HRV-1", 1000);
    const auto calls = FakeZip().Function<int (*)(const char*)>("FakeZipCalls");
    const auto lastShort = FakeZip().Function<int (*)(int32_t*, int32_t*, int)>("FakeZipLastShortHrv");
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(lastShort, nullptr);

    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    ManagerReports reports;
    CHRVDataManager* manager = CHRVDataManager::GetInstance();
    manager->InitAnalysis();
    manager->StartAnalysis();
    std::vector<std::pair<int, int>> seen = reports.Wait();

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), std::make_pair(0, 50));
    EXPECT_EQ(seen.back(), std::make_pair(11, 100));
    seen.pop_back();
    EXPECT_EQ(seen.back(), std::make_pair(0, 90));
    for (const auto& [kind, percent] : seen) {
        EXPECT_EQ(kind, 0);
        EXPECT_GE(percent, 50);
        EXPECT_LE(percent, 90);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(manager->IsFinished());
    EXPECT_TRUE(manager->BeReadyToPrint());

    // The windows of AnalysisHRV with the settings' input record.
    EXPECT_EQ(calls("HHRVAnalyse"), 2);
    int32_t input[8] = {};
    std::vector<int32_t> nn(300, 0);
    ASSERT_EQ(lastShort(input, nn.data(), 300), 256);
    EXPECT_EQ(std::vector<int32_t>(input, input + 6), (std::vector<int32_t>{1, 2, 20, 50, 200, 300}));
    ASSERT_EQ(manager->GetPSDVal().size(), 5u);
    EXPECT_EQ(manager->GetValidValue(), (std::set<int>{1, 2}));
    // The engine manager's getters and means read these windows (the scripted MeanNN is the
    // count); the whole recording lies in the day.
    bool valid = false;
    const HHRV_Out_Parameter* second = manager->GetOneResult(valid, 1);
    ASSERT_TRUE(valid);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Timedomain.MeanNN, 256);
    manager->GetOneResult(valid, 5);
    EXPECT_FALSE(valid);
    std::vector<float> sdnn;
    manager->GetSDNN(sdnn);
    EXPECT_EQ(sdnn.size(), 5u);
    EXPECT_EQ(manager->GetTotalResult().Timedomain.MeanNN, 256);
    EXPECT_EQ(manager->GetDayResult().Timedomain.MeanNN, 256);
    EXPECT_EQ(manager->GetNightResult().Timedomain.MeanNN, 0);
    // The histograms and series of the controller's beats: 87 ventricular beats open a triple,
    // one NN of 200 ms (key 25) and one of 2000 ms (key 256) are in the interval histogram.
    EXPECT_EQ(manager->GetRRPeriod_V().size(), 87u);
    EXPECT_EQ(manager->GetDayRRPeriod_V().size(), 87u);
    EXPECT_TRUE(manager->GetNightRRPeriod_V().empty());
    EXPECT_EQ(manager->GetNNIntvalData()[25], 1);
    EXPECT_EQ(manager->GetNNIntvalData()[256], 1);
    EXPECT_TRUE(manager->GetRRPeriod_S().empty());

    // The same case again: finished at once, nothing evaluated.
    manager->StartAnalysis();
    EXPECT_EQ(reports.Wait(), (std::vector<std::pair<int, int>>{{11, 100}}));
    EXPECT_EQ(calls("HHRVAnalyse"), 2);

    // The case analysed anew: a second run, the same windows (not appended).
    OpenCase(u"HRV-1", 2000);
    manager->StartAnalysis();
    seen = reports.Wait();
    EXPECT_EQ(seen.back(), std::make_pair(11, 100));
    EXPECT_EQ(calls("HHRVAnalyse"), 4);
    EXPECT_EQ(manager->GetPSDVal().size(), 5u);
    EXPECT_EQ(manager->GetValidValue(), (std::set<int>{1, 2}));
    pool->QuitThreadPool();
}

// Without the pool the analysis cannot run: the manager says so with (11, -1) and stays
// unfinished.
TEST(ClassicAnalysis, HrvManagerWithoutThePoolReportsTheFailure)
{
    AnalysisFolder folder;
    UseRecording(folder.path, 250, 1000);
    SetBeats(HrvWindowBeats());
    OpenCase(u"HRV-2", 1000);
    ManagerReports reports;
    CHRVDataManager* manager = CHRVDataManager::GetInstance();
    manager->InitAnalysis();
    manager->StartAnalysis();
    EXPECT_EQ(reports.Wait(), (std::vector<std::pair<int, int>>{{11, -1}}));
    EXPECT_FALSE(manager->IsFinished());
}

}  // namespace

namespace {

// The text tables of the older manager on a controller case: from 21:55:00 at 256 Hz, a beat
// every second for eleven minutes (the first without an RR interval), ten ventricular beats after
// the second long-term window. The fake QT routine gives QTc = the batch size: 80 for the first
// 640 beats, 20 for the last 20; the day ends at 22:00:00.000. The open case of the patient
// manager begins at 03:00 and the engine's stores are empty, so each value below is the
// controller's.
std::vector<classic::tagDecResult> TableCaseBeats()
{
    std::vector<classic::tagDecResult> beats;
    for (int i = 0; i < 660; ++i)
        beats.push_back(Beat(256 * i, i == 0 ? 0 : 256, i >= 610 && i < 620 ? classic::TEMPLATE_V : classic::TEMPLATE_N));
    return beats;
}

// The table case's recording, beats, day period (08:00 to 22:00) and open case, its QT map
// filled by the fake QT routine.
void OpenTableCase(const AnalysisFolder& folder)
{
    UseRecording(folder.path, 256, 256 * 700, 21 * 3600000 + 55 * 60000);
    SetBeats(TableCaseBeats());
    CEnvSingleton* settings = CEnvSingleton::Instance();
    ASSERT_NE(settings, nullptr);
    SCfgHRV hrv;
    settings->GetCfgHRV(hrv);
    hrv.BeginTime = 28800000;
    hrv.EndTime = 79200000;
    settings->SetCfgHRV(hrv);
    OpenCase(u"HRV-T", 1000);
    {
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        open->GetDiagnosisInfo(info);
        const int64_t day = reviewkit::BeginTime();
        info.Record.BeginRecordTime = CVelmoraDateTime::AddMilliSecond(day, 3 * 3600000 - CVelmoraDateTime::MsOf(day));
        info.Record.SampleRate = 256;
        info.Record.TimeLenth = 3600;
        open->SetDiagnosisInfo(info);
    }
    CFileCtrlEx::GetInstance()->AnalysisQT();
}

}  // namespace

TEST(ClassicAnalysis, HrvManagerTablesReadTheControllersBeatsOverviewAndBeginTime)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage(1));
    AnalysisFolder folder;
    OpenTableCase(folder);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    controller->CalcOverView();
    ASSERT_EQ(controller->GetSOverviewInfo().nMeanHR, 60);

    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(2), 0);
    ManagerReports reports;
    CHRVDataManager* manager = CHRVDataManager::GetInstance();
    manager->InitAnalysis();
    manager->StartAnalysis();
    ASSERT_EQ(reports.Wait().back(), std::make_pair(11, 100));

    // Day QTc 80 over 300 beats, night (80 x 340 + 20 x 20) / 360 = 76.
    EXPECT_EQ(manager->CalcQTcDiffDayNight(), 4);

    // The fake long-term routine: SDNN = intervals, SDANN = windows, RMSSD = their sum, SDNN
    // index = the call's number (whole 1, day 2, night 3), NN50 = the first window's count. The
    // two whole windows hold 300 NN of 1000 ms each, the first in the day, the second at night.
    HHRV_LongTime_Param whole;
    manager->GetLongHRVParam(whole);
    EXPECT_EQ(whole.MeanHR, 60);
    EXPECT_EQ(whole.MeanNN, 1000.0f);
    EXPECT_EQ(whole.SDNN, 600.0f);
    EXPECT_EQ(whole.SDANN, 2.0f);
    EXPECT_EQ(whole.RMSSD, 600000.0f);
    EXPECT_EQ(whole.SDNN_Index, 1.0f);
    EXPECT_EQ(whole.NN50, 300);

    std::vector<std::string> domain;
    ASSERT_EQ(manager->GetTimeDomain(domain, -1), 0);
    ASSERT_EQ(domain.size(), 4u + 9 * 3);
    const std::vector<std::string> values = {domain[5], domain[8], domain[11], domain[14], domain[17], domain[23]};
    EXPECT_EQ(values, (std::vector<std::string>{"60.00", "1000.00", "600.00", "600000.00", "1.00", "300"}));

    // The sleep-risk table: labels, thresholds, values and marks of 18 rows each.
    std::vector<std::string> table;
    ASSERT_EQ(manager->GetSleepParam(table), 0);
    ASSERT_EQ(table.size(), 77u);
    const std::vector<std::string> risk(table.begin() + 40, table.begin() + 58);
    EXPECT_EQ(risk[2], "0.00");    // SDNN: day 300 - night 300
    EXPECT_EQ(risk[3], "-1.00");   // SDNN index: day 2 - night 3
    EXPECT_EQ(risk[4], "0.00");    // RMSSD
    EXPECT_EQ(risk[15], "10.00");  // ventricular beats per hour of the one-hour case
    EXPECT_EQ(risk[16], "4");      // day QTc - night QTc
    EXPECT_EQ(risk[17], "60");     // mean heart rate

    // Window 1 from the controller's begin time (the patient manager's case begins at 03:00).
    std::string title;
    manager->FormatIndexTime(title, 1);
    EXPECT_EQ(title, "Parameters 22:00~22:05");
}

// ---- QTc of the beats against a QT map that does not match the beat map ----

// The beats' QTc are looked up in the QT map by R: a beat the map does not hold counts 0 and a
// map entry without a beat is passed over. The table case's QT map (QTc 80 for its first 640
// beats, 20 for the last 20); then every odd night beat moves one sample on, off its QT entry:
// day 300 beats of 80, night 170 x 80 + 10 x 20 + 180 x 0 over 360 = 38.
TEST(ClassicAnalysis, HrvManagerQtcOfBeatsTheQtMapDoesNotHoldIsZero)
{
    AnalysisFolder folder;
    OpenTableCase(folder);
    std::vector<classic::tagDecResult> beats = TableCaseBeats();
    for (size_t i = 301; i < beats.size(); i += 2)
        beats[i].R += 1;
    SetBeats(beats);
    ASSERT_EQ(CFileCtrlEx::GetInstance()->GetQTResult().count(256 * 301), 1u);
    EXPECT_EQ(CHRVDataManager::GetInstance()->CalcQTcDiffDayNight(), 80 - 38);
    // With no QT map entry past the day, the night's beats all count 0.
    beats.resize(300);
    for (int i = 0; i < 10; ++i)
        beats.push_back(Beat(256 * 700 + 3 + 256 * i, 256));
    SetBeats(beats);
    EXPECT_EQ(CHRVDataManager::GetInstance()->CalcQTcDiffDayNight(), 80);
}
