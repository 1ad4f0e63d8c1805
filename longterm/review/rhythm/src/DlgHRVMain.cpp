/*
 * Runs the HRV page: a heart rate trend on top, one of six sub-pages below it and a row of buttons
 * that switches between them. Sub-pages are made when first shown and afterwards only hidden, and
 * m_nCurPage decides which one is refreshed and printed. A minute picked in the trend sets
 * m_nSegment, which goes to the three sub-pages that show a single segment. CreateSubWnd has to
 * run first, because it records the page rectangle from which sub-pages are placed. The time
 * domain and whole recording sub-pages are implemented here too.
 */
#include <HolterRhythm/DlgHRVMain.h>
#include <HolterRhythm/PagePrintPreview.h>

#include "RhythmDrawing.h"

#include <HolterRhythm/DlgHRVNolineMain.h>
#include <HolterRhythm/DlgHRVPSDWave.h>
#include <HolterRhythm/DlgHRVPSDWave3D.h>
#include <HolterRhythm/DlgHRVRPA.h>
#include <HolterRhythm/DlgHRVRstList.h>
#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/DlgNNIntervalHistogram.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>

#include <algorithm>
#include <functional>

using platform::ui::FindChildById;
using rhythm::Text;

namespace {

// Sent by the panel to build the page when it was not built yet.
constexpr uint32_t kMsgCreateSubWnd = 1024 + 118;
// Width of the values column of the two-graph sub-pages.
constexpr int kValueColumn = 300;
// Plot kinds: RR intervals and successive RR differences of all beat classes.
constexpr int kHRVMainAllIntervals = -1;
constexpr int kHRVMainAllDifferences = 4;

constexpr COLORREF kConstructionColour = RGB(211, 219, 226);

struct SSubPageRow {
    int buttonId;
    bool belowTrend;  // else the whole height
    bool landscape;
};
// Indexed by the HRV_SUB_ values, so the rows must keep their order. The rows with belowTrend set
// are the ones ShowsOneSegment accepts, and the trend is visible only with those.
const SSubPageRow kSubPages[kHrvSubPageCount] = {
    {IDC_HRV_TIME_DOMAIN, true, false},   {IDC_HRV_FREQUENCY_DOMAIN, true, false},
    {IDC_HRV_NONLINEAR, true, false},     {IDC_HRV_3D, false, true},
    {IDC_HRV_LIST_BUTTON, false, true},  {IDC_HRV_WHOLE_RECORDING, false, false},
};

// The button row: control, left offset and width (the print button ends no further right than
// 15 pixels before the right edge).
struct SButtonPlace {
    int id;
    int left;
    int width;
};
// Each left offset is the previous left plus its width plus a gap of 15, for example 450 + 150 +
// 15 = 615. Widening one button means moving those after it.
constexpr SButtonPlace kButtonRow[] = {
    {IDC_HRV_TIME_DOMAIN, 15, 130}, {IDC_HRV_FREQUENCY_DOMAIN, 160, 130}, {IDC_HRV_NONLINEAR, 305, 130},
    {IDC_HRV_WHOLE_RECORDING, 450, 150}, {IDC_HRV_LIST_BUTTON, 615, 130}, {IDC_HRV_3D, 760, 150},
    {IDC_HRV_PRINT, 925, 130},
};
// With its top 62 above the bottom edge, a 48-pixel button leaves 14 pixels below it, and the line
// at 90 runs 28 above the row.
constexpr int kHRVMainButtonHeight = 48;
constexpr int kButtonTop = 62;  // above the bottom
constexpr int kLineTop = 90;    // above the bottom

// Works as a range test, so the time domain, frequency domain and nonlinear values have to stay
// next to each other.
bool ShowsOneSegment(int index) { return index >= HRV_SUB_TIME_DOMAIN && index <= HRV_SUB_NONLINEAR; }

// Places the two graphs at the left and the values panel in the right column of `page`, all over
// its height, before they are made (they lay out their own children from their size).
void PlaceThreeColumns(QWidget* page, QWidget* left, QWidget* middle, QWidget* right)
{
    const int w = page->width(), h = page->height();
    // The graphs share what the values column leaves, and the middle one takes the odd pixel: a
    // page 1201 wide gives 450, 451 and 300.
    const int m = (w - kValueColumn) / 2;
    left->setGeometry(0, 0, m, h);
    middle->setGeometry(m, 0, std::max(0, w - kValueColumn - m), h);
    right->setGeometry(std::max(0, w - kValueColumn), 0, std::min(w, kValueColumn), h);
}

// Makes the three views of a two-graphs-and-values sub-page: placed before `create` makes them
// children of `page` (they build their own children from their size), placed again and shown.
void BuildThreeColumns(QWidget* page, QWidget* left, QWidget* middle, QWidget* right,
                       const std::function<void()>& create)
{
    PlaceThreeColumns(page, left, middle, right);
    create();
    PlaceThreeColumns(page, left, middle, right);
    for (QWidget* view : {left, middle, right})
        view->show();
}

}  // namespace

