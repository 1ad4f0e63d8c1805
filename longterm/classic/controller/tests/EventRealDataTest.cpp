// The older controller's event analysis with the real algorithm library against the engine's
// event runner over the same beats (the engine's detection of the recording, handed to the
// controller in the older classes): the 24-hour recording of the test tree (MIT-BIH 100 and 208
// in turn, stored form), MIT-BIH 208 alone and the short AF runs of the test tree (30 to 60 s
// between sinus stretches, an hour and a half). Every rhythm event type but the rate lists (50,
// 51) holds the same events (begin and end) in both, and the AF episodes are the same.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <LongTermRecording.h>

#include "ClassicStoredDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using EventBoundsByType = std::map<int, std::vector<std::pair<int, int>>>;

// The engine's events by type (the rate lists left out) and its AF episodes as type 20.
EventBoundsByType EngineEventBounds()
{
    EventBoundsByType out;
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    HolterEventMap* events = store->GetEventRst();
    for (int i = 0; i < events->GetSize(); ++i) {
        int type = 0;
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (!events->GetAt(i, &type, &list) || list == nullptr || type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR)
            continue;
        std::vector<std::pair<int, int>>& bounds = out[type];
        SPVCEvent* event = nullptr;
        for (int k = 0; list->GetAt(k, nullptr, &event); ++k)
            bounds.emplace_back(event->Begin, event->End);
    }
    CHolterMapData<SPVCEvent>* af = store->GetAFEventRst();
    SPVCEvent* episode = nullptr;
    for (int k = 0; af->GetAt(k, nullptr, &episode); ++k)
        out[EVENT_AF].emplace_back(episode->Begin, episode->End);
    return out;
}

EventBoundsByType ClassicEventBounds(CFileCtrlEx& controller)
{
    EventBoundsByType out;
    for (const auto& [type, list] : controller.GetNewEventResult())
        for (const classic::SEvent& event : list)
            out[type].emplace_back(event.Begin, event.End);
    for (const auto& [begin, episode] : controller.GetMapAFResult())
        out[EVENT_AF].emplace_back(begin, episode.End);
    return out;
}

bool OpenEventCase(const std::string& name, const fs::path& dir, holtertest::LongTermRecording& recording)
{
    if (name == "day") return classictest::OpenStoredDay(dir, recording);
    if (name == "af") {
        std::vector<holtertest::FrameSpan> runs;
        return holtertest::MakeShortAfRuns(true, dir / "rec.dat", &recording, &runs, 10) &&
               classictest::OpenStoredRecording(dir, recording, 2000);
    }
    holtertest::JoinedPiece piece;
    return holtertest::MakeStoredRecording(name, dir / "rec.dat", &recording, &piece) &&
           classictest::OpenStoredRecording(dir, recording, 2000);
}

class ClassicEventsRealData : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ClassicEventsRealData, RhythmEventsPerTypeEqualTheEngineRunners)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / (std::string("classic-events-") + GetParam());
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(OpenEventCase(GetParam(), dir, recording));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_NE(controller->GetAlgorithmEntries().rhymthout, nullptr);
    int lastReport = 0;
    bool ascending = true;
    controller->SetAnalysisPercentCallBack([&](int kind, int percent) {
        ascending = ascending && kind == 10 && percent >= lastReport;
        lastReport = percent;
        return true;
    });
    controller->AnalysisEvent();
    controller->SetAnalysisPercentCallBack({});
    EXPECT_TRUE(ascending);
    EXPECT_EQ(lastReport, 100);

    CHolterEventAnalyse engine;
    engine.SetFilePath(recording.path.string());
    engine.InitParam();
    ASSERT_EQ(engine.Analyse(), 0);

    const EventBoundsByType classic = ClassicEventBounds(*controller);
    const EventBoundsByType expected = EngineEventBounds();
    size_t events = 0;
    for (const auto& [type, bounds] : expected) {
        events += bounds.size();
        ASSERT_EQ(classic.count(type), 1u) << "type " << type;
        EXPECT_EQ(classic.at(type), bounds) << "type " << type;
        std::printf("type %3d: %zu events\n", type, bounds.size());
    }
    for (const auto& [type, bounds] : classic)
        EXPECT_EQ(expected.count(type), 1u) << "type " << type << " only in the older build";
    if (std::string(GetParam()) == "af")
        EXPECT_GT(classic.count(EVENT_AF), 0u) << "the AF runs' episodes";
    else
        EXPECT_GT(classic.count(EVENT_VPB), 0u) << "208's ventricular beats";
    EXPECT_GT(events, 10u);

    // The rate lists: the engine's ranking of the same windows, at most 200 each, the first of
    // each selected and saved as its strip.
    const auto rateList = [](const classic::EventList& list) {
        std::vector<std::tuple<int, int, int>> out;
        for (const classic::SEvent& event : list)
            out.emplace_back(event.Begin, event.End, event.nHeartRate);
        return out;
    };
    const auto engineRateList = [](CHolterVectorData<SHREvent>* list) {
        std::vector<std::tuple<int, int, int>> out;
        SHREvent* event = nullptr;
        for (int k = 0; list->GetAt(k, nullptr, &event); ++k)
            out.emplace_back(event->Begin, event->End, event->HeartRate);
        return out;
    };
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    EXPECT_EQ(rateList(controller->GetMaxHR()), engineRateList(store->GetMaxHRRst()));
    EXPECT_EQ(rateList(controller->GetMinHR()), engineRateList(store->GetMinHRRst()));
    const classic::EventList fastestList = controller->GetMaxHR();
    const classic::EventList slowestList = controller->GetMinHR();
    for (const classic::EventList* list : {&fastestList, &slowestList}) {
        ASSERT_FALSE(list->empty());
        EXPECT_LE(list->size(), 200u);
        EXPECT_EQ(list->front().nSelected, 1);
    }
    std::vector<classic::SSegment> strips;
    controller->GetSegment(strips, static_cast<classic::EEventType>(EVENT_FASTEST_HR));
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Begin, controller->GetMaxHR().front().Begin);
    std::printf("%s: %zu beats, %zu events of %zu types, %zu fastest windows from %d bpm, %zu slowest from %d bpm\n",
                GetParam(), controller->GetMapDecResult().size(), events, expected.size(),
                controller->GetMaxHR().size(), controller->GetMaxHR().front().nHeartRate, controller->GetMinHR().size(),
                controller->GetMinHR().front().nHeartRate);

    fs::remove_all(dir);
    CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
}

INSTANTIATE_TEST_SUITE_P(MitBih, ClassicEventsRealData, ::testing::Values("day", "208", "af"));
