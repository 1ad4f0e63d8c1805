// The QT strips, the hourly QT table and the QT page as real windows offscreen on a three-hour
// case whose per-minute and hourly records are put into the engine's store: scales and curves,
// picks and linked cursors, the page layout and the browser's full-page switch, the strip's menu
// with the table and the printed report page, and the page as module 0 of the analysis panel.
#include "QTTestSupport.h"

#include <PdfPages.h>

#include <HolterTemplates/DlgQTMainWnd.h>
#include <HolterTemplates/DlgQTResultList.h>
#include <HolterTemplates/DlgQTWave.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/PrintFrame.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace qttest;
using holter_review::WM_HOLTER_HRTREND_SELECT;
using holter_review::WM_HOLTER_QT_SELECT;

namespace {

// These are COLORREF values, which keep red in the low byte, whereas QImage pixels keep it in the
// high one. HasColour converts before comparing and wants an exact match, so a pen colour changed
// in the strip has to be changed here too, or the searches find nothing.
constexpr COLORREF kMaxColour = RGB(255, 0, 0);
constexpr COLORREF kMeanColour = RGB(0, 255, 0);
constexpr COLORREF kMinColour = RGB(100, 130, 190);
constexpr COLORREF kTipColour = RGB(81, 218, 88);
constexpr COLORREF kAxisColour = RGB(0, 40, 99);

// A strip of `kind` under `parent`, `width` x `height` (1475 wide: one pixel a minute).
std::unique_ptr<CDlgQTWave> MakeStrip(QWidget* parent, int kind, int width = 1475, int height = 200)
{
    // The strip has two owners, this pointer and its Qt parent. Callers declare the parent first:
    // locals die in reverse order, so the strip is gone before its parent would delete its
    // children. Turning the declarations round would delete the strip twice.
    auto strip = std::make_unique<CDlgQTWave>(parent);
    strip->SetKind(kind);
    strip->Create(IDD_QT_WAVE, parent);
    parent->resize(width, height);
    parent->show();
    strip->resize(width, height);
    strip->show();
    return strip;
}

// Runs `body` once the next modal dialog's loop runs.
void WhenModal(const std::function<void()>& body)
{
    // A zero timer fires once an event loop runs, so it has to be armed before the call that opens
    // the dialog, which does not return until the dialog closes. The std::function is copied, but
    // locals it captured by reference must still be alive when it fires.
    QTimer::singleShot(0, [body] { body(); });
}

// Finds the first visible top-level widget of type T, or null. Hidden ones are skipped, since a
// dialog that was closed but not yet deleted may still be in Qt's list.
template <class T>
T* ShownTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<T*>(widget); shown != nullptr && shown->isVisible())
            return shown;
    return nullptr;
}

// ---- strips ----

class QtStrips : public QtCase {};

