/*
 * Runs the ST page: tab buttons above a list tab (0), two trend tabs (1 and 2) and a second list
 * tab (3), with one wave browser shared by tabs 0 to 2. OnInitDialog comes first, as it prepares
 * the leads, minute data and lead bar; CreateSubWnd then opens tab 0, and ShowTab builds what
 * another tab lacks when it is opened and keeps it. A minute or episode picked in a child returns
 * by message or callback, marks the existing trends and moves the browser. The last part registers
 * the page with the module panel.
 */
#include <HolterTemplates/DlgStMain.h>

#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/TrendDlg.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

using holter_ui::Text;

namespace {

constexpr int kTabTop = 55;
// Leaves 10 pixels under the heart rate trend: kTabTop 55 + kHRTrendHeight 120 + 10 = 185. Change
// the three together.
constexpr int kTrendTop = 185;
constexpr int kStMainScrollWidth = 18;
constexpr int kHRTrendHeight = 120;

}  // namespace

// Translates the bar's Qt signals into ST_SB codes. The position counts only for
// ST_SB_THUMBPOSITION; steps pass 0. A drag is reported once, on release, because the slider move
// action falls into the default branch.
void ConnectStLeadScroll(QScrollBar* bar, QObject* context, std::function<void(int code, int position)> onScroll)
{
    if (bar == nullptr)
        return;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, context, [onScroll](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: onScroll(ST_SB_LINEUP, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: onScroll(ST_SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: onScroll(ST_SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: onScroll(ST_SB_PAGEDOWN, 0); break;
        default: break;
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, context,
                     [bar, onScroll] { onScroll(ST_SB_THUMBPOSITION, bar->sliderPosition()); });
}

CDlgStMain::CDlgStMain(QWidget* parent) : CVelmoraBaseWnd(IDD_ST_PAGE, parent)
{
    m_scroll = platform::ui::FindChildById<QScrollBar>(this, IDC_ST_LEAD_SCROLL);
}

CDlgStMain::~CDlgStMain() { DestroyWindow(); }

CListdlg* CDlgStMain::EpisodeList() const { return m_pList; }
CDlgSTTIBList* CDlgStMain::TibList() const { return m_pTib; }
CDlgHRTrendWave* CDlgStMain::HRTrend() const { return m_pHRTrend; }
CDlgQrs* CDlgStMain::Browser() const { return m_pQrs; }

CVelmoraBTN* CDlgStMain::TabButton(int tab) const
{
    // The tab buttons must have consecutive control ids starting at IDC_ST_TAB_FIRST.
    return tab >= 0 && tab < kStTabCount ? platform::ui::FindChildById<CVelmoraBTN>(this, IDC_ST_TAB_FIRST + tab) : nullptr;
}

// Only tabs 1 and 2 have trends, stored in rows 0 and 1. Any other index gives null, as does a
// trend that has not been built yet, so callers loop over both tabs and test the result.
CTrendDlg* CDlgStMain::Trend(int tab, int i) const
{
    if (tab < 1 || tab > 2 || i < 0 || i > 2)
        return nullptr;
    return m_trends[static_cast<size_t>(tab - 1)][static_cast<size_t>(i)];
}

void CDlgStMain::OnInitDialog()
{
    for (int tab = 0; tab < kStTabCount; ++tab) {
        SetTabButtonLook(tab, false);
        if (CVelmoraBTN* button = TabButton(tab)) {
            // The caption's text id is the same number as the button's control id.
            button->SetText(Text(static_cast<unsigned>(IDC_ST_TAB_FIRST + tab)));
            connect(button, &QAbstractButton::clicked, this, [this, tab] { ShowTab(tab); });
        }
    }
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    m_leads.clear();
    for (int i = 0; i < wave.LeadType; ++i)
        m_leads.push_back(i);
    m_pMinHR = CHolterDataManager::GetInstance()->GetMinHRInfo();
    m_nMinuteCount = m_pMinHR != nullptr ? m_pMinHR->GetSize() : 0;
    // At most three leads are visible at once. With 12 leads the bar runs from 0 to 9; with 2
    // leads m_nVisible is 2, the range is 0 to 0 and the third trend stays hidden.
    m_nVisible = LeadCount() >= 4 ? 3 : LeadCount();
    if (m_scroll != nullptr) {
        m_scroll->hide();
        m_scroll->setRange(0, std::max(0, LeadCount() - m_nVisible));
        m_scroll->setValue(0);
        m_scroll->setSingleStep(1);
        m_scroll->setPageStep(1);
        // All leads visible: the bar stays hidden and disabled.
        m_scroll->setEnabled(LeadCount() > m_nVisible);
        ConnectStLeadScroll(m_scroll, this, [this](int code, int position) { OnVScroll(code, position); });
    }
}

// A selected tab uses button_2.bmp for all four states, so its background stays the same whatever
// the button's state; an unselected one has a bitmap for each state, fangpu_0.bmp to fangpu_3.bmp.
void CDlgStMain::SetTabButtonLook(int tab, bool selected)
{
    CVelmoraBTN* button = TabButton(tab);
    if (button == nullptr)
        return;
    button->SetFontSize(10, 600, holterwidgets::ReviewFace());
    button->SetStyle(2);
    button->SetBmpFormat(4, 4);
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state,
                          selected ? QStringLiteral("button_%1.bmp").arg(2) : QStringLiteral("fangpu_%1.bmp").arg(state),
                          VELMORA_BMP_BACKGROUND);
    const bool whiteCaption = selected && CEnvSingleton::Instance()->GetSoftWareTheme() == static_cast<ETheme>(1);
    button->SetSelectButton(whiteCaption ? 1 : 0);
    button->update();
}

// ---- tabs ----

void CDlgStMain::MakeBrowser()
{
    // Tabs 0, 1 and 2 share this browser, so whichever of them is opened first creates it and
    // later calls leave it alone.
    if (m_pQrs != nullptr)
        return;
    m_pQrs = new CDlgQrs(this);
    m_pQrs->m_nMode = 0;
    m_pQrs->m_bAutoPlayShown = false;
    m_pQrs->Create(IDD_QRS_PANEL, this);
}

void CDlgStMain::CreateSubWnd()
{
    // A second call does nothing once the list or the browser exists. Tab 0 is built here directly
    // because there is no earlier tab for ShowTab to hide.
    if (m_pList != nullptr || m_pQrs != nullptr)
        return;
    SetTabButtonLook(0, true);
    m_pList = new CListdlg(this);
    m_pList->onShowEpisode = [this](int minute, int r) { OnShowEpisode(minute, r); };
    m_pList->OnInitDialog();
    MakeBrowser();
    m_nCurTab = 0;
    PlaceTab(0);
    m_pList->show();
    m_pQrs->show();
}

// Accepts only tab 1 or 2, since tab - 1 indexes m_trends unchecked. The heart rate trend is
// shared by both tabs, while each tab has its own three trends. Existing widgets are kept.
void CDlgStMain::MakeTrends(int tab)
{
    auto& trends = m_trends[static_cast<size_t>(tab - 1)];
    if (m_pHRTrend == nullptr) {
        m_pHRTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
        m_pHRTrend->Create(IDD_HR_TREND, this);
        m_pHRTrend->SetYRange(0, 240, 60);
        m_pHRTrend->IsHasMenu(false);
        m_pHRTrend->SetBackGroundColor(0xFAF6F5);
        m_pHRTrend->InitData();
    }
    // Starting at the bar's position makes a tab opened later show the same leads as the one
    // already scrolled.
    const int first = m_scroll != nullptr ? m_scroll->value() : 0;
    for (int i = 0; i < 3; ++i) {
        if (trends[static_cast<size_t>(i)] != nullptr)
            continue;
        auto* trend = new CTrendDlg(this);
        trend->SetSeries(tab - 1);
        // The clamp keeps the lead index valid when there are fewer than three leads: with 2 leads
        // the trends get leads 0, 1 and 1, and the last one is hidden through stShown.
        trend->SetLead(std::min(first + i, std::max(0, LeadCount() - 1)));
        trend->OnInitDialog();
        // Fewer than three leads: the missing trends stay hidden.
        trend->setProperty("stShown", i < m_nVisible);
        trends[static_cast<size_t>(i)] = trend;
    }
}

void CDlgStMain::PlaceBrowser()
{
    if (m_pQrs == nullptr)
        return;
    // Enlarged, the browser covers the whole page. Otherwise it takes the lower two fifths less a
    // 5 pixel gap: at height 1000 it starts at 605 and is 395 high. The + 1 is needed because
    // QRect::bottom() is the last row inside the rectangle.
    const QRect client = rect();
    if (m_bEnlarged) {
        m_pQrs->setGeometry(client);
        return;
    }
    const int top = client.height() * 3 / 5 + 5;
    m_pQrs->setGeometry(client.left(), top, client.width(), std::max(0, client.bottom() + 1 - top));
}

// Sets geometry only and leaves visibility alone. Children not yet built are skipped, and heights
// are held at 0 or more for very small windows.
void CDlgStMain::PlaceTab(int tab)
{
    const QRect client = rect();
    const int h = client.height();
    switch (tab) {
    case 0:
        if (m_pList != nullptr)
            m_pList->setGeometry(client.left(), client.top() + kTabTop, client.width(), std::max(0, h * 3 / 5 - kTabTop));
        PlaceBrowser();
        break;
    case 1:
    case 2: {
        if (m_pHRTrend != nullptr)
            m_pHRTrend->setGeometry(client.left(), client.top() + kTabTop, client.width(), kHRTrendHeight);
        // At height 1000 the band is 390 pixels, so the trends start 130 apart, at 185, 315 and
        // 445, and each is 125 high. The lead bar runs the full band on the right.
        const int band = std::max(0, h * 2 / 5 - 10);
        if (m_scroll != nullptr)
            m_scroll->setGeometry(client.right() + 1 - kStMainScrollWidth, client.top() + kTrendTop, kStMainScrollWidth, band);
        const int each = std::max(0, band / 3 - 5);
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i))
                trend->setGeometry(client.left(), client.top() + kTrendTop + i * (band / 3),
                                   std::max(0, client.width() - kStMainScrollWidth), each);
        PlaceBrowser();
        break;
    }
    case 3:
        if (m_pTib != nullptr)
            m_pTib->setGeometry(client.left(), client.top() + kTabTop, client.width(), std::max(0, h - kTabTop));
        break;
    default: break;
    }
}

