// The older data controller's RR histograms, prematurity histogram, RR colour map and AF time,
// through its one instance (no algorithm library is needed: the statistics read only the beat map,
// the AF episodes, the wave description and the begin time), and the one implementation they
// share with the engine's beat access object: the same beats, relabelled between the two builds'
// class numberings, give the same answers. Each test runs in a process of its own.
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include "ClassicHistogramsAgree.h"
#include "ClassicNoLibraries.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Neither library is found: the statistics need none.
const auto* const g_histogramsEnvironment =
    ::testing::AddGlobalTestEnvironment(new classictest::NoLibrariesEnvironment);

using Bins = std::map<int, std::vector<int>>;

constexpr int kHistoRate = 256;
// 2023-03-01 08:00:00 in the date-time's day and millisecond words.
const int64_t kHistoBegin = (int64_t{45000} << 32) + 8 * 3600000LL;

struct HistoBeat {
    int r;
    int rr;
    int type = classic::TEMPLATE_N;
    int prematurity = 0;
};

void SetHistoBeats(const std::vector<HistoBeat>& beats, int rate = kHistoRate)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    controller->SetWaveInfo(wave);
    controller->SetBeginTime(CVelmoraDateTime(kHistoBegin, 0));
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& map = controller->GetMapDecResult();
    map.clear();
    for (const HistoBeat& b : beats)
        map[b.r] = classic::tagDecResult{b.r, b.rr, b.type, 0, b.prematurity, 0};
}

classic::SEvent HistoEpisode(int beginSecond, int endSecond)
{
    classic::SEvent episode;
    episode.Type = EVENT_AF;
    episode.Begin = beginSecond * kHistoRate;
    episode.End = endSecond * kHistoRate;
    return episode;
}

// RR 200 samples at 256 Hz is 781 ms (bin 15 of 50 ms), RR 150 is 585 ms (bin 11). The beat at
// 1400 is an artefact, so it and the beat after it (1600) are left out; the atrial paced beat
// (class 4, the engine's artefact class) takes part.
const std::vector<HistoBeat> kHistoRRBeats = {
    {1000, 200}, {1200, 200}, {1400, 200, classic::TEMPLATE_A}, {1600, 200},
    {1800, 150, classic::TEMPLATE_V}, {2000, 200}, {2200, 200, classic::TEMPLATE_AP},
};

}  // namespace