TEST_F(QtStrips, ScaleFollowsTheKindAndHeightsTruncateTheValues)
{
    AddMinutes(kMinutes);
    struct Case {
        int kind, min, max, step;
    };
    // Kinds 1 and 2 share the 0 to 800 ms axis, while kind 3 has half the range and half the step,
    // so one millisecond is twice as tall there.
    for (const Case c : {Case{1, 0, 800, 100}, Case{2, 0, 800, 100}, Case{3, 0, 400, 50}}) {
        qttest::MessageLog parent;
        auto strip = MakeStrip(&parent, c.kind);
        EXPECT_EQ(strip->AxisMin(), c.min) << c.kind;
        EXPECT_EQ(strip->AxisMax(), c.max) << c.kind;
        EXPECT_EQ(strip->AxisStep(), c.step) << c.kind;
        // At height 200 the plot runs from row 20 down to row 179, which is 159 pixels. That gives
        // 159 / 800 = 0.19875 pixels per ms for kinds 1 and 2, and 159 / 400 = 0.3975 for kind 3.
        EXPECT_EQ(strip->PlotBottom(), 200 - 21);
        EXPECT_FLOAT_EQ(strip->PixelsPerMs(), float(179 - 20) / float(c.max - c.min));
        // A day of 1440 minutes at one pixel each leaves 35 of the 1475 pixels as margin. The same
        // margin explains the 0.75 of the pick test: (1115 - 35) / 1440.
        EXPECT_FLOAT_EQ(strip->PixelsPerMinute(), 1.0f);
        ASSERT_EQ(strip->PointCount(), kMinutes);
        // First minute, one in between and the last. Minute 7 tells truncating from rounding: its
        // MaxQT is 420 + 7 = 427, and 427 * 0.19875 = 84.87 gives a height of 84, not 85.
        for (int minute : {0, 7, 179}) {
            int maximum = 0, mean = 0, minimum = 0;
            CDlgQTWave::ValuesOf(MinuteRecord(minute), c.kind, maximum, mean, minimum);
            EXPECT_EQ(strip->MaxHeight(minute), int(float(maximum) * strip->PixelsPerMs())) << c.kind << " " << minute;
            EXPECT_EQ(strip->MeanHeight(minute), int(float(mean) * strip->PixelsPerMs()));
            EXPECT_EQ(strip->MinHeight(minute), int(float(minimum) * strip->PixelsPerMs()));
        }
        SaveArtefact(strip.get(), QStringLiteral("CDlgQTWave_kind%1").arg(c.kind));
    }
    // The kinds read their own triple of the record.
    int maximum = 0, mean = 0, minimum = 0;
    // Minute 3 has different values in each triple: MaxQTc is 453 where MaxQT is 423, and MinQTd
    // is 23 where MinQT is 363. Reading the wrong triple would therefore fail.
    CDlgQTWave::ValuesOf(MinuteRecord(3), 2, maximum, mean, minimum);
    EXPECT_EQ(maximum, MinuteRecord(3).MaxQTc);
    CDlgQTWave::ValuesOf(MinuteRecord(3), 3, maximum, mean, minimum);
    EXPECT_EQ(minimum, MinuteRecord(3).MinQTd);
}

TEST_F(QtStrips, WithoutMinuteRecordsOnlyAxesGridAndNameAreDrawn)
{
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 1);
    EXPECT_EQ(strip->PointCount(), 0);
    const QImage empty = strip->Render();
    EXPECT_TRUE(HasColour(empty, kAxisColour));
    EXPECT_TRUE(HasColour(empty, RGB(255, 255, 255)));
    EXPECT_FALSE(HasColour(empty, kMaxColour));
    EXPECT_FALSE(HasColour(empty, kMeanColour));
    EXPECT_FALSE(HasColour(empty, kMinColour));
    SaveArtefact(strip.get(), QStringLiteral("CDlgQTWave_empty"));

    // The same strip after an update with records draws the three curves.
    AddMinutes(kMinutes);
    // The strip draws from points it has loaded, so records added to the store after its creation
    // need this call before they show.
    strip->LoadPoints();
    const QImage drawn = strip->Render();
    EXPECT_TRUE(HasColour(drawn, kMaxColour));
    EXPECT_TRUE(HasColour(drawn, kMeanColour));
    EXPECT_TRUE(HasColour(drawn, kMinColour));
}

TEST_F(QtStrips, AValueAboveTheAxisIsDrawnAboveThePlot)
{
    AddMinutes(kMinutes);
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 1);
    // Rows above the plot (top 20) carry no curve while every value is in range.
    EXPECT_FALSE(HasColour(strip->Render(), kMaxColour, 0, 20));
    // Minute returns a pointer into the engine's store, so this changes the record itself;
    // LoadPoints then picks it up.
    Minute(60)->MaxQT = 1000;
    strip->LoadPoints();
    // 1000 ms * 0.19875 is 198 pixels after truncation, and 179 - 198 = -19. The point lies above
    // the window, yet the line to it from the neighbouring minutes, near row 95, crosses rows 0 to
    // 19, where the next check looks for the colour.
    EXPECT_LT(strip->PlotBottom() - strip->MaxHeight(60), 0);  // beyond the window's top
    EXPECT_TRUE(HasColour(strip->Render(), kMaxColour, 0, 20));
}

