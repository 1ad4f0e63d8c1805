// The heart-rate turbulence page, its result list and its RR tachogram: the range, slope and
// report-text rules by table, and the windows offscreen on a small case whose turbulence results
// the test puts into the engine. Pictures go to build/artefacts/HolterView/.
#include "TurbulenceTestSupport.h"

#include <HolterRhythm/DlgHRTMain.h>
#include <HolterRhythm/HrtDcRules.h>

#include <HolterPageParts/ModulePage.h>
#include <PdfPages.h>
#include <TextLookupRecorder.h>

#include <QMenu>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace hrttest;
using holter_review::WM_HOLTER_HRT_SELECT;

namespace {

// Checks the turbulence rules on hand-made curves, then the list, the tachogram and the whole page
// on results that the fixtures add to the engine's shared result store. The fixtures add them
// before OnInitDialog, which reads them; a later change made directly in the store reaches the
// page through UpdateWnd. A click or a deletion in the list sends the parent a select message, so
// the tests call Deliver before they look at its effects. WithCurve supplies the rule tables: it
// fills the curve with one value and overwrites the first entries, and the list must not be longer
// than RRCurve.
SHRTResult WithCurve(std::initializer_list<int> values, int fill)
{
    SHRTResult r = holter_hrt::EmptyHrtResult();
    std::fill(std::begin(r.RRCurve), std::end(r.RRCurve), fill);
    int i = 0;
    for (const int v : values)
        r.RRCurve[i++] = v;
    return r;
}

TEST(HrtRules, TachogramRangeSlopeSegmentAndReportText)
{
    struct RangeCase {
        SHRTResult result;
        int min, max;
    };
    // The lowest interval goes down to a full hundred and the highest up to the next one: 612 and
    // 1048 give 600 to 1100. The upper step is taken even from an exact hundred, so a flat curve
    // of 800 still gets a range, 800 to 900. An all-zero curve gets 0 to 1000 instead of the 0 to
    // 100 this rule would give.
    const RangeCase ranges[] = {
        {WithCurve({612, 1048}, 800), 600, 1100},
        {WithCurve({1000, 700}, 900), 700, 1100},  // a largest interval of exactly 1000 goes up a hundred
        {WithCurve({}, 0), 0, 1000},               // all zero
        {WithCurve({800}, 800), 800, 900},
    };
    for (const RangeCase& c : ranges) {
        const holter_hrt::SAxisRange r = holter_hrt::TachogramRange(c.result);
        EXPECT_EQ(r.Min, c.min);
        EXPECT_EQ(r.Max, c.max);
        EXPECT_EQ(r.Step, 100);
    }

    struct SlopeCase {
        int index;
        bool drawn;
        int first, last;
    };
    // The segment runs from the index to five intervals further, cut at the last interval, 26: 21
    // reaches 26 exactly, 24 is cut from 29 to 26, and 26 shrinks to a single point. Indexes
    // outside the curve, -1 and 27 here, draw nothing.
    const SlopeCase slopes[] = {{3, true, 3, 8}, {21, true, 21, 26}, {24, true, 24, 26}, {26, true, 26, 26},
                                {-1, false, 0, 0}, {27, false, 0, 0}};
    for (const SlopeCase& c : slopes) {
        int first = 0, last = 0;
        EXPECT_EQ(holter_hrt::SlopeSegment(c.index, first, last), c.drawn) << c.index;
        if (c.drawn) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    EXPECT_EQ(holter_hrt::SlopeIndex(holter_hrt::EmptyHrtResult()), -1);

    // Each backslash starts a new line, and only the first three pieces are kept, so the d is
    // dropped.
    EXPECT_EQ(holter_hrt::ReportTextFormat(QStringLiteral("a %.2f\\b %.2f\\c\\d")),
              QStringLiteral("a %.2f\r\nb %.2f\r\nc"));
    EXPECT_EQ(holter_hrt::ReportTextFormat(QStringLiteral("TO %.2f TS %.2f")), QStringLiteral("TO %.2f TS %.2f"));
    EXPECT_EQ(holter_hrt::ReportText(QStringLiteral("TO=%.2f\\TS=%.2f\\x\\y"), 1.5, -0.25),
              QStringLiteral("TO=1.50\r\nTS=-0.25\r\nx"));
    // A text whose conversions do not take two numbers never reaches the formatter, and the
    // mismatch is told to the text lookup observer.
    for (const char* unfit : {"%s and %.2f", "%.2f"}) {
        // A fresh recorder in each round, in place before the call, so a report from the first
        // text cannot satisfy the check for the second. The first text has a wrong conversion
        // type, the second one number too few; both fall back to the same fixed wording.
        holtertest::TextLookupRecorder told;
        EXPECT_EQ(holter_hrt::ReportText(QString::fromLatin1(unfit), 1.0, 2.0), QStringLiteral("TO: 1.00%\r\nTS: 2.00"));
        EXPECT_FALSE(told.Empty()) << unfit;
    }
    // The report's buffer holds 256 characters with the terminator.
    const QString longText = QString(400, QLatin1Char('x')) + QStringLiteral("%.2f %.2f");
    EXPECT_EQ(holter_hrt::ReportText(longText, 1.0, 2.0).size(), 255);
}

// A list with three results inside a parent that logs the messages it receives. The results are
// added before OnInitDialog, because the rows are built from the engine's store there. Onset and
// slope are given in thousandths: 1500 is shown as 1.50% and 2000 as 2.00.
class HrtList : public ZeroCase {
protected:
    void SetUp() override
    {
        ZeroCase::SetUp();
        AddHrt(Hrt(1000, 1500, 2000));
        AddHrt(Hrt(5000, -2500, 4500));
        AddHrt(Hrt(9000, 4000, 7000));
        list = new CDlgHRTList(&parent);
        list->OnInitDialog();
        parent.resize(400, 500);
        list->setGeometry(0, 0, 270, 400);
        parent.show();
    }
    QString Cell(int row, int column) const
    {
        // A cell that was never filled has no item; an empty text then fails the comparison
        // instead of crashing the test.
        const QTableWidgetItem* item = list->List()->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    MessageLog parent;
    CDlgHRTList* list = nullptr;
};

TEST_F(HrtList, RowsMeansAndSelection)
{
    // Three results and the row of means below them.
    ASSERT_EQ(list->List()->rowCount(), 4);
    // 1000 / 128 is 7.8 seconds, and the fraction is cut off, not rounded.
    EXPECT_EQ(Cell(0, 0), QStringLiteral("10:00:07"));  // sample 1000 at 128 Hz
    EXPECT_EQ(Cell(0, 1), QStringLiteral("1.50%"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("-2.50%"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("4.00%"));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("平均"));
    // (1.50 - 2.50 + 4.00) / 3 is 1.00; the slopes give (2.00 + 4.50 + 7.00) / 3 = 4.50.
    EXPECT_EQ(Cell(3, 1), QStringLiteral("1.00%"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("4.50"));
    EXPECT_FLOAT_EQ(list->MeanOnset(), 1.0f);
    EXPECT_FLOAT_EQ(list->MeanSlope(), 4.5f);
    EXPECT_EQ(list->Selection(), 0);
    EXPECT_EQ(list->OnsetText(), QStringLiteral("1.50%"));
    EXPECT_EQ(list->SlopeText(), QStringLiteral("2.00"));
    EXPECT_TRUE(list->List()->item(0, 0)->isSelected());

    list->OnNMClickList(1);
    Deliver();
    EXPECT_EQ(list->Selection(), 1);
    EXPECT_EQ(list->OnsetText(), QStringLiteral("-2.50%"));
    // The one message is the click's: the selection made on opening is not announced to the
    // parent.
    EXPECT_EQ(Count(parent, WM_HOLTER_HRT_SELECT), 1);
    SHRTResult selected;
    ASSERT_TRUE(list->GetSelectedResult(selected));
    EXPECT_EQ(selected.R, 5000);
    // The summary row and below change nothing.
    list->OnNMClickList(3);
    // Row 3 holds the means and row 7 does not exist. Neither may move the selection, send a
    // message or take the highlight from row 1.
    list->OnNMClickList(7);
    Deliver();
    EXPECT_EQ(list->Selection(), 1);
    EXPECT_EQ(Count(parent, WM_HOLTER_HRT_SELECT), 1);
    EXPECT_TRUE(list->List()->item(1, 0)->isSelected());
    Grab(&parent, QStringLiteral("hrt_list"));
}

TEST_F(HrtList, DeletingKeepsTheSelectionOnTheRowsLeft)
{
    list->OnNMClickList(2);
    std::unique_ptr<QMenu> menu = list->ContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("删除"));
    // Triggering the action directly runs the deletion without the menu being shown.
    menu->actions()[0]->trigger();  // the last row's result
    Deliver();
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetHRTRst()->GetSize(), 2);
    EXPECT_EQ(list->Selection(), 1) << "the new last result";
    EXPECT_EQ(list->OnsetText(), QStringLiteral("-2.50%"));
    // Means are taken again over the results left: (1.50 - 2.50) / 2.
    EXPECT_FLOAT_EQ(list->MeanOnset(), -0.5f);

    // The selection is on row 1, so this removes the result at 5000 and the next call the one at
    // 1000. With the last result gone the row of means goes too, and the means fall back to 0
    // instead of dividing by zero.
    list->OnDeleteResult();
    list->OnDeleteResult();
    Deliver();
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetHRTRst()->GetSize(), 0);
    EXPECT_EQ(list->List()->rowCount(), 0);
    EXPECT_EQ(list->Selection(), -1);
    EXPECT_EQ(list->OnsetText(), QStringLiteral("--"));
    EXPECT_EQ(list->SlopeText(), QStringLiteral("--"));
    EXPECT_EQ(list->MeanOnset(), 0.0f);
    EXPECT_EQ(list->MeanSlope(), 0.0f);
    // Starts with R = 1, so that the 0 below proves the refused call clears the record it was
    // handed.
    SHRTResult none = Hrt(1, 2, 3);
    EXPECT_FALSE(list->GetSelectedResult(none));
    EXPECT_EQ(none.R, 0);
    EXPECT_EQ(list->ContextMenu(), nullptr) << "nothing selected: no menu";
    EXPECT_EQ(Count(parent, WM_HOLTER_HRT_SELECT), 4) << "the click and the three deletions";
}

TEST_F(HrtList, AViewOnlyCaseCannotDelete)
{
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    EXPECT_EQ(list->ContextMenu(), nullptr);
    // Called directly, past the missing menu: the deletion itself must refuse as well.
    list->OnDeleteResult();
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetHRTRst()->GetSize(), 3);
    EXPECT_EQ(list->List()->rowCount(), 4);
}

TEST_F(ZeroCase, TachogramMarksTheSlopeOfItsResultOnly)
{
    CDlgHRTRRWave wave;
    wave.OnInitDialog();
    wave.resize(700, 500);
    wave.show();
    constexpr COLORREF kMark = RGB(15, 146, 14);
    struct Case {
        int index;
        int first, last;  // intervals the slope line joins; first -1: none
    };
    // One window shows the three results in turn, so each must also wipe the line of the one
    // before. After index 24, the box over intervals 24 to 26 has to be free of green again for 3
    // and -1.
    const Case cases[] = {{24, 24, 26}, {3, 3, 8}, {-1, -1, -1}};
    for (const Case& c : cases) {
        SHRTResult r = Hrt(100, 1234, 5678, 600, c.index);
        wave.SetHRTResult(r);
        const QImage image = Grab(&wave, QStringLiteral("hrt_tachogram_%1").arg(c.index < 0 ? 0 : c.index));
        EXPECT_EQ(wave.YMin(), 600);
        EXPECT_EQ(wave.YMax(), 900);
        // The slope line runs 2 px under the staircase from interval 24 to 26; nothing else is
        // green there.
        const int x0 = wave.IntervalX(1, 24) + 3, x1 = wave.IntervalX(1, 26) - 3;
        // Interval 26 gives the top edge and 24 the bottom one, which suits a curve that rises
        // between them. The margins take in the line's offset below the staircase.
        const int y0 = wave.ValueY(1, r.RRCurve[26]) - 3, y1 = wave.ValueY(1, r.RRCurve[24]) + 6;
        const int green = CountColour(image, kMark, QRect(QPoint(x0, y0), QPoint(x1, y1)));
        EXPECT_EQ(green > 0, c.first == 24) << c.index;
        if (c.first == 3) {
            // The middle of a line from 3 to 8 lies at 5.5, between intervals 5 and 6. The box
            // allows 3 px to either side and 4 px up and down.
            const int gx = (wave.IntervalX(1, 5) + wave.IntervalX(1, 6)) / 2;
            const int gy = (wave.ValueY(1, r.RRCurve[5]) + wave.ValueY(1, r.RRCurve[6])) / 2 + 2;
            EXPECT_GT(CountColour(image, kMark, QRect(gx - 3, gy - 4, 7, 9)), 0) << "line from 3 to 8";
            const int after = wave.IntervalX(1, 12);
            EXPECT_EQ(CountColour(image, kMark, QRect(QPoint(after, wave.PlotRect(1).top()),
                                                    QPoint(wave.PlotRect(1).right(), wave.PlotRect(1).bottom()))),
                      0)
                << "nothing after interval 8";
        }
        // The curve and the staircase are red in both charts.
        EXPECT_GT(CountColour(image, RGB(255, 0, 0), wave.PlotRect(0)), 0);
        EXPECT_GT(CountColour(image, RGB(255, 0, 0), wave.PlotRect(1)), 0);
    }
}

// Two results whose curves start from different levels, 650 and 900, so the tachogram's lower
// limit of 600 or 900 tells which one is drawn.
class HrtPage : public ZeroCase {
protected:
    void SetUp() override
    {
        ZeroCase::SetUp();
        AddHrt(Hrt(2000, 1500, 2000, 650));
        AddHrt(Hrt(40000, -2500, 4500, 900));
    }
};

TEST_F(HrtPage, IsModuleFiveAndFollowsTheList)
{
    const ModulePageFactory factory = GetPanelPageFactory(PANEL_HRT);
    ASSERT_TRUE(static_cast<bool>(factory));
    QWidget panel;
    panel.resize(1100, 700);
    std::unique_ptr<IModulePage> made = factory(&panel);
    auto* page = qobject_cast<CDlgHRTMain*>(made->Window());
    ASSERT_NE(page, nullptr);
    page->setGeometry(0, 0, 1100, 700);
    panel.show();
    Deliver();

    // Layout: the upper three fifths for the list (at its template's width) and the tachogram.
    const int listWidth = page->List()->TemplateWidth();
    // At a height of 700, three fifths are 420, which leaves 280 for the browser.
    EXPECT_EQ(page->List()->geometry(), QRect(1100 - listWidth, 0, listWidth, 420));
    EXPECT_EQ(page->Wave()->geometry(), QRect(0, 0, 1100 - page->List()->TemplateWidth(), 420));
    EXPECT_EQ(page->Browser()->geometry(), QRect(0, 420, 1100, 280));
    // Opening selects the first result and draws it; the browser stays where it is.
    EXPECT_EQ(page->Wave()->Result().R, 2000);
    EXPECT_EQ(page->Wave()->YMin(), 600);
    EXPECT_EQ(page->Browser()->m_nPosition, 0);
    Grab(page, QStringLiteral("hrt_page"));

    page->List()->OnNMClickList(1);
    Deliver();
    EXPECT_EQ(page->Wave()->Result().R, 40000);
    EXPECT_EQ(page->Wave()->YMin(), 900);
    // Unlike the selection on opening, a click moves the browser to the result's R position.
    EXPECT_EQ(page->Browser()->m_nPosition, 40000);

    // Preset to -1, so that the 0 checked after the second message must come from the handler.
    // Mode 0 gives the browser the whole page, and mode 1 brings the other two windows back.
    intptr_t result = -1;
    page->OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0, result);
    EXPECT_FALSE(page->List()->isVisible());
    EXPECT_FALSE(page->Wave()->isVisible());
    EXPECT_EQ(page->Browser()->geometry(), QRect(0, 0, 1100, 700));
    result = -1;
    page->OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(page->List()->isVisible());
    EXPECT_TRUE(page->Wave()->isVisible());
    EXPECT_EQ(page->Browser()->geometry(), QRect(0, 420, 1100, 280));