// ---- time domain ----

CDlgHRVTimeDomainMain::CDlgHRVTimeDomainMain() : CHrvView(IDD_HRV_TIME_DOMAIN) {}

CDlgHRVTimeDomainMain::~CDlgHRVTimeDomainMain() { DestroyWindow(); }

void CDlgHRVTimeDomainMain::OnCreate() { CreateSubWnd(); }

void CDlgHRVTimeDomainMain::CreateSubWnd()
{
    // The first histogram also serves as the mark that the page was built.
    if (m_intervals != nullptr)
        return;
    const auto histogram = [](int kind) {
        auto view = std::make_unique<CDlgNNIntervalHistogram>();
        view->m_nKind = kind;
        view->m_nPeriod = 0;
        view->m_nShortTerm = 1;
        return view;
    };
    m_intervals = histogram(NN_HISTOGRAM_INTERVALS);
    m_differences = histogram(NN_HISTOGRAM_DIFFERENCES);
    m_panel = std::make_unique<CDlgHRVRPA>();
    m_panel->m_nMode = HRV_PANEL_SEGMENT;
    // The Create calls differ between the views, as the histograms also need a template id, so
    // they are passed in as a function and BuildThreeColumns can serve both sub-pages.
    BuildThreeColumns(this, m_intervals.get(), m_differences.get(), m_panel.get(), [this] {
        m_intervals->Create(IDD_EVENT_HISTOGRAM, this);
        m_differences->Create(IDD_EVENT_HISTOGRAM, this);
        m_panel->Create(this);
    });
}

// Only the panel is given the segment number; the histograms just have their short-term axes set.
// OnSelectMinute runs the window calculation before it gets here.
void CDlgHRVTimeDomainMain::SetSegment(int segment)
{
    if (m_intervals == nullptr || m_differences == nullptr || m_panel == nullptr)
        return;
    m_intervals->SetShortTermAxes();
    m_differences->SetShortTermAxes();
    m_panel->m_nSegment = segment;
    m_panel->update();
}

void CDlgHRVTimeDomainMain::UpdateWnd()
{
    for (CDlgNNIntervalHistogram* view : {m_intervals.get(), m_differences.get()})
        if (view != nullptr) {
            // CalcVal comes first so that the repaint finds the new values.
            view->CalcVal();
            view->update();
        }
    if (m_panel != nullptr)
        m_panel->update();
}

// The views are both owned by unique_ptr and children of this widget. Deleting them here, before
// the QWidget base goes, takes them off the parent's child list, so they are not deleted twice.
// The pointers are null afterwards, which makes a second call harmless.
void CDlgHRVTimeDomainMain::DestroyWindow()
{
    m_panel.reset();
    m_differences.reset();
    m_intervals.reset();
}

// ---- whole recording ----

CDlgHRVLongTimeMainNew::CDlgHRVLongTimeMainNew() : CHrvView(IDD_HRV_WHOLE_RECORDING) {}

CDlgHRVLongTimeMainNew::~CDlgHRVLongTimeMainNew() { DestroyWindow(); }

void CDlgHRVLongTimeMainNew::OnCreate() { CreateSubWnd(); }

