/*
 * Lays out the HRT page: a tachogram at the upper left, the result list at the upper right and a
 * QRS browser across the bottom. The list is the source of the selection: when it reports a
 * change, OnHrtSelect reads the result back from it, moves the browser to the beat and hands the
 * result to the tachogram. Printing takes the curve and the y axis back from the tachogram, so the
 * report follows the result on screen, while the report text uses the list's means. The children
 * are made once, and layout waits until the three of them exist.
 */
#include <HolterRhythm/DlgHRTMain.h>

#include <HolterRhythm/DlgHRTList.h>
#include <HolterRhythm/DlgHRTRRWave.h>
#include <HolterRhythm/HrtData.h>
#include <HolterRhythm/HrtDcRules.h>
#include <HolterRhythm/PagePrintPreview.h>

#include "RhythmDrawing.h"

#include <HolterPageParts/DlgQrs.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>

#include <QResizeEvent>

using holter_review::WM_HOLTER_HRT_PRINT;
using holter_review::WM_HOLTER_HRT_SELECT;
using holter_review::WM_HOLTER_QRS_SCREEN_MODE;

namespace {

constexpr uint32_t kHRTMainMsgPrintPage = 2025;
constexpr unsigned IDS_HRTMAIN_HRT_REPORT_TEXT = 20018;

}  // namespace

CDlgHRTMain::CDlgHRTMain(QWidget* parent) : CQrsPanelHost(IDD_HRT_MAIN, parent)
{
    SetBKColor(rhythm::kPageColour);
}

CDlgHRTMain::~CDlgHRTMain() { DestroyWindow(); }

void CDlgHRTMain::OnInitDialog() { CreateSubWnd(); }

void CDlgHRTMain::CreateSubWnd()
{
    // m_pWave doubles as the mark that the children were built, so a second call does not make
    // another set.
    if (m_pWave != nullptr)
        return;
    m_pList = new CDlgHRTList(this);
    m_pList->OnInitDialog();
    m_pList->show();
    m_pWave = new CDlgHRTRRWave(this);
    m_pWave->OnInitDialog();
    m_pWave->show();
    SHRTResult selected;
    // A selection the list made during its own OnInitDialog came before the tachogram existed, so
    // it is fetched here.
    if (m_pList->GetSelectedResult(selected))
        m_pWave->SetHRTResult(selected);
    m_pQrs = new CDlgQrs(this);
    if (IHolterViewData* beats = HrtData()->Beats())
        m_pQrs->SetDataProvider(beats);
    // The browser's auto-play, jump and paging controls are not part of this page.
    m_pQrs->m_bAutoPlayShown = false;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pQrs->show();
    // Resize events that arrived earlier found m_pQrs still null and placed nothing, so this call
    // gives the children their first places.
    Layout();
}

void CDlgHRTMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_pWave != nullptr)
        Layout();
}

void CDlgHRTMain::Layout()
{
    if (m_pWave == nullptr || m_pList == nullptr || m_pQrs == nullptr)
        return;
    const int w = width();
    const int h = height();
    // The upper part takes three fifths, rounded down, and the browser gets the rest, so no row is
    // lost: a height of 998 gives 598 and 400. OnQrsScreenMode repeats this split and has to
    // change with it.
    const int upper = h * 3 / 5;
    // The list keeps the width of its own template.
    const int listWidth = std::min(w, m_pList->TemplateWidth());
    m_pList->setGeometry(w - listWidth, 0, listWidth, upper);
    m_pWave->setGeometry(0, 0, w - listWidth, upper);
    if (!m_pQrs->IsEnlarged())
        m_pQrs->setGeometry(0, upper, w, h - upper);
    else
        m_pQrs->setGeometry(0, 0, w, h);
}

void CDlgHRTMain::UpdateWnd()
{
    if (m_pList != nullptr) {
        m_pList->BindResults();
        // The old index is dropped before refilling, because after BindResults the same row may
        // hold a different result.
        m_pList->SetSelection(-1);
        m_pList->FillList();
        // A refresh that leaves no result shows the empty one rather than a result the engine no
        // longer has.
        SHRTResult selected = holter_hrt::EmptyHrtResult();
        // A failed GetSelectedResult may already have overwritten the variable, so the empty
        // result is assigned again instead of relying on the initial value.
        if (!m_pList->GetSelectedResult(selected))
            selected = holter_hrt::EmptyHrtResult();
        if (m_pWave != nullptr)
            m_pWave->SetHRTResult(selected);
    }
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr) {
        m_pQrs->Wave()->ReloadFromFile();
        m_pQrs->Wave()->update();
    }
}

