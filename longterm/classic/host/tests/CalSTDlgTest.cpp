// The older module's ST calculation page offscreen on the day-long test recording analysed by the
// older full run (under its analysis dialog, as the entry object runs it), made through the
// analysis-module panel's registration of module 1: the lead scroll bar over 3, 5 and 12
// channels, the standard layout and the browser alone (1130 from the browser's own button) on a
// 1200 x 800 client, minute selection, the time-in-band list over the controller's table, the
// refresh on window state 10, and the ST report's first page printed through the preview.
#include <VelmoraEcgLab/CalSTDlg.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterCaseWindow/ModulePage.h>
#include <HolterEvents/DlgHRTrendWave.h>
#include <HolterEvents/DlgQrs.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReviewKit.h>
#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/DlgStMain.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/TrendDlg.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <PdfPages.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

class CalSTPage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        reviewkit::UseScreenDpi96();
        s_day = new reviewkit::ReviewCase;
        ASSERT_TRUE(s_day->Open());
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        CPatientManager::GetPatientInInstance()->GetWaveInfo(s_wave);
        controller->SetWaveInfo(s_wave);
        controller->SetWavePath(info.Record.DataFilePath);
        controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
        CDlgAnsProgress dialog;
        ASSERT_EQ(dialog.SetMode(1).DoModal(), platform::ui::IDOK);
        ASSERT_GT(controller->GetSTRstNum(), 1000);
    }
    static void TearDownTestSuite()
    {
        CFileCtrlEx::GetInstance()->SetWaveInfo(s_wave);
        reviewkit::CloseCase();
        delete s_day;
        s_day = nullptr;
    }
    void TearDown() override
    {
        page.reset();
        CFileCtrlEx::GetInstance()->SetWaveInfo(s_wave);
    }
    // The page as the panel makes it (module 1), with `leads` channels, on a 1200 x 800 client.
    CCalSTDlg& Open(int leads = 3)
    {
        SWaveInfo wave = s_wave;
        wave.LeadType = static_cast<int16_t>(leads);
        CFileCtrlEx::GetInstance()->SetWaveInfo(wave);
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
        const ModulePageFactory factory = GetPanelPageFactory(PANEL_ST);
        EXPECT_TRUE(static_cast<bool>(factory));
        page = factory(host.get());
        auto* st = qobject_cast<CCalSTDlg*>(page->Window());
        EXPECT_NE(st, nullptr);
        st->setGeometry(0, 0, 1200, 800);
        host->show();
        QCoreApplication::processEvents();
        return *st;
    }
    static QRect Geometry(const QWidget* w) { return w != nullptr ? w->geometry() : QRect(); }
    static std::vector<int> Leads(CCalSTDlg& st)
    {
        return {st.Trend(0)->Lead(), st.Trend(1)->Lead(), st.Trend(2)->Lead()};
    }

    static reviewkit::ReviewCase* s_day;
    static SWaveInfo s_wave;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<IModulePage> page;
};

reviewkit::ReviewCase* CalSTPage::s_day = nullptr;
SWaveInfo CalSTPage::s_wave;

TEST_F(CalSTPage, TheLeadBarScrollsTheStripsUpToTheLastThreeLeads)
{
    struct Case {
        int leads;
        bool barShown;
        int last;  // the last position line-down reaches
    };
    const Case cases[] = {{3, false, 0}, {12, true, 9}, {5, true, 2}, {4, true, 1}};
    for (const Case& c : cases) {
        CCalSTDlg& st = Open(c.leads);
        ASSERT_NE(st.LeadScroll(), nullptr);
        EXPECT_EQ(st.LeadScroll()->isVisible(), c.barShown) << c.leads;
        EXPECT_EQ(st.LeadScroll()->isEnabled(), c.barShown) << c.leads;
        EXPECT_EQ(Leads(st), (std::vector<int>{0, 1, 2})) << c.leads;
        for (int i = 0; i < 15; ++i)
            st.LeadScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(st.LeadScroll()->value(), c.last) << c.leads;
        EXPECT_EQ(Leads(st), (std::vector<int>{c.last, c.last + 1, c.last + 2})) << c.leads;
        EXPECT_LT(st.Trend(2)->Lead(), c.leads) << c.leads;
        // Line-down at the last position stays there; line-up and the thumb move back.
        st.OnVScroll(ST_SB_LINEDOWN, 0);
        EXPECT_EQ(st.Trend(0)->Lead(), c.last) << c.leads;
        st.LeadScroll()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(st.Trend(0)->Lead(), std::max(0, c.last - 1)) << c.leads;
        st.OnVScroll(ST_SB_THUMBPOSITION, 0);
        EXPECT_EQ(Leads(st), (std::vector<int>{0, 1, 2})) << c.leads;
        page.reset();
    }
}

