// ST measurement, per-minute ST, ST episodes and their editing, and the ST burden of the older
// data controller, through its one instance with the engine tests' scripted VelmoraZip bound by
// name at construction (its calST records its arguments and answers, at channel position i, the
// level 328 x (i + 1)). Each test starts from an emptied controller (ControllerTestReset.cpp).
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterReviewKit.h>
#include <platform/Library.h>

#include "ClassicEventFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_stEnvironment = ::testing::AddGlobalTestEnvironment(new StLibraryEnvironment);

const platform::Library& StFakeZip()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake;
}

void ScriptCalST(int answer) { StFakeZip().Function<void (*)(const char*, int)>("FakeZipScript")("calST", answer); }

// Leads, window length, the three points, then the first sample of each lead of the last call.
std::vector<int32_t> LastSTCall()
{
    std::vector<int32_t> words(32);
    words.resize(static_cast<size_t>(StFakeZip().Function<int (*)(int32_t*, int)>("FakeZipLastST")(words.data(), 32)));
    return words;
}

int CalSTCalls() { return StFakeZip().Function<int (*)(const char*)>("FakeZipCalls")("calST"); }

struct StFolder {
    StFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-st-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~StFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A recording of `channels` channels whose channel c holds 100 + c, set as the controller's
// recording with the case's AD gain.
void UseStRecording(const fs::path& folder, int channels, int rate, int64_t frames, int adGain = 200)
{
    const fs::path file = folder / "rec.dat";
    {
        std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(100 + i % static_cast<size_t>(channels));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.LeadType = static_cast<int16_t>(channels);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    info.Record.ADGain = adGain;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
}

// Only the wave description (the statistics read no samples).
void UseStWave(int channels, int rate)
{
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.LeadType = static_cast<int16_t>(channels);
    CFileCtrlEx::GetInstance()->SetWaveInfo(wave);
}

void SetStBeats(const std::vector<classic::tagDecResult>& beats)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& map = controller->GetMapDecResult();
    map.clear();
    for (const classic::tagDecResult& beat : beats)
        map[beat.R] = beat;
}

// Per-beat ST records of lead 0 (and beats of RR `rr`) at the given positions and levels.
void SetStLevels(const std::vector<std::pair<int, int16_t>>& levels, int rr)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::tagDecResult> beats;
    {
        CAutoLock lock(controller->GetSTResultLock());
        classic::STResultMap& map = controller->GetMapSTCalcRst();
        map.clear();
        for (const auto& [r, level] : levels) {
            classic::SSTResult record;
            record.nRPos = r;
            record.sLevel[0] = level;
            record.sRawLevel[0] = level;
            map[r] = record;
            beats.push_back(classic::tagDecResult{r, rr, classic::TEMPLATE_N, 0, 0, 0});
        }
    }
    SetStBeats(beats);
}

std::vector<std::pair<int, int>>& RecordStProgress()
{
    static std::vector<std::pair<int, int>> reports;
    reports.clear();
    CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack([](int kind, int percent) {
        reports.emplace_back(kind, percent);
        return true;
    });
    return reports;
}

// ---- measurement ----

