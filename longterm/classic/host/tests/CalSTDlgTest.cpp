// The older module's ST calculation page offscreen on the day-long test recording analysed by the
// older full run (under its analysis dialog, as the entry object runs it; once per build, kept in
// the store of analysed days) and reopened from its result files through the module loaded by
// name, as a user reopens the case (ClassicAnalysedDay.h), made through the
// analysis-module panel's registration of module 1 as it stands while the older module's window
// is up: the lead scroll bar over 3, 5 and 12 channels, the standard layout and the browser alone
// (1130 from the browser's own button) on a 1200 x 800 client, minute selection, the
// time-in-band list over the controller's table, the refresh on window state 10, the ST report's
// first page printed through the preview with the controller's ST curves, and the browser's
// painters over the page's provider: the controller's event under a beat and its pacing pulses.
#include <VelmoraEcgLab/CalSTDlg.h>
#include <VelmoraEcgLab/ClassicPanelPages.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReviewKit.h>
#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/DlgStMain.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/TrendDlg.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <PdfPages.h>
#include <RecordingPaintDevice.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/PrintInfo.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include "ClassicAnalysedDay.h"
#include "ClassicPrintedPage.h"
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class CalSTPage : public testing::Test {
protected:
    static void SetUpTestSuite() { reviewkit::UseScreenDpi96(); }
    // The day analysed by the older full run, reopened from its result files as a user reopens
    // it in the module (no blood-pressure library beside it). Once per process, by the first
    // test's set-up: a failure there fails the test (a failed suite set-up reads as skipped).
    static void OpenTheDay()
    {
        if (s_stPage != nullptr)
            return;
        if (s_day == nullptr)
            s_day = new QTemporaryDir;
        SDiagnosisInfo info;
        ASSERT_TRUE(classicday::CopyClassicDay(s_day->path().toStdString(), &info));
        {
            QTemporaryDir noAbp;
            classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
            const bool reopened = classicday::ReopenClassicDay(info);
            classichost::SetAbpLibraryFolder({});
            ASSERT_TRUE(reopened);
        }
        CPatientManager::GetPatientInInstance()->GetWaveInfo(s_wave);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        ASSERT_GT(controller->GetSTRstNum(), 1000);
        // As while the older module's window is up (the entry object holds the same object).
        s_stPage = new classichost::CCalSTPanelPage;
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenTheDay()); }
    static void TearDownTestSuite()
    {
        delete s_stPage;
        s_stPage = nullptr;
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

    static QTemporaryDir* s_day;
    static classichost::CCalSTPanelPage* s_stPage;
    static SWaveInfo s_wave;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<IModulePage> page;
};

