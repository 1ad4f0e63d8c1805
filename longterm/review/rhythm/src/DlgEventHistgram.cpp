/*
 * Gives histogram windows their common life cycle: Create leads to OnInitDialog and InitAxes, and
 * each later resize runs OnSize, which calls CalcScale, moves the drag edges and ends in
 * UpdateSelection. The axis, scale and drawing steps are nearly all empty here.
 */
#include <HolterRhythm/DlgEventHistgram.h>

#include <QResizeEvent>

#include <algorithm>

namespace {
// The page colour the histogram windows are themed with.
constexpr COLORREF kThemeColour = 0xFAF6F5;
// The left margin of the plot, where bin 0 begins.
constexpr int kPlotLeft = 50;
}  // namespace

CDlgEventHistgram::CDlgEventHistgram(unsigned templateId) : CVelmoraBaseWnd(templateId, nullptr)
{
    m_nDragStartX = m_nDragStartY = m_nDragEndX = m_nDragEndY = 0;
    m_strTitle.clear();
    m_selection.clear();
    m_selectionList.clear();
    m_themeColour = kThemeColour;
    SetBKColor(m_themeColour);
}

CDlgEventHistgram::~CDlgEventHistgram() = default;

// Works once; a second call returns false and leaves the parent as it is.
bool CDlgEventHistgram::Create(unsigned, QWidget* parent)
{
    if (m_created)
        return false;
    setParent(parent);
    m_created = true;
    OnInitDialog();
    return true;
}

int CDlgEventHistgram::OnInitDialog()
{
    InitAxes();
    return 1;
}

void CDlgEventHistgram::InitAxes() {}
void CDlgEventHistgram::UpdateSelection() {}
int CDlgEventHistgram::CalcScale() { return m_nXMax - m_nXMin; }
void CDlgEventHistgram::DrawAxes(CDC*, RECT) {}
void CDlgEventHistgram::DrawGrid(CDC*, RECT) {}
void CDlgEventHistgram::DrawSelection(CDC*, RECT) {}
void CDlgEventHistgram::DrawSelectionText(CDC*, RECT) {}

RECT CDlgEventHistgram::ClientRect() const
{
    return RECT{0, 0, width(), height()};
}

void CDlgEventHistgram::OnSize(int, int)
{
    CalcScale();
    // Bin numbers outlast a resize but pixels do not, so both edges are computed again: with scale
    // 2.5, bins 4 to 10 give 50 + 10 = 60 and 50 + 25 = 75.
    if (!m_selection.empty()) {
        // The drag spans the selected bins at the new scale.
        const int first = *m_selection.begin();
        const int last = *m_selection.rbegin();
        m_nDragStartX = kPlotLeft + static_cast<int>(first * m_fXScale);
        m_nDragEndX = kPlotLeft + static_cast<int>(last * m_fXScale);
    }
    UpdateSelection();
}

void CDlgEventHistgram::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Sizes arriving before Create are ignored, as the axes are not yet set up.
    if (m_created)
        OnSize(event->size().width(), event->size().height());
}