// 3 channels hand positions 0, 1, 2 and 12 channels positions 1, 2, 6 ... 11, lead by lead, with
// the three measuring points of the settings store; each lead's level (the output at its channel
// position x 100 / AD gain) is kept there, the other channels 0, a ventricular beat keeps only the raw level, a beat whose
// window would start before the file is skipped, and the run reports its beats up to 85 and
// the summary 90, 95, 100.
TEST(ClassicSt, MeasurementHandsTheLeadTableAndStoresEachLevelAtItsChannel)
{
    struct Case {
        int channels;
        std::vector<int> positions;
    };
    const Case cases[] = {{3, {0, 1, 2}}, {12, {1, 2, 6, 7, 8, 9, 10, 11}}};
    SCfgST store;
    CEnvSingleton::Instance()->GetCfgST(store);
    store.BasePoint = 70;
    store.MeasuerPoint = 90;
    store.ThirdPoint = 40;
    CEnvSingleton::Instance()->SetCfgST(store);
    ScriptCalST(1);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        StFolder folder;
        const int rate = 200;
        UseStRecording(folder.path, c.channels, rate, rate * 10);
        SetStBeats({{50, 0, classic::TEMPLATE_N, 0, 0, 0},
                    {400, 350, classic::TEMPLATE_N, 0, 0, 0},
                    {800, 400, classic::TEMPLATE_V, 0, 0, 0}});
        std::vector<std::pair<int, int>>& reports = RecordStProgress();

        controller->AnalysisST();

        std::vector<int32_t> expected = {static_cast<int32_t>(c.positions.size()), rate, 70, 90, 40};
        for (int position : c.positions)
            expected.push_back(100 + position);
        EXPECT_EQ(LastSTCall(), expected);
        CAutoLock lock(controller->GetSTResultLock());
        const classic::STResultMap& map = controller->GetMapSTCalcRst();
        ASSERT_EQ(map.size(), 2u) << "the beat at 50 starts its window before the file";
        const classic::SSTResult& normal = map.at(400);
        const classic::SSTResult& ventricular = map.at(800);
        int16_t levels[12] = {};
        for (int position : c.positions)
            levels[position] = static_cast<int16_t>(328 * (position + 1) * 100 / 200);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(normal.sLevel[i], levels[i]) << i;
            EXPECT_EQ(normal.sRawLevel[i], levels[i]) << i;
            EXPECT_EQ(ventricular.sRawLevel[i], levels[i]) << i;
            EXPECT_EQ(ventricular.sLevel[i], 0) << i;
        }
        EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 28}, {1, 90}, {1, 95}, {1, 100}}));
        controller->SetAnalysisPercentCallBack({});
    }
}

// The library refusing a beat leaves it out; a recording that cannot be opened gives an empty
// map and no progress.
TEST(ClassicSt, RefusedBeatsAndAMissingRecordingGiveNoRecords)
{
    StFolder folder;
    UseStRecording(folder.path, 3, 200, 2000);
    SetStBeats({{400, 0, classic::TEMPLATE_N, 0, 0, 0}});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ScriptCalST(-1);
    controller->AnalysisST();
    EXPECT_EQ(CalSTCalls(), 1);
    EXPECT_TRUE(controller->GetMapSTCalcRst().empty());

    ScriptCalST(1);
    controller->SetWavePath((folder.path / "missing.dat").string());
    std::vector<std::pair<int, int>>& reports = RecordStProgress();
    controller->AnalysisST();
    EXPECT_EQ(CalSTCalls(), 1) << "no call without the recording";
    EXPECT_TRUE(controller->GetMapSTCalcRst().empty());
    EXPECT_TRUE(reports.empty());
    controller->SetAnalysisPercentCallBack({});
}

// A beat whose window reaches past the end of the file is measured (on zeros past the end); a
// ventricular beat counts again with its measured levels; a beat near the start is measured
// on a window clamped at the file's start.
TEST(ClassicSt, ShortStRestoresOrMeasuresOneBeat)
{
    StFolder folder;
    const int rate = 200;
    UseStRecording(folder.path, 3, rate, rate * 10);
    SetStBeats({{400, 0, classic::TEMPLATE_N, 0, 0, 0},
                {800, 400, classic::TEMPLATE_V, 0, 0, 0},
                {rate * 10 - 20, 400, classic::TEMPLATE_N, 0, 0, 0}});
    ScriptCalST(1);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->AnalysisST();
    ASSERT_EQ(controller->GetMapSTCalcRst().size(), 3u) << "the beat 100 ms before the end is measured";
    ASSERT_EQ(controller->GetMapSTCalcRst().at(800).sLevel[0], 0);

    controller->AnalysisShortST(800);
    EXPECT_EQ(controller->GetMapSTCalcRst().at(800).sLevel[0], 164);
    EXPECT_EQ(controller->GetMapSTCalcRst().at(800).sLevel[2], 492);

    const int calls = CalSTCalls();
    controller->AnalysisShortST(30);
    EXPECT_EQ(CalSTCalls(), calls + 1);
    SCfgST points;
    CEnvSingleton::Instance()->GetCfgST(points);
    EXPECT_EQ(LastSTCall(), (std::vector<int32_t>{3, rate, points.BasePoint, points.MeasuerPoint, points.ThirdPoint,
                                                  100, 101, 102}))
        << "the window is clamped at the file's start";
    ASSERT_EQ(controller->GetMapSTCalcRst().count(30), 1u);
    EXPECT_EQ(controller->GetMapSTCalcRst().at(30).sLevel[1], 328);
    EXPECT_EQ(controller->GetMapSTCalcRst().at(30).sRawLevel[1], 328);
}