TEST_F(QtStrips, AClickPostsItsMinuteAndOnlyAMinuteWithDataShowsTheTip)
{
    AddMinutes(kMinutes);
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 2);
    struct Case {
        int x;
        bool posted;
        int minute;
        bool tip;
    };
    // The plot begins at x = 31. x = 20 lies left of it and selects nothing; 131 is minute 100,
    // which has a record; 631 is minute 600, past the 180 records but still on the day's axis, so
    // it is selected and posted without a tip.
    for (const Case c : {Case{20, false, 0, false}, Case{31 + 100, true, 100, true}, Case{31 + 600, true, 600, false}}) {
        parent.messages.clear();
        strip->OnLButtonDown(QPoint(c.x, 90));
        // The strip posts its message instead of sending it, so the parent's log stays empty until
        // the queue is delivered.
        qttest::DeliverPosted();
        if (!c.posted) {
            EXPECT_TRUE(parent.messages.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(parent.messages.size(), 1u) << c.x;
        EXPECT_EQ(parent.messages[0].message, WM_HOLTER_QT_SELECT);
        // wParam carries the strip's kind and lParam the minute; the page needs the kind to know
        // which strip the pick came from.
        EXPECT_EQ(parent.messages[0].wParam, 2u);
        EXPECT_EQ(parent.messages[0].lParam, c.minute);
        EXPECT_EQ(strip->SelectedMinute(), c.minute);
        EXPECT_EQ(strip->CursorX(), c.x);
        EXPECT_EQ(HasColour(strip->Render(), kTipColour), c.tip) << c.x;
        if (c.tip)
            SaveArtefact(strip.get(), QStringLiteral("CDlgQTWave_tip"));
    }
}

// ---- the hourly table ----

struct TableSeen {
    // Plain copies of the texts, so that a test can check them after the dialog has closed.
    QStringList headings;
    std::vector<QStringList> rows;
    QString title;
};

// Opens the table through the strip's command and reads it while it is shown; OK closes it.
TableSeen OpenTable(CDlgQTWave& strip, const QString& picture = {})
{
    TableSeen seen;
    WhenModal([&] {
        auto* table = ShownTopLevel<CDlgQTResultList>();
        ASSERT_NE(table, nullptr);
        seen.title = table->GetTitle();
        QTableWidget* list = table->List();
        ASSERT_NE(list, nullptr);
        for (int c = 0; c < list->columnCount(); ++c)
            seen.headings << list->horizontalHeaderItem(c)->text();
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList row;
            // A cell without an item reads as an empty string, which keeps every row as long as
            // the heading list.
            for (int c = 0; c < list->columnCount(); ++c)
                row << (list->item(r, c) != nullptr ? list->item(r, c)->text() : QString());
            seen.rows.push_back(row);
        }
        if (!picture.isEmpty())
            SaveArtefact(table, picture);
        auto* ok = table->FindChildById<QAbstractButton>(platform::ui::IDOK);
        ASSERT_NE(ok, nullptr);
        // Ends the modal loop; until then the OnCommand call below does not return, and seen is
        // filled by the time it does.
        ok->click();
    });
    strip.OnCommand(ID_QT_HOUR_TABLE);
    return seen;
}

class QtTable : public QtCase {};

TEST_F(QtTable, OneRowPerHourAndAnHourWithoutRateHasNoRR)
{
    CHolterVectorData<SHourHRInfo>* hours = CHolterDataManager::GetInstance()->GetHRHourInfo();
    // The rates give the RR column as 60000 / rate: 75 gives 800 ms and 60 gives 1000 ms. The 0 in
    // the middle is the hour that has no quotient and must show a dash.
    const int rates[] = {75, 0, 60};
    for (int h = 0; h < 3; ++h) {
        SHourHRInfo hour;
        // Ten samples past the hour are 10 / 128 of a second, so with the recording beginning at
        // 10:00:00 the times still read as 10:00:00 and 11:00:00.
        hour.Position = h * 3600 * kRate + 10;
        hour.Beats = 4000 + h;
        hour.MeanHR = rates[h];
        hour.MaxQT = 430 + h, hour.MinQT = 350 + h, hour.MeanQT = 390 + h;
        hour.MaxQTc = 460, hour.MinQTc = 400, hour.MeanQTc = 420;
        hour.MaxQTd = 90, hour.MinQTd = 10, hour.MeanQTd = 45;
        hours->Add(hour);
    }
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 1);
    const TableSeen seen = OpenTable(*strip, QStringLiteral("CDlgQTResultList"));
    EXPECT_EQ(seen.title, QStringLiteral("QT统计表"));
    EXPECT_EQ(seen.headings,
              (QStringList{"时间", "心搏数", "平均心率", "RR", "QT最大", "QT最小", "QT平均", "QTc最大", "QTc最小", "QTc平均",
                           "QTd最大", "QTd最小", "QTd平均"}));
    ASSERT_EQ(seen.rows.size(), 3u);
    // The table orders each triple maximum, minimum, mean, unlike ValuesOf, which gives maximum,
    // mean, minimum. The three values differ, so swapped columns would show.
    EXPECT_EQ(seen.rows[0], (QStringList{"10:00:00", "4000", "75", "800", "430", "350", "390", "460", "400", "420",
                                         "90", "10", "45"}));
    EXPECT_EQ(seen.rows[1][0], QStringLiteral("11:00:00"));
    EXPECT_EQ(seen.rows[1][2], QStringLiteral("0"));
    EXPECT_EQ(seen.rows[1][3], QStringLiteral("-"));
    EXPECT_EQ(seen.rows[2][3], QStringLiteral("1000"));
}

