// The older controller's RR histograms, prematurity histogram, RR colour map and AF time on the
// 24-hour recording of the test tree (MIT-BIH 100 and 208 in turn, stored form), against the
// engine's beat access object on the same beats: the engine's beat detection gives the beats in
// the engine's classes, the controller holds them in the older classes, and both answer every
// statistic alike through the one implementation.
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include "ClassicHistogramsAgree.h"
#include "ClassicStoredDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace fs = std::filesystem;

TEST(ClassicHistogramsRealData, TheControllerAnswersAsTheEngineOverADay)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "classic-histograms-day";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(classictest::OpenStoredDay(dir, recording));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    ASSERT_NE(engine, nullptr);

    // The detector marks no beat of the day as an artefact: every 97th beat is made one, in
    // both builds' classes.
    {
        CHolterMapData<tagDecResult>* engineBeats = CHolterDataManager::GetInstance()->GetQrsRst();
        CAutoLock lock(controller->GetDecResultLock());
        int n = 0;
        for (auto& [r, beat] : controller->GetMapDecResult()) {
            if (++n % 97 != 0)
                continue;
            beat.TemplateType = classic::TEMPLATE_A;
            tagDecResult* engineBeat = nullptr;
            ASSERT_TRUE(engineBeats->FindKey(r, &engineBeat));
            engineBeat->TemplateType = ::TEMPLATE_A;
        }
    }

    // AF episodes over the day, in both builds' containers.
    const int rate = recording.rate;
    std::map<int, classic::SEvent> episodes;
    CHolterDataManager::GetInstance()->ClearAFEvent();
    const std::vector<std::pair<int, int>> spans = {{95, 431}, {3600, 3650}, {40000, 47321}};
    for (const auto& [fromSecond, toSecond] : spans) {
        classic::SEvent episode;
        episode.Type = EVENT_AF;
        episode.Begin = fromSecond * rate + 17;
        episode.End = toSecond * rate + 3;
        episodes[episode.Begin] = episode;
        SPVCEvent engineEpisode;
        engineEpisode.Type = EVENT_AF;
        engineEpisode.Begin = episode.Begin;
        engineEpisode.End = episode.End;
        CHolterDataManager::GetInstance()->GetAFEventRst()->AddKey(episode.Begin, engineEpisode);
    }
    controller->SetAFResult(episodes);

    std::map<int, std::vector<int>> older;
    std::map<int, std::vector<int>> newer;
    for (const auto& [offset, width] : std::vector<std::pair<int, int>>{{0, 50}, {300, 20}}) {
        controller->CalcRR(older, offset, width);
        engine->CalcRR(newer, offset, width);
        EXPECT_EQ(older, newer) << offset << " " << width;
    }
    const size_t usable = classictest::BeatsInBins(older);
    EXPECT_GT(usable, 100000u);
    EXPECT_LT(usable, controller->GetMapDecResult().size());

    const std::vector<std::pair<int, int>> pairs = {{classic::TEMPLATE_N, classic::TEMPLATE_V},
                                                    {classic::TEMPLATE_V, classic::TEMPLATE_N},
                                                    {classic::TEMPLATE_V, classic::TEMPLATE_V},
                                                    {-1, classic::TEMPLATE_N},
                                                    {-1, classic::TEMPLATE_A},
                                                    {-1, -1}};
    const std::vector<size_t> listed = classictest::ExpectSamePairHistograms(*controller, *engine, pairs);
    for (size_t i = 0; i < pairs.size(); ++i)
        std::printf("pairs %d -> %d: %zu beats\n", pairs[i].first, pairs[i].second, listed[i]);
    controller->CalcHistoInterval(classic::TEMPLATE_N, classic::TEMPLATE_V, older, 0, 50);
    EXPECT_GT(classictest::BeatsInBins(older), 1000u);  // 208's ventricular beats

    for (const classic::ETemplateType type : {classic::TEMPLATE_V, classic::TEMPLATE_S}) {
        controller->CalcAdvenceVS(older, 0, 10, type);
        engine->CalcAdvenceVS(newer, 0, 10, classic::ToEngineTemplateType(type));
        EXPECT_EQ(older, newer) << type;
        std::printf("prematurity of class %d: %zu beats\n", type, classictest::BeatsInBins(older));
    }

    for (const auto& [minutes, width] : std::vector<std::pair<int, int>>{{60, 50}, {10, 25}}) {
        std::map<int, std::map<int, int>> olderColours;
        std::map<int, std::map<int, int>> newerColours;
        controller->CalcRRColor(olderColours, minutes, width);
        engine->CalcRRColor(newerColours, minutes, width);
        EXPECT_EQ(olderColours, newerColours) << minutes;
        EXPECT_GE(olderColours.size(), static_cast<size_t>(23 * 60 / minutes)) << minutes;
        std::printf("colour map of %d-minute slices: %zu slices\n", minutes, olderColours.size());
    }

    const int afSeconds = classictest::ExpectSameAFTime(*controller, *engine, 3);
    std::printf("beats %zu, usable RR %zu, AF %d s\n", controller->GetMapDecResult().size(), usable, afSeconds);
    CHolterDataGetSingleton::ReleaseObject();
}