// ---- statistics ----

// Beats at 0:10, 0:50 and 2:40: the minute from 0:10 (mean of two, truncated toward 0) and one
// zero filler; the minute from 2:40 stays open. The sign counts cover every beat.
TEST(ClassicSt, MinuteMeansBeginAtTheirFirstBeatAndFillGaps)
{
    const int rate = 100;
    UseStWave(1, rate);
    SetStLevels({{10 * rate, -5}, {50 * rate, -2}, {160 * rate, 7}}, rate);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcST();
    ASSERT_EQ(controller->GetSTRstNum(), 2);
    std::vector<classic::SSTResult> minutes(2);
    controller->GetSTRst(minutes.data());
    EXPECT_EQ(minutes[0].nRPos, 10 * rate);
    EXPECT_EQ(minutes[0].sLevel[0], -3);
    EXPECT_EQ(minutes[1].nRPos, 0);
    EXPECT_EQ(minutes[1].sLevel[0], 0);
    classic::SSTCalcRst counts[1];
    controller->GetSTCalcRst(counts);
    EXPECT_EQ(counts[0].nTotal, 3);
    EXPECT_EQ(counts[0].nNegative, 2);
    EXPECT_EQ(counts[0].nNonNegative, 1);
}

// Episodes of lead 0 with Down -1.0, Up 2.0, MinTime 60 and GapTime 180 over a beat a second at
// 100 Hz: each segment is (first second, last second, level), normal beats (0) elsewhere up to
// the last beat.
TEST(ClassicSt, EpisodesFollowThresholdsMinimumDurationAndMerging)
{
    struct Segment {
        int from, to;
        int16_t level;
    };
    struct Episode {
        int type, begin, end;
        int16_t level;
    };
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        int lastSecond;
        std::vector<Episode> expected;
    };
    const Case cases[] = {
        {"exact thresholds", {{10, 70, -10}, {200, 260, 20}}, 400, {{31, 10, 70, -10}, {30, 200, 260, 20}}},
        {"inside the thresholds", {{10, 70, -9}, {200, 260, 19}}, 400, {}},
        {"59 s dropped, 60 s kept", {{10, 69, -20}, {200, 260, -20}}, 400, {{31, 200, 260, -20}}},
        {"179 s apart merge", {{10, 70, 30}, {249, 309, 41}}, 400, {{30, 10, 309, 35}}},
        {"180 s apart stay", {{10, 70, 30}, {250, 310, 40}}, 400, {{30, 10, 70, 30}, {30, 250, 310, 40}}},
        {"types never merge", {{10, 70, 30}, {80, 140, -30}}, 400, {{30, 10, 70, 30}, {31, 80, 140, -30}}},
        {"running at the last beat", {{300, 400, 25}}, 400, {{30, 300, 400, 25}}},
        {"direct switch begins anew", {{10, 70, 30}, {71, 140, -30}}, 400, {{30, 10, 70, 30}, {31, 71, 140, -30}}},
    };
    const int rate = 100;
    UseStWave(1, rate);
    classic::SetCfgST(classic::SCfgST{-1.0f, 2.0f, 60, 180, 80, 108});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int16_t>> levels;
        for (int s = 0; s <= c.lastSecond; ++s) {
            int16_t level = 0;
            for (const Segment& segment : c.segments)
                if (s >= segment.from && s <= segment.to)
                    level = segment.level;
            levels.emplace_back(s * rate, level);
        }
        SetStLevels(levels, rate);
        controller->AnalysisSTEvent();
        std::vector<classic::SEvent> got(static_cast<size_t>(controller->GetSTEventNum()));
        controller->GetSTEvent(got.data());
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Type, c.expected[i].type) << i;
            EXPECT_EQ(got[i].Begin, c.expected[i].begin * rate) << i;
            EXPECT_EQ(got[i].End, c.expected[i].end * rate) << i;
            EXPECT_EQ(got[i].STLevel, c.expected[i].level) << i;
            EXPECT_EQ(got[i].Channel, 0) << i;
            EXPECT_EQ(got[i].nHeartRate, 60) << i;
        }
    }
}