void CDlgHRVLongTimeMainNew::CreateSubWnd()
{
    if (m_rr != nullptr)
        return;
    const auto plot = [](int kind) {
        auto view = std::make_unique<CDlgLorenzRRPoint>();
        // Zero for both the short window and the period, unlike the day and night page, which uses
        // periods 1 and 2.
        view->m_nShortWindow = 0;
        view->m_nPeriod = 0;
        view->SetTemplate(kind, true);
        return view;
    };
    m_rr = plot(kHRVMainAllIntervals);
    m_diff = plot(kHRVMainAllDifferences);
    m_panel = std::make_unique<CDlgHRVRPA>();
    m_panel->m_nMode = HRV_PANEL_SUMMARY;
    BuildThreeColumns(this, m_rr.get(), m_diff.get(), m_panel.get(), [this] {
        m_rr->Create(this);
        m_diff->Create(this);
        m_panel->Create(this);
    });
    // Once the views exist, this refreshes both plots and puts the panel on segment -1.
    SetSegment(-1);
}

// The argument is ignored because this sub-page covers the whole recording; the panel is always
// set to -1.
void CDlgHRVLongTimeMainNew::SetSegment(int /*segment*/)
{
    if (m_rr == nullptr || m_diff == nullptr || m_panel == nullptr)
        return;
    m_rr->Refresh();
    m_diff->Refresh();
    m_panel->m_nSegment = -1;
    m_panel->update();
}

void CDlgHRVLongTimeMainNew::UpdateWnd()
{
    for (CDlgLorenzRRPoint* plot : {m_rr.get(), m_diff.get()})
        if (plot != nullptr)
            plot->Refresh();
    if (m_panel != nullptr)
        m_panel->update();
}

void CDlgHRVLongTimeMainNew::DestroyWindow()
{
    m_panel.reset();
    m_diff.reset();
    m_rr.reset();
}

// ---- the page ----

CDlgHRVMain::CDlgHRVMain(QWidget* parent) : CVelmoraBaseWnd(IDD_HRV_MAIN, parent)
{
    SetBKColor(kConstructionColour);
}

CDlgHRVMain::~CDlgHRVMain() { DestroyWindow(); }

CVelmoraBTN* CDlgHRVMain::Button(int id) const { return FindChildById<CVelmoraBTN>(this, id); }

// The one place that maps an index to its member. Null means either that the sub-page has not been
// made or that the index is unknown, so callers test the result.
CHrvView* CDlgHRVMain::SubPage(int index) const
{
    switch (index) {
    case HRV_SUB_TIME_DOMAIN: return m_pTimeDomain;
    case HRV_SUB_FREQUENCY_DOMAIN: return m_pFrequency;
    case HRV_SUB_NONLINEAR: return m_pNonlinear;
    case HRV_SUB_3D: return m_p3D;
    case HRV_SUB_LIST: return m_pList;
    case HRV_SUB_WHOLE_RECORDING: return m_pWhole;
    default: return nullptr;
    }
}

void CDlgHRVMain::OnInitDialog()
{
    // Replaces the colour the constructor set.
    SetBKColor(rhythm::kPageColour);
    for (const SButtonPlace& place : kButtonRow) {
        CVelmoraBTN* button = Button(place.id);
        // A button absent from the dialog is skipped here and in CreateSubWnd, and the remaining
        // ones still work.
        if (button == nullptr)
            continue;
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, rhythm::kChartFace);
        // Time domain is shown first: its button starts in the selected picture.
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state,
                              QStringLiteral("button_%1.bmp").arg(place.id == IDC_HRV_TIME_DOMAIN ? 2 : state),
                              VELMORA_BMP_BACKGROUND);
        // The control id is also the id of the caption text, so a new button needs a text under
        // the same number.
        button->SetText(Text(static_cast<unsigned>(place.id)));
        button->hide();
        // Copied so that the handler can hold it by value; the click comes long after the loop
        // variable is gone.
        const int id = place.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            // Print is handled first because no row of kSubPages carries its id.
            if (id == IDC_HRV_PRINT) {
                OnPrint();
                return;
            }
            for (int index = 0; index < kHrvSubPageCount; ++index)
                if (kSubPages[index].buttonId == id)
                    ShowSubPage(index);
        });
    }
    // The spare control answers nothing.
    if (QWidget* spare = FindChildById(this, IDC_HRV_SPARE))
        spare->hide();
    if (QWidget* line = FindChildById(this, IDC_HRV_LINE))
        line->hide();
}

