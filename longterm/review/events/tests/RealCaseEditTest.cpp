// The day-long case of the review kit (MIT-BIH 100 and 208 in turn, filled from the reference
// annotations and the real event runner, or analysed whole with REVIEW_ANALYSE_ALL): near 208's ventricular beats a V beat is relabelled
// N and a beat deleted; in 100 a region is erased and filled again; a patient event goes in over
// a marked range. After saving the result files and reading them back into an empty store all
// of it is there, the event with its saved segment.
#include "ReviewFixture.h"

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterPageParts/DlgQrs.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace holter_review;
using reviewtest::BeatsBetween;
using reviewtest::TypeAt;

namespace {

using reviewtest::BeatsBetween;
using reviewtest::TypeAt;

class RealCaseEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        reviewkit::UseScreenDpi96();
        CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, static_cast<EWaveGain>(-1));
    }
    void TearDown() override
    {
        wave.reset();
        parent.reset();
    }
    CDlgShowQrs& MakeWave()
    {
        parent = std::make_unique<reviewtest::MessageLog>();
        wave = std::make_unique<CDlgShowQrs>(parent.get());
        parent->resize(1200, 400);
        wave->resize(1200, 400);
        wave->OnInitDialog();
        return *wave;
    }
    void Select(int r)
    {
        wave->JumpToPos(r, false);
        int x = 0;
        ASSERT_TRUE(wave->Painter().FindRWave(x, r));
        wave->OnLButtonDown(QPoint(x, 100));
        wave->OnLButtonUp(QPoint(x, 100));
        ASSERT_EQ(wave->Painter().GetCurSelPos(), r);
    }
    void Drag(int firstR, int lastR, unsigned command)
    {
        wave->JumpToPos((firstR + lastR) / 2, false);
        int x1 = 0;
        int x2 = 0;
        ASSERT_TRUE(wave->Painter().FindRWave(x1, firstR));
        ASSERT_TRUE(wave->Painter().FindRWave(x2, lastR));
        wave->SetMenuRunner([command](QMenu&, QPoint) { return command; });
        wave->OnLButtonDown(QPoint(x1 - 20, 100));
        wave->OnLButtonUp(QPoint(x2 + 20, 100));
    }

    // Opens the day case with its beats and events: from the annotations, or analysed whole.
    static void Fill(reviewkit::ReviewCase& kase)
    {
#ifdef REVIEW_ANALYSE_ALL
        ASSERT_TRUE(kase.OpenAnalysed());
#else
        ASSERT_TRUE(kase.Open());
        ASSERT_TRUE(kase.FillFromReference());
#endif
    }

    std::unique_ptr<reviewtest::MessageLog> parent;
    std::unique_ptr<CDlgShowQrs> wave;
};

}  // namespace

TEST_F(RealCaseEdit, EditsNearVentricularBeatsSurviveSaveAndReopen)
{
    reviewkit::ReviewCase kase;
    ASSERT_NO_FATAL_FAILURE(Fill(kase));
    reviewkit::HubHost hub;
    CDlgShowQrs& w = MakeWave();

    // The first ventricular beat of 208 and the beat two after it.
    const holtertest::JoinedPiece* mit208 = nullptr;
    const holtertest::JoinedPiece* mit100 = nullptr;
    for (const auto& piece : kase.Pieces()) {
        if (piece.name == "208" && mit208 == nullptr)
            mit208 = &piece;
        if (piece.name == "100" && mit100 == nullptr)
            mit100 = &piece;
    }
    ASSERT_NE(mit208, nullptr);
    ASSERT_NE(mit100, nullptr);
    const std::vector<int> in208 = BeatsBetween(static_cast<int>(mit208->first) + 2000,
                                                static_cast<int>(mit208->first + mit208->frames));
    size_t v = 0;
    while (v < in208.size() && TypeAt(in208[v]) != TEMPLATE_V)
        ++v;
    ASSERT_LT(v + 2, in208.size());
    const int ventricular = in208[v];
    const int deleted = in208[v + 2];

    Select(ventricular);
    w.OnCommand(ID_RELABEL_FIRST + TEMPLATE_N);
    EXPECT_EQ(TypeAt(ventricular), TEMPLATE_N);
    Select(deleted);
    w.OnCommand(ID_DELETE_BEAT);
    EXPECT_EQ(TypeAt(deleted), -1);

    // 100's regular rhythm: three beats erased, then the gap filled at the local mean.
    const std::vector<int> in100 = BeatsBetween(static_cast<int>(mit100->first) + 20000,
                                                static_cast<int>(mit100->first + mit100->frames));
    ASSERT_GT(in100.size(), 500u);
    const int b0 = in100[200];
    const int b4 = in100[204];
    Drag(in100[201], in100[203], ID_ERASE_REGION);
    EXPECT_TRUE(BeatsBetween(b0, b4).empty());
    Drag(b0, b4, ID_FILL_MISSED);
    const std::vector<int> filled = BeatsBetween(b0, b4);
    EXPECT_GE(filled.size(), 2u);
    EXPECT_LE(filled.size(), 4u);

    // A patient event (36234 -> 100) over a marked range of about ten seconds.
    const int from = in100[400];
    const int to = in100[412];
    w.JumpToPos(from, false);
    w.OnCommand(ID_RANGE_START);
    w.JumpToPos(to, false);
    w.OnCommand(36234);
    reviewkit::GrabToPng(&w, "qrs-wave-day-case");

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_EQ(TypeAt(ventricular), TEMPLATE_N);
    EXPECT_EQ(TypeAt(deleted), -1);
    EXPECT_EQ(BeatsBetween(b0, b4), filled);
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    std::vector<SEvent*> events;
    ASSERT_TRUE(engine->GetEvent(events, static_cast<EEventType>(EVENT_PATIENT)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front()->Begin, from);
    EXPECT_EQ(events.front()->End, to);
    std::vector<SSegment> segments;
    engine->GetSegment(segments, static_cast<EEventType>(EVENT_PATIENT));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments.front().Begin, from);
    EXPECT_EQ(segments.front().End, to);
}