TEST_F(QtTable, ACaseWithoutHourlyRecordsShowsTheHeadingsOnly)
{
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 3);
    const TableSeen seen = OpenTable(*strip);
    EXPECT_EQ(seen.headings.size(), kQtResultColumns);
    EXPECT_TRUE(seen.rows.empty());
}

TEST_F(QtTable, TheStripMenuOffersTheTableAndThePrint)
{
    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 1);
    std::vector<std::pair<int, QString>> offered;
    // The hook stands in for the user: it notes the items and returns the id to be taken as
    // chosen. It refers to the local list, so the previous hook is put back as soon as the click
    // is done.
    auto previous = platform::ui::SetMenuHook([&](const platform::ui::KitMenu& menu, const QPoint&) {
        for (const auto& item : menu.Items())
            offered.emplace_back(item.id, item.text);
        return static_cast<int>(ID_QT_HOUR_TABLE);
    });
    bool opened = false;
    // Choosing the table from the menu opens it modally inside OnRButtonDown, so the closing step
    // has to be armed before that click.
    WhenModal([&] {
        auto* table = ShownTopLevel<CDlgQTResultList>();
        opened = table != nullptr;
        if (table != nullptr)
            table->EndDialog(platform::ui::IDOK);
    });
    strip->OnRButtonDown(QPoint(200, 80));
    platform::ui::SetMenuHook(previous);
    EXPECT_EQ(offered, (std::vector<std::pair<int, QString>>{{40001, "小时列表"}, {40002, "打印"}}));
    EXPECT_TRUE(opened);
}

// ---- printing ----

using holtertest::PdfPageSizes;

TEST_F(QtStrips, PrintCommandGivesOnePortraitQtReportPage)
{
    AddMinutes(kMinutes);
    // Declared before the printing object and so destroyed after it. The folder and the PDF vanish
    // with it, which is why the page sizes are read within this test.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("qt.pdf"));
    const PdfPrinting printing(pdf);

    qttest::MessageLog parent;
    auto strip = MakeStrip(&parent, 1);
    strip->OnCommand(ID_QT_PRINT);
    // Unlike the table, the preview does not block: OnCommand has returned and the window is still
    // open, so no timer is needed to reach it.
    auto* preview = ShownTopLevel<CPreviewPrint>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1u);
    const QImage page = preview->PageImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height());
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    page.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/CDlgQTWave_print_preview.png")));
    preview->OnPreviewPrint();
    // Deferred deletions normally wait for an event loop, and this test runs none, so they are
    // carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_LT(sizes[0].width(), sizes[0].height());
}

// ---- the page ----

class QtPage : public QtCase {
protected:
    std::unique_ptr<CDlgQTMainWnd> MakePage(int width, int height)
    {
        auto page = std::make_unique<CDlgQTMainWnd>();
        page->OnInitDialog();
        page->resize(width, height);
        page->show();
        return page;
    }
    // QWidget::geometry is relative to the parent, so the expected rectangles are in the page's
    // own coordinates, not the screen's.
    static QRect Geometry(QWidget* w) { return w->geometry(); }
};