QTemporaryDir* CalSTPage::s_day = nullptr;
classichost::CCalSTPanelPage* CalSTPage::s_stPage = nullptr;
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
    auto episodes = controller->GetSTEvent();
    episodes[0][added.Begin] = added;
    controller->SetSTEvent(episodes);
    EXPECT_FALSE(st.UpdateWnd());  // not marked: nothing read
    EXPECT_EQ(st.EpisodeList()->RowCount(), rowsBefore);
    const auto state = static_cast<classic::EUpdateWnd>(kCalSTWndState);
    controller->SetWndState(state, 1);
    EXPECT_TRUE(page != nullptr);
    page->UpdateWnd();
    EXPECT_EQ(controller->GetWndState(state), 0);
    EXPECT_EQ(st.EpisodeList()->RowCount(), rowsBefore + 1);
    episodes[0].erase(added.Begin);
    controller->SetSTEvent(episodes);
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

    // The ST curves of the page are the controller's minute records. The page drawn as the print
    // frame asks the page for it (2025) on a recording device: one connected line per ST lead, a
    // point per minute a fixed step apart, each point's height the controller's ST level of that
    // minute on the band's scale (the scale taken from two minutes, every minute inside the band
    // then on it).
    RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
    PrintClassicFirstPage(device, [&st](platform::ui::DeviceContext& dc, CPrintInfo& info) {
        intptr_t result = 0;
        ASSERT_TRUE(st.OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc),
                                       reinterpret_cast<intptr_t>(&info), result));
    });
    const std::vector<classic::SSTResult>& minutes = CFileCtrlEx::GetInstance()->GetSTRst();
    ASSERT_GT(minutes.size(), 1000u);
    // A minute record for every minute of the longer of the heart-rate and ST tables.
    const size_t records = std::max(minutes.size(), CFileCtrlEx::GetInstance()->GetHR().size());
    std::vector<std::vector<QPointF>> curves;
    std::vector<QPointF> run;
    const auto endRun = [&] {
        if (run.size() > 100)
            curves.push_back(run);
        run.clear();
    };
    for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
        if (run.empty() || op.line.p1() != run.back()) {
            endRun();
            run.push_back(op.line.p1());
        }
        run.push_back(op.line.p2());
    }
    endRun();
    ASSERT_EQ(curves.size(), 3u);
    for (size_t lead = 0; lead < curves.size(); ++lead) {
        const std::vector<QPointF>& points = curves[lead];
        ASSERT_EQ(points.size(), records) << lead;
        const double step = (points.back().x() - points.front().x()) / static_cast<double>(points.size() - 1);
        EXPECT_GT(step, 1.0) << lead;
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].x(), points.front().x() + step * static_cast<double>(i), 1.0) << lead << " " << i;
        const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                     [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        const auto inside = [&](size_t i) { return points[i].y() > low->y() && points[i].y() < high->y(); };
        const auto level = [&](size_t i) { return i < minutes.size() ? static_cast<double>(minutes[i].sLevel[lead]) : 0.0; };
        size_t a = points.size(), b = points.size();
        for (size_t i = 0; i < points.size(); ++i)
            if (inside(i)) {
                if (a == points.size() || level(i) < level(a))
                    a = i;
                if (b == points.size() || level(i) > level(b))
                    b = i;
            }
        if (a == points.size() || level(a) == level(b)) {
            // A flat lead (the recording's third channel is): one height for every minute.
            EXPECT_EQ(low->y(), high->y()) << lead;
            continue;
        }
        EXPECT_LT(points[b].y(), points[a].y()) << "a higher ST level plots higher, lead " << lead;
        const double perLevel = (points[b].y() - points[a].y()) / (level(b) - level(a));
        int checked = 0;
        for (size_t i = 0; i < points.size(); ++i)
            if (inside(i)) {
                EXPECT_NEAR(points[i].y(), points[a].y() + (level(i) - level(a)) * perLevel, 2.0)
                    << "lead " << lead << " minute " << i << " level " << level(i);
                ++checked;
            }
        EXPECT_GT(checked, static_cast<int>(records) / 2) << lead;
    }
}

}  // namespace

namespace {

// Pixels of `image` near the colour `c` (each channel within 12) in the columns from `x0` to `x1`
// and the rows from `y0` to `y1` (inclusive, clipped to the image).
int StPageColourPixels(const QImage& image, QRgb c, int x0, int x1, int y0, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(c)) <= 12 && std::abs(qGreen(p) - qGreen(c)) <= 12 &&
                std::abs(qBlue(p) - qBlue(c)) <= 12)
                ++count;
        }
    return count;
}

// The browser strip's x of sample `position`: the wave area's left plus the samples from the
// strip's first one at the paper speed on the screen's millimetres.
double StPageStripX(CDlgShowQrs& wave, int position)
{
    velmora_def::CSizeF perMm;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMm);
    const SWaveInfo& info = wave.GetWaveInfo();
    const RECT area = wave.Painter().GetWaveArea();
    return area.left + static_cast<double>(position - wave.Painter().GetBeginSample()) * info.PaperSpeed * perMm.cx /
                           info.SampleRate;
}

