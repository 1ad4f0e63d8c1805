// The short-term and long-term HRV pages on hand-made beats and results: the layout of both
// pages, the sub-page switch with its lazily made and kept sub-pages, the segment picked from a
// minute (the window recomputed and the segment shown are the same five minutes), the print
// answers of every sub-page through the print frame's PDF printer, the long-term table following
// a re-analysis, and both pages registered as modules 3 and 7 of the analysis panel.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVLongTimeMain.h>
#include <HolterRhythm/DlgHRVMain.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/Layout.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kRate = 128;
constexpr int kWindow = kRate * 300;  // samples of one 5-minute segment

HHRV_Out_Parameter Result(float meanNN)
{
    HHRV_Out_Parameter r{};
    r.Timedomain.MeanNN = meanNN;
    r.Timedomain.SDNN = 40.0f;
    r.Timedomain.MeanHR = 60000.0f / meanNN;
    r.Timedomain.NN50 = 3;
    r.Timedomain.TINN = 200;
    r.Fredomain.Welch.TP = 1200.0f;
    r.Fredomain.AR.TP = 1100.0f;
    return r;
}


class HrvPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        SRecordInfo record;
        record.SampleRate = kRate;
        record.LeadType = 3;
        record.TimeLenth = 3600;
        SDiagnosisInfo info;
        info.Record = record;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
        store->GetQrsRst()->Clear();
        store->GetHRVRst()->Clear();
        store->GetHRVValidRst()->Clear();
        CHolterHRVDataManager::GetInstance()->GetDayResult() = HHRV_Out_Parameter{};
        CHolterHRVDataManager::GetInstance()->GetNightResult() = HHRV_Out_Parameter{};
    }
    void TearDown() override
    {
        store->GetQrsRst()->Clear();
        store->GetHRVRst()->Clear();
        store->GetHRVValidRst()->Clear();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
    }

    // Normal beats one second apart over the first `minutes` minutes.
    void AddBeats(int minutes)
    {
        for (int r = kRate; r < minutes * 60 * kRate; r += kRate) {
            tagDecResult beat{};
            beat.R = r;
            beat.RR = kRate;
            beat.TemplateType = TEMPLATE_N;
            store->GetQrsRst()->AddKey(r, beat);
        }
    }
    // `count` segments, all valid, segment i with mean NN 700 + i.
    void AddResults(int count)
    {
        for (int i = 0; i < count; ++i) {
            store->GetHRVRst()->Add(Result(700.0f + static_cast<float>(i)));
            store->GetHRVValidRst()->Add(i);
        }
    }

    CDlgHRVMain& MakePage(int width = 1200, int height = 800)
    {
        page = std::make_unique<CDlgHRVMain>();
        page->resize(width, height);
        page->OnInitDialog();
        page->show();
        page->CreateSubWnd();
        return *page;
    }

    CHolterDataManager* store = CHolterDataManager::GetInstance();
    std::unique_ptr<CDlgHRVMain> page;
};

}  // namespace