TEST_F(CalSTPage, TheBrowsersButtonTogglesBetweenItAloneAndTheStandardLayout)
{
    CCalSTDlg& st = Open(3);
    const QRect trend(0, 0, 960, 115);
    const int strip = (800 - 120) / 6 - 5;
    const auto standard = [&] {
        EXPECT_EQ(Geometry(st.HRTrend()), trend);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Geometry(st.Trend(i)), QRect(0, 120 + i * (strip + 5), 960, strip)) << i;
            EXPECT_TRUE(st.Trend(i)->isVisible()) << i;
        }
        const int stripsBottom = 120 + 3 * strip + 10;
        EXPECT_EQ(Geometry(st.LeadScroll()), QRect(960, 0, 18, stripsBottom));
        EXPECT_EQ(Geometry(st.Browser()), QRect(0, stripsBottom + 5, 978, 800 - stripsBottom - 5));
        EXPECT_EQ(Geometry(st.EpisodeList()), QRect(978, 0, 222, 755));
        const int half = (1200 - 983) / 2 - 15;
        EXPECT_EQ(Geometry(st.Button(IDC_CAL_ST_TIB)), QRect(983, 759, half, 36));
        EXPECT_EQ(Geometry(st.Button(IDC_CAL_ST_PRINT)), QRect(983 + half + 10, 759, 1195 - (983 + half + 10), 36));
        EXPECT_TRUE(st.HRTrend()->isVisible());
        EXPECT_TRUE(st.EpisodeList()->isVisible());
        EXPECT_TRUE(st.Button(IDC_CAL_ST_PRINT)->isVisible());
    };
    standard();
    ASSERT_FALSE(reviewkit::GrabToPng(&st, "classic-st-page").empty());

    // The browser's own layout button tells the page (1130, 0): the browser fills the page.
    CVelmoraBTN* screen = st.Browser()->Button(IDC_QRS_SCREEN);
    ASSERT_NE(screen, nullptr);
    screen->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Geometry(st.Browser()), QRect(0, 0, 1200, 800));
    EXPECT_FALSE(st.HRTrend()->isVisible());
    EXPECT_FALSE(st.EpisodeList()->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(st.Trend(i)->isVisible()) << i;
    EXPECT_FALSE(st.Button(IDC_CAL_ST_TIB)->isVisible());
    ASSERT_FALSE(reviewkit::GrabToPng(&st, "classic-st-page-browser").empty());
    // And back (1130, 1).
    screen->click();
    QCoreApplication::processEvents();
    standard();
}

TEST_F(CalSTPage, APickedMinuteMovesTheViewsAndTheBrowserOnlyWithinTheMinuteRecords)
{
    CCalSTDlg& st = Open(3);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::vector<classic::SSTResult>& minutes = controller->GetSTRst();
    ASSERT_EQ(st.MinuteRecordCount(), static_cast<int>(minutes.size()));
    EXPECT_EQ(st.RecordingLength(), CPatientManager::GetPatientInInstance()->GetTimeLenth());
    const int minute = 600;
    intptr_t result = 0;
    ASSERT_TRUE(st.OnWindowMessage(1137, 0, minute, result));
    EXPECT_EQ(st.HRTrend()->GetSelectedMinute(), minute);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(st.Trend(i)->SelectedMinute(), minute) << i;
    EXPECT_EQ(st.Browser()->m_nPosition, minutes[minute].nRPos);
    // A strip's pick (1159) past the last record: the trends move, the browser stays.
    const int beyond = st.MinuteRecordCount() + 3;
    ASSERT_TRUE(st.OnWindowMessage(WM_HOLTER_ST_TREND_SELECT, 1, beyond, result));
    EXPECT_EQ(st.HRTrend()->GetSelectedMinute(), beyond);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(st.Trend(i)->SelectedMinute(), beyond) << i;
    EXPECT_EQ(st.Browser()->m_nPosition, minutes[minute].nRPos);

    // The strips show the controller's per-minute ST means through the page's provider.
    ASSERT_GE(st.Trend(1)->Values().size(), minutes.size());
    for (int m : {0, 100, minute})
        EXPECT_EQ(st.Trend(1)->Values()[static_cast<size_t>(m)], minutes[static_cast<size_t>(m)].sLevel[1]) << m;
}