TEST_F(QtPage, LayoutAtHeight600AndTheBrowsersFullPageSwitch)
{
    AddMinutes(kMinutes);
    auto page = MakePage(1475, 600);
    ASSERT_NE(page->Trend(), nullptr);
    ASSERT_NE(page->Browser(), nullptr);
    EXPECT_EQ(Geometry(page->Trend()), QRect(0, 0, 1475, 115));
    // The trend's slot is 120 pixels and the browser begins at 3/5 of the height, 360. The strips
    // share what lies between: (360 - 120) / 3 = 80 each, of which 5 are the gap below, leaving
    // 75.
    const int tops[3] = {120, 200, 280};
    for (int kind = 1; kind <= 3; ++kind) {
        ASSERT_NE(page->Wave(kind), nullptr);
        EXPECT_EQ(Geometry(page->Wave(kind)), QRect(0, tops[kind - 1], 1475, 75)) << kind;
        EXPECT_EQ(page->Wave(kind)->GetKind(), kind);
    }
    EXPECT_EQ(Geometry(page->Browser()), QRect(0, 360, 1475, 240));
    EXPECT_EQ(page->Wave(3)->AxisMax(), 400);
    SaveArtefact(page.get(), QStringLiteral("CDlgQTMainWnd"));

    // The browser's own switch: the whole page, then back 5 pixels below the 3/5 line.
    page->Browser()->OnScreenMode();
    EXPECT_EQ(Geometry(page->Browser()), QRect(0, 0, 1475, 600));
    EXPECT_FALSE(page->Trend()->isVisible());
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_FALSE(page->Wave(kind)->isVisible());
    page->Browser()->OnScreenMode();
    EXPECT_EQ(Geometry(page->Browser()), QRect(0, 365, 1475, 235));
    EXPECT_TRUE(page->Trend()->isVisible());
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_TRUE(page->Wave(kind)->isVisible());
    // Until the next resize.
    page->resize(1475, 700);
    EXPECT_EQ(Geometry(page->Browser()), QRect(0, 420, 1475, 280));
    // At height 700 the browser begins at 420 and the trend's slot is still 120, so each strip
    // gets (420 - 120) / 3 = 100: the second begins at 220 and is 95 high.
    EXPECT_EQ(Geometry(page->Wave(2)), QRect(0, 220, 1475, 95));
}

TEST_F(QtPage, APickMovesTheOtherCursorsAndBringsItsMinuteIntoTheBrowser)
{
    AddMinutes(kMinutes);
    // 1115 wide: 0.75 pixels a minute, so a cursor set from a minute differs from the click's x.
    auto page = MakePage(1115, 600);
    CDlgShowQrs* browser = page->Browser()->Wave();
    ASSERT_NE(browser, nullptr);

    // A click on strip 2 at minute 133.
    CDlgQTWave* strip2 = page->Wave(2);
    // (131 - 31) / 0.75 = 133.3, so minute 133. Going back, 133 * 0.75 = 99.75 truncates to 99 and
    // puts the cursor at 130. The one pixel between 130 and 131 shows whether the page has set the
    // clicked strip's cursor again.
    strip2->OnLButtonDown(QPoint(131, 40));
    qttest::DeliverPosted();
    EXPECT_EQ(strip2->SelectedMinute(), 133);
    EXPECT_EQ(strip2->CursorX(), 131);  // not moved again by the page
    const int moved = 31 + int(133 * 0.75f);
    for (int kind : {1, 3}) {
        EXPECT_EQ(page->Wave(kind)->SelectedMinute(), 133) << kind;
        EXPECT_EQ(page->Wave(kind)->CursorX(), moved) << kind;
    }
    EXPECT_EQ(page->Trend()->GetSelectedMinute(), 133);
    EXPECT_EQ(browser->GetCurrentPosition(), MinuteRecord(133).Position);
    EXPECT_EQ(page->Browser()->m_nPosition, MinuteRecord(133).Position);
    SaveArtefact(page.get(), QStringLiteral("CDlgQTMainWnd_pick"));

    // From the trend: every strip moves.
    platform::ui::SendWindowMessage(page.get(), WM_HOLTER_HRTREND_SELECT, 0, 20);
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(page->Wave(kind)->SelectedMinute(), 20) << kind;
    EXPECT_EQ(browser->GetCurrentPosition(), MinuteRecord(20).Position);

    // A click on strip 1 right of the data: the cursors move, the browser stays.
    page->Wave(1)->OnLButtonDown(QPoint(31 + 600, 40));
    qttest::DeliverPosted();
    // 800 is far beyond the last record, 179, but inside the 1440 minutes of the axis. The cursors
    // can go there, while the browser has no record to take a position from.
    const int beyond = int(600 / 0.75f);
    EXPECT_EQ(page->Trend()->GetSelectedMinute(), beyond);
    EXPECT_EQ(page->Wave(2)->SelectedMinute(), beyond);
    EXPECT_EQ(page->Wave(3)->SelectedMinute(), beyond);
    EXPECT_EQ(browser->GetCurrentPosition(), MinuteRecord(20).Position);

    // Any other source moves no cursor.
    platform::ui::SendWindowMessage(page.get(), WM_HOLTER_QT_SELECT, 7, 5);
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(page->Wave(kind)->SelectedMinute(), beyond) << kind;
    EXPECT_EQ(page->Trend()->GetSelectedMinute(), beyond);
}

