// The page scan on the day-long case of the review kit (MIT-BIH 100 and 208 in turn, beats and
// events from the reference annotations) at 20 minutes a page: a drag over a ventricular run of
// 208 relabels it N, an event is given another type and an ST depression goes in through its
// dialog. After saving the result files and reading them back all of it is there.
#include "ReviewFixture.h"

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterEvents/DlgPageScanFrame.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace holter_review;
using reviewtest::BeatsBetween;
using reviewtest::TypeAt;

namespace {

bool HasEvent(int type, int begin)
{
    std::vector<SEvent*> events;
    if (!CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(type)))
        return false;
    for (const SEvent* e : events)
        if (e->Begin == begin)
            return true;
    return false;
}

std::optional<SEvent> StEpisodeAt(int begin)
{
    for (int lead = 0; lead < 3; ++lead) {
        SEvent event;
        SEvent* out = &event;
        if (CHolterDataGetSingleton::GetInstance()->GetEventInfo(&out, begin, EVENT_ST_DEPRESSION,
                                                                 static_cast<EWaveType>(lead)) &&
            event.Begin == begin)
            return event;
    }
    return std::nullopt;
}

// Where the wave shows the beat at R position r: its column and the middle of its row.
std::optional<QPoint> Locate(CDlgPageScanWave& w, int r)
{
    const int h = w.RowHeight();
    for (size_t row = 0; row < w.Rows().size(); ++row) {
        const SWaveData& points = w.Rows()[row];
        for (size_t j = 0; j < points.size(); ++j)
            if (points[j].BeatFlag != 0 && points[j].BeatPos == r)
                return QPoint(static_cast<int>(static_cast<float>(j) * w.PixelsPerPoint()),
                              static_cast<int>(row) * h + h / 2);
    }
    return std::nullopt;
}

void Drag(CDlgPageScanWave& w, QPoint from, QPoint to)
{
    w.OnLButtonDown(from);
    w.OnMouseMove(to);
    w.OnLButtonUp(to);
}

int64_t TimeOf(int r)
{
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    return CVelmoraDateTime::AddMilliSecond(reviewkit::BeginTime(), SampleToMs(r, rate));
}

TEST(RealCasePageScan, RelabelRetypeAndStInsertSurviveSaveAndReopen)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    reviewkit::HubHost hub;
    reviewtest::MessageLog host;
    host.resize(1400, 900);
    auto frame = std::make_unique<CDlgPageScanFrame>(&host);
    frame->resize(1400, 900);
    frame->Create(IDD_PAGE_SCAN, &host);
    frame->CreateSubWnd();
    CDlgPageScanWave& w = *frame->Wave();
    ASSERT_EQ(w.MinutesPerPage(), 20);

    // The longest stretch of consecutive ventricular beats in the pieces of 208 (its first one of
    // that length).
    std::vector<int> run;
    for (const auto& piece : kase.Pieces()) {
        if (piece.name != "208")
            continue;
        const std::vector<int> beats =
            BeatsBetween(static_cast<int>(piece.first), static_cast<int>(piece.first + piece.frames));
        std::vector<int> current;
        for (int r : beats) {
            if (TypeAt(r) != TEMPLATE_V) {
                current.clear();
                continue;
            }
            current.push_back(r);
            if (current.size() > run.size())
                run = current;
        }
    }
    ASSERT_GE(run.size(), 2u);

    // The page whose top row holds the run; a drag from its first to its last beat relabels it N.
    w.JumpToTime(TimeOf(run.front()));
    const std::optional<QPoint> first = Locate(w, run.front());
    const std::optional<QPoint> last = Locate(w, run.back());
    ASSERT_TRUE(first && last);
    Drag(w, *first, *last);
    w.SetMenuRunner([](QMenu&, QPoint) { return ID_RELABEL_FIRST + TEMPLATE_N; });
    w.OnContextMenu(*last);
    for (int r : run)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
    frame->UpdateWnd();

    // An arrhythmia event of a page from here on gets another type through the modify menu.
    std::optional<SEvent> retyped;
    int newType = 0;
    for (int page = 0; page < 80 && !retyped; ++page) {
        for (const auto& [row, bars] : w.Bars()) {
            for (const pagescan::Bar& bar : bars) {
                if (bar.type < 1 || bar.type > 16 || bar.right - bar.left < 6)
                    continue;
                const int y = row * w.RowHeight() + w.RowHeight() / 2;
                Drag(w, QPoint(bar.left + 1, y), QPoint(bar.left + 5, y));
                int lo = 0;
                int hi = 0;
                if (w.SelectedPartsOf().empty() || !w.SelectionRange(lo, hi))
                    continue;
                for (const SEvent& e : w.PageEvents())
                    if (e.Type == bar.type && e.End >= lo && e.Begin <= hi) {
                        retyped = e;
                        break;
                    }
                if (!retyped)
                    continue;
                newType = bar.type == EVENT_V_BIGEMINY ? EVENT_V_RUN : EVENT_V_BIGEMINY;
                const unsigned command = newType == EVENT_V_BIGEMINY ? 36209u : 36208u;
                w.SetMenuRunner([command](QMenu& menu, QPoint) {
                    EXPECT_FALSE(menu.actions()[4]->isEnabled());
                    return command;
                });
                w.OnContextMenu(QPoint(bar.left + 3, y));
                break;
            }
            if (retyped)
                break;
        }
        if (!retyped)
            w.ScrollRows(w.RowsPerPage(), false);
    }
    ASSERT_TRUE(retyped.has_value());
    EXPECT_TRUE(HasEvent(newType, retyped->Begin));
    EXPECT_FALSE(HasEvent(retyped->Type, retyped->Begin));
    frame->UpdateWnd();

    // An ST depression over a stretch of a row without events, through the ST dialog.
    // (In 100's regular rhythm, paging on until a row has no event.)
    for (const auto& piece : kase.Pieces())
        if (piece.name == "100") {
            w.JumpToTime(TimeOf(static_cast<int>(piece.first) + 60 * w.WaveInfo().SampleRate));
            break;
        }
    int stRow = -1;
    for (int page = 0; page < 100 && stRow < 0; ++page) {
        for (int row = 0; row < w.RowsPerPage() && stRow < 0; ++row)
            if (w.Bars().count(row) == 0)
                stRow = row;
        if (stRow < 0)
            w.ScrollRows(w.RowsPerPage(), false);
    }
    ASSERT_GE(stRow, 0);
    const int y = stRow * w.RowHeight() + w.RowHeight() / 2;
    Drag(w, QPoint(100, y), QPoint(500, y));
    int stLo = 0;
    int stHi = 0;
    ASSERT_TRUE(w.SelectionRange(stLo, stHi));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDlgAddSTEvent*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->FindChildById<QLineEdit>(IDC_ST_LEVEL)->setText(QStringLiteral("-2.0"));
        dialog->OnBnClickedOk();
    });
    w.SetMenuRunner([](QMenu&, QPoint) { return ID_INSERT_ST; });
    w.OnContextMenu(QPoint(300, y));
    ASSERT_TRUE(StEpisodeAt(stLo).has_value());
    frame->UpdateWnd();
    reviewkit::GrabToPng(frame.get(), "page-scan-day-case");

    ASSERT_TRUE(kase.SaveAndReopen());
    for (int r : run)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
    EXPECT_TRUE(HasEvent(newType, retyped->Begin));
    const std::optional<SEvent> st = StEpisodeAt(stLo);
    ASSERT_TRUE(st.has_value());
    EXPECT_EQ(st->End, stHi);
    frame.reset();
}

}  // namespace