    // A new analysis: the list is bound again and starts from its first result.
    CHolterDataManager::GetInstance()->ClearHRTRst();
    AddHrt(Hrt(7000, 300, 100, 1000));
    AddHrt(Hrt(8000, 300, 100, 1000));
    // The selection was on row 1 before the store was refilled. If it were kept, the result at
    // 8000 would be shown.
    made->UpdateWnd();
    EXPECT_EQ(page->List()->Selection(), 0);
    EXPECT_EQ(page->Wave()->Result().R, 7000);
    EXPECT_EQ(page->Wave()->YMax(), 1300);
    made.reset();
}

TEST_F(HrtPage, ReportTextAndAxisFollowTheListAndTheTachogram)
{
    CDlgHRTMain page;
    page.resize(1000, 600);
    page.OnInitDialog();
    // Means of the two results: (1.50 - 2.50) / 2 and (2.00 + 4.50) / 2.
    EXPECT_EQ(page.ReportText(), QStringLiteral("平均TO：-0.50%\r\n平均TS：3.25 ms/RR"));
    int axis[6] = {};
    page.ReportAxis(axis);
    // Minimum, step and maximum, first across for the 27 intervals, then upwards for the selected
    // result's range.
    const int expected[6] = {0, 1, 27, 600, 100, 1000};
    EXPECT_TRUE(std::equal(std::begin(axis), std::end(axis), std::begin(expected)));

    CHolterDataManager::GetInstance()->ClearHRTRst();
    page.UpdateWnd();
    EXPECT_EQ(page.ReportText(), QStringLiteral("平均TO：0.00%\r\n平均TS：0.00 ms/RR"));
    EXPECT_EQ(page.Wave()->Result().R, -1) << "no result left: the empty one";
    EXPECT_EQ(holter_hrt::SlopeIndex(page.Wave()->Result()), -1);
    // With nothing selected, GetSelectedResult hands back a record with R = 0. The page has to
    // keep the empty result, whose slope index of -1 draws no line.
    page.OnHrtSelect();
    EXPECT_EQ(holter_hrt::SlopeIndex(page.Wave()->Result()), -1) << "not the list's zeroed record";
    page.ReportAxis(axis);
    const int empty[6] = {0, 1, 27, 0, 100, 1000};
    EXPECT_TRUE(std::equal(std::begin(axis), std::end(axis), std::begin(empty)));
}

// The list's print button through the real print frame: one portrait page, with results and
// without.
TEST_F(HrtPage, PrintButtonGivesOnePortraitPage)
{
    // The round with results must come first, as the second one empties the store.
    for (const bool withResults : {true, false}) {
        if (!withResults)
            CHolterDataManager::GetInstance()->ClearHRTRst();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("hrt.pdf"));
        const PdfPrinting printing(pdf);
        CDlgHRTMain page;
        page.resize(1000, 600);
        page.OnInitDialog();
        page.show();
        page.List()->OnPrintButton();
        CPreviewPrint* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PageCount(), 1u);
        if (withResults)
            preview->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/hrt_print_preview.png")));
        preview->OnPreviewPrint();
        // No event loop is running that would carry out pending deleteLater calls, so they are
        // done here, before the PDF is read. The preview pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u) << withResults;
        EXPECT_LT(sizes[0].width(), sizes[0].height());
    }
}

}  // namespace
