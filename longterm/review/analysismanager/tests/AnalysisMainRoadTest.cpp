// The whole road of a long-term case with the real algorithm library, offscreen: the 24-hour
// three-channel recording in the stored form (MIT-BIH 100 and 208 in turn) is analysed behind
// the progress dialogs, saved, read back and saved again byte for byte; physician edits (a
// ventricular run relabelled normal, a ventricular couplet deleted) followed by the pending
// analyses make the results differ from the last save, restoring the last save brings the
// analysed state back, and edits saved survive a reopen. Short AF runs joined from the
// paroxysmal AF excerpts become AF episodes of the whole analysis and survive the save.
#include "DayLongCaseFixture.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using BeatLabels = std::vector<std::pair<int, int>>;  // R position, template type

BeatLabels Beats()
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    BeatLabels out;
    out.reserve(static_cast<size_t>(beats->GetSize()));
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat))
            out.emplace_back(beat->R, beat->TemplateType);
    }
    return out;
}

std::map<int, std::vector<std::pair<int, int>>> Events()
{
    std::map<int, std::vector<std::pair<int, int>>> out;
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    for (int type : {EVENT_VPB, EVENT_V_COUPLET, EVENT_V_RUN}) {
        std::vector<SEvent*> events;
        access->GetEvent(events, static_cast<EEventType>(type));
        for (const SEvent* e : events)
            out[type].emplace_back(e->Begin, e->End);
    }
    return out;
}

class AnalysisMainRoad : public realcase::DayLongCase {
protected:
    // The edits of the review pages: the beats of the first ventricular run relabelled normal,
    // the last ventricular couplet outside it deleted; then the analyses the module window runs
    // before saving (events, ST, QT, overview).
    void EditAndRunPending()
    {
        CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
        std::vector<SEvent*> runs;
        std::vector<SEvent*> couplets;
        ASSERT_TRUE(access->GetEvent(runs, EVENT_V_RUN));
        ASSERT_TRUE(access->GetEvent(couplets, EVENT_V_COUPLET));
        run = *runs.front();
        bool found = false;
        for (auto it = couplets.rbegin(); it != couplets.rend() && !found; ++it)
            if ((*it)->Begin > run.End || (*it)->End < run.Begin) {
                couplet = **it;
                found = true;
            }
        ASSERT_TRUE(found);
        access->ModifyRTemplate(run.Begin, run.End, TEMPLATE_N);
        std::vector<SEvent*> gone{&couplet};
        access->DeleteEvent(gone, WAVE_I);
        manager->ExecuteOperation(ANALYSE_EVENT);
        manager->ExecuteOperation(ANALYSE_ST);
        manager->ExecuteOperation(ANALYSE_QT);
        manager->ExecuteStatic(STATISTICS_OVERVIEW);
    }

    void Reopen()
    {
        ClearStore();
        manager->ExecuteRstFileOperation(RST_FILE_READ);
    }

    SEvent run;
    SEvent couplet;
};

}  // namespace

TEST_F(AnalysisMainRoad, DayLongCaseIsAnalysedSavedEditedRestoredAndReopened)
{
    // Analysis and the first save.
    ASSERT_NO_FATAL_FAILURE(AnalyseStoredDay());
    const BeatLabels analysed = Beats();
    const auto analysedEvents = Events();
    ASSERT_GT(analysed.size(), 100000u);
    ASSERT_FALSE(analysedEvents.empty());
    EXPECT_GE(CHolterDataManager::GetInstance()->GetHRHourInfo()->GetSize(), 24);
    EXPECT_GT(CHolterDataManager::GetInstance()->GetOverViewInfo()->Beats, 100000);
    manager->ExecuteRstFileOperation(RST_FILE_WRITE);
    const std::vector<uint8_t> saved = rst_test::ReadBytes(Rst());
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, rst_test::ReadBytes(RstOrg()));
    EXPECT_TRUE(service->CheckRstFileSame());

    // Read back into an empty store and written again: the same bytes.
    Reopen();
    EXPECT_EQ(Beats(), analysed);
    manager->ExecuteRstFileOperation(RST_FILE_WRITE);
    EXPECT_EQ(rst_test::ReadBytes(Rst()), saved);

    // Edits make the results differ from the last save; restoring it brings the analysis back.
    EditAndRunPending();
    EXPECT_FALSE(service->CheckRstFileSame());
    ASSERT_TRUE(service->CopyOrg2Rst());
    Reopen();
    EXPECT_EQ(Beats(), analysed);
    EXPECT_EQ(Events(), analysedEvents);

    // Made again and saved, the edits survive a reopen.
    EditAndRunPending();
    manager->ExecuteRstFileOperation(RST_FILE_WRITE);
    Reopen();
    for (const auto& [r, type] : Beats())
        if (r >= run.Begin && r <= run.End)
            EXPECT_EQ(type, TEMPLATE_N) << "beat at " << r;
    const auto reopened = Events();
    for (const auto& [type, events] : reopened)
        for (const auto& [begin, end] : events) {
            EXPECT_FALSE(begin >= run.Begin && begin <= run.End) << "event " << type << " at " << begin;
            if (type == EVENT_V_COUPLET)
                EXPECT_FALSE(begin == couplet.Begin && end == couplet.End) << "deleted couplet back";
        }
    EXPECT_TRUE(service->CheckRstFileSame());
}

// Short AF runs (30, 45 and 60 s between sinus stretches, see MakeShortAfRuns; the sequence four
// times over) in the stored form of a card copy, opened as the case and analysed whole by the
// analysis manager: every run is an AF episode with both ends within 10 s, none lies in sinus
// rhythm, and the episodes come back from the saved result file.
TEST_F(AnalysisMainRoad, ShortAtrialFibrillationRunsAreEpisodesOfTheWholeAnalysis)
{
    std::vector<holtertest::FrameSpan> runs;
    ASSERT_TRUE(holtertest::MakeShortAfRuns(true, data, &recording, &runs, 4));
    OpenCase(recording);
    ASSERT_EQ(manager->ExecuteOperation(ANALYSE_ALL), 0);
    auto episodes = [] {
        std::vector<SEvent*> events;
        CHolterDataGetSingleton::GetInstance()->GetEvent(events, EVENT_AF);
        std::vector<holtertest::FrameSpan> out;
        for (const SEvent* e : events)
            out.emplace_back(e->Begin, e->End);
        return out;
    };
    const std::vector<holtertest::FrameSpan> analysed = episodes();
    holtertest::ExpectAfRunsFound(runs, analysed, recording.rate);
    manager->ExecuteRstFileOperation(RST_FILE_WRITE);
    Reopen();
    EXPECT_EQ(episodes(), analysed);
}