void CDlgHRVMain::CreateSubWnd()
{
    // Either child is enough to count the page as built.
    if (m_pTrend != nullptr || m_pTimeDomain != nullptr)
        return;
    // The rectangle is recorded once here, and MakeSubPage also uses it for sub-pages made on a
    // later click.
    m_nLeft = 0;
    m_nTop = 0;
    m_nRight = width();
    m_nBottom = height();

    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetBackGroundColor(rhythm::kPageColour);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->setGeometry(m_nLeft, m_nTop, m_nRight - m_nLeft, kHrvTrendHeight);
    m_pTrend->show();

    // Time domain is the button OnInitDialog marked as selected, so it is made at once; the others
    // wait for ShowSubPage.
    MakeSubPage(HRV_SUB_TIME_DOMAIN);
    PassSegment(HRV_SUB_TIME_DOMAIN);

    if (QWidget* line = FindChildById(this, IDC_HRV_LINE)) {
        line->setGeometry(m_nLeft, m_nBottom - kLineTop, m_nRight - m_nLeft, 1);
        line->show();
    }
    for (const SButtonPlace& place : kButtonRow) {
        CVelmoraBTN* button = Button(place.id);
        if (button == nullptr)
            continue;
        const int left = m_nLeft + place.left;
        int w = place.width;
        // The print button shrinks to stay 15 pixels clear of the right edge. On a page 1000 wide
        // it gets 1000 - 15 - 925 = 60 pixels, and at 940 or less its width is 0.
        if (place.id == IDC_HRV_PRINT)
            w = std::max(0, std::min(w, m_nRight - 15 - left));
        button->setGeometry(left, m_nBottom - kButtonTop, w, kHRVMainButtonHeight);
        button->show();
    }
    if (QWidget* spare = FindChildById(this, IDC_HRV_SPARE))
        spare->show();
    SetButtonLook(m_nCurPage, true);
}

// Returns the existing sub-page or makes, places and shows a new one. It does not pass the
// segment, so callers follow it with PassSegment.
CHrvView* CDlgHRVMain::MakeSubPage(int index)
{
    if (CHrvView* made = SubPage(index))
        return made;
    CHrvView* page = nullptr;
    switch (index) {
    // The member is assigned together with page, because SubPage and PassSegment find the sub-page
    // through the member.
    case HRV_SUB_TIME_DOMAIN: page = m_pTimeDomain = new CDlgHRVTimeDomainMain; break;
    case HRV_SUB_FREQUENCY_DOMAIN: page = m_pFrequency = new CDlgHRVFreDomainMain; break;
    case HRV_SUB_NONLINEAR: page = m_pNonlinear = new CDlgHRVNolineMain; break;
    case HRV_SUB_3D: page = m_p3D = new CDlgHRVPSD3DWaveMain; break;
    case HRV_SUB_LIST: page = m_pList = new CDlgHRVRstList; break;
    case HRV_SUB_WHOLE_RECORDING: page = m_pWhole = new CDlgHRVLongTimeMainNew; break;
    default: return nullptr;
    }
    const int top = kSubPages[index].belowTrend ? m_nTop + kHrvTrendHeight : m_nTop;
    // The button strip is kept free at the bottom, and a page too low for it gives a height of 0,
    // not a negative one.
    const QRect area(m_nLeft, top, m_nRight - m_nLeft, std::max(0, m_nBottom - kHrvButtonStrip - top));
    // The sub-page builds its children from its size when it is created.
    page->setGeometry(area);
    page->Create(this);
    page->setGeometry(area);
    page->show();
    return page;
}

