/*
 * Lays out and links the parts of the QT page: a heart-rate trend on top, three QT strips below it
 * and an ECG browser at the bottom. CreateSubWnd loads the shared QT data and builds the children,
 * and Layout places them once all exist. A minute picked in the trend or a strip comes in as a
 * window message; OnSelectMinute passes it to the other charts and moves the browser to the
 * matching record. The browser can also ask for the whole page, which hides the charts until it
 * switches back.
 */
#include <HolterTemplates/DlgQTMainWnd.h>

#include <HolterTemplates/QtData.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>

#include <QResizeEvent>

using holter_review::WM_HOLTER_HRTREND_SELECT;
using holter_review::WM_HOLTER_QRS_SCREEN_MODE;
using holter_review::WM_HOLTER_QT_SELECT;

namespace {

constexpr int kTrendHeight = 115;
constexpr int kStripsTop = 120;

}  // namespace

CDlgQTMainWnd::CDlgQTMainWnd(QWidget* parent) : CQrsPanelHost(IDD_QT_MAIN, parent)
{
    SetBKColor(kQtPageBackground);
}

CDlgQTMainWnd::~CDlgQTMainWnd() { DestroyWindow(); }

void CDlgQTMainWnd::OnInitDialog() { CreateSubWnd(); }

void CDlgQTMainWnd::CreateSubWnd()
{
    // The trend is the first child made, so its presence shows that the page has already been
    // built.
    if (m_pTrend != nullptr)
        return;
    IQtData* data = QtData();
    // Loaded before any child is created, so that they start from current data.
    data->Reload();
    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
    if (IHolterViewData* view = data->ViewData())
        m_pTrend->SetDataProvider(view);
    m_pTrend->SetBackGroundColor(kQtPageBackground);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->show();
    for (int kind = 1; kind <= 3; ++kind) {
        auto* wave = new CDlgQTWave(this);
        wave->SetBackGroundColor(kQtPageBackground);
        wave->SetKind(kind);
        wave->Create(IDD_QT_WAVE, this);
        wave->show();
        // Kinds run from 1 to 3 and the array from 0, here as in Wave.
        m_waves[static_cast<size_t>(kind - 1)] = wave;
    }
    m_pQrs = new CDlgQrs(this);
    if (IHolterViewData* view = data->ViewData())
        m_pQrs->SetDataProvider(view);
    // The navigation buttons of the browser are not part of this page.
    m_pQrs->m_bAutoPlayShown = false;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pQrs->show();
    Layout();
}

CDlgQTWave* CDlgQTMainWnd::Wave(int kind) const
{
    return kind >= 1 && kind <= 3 ? m_waves[static_cast<size_t>(kind - 1)].data() : nullptr;
}

void CDlgQTMainWnd::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout();
}

// Divides the upper three fifths among trend and strips. With a height of 1000 each strip gets
// (600 - 120) / 3 = 160, so they start at 120, 280 and 440 and are 155 high with a gap of 5; the
// browser takes 600 to 1000.
void CDlgQTMainWnd::Layout()
{
    // A resize can arrive before all children exist.
    if (m_pTrend == nullptr || m_pQrs == nullptr || Wave(1) == nullptr || Wave(2) == nullptr || Wave(3) == nullptr)
        return;
    const int w = width();
    const int h = height();
    const int s = (3 * h / 5 - kStripsTop) / 3;
    m_pTrend->setGeometry(0, 0, w, kTrendHeight);
    // On a very low page the step falls below 5 or even below zero, so heights are held at zero or
    // more.
    for (int i = 0; i < 3; ++i)
        m_waves[static_cast<size_t>(i)]->setGeometry(0, kStripsTop + i * s, w, std::max(0, s - 5));
    const int browserTop = kStripsTop + 3 * s;
    m_pQrs->setGeometry(0, browserTop, w, std::max(0, h - browserTop));
}

void CDlgQTMainWnd::UpdateWnd()
{
    // Comes first, so that the children below do not load from the old data.
    QtData()->Reload();
    for (const auto& wave : m_waves)
        if (wave != nullptr) {
            wave->LoadPoints();
            wave->update();
        }
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->ReloadFromFile();
}

// Source 0 stands for the trend and 1 to 3 for the strip of that kind. The sender is left out when
// the marker is passed on: a pick in strip 2 updates the trend and strips 1 and 3.
void CDlgQTMainWnd::OnSelectMinute(uintptr_t source, int minute)
{
    if (source == 0) {
        for (const auto& wave : m_waves)
            if (wave != nullptr)
                wave->SetSelectedMinute(minute);
    } else if (source >= 1 && source <= 3) {
        if (m_pTrend != nullptr)
            m_pTrend->SetSelectedPos(minute, 2);
        for (int kind = 1; kind <= 3; ++kind)
            if (static_cast<uintptr_t>(kind) != source && Wave(kind) != nullptr)
                Wave(kind)->SetSelectedMinute(minute);
    }
    // Fetched anew for each pick instead of relying on the pointer from the last one. The minute
    // serves as index into this list; outside it the markers have moved but the browser stays
    // where it is.
    m_pMinHR = ViewDataOrEngine(QtData()->ViewData())->GetMinHRInfo();
    if (m_pMinHR == nullptr || minute < 0 || minute >= m_pMinHR->GetSize())
        return;
    SHRInfo* record = nullptr;
    if (!m_pMinHR->GetAt(minute, nullptr, &record) || record == nullptr)
        return;
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr) {
        m_pQrs->Wave()->JumpToPos(record->Position, false);
        m_pQrs->m_nPosition = record->Position;
    }
}

void CDlgQTMainWnd::OnQrsScreenMode(uintptr_t normal)
{
    if (m_pQrs == nullptr)
        return;
    // Nonzero restores the shared page; zero gives the browser the full area.
    const bool shown = normal != 0;
    if (m_pTrend != nullptr)
        m_pTrend->setVisible(shown);
    for (const auto& wave : m_waves)
        if (wave != nullptr)
            wave->setVisible(shown);
    if (shown) {
        const int top = 3 * height() / 5 + 5;
        m_pQrs->setGeometry(0, top, width(), std::max(0, height() - top));
    } else {
        m_pQrs->setGeometry(0, 0, width(), height());
    }
}

bool CDlgQTMainWnd::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_QT_SELECT:
    case WM_HOLTER_HRTREND_SELECT:
        // Both messages carry their source in wParam, so one handler can serve trend and strips.
        OnSelectMinute(wParam, static_cast<int>(lParam));
        result = 0;
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:
        OnQrsScreenMode(wParam);
        result = 0;
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CDlgQTMainWnd::DestroyWindow()
{
    // Runs once, whether called directly or by the destructor.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    for (auto& wave : m_waves)
        delete wave.data();
    delete m_pTrend.data();
    delete m_pQrs.data();
    // Only dropped, not deleted, because the list belongs to the data provider.
    m_pMinHR = nullptr;
}
