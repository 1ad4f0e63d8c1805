/*
 * Runs the ST review page: a heart-rate trend above three ST strips, a beat browser below them,
 * and an episode list with two buttons at the right. The child views read one shared copy of the
 * controller's results, m_data, so that copy is reloaded before they are filled, both on opening
 * and in UpdateWnd. A minute selected in a trend arrives as a window message and is passed on to
 * the trends, the browser and the list's plots. The scroll bar chooses which leads the three
 * strips show. OnInitDialog must run before the page can lay itself out, and DestroyWindow takes
 * the child views down while m_data still exists.
 */
#include <VelmoraEcgLab/CalSTDlg.h>

#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterTemplates/DlgStMain.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/StViewButtons.h>
#include <HolterTemplates/TrendDlg.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr COLORREF kCalSTBackground = RGB(245, 246, 250);
constexpr int kCalSTScrollWidth = 18;
constexpr int kCalSTTrendHeight = 115;
// The heart-rate trend is 115 pixels high, so the strips start 5 pixels below it; a change to one
// height needs the other changed too.
constexpr int kCalSTStripsTop = 120;
constexpr int kCalSTButtonHeight = 36;

}  // namespace

CCalSTDlg::CCalSTDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_CAL_ST, parent)
{
    SetBKColor(kCalSTBackground);
    // The bar may be absent from the template, so later uses test m_scroll for null.
    m_scroll = platform::ui::FindChildById<QScrollBar>(this, IDC_CAL_ST_SCROLL);
}

CCalSTDlg::~CCalSTDlg() { DestroyWindow(); }

CDlgHRTrendWave* CCalSTDlg::HRTrend() const { return m_pHRTrend; }
CDlgQrs* CCalSTDlg::Browser() const { return m_pQrs; }
CListdlg* CCalSTDlg::EpisodeList() const { return m_pList; }

// Answers null for an index outside 0 to 2, and also before OnInitDialog has made the strips, so
// callers test the result.
CTrendDlg* CCalSTDlg::Trend(int i) const { return i >= 0 && i < 3 ? m_trends[static_cast<size_t>(i)] : nullptr; }

CVelmoraBTN* CCalSTDlg::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

// Call it once per button: a second call would add a second connection, and one click would then
// run the action twice. Any id other than the print button's leads to the TIB list.
void CCalSTDlg::SetUpButton(int id)
{
    CVelmoraBTN* button = Button(id);
    if (button == nullptr)
        return;
    st_views::SkinStandardButton(button, static_cast<unsigned>(id));
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (id == IDC_CAL_ST_PRINT)
            OnPrintPreview();
        else
            OnTibList();
    });
}

void CCalSTDlg::OnInitDialog()
{
    // The copy is filled first because the views made below are given its address and load from it
    // while they are being set up.
    m_data.Reload();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();

    m_pHRTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
    m_pHRTrend->SetDataProvider(&m_data);
    m_pHRTrend->Create(IDD_HR_TREND, this);
    m_pHRTrend->IsHasMenu(false);
    m_pHRTrend->SetYRange(0, 240, 60);
    m_pHRTrend->SetBackGroundColor(kCalSTBackground);
    m_pHRTrend->InitData();
    for (int i = 0; i < 3; ++i) {
        auto* trend = new CTrendDlg(this);
        trend->SetDataProvider(&m_data);
        trend->SetLead(i);
        trend->OnInitDialog();
        m_trends[static_cast<size_t>(i)] = trend;
    }
    m_pQrs = new CDlgQrs(this);
    m_pQrs->SetDataProvider(&m_data);
    m_pQrs->m_nMode = 0;
    m_pQrs->m_bAutoPlayShown = false;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pList = new CListdlg(this);
    m_pList->SetDataProvider(&m_data);
    m_pList->OnInitDialog();

    controller->GetWaveInfo(m_wave);
    m_leads.clear();
    for (int i = 0; i < m_wave.LeadType; ++i)
        m_leads.push_back(i);
    // The bar's position is the first lead shown. With 12 leads the range is 0 to 9, and position
    // 9 shows leads 9, 10 and 11; with three leads or fewer the range is 0 to 0 and the bar is
    // hidden.
    const int visible = std::min(3, LeadCount());
    if (m_scroll != nullptr) {
        m_scroll->setRange(0, std::max(0, LeadCount() - visible));
        m_scroll->setValue(0);
        m_scroll->setSingleStep(1);
        m_scroll->setPageStep(1);
        const bool needed = LeadCount() > visible;
        m_scroll->setVisible(needed);
        // The enabled state also records that scrolling is needed, which OnQrsScreenMode reads
        // when it shows the bar again.
        m_scroll->setEnabled(needed);
        ConnectStLeadScroll(m_scroll, this, [this](int code, int position) { OnVScroll(code, position); });
    }
    // Fewer than three leads: the strips without a lead stay hidden.
    for (int i = 0; i < 3; ++i)
        m_trends[static_cast<size_t>(i)]->setVisible(i < LeadCount());

    // GetSTRst fills a plain array, so the vector gets its full size beforehand. The lower bound
    // of 0 matters because a negative count cast to size_t would ask for an enormous vector.
    m_minutes.assign(static_cast<size_t>(std::max(0, controller->GetSTRstNum())), classic::SSTResult{});
    if (!m_minutes.empty())
        controller->GetSTRst(m_minutes.data());
    CPatientManager::GetPatientInInstance()->GetPatientInfo(m_patient);
    m_nTimeLength = CPatientManager::GetPatientInInstance()->GetTimeLenth();
    SetUpButton(IDC_CAL_ST_TIB);
    SetUpButton(IDC_CAL_ST_PRINT);
    Layout();
}

