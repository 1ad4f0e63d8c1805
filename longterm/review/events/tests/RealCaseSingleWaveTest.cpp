// The single-event strips on the kit's day-long case (MIT-BIH 100 and 208 in turn, beats from the
// reference annotations, events from the real runner): two ventricular events of 208 refused in
// the strip panel and applied are gone from the engine, stand in its user-deleted list, and stay
// gone after a save and reopen and after a new event analysis.
#include "SingleWaveFixture.h"

#include <HolterEngine/HolterEventAnalyse.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace holter_review;

namespace {

// Runs the refusal of events from the strip panel through to the engine's store. The fixture sets
// the display up and takes panel, page and store down again, while the test body opens the case,
// picks an event type and refuses two of its events. Both events are then known only by type and
// begin position, looked up in the engine's event list and in its user-deleted list. The same
// lookups are repeated after applying, after the reopen and after a new analysis, so each stage is
// held to the same two positions.
class RealCaseStrips : public reviewtest::StripCase {
protected:
    void SetUp() override
    {
        reviewkit::UseScreenDpi96();
        CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, static_cast<EWaveGain>(-1));
    }
    void TearDown() override
    {
        ClosePanel();
        page.reset();
        reviewkit::ClearStore();
    }
};

bool UserDeleted(int type, int begin)
{
    // The list is keyed by event type; a type without an entry counts as nothing deleted.
    CHolterVectorData<SEvent>* list = nullptr;
    if (!CHolterDataManager::GetInstance()->GetUserDelEventRst()->FindKey(type, &list))
        return false;
    for (int i = 0; i < list->GetSize(); ++i) {
        SEvent* e = nullptr;
        if (list->GetAt(i, nullptr, &e) && e->Begin == begin)
            return true;
    }
    return false;
}

TEST_F(RealCaseStrips, RefusedVentricularEventsOf208StayDeleted)
{
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    const holtertest::JoinedPiece* mit208 = nullptr;
    for (const auto& piece : kase.Pieces())
        if (piece.name == "208" && mit208 == nullptr)
            mit208 = &piece;
    ASSERT_NE(mit208, nullptr);
    const auto in208 = [&](int begin) { return begin >= mit208->first && begin < mit208->first + mit208->frames; };

    // The ventricular type with the most events in 208.
    int type = 0;
    size_t most = 0;
    for (int t = EVENT_VPB; t <= EVENT_R_ON_T; ++t) {
        const std::vector<int> begins = EngineBegins(t);
        const auto n = static_cast<size_t>(std::count_if(begins.begin(), begins.end(), in208));
        // Strictly greater, so on a tie the lower type stays: counts 5, 9, 9 pick the second.
        if (n > most) {
            most = n;
            type = t;
        }
    }
    // Two are refused below, so a third must remain for the closing check that the type still has
    // events.
    ASSERT_GE(most, 3u);

    CDlgSingleWaveMain& strips = MakePanel(type, 1400, 800);
    page->show();
    CDlgSingleWave& view = View();
    // Two neighbouring events of 208 on one page.
    int entry = -1;
    // The last slot of a page is skipped because its neighbour opens the next page: with 6 strips
    // a page, entries 5 and 6 would not show together.
    for (int i = 0; i + 1 < view.EventCount() && entry < 0; ++i)
        if (in208(view.ShownEvents()[static_cast<size_t>(i)].Begin) &&
            in208(view.ShownEvents()[static_cast<size_t>(i + 1)].Begin) && i % kStripsPerPage != kStripsPerPage - 1)
            entry = i;
    ASSERT_GE(entry, 0);
    view.OnVScrollTo(entry / kStripsPerPage);
    ASSERT_EQ(view.m_nFirstIndex, entry / kStripsPerPage * kStripsPerPage);
    const int first = view.ShownEvents()[static_cast<size_t>(entry)].Begin;
    const int second = view.ShownEvents()[static_cast<size_t>(entry + 1)].Begin;
    Click(entry % kStripsPerPage);
    // One click serves both refusals: the second call has to land on the following event, which
    // the checks on second confirm.
    strips.OnRefuseCurrent();
    strips.OnRefuseCurrent();
    ASSERT_EQ(strips.GetRefusedEvents(static_cast<EEventType>(type)).size(), 2u);
    EXPECT_FALSE(view.EventSpans().empty());
    EXPECT_EQ(view.StripWaves().size(), static_cast<size_t>(std::min(kStripsPerPage, view.EventCount() - view.m_nFirstIndex)));
    EXPECT_FALSE(reviewkit::GrabToPng(page.get(), "real-single-wave-refused").empty());

    // Counted after refusing but before applying, so the drop of two below also shows that
    // refusals alone leave the engine unchanged.
    const size_t before = EngineBegins(type).size();
    {
        reviewkit::MessageBoxAnswers answers;
        strips.OnApplyRefused();
        EXPECT_EQ(answers.shown.size(), 1u);
    }
    // Asks the engine afresh on each call, so it holds for the reloaded and reanalysed store too.
    const auto gone = [&] {
        const std::vector<int> begins = EngineBegins(type);
        return std::count(begins.begin(), begins.end(), first) == 0 &&
               std::count(begins.begin(), begins.end(), second) == 0;
    };
    EXPECT_TRUE(gone());
    EXPECT_EQ(EngineBegins(type).size(), before - 2);
    EXPECT_TRUE(UserDeleted(type, first));
    EXPECT_TRUE(UserDeleted(type, second));
    EXPECT_FALSE(view.HasPendingRefusals());

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_TRUE(gone());
    EXPECT_TRUE(UserDeleted(type, first));
    CHolterEventAnalyse events;
    events.InitParam();
    ASSERT_EQ(events.Analyse(), 0);
    EXPECT_TRUE(gone());
    // Without this, an analysis that found nothing would pass gone() as well.
    EXPECT_FALSE(EngineBegins(type).empty());
}

}  // namespace
