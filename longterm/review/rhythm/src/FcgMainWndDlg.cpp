/*
 * Builds the FCG page, a heart-rate trend strip above six graphs in three rows of two, and
 * registers it with the analysis panel. A minute chosen in the trend arrives as a window message,
 * is turned into a sample position and analysed; the result is copied into each graph, which then
 * selects its curve, fits its axes and repaints. CreateSubWnd has to run before an analysis can
 * show anything, and it lays the children out from the page's size at that moment. The module
 * class at the end adapts the page to the panel's interface.
 */
#include <HolterRhythm/FcgMainWndDlg.h>

#include "RhythmDrawing.h"

#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/ReviewCharts.h>

#include <memory>

using holter_review::WM_HOLTER_HRTREND_SELECT;
using rhythm::Text;

namespace {

constexpr unsigned IDS_FCG_TITLE_FIRST = 27502;
constexpr unsigned IDS_FCG_FREQUENCY_AXIS = 27508;
constexpr unsigned IDS_FCG_TIME_AXIS = 27509;
constexpr int kFcgMainWndDlgTrendHeight = 100;
constexpr int kGraphsTop = 105;
constexpr int kSideInset = 2;

}  // namespace

CFcgMainWndDlg::CFcgMainWndDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_FCG_MAIN, parent)
{
    SetBKColor(rhythm::kPageColour);
}

CFcgMainWndDlg::~CFcgMainWndDlg() { DestroyWindow(); }

QRect CFcgMainWndDlg::GraphArea() const
{
    // This QRect constructor takes an inclusive lower right corner, hence the -1 in both
    // directions. A page of 800 by 705 gives an area from (2, 105) to (797, 704), which is 796 by
    // 600.
    return QRect(QPoint(kSideInset, kGraphsTop), QPoint(width() - kSideInset - 1, height() - 1));
}

std::vector<CFCGGraphyDlg*> CFcgMainWndDlg::Graphs() const
{
    std::vector<CFCGGraphyDlg*> out;
    // Entries whose graph is gone are skipped, so an index into the returned list need not match a
    // graph's type number.
    for (const auto& graph : m_graphs)
        if (graph != nullptr)
            out.push_back(graph);
    return out;
}

void CFcgMainWndDlg::CreateSubWnd()
{
    // A second call does nothing, so the trend and the graphs are not created twice.
    if (m_pTrend != nullptr)
        return;
    const int left = kSideInset;
    const int right = width() - kSideInset;
    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
    m_pTrend->SetBackGroundColor(rhythm::kPageColour);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->setGeometry(left, 0, std::max(0, right - left), kFcgMainWndDlgTrendHeight);
    m_pTrend->show();
    CreateFcgGraphs();
}

void CFcgMainWndDlg::CreateFcgGraphs()
{
    // Graphs of an earlier call are deleted before the list is rebuilt; otherwise they would stay
    // on the page as children.
    for (auto& graph : m_graphs)
        delete graph.data();
    m_graphs.clear();
    const QRect area = GraphArea();
    const int columnWidth = area.width() / 2;
    const int rowHeight = area.height() / 3;
    for (int n = 1; n <= 6; ++n) {
        // Type numbers run row by row: graph 4 lands in row 1, column 1. Rows 0 and 1 hold types 1
        // to 4 and get the frequency caption, row 2 the time caption, the same split as in
        // SetDefaultAxes.
        const int row = (n - 1) / 2;
        const int column = (n - 1) % 2;
        auto* graph = new CFCGGraphyDlg(this);
        graph->m_settings.SetDefaultAxes(n);
        graph->m_settings.title = Text(IDS_FCG_TITLE_FIRST + static_cast<unsigned>(n - 1));
        graph->m_settings.xCaption = Text(row < 2 ? IDS_FCG_FREQUENCY_AXIS : IDS_FCG_TIME_AXIS);
        graph->Create(IDD_FCG_GRAPH, this);
        // The cell is remembered as well as applied, because the double click needs it for the
        // magnification and for the way back.
        graph->m_rcNormal = QRect(area.left() + column * columnWidth, area.top() + row * rowHeight, columnWidth, rowHeight);
        graph->setGeometry(graph->m_rcNormal);
        graph->show();
        m_graphs.emplace_back(graph);
    }
}