void CCalSTDlg::Layout()
{
    // A resize can arrive before OnInitDialog has made the views or after DestroyWindow has
    // deleted them; nothing is placed then.
    if (m_pHRTrend == nullptr || m_pQrs == nullptr || m_pList == nullptr ||
        std::any_of(m_trends.begin(), m_trends.end(), [](const QPointer<CTrendDlg>& t) { return t == nullptr; }))
        return;
    const int left = 0, top = 0, right = width(), bottom = height();
    if (!m_bStandard) {
        m_pQrs->setGeometry(left, top, right - left, bottom - top);
        return;
    }
    const int w = right * 4 / 5;
    m_pHRTrend->setGeometry(left, top, w - left, kCalSTTrendHeight);
    // The strips take about half of the height below the trend. For a height of 1020, (1020 - 120)
    // / 6 - 5 gives 145, so they start at 120, 270 and 420, stripsBottom is 565 and the browser
    // starts at 570. In a very low window the value turns negative, hence the bounds of 0 on the
    // sizes.
    const int strip = (bottom - top - kCalSTStripsTop) / 6 - 5;
    int y = top + kCalSTStripsTop;
    for (int i = 0; i < 3; ++i) {
        m_trends[static_cast<size_t>(i)]->setGeometry(left, y, w - left, std::max(0, strip));
        y += strip + 5;
    }
    const int stripsBottom = top + kCalSTStripsTop + 3 * strip + 10;
    if (m_scroll != nullptr)
        m_scroll->setGeometry(w, top, kCalSTScrollWidth, std::max(0, stripsBottom - top));
    const int browserTop = stripsBottom + 5;
    m_pQrs->setGeometry(left, browserTop, w - left + kCalSTScrollWidth, std::max(0, bottom - browserTop));
    const int listLeft = w + kCalSTScrollWidth;
    m_pList->setGeometry(listLeft, top, std::max(0, right - listLeft), std::max(0, bottom - 45 - top));
    const int buttonLeft = w + 23;
    // For a width of 1500, w is 1200, the buttons start at 1223 and half is 123. The print button
    // then runs from 1356 to 1495, taking up what the integer division leaves over.
    const int half = (right - buttonLeft) / 2 - 15;
    if (CVelmoraBTN* tib = Button(IDC_CAL_ST_TIB))
        tib->setGeometry(buttonLeft, bottom - 41, std::max(0, half), kCalSTButtonHeight);
    if (CVelmoraBTN* print = Button(IDC_CAL_ST_PRINT)) {
        const int printLeft = buttonLeft + half + 10;
        print->setGeometry(printLeft, bottom - 41, std::max(0, right - 5 - printLeft), kCalSTButtonHeight);
    }
}

void CCalSTDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout();
}

// Only the value 1 means the standard layout; any other value hides everything but the browser.
// m_bStandard is set first because Layout, called at the end, chooses the geometry by it.
void CCalSTDlg::OnQrsScreenMode(int normal)
{
    m_bStandard = normal == 1;
    const bool show = m_bStandard;
    if (m_pHRTrend != nullptr)
        m_pHRTrend->setVisible(show);
    for (int i = 0; i < 3; ++i)
        if (CTrendDlg* trend = Trend(i))
            trend->setVisible(show && i < LeadCount());
    if (m_pList != nullptr)
        m_pList->setVisible(show);
    if (m_scroll != nullptr)
        m_scroll->setVisible(show && m_scroll->isEnabled());
    for (int id : {IDC_CAL_ST_TIB, IDC_CAL_ST_PRINT})
        if (CVelmoraBTN* button = Button(id))
            button->setVisible(show);
    Layout();
}

// The trends are given the minute as it comes, while the browser and the plots follow only if the
// minute has an ST record, since it is used as an index into m_minutes.
void CCalSTDlg::OnSelectMinute(int minute)
{
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->SetSelectedPos(minute, 2);
        m_pHRTrend->update();
    }
    for (int i = 0; i < 3; ++i)
        if (CTrendDlg* trend = Trend(i))
            trend->SetSelectedMinute(minute);
    const bool inRecords = minute >= 0 && minute < MinuteRecordCount();
    if (inRecords && m_pQrs != nullptr && m_pQrs->Wave() != nullptr) {
        const int r = m_minutes[static_cast<size_t>(minute)].nRPos;
        m_pQrs->Wave()->JumpToPos(r, false);
        m_pQrs->m_nPosition = r;
    }
    CFileCtrlEx::GetInstance()->GetHR(m_minuteRates);
    // The episode list's plots show the minute's ST complexes.
    if (inRecords && m_pList != nullptr) {
        m_pList->DrawFrontalPlot(minute);
        m_pList->DrawHorizontalPlot(minute);
    }
}

