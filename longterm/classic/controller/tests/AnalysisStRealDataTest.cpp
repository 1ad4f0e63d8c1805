// The older controller's ST measurement and statistics with the real algorithm library on the
// 24-hour recording of the test tree (MIT-BIH 100 and 208 in turn, stored form): the beats come
// from the engine's beat detection; every beat whose window lies in the file gets one ST record,
// its levels equal the engine's ST runner's on the same beats, and the per-minute table has a
// record for every minute (from the first beat) that holds beats.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/HolterSTAnalyse.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include "ClassicStoredDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

TEST(ClassicStRealData, EveryBeatGetsTheEnginesLevelsAndEveryMinuteWithBeatsARecord)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "classic-st-day";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(classictest::OpenStoredDay(dir, recording));
    CHolterMapData<tagDecResult>* engineBeats = CHolterDataManager::GetInstance()->GetQrsRst();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_NE(controller->GetAlgorithmEntries().calST, nullptr);
    int lastReport = -1;
    bool ascending = true;
    controller->SetAnalysisPercentCallBack([&](int kind, int percent) {
        ascending = ascending && kind == 1 && percent > lastReport;
        lastReport = percent;
        return true;
    });

    // The routine keeps running medians per lead, set up afresh when the rate changes: a call at
    // another rate before each run makes both runs start from the same state.
    const auto restartMedians = [&] {
        std::vector<int16_t> window(static_cast<size_t>(recording.rate + 1) * 3, 0);
        int16_t out[24] = {};
        controller->GetAlgorithmEntries().calST(window.data(), static_cast<int16_t>(recording.rate + 1), 3,
                                                static_cast<int16_t>(recording.rate + 1), 60, 160, 100, out);
    };
    restartMedians();
    controller->AnalysisST();
    controller->SetAnalysisPercentCallBack({});

    EXPECT_TRUE(ascending);
    EXPECT_EQ(lastReport, 100);
    // The engine's runner on the same beats: it leaves out artefact beats, so the two runs feed
    // the medians the same windows up to the first artefact beat.
    restartMedians();
    CHolterSTAnalyse engine;
    engine.SetFilePath(recording.path.string());
    engine.InitParam();
    engine.Analyse();

    const classic::STResultMap& levels = controller->GetMapSTCalcRst();
    const classic::BeatMap& beats = controller->GetMapDecResult();
    const int half = recording.rate / 2;
    size_t measurable = 0;
    size_t compared = 0;
    size_t nonZero = 0;
    const std::vector<int> leads = holter_engine::STChannels(recording.channels);
    for (const auto& [r, beat] : beats)
        if (r - half >= 0)
            ++measurable;
    EXPECT_EQ(levels.size(), measurable) << "one record per measured beat";
    for (int i = 0; i < engineBeats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (!engineBeats->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        if (beat->TemplateType == TEMPLATE_A)
            break;
        const auto it = levels.find(beat->R);
        if (it == levels.end())
            continue;
        ++compared;
        // The engine keeps lead k's level in slot k, the older build at the lead's channel
        // position; a lead whose channel the recording lacks is not kept.
        int16_t expected[12] = {};
        for (size_t k = 0; k < leads.size(); ++k)
            if (leads[k] < recording.channels)
                expected[leads[k]] = beat->STLevel[k];
        nonZero += expected[0] != 0 ? 1 : 0;
        // Only the controller's normal beats keep their levels.
        const bool normal = beats.at(beat->R).TemplateType == 0;
        for (int c = 0; c < 12; ++c) {
            ASSERT_EQ(it->second.sRawLevel[c], expected[c]) << beat->R << " channel " << c;
            ASSERT_EQ(it->second.sLevel[c], normal ? expected[c] : 0);
        }
    }
    EXPECT_GT(compared, 1000u);
    EXPECT_GT(nonZero, 100u) << "levels of real windows";

    // A record for every minute from the first beat that holds beats; the last one open.
    std::set<int64_t> minutesWithBeats;
    int64_t start = levels.begin()->first;
    for (const auto& [r, record] : levels) {
        if (r - start >= int64_t{recording.rate} * 60)
            start = r;
        minutesWithBeats.insert(start);
    }
    const std::vector<classic::SSTResult>& minutes = controller->GetSTRst();
    std::set<int64_t> firsts;
    for (const classic::SSTResult& minute : minutes)
        if (minute.nRPos != 0)
            firsts.insert(minute.nRPos);
    minutesWithBeats.erase(start);
    EXPECT_EQ(firsts, minutesWithBeats);
    EXPECT_GT(minutes.size(), 1400u);
    int hours = 0;
    int rows = 0;
    int columns = 0;
    controller->GetTIBList(hours, rows, columns);
    EXPECT_GE(hours, 24) << "a day of recording";
    std::printf("%d channels, %zu beats, %zu ST records (%zu compared with the engine, %zu not 0), %zu minutes, %d episodes\n", recording.channels, beats.size(),
                levels.size(), compared, nonZero, minutes.size(), controller->GetSTEventNum());

    fs::remove(recording.path);
    engineBeats->Clear();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
}