intptr_t CFcgMainWndDlg::OnFcgAnalyseMinute(uintptr_t, intptr_t minute)
{
    // -1 is "no minute"; any other negative minute lies before the recording.
    if (minute < 0)
        return 0;
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    const int rate = patient->GetSampleRate();
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    int sample = 0;
    // The minute is widened to 64 bits before the multiplication, since 60000 ms per minute
    // overflows 32 bits from minute 35792 on.
    CGlobe::Time2Point(sample, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), static_cast<int64_t>(minute) * 60000),
                       begin, rate);
    m_nMinute = static_cast<int>(minute);
    {
        // The runner is gone at the end of this block, before its result is fetched from the data
        // manager.
        CHolterFCGAnalyse runner;
        runner.SetFilePath(patient->GetDataFilePath());
        runner.InitParam();
        runner.SetRPos(sample);
    }
    const SFCG* result = CHolterDataManager::GetInstance()->GetFCGRst();
    for (CFCGGraphyDlg* graph : Graphs()) {
        // Without a result the graphs keep the one they have and select their curve from it again.
        if (result != nullptr)
            graph->m_settings.result = *result;
        // AutoRange reads the values that SelectCurve puts into ys, so these two calls cannot be
        // swapped.
        graph->m_settings.SelectCurve();
        graph->m_settings.AutoRange();
        graph->update();
    }
    return 0;
}

// Reloads the trend alone; the graphs get new data through OnFcgAnalyseMinute.
void CFcgMainWndDlg::UpdateWnd()
{
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
}

// Runs its body once. Both the module wrapper and the destructor call it, and the flag makes the
// later call harmless.
void CFcgMainWndDlg::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    for (auto& graph : m_graphs)
        delete graph.data();
    m_graphs.clear();
    delete m_pTrend.data();
}

bool CFcgMainWndDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_HRTREND_SELECT) {
        // The sender passes the chosen minute in lParam.
        result = OnFcgAnalyseMinute(wParam, lParam);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

namespace {

// The FCG page as module 10 of the analysis-module panel. The panel analyses minute 1 after
// creating the page, and calls the same handler again after a refresh of the module: that call
// analyses the minute the page shows, so that a refresh keeps the user's choice.
class FcgModulePage final : public IModulePage {
public:
    explicit FcgModulePage(QWidget* parent) : m_page(new CFcgMainWndDlg(parent)) { m_page->OnInitDialog(); }
    ~FcgModulePage() override
    {
        // The pointer turns null by itself if a Qt parent has deleted the page first, so the page
        // is not deleted twice.
        if (m_page != nullptr) {
            m_page->DestroyWindow();
            delete m_page.data();
        }
    }
    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr) m_page->CreateSubWnd();
    }
    void UpdateWnd() override
    {
        if (m_page != nullptr) m_page->UpdateWnd();
    }
    void OnFcgAnalyseMinute(uintptr_t wParam, intptr_t lParam) override
    {
        if (m_page == nullptr)
            return;
        // With minute 7 on display, a refresh that passes 1 analyses 7 again; the passed minute
        // counts as long as no minute has been shown.
        const int shown = m_page->CurrentMinute();
        m_page->OnFcgAnalyseMinute(wParam, shown >= 0 ? shown : lParam);
    }

private:
    QPointer<CFcgMainWndDlg> m_page;
};

// Registers the page through a static object: its constructor runs during static initialisation
// and its destructor removes the factory again, so the panel does not keep a function whose module
// is gone.
struct FcgPageInstaller {
    FcgPageInstaller()
    {
        SetPanelPageFactory(PANEL_FCG, [](QWidget* parent) { return std::make_unique<FcgModulePage>(parent); });
    }
    ~FcgPageInstaller() { SetPanelPageFactory(PANEL_FCG, {}); }
} g_fcgPageInstaller;

}  // namespace
