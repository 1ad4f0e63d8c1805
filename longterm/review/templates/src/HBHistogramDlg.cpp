/*
 * Runs a page with a histogram of beat intervals, a list of beat-pair kinds, a tile panel with the
 * selected beats and a waveform browser. Picking a kind sets up the chart and the tile panel and
 * recalculates. The parts talk back through window messages: a beat list goes to the tile panel
 * and moves the browser, and page messages update the counter. Chart, tile panel and browser are
 * created in OnInitDialog, so the other methods test their pointers for null. The kind, the last
 * beat list, the first-page flag and the last shown beat are the state that these paths share.
 */
#include <HolterTemplates/HBHistogramDlg.h>

#include "BrowserModulePage.h"

#include <HolterTemplates/EditSegmentDlg.h>

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QEvent>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>

using namespace holter_templates;

using holter_ui::Text;

namespace {

constexpr int kTilesPerPage = 8;  // the tile panel's four columns by two rows
constexpr unsigned IDS_KIND_SUFFIX = 2007;
constexpr unsigned IDS_KIND_S_PREMATURITY = 12502;
constexpr unsigned IDS_KIND_V_PREMATURITY = 52780;

// The row is the kind index used by the list, KindText and m_nKind, so the order here must match
// kPairs: row 5 holds {0, 1} and its text is "N-V". Rows 12 and 13 lie beyond kPairs and take
// their own texts in KindText.
constexpr SHBHistogramKind kKinds[kHBHistogramKinds] = {
    {-1, -1, 2400, 30, 200}, {-1, 1, 2400, 30, 200}, {-1, 2, 2400, 30, 200}, {-1, 0, 2400, 30, 200},
    {-1, 4, 2400, 30, 200},  {0, 1, 2400, 30, 200},  {0, 2, 2400, 30, 200},  {0, 0, 2400, 30, 200},
    {1, 1, 2400, 30, 200},   {2, 2, 2400, 30, 200},  {1, 0, 2400, 30, 200},  {2, 0, 2400, 30, 200},
    {2, -2, 100, 5, 5},      {1, -2, 100, 5, 5},
};
const char* const kPairs[12] = {"R-R", "R-V", "R-S", "R-N", "R-A", "N-V", "N-S", "N-N", "V-V", "S-S", "V-N", "S-N"};

}  // namespace

CHBHistogramDlg::CHBHistogramDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_HB_HISTOGRAM, parent)
{
    m_pKindList = platform::ui::FindChildById<QListWidget>(this, IDC_HB_KIND_LIST);
    m_pCounter = platform::ui::FindChildById<QLabel>(this, IDC_HB_PAGE_COUNTER);
    if (m_pKindList != nullptr) {
        m_pKindList->installEventFilter(this);
        connect(m_pKindList, &QListWidget::currentRowChanged, this, &CHBHistogramDlg::OnKindChanged);
    }
}

CHBHistogramDlg::~CHBHistogramDlg()
{
    // The list is a child widget, deleted by the QWidget base destructor after this class's part
    // is gone, so the filter comes off while the override still exists.
    if (m_pKindList != nullptr)
        m_pKindList->removeEventFilter(this);
}