// Also hides the shared browser and heart rate trend, even when the next tab uses them; ShowTab
// shows them again.
void CDlgStMain::HideTab(int tab)
{
    switch (tab) {
    case 0:
        if (m_pList != nullptr)
            m_pList->hide();
        if (m_pQrs != nullptr)
            m_pQrs->hide();
        break;
    case 1:
    case 2:
        if (m_pQrs != nullptr)
            m_pQrs->hide();
        if (m_pHRTrend != nullptr)
            m_pHRTrend->hide();
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i))
                trend->hide();
        if (m_scroll != nullptr)
            m_scroll->hide();
        break;
    case 3:
        if (m_pTib != nullptr)
            m_pTib->hide();
        break;
    default: break;
    }
    SetTabButtonLook(tab, false);
}

// The order matters: HideTab needs the old m_nCurTab, while ShowCurrentTab works on the new one,
// so the index changes between them, after the missing widgets have been built. Choosing the
// current tab again or an index out of range changes nothing.
void CDlgStMain::ShowTab(int tab)
{
    if (tab == m_nCurTab || tab < 0 || tab >= kStTabCount)
        return;
    HideTab(m_nCurTab);
    switch (tab) {
    case 0:
        if (m_pList == nullptr) {
            m_pList = new CListdlg(this);
            m_pList->onShowEpisode = [this](int minute, int r) { OnShowEpisode(minute, r); };
            m_pList->OnInitDialog();
        }
        MakeBrowser();
        break;
    case 1:
    case 2:
        MakeTrends(tab);
        MakeBrowser();
        break;
    case 3:
        if (m_pTib == nullptr) {
            m_pTib = new CDlgSTTIBList(this);
            m_pTib->OnInitDialog();
        }
        break;
    default: break;
    }
    m_nCurTab = tab;
    PlaceTab(tab);
    ShowCurrentTab(true);
    // ShowCurrentTab leaves the browser out, so it has to be shown here. Tab 3 has none.
    if (tab != 3 && m_pQrs != nullptr)
        m_pQrs->show();
    SetTabButtonLook(tab, true);
}

