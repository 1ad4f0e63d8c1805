/*
 * Shows templates as tiles, two rows to a page, and turns the pages by scroll bar or wheel. The
 * templates come as a map from lead to types; a flat cell index runs over the grid, and each lead
 * starts on a new row, so some cells stay blank. The columns must be calculated before the scroll
 * range, because the page count depends on them. m_nFirstShown is the cell index of the first
 * slot, and m_bSettingScroll marks scroll bar changes made by the code itself, which must not turn
 * a page. Tiles are made once and then refilled in place.
 */
#include <HolterTemplates/TemplateSubPanelDlg.h>

#include <HolterTemplates/TemplateMessages.h>
#include <HolterTemplates/TemplateSubDlg.h>

#include <HolterPageParts/ReviewCommon.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/ui/HostWindow.h>

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace holter_templates;

namespace {

constexpr int kTileWidth = 140;
constexpr int kTemplateSubPanelMargin = 5;
constexpr int kNoScrollBarRoom = 20;

}  // namespace

CTemplateSubPanelDlg::CTemplateSubPanelDlg(QWidget* parent) : CTemplateBaseDlg(IDD_TEMPLATE_PANEL)
{
    if (parent != nullptr)
        setParent(parent);
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setSingleStep(1);
    m_pScroll->setPageStep(1);
    m_pScroll->hide();
    connect(m_pScroll, &QScrollBar::valueChanged, this, [this](int page) {
        if (!m_bSettingScroll)
            GoToPage(page);
    });
}

CTemplateSubPanelDlg::~CTemplateSubPanelDlg() { DestroyTiles(); }

bool CTemplateSubPanelDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    CalcLayout();
    UpdateScrollRange();
    return true;
}

CTemplateSubPanelDlg::TemplateMap CTemplateSubPanelDlg::AllTemplates()
{
    std::map<EWaveType, std::vector<ETemplateType>> all;
    CHolterDataGetSingleton::GetInstance()->GetAllTemplate(all);
    TemplateMap out;
    for (const auto& [lead, types] : all) {
        // Leaves out leads without types, so that each row list in the result holds at least one
        // type.
        if (types.empty())
            continue;
        std::vector<int>& row = out[static_cast<int>(lead)];
        row.assign(types.begin(), types.end());
    }
    return out;
}

// ---- layout ----

QRect CTemplateSubPanelDlg::UsableRect() const
{
    // QRect::right() is inclusive. A panel 600 wide gives 5 to 594 after the margins and 5 to 574
    // with the 20 pixels kept free, so 570 usable pixels and four columns of 140.
    QRect r = rect().adjusted(kTemplateSubPanelMargin, kTemplateSubPanelMargin, -kTemplateSubPanelMargin, -kTemplateSubPanelMargin);
    // Without a scroll bar its room at the right stays free all the same.
    r.setRight(r.right() - (!m_pScroll->isHidden() ? m_pScroll->width() : kNoScrollBarRoom));
    return r;
}

void CTemplateSubPanelDlg::CalcLayout()
{
    // A panel narrower than one tile gets zero columns. The methods that divide by the column
    // count test for that first.
    m_nColumns = std::max(0, UsableRect().width() / kTileWidth);
    m_nRows = 2;
}

// Rounds up for each lead on its own, because leads do not share a row. With four columns, a lead
// of five types takes two rows and a lead of four takes one: three rows, hence two pages.
int CTemplateSubPanelDlg::GetRowCount() const
{
    if (m_nColumns <= 0)
        return 0;
    int rows = 0;
    for (const auto& [lead, types] : m_templates)
        rows += (static_cast<int>(types.size()) + m_nColumns - 1) / m_nColumns;
    return rows;
}

int CTemplateSubPanelDlg::PageCount() const { return (GetRowCount() + 1) / 2; }

// Turns a flat cell index into a lead and type; both stay -1 when the cell is blank. With four
// columns and a first lead of five types, index 6 is row 1, column 2, which is past the fifth type
// and so blank, while index 8 opens the second lead.
bool CTemplateSubPanelDlg::GetTileTemplate(int index, int& lead, int& type) const
{
    lead = type = -1;
    if (m_nColumns <= 0 || index < 0)
        return false;
    const int row = index / m_nColumns, column = index % m_nColumns;
    int firstRow = 0;
    for (const auto& [l, types] : m_templates) {
        const int n = static_cast<int>(types.size());
        const int rows = (n + m_nColumns - 1) / m_nColumns;
        if (row < firstRow + rows) {
            const int at = (row - firstRow) * m_nColumns + column;
            if (at >= n)
                return false;
            lead = l;
            type = types[static_cast<size_t>(at)];
            return true;
        }
        firstRow += rows;
    }
    return false;
}