void CDlgHRTMain::OnHrtSelect()
{
    // The list zeroes what it cannot fill; without a selection the tachogram gets the empty
    // result, whose slope index draws no slope line.
    SHRTResult result = holter_hrt::EmptyHrtResult();
    // The browser is moved only in the branch with a valid selection; without one it stays at the
    // beat it was showing.
    if (m_pList == nullptr || !m_pList->GetSelectedResult(result))
        result = holter_hrt::EmptyHrtResult();
    else if (m_pQrs != nullptr) {
        if (m_pQrs->Wave() != nullptr)
            m_pQrs->Wave()->JumpToPos(result.R, false);
        // The position is stored in the panel even if it has no wave to scroll yet.
        m_pQrs->m_nPosition = result.R;
    }
    if (m_pWave != nullptr)
        m_pWave->SetHRTResult(result);
}

void CDlgHRTMain::OnHrtPrint() { OpenPagePrintPreview(this); }

QString CDlgHRTMain::ReportText() const
{
    const double meanOnset = m_pList != nullptr ? m_pList->MeanOnset() : 0.0;
    const double meanSlope = m_pList != nullptr ? m_pList->MeanSlope() : 0.0;
    return holter_hrt::ReportText(rhythm::Text(IDS_HRTMAIN_HRT_REPORT_TEXT), meanOnset, meanSlope);
}

// Fills the axis as x minimum, step, maximum, then y minimum, step, maximum. Without a tachogram
// the y values 0, 200 and 1000 match the ones CDlgHRTRRWave starts with.
void CDlgHRTMain::ReportAxis(int axis[6]) const
{
    axis[0] = 0;
    axis[1] = 1;
    axis[2] = holter_hrt::kTachogramXMax;
    axis[3] = m_pWave != nullptr ? m_pWave->YMin() : 0;
    axis[4] = m_pWave != nullptr ? m_pWave->YStep() : 200;
    axis[5] = m_pWave != nullptr ? m_pWave->YMax() : 1000;
}

void CDlgHRTMain::OnPrintPage(platform::ui::DeviceContext* dc, void* info)
{
    // The report gets a bare pointer into this string, so it has to stay a named local until
    // PrintHRTReport returns.
    const std::u16string text = ReportText().toStdU16String();
    int axis[6];
    ReportAxis(axis);
    const SHRTResult result = m_pWave != nullptr ? m_pWave->Result() : holter_hrt::EmptyHrtResult();
    if (CHolterReportInterface* report = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
        report->PrintHRTReport(dc, static_cast<CPrintInfo*>(info), text.c_str(), axis, &result);
}

void CDlgHRTMain::OnQrsScreenMode(uintptr_t split)
{
    if (m_pQrs == nullptr)
        return;
    // Only the value 1 means the split view; with any other value the list and tachogram are
    // hidden and the browser takes the whole page.
    const bool shown = split == 1;
    if (m_pList != nullptr)
        m_pList->setVisible(shown);
    if (m_pWave != nullptr)
        m_pWave->setVisible(shown);
    const int upper = height() * 3 / 5;
    if (shown)
        m_pQrs->setGeometry(0, upper, width(), height() - upper);
    else
        m_pQrs->setGeometry(0, 0, width(), height());
}

bool CDlgHRTMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_HRT_SELECT:
        OnHrtSelect();
        result = 0;
        return true;
    case WM_HOLTER_HRT_PRINT:
        OnHrtPrint();
        result = 0;
        return true;
    case kHRTMainMsgPrintPage:
        OnPrintPage(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<void*>(lParam));
        result = 0;
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:
        OnQrsScreenMode(wParam);
        result = 0;
        return true;
    default:
        // 2026 and 2027 stay unanswered: one portrait page.
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CDlgHRTMain::DestroyWindow()
{
    // The destructor calls this as well, so the flag keeps an earlier explicit call from being
    // repeated.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    delete m_pWave.data();
    delete m_pList.data();
    delete m_pQrs.data();
}
