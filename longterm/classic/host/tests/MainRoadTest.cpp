// The main road of the older module's analysis (slow, offscreen, the real VelmoraZip): the
// 24-hour three-channel recording of the test tree opened as the case, analysed by the newer
// module's analysis manager (AnalyseAll) and then under the older analysis dialog in mode 1 (the
// controller's whole run on the pool) with the same analysis leads; both builds' beats, events,
// AF seconds, fastest and slowest rates and hourly table compared, and the run's result files.
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include "ClassicDayRun.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReviewKit.h>
#include <FileBytes.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// What the comparison looks at in one build's beats.
struct RoadBeats {
    int beats = 0;
    int ventricular = 0;
    int supraventricular = 0;
    int artefacts = 0;
    std::vector<int> perHour;  // beats per hour of the recording

    void Add(int r, int olderClass, int rate)
    {
        ++beats;
        ventricular += olderClass == classic::TEMPLATE_V;
        supraventricular += olderClass == classic::TEMPLATE_S;
        artefacts += olderClass == classic::TEMPLATE_A;
        const size_t hour = static_cast<size_t>(r / (rate * 3600));
        if (perHour.size() <= hour)
            perHour.resize(hour + 1, 0);
        ++perHour[hour];
    }
};

std::string RoadFileBytes(const std::string& path) { return quentatest::FileBytes(path); }

// Events of the supraventricular (1 to 5) and ventricular (10 to 16) types, by type.
bool RoadComparedEventType(int type) { return (type >= 1 && type <= 5) || (type >= 10 && type <= 16); }

std::map<int, size_t> NewerRoadEvents()
{
    std::map<int, size_t> out;
    HolterEventMap* events = CHolterDataManager::GetInstance()->GetEventRst();
    for (int i = 0; i < events->GetSize(); ++i) {
        int type = 0;
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (events->GetAt(i, &type, &list) && list != nullptr && RoadComparedEventType(type) && list->GetSize() > 0)
            out[type] = static_cast<size_t>(list->GetSize());
    }
    return out;
}

std::map<int, size_t> OlderRoadEvents(CFileCtrlEx& controller)
{
    std::map<int, size_t> out;
    for (const auto& [type, list] : controller.GetNewEventResult())
        if (RoadComparedEventType(type) && !list.empty())
            out[type] = list.size();
    return out;
}

// One hour of either build's table: beats and mean rate.
struct RoadHour {
    int beats = 0;
    int meanHR = 0;
    bool operator==(const RoadHour& other) const { return beats == other.beats && meanHR == other.meanHR; }
};