TEST_F(HrvPageTest, ShortTermPageLaysOutTheTrendTheFirstSubPageAndTheButtonRow)
{
    CDlgHRVMain& p = MakePage(1000, 800);
    EXPECT_EQ(p.GetBKColor(), RGB(245, 246, 250));
    ASSERT_NE(p.Trend(), nullptr);
    EXPECT_EQ(p.Trend()->geometry(), QRect(0, 0, 1000, 150));
    ASSERT_NE(p.TimeDomain(), nullptr);
    EXPECT_EQ(p.TimeDomain()->geometry(), QRect(0, 150, 1000, 550));
    for (int index = 1; index < kHrvSubPageCount; ++index)
        EXPECT_EQ(p.SubPage(index), nullptr) << index;
    // The time-domain sub-page: two histograms side by side and the 300-px values column.
    EXPECT_EQ(p.TimeDomain()->Intervals()->geometry(), QRect(0, 0, 350, 550));
    EXPECT_EQ(p.TimeDomain()->Differences()->geometry(), QRect(350, 0, 350, 550));
    EXPECT_EQ(p.TimeDomain()->Panel()->geometry(), QRect(700, 0, 300, 550));
    EXPECT_EQ(p.TimeDomain()->Intervals()->m_nShortTerm, 1);
    EXPECT_EQ(p.TimeDomain()->Differences()->m_nKind, NN_HISTOGRAM_DIFFERENCES);

    struct Place {
        int id, left, width;
    };
    // The print button stops 15 px before the right edge of a 1000-px page.
    for (const Place& b : {Place{IDC_HRV_TIME_DOMAIN, 15, 130}, Place{IDC_HRV_FREQUENCY_DOMAIN, 160, 130},
                           Place{IDC_HRV_NONLINEAR, 305, 130}, Place{IDC_HRV_WHOLE_RECORDING, 450, 150},
                           Place{IDC_HRV_LIST_BUTTON, 615, 130}, Place{IDC_HRV_3D, 760, 150},
                           Place{IDC_HRV_PRINT, 925, 60}}) {
        ASSERT_NE(p.Button(b.id), nullptr) << b.id;
        EXPECT_EQ(p.Button(b.id)->geometry(), QRect(b.left, 738, b.width, 48)) << b.id;
        EXPECT_TRUE(p.Button(b.id)->isVisible()) << b.id;
    }
    QWidget* line = platform::ui::FindChildById(&p, IDC_HRV_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry(), QRect(0, 710, 1000, 1));
    rhythmtest::Grab(&p, QStringLiteral("CDlgHRVMain_time_domain"));

    // Message 1142 builds a page that was not built, and only once.
    CDlgHRVMain later;
    later.resize(1000, 800);
    later.OnInitDialog();
    EXPECT_EQ(later.Trend(), nullptr);
    EXPECT_FALSE(later.Button(IDC_HRV_TIME_DOMAIN)->isVisibleTo(&later));
    intptr_t result = -1;
    ASSERT_TRUE(later.OnWindowMessage(1142, 0, 0, result));
    CDlgHRTrendWave* trend = later.Trend();
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(later.Button(IDC_HRV_TIME_DOMAIN)->isVisibleTo(&later));
    later.OnWindowMessage(1142, 0, 0, result);
    EXPECT_EQ(later.Trend(), trend);
}