void CTemplateSubPanelDlg::UpdateScrollRange()
{
    const int pages = m_nRows * m_nColumns != 0 ? std::max(1, PageCount()) : 1;
    const bool wanted = pages > 1;
    const int h = height();
    const int w = m_pScroll->sizeHint().width();
    // The bar needs its width before the layout is calculated again below, since UsableRect
    // subtracts it once the bar is shown.
    m_pScroll->setGeometry(width() - w, 0, w, h);
    // True when the bar's state differs from the wanted one: wanted but hidden, or shown but not
    // wanted. isHidden() tells the bar's own state even while the panel itself is not on screen.
    if (wanted == m_pScroll->isHidden()) {
        // The scroll bar takes room of its own: the columns that fit change with it.
        m_pScroll->setVisible(wanted);
        CalcLayout();
    }
    // setRange can pull the value into the new range and emit valueChanged, which would turn the
    // page without the guard.
    m_bSettingScroll = true;
    m_pScroll->setRange(0, std::max(0, PageCount() - 1));
    m_bSettingScroll = false;
}

void CTemplateSubPanelDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateBaseDlg::resizeEvent(event);
    CalcLayout();
    UpdateScrollRange();
}

// ---- tiles ----

void CTemplateSubPanelDlg::DestroyTiles()
{
    for (CTemplateSubDlg* tile : m_vecTiles)
        delete tile;
    m_vecTiles.clear();
}

void CTemplateSubPanelDlg::CreateTiles()
{
    DestroyTiles();
    const QRect area = UsableRect();
    if (m_nColumns <= 0 || area.height() <= 10)
        return;
    // An area 490 high gives tiles of 240 and a row gap of 5, so the second row starts 245 below
    // the first.
    const int tileHeight = (area.height() - 10) / 2;
    if (tileHeight <= 0)
        return;
    const int rowGap = (area.height() % tileHeight) / 2;
    const int columnGap = (area.width() % kTileWidth) / m_nColumns;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            auto* tile = new CTemplateSubDlg(this);
            tile->setGeometry(area.left() + c * (kTileWidth + columnGap), area.top() + r * (rowGap + tileHeight),
                              kTileWidth, tileHeight);
            tile->Create(IDD_TEMPLATE_TILE, this);
            m_vecTiles.push_back(tile);
            int lead = -1, type = -1;
            if (GetTileTemplate(r * m_nColumns + c, lead, type)) {
                tile->SetLead(lead);
                if (tile->SetTemplate(type, true)) {
                    tile->show();
                    continue;
                }
            }
            // A blank cell keeps its hidden tile in the vector, so that a slot number still equals
            // row times columns plus column.
            tile->hide();
        }
}

// Puts the template that belongs to a slot into its tile. With keep, the beat selected before is
// selected again, or the nearest one if the template no longer holds it.
void CTemplateSubPanelDlg::FillSlot(size_t slot, bool keep)
{
    CTemplateSubDlg* tile = m_vecTiles[slot];
    const int before = tile->CurrentBeat();
    int lead = -1, type = -1;
    // After a resize the grid can have fewer cells than there are tiles; the surplus slots are
    // hidden.
    const bool inGrid = slot < static_cast<size_t>(m_nRows * m_nColumns);
    if (inGrid && GetTileTemplate(m_nFirstShown + static_cast<int>(slot), lead, type)) {
        tile->SetLead(lead);
        if (tile->SetTemplate(type, !keep)) {
            if (keep && !tile->SelectBeat(before))
                tile->SelectNearestBeat(before);
            tile->show();
            tile->update();
            if (tile->HasFocusLook())
                tile->ActivateTile();
            return;
        }
    }
    // A tile that disappears hands its focus look to the first tile, if that one is shown. Slots
    // are filled from 0 upwards, so the first tile already has its new content by then.
    const bool hadLook = tile->HasFocusLook();
    tile->hide();
    if (hadLook) {
        tile->SetFocusLook(false);
        if (!m_vecTiles.empty() && m_vecTiles.front() != tile && !m_vecTiles.front()->isHidden())
            m_vecTiles.front()->ActivateTile();
    }
}

void CTemplateSubPanelDlg::RefillTiles()
{
    for (size_t slot = 0; slot < m_vecTiles.size(); ++slot)
        FillSlot(slot, false);
}