// The browser's painters ask the page's provider for the event under a beat. With the browser
// showing an event type of several beats that the day has, a strip at one of the controller's
// events of the type draws the event's hatched box (its name inside) on the label band from the
// event's first beat on; a strip far from every such event draws none.
TEST_F(CalSTPage, TheBrowserShowsTheControllersEventUnderABeat)
{
    CCalSTDlg& st = Open(3);
    std::vector<classic::SEvent> events;
    EEventType type = static_cast<EEventType>(0);
    for (EEventType t : {EVENT_V_BIGEMINY, EVENT_V_TRIGEMINY, EVENT_V_COUPLET, EVENT_V_RUN, EVENT_SV_COUPLET,
                         EVENT_SV_BIGEMINY, EVENT_SV_TRIGEMINY, EVENT_SVT, EVENT_VT}) {
        events.clear();
        if (CFileCtrlEx::GetInstance()->GetEvent(events, t) && events.size() > 10) {
            type = t;
            break;
        }
    }
    ASSERT_NE(type, 0) << "the day has no event type of several beats";
    const classic::SEvent& event = events[events.size() / 2];
    ASSERT_LT(event.Begin, event.End);
    // The longest stretch between two events: its middle lies under no event of the type.
    int quiet = 0, gap = 0;
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].Begin - events[i - 1].End > gap) {
            gap = events[i].Begin - events[i - 1].End;
            quiet = events[i - 1].End + gap / 2;
        }
    const int rate = s_wave.SampleRate > 0 ? s_wave.SampleRate : 256;
    ASSERT_GT(gap, 60 * rate);

    CDlgShowQrs* wave = st.Browser()->Wave();
    ASSERT_NE(wave, nullptr);
    wave->SetShowEventType(type);
    const QRgb hatch = qRgb(137, 196, 233);
    const auto boxPixels = [&](int position, int from, int to) {
        wave->JumpToPos(position, false);
        wave->update();
        QCoreApplication::processEvents();
        const QImage image = wave->grab().toImage();
        const double x0 = StPageStripX(*wave, from), x1 = StPageStripX(*wave, to);
        return StPageColourPixels(image, hatch, static_cast<int>(x0), static_cast<int>(x1), 0, image.height());
    };
    const int inEvent = boxPixels(event.Begin, event.Begin, event.End);
    EXPECT_GT(inEvent, 20) << event.Begin << ".." << event.End;
    // Left of the event's first beat the box does not reach.
    EXPECT_EQ(boxPixels(event.Begin, event.Begin - rate, event.Begin - rate / 4), 0);
    ASSERT_FALSE(reviewkit::GrabToPng(wave, "classic-st-browser-event").empty());
    EXPECT_EQ(boxPixels(quiet, quiet - 2 * rate, quiet + 2 * rate), 0) << quiet;
}

// The browser's beat and region edits are the engine's, which the controller's beats do not
// reach: over the page's provider a right click opens no menu and an edit command (a beat
// relabelled, deleted, a region erased) changes neither the controller's beats nor the engine's.
TEST_F(CalSTPage, TheBrowserOffersNoBeatEditsOverTheControllersBeats)
{
    CCalSTDlg& st = Open(3);
    CDlgShowQrs* wave = st.Browser()->Wave();
    ASSERT_NE(wave, nullptr);
    int menus = 0;
    wave->SetMenuRunner([&menus](QMenu&, QPoint) {
        ++menus;
        return 0u;
    });
    size_t beats = 0;
    {
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        CAutoLock lock(controller->GetDecResultLock());
        beats = controller->GetMapDecResult().size();
    }
    ASSERT_GT(beats, 0u);
    const int first = st.Data().GetQrsRst()->GetSize() > 0 ? st.Data().GetNearestRPos(0) : 0;
    wave->JumpToPos(first, false);
    QCoreApplication::processEvents();
    wave->OnRButtonDown(QPoint(40, 40));
    for (unsigned id : {holter_review::ID_DELETE_BEAT, holter_review::ID_ERASE_REGION, holter_review::ID_FILL_MISSED})
        wave->OnCommand(id);
    EXPECT_EQ(menus, 0);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    EXPECT_EQ(controller->GetMapDecResult().size(), beats);
    EXPECT_FALSE(st.Data().OffersBeatEdits());
    // Nor the segment button of the browser's control bar (saved segments are the engine's).
    CVelmoraBTN* segment = st.Browser()->Button(IDC_QRS_SEGMENT);
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->isHidden());
    EXPECT_TRUE(EngineViewData()->OffersBeatEdits());
}