// Leaves the browser alone on purpose of its callers: OnQrsScreenMode hides everything else on the
// tab while the browser stays in view.
void CDlgStMain::ShowCurrentTab(bool show)
{
    const auto set = [show](QWidget* w) {
        if (w != nullptr)
            w->setVisible(show);
    };
    switch (m_nCurTab) {
    case 0: set(m_pList); break;
    case 1:
    case 2:
        set(m_pHRTrend);
        // Showing a tab must not reveal the trends that have no lead of their own, hence the test
        // of stShown.
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(m_nCurTab, i))
                trend->setVisible(show && trend->property("stShown").toBool());
        // The lead bar shows only when there are more leads than trends.
        if (m_scroll != nullptr)
            m_scroll->setVisible(show && m_scroll->isEnabled());
        break;
    case 3: set(m_pTib); break;
    default: break;
    }
}

void CDlgStMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Only the current tab is laid out; the others get their geometry from PlaceTab when ShowTab
    // opens them.
    PlaceTab(m_nCurTab);
}

// ---- leads ----

void CDlgStMain::OnVScroll(int code, int position)
{
    if (m_scroll == nullptr)
        return;
    const int last = std::max(0, LeadCount() - m_nVisible);
    // For the step codes this is still the old position, because Qt emits actionTriggered before
    // it updates the value. Page and line codes both move by one lead, and the ends are clamped.
    int now = m_scroll->value();
    switch (code) {
    case ST_SB_LINEUP:
    case ST_SB_PAGEUP: now = std::max(0, now - 1); break;
    case ST_SB_LINEDOWN:
    case ST_SB_PAGEDOWN: now = std::min(last, now + 1); break;
    case ST_SB_THUMBPOSITION: now = std::clamp(position, 0, last); break;
    default: break;
    }
    {
        // Moves the bar without emitting its signals. Value and slider position must agree,
        // because Qt takes the slider position as the new value once actionTriggered returns.
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(now);
        m_scroll->setSliderPosition(now);
    }
    ScrollTrends(now);
}