TEST_F(HrvPageTest, SubPagesAreMadeOnceInTheirAreaAndTheTrendFollowsTheSegmentPages)
{
    AddResults(12);
    CDlgHRVMain& p = MakePage();
    CHrvView* timeDomain = p.SubPage(HRV_SUB_TIME_DOMAIN);
    struct Case {
        int button, index;
        QRect area;
        bool trend;
        const char* png;
    };
    const QRect below(0, 150, 1200, 550), whole(0, 0, 1200, 700);
    for (const Case& c :
         {Case{IDC_HRV_FREQUENCY_DOMAIN, HRV_SUB_FREQUENCY_DOMAIN, below, true, "CDlgHRVMain_frequency"},
          Case{IDC_HRV_NONLINEAR, HRV_SUB_NONLINEAR, below, true, "CDlgHRVMain_nonlinear"},
          Case{IDC_HRV_3D, HRV_SUB_3D, whole, false, "CDlgHRVMain_3d"},
          Case{IDC_HRV_LIST_BUTTON, HRV_SUB_LIST, whole, false, "CDlgHRVMain_list"},
          Case{IDC_HRV_WHOLE_RECORDING, HRV_SUB_WHOLE_RECORDING, whole, false, "CDlgHRVMain_whole"},
          Case{IDC_HRV_TIME_DOMAIN, HRV_SUB_TIME_DOMAIN, below, true, "CDlgHRVMain_time_again"}}) {
        const int before = p.CurrentSubPage();
        p.Button(c.button)->click();
        EXPECT_EQ(p.CurrentSubPage(), c.index);
        ASSERT_NE(p.SubPage(c.index), nullptr) << c.index;
        EXPECT_EQ(p.SubPage(c.index)->geometry(), c.area) << c.index;
        EXPECT_TRUE(p.SubPage(c.index)->isVisible()) << c.index;
        EXPECT_FALSE(p.SubPage(before)->isVisible()) << before;
        EXPECT_EQ(p.Trend()->isVisible(), c.trend) << c.index;
        rhythmtest::Grab(&p, QString::fromLatin1(c.png));
    }
    // Back on the first sub-page: the same object, and its button again changes nothing.
    EXPECT_EQ(p.SubPage(HRV_SUB_TIME_DOMAIN), timeDomain);
    CHrvView* list = p.SubPage(HRV_SUB_LIST);
    p.ShowSubPage(HRV_SUB_LIST);
    p.ShowSubPage(HRV_SUB_LIST);
    EXPECT_EQ(p.SubPage(HRV_SUB_LIST), list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(p.List()->List()->rowCount(), 12);
    // The page's refresh refills the list shown.
    AddResults(3);
    p.UpdateWnd();
    EXPECT_EQ(p.List()->List()->rowCount(), 15);
}

// Minute m picks segment m / 5: the short window is recomputed over [5·(m/5), 5·(m/5) + 5)
// minutes and the segment-pages show that segment; -1 empties the window and picks segment 0.
TEST_F(HrvPageTest, AMinutePicksItsSegmentAndRecomputesTheSameFiveMinutes)
{
    AddBeats(20);
    AddResults(4);
    CDlgHRVMain& p = MakePage();
    struct Case {
        int minute, segment, begin, end;
    };
    HolterRRSeries& window = CHolterHRVDataManager::GetInstance()->GetSrtSeries();
    for (const Case& c : {Case{0, 0, 0, kWindow}, Case{4, 0, 0, kWindow}, Case{5, 1, kWindow, 2 * kWindow},
                          Case{17, 3, 3 * kWindow, 4 * kWindow}, Case{-1, 0, 0, 0}}) {
        intptr_t result = -1;
        ASSERT_TRUE(p.OnWindowMessage(holter_review::WM_HOLTER_HRTREND_SELECT, 0, c.minute, result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(p.Segment(), c.segment) << c.minute;
        EXPECT_EQ(p.WindowBegin(), c.begin) << c.minute;
        EXPECT_EQ(p.WindowEnd(), c.end) << c.minute;
        const std::vector<SRRPeriod>& rr = window[RR_N];
        if (c.minute < 0) {
            EXPECT_TRUE(rr.empty());
            EXPECT_TRUE(CHolterHRVDataManager::GetInstance()->GetSrtNNIntvalData().empty());
            continue;
        }
        ASSERT_FALSE(rr.empty()) << c.minute;
        for (const SRRPeriod& point : rr) {
            EXPECT_GE(point.FirstPos, c.begin - 2 * kRate) << c.minute;  // the pair before the first beat
            EXPECT_LE(point.FirstPos, c.end) << c.minute;
        }
        // The panel of the time-domain sub-page shows the same segment's values.
        EXPECT_EQ(p.TimeDomain()->Panel()->m_nSegment, c.segment);
        EXPECT_EQ(p.TimeDomain()->Panel()->PanelLines().value(1),
                  QString::asprintf("Mean NN\t%.2f\t(ms)", 700.0 + c.segment));
    }
    // A pick while the list is shown recomputes the window; the time domain shows the segment
    // when it is shown again.
    p.ShowSubPage(HRV_SUB_LIST);
    intptr_t result = 0;
    p.OnWindowMessage(holter_review::WM_HOLTER_HRTREND_SELECT, 0, 12, result);
    EXPECT_EQ(p.WindowBegin(), 2 * kWindow);
    EXPECT_EQ(p.TimeDomain()->Panel()->m_nSegment, 0);
    p.ShowSubPage(HRV_SUB_TIME_DOMAIN);
    EXPECT_EQ(p.TimeDomain()->Panel()->m_nSegment, 2);
}

// Page count and orientation of every sub-page, asked by the print frame and printed to PDF.
TEST_F(HrvPageTest, EverySubPagePrintsItsPagesInItsOrientation)
{
    QTemporaryDir folder;
    CDlgHRVMain& p = MakePage();
    // No results: the list asks for no page, which the frame prints as one.
    p.ShowSubPage(HRV_SUB_LIST);
    EXPECT_EQ(p.PrintPageCount(), 0);
    std::vector<QSizeF> sizes =
        rhythmtest::PrintThroughPreview(folder.path(), QStringLiteral("empty-list"), [&] { p.OnPrint(); });
    EXPECT_EQ(sizes.size(), 1u);

    AddResults(100);
    struct Case {
        int index;
        size_t pages;
        bool landscape;
    };
    for (const Case& c : {Case{HRV_SUB_TIME_DOMAIN, 1, false}, Case{HRV_SUB_FREQUENCY_DOMAIN, 1, false},
                          Case{HRV_SUB_NONLINEAR, 1, false}, Case{HRV_SUB_3D, 1, true}, Case{HRV_SUB_LIST, 3, true},
                          Case{HRV_SUB_WHOLE_RECORDING, 2, false}}) {
        p.ShowSubPage(c.index);
        sizes = rhythmtest::PrintThroughPreview(folder.path(), QStringLiteral("sub-page-%1").arg(c.index), [&] {
            p.Button(IDC_HRV_PRINT)->click();
        });
        ASSERT_EQ(sizes.size(), c.pages) << c.index;
        for (const QSizeF& size : sizes)
            EXPECT_EQ(size.width() > size.height(), c.landscape) << c.index;
    }
}

TEST_F(HrvPageTest, LongTermPageRowsColumnsTableAndButton)
{
    struct Case {
        int width, height;
        std::array<int, 3> rows;
    };
    for (const Case& c : {Case{1000, 600, {235, 235, 130}}, Case{1000, 360, {120, 120, 120}}}) {
        CDlgHRVLongTimeMain p;
        p.resize(c.width, c.height);
        p.OnInitDialog();
        p.show();
        p.CreateSubWnd();
        int top = 0;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                QWidget* cell = row == 0 ? static_cast<QWidget*>(p.Plot(column)) : p.Histogram(column);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->geometry(), QRect(250 * column, top, 250, c.rows[size_t(row)])) << row << column;
            }
            top += c.rows[size_t(row)];
        }
        EXPECT_EQ(p.Table()->geometry(), QRect(0, top, 840, c.rows[2]));
        EXPECT_EQ(p.PrintButton()->geometry(), QRect(840 + 37, top + (c.rows[2] - 36) / 2, 86, 36));
        EXPECT_TRUE(p.PrintButton()->isVisible());
        // Day then night, RR intervals then differences.
        const int kinds[4] = {-1, 4, -1, 4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p.Plot(i)->Kind(), kinds[i]);
            EXPECT_EQ(p.Plot(i)->m_nPeriod, i < 2 ? 1 : 2);
            EXPECT_EQ(p.Histogram(i)->m_nKind, i % 2 == 0 ? NN_HISTOGRAM_INTERVALS : NN_HISTOGRAM_DIFFERENCES);
            EXPECT_EQ(p.Histogram(i)->m_nPeriod, i < 2 ? 1 : 2);
        }
        rhythmtest::Grab(&p, QStringLiteral("CDlgHRVLongTimeMain_%1x%2").arg(c.width).arg(c.height));
    }
}