bool CHBHistogramDlg::Create(unsigned, QWidget* parent)
{
    // The parent is set first, so the children are built inside the final window. Each call builds
    // new children through OnInitDialog, so call it once per object.
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

const SHBHistogramKind& CHBHistogramDlg::Kind(int kind)
{
    // An index out of range gives the nearest row instead of reading past the table: -1 gives row
    // 0 and 20 gives row 13.
    return kKinds[std::clamp(kind, 0, kHBHistogramKinds - 1)];
}

QString CHBHistogramDlg::KindText(int kind)
{
    if (kind == 12)
        return Text(IDS_KIND_S_PREMATURITY);
    if (kind == 13)
        return Text(IDS_KIND_V_PREMATURITY);
    // Leading R letters are stripped because the pair name goes in front: a suffix starting with
    // "RR" loses both, so "N-V" is followed directly by the rest.
    QString suffix = Text(IDS_KIND_SUFFIX);
    while (suffix.startsWith(QLatin1Char('R')))
        suffix.remove(0, 1);
    return QString::fromLatin1(kPairs[std::clamp(kind, 0, 11)]) + suffix;
}

void CHBHistogramDlg::OnInitDialog()
{
    m_pChart = new CDlgDrawRRBarChart();
    m_pChart->SetHistogramType(CDlgDrawRRBarChart::HISTOGRAM_REPORT);
    // At this point the chart alone receives the kind, before its window is created; the tile
    // panel part of ApplyKind is skipped until m_pEditDlg exists.
    ApplyKind();
    // Without a size the chart keeps its first bar for the first layout, when the tile panel
    // and the browser that show its beats exist.
    m_pChart->resize(0, 0);
    m_pChart->Create(IDD_RR_BAR_CHART, this);
    m_pChart->show();

    m_pEditDlg = new CEditSegmentDlg(this);
    m_pEditDlg->Create(IDD_EDIT_SEGMENT, this);
    m_pEditDlg->show();
    ApplyKind();  // the panel now exists and takes the kind's beat types

    m_pQrs = new CDlgQrs();
    m_pQrs->m_nMode = 1;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pQrs->show();

    if (m_pKindList != nullptr) {
        // Clearing and filling the list can move its current row. With signals blocked, that is
        // not taken for a choice by the user.
        const QSignalBlocker quiet(m_pKindList);
        m_pKindList->clear();
        for (int kind = 0; kind < kHBHistogramKinds; ++kind)
            m_pKindList->addItem(KindText(kind));
        m_pKindList->setCurrentRow(m_nKind);
    }
    Layout(true);
    ShowCounter();
    // Until this is set, resizeEvent leaves the layout alone, because the children may be missing
    // or half built.
    m_bInitialised = true;
}

// Hands the ranges and beat types of m_nKind to the chart and the tile panel. It does not
// recalculate, so a caller that changes the kind afterwards has to do that, as OnKindChanged does.
void CHBHistogramDlg::ApplyKind()
{
    const SHBHistogramKind& k = Kind(m_nKind);
    if (m_pChart != nullptr) {
        m_pChart->SetDrawBarChartInfoX(0, k.xEnd);
        m_pChart->SetBarChartSpace(k.labelStep, k.binWidth);
        m_pChart->SetTemplateType(k.preceding, k.current, false);
    }
    if (m_pEditDlg != nullptr && m_pEditDlg->Panel() != nullptr) {
        m_pEditDlg->Panel()->m_nPrecedingType = k.preceding;
        m_pEditDlg->Panel()->m_nCurrentType = k.current;
    }
}

void CHBHistogramDlg::OnKindChanged(int kind)
{
    // Qt reports -1 when the list has no current row. Choosing the present kind again is ignored
    // as well, which keeps the bar selection.
    if (kind < 0 || kind >= kHBHistogramKinds || kind == m_nKind || m_pChart == nullptr)
        return;
    m_nKind = kind;
    // The beat shown so far belongs to the old kind, so the next list must not keep the browser on
    // it.
    m_nShownBeat = -1;
    m_pChart->ClearSelectArea();
    ApplyKind();
    // The flags are set before the calculation. Recompute passes false for the second one, so the
    // two paths are not interchangeable.
    m_pChart->SetIniDataFlag(true, true);
    m_pChart->CalculateStatisticalResult();
    m_pChart->update();
}

// ---- layout ----

void CHBHistogramDlg::Layout(bool atCreation)
{
    // The page is split by height: a quarter for the chart, 45 percent for the tile panel and the
    // rest for the browser. With H = 1000, q is 250 and y2 is 250 + 450 = 700. The max calls keep
    // sizes from going negative in a very small window.
    const QRect c = rect();
    const int L = c.left() + 1, T = c.top() + 1, R = c.right(), B = c.bottom();
    const int H = B - T;
    const int q = static_cast<int>(std::floor(0.25 * H));
    const int y2 = static_cast<int>(std::floor(q + 0.25 * 1.8 * H));
    // The first layout leaves 30 pixels free above the chart and the list. With T = 1 and q = 250
    // the chart is 219 pixels high then, and 249 after the next resize.
    const int shift = atCreation ? 30 : 0;
    if (m_pChart != nullptr)
        m_pChart->setGeometry(L, T + shift, std::max(0, R - 145 - L), std::max(0, q - T - shift));
    if (m_pKindList != nullptr)
        m_pKindList->setGeometry(R - 143, T + shift, 140, std::max(0, q - 30 - T - shift));
    if (m_pCounter != nullptr)
        m_pCounter->setGeometry(R - 143, atCreation ? q - 28 : q - 25, 130, atCreation ? 28 : 25);
    // An enlarged browser keeps the whole page through a resize instead of falling back to its
    // lower strip.
    const bool full = m_pQrs != nullptr && m_pQrs->IsEnlarged();
    if (m_pEditDlg != nullptr)
        m_pEditDlg->setGeometry(L, q, R - L, std::max(0, y2 - q));
    if (m_pQrs != nullptr) {
        if (full)
            m_pQrs->setGeometry(rect());
        else
            m_pQrs->setGeometry(L, y2, R - L, std::max(0, B - y2));
    }
}

void CHBHistogramDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bInitialised)
        return;
    Layout(false);
    if (m_pKindList != nullptr) {
        const QSignalBlocker quiet(m_pKindList);
        m_pKindList->setCurrentRow(m_nKind);
    }
}