// Line and page steps both move by one lead and stop at the ends: with 12 leads, a step down from
// 9 stays at 9. Codes not listed keep the bar's present value, which is then applied again.
void CCalSTDlg::OnVScroll(int code, int position)
{
    if (m_scroll == nullptr)
        return;
    // The last position shows the last three leads (never beyond the recording's leads).
    const int last = std::max(0, LeadCount() - 3);
    int now = m_scroll->value();
    switch (code) {
    case ST_SB_LINEDOWN:
    case ST_SB_PAGEDOWN: now = std::min(last, now + 1); break;
    case ST_SB_LINEUP:
    case ST_SB_PAGEUP: now = std::max(0, now - 1); break;
    case ST_SB_THUMBPOSITION: now = std::clamp(position, 0, last); break;
    default: break;
    }
    {
        // Signals stay blocked while the bar is set, so that this correction does not come back as
        // another scroll notification.
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(now);
        m_scroll->setSliderPosition(now);
    }
    for (int i = 0; i < 3; ++i)
        if (CTrendDlg* trend = Trend(i))
            trend->SetLead(now + i);
}

void CCalSTDlg::OnPrintPreview()
{
    // The report's pages read the older controller through the older build's accessor.
    report_data::SetAccessor(classic::CDataManager::GetInstance());
    auto* frame = new CPrintFrame();
    if (frame->CreateFrame(this) == 0)
        return;  // no printer: the frame has told the user and goes
    frame->DoPrintView();
}

void CCalSTDlg::OnTibList()
{
    // The dialog is a local object and the parent of the list, so the list is destroyed with it
    // when the modal run is over. It is made with template number 0, and its size and the list's
    // place below the title bar are set by hand.
    CVelmoraModalBaseDlg dialog(0, this);
    dialog.setObjectName(QStringLiteral("calStTibDialog"));
    dialog.resize(720, 560);
    auto* list = new CDlgSTTIBList(&dialog);
    list->setObjectName(QStringLiteral("calStTibList"));
    list->SetDataProvider(&m_data);
    list->OnInitDialog();
    list->setGeometry(0, VELMORA_TITLE_HEIGHT, dialog.width(), dialog.height() - VELMORA_TITLE_HEIGHT);
    dialog.DoModal();
}

// Does nothing and answers false unless the controller has marked this page as out of date. The
// views keep the provider they were given at opening, so reloading m_data and having them read it
// again is enough.
bool CCalSTDlg::UpdateWnd()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    if (controller->GetWndState(static_cast<classic::EUpdateWnd>(kCalSTWndState)) == 0)
        return false;
    m_data.Reload();
    m_minutes.assign(static_cast<size_t>(std::max(0, controller->GetSTRstNum())), classic::SSTResult{});
    if (!m_minutes.empty())
        controller->GetSTRst(m_minutes.data());
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->InitData();
        m_pHRTrend->UpdateWnd();
    }
    for (int i = 0; i < 3; ++i)
        if (CTrendDlg* trend = Trend(i)) {
            trend->Init();
            trend->update();
        }
    if (m_pList != nullptr) {
        m_pList->FillList();
        m_pList->update();
    }
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->ReloadFromFile();
    // The mark is cleared last, once the copies and views have been renewed, so the next call
    // returns early until the controller sets it again.
    controller->SetWndState(static_cast<classic::EUpdateWnd>(kCalSTWndState), 0);
    return true;
}

bool CCalSTDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case holter_review::WM_HOLTER_QRS_SCREEN_MODE:
        OnQrsScreenMode(static_cast<int>(wParam));
        result = 0;
        return true;
    case holter_review::WM_HOLTER_HRTREND_SELECT:
    case WM_HOLTER_ST_TREND_SELECT:
        // Both kinds of trend send the minute in lParam, so a choice in either one moves the other
        // as well.
        OnSelectMinute(static_cast<int>(lParam));
        result = 0;
        return true;
    case WM_HOLTER_PRINT_PAGE:
        // The message carries its device context and print record as pointers, which the sender
        // must keep valid until the call returns. Without a report object nothing is printed, yet
        // the message still counts as handled.
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintSTReport(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam), 1);
        result = 0;
        return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

// The views hold the address of m_data, a member that is destroyed before the base class would
// delete its child widgets, so they are deleted here first. The guarded pointers become null on
// deletion, which makes a repeated call harmless.
void CCalSTDlg::DestroyWindow()
{
    m_minutes.clear();
    delete m_pQrs.data();
    delete m_pHRTrend.data();
    delete m_pList.data();
    for (QPointer<CTrendDlg>& trend : m_trends)
        delete trend.data();
}