// ---- editing ----

// Insertion moves the begin to the next beat and computes end and heart rate, and notifies once;
// with no later beat nothing is stored nor sent. Deletion with notify 0 marks the states and
// sends nothing; the change replaces an episode unchanged.
TEST(ClassicSt, EditsMoveTheBeginMarkTheStatesAndNotifyAfterwards)
{
    reviewkit::HubHost host;
    const int rate = 100;
    UseStWave(3, rate);
    SetStBeats({{1000, 100, 0, 0, 0, 0}, {1080, 80, 0, 0, 0, 0}, {1160, 80, 0, 0, 0, 0}, {1240, 80, 0, 0, 0, 0}});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->InitNotify();
    controller->SetSTEvent({});

    classic::SEvent event;
    event.Type = 30;
    event.Begin = 1000;
    event.End = 1240;
    event.Channel = 2;
    controller->InsertSTEvent(event);
    EXPECT_EQ(event.Begin, 1080);
    EXPECT_EQ(event.End, 1240);
    EXPECT_EQ(event.nHeartRate, 75);  // ceil(6000 / (161 / 2))
    EXPECT_EQ(host.refreshes, 1);
    ASSERT_EQ(controller->GetSTEvent().at(2).count(1080), 1u);
    for (int window : {2, 3, 5, 10, 11})
        EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(window)), 1) << window;
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(1)), 1);

    classic::SEvent single;
    single.Type = 31;
    single.Begin = 1100;
    single.End = 0;
    single.Channel = 2;
    controller->InsertSTEvent(single);
    EXPECT_EQ(single.Begin, 1160);
    EXPECT_EQ(single.End, 1160);
    EXPECT_EQ(single.nHeartRate, 75);
    EXPECT_EQ(host.refreshes, 2);

    classic::SEvent late;
    late.Begin = 1240;
    late.Channel = 2;
    controller->InsertSTEvent(late);
    EXPECT_EQ(late.Begin, 1240);
    EXPECT_EQ(host.refreshes, 2);
    EXPECT_EQ(controller->GetSTEventNum(), 2);

    classic::SEvent changed = single;
    changed.End = 1200;
    controller->ModifySTEvent(changed, single);
    EXPECT_EQ(controller->GetSTEvent().at(2).at(1160).End, 1200);
    EXPECT_EQ(host.refreshes, 3);

    for (int i = 0; i < classic::kUpdateWnds; ++i)
        controller->SetWndState(static_cast<classic::EUpdateWnd>(i), 0);
    controller->DeleteSTEvent(event, 0);
    controller->DeleteSTEvent(changed, 0);
    EXPECT_EQ(host.refreshes, 3);
    EXPECT_EQ(controller->GetSTEvent().count(2), 0u) << "an emptied lead is removed";
    EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(10)), 1);
    controller->DeleteSTEvent(event, 1);
    EXPECT_EQ(host.refreshes, 4);
}

// ---- summary and burden ----