TEST_F(CalSTPage, TheTimeInBandButtonShowsTheControllersTable)
{
    CCalSTDlg& st = Open(3);
    int hours = 0, rows = 0, columns = 0;
    const int* table = CFileCtrlEx::GetInstance()->GetTIBList(hours, rows, columns);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(hours, 20);
    int shownRows = -1;
    QString total;
    QTimer::singleShot(0, [&] {
        auto* list = qApp->findChild<CDlgSTTIBList*>(QStringLiteral("calStTibList"));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (list == nullptr)
                list = top->findChild<CDlgSTTIBList*>(QStringLiteral("calStTibList"));
        if (list != nullptr && list->List() != nullptr) {
            shownRows = list->List()->rowCount();
            if (QTableWidgetItem* cell = list->List()->item(shownRows - 1, 1))
                total = cell->text();
        }
        if (auto* dialog = qobject_cast<platform::ui::HostDialog*>(list != nullptr ? list->window() : nullptr))
            dialog->EndDialog(platform::ui::IDCANCEL);
    });
    st.Button(IDC_CAL_ST_TIB)->click();
    EXPECT_GE(shownRows, 2 + 20);
    // The total row of lead 0 as the newer list writes a burden (hundredths).
    EXPECT_EQ(total, QString::asprintf("%.2f", table[(rows - 1) * columns] / 100.0));
}

TEST_F(CalSTPage, StateTenRefreshesTheViewsAndIsCleared)
{
    CCalSTDlg& st = Open(3);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const int rowsBefore = st.EpisodeList()->RowCount();
    classic::SEvent added;
    added.Type = 31;
    added.Channel = 0;
    added.Begin = controller->GetSTRst()[10].nRPos;
    added.End = added.Begin + 1000;
    controller->GetSTEvent()[0][added.Begin] = added;
    EXPECT_FALSE(st.UpdateWnd());  // not marked: nothing read
    EXPECT_EQ(st.EpisodeList()->RowCount(), rowsBefore);
    const auto state = static_cast<classic::EUpdateWnd>(kCalSTWndState);
    controller->SetWndState(state, 1);
    EXPECT_TRUE(page != nullptr);
    page->UpdateWnd();
    EXPECT_EQ(controller->GetWndState(state), 0);
    EXPECT_EQ(st.EpisodeList()->RowCount(), rowsBefore + 1);
    controller->GetSTEvent()[0].erase(added.Begin);
    controller->SetWndState(state, 1);
    page->UpdateWnd();
    EXPECT_EQ(st.EpisodeList()->RowCount(), rowsBefore);
}

TEST_F(CalSTPage, PrintPreviewPrintsTheSTReportsFirstPageOrTellsThereIsNoPrinter)
{
    CCalSTDlg& st = Open(3);
    {
        // Without a printer the frame's message, and no preview.
        std::vector<QString> shown;
        const auto previous = platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return platform::ui::IDOK;
        });
        qunsetenv("QUENTA_PRINTER_PDF");
        st.Button(IDC_CAL_ST_PRINT)->click();
        platform::ui::SetMessageBoxHook(previous);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], holter_ui::Text(49502));
    }
    const std::filesystem::path pdf = std::filesystem::path(QUENTA_ARTEFACTS_DIR) / "classic-st-report.pdf";
    std::filesystem::create_directories(pdf.parent_path());
    std::filesystem::remove(pdf);
    qputenv("QUENTA_PRINTER_PDF", QByteArray::fromStdString(pdf.string()));
    st.Button(IDC_CAL_ST_PRINT)->click();
    CPreviewPrint* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
            preview = shown;
    ASSERT_NE(preview, nullptr);
    preview->PageImage().save(QString::fromStdString((pdf.parent_path() / "classic-st-report-preview.png").string()));
    const auto previous = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    preview->OnPreviewPrint();
    CPrintFrame::SetPrintDialogHook(previous);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    qunsetenv("QUENTA_PRINTER_PDF");
    EXPECT_EQ(holtertest::PdfPageSizes(QString::fromStdString(pdf.string())).size(), 1u);
}

}  // namespace