TEST(ClassicMainRoad, TheDayUnderTheAnalysisDialogAgreesWithTheNewerAnalysis)
{
    reviewkit::ReviewCase day;
    ASSERT_TRUE(day.Open());
    const int rate = day.Recording().rate;

    // The newer analysis of the case.
    ASSERT_TRUE(day.AnalyseAll());
    RoadBeats newer;
    CHolterMapData<tagDecResult>* engineBeats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < engineBeats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (engineBeats->GetAt(i, nullptr, &beat) && beat != nullptr)
            newer.Add(beat->R, classic::FromEngineBeat(*beat).TemplateType, rate);
    }

    // The older analysis of the same case under its dialog, as the entry object runs it.
    SWaveInfo wave;
    const SDiagnosisInfo info = GiveOpenCaseToController(wave);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CDlgAnsProgress dialog;
    ASSERT_EQ(dialog.SetMode(1).DoModal(), platform::ui::IDOK);
    RoadBeats older;
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const auto& [r, beat] : controller->GetMapDecResult())
            older.Add(r, beat.TemplateType, rate);
    }

    std::printf("beats newer %d older %d; V newer %d older %d; S newer %d older %d; hours %zu\n", newer.beats,
                older.beats, newer.ventricular, older.ventricular, newer.supraventricular, older.supraventricular,
                older.perHour.size());
    std::printf("artefacts newer %d older %d\n", newer.artefacts, older.artefacts);
    EXPECT_GT(older.beats, 80000);
    EXPECT_EQ(older.beats, newer.beats);
    EXPECT_EQ(older.ventricular, newer.ventricular);
    EXPECT_EQ(older.supraventricular, newer.supraventricular);
    EXPECT_EQ(older.perHour, newer.perHour);

    // The first run's result file and the automatic results it makes are the same bytes.
    const std::string rst = RoadFileBytes(info.Record.DataFilePath + "Rst");
    EXPECT_GT(rst.size(), 1000000u);
    EXPECT_TRUE(rst == RoadFileBytes(info.Record.DataFilePath + "RstOrg")) << "Rst and RstOrg differ";

    // Events by type.
    const std::map<int, size_t> newerEvents = NewerRoadEvents();
    const std::map<int, size_t> olderEvents = OlderRoadEvents(*controller);
    for (const auto& [type, count] : newerEvents)
        std::printf("events of type %d: newer %zu older %zu\n", type, count,
                    olderEvents.count(type) != 0 ? olderEvents.at(type) : size_t{0});
    EXPECT_GT(newerEvents.size(), 2u);
    EXPECT_EQ(olderEvents, newerEvents);

    // AF seconds in both overviews; the fastest and slowest heart rates with their times (the
    // first of each build's rate list); the older overview's beats and event columns against its
    // own beats and event lists.
    const SOverViewInfo& newerView = *CHolterDataManager::GetInstance()->GetOverViewInfo();
    const classic::SOverViewInfo& olderView = controller->GetSOverviewInfo();
    EXPECT_EQ(olderView.nAFSeconds, newerView.AFSeconds);
    const auto firstOf = [](CHolterVectorData<SHREvent>* list) {
        SHREvent* event = nullptr;
        return list->GetAt(0, nullptr, &event) && event != nullptr ? std::pair<int, int>{event->HeartRate, event->Begin}
                                                                   : std::pair<int, int>{0, 0};
    };
    const std::pair<int, int> newerFastest = firstOf(CHolterDataManager::GetInstance()->GetMaxHRRst());
    const std::pair<int, int> newerSlowest = firstOf(CHolterDataManager::GetInstance()->GetMinHRRst());
    ASSERT_FALSE(controller->GetMaxHR().empty());
    ASSERT_FALSE(controller->GetMinHR().empty());
    const std::pair<int, int> olderFastest{controller->GetMaxHR().front().nHeartRate, controller->GetMaxHR().front().Begin};
    const std::pair<int, int> olderSlowest{controller->GetMinHR().front().nHeartRate, controller->GetMinHR().front().Begin};
    std::printf("AF s newer %d older %d; fastest newer %d at %d older %d at %d; slowest newer %d at %d older %d at %d\n",
                newerView.AFSeconds, olderView.nAFSeconds, newerFastest.first, newerFastest.second, olderFastest.first,
                olderFastest.second, newerSlowest.first, newerSlowest.second, olderSlowest.first, olderSlowest.second);
    std::printf("overview rates: newer fastest %d at %d slowest %d at %d; older fastest minute %d at %d slowest %d at %d\n",
                newerView.FastestHR, newerView.FastestHRPosition, newerView.SlowestHR, newerView.SlowestHRPosition,
                olderView.nFastestMinuteHR, olderView.nFastestMinuteRPos, olderView.nSlowestMinuteHR,
                olderView.nSlowestMinuteRPos);
    EXPECT_EQ(olderFastest, newerFastest);
    EXPECT_EQ(olderSlowest, newerSlowest);
    EXPECT_EQ(olderView.nBeats, older.beats - older.artefacts);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(static_cast<size_t>(olderView.nVEvents[k]),
                  olderEvents.count(10 + k) != 0 ? olderEvents.at(10 + k) : size_t{0}) << "type " << 10 + k;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(static_cast<size_t>(olderView.nSEvents[k]),
                  olderEvents.count(1 + k) != 0 ? olderEvents.at(1 + k) : size_t{0}) << "type " << 1 + k;

    // Each hour's beats and mean rate.
    std::vector<RoadHour> newerHours;
    CHolterVectorData<SHourHRInfo>* engineHours = CHolterDataManager::GetInstance()->GetHRHourInfo();
    SHourHRInfo* hour = nullptr;
    for (int k = 0; engineHours->GetAt(k, nullptr, &hour); ++k)
        newerHours.push_back({hour->Beats, hour->MeanHR});
    std::vector<RoadHour> olderHours;
    for (const classic::SHourHRInfo& record : controller->GetHourHRInfo())
        olderHours.push_back({record.nBeats, record.nMeanHR});
    // Both tables leave artefacts out of an hour's beats: they differ by the beats the older
    // classification calls artefacts (the newer one calls none on this day).
    ASSERT_EQ(olderHours.size(), newerHours.size());
    int olderHourBeats = 0;
    int newerHourBeats = 0;
    for (size_t k = 0; k < olderHours.size(); ++k) {
        EXPECT_EQ(olderHours[k].meanHR, newerHours[k].meanHR) << "hour " << k;
        EXPECT_LE(newerHours[k].beats - olderHours[k].beats, older.artefacts) << "hour " << k;
        olderHourBeats += olderHours[k].beats;
        newerHourBeats += newerHours[k].beats;
    }
    std::printf("hour beats newer %d older %d\n", newerHourBeats, olderHourBeats);
    EXPECT_EQ(olderHourBeats, older.beats - older.artefacts);
    EXPECT_EQ(newerHourBeats - olderHourBeats, older.artefacts - newer.artefacts);
}

}  // namespace