// The pool job rebuilds the statistics and reports 33, 66, 100 and then (11, 100).
TEST(ClassicSt, TheStJobReportsFromZeroOnThePool)
{
    UseStWave(1, 100);
    SetStLevels({{100, -20}, {200, -20}}, 100);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::vector<std::pair<int, int>> reports =
        classictest::RunPoolJobUntil(11, [controller] { controller->BeginAnalysisST(); });
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 33}, {1, 66}, {1, 100}, {11, 100}}));
    EXPECT_EQ(controller->GetSTRstNum(), 0);
}

// A depression 0-4000 at 200 Hz with a beat every 200 samples has windows at 0, 1400 and 2800 of
// seven beats (medians -6, 3, -2: burden |-5|); one of four beats has the median -1 of
// {-5, -3, -1, 2}; an elevation's burden is 0; a window past 24 hours counts for its episode
// only. The last beat at 30 minutes gives hours 1 and row 24 = total / 2; no beats give -1.
TEST(ClassicSt, BurdenSumsTheWindowMediansOfTheDepressions)
{
    const int rate = 200;
    UseStWave(3, rate);
    std::vector<std::pair<int, int16_t>> levels;
    const int16_t first[7] = {-3, -9, -4, -8, -5, -7, -6};
    for (int i = 0; i < 21; ++i)
        levels.emplace_back(i * 200, i < 7 ? first[i] : (i < 14 ? int16_t{3} : int16_t{-2}));
    const int16_t second[4] = {2, -1, -5, -3};
    for (int i = 0; i < 4; ++i)
        levels.emplace_back(10000 + i * 200, second[i]);
    levels.emplace_back(20000, 50);
    const int beyondDay = rate * 3600 * 30;
    levels.emplace_back(beyondDay, -7);
    SetStLevels(levels, 200);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::map<int, std::map<int, classic::SEvent>> episodes;
    const auto add = [&](int type, int begin, int end) {
        classic::SEvent e;
        e.Type = type;
        e.Begin = begin;
        e.End = end;
        e.Channel = 0;
        e.nSTBurden = 99;
        episodes[0][begin] = e;
    };
    add(31, 0, 4000);
    add(31, 10000, 10600);
    add(30, 20000, 20000);
    add(31, beyondDay, beyondDay);
    controller->SetSTEvent(episodes);

    controller->AnalysisTIB();

    episodes = controller->GetSTEvent();
    EXPECT_EQ(episodes[0][0].nSTBurden, 5);
    EXPECT_EQ(episodes[0][10000].nSTBurden, 1);
    EXPECT_EQ(episodes[0][20000].nSTBurden, 0);
    EXPECT_EQ(episodes[0][beyondDay].nSTBurden, 7);
    int hours = 0;
    int rows = 0;
    int columns = 0;
    const int* table = controller->GetTIBList(hours, rows, columns);
    ASSERT_EQ(rows, 26);
    ASSERT_EQ(columns, 12);
    EXPECT_EQ(hours, 30);
    EXPECT_EQ(table[0 * 12 + 0], 6 + 3 + 2 + 1);
    EXPECT_EQ(table[25 * 12 + 0], 12) << "the window past 24 hours stays out of the total";
    EXPECT_EQ(table[24 * 12 + 0], 12 / 31);

    // The last beat at 30 minutes.
    levels.pop_back();
    levels.emplace_back(rate * 1800, 0);
    SetStLevels(levels, 200);
    episodes[0].erase(beyondDay);
    controller->SetSTEvent(episodes);
    controller->AnalysisTIB();
    table = controller->GetTIBList(hours, rows, columns);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(table[25 * 12 + 0], 12);
    EXPECT_EQ(table[24 * 12 + 0], 6);
    for (int h = 1; h < 24; ++h)
        EXPECT_EQ(table[h * 12 + 0], 0) << h;

    SetStBeats({});
    rows = 7;
    columns = 8;
    controller->GetTIBList(hours, rows, columns);
    EXPECT_EQ(hours, -1);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(columns, 8);
}

}  // namespace