// Moves both trend tabs, so they show the same leads after a switch. OnVScroll limits the
// position: with 12 leads it is at most 9, which gives leads 9, 10 and 11.
void CDlgStMain::ScrollTrends(int position)
{
    for (int tab = 1; tab <= 2; ++tab)
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i))
                trend->SetLead(position + i);
}

// ---- minutes ----

void CDlgStMain::JumpBrowser(int r)
{
    // The browser may not exist yet, for the list is created before it and can already hold the
    // episode callback.
    if (m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    m_pQrs->Wave()->JumpToPos(r, false);
    m_pQrs->m_nPosition = r;
}

// Marks the minute in the heart rate trend and in the trends of both tabs, then moves the browser
// to the position in that minute's record and redraws the list's two plots. Returns 1 on success
// and 0 when the minute has no record; the marks have been set by then.
int CDlgStMain::OnSelectMinute(int minute)
{
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->SetSelectedPos(minute, 2);
        m_pHRTrend->update();
    }
    for (int tab = 1; tab <= 2; ++tab)
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i))
                trend->SetSelectedMinute(minute);
    SHRInfo* record = nullptr;
    if (m_pMinHR == nullptr || minute < 0 || minute >= m_pMinHR->GetSize() ||
        !m_pMinHR->GetAt(minute, nullptr, &record) || record == nullptr)
        return 0;
    JumpBrowser(record->Position);
    if (minute < m_nMinuteCount && m_pList != nullptr) {
        m_pList->DrawFrontalPlot(minute);
        m_pList->DrawHorizontalPlot(minute);
    }
    return 1;
}

// Unlike OnSelectMinute, this takes the browser position from the caller, so the browser lands on
// the episode itself and no minute record is looked up. The plots are not redrawn here.
void CDlgStMain::OnShowEpisode(int minute, int r)
{
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->SetSelectedPos(minute, 2);
        m_pHRTrend->update();
    }
    for (int tab = 1; tab <= 2; ++tab)
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i))
                trend->SetSelectedMinute(minute);
    JumpBrowser(r);
}