void CHBHistogramDlg::SetBrowserScreenMode(bool normal)
{
    if (m_pQrs == nullptr)
        return;
    if (normal) {
        const QRect c = rect();
        // 0.7 matches Layout's split of 0.25 + 0.45, so the browser returns to nearly the same
        // strip; rounding can differ by a pixel.
        const int top = static_cast<int>(c.top() + 0.7 * c.height());
        m_pQrs->setGeometry(c.left(), top, c.width(), c.bottom() + 1 - top);
    } else {
        m_pQrs->setGeometry(rect());
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pEditDlg), static_cast<QWidget*>(m_pChart)})
        if (w != nullptr)
            w->setVisible(normal);
    // The kind list and the counter are not hidden above, so the enlarged browser has to lie on
    // top of them.
    m_pQrs->raise();
}

void CHBHistogramDlg::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    UpdateShowSpeedAndGain();
}

bool CHBHistogramDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The kind changes by mouse only.
    if (watched == m_pKindList && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return true;
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// ---- module window ----

void CHBHistogramDlg::UpdateWnd()
{
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->ReloadFromFile();
    if (m_pChart != nullptr)
        m_pChart->ChangeRUpdateWnd();
}

void CHBHistogramDlg::StopQrsAutoPlay() { holter_templates::StopBrowserAutoPlay(m_pQrs); }

void CHBHistogramDlg::UpdateShowSpeedAndGain() { holter_templates::ApplyBrowserSpeedAndGain(m_pQrs); }

// ---- messages ----

void CHBHistogramDlg::ShowBrowserAt(int r, bool selectBeat)
{
    if (m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    m_pQrs->Wave()->JumpToPos(r, selectBeat);
    m_pQrs->m_nPosition = r;
}

// Takes a new beat list, or with a null pointer reuses the last one and just moves to another
// index. The list is copied, so the sender's vector has to live only for the duration of the call.
void CHBHistogramDlg::OnBeatList(const std::vector<int>* beats, int index)
{
    if (index == -1)
        index = 0;
    CSegmentSubPanelDlg* panel = m_pEditDlg != nullptr ? m_pEditDlg->Panel() : nullptr;
    if (beats != nullptr) {
        m_vecLastBeats = *beats;
        m_bHasBeatList = true;
        if (panel != nullptr) {
            panel->m_bKeepPage = true;
            // For a new bar selection the tiles start at the top. The scroll fields are reset
            // before SetBeatList, so the new list does not start from the old position.
            if (m_bFirstPage) {
                panel->m_nScrollPos = 0;
                panel->m_nScrollTrackPos = 0;
                panel->m_nFirstShown = 0;
            }
            panel->SetBeatList(m_vecLastBeats, true);
        }
    }
    if (m_bHasBeatList && index >= 0 && index < static_cast<int>(m_vecLastBeats.size())) {
        // A list computed again after an edit leaves the browser on the beat the physician
        // clicked last, when that beat is still in it.
        const bool keepShown = !m_bFirstPage && m_nShownBeat >= 0 &&
                               std::find(m_vecLastBeats.begin(), m_vecLastBeats.end(), m_nShownBeat) != m_vecLastBeats.end();
        if (keepShown)
            ShowBrowserAt(m_nShownBeat, false);
        else
            ShowBrowserAt(m_vecLastBeats[static_cast<size_t>(index)], true);
    }
    const int n = m_pChart != nullptr ? static_cast<int>(m_pChart->SelectedBeats().size()) : 0;
    // Rounds up: 17 beats give (17 + 7) / 8 = 3 pages and 16 give 2. If an edit shrinks the
    // selection from three pages to two, page 3 becomes page 2 below.
    const int pages = (n + kTilesPerPage - 1) / kTilesPerPage;
    if (m_bFirstPage)
        m_nCurPage = 1;
    else if (m_nCurPage > pages)
        m_nCurPage = pages;
    m_nPageCount = pages == 0 ? 1 : pages;
    ShowCounter();
}

void CHBHistogramDlg::ShowCounter()
{
    if (m_pCounter != nullptr)
        m_pCounter->setText(QStringLiteral("%1/%2").arg(m_nCurPage).arg(m_nPageCount));
}

void CHBHistogramDlg::Recompute(bool refreshTiles)
{
    if (m_pChart != nullptr) {
        m_pChart->SetIniDataFlag(true, false);
        m_pChart->CalculateStatisticalResult();
        m_pChart->update();
    }
    if (!refreshTiles || m_pEditDlg == nullptr || m_pEditDlg->Panel() == nullptr)
        return;
    // The page flag is set before the tiles are rebuilt, as in OnBeatList.
    m_pEditDlg->Panel()->m_bKeepPage = true;
    m_pEditDlg->Panel()->UpdateSubDlgs();
}

bool CHBHistogramDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_BEATSET_SELECT:
        // wParam carries a plain pointer, so the sender must be in this process and keep the
        // vector alive until the message returns.
        OnBeatList(reinterpret_cast<const std::vector<int>*>(wParam), static_cast<int>(lParam));
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:
        SetBrowserScreenMode(wParam != 0);
        return true;
    case WM_HOLTER_RECOMPUTE:
        Recompute(true);
        return true;
    case kHolterRefreshMessage:
        Recompute(false);
        return true;
    case WM_HOLTER_FIRST_PAGE:
        // OnBeatList reads this flag, so it has to arrive before the beat list it applies to.
        m_bFirstPage = wParam != 0;
        if (m_bFirstPage)
            m_nShownBeat = -1;  // a new bar selection
        return true;
    case WM_HOLTER_PAGE_INFO:
        m_nCurPage = static_cast<int>(wParam);
        m_nPageCount = static_cast<int>(lParam);
        ShowCounter();
        return true;
    case WM_HOLTER_SHOW_BEAT:
        m_nShownBeat = static_cast<int>(wParam);
        ShowBrowserAt(m_nShownBeat, false);
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}