// Pacing pulses through the page's provider: a paced case's pulses (its pace file, read by the
// controller) drawn by the beat browser in the panel's pacing mode (2) over the page's provider,
// each a red mark at the bottom of the strip at the pulse's sample; none between them.
TEST_F(CalSTPage, TheBrowserDrawsTheControllersPacingPulsesWhereTheControllerHasThem)
{
    CCalSTDlg& st = Open(3);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const int rate = s_wave.SampleRate > 0 ? s_wave.SampleRate : 256;
    const int r = controller->GetSTRst()[300].nRPos;
    const std::vector<int32_t> pulses = {r + rate / 2, r + 2 * rate, r + 3 * rate + rate / 4};

    // The pace file of a case folder of its own; the controller reads it and then points back at
    // the day's recording.
    std::string recording;
    controller->GetDataFilePath(recording);
    QTemporaryDir folder;
    const std::filesystem::path paced = std::filesystem::path(folder.path().toStdString()) / "PACED";
    std::filesystem::create_directories(paced);
    {
        std::ofstream file(paced / "PACED.Pac", std::ios::binary);
        for (int32_t p : pulses)
            for (int b = 0; b < 4; ++b)
                file.put(static_cast<char>((static_cast<uint32_t>(p) >> (8 * b)) & 0xFF));
        std::ofstream(paced / "rec.dat", std::ios::binary) << std::string(64, '\0');
    }
    controller->SetWavePath((paced / "rec.dat").string());
    ASSERT_EQ(controller->ReadPacePos(), 1);
    controller->SetWavePath(recording);

    auto panel = std::make_unique<CDlgQrs>(host.get());
    panel->SetDataProvider(&st.Data());
    panel->m_nMode = 2;
    panel->m_bAutoPlayShown = false;
    panel->Create(IDD_QRS_PANEL, host.get());
    panel->setGeometry(0, 0, 1200, 400);
    panel->show();
    CDlgShowQrs* wave = panel->Wave();
    ASSERT_NE(wave, nullptr);
    wave->JumpToPos(r + 2 * rate, false);
    wave->update();
    QCoreApplication::processEvents();
    const QImage image = wave->grab().toImage();
    ASSERT_FALSE(reviewkit::GrabToPng(wave, "classic-st-browser-pacing").empty());
    const RECT area = wave->Painter().GetWaveArea();
    const QRgb red = qRgb(255, 0, 0);
    const int y0 = area.bottom - 45, y1 = area.bottom - 10;  // the mark's stem, above its foot
    for (int32_t p : pulses) {
        const int x = static_cast<int>(StPageStripX(*wave, p) + 0.5);
        ASSERT_GT(x, area.left) << p;
        ASSERT_LT(x, area.right) << p;
        EXPECT_GE(StPageColourPixels(image, red, x - 2, x + 2, y0, y1), y1 - y0) << "pulse " << p << " x " << x;
    }
    const int between = static_cast<int>(StPageStripX(*wave, (pulses[0] + pulses[1]) / 2) + 0.5);
    EXPECT_EQ(StPageColourPixels(image, red, between - 2, between + 2, y0, y1), 0);

    panel.reset();
    // No pulses again for the other tests.
    controller->SetWavePath((paced / "none" / "rec.dat").string());
    controller->ReadPacePos();
    controller->SetWavePath(recording);
}

}  // namespace