void CDlgStMain::OnQrsScreenMode(int normal)
{
    // A value of 0 means enlarged. The tab buttons and the current tab's other widgets then give
    // way to the browser, and a nonzero value brings them back.
    m_bEnlarged = normal == 0;
    for (int tab = 0; tab < kStTabCount; ++tab)
        if (CVelmoraBTN* button = TabButton(tab))
            button->setVisible(!m_bEnlarged);
    if (m_nCurTab == 3)
        return;
    ShowCurrentTab(!m_bEnlarged);
    PlaceBrowser();
}

// ---- refresh ----

void CDlgStMain::UpdateWnd()
{
    // Fetched again before the children reload, so that OnSelectMinute reads its records from the
    // current minute data. Tabs that have not been opened have nothing to refresh.
    m_pMinHR = CHolterDataManager::GetInstance()->GetMinHRInfo();
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->InitData();
        m_pHRTrend->update();
    }
    for (int tab = 1; tab <= 2; ++tab)
        for (int i = 0; i < 3; ++i)
            if (CTrendDlg* trend = Trend(tab, i)) {
                trend->Init();
                trend->update();
            }
    if (m_pList != nullptr) {
        m_pList->FillList();
        m_pList->update();
    }
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->ReloadFromFile();
    if (m_pTib != nullptr)
        m_pTib->FillList();
}

// ---- messages ----

bool CDlgStMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case holter_review::WM_HOLTER_HRTREND_SELECT:
    case WM_HOLTER_ST_TREND_SELECT:
        // Both kinds of trend report the picked minute in lParam and take the same path, so a pick
        // in one also marks the others.
        result = OnSelectMinute(static_cast<int>(lParam));
        return true;
    case holter_review::WM_HOLTER_QRS_SCREEN_MODE:
        OnQrsScreenMode(static_cast<int>(wParam));
        result = 0;
        return true;
    case WM_HOLTER_PRINT_PAGE:
        // Here wParam carries the device context and lParam the print info, both as pointers. The
        // message counts as handled even when the factory returns no report object.
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintSTReport(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam), 1);
        result = 0;
        return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CDlgStMain::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    if (m_pQrs != nullptr) {
        // The settings are loaded before they are applied, each time the page is shown, so the
        // browser picks up the stored speed and gain again.
        m_pQrs->LoadShowSpeedAndGain();
        m_pQrs->ApplyShowSpeedAndGain();
    }
}

void CDlgStMain::hideEvent(QHideEvent* event)
{
    // The browser closes its own open pop-up dialog when it is hidden with the page.
    CVelmoraBaseWnd::hideEvent(event);
}

// Deletes the children explicitly while this object's members still exist; Qt's own child cleanup
// would run only later, in the base class destructor.
void CDlgStMain::DestroyWindow()
{
    delete m_pTib.data();
    delete m_pQrs.data();
    delete m_pHRTrend.data();
    delete m_pList.data();
    for (auto& trends : m_trends)
        for (auto& trend : trends)
            delete trend.data();
}

// ---- the page of the analysis-module panel ----

namespace {

class StModulePage final : public IModulePage {
public:
    // Running OnInitDialog here guarantees that the leads and minute data are ready before the
    // panel can call SetUp.
    explicit StModulePage(QWidget* parent) : m_page(new CDlgStMain(parent)) { m_page->OnInitDialog(); }
    // If the parent widget has already deleted the page, the QPointer is null and this delete does
    // nothing.
    ~StModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override { m_page->CreateSubWnd(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }

private:
    QPointer<CDlgStMain> m_page;
};

// Installed while this library is loaded.
struct StPageInstaller {
    StPageInstaller()
    {
        SetPanelPageFactory(PANEL_ST, [](QWidget* parent) { return std::make_unique<StModulePage>(parent); });
    }
    // Puts an empty factory in place of the lambda, whose code is gone once the library is
    // unloaded.
    ~StPageInstaller() { SetPanelPageFactory(PANEL_ST, {}); }
} g_stPageInstaller;

}  // namespace