TEST_F(QtPage, ShowingReloadsTheBrowsersSpeedAndHidingClosesItsTimeDialog)
{
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, WAVE_GAIN_10);
    auto page = MakePage(1115, 600);
    CDlgQrs* browser = page->Browser();
    EXPECT_EQ(browser->SpeedBox()->currentText(), QStringLiteral("25 mm/s"));
    // Another page changed the configured speed while this one was hidden.
    page->hide();
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_50, WAVE_GAIN_10);
    page->show();
    EXPECT_EQ(browser->SpeedBox()->currentText(), QStringLiteral("50 mm/s"));
    // The setting lives in a singleton that outlasts the page, so 25 mm/s is put back for whatever
    // runs next.
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, WAVE_GAIN_10);

    browser->OnTimeFieldPressed();
    ASSERT_NE(browser->TimeDialog(), nullptr);
    EXPECT_TRUE(browser->TimeDialog()->isVisible());
    page->hide();
    qttest::DeliverPosted();
    // The dialog is fetched anew because hiding the page may have destroyed it; being gone and
    // being hidden both count as closed.
    EXPECT_TRUE(browser->TimeDialog() == nullptr || !browser->TimeDialog()->isVisible());
}

// Runs the panel modally and `step` inside its loop.
int RunPanel(CDlgAnalysisModulePanel& panel, const std::function<void()>& step)
{
    // A failed ASSERT inside step returns from step alone, so EndDialog still runs and the panel
    // cannot stay open. Capturing by reference works because DoModal keeps this frame alive until
    // the loop ends.
    QTimer::singleShot(0, &panel, [&] {
        step();
        panel.EndDialog(platform::ui::IDOK);
    });
    return panel.DoModal();
}

TEST_F(QtPage, IsTheAnalysisPanelsFirstPageAndRefreshesOnItsWindowFlag)
{
    AddMinutes(kMinutes);
    // Checked before the panel opens, so that a missing registration fails here and not inside the
    // modal loop.
    ASSERT_TRUE(static_cast<bool>(GetPanelPageFactory(PANEL_QT)));
    CDlgAnalysisModulePanel panel;
    RunPanel(panel, [&] {
        EXPECT_EQ(panel.CurrentModule(), PANEL_QT);
        IModulePage* module = panel.Page(PANEL_QT);
        ASSERT_NE(module, nullptr);
        auto* page = qobject_cast<CDlgQTMainWnd*>(module->Window());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->geometry(), panel.PageRect());
        EXPECT_EQ(page->GetBKColor(), kQtPageBackground);
        EXPECT_TRUE(page->isVisible());
        SaveArtefact(&panel, QStringLiteral("CDlgAnalysisModulePanel_QT"));

        CDlgQTWave* strip = page->Wave(1);
        const int before = strip->MaxHeight(10);
        Minute(10)->MaxQT = 700;
        // Without the window flag the refresh leaves the page as it is.
        panel.OnHolterRefresh();
        EXPECT_EQ(strip->MaxHeight(10), before);
        // The flag is what makes the refresh reload the strips, and the refresh sets it back to 0.
        // SetUp cleared it, which is why the first refresh left the height of the old 420 ms in
        // place.
        CHolterUpdate::GetInstance()->SetWndState(WND_QT, 1);
        panel.OnHolterRefresh();
        EXPECT_EQ(strip->MaxHeight(10), int(700.0f * strip->PixelsPerMs()));
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_QT), 0);
    });
}

}  // namespace