// Hands m_nSegment to a single-segment sub-page if it has been made. The 3D, list and whole
// recording sub-pages do not depend on the segment, so they are passed over.
void CDlgHRVMain::PassSegment(int index)
{
    switch (index) {
    case HRV_SUB_TIME_DOMAIN:
        if (m_pTimeDomain != nullptr) m_pTimeDomain->SetSegment(m_nSegment);
        break;
    case HRV_SUB_FREQUENCY_DOMAIN:
        if (m_pFrequency != nullptr) m_pFrequency->SetSegment(m_nSegment);
        break;
    case HRV_SUB_NONLINEAR:
        if (m_pNonlinear != nullptr) m_pNonlinear->SetSegment(m_nSegment);
        break;
    default: break;
    }
}

void CDlgHRVMain::SetButtonLook(int index, bool selected)
{
    if (index < 0 || index >= kHrvSubPageCount)
        return;
    CVelmoraBTN* button = Button(kSubPages[index].buttonId);
    if (button == nullptr)
        return;
    // The selected look uses one picture for all four button states, so hovering or pressing does
    // not change it; the normal look has a picture per state.
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state,
                          selected ? QStringLiteral("button_2.bmp") : QStringLiteral("fangpu_%1.bmp").arg(state),
                          VELMORA_BMP_BACKGROUND);
    if (!selected) {
        button->SetSelectButton(0);
    } else {
        // The white caption of the selected look belongs to theme 1; other themes keep theirs.
        const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
        if (theme == static_cast<ETheme>(1))
            button->SetSelectButton(1);
        else if (theme == static_cast<ETheme>(0))
            button->SetSelectButton(0);
    }
    button->update();
}

void CDlgHRVMain::ShowSubPage(int index)
{
    // Clicking the button of the sub-page already on show does nothing, which avoids hiding and
    // showing it again.
    if (index < 0 || index >= kHrvSubPageCount || index == m_nCurPage)
        return;
    if (CHrvView* shown = SubPage(m_nCurPage))
        shown->hide();
    if (ShowsOneSegment(m_nCurPage) && m_pTrend != nullptr)
        m_pTrend->hide();
    // Has to come before m_nCurPage changes, as it resets the button of the sub-page being left.
    SetButtonLook(m_nCurPage, false);

    m_nCurPage = index;
    if (CHrvView* page = SubPage(index)) {
        // The segment is passed again because OnSelectMinute informs only the sub-page on show;
        // this one may have been hidden when the minute was picked.
        PassSegment(index);
        page->show();
    } else {
        MakeSubPage(index);
        // A new sub-page can take the segment only after MakeSubPage has created its views.
        PassSegment(index);
    }
    // Going from one single-segment sub-page to another hides the trend above and shows it again
    // here; going to one of the others leaves it hidden.
    if (ShowsOneSegment(index) && m_pTrend != nullptr)
        m_pTrend->show();
    SetButtonLook(index, true);
}

// Refreshes the sub-page on show, and the trend even while it is hidden. The list is refilled
// through FillList instead of an UpdateWnd.
void CDlgHRVMain::UpdateWnd()
{
    switch (m_nCurPage) {
    case HRV_SUB_TIME_DOMAIN:
        if (m_pTimeDomain != nullptr) m_pTimeDomain->UpdateWnd();
        break;
    case HRV_SUB_FREQUENCY_DOMAIN:
        if (m_pFrequency != nullptr) m_pFrequency->UpdateWnd();
        break;
    case HRV_SUB_NONLINEAR:
        if (m_pNonlinear != nullptr) m_pNonlinear->UpdateWnd();
        break;
    case HRV_SUB_3D:
        if (m_p3D != nullptr) m_p3D->UpdateWnd();
        break;
    case HRV_SUB_LIST:
        if (m_pList != nullptr) m_pList->FillList();
        break;
    case HRV_SUB_WHOLE_RECORDING:
        if (m_pWhole != nullptr) m_pWhole->UpdateWnd();
        break;
    default: break;
    }
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
}