void CTemplateSubPanelDlg::SetTemplates(const TemplateMap& templates)
{
    m_templates = templates;
    CalcLayout();
    m_nFirstShown = 0;
    UpdateScrollRange();
    m_bSettingScroll = true;
    m_pScroll->setValue(0);
    m_bSettingScroll = false;
    RefillTiles();
}

void CTemplateSubPanelDlg::GoToPage(int page)
{
    const int perPage = m_nRows * m_nColumns;
    if (perPage == 0)
        return;
    // The page is clamped first, so the wheel can ask for a page before the first or after the
    // last. With four columns a page has eight cells, and page 2 starts at cell 16.
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    const int first = page * perPage;
    if (first != m_nFirstShown) {
        m_nFirstShown = first;
        RefillTiles();
    }
    m_bSettingScroll = true;
    m_pScroll->setValue(page);
    m_bSettingScroll = false;
    repaint();
}

void CTemplateSubPanelDlg::wheelEvent(QWheelEvent* event)
{
    // One event moves one page, whatever the size of the delta; turning the wheel up goes back.
    const int dy = event->angleDelta().y();
    const int perPage = m_nRows * m_nColumns;
    if (dy != 0 && perPage != 0)
        GoToPage(m_nFirstShown / perPage + (dy > 0 ? -1 : 1));
    event->accept();
}

void CTemplateSubPanelDlg::SelectTileByBeat(int r)
{
    // The first visible tile that accepts the beat wins, and the search stops there.
    for (CTemplateSubDlg* tile : m_vecTiles) {
        if (tile->isHidden() || !tile->SelectBeat(r))
            continue;
        // One tile alone shows the focus look: the holder takes it from any other.
        tile->SetFocusLook(true);
        return;
    }
}

// Returns the template type of the visible tile with the focus look and its beat in r; both are -1
// when there is none.
int CTemplateSubPanelDlg::GetFocusedTemplate(int& r) const
{
    r = -1;
    for (const CTemplateSubDlg* tile : m_vecTiles)
        if (!tile->isHidden() && tile->HasFocusLook()) {
            r = tile->CurrentBeat();
            return tile->TemplateType();
        }
    return -1;
}

void CTemplateSubPanelDlg::RefreshTemplates()
{
    m_templates = AllTemplates();
    CalcLayout();
    // Steps back when the first shown row no longer exists. With four columns, a start at cell 16
    // and three rows left, row 4 is past row 2, so the start becomes cell 8.
    const int rowCount = GetRowCount();
    if (m_nColumns > 0 && m_nFirstShown / m_nColumns > rowCount - 1)
        m_nFirstShown = rowCount > 0 ? (rowCount - 1) * m_nColumns : 0;
    UpdateScrollRange();
    const int perPage = m_nRows * m_nColumns;
    const int page = perPage != 0 ? m_nFirstShown / perPage : 0;
    // Without the guard GoToPage could refill the tiles without keeping their beats, which the
    // loop below is there to preserve.
    m_bSettingScroll = true;
    if (page <= m_pScroll->maximum()) {
        m_pScroll->setValue(page);
    } else {
        m_pScroll->setValue(0);
        m_nFirstShown = 0;
    }
    m_bSettingScroll = false;

    // The focus is remembered by lead and type, not by slot, because templates can move to other
    // slots when some appear or vanish. It has to be read before the slots are filled.
    int focusedLead = -1, focusedType = -1;
    for (const CTemplateSubDlg* tile : m_vecTiles)
        if (!tile->isHidden() && tile->HasFocusLook()) {
            focusedLead = tile->Lead();
            focusedType = tile->TemplateType();
            break;
        }
    int focusedBeat = -1;
    for (size_t slot = 0; slot < m_vecTiles.size(); ++slot) {
        FillSlot(slot, true);
        const CTemplateSubDlg* tile = m_vecTiles[slot];
        if (!tile->isHidden() && tile->Lead() == focusedLead && tile->TemplateType() == focusedType)
            focusedBeat = tile->CurrentBeat();
    }
    if (focusedBeat >= 0)
        SelectTileByBeat(focusedBeat);
}

bool CTemplateSubPanelDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Passes both messages on to the parent by posting, so the parent handles them after this
    // call. They count as handled even without a parent.
    if (message == holter_review::WM_HOLTER_CUR_BEAT || message == WM_HOLTER_LEAD_SELECT) {
        if (QWidget* page = parentWidget())
            platform::ui::PostWindowMessage(page, message, wParam, lParam);
        result = 0;
        return true;
    }
    return CTemplateBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}