TEST(ClassicHistograms, RRBinsLeaveOutArtefactsAndTheBeatAfterThem)
{
    SetHistoBeats(kHistoRRBeats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    Bins bins = {{99, {1}}};
    controller->CalcRR(bins, 0, 50);
    EXPECT_EQ(bins, (Bins{{11, {1800}}, {15, {1000, 1200, 2000, 2200}}}));

    // Bins truncate toward zero: 781 - 800 falls into bin 0, 585 - 800 into bin -4.
    controller->CalcRR(bins, 800, 50);
    EXPECT_EQ(bins, (Bins{{-4, {1800}}, {0, {1000, 1200, 2000, 2200}}}));

    // A width of 0 has no bins: the caller's map stays.
    Bins kept = {{7, {7}}};
    controller->CalcRR(kept, 0, 0);
    controller->CalcHistoInterval(0, 1, kept, 0, 0);
    controller->CalcAdvenceVS(kept, 0, 0, classic::TEMPLATE_S);
    EXPECT_EQ(kept, (Bins{{7, {7}}}));
}

TEST(ClassicHistograms, BeatPairsOfGivenClasses)
{
    SetHistoBeats(kHistoRRBeats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    Bins all;
    controller->CalcRR(all, 0, 50);
    // {preceding class, class, expected}; -1 is any class (but an artefact before the beat).
    const std::vector<std::tuple<int, int, Bins>> cases = {
        {-1, -1, all},
        {classic::TEMPLATE_N, classic::TEMPLATE_V, {{11, {1800}}}},
        {classic::TEMPLATE_V, classic::TEMPLATE_N, {{15, {2000}}}},
        // N after anything usable: 1000 is no pair's second beat, 1600 follows the artefact.
        {-1, classic::TEMPLATE_N, {{15, {1200, 2000}}}},
        // The artefact class itself is listed after any class.
        {-1, classic::TEMPLATE_A, {{15, {1400}}}},
        {classic::TEMPLATE_A, classic::TEMPLATE_N, {{15, {1600}}}},
        {classic::TEMPLATE_N, classic::TEMPLATE_AP, {{15, {2200}}}},
        // A given preceding class and any class lists nothing.
        {classic::TEMPLATE_N, -1, {}},
    };
    for (const auto& [before, type, expected] : cases) {
        Bins bins = {{99, {1}}};
        controller->CalcHistoInterval(before, type, bins, 0, 50);
        EXPECT_EQ(bins, expected) << before << " -> " << type;
    }

    // With one beat the caller's map is not touched.
    SetHistoBeats({{1000, 200}});
    Bins kept = {{7, {7}}};
    controller->CalcHistoInterval(-1, -1, kept, 0, 50);
    controller->CalcHistoInterval(classic::TEMPLATE_N, classic::TEMPLATE_V, kept, 0, 50);
    EXPECT_EQ(kept, (Bins{{7, {7}}}));
}

TEST(ClassicHistograms, PrematurityFromTheSupAheadSettingOn)
{
    SetHistoBeats({{1000, 200, classic::TEMPLATE_S, 19},
                   {1200, 200, classic::TEMPLATE_S, 20},
                   {1400, 200, classic::TEMPLATE_S, 45},
                   {1600, 200, classic::TEMPLATE_V, 45},
                   {1800, 200, classic::TEMPLATE_S, 29}});
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    arrhythmia.SupAhead = 20;
    classic::SetCfgArrhythmia(arrhythmia);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    Bins bins = {{99, {1}}};
    controller->CalcAdvenceVS(bins, 0, 10, classic::TEMPLATE_S);
    EXPECT_EQ(bins, (Bins{{2, {1200, 1800}}, {4, {1400}}}));
    controller->CalcAdvenceVS(bins, 0, 10, classic::TEMPLATE_V);
    EXPECT_EQ(bins, (Bins{{4, {1600}}}));

    arrhythmia.SupAhead = 30;
    classic::SetCfgArrhythmia(arrhythmia);
    controller->CalcAdvenceVS(bins, 25, 10, classic::TEMPLATE_S);
    EXPECT_EQ(bins, (Bins{{2, {1400}}}));
}

// One hour of 1000 beats whose bins hold 59, 60, 201, 210 and 470 of them; the first beat an hour
// after the start closes it; the next beat, three hours after that one, closes the second slice
// and makes the next slice number 3 higher; the slice open at the last beat is stored too.
TEST(ClassicHistograms, ColourMapSlicesAndShareLevels)
{
    // Bins of 50 ms at 256 Hz: RR x 1000 / 12800.
    const std::vector<std::pair<int, int>> shares = {{128, 59}, {192, 60}, {256, 201}, {320, 210}, {384, 470}};
    std::vector<HistoBeat> beats;
    int r = 100;
    for (const auto& [rr, count] : shares)
        for (int i = 0; i < count; ++i, r += 900)
            beats.push_back({r, rr});
    ASSERT_LT(r, 3600 * kHistoRate);
    const int hour = 3600 * kHistoRate;
    beats.push_back({hour, 256});                             // slice 1 begins
    beats.push_back({hour + 256, 256, classic::TEMPLATE_A});  // bin -1
    beats.push_back({hour + 512, 256});                       // after the artefact: bin -1
    beats.push_back({4 * hour + 1000, 256});                  // three hours later: slice 4
    beats.push_back({4 * hour + 1300, 256, classic::TEMPLATE_AP});
    SetHistoBeats(beats);

    std::map<int, std::map<int, int>> colours = {{99, {}}};
    CFileCtrlEx::GetInstance()->CalcRRColor(colours, 60, 50);
    const std::map<int, std::map<int, int>> expected = {
        {0, {{10, 0}, {15, 1}, {20, 3}, {25, 4}, {30, 4}}},
        {1, {{-1, -1}, {20, 4}}},
        {4, {{20, 4}}},
    };
    EXPECT_EQ(colours, expected);

    // Slices of 30 minutes: a slice starts at the beat that closed the one before, not on the
    // slice grid. Slice 1 starts at 1800.4 s and takes the beat at 3600 s; the artefact 1 s later
    // closes it; the beat at 4 h lies six slice lengths after that.
    CFileCtrlEx::GetInstance()->CalcRRColor(colours, 30, 50);
    std::vector<int> slices;
    for (const auto& entry : colours)
        slices.push_back(entry.first);
    EXPECT_EQ(slices, (std::vector<int>{0, 1, 2, 8}));
}

TEST(ClassicHistograms, AFTimePerMinuteAndTheEpisodeCopies)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = kHistoRate;
    controller->SetWaveInfo(wave);
    controller->InitNotify();
    // {episodes (s), minutes, total seconds}.
    const std::vector<std::tuple<std::vector<std::pair<int, int>>, std::map<int, int>, int>> cases = {
        {{}, {}, 0},
        {{{30, 150}}, {{0, 500}, {1, 1000}, {2, 500}}, 120},
        // The share of the minute spent in AF: 30 of its 60 seconds.
        {{{10, 40}}, {{0, 500}}, 30},
        {{{20, 195}, {220, 230}}, {{0, 666}, {1, 1000}, {2, 1000}, {3, 416}}, 185},
    };
    for (const auto& [spans, expectedMinutes, expectedSeconds] : cases) {
        std::map<int, classic::SEvent> episodes;
        for (const auto& [from, to] : spans)
            episodes[from * kHistoRate] = HistoEpisode(from, to);
        EXPECT_TRUE(controller->SetAFResult(episodes));
        std::map<int, int> minutes = {{99, 1}};
        int seconds = -1;
        int count = -1;
        controller->CalcAFTime(minutes, seconds, count);
        EXPECT_EQ(minutes, expectedMinutes) << spans.size();
        EXPECT_EQ(seconds, expectedSeconds) << spans.size();
        EXPECT_EQ(count, static_cast<int>(spans.size()));

        std::map<int, classic::SEvent> copied = {{1, classic::SEvent{}}};
        controller->GetAFResult(copied);
        ASSERT_EQ(copied.size(), episodes.size());
        for (const auto& [begin, episode] : episodes)
            EXPECT_EQ(copied.at(begin).End, episode.End);
    }
    // Storing the episodes marks the AF windows and the event analysis as changed.
    for (int window = 0; window < classic::kUpdateWnds; ++window) {
        const bool marked = window == 2 || window == 3 || window == 5 || window == 11;
        EXPECT_EQ(controller->GetWndState(static_cast<classic::EUpdateWnd>(window)), marked ? 1 : 0) << window;
    }
    EXPECT_EQ(controller->GetAnalysisState(static_cast<classic::EAnalysisType>(1)), 1);
}

// The same beats in the older build's classes (artefact 8) and, relabelled, in the engine's
// (artefact 4), with the same AF episodes, rate and begin time: both builds' operations answer
// alike, through the one implementation, while the atrial paced beats (older class 4) count in
// the older build.
TEST(ClassicHistograms, TheEngineAndTheControllerAnswerAlikeOnRelabelledBeats)
{
    std::vector<HistoBeat> beats;
    const int classes[] = {classic::TEMPLATE_N, classic::TEMPLATE_N, classic::TEMPLATE_V, classic::TEMPLATE_N,
                           classic::TEMPLATE_S, classic::TEMPLATE_A, classic::TEMPLATE_N, classic::TEMPLATE_AP,
                           classic::TEMPLATE_N, classic::TEMPLATE_VP, classic::TEMPLATE_E};
    int r = 300;
    for (int i = 0; i < 4000; ++i) {
        const int rr = 150 + (i * 37) % 160;
        // A gap of two hours after the first 2000 beats.
        r += i == 2000 ? 2 * 3600 * kHistoRate : rr;
        beats.push_back({r, rr, classes[(i * 7 + i / 13) % 11], (i * 11) % 60});
    }
    SetHistoBeats(beats);
    std::map<int, classic::SEvent> episodes = {{30 * kHistoRate, HistoEpisode(30, 150)},
                                               {400 * kHistoRate, HistoEpisode(400, 410)}};
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetAFResult(episodes);

    SRecordInfo record;
    record.SampleRate = kHistoRate;
    record.BeginRecordTime = kHistoBegin;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->GetQrsRst()->Clear();
    for (const HistoBeat& b : beats)
        store->GetQrsRst()->AddKey(b.r, classic::ToEngineBeat(classic::tagDecResult{b.r, b.rr, b.type, 0,
                                                                                     b.prematurity, 0}));
    store->ClearAFEvent();
    for (const auto& [begin, episode] : episodes) {
        SPVCEvent engineEpisode;
        engineEpisode.Type = EVENT_AF;
        engineEpisode.Begin = episode.Begin;
        engineEpisode.End = episode.End;
        store->GetAFEventRst()->AddKey(begin, engineEpisode);
    }
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    ASSERT_NE(engine, nullptr);

    Bins older;
    Bins newer;
    controller->CalcRR(older, 100, 25);
    engine->CalcRR(newer, 100, 25);
    EXPECT_EQ(older, newer);
    EXPECT_GT(older.size(), 5u);
    // Pairs named by their older classes.
    const std::vector<std::pair<int, int>> pairs = {{-1, -1},
                                                    {classic::TEMPLATE_N, classic::TEMPLATE_V},
                                                    {-1, classic::TEMPLATE_S},
                                                    {-1, classic::TEMPLATE_A},
                                                    {classic::TEMPLATE_A, classic::TEMPLATE_N},
                                                    {classic::TEMPLATE_N, classic::TEMPLATE_AP}};
    classictest::ExpectSamePairHistograms(*controller, *engine, pairs);
    controller->CalcAdvenceVS(older, 0, 10, classic::TEMPLATE_V);
    engine->CalcAdvenceVS(newer, 0, 10, ::TEMPLATE_V);
    EXPECT_EQ(older, newer);

    std::map<int, std::map<int, int>> olderColours;
    std::map<int, std::map<int, int>> newerColours;
    controller->CalcRRColor(olderColours, 10, 50);
    engine->CalcRRColor(newerColours, 10, 50);
    EXPECT_EQ(olderColours, newerColours);
    EXPECT_GT(olderColours.size(), 3u);
    // The two-hour gap of twelve slice lengths leaves slice numbers out.
    EXPECT_GE(olderColours.rbegin()->first, static_cast<int>(olderColours.size()) + 9);

    classictest::ExpectSameAFTime(*controller, *engine, 2);

    // The beats of older class 4 (atrial paced) are the engine's artefacts when taken unconverted:
    // the class is the parameter that tells the builds apart.
    store->GetQrsRst()->Clear();
    for (const HistoBeat& b : beats) {
        tagDecResult unconverted;
        unconverted.R = b.r;
        unconverted.RR = b.rr;
        unconverted.TemplateType = b.type;
        store->GetQrsRst()->AddKey(b.r, unconverted);
    }
    controller->CalcRR(older, 100, 25);
    engine->CalcRR(newer, 100, 25);
    EXPECT_NE(older, newer);
    CHolterDataGetSingleton::ReleaseObject();
}