void CDlgHRVMain::OnSelectMinute(int minute)
{
    // Minute m lies in the 5-minute window m / 5; the window and the segment whose results are
    // shown are always the same five minutes.
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    // Integer division gives the window: minute 17 falls in segment 3, which covers minutes 15 to
    // 19. At 200 samples per second and pieces of 300 seconds it runs from sample 180000 to
    // 240000. A negative minute selects segment 0 with an empty range from 0 to 0.
    const int segment = minute < 0 ? 0 : minute / 5;
    m_nBegin = minute < 0 ? 0 : segment * rate * CHolterHRVShortAnalyse::kPieceSeconds;
    m_nEnd = minute < 0 ? 0 : m_nBegin + rate * CHolterHRVShortAnalyse::kPieceSeconds;
    {
        // The window is calculated before PassSegment below makes the sub-page redraw.
        CHolterHRVShortAnalyse window;
        window.InitParam();
        window.CalcLorenzRR(m_nBegin, m_nEnd);
        window.CalcNNPeriod(m_nBegin, m_nEnd);
    }
    m_nSegment = segment;
    // On the other sub-pages the new segment is only remembered, and ShowSubPage passes it on
    // later.
    if (ShowsOneSegment(m_nCurPage))
        PassSegment(m_nCurPage);
}

long CDlgHRVMain::PrintPageCount() const
{
    switch (m_nCurPage) {
    case HRV_SUB_LIST: return CPrintManager::GetInstance()->GetHRVStaticsPage();
    // One page for the time domain report and one for the frequency domain report, matching the
    // choice made in WM_HOLTER_PRINT_PAGE.
    case HRV_SUB_WHOLE_RECORDING: return 2;
    default: return 1;
    }
}

bool CDlgHRVMain::PrintLandscape() const
{
    // The range test protects the table lookup; an index outside it counts as portrait.
    return m_nCurPage >= 0 && m_nCurPage < kHrvSubPageCount && kSubPages[m_nCurPage].landscape;
}

void CDlgHRVMain::OnPrint() { OpenPagePrintPreview(this); }

bool CDlgHRVMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case holter_review::WM_HOLTER_HRTREND_SELECT:
        // The trend sends the picked minute in lParam; wParam is not used.
        OnSelectMinute(static_cast<int>(lParam));
        result = 0;
        return true;
    case kMsgCreateSubWnd:
        if (m_pTrend == nullptr && m_pTimeDomain == nullptr)
            CreateSubWnd();
        result = 0;
        return true;
    case WM_HOLTER_PRINT_PREPARE:
        // For this message and the next, result carries the answer itself: the number of pages,
        // then the paper orientation.
        result = PrintPageCount();
        return true;
    case WM_HOLTER_PRINT_PREPAREDC:
        result = PrintLandscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        return true;
    case WM_HOLTER_PRINT_PAGE: {
        result = 0;
        CHolterReportInterface* pages = CHolterReportFactory::GetInstance(EPrintType(0));
        // Without a report object nothing is drawn, but the message still counts as handled and is
        // not passed to the base class.
        if (pages == nullptr)
            return true;
        auto* dc = reinterpret_cast<platform::ui::DeviceContext*>(wParam);
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        // Prints whatever sub-page is on show. The single-segment reports get m_nSegment, while
        // the whole recording calls the same two report functions without a segment.
        switch (m_nCurPage) {
        case HRV_SUB_TIME_DOMAIN: pages->PrintHRVTDReport(dc, info, m_nSegment); break;
        case HRV_SUB_FREQUENCY_DOMAIN: pages->PrintHRVFDReport(dc, info, m_nSegment); break;
        case HRV_SUB_NONLINEAR: pages->PrintHRVNLReport(dc, info, m_nSegment); break;
        case HRV_SUB_3D: pages->PrintHRV3DReport(dc, info, 1); break;
        case HRV_SUB_LIST: pages->PrintHRVStatics(dc, info); break;
        case HRV_SUB_WHOLE_RECORDING:
            // Page 1 is the time domain report; any other page, or a missing info, gives the
            // frequency domain report.
            if (info != nullptr && info->m_nCurPage == 1)
                pages->PrintHRVTDReport(dc, info);
            else
                pages->PrintHRVFDReport(dc, info);
            break;
        default: break;
        }
        return true;
    }
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CDlgHRVMain::DestroyWindow()
{
    // SubPage returns null for sub-pages never opened, and deleting null does nothing, so the loop
    // needs no test.
    for (int index = 0; index < kHrvSubPageCount; ++index)
        delete SubPage(index);
    delete m_pTrend.data();
}