// The table shows the engine's day and night records and follows a re-analysis on the page's
// refresh (mended: it kept the values of the page's creation); the page prints one portrait page.
TEST_F(HrvPageTest, LongTermTableFollowsTheEngineAndThePagePrintsOnePortraitPage)
{
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    hrv->GetDayResult() = Result(800.0f);
    hrv->GetNightResult() = Result(950.0f);
    CDlgHRVLongTimeMain p;
    p.resize(1200, 700);
    p.OnInitDialog();
    p.show();
    p.CreateSubWnd();
    QTableWidget* list = p.Table()->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("800.00"));
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("950.00"));
    EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("-150.00"));

    hrv->GetDayResult() = Result(760.0f);
    p.UpdateWnd();
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("760.00"));
    EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("-190.00"));
    rhythmtest::Grab(&p, QStringLiteral("CDlgHRVLongTimeMain"));

    QTemporaryDir folder;
    const std::vector<QSizeF> sizes =
        rhythmtest::PrintThroughPreview(folder.path(), QStringLiteral("long-term"), [&] { p.PrintButton()->click(); });
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_LT(sizes[0].width(), sizes[0].height());
}

TEST_F(HrvPageTest, BothPagesAreModulesOfTheAnalysisPanel)
{
    QWidget panel;
    panel.resize(1200, 800);
    struct Case {
        int module;
        const char* className;
    };
    for (const Case& c : {Case{PANEL_HRV_SHORT, "CDlgHRVMain"}, Case{PANEL_HRV_LONG, "CDlgHRVLongTimeMain"}}) {
        const ModulePageFactory factory = GetPanelPageFactory(c.module);
        ASSERT_TRUE(static_cast<bool>(factory)) << c.module;
        std::unique_ptr<IModulePage> made = factory(&panel);
        ASSERT_NE(made->Window(), nullptr);
        EXPECT_STREQ(made->Window()->metaObject()->className(), c.className);
        EXPECT_EQ(made->Window()->parentWidget(), &panel);
        made->Window()->setGeometry(0, 0, 1200, 800);
        made->SetUp();
        made->UpdateWnd();
        EXPECT_GT(made->Window()->findChildren<CHrvView*>().size(), 0) << c.module;
    }
}