// The modal review on the day case: a ventricular beat of 208 relabelled N and the strip shown
// saved as a segment, both in the review, are in the result files read back after a save.
TEST_F(RealCaseEdit, ModalReviewRelabelAndSavedSegmentSurviveSaveAndReopen)
{
    reviewkit::ReviewCase kase;
    ASSERT_NO_FATAL_FAILURE(Fill(kase));
    reviewkit::HubHost hub;
    reviewkit::MessageBoxAnswers answers;
    const holtertest::JoinedPiece* mit208 = nullptr;
    for (const auto& piece : kase.Pieces())
        if (piece.name == "208" && mit208 == nullptr)
            mit208 = &piece;
    ASSERT_NE(mit208, nullptr);
    const std::vector<int> in208 = BeatsBetween(static_cast<int>(mit208->first) + 60000,
                                                static_cast<int>(mit208->first + mit208->frames));
    size_t v = 0;
    while (v < in208.size() && TypeAt(in208[v]) != TEMPLATE_V)
        ++v;
    ASSERT_LT(v, in208.size());
    const int ventricular = in208[v];
    const auto segmentType = static_cast<EEventType>(kBuiltInEventTypes[3]);
    std::vector<SSegment> before;
    CHolterDataGetSingleton::GetInstance()->GetSegment(before, segmentType);

    CDlgModuleQRS review;
    review.m_nStartPos = ventricular;
    int segmentBegin = -1;
    int segmentEnd = -1;
    QTimer::singleShot(0, &review, [&] {
        CDlgQrs* panel = review.Panel();
        ASSERT_NE(panel, nullptr);
        CDlgShowQrs* w = panel->Wave();
        int x = 0;
        ASSERT_TRUE(w->Painter().FindRWave(x, ventricular));
        w->OnLButtonDown(QPoint(x, 100));
        w->OnLButtonUp(QPoint(x, 100));
        ASSERT_EQ(w->Painter().GetCurSelPos(), ventricular);
        w->OnCommand(ID_RELABEL_FIRST + TEMPLATE_N);
        EXPECT_EQ(TypeAt(ventricular), TEMPLATE_N);

        // The segment button marks the strip; a double click asks for the type and saves it.
        panel->OnSegment();
        ASSERT_TRUE(panel->IsSegmentPending());
        segmentBegin = std::max(0, w->Painter().GetBeginDrawPos());
        segmentEnd = segmentBegin + panel->PrintRangeSamples(25.0f);
        QTimer::singleShot(0, [&] {
            auto* names = qobject_cast<CDlgSelectedSegmentName*>(QApplication::activeModalWidget());
            ASSERT_NE(names, nullptr);
            names->FindChildById<QComboBox>(IDC_SEGMENT_TYPE)->setCurrentIndex(3);
            names->OnBnClickedOk();
        });
        intptr_t result = 0;
        panel->OnWindowMessage(WM_HOLTER_QRS_DBLCLK, 0, 0, result);
        EXPECT_FALSE(panel->IsSegmentPending());
        review.close();
    });
    EXPECT_EQ(review.DoModal(), platform::ui::IDOK);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown.front().text, QString::fromStdString(CLoadStringFromRc::LoadRcString(7025)));

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_EQ(TypeAt(ventricular), TEMPLATE_N);
    std::vector<SSegment> after;
    CHolterDataGetSingleton::GetInstance()->GetSegment(after, segmentType);
    ASSERT_EQ(after.size(), before.size() + 1);
    const bool found = std::any_of(after.begin(), after.end(), [&](const SSegment& s) {
        return s.Begin == segmentBegin && s.End == segmentEnd;
    });
    EXPECT_TRUE(found) << segmentBegin << " .. " << segmentEnd;
}
