/*
 * Shows a list of heartbeats as a paged grid of tiles and lets the user select, relabel or delete
 * them. SetBeatList stores the positions with their rates, BuildTiles makes the tiles, and
 * UpdateSubDlgs refills those same tiles whenever the page moves. Selection is kept as indexes
 * into the beat list, not as tile numbers, so m_nFirstShown links a tile to its beat. Clicks and
 * commands arrive as window messages, change the selection, and end in engine edits on the R
 * positions that SelectedPositions returns. Edits are made only if CanEditCase allows them.
 */
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterResults.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <map>

using namespace holter_templates;

using holter_ui::Text;

namespace {

constexpr QColor kPanelBack(50, 50, 50);

// Beat types of the relabel commands 39053..39064.
constexpr int kCommandTypes[] = {0, 1, 2, 4, 11, 12, 13, 9, 10, 14, 5, 8};

// Rounds up so that a partly filled last page counts: 25 beats at 12 per page give (25 + 11) / 12
// = 3. A divisor of zero or less yields 0 pages instead of a division by zero.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

CSegmentSubPanelDlg::CSegmentSubPanelDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_SEGMENT_PANEL, parent)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(QStringLiteral("scroll_vert"));
    m_pScroll->setRange(0, 0);
    m_pScroll->setPageStep(1);
    // actionTriggered reports user actions only. The setValue calls made while paging do not raise
    // it, so they cannot re-enter OnScrollAction.
    connect(m_pScroll, &QAbstractSlider::actionTriggered, this, &CSegmentSubPanelDlg::OnScrollAction);
}

CSegmentSubPanelDlg::~CSegmentSubPanelDlg() { DestroyWindow(); }

bool CSegmentSubPanelDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    // Only sets the flag that lets resizeEvent build the grid; no tile is made here.
    OnInitDialog();
    return true;
}

void CSegmentSubPanelDlg::OnInitDialog() { m_bInitialised = true; }

// Also runs at the start of each BuildTiles, so the vector is emptied to keep no pointer to a
// deleted tile. A second call then does nothing.
void CSegmentSubPanelDlg::DestroyWindow()
{
    for (CSegmentSubDlg* tile : m_vecTiles)
        delete tile;
    m_vecTiles.clear();
}

int CSegmentSubPanelDlg::PageCount() const { return CeilDiv(static_cast<int>(m_vecBeats.size()), m_nTilesPerPage); }

// The tiles get the width left of the scroll bar: 800 pixels with a 16 pixel bar leave 784. The
// width stops at 0 when the panel is narrower than the bar.
QRect CSegmentSubPanelDlg::GridArea() const
{
    const int bar = m_pScroll->sizeHint().width();
    return QRect(0, 0, std::max(0, width() - bar), height());
}

// ---- grid ----

void CSegmentSubPanelDlg::ApplyDisplayMode(CSegmentSubDlg* tile, int index) const
{
    switch (m_nDisplayMode) {
    case 0:
        tile->m_bShowRate = false;
        tile->m_bShowEventName = false;
        tile->m_bShowStatus = false;
        tile->m_bClickable = false;
        break;
    case 1:
        tile->m_nMode = TILE_MODE_BEAT;
        tile->m_bShowRate = true;
        tile->m_bShowEventName = false;
        tile->m_bShowStatus = false;
        tile->m_bClickable = true;
        tile->m_nTileIndex = index;
        break;
    case 2:
        tile->m_bShowRate = true;
        tile->m_bShowEventName = true;
        tile->m_bShowStatus = true;
        tile->m_bClickable = true;
        break;
    default:
        break;
    }
}

// Rebuilds every tile from the current list, page and selection, so a resize keeps all three. The
// grid holds m_nRows * m_nColumns tiles while paging steps by m_nTilesPerPage; pages follow each
// other without gaps or repeats only when the two are equal.
void CSegmentSubPanelDlg::BuildTiles()
{
    DestroyWindow();
    const QRect area = GridArea();
    // QRect::right() is the last column inside the area, hence the + 1: for a 784 pixel area it is
    // 783 and the bar starts at 784.
    m_pScroll->setGeometry(area.right() + 1, 0, width() - area.width(), height());
    if (m_nColumns <= 0 || m_nRows <= 0)
        return;
    // Whole-number cells may leave a strip uncovered: 784 / 5 is 156, so 4 pixels remain at the
    // right and show the panel's background.
    const int cellW = area.width() / m_nColumns;
    const int cellH = area.height() / m_nRows;
    const int count = static_cast<int>(m_vecBeats.size());
    for (int j = 0; j < m_nRows; ++j) {
        for (int c = 0; c < m_nColumns; ++c) {
            const int i = m_nFirstShown + j * m_nColumns + c;
            auto* tile = new CSegmentSubDlg(this);
            // On a short last page the tiles past the end of the list are still created, but
            // without a beat.
            if (i < count) {
                tile->SetRPos(m_vecBeats[static_cast<size_t>(i)], false);
                tile->m_nTileRate = m_vecRates[static_cast<size_t>(i)];
            }
            ApplyDisplayMode(tile, i);
            tile->m_bSelected = m_setSelection.count(i) > 0;
            tile->setGeometry(c * cellW, j * cellH, cellW, cellH);
            tile->Create(IDD_SEGMENT_TILE, this);
            tile->show();
            m_vecTiles.push_back(tile);
        }
    }
    // The scroll bar stands on the page of the first shown beat, which the paging steps count
    // from.
    const int pages = PageCount();
    m_pScroll->setRange(0, std::max(0, pages - 1));
    m_nScrollPos = m_nTilesPerPage > 0 ? m_nFirstShown / m_nTilesPerPage : 0;
    m_pScroll->setValue(m_nScrollPos);
}

void CSegmentSubPanelDlg::SetBeatList(const std::vector<int>& rPositions, bool refresh)
{
    // The selection holds indexes into the old list, which would point at other beats in the new
    // one.
    m_setSelection.clear();
    m_vecBeats = rPositions;
    m_vecRates.assign(m_vecBeats.size(), 0);
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    SWaveInfo info;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    for (size_t k = 0; k < m_vecBeats.size(); ++k) {
        const tagDecResult* beat = engine->GetDecResult(m_vecBeats[k]);
        // A beat without a result, or without an interval, has no rate.
        if (beat == nullptr || beat->RR <= 0)
            continue;
        // RR counts samples, so samples per minute divided by RR gives beats per minute: 250 * 60
        // / 200 = 75. The fraction is cut off and the result is capped at MaxHrThreshold.
        const float rate = static_cast<float>(info.SampleRate) * 60.0f / static_cast<float>(beat->RR);
        m_vecRates[k] = std::min(cfg.MaxHrThreshold, static_cast<int>(rate));
    }
    // Without refresh only the list, the rates and the selection change. The tiles, the page and a
    // pending m_bKeepPage stay as they were until a later call.
    if (!refresh)
        return;
    m_nFirstShown = 0;
    const int pages = PageCount();
    const bool keep = m_bKeepPage;
    // The request to keep the page holds for one refresh only, so it is cleared as soon as it is
    // read.
    m_bKeepPage = false;
    if (static_cast<int>(m_vecBeats.size()) > m_nTilesPerPage) {
        const int last = pages - 1;
        m_pScroll->setRange(0, last);
        // The kept page may not exist in a shorter list. With 30 beats at 12 per page the last
        // page is 2, so a former page 4 becomes 2 and the first shown beat is 24.
        m_nScrollPos = keep ? std::min(m_nScrollPos, last) : 0;
        m_nFirstShown = m_nTilesPerPage * m_nScrollPos;
    } else {
        m_pScroll->setRange(0, 0);
        m_nScrollPos = 0;
    }
    m_pScroll->setValue(m_nScrollPos);
    UpdateSubDlgs();
}

// Loads one tile with the beat at a list index, or empties it when the index is past the end.
// Without withSelection the tile's mark and index stay untouched, which is how RefreshTiles
// reloads only the beats.
void CSegmentSubPanelDlg::FillTile(CSegmentSubDlg* tile, int index, bool withSelection)
{
    if (withSelection) {
        const bool selected = m_setSelection.count(index) > 0;
        if (tile->m_bSelected != selected) {
            tile->m_bSelected = selected;
            tile->update();
        }
    }
    if (index < static_cast<int>(m_vecBeats.size())) {
        tile->SetRPos(m_vecBeats[static_cast<size_t>(index)], true);
        tile->m_nTileRate = m_vecRates[static_cast<size_t>(index)];
    } else {
        tile->ClearBeat();
    }
    if (withSelection)
        tile->m_nTileIndex = index;
}

void CSegmentSubPanelDlg::UpdateSubDlgs()
{
    for (size_t k = 0; k < m_vecTiles.size(); ++k)
        FillTile(m_vecTiles[k], m_nFirstShown + static_cast<int>(k), true);
}

void CSegmentSubPanelDlg::RefreshTiles()
{
    for (size_t k = 0; k < m_vecTiles.size(); ++k)
        FillTile(m_vecTiles[k], m_nFirstShown + static_cast<int>(k), false);
}

// Repaints only tiles whose mark differs and reloads no beat, which suits the many calls during a
// drag.
void CSegmentSubPanelDlg::UpdateSelectionMarks()
{
    for (size_t k = 0; k < m_vecTiles.size(); ++k) {
        CSegmentSubDlg* tile = m_vecTiles[k];
        const bool selected = m_setSelection.count(m_nFirstShown + static_cast<int>(k)) > 0;
        if (tile->m_bSelected != selected) {
            tile->m_bSelected = selected;
            tile->update();
        }
    }
}

// Any mode other than 0 and 1 just clears the selection and leaves m_nSelectionMode as it was. The
// mode matters later: GoToPage keeps the selection only after PANEL_SELECT_ALL.
void CSegmentSubPanelDlg::SelectAll(int mode)
{
    m_setSelection.clear();
    const int count = static_cast<int>(m_vecBeats.size());
    if (mode == 0) {
        for (int i = 0; i < count; ++i)
            m_setSelection.insert(i);
        m_nSelectionMode = PANEL_SELECT_ALL;
    } else if (mode == 1) {
        // The bound on count matters on a short last page: with 25 beats and 24 as the first
        // shown, only index 24 is selected, not 24 to 35.
        for (int i = m_nFirstShown; i < std::min(count, m_nFirstShown + m_nTilesPerPage); ++i)
            m_setSelection.insert(i);
        m_nSelectionMode = PANEL_SELECT_PAGE;
    }
    UpdateSubDlgs();
    update();
}

// Puts rPos into the first tile. With single set, that tile also takes the whole panel and a fixed
// set of leads; ShowBeatGrid restores the leads and the cell geometry.
void CSegmentSubPanelDlg::ShowSingleBeat(int rPos, bool single)
{
    if (m_vecTiles.empty())
        return;
    CSegmentSubDlg* first = m_vecTiles.front();
    SWaveInfo info;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    // rPos need not be a beat itself, so the rate comes from the nearest one, and is 0 when the
    // engine has no result for it.
    const tagDecResult* beat = engine->GetDecResult(engine->GetNearestRPos(rPos));
    const int rate = beat != nullptr ? CSegmentSubDlg::RateOfRR(info.SampleRate, beat->RR) : 0;
    if (single) {
        for (CSegmentSubDlg* tile : m_vecTiles)
            tile->hide();
        first->m_vecLeads.clear();
        // Leads are numbered from 0: a 12-lead recording shows 0 to 11, any other type 0 to 2.
        const int leads = info.LeadType == 12 ? 12 : 3;
        for (int lead = 0; lead < leads; ++lead)
            first->m_vecLeads.push_back(static_cast<EWaveType>(lead));
        first->setGeometry(rect());
        first->m_nTileRate = rate;
        first->SetRPos(rPos, true);
        return;
    }
    first->m_nTileRate = rate;
    first->SetRPos(rPos, true);
}

void CSegmentSubPanelDlg::ShowBeatGrid()
{
    const QRect area = GridArea();
    if (m_nColumns <= 0 || m_nRows <= 0)
        return;
    const int cellW = area.width() / m_nColumns;
    const int cellH = area.height() / m_nRows;
    for (size_t k = 0; k < m_vecTiles.size(); ++k) {
        CSegmentSubDlg* tile = m_vecTiles[k];
        const int i = static_cast<int>(k);
        tile->show();
        tile->ChooseLeads();
        // Turns the tile number into a cell: with 5 columns, tile 7 goes to column 7 % 5 = 2 and
        // row 7 / 5 = 1.
        tile->setGeometry((i % m_nColumns) * cellW, (i / m_nColumns) * cellH, cellW, cellH);
        if (i < static_cast<int>(m_vecBeats.size())) {
            tile->m_nTileRate = m_vecRates[k];
            tile->SetRPos(m_vecBeats[k], true);
        } else {
            tile->ClearBeat();
        }
    }
}

void CSegmentSubPanelDlg::SetWaveGain(float gain)
{
    for (CSegmentSubDlg* tile : m_vecTiles)
        tile->SetWaveGain(gain);
}

// ---- paging ----

void CSegmentSubPanelDlg::GoToPage(int page)
{
    page = std::clamp(page, m_pScroll->minimum(), m_pScroll->maximum());
    if (page == m_nScrollPos)
        return;
    const int old = m_nScrollPos;
    m_nScrollPos = m_nScrollTrackPos = page;
    // A click or page selection belongs to the page being left. A selection of all beats stays,
    // and its list indexes mark the right tiles on the new page too.
    if (m_nSelectionMode != PANEL_SELECT_ALL)
        m_setSelection.clear();
    m_nFirstShown += m_nTilesPerPage * (page - old);
    // The parent gets the page number counted from 1 and the page count: first shown beat 24 at 12
    // per page is sent as page 3.
    if (QWidget* parent = parentWidget())
        platform::ui::PostWindowMessage(parent, WM_HOLTER_PAGE_INFO,
                                        static_cast<uintptr_t>(m_nFirstShown / std::max(1, m_nTilesPerPage) + 1),
                                        PageCount());
    UpdateSubDlgs();
    m_pScroll->setValue(page);
    update();
}

void CSegmentSubPanelDlg::PageUp() { GoToPage(m_nScrollPos - 1); }

void CSegmentSubPanelDlg::PageDown() { GoToPage(m_nScrollPos + 1); }

void CSegmentSubPanelDlg::OnScrollAction(int action)
{
    int page = m_nScrollPos;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        page = m_nScrollPos - 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        page = m_nScrollPos + 1;
        break;
    case QAbstractSlider::SliderToMinimum:
        page = m_pScroll->minimum();
        break;
    case QAbstractSlider::SliderToMaximum:
        page = m_pScroll->maximum();
        break;
    case QAbstractSlider::SliderMove:
        // Has to be read before the slider is put back below, since that call overwrites the
        // dragged position.
        page = m_pScroll->sliderPosition();
        break;
    default:
        return;
    }
    // The bar moves with the page, never on its own.
    m_pScroll->setSliderPosition(m_nScrollPos);
    GoToPage(page);
}

void CSegmentSubPanelDlg::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() <= 0)
        PageDown();
    else
        PageUp();
    event->accept();
}

void CSegmentSubPanelDlg::keyReleaseEvent(QKeyEvent* event)
{
    // A page key the panel used stops here: the segment edit dialog around it pages on the same
    // key, and one key would otherwise turn two pages.
    if (event->key() == Qt::Key_PageUp) {
        PageUp();
        event->accept();
    } else if (event->key() == Qt::Key_PageDown) {
        PageDown();
        event->accept();
    } else {
        CVelmoraBaseWnd::keyReleaseEvent(event);
    }
}

// ---- selection ----

void CSegmentSubPanelDlg::RectangleRule()
{
    int a = std::min(m_nAnchor, m_nCurrent), b = std::max(m_nAnchor, m_nCurrent);
    if (a < 0 || m_nColumns <= 0)
        return;
    if (a == b) {
        // erase returns the number of removed entries, so 0 means the tile was not selected and is
        // added instead.
        if (!m_setSelection.erase(a))
            m_setSelection.insert(a);
        return;
    }
    for (int row = a / m_nColumns; row <= b / m_nColumns; ++row)
        for (int column = a % m_nColumns; column <= b % m_nColumns; ++column)
            m_setSelection.insert(row * m_nColumns + column);
}

// Extends or shortens the selection on a Shift click. With 4 to 6 selected, a click on 2 adds 2 to
// 4, a click on 9 adds 6 to 9, and a click on 5 leaves only 4 and 5. before must be a copy,
// because the clicked index enters m_setSelection before the old ends are read.
void CSegmentSubPanelDlg::RangeRule(const std::set<int>& before)
{
    if (m_nAnchor != m_nCurrent) {
        RectangleRule();  // a Shift drag adds the rectangle's cells
        return;
    }
    const int index = m_nCurrent;
    m_setSelection.insert(index);
    std::set<int> others = before;
    others.erase(index);
    // No other tile was selected, so there is no range to extend and the clicked tile stands
    // alone.
    if (others.empty())
        return;
    const int low = *before.begin(), high = *before.rbegin();
    if (index < low) {
        for (int i = index; i <= low; ++i)
            m_setSelection.insert(i);
    } else if (index < high) {
        m_setSelection.clear();
        for (int i = low; i <= index; ++i)
            m_setSelection.insert(i);
    } else {
        for (int i = high; i <= index; ++i)
            m_setSelection.insert(i);
    }
}

// Phase 0 is the press, 1 the drag and 2 the release; drag and release count only after a press.
// In display mode 1 a plain press clears the selection and the release toggles the tile back in,
// which leaves it as the only one. In other modes the press clears nothing, so clicks toggle tiles
// one by one.
void CSegmentSubPanelDlg::OnTileClick(int index, int phase)
{
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    if (phase == 0) {
        m_nSelectionMode = PANEL_SELECT_CLICK;
        m_bPressed = true;
        m_nAnchor = m_nCurrent = index;
        // Kept from the press so that letting go of Shift before the mouse button still selects a
        // range.
        m_bShift = shift;
        if (m_nDisplayMode == 1) {
            m_bCtrl = ctrl;
            if (!ctrl && !shift)
                m_setSelection.clear();
        }
    } else if (phase == 1) {
        if (m_bPressed) {
            m_nCurrent = index;
            RectangleRule();
        }
    } else if (phase == 2 && m_bPressed) {
        const std::set<int> before = m_setSelection;
        m_bPressed = false;
        m_nCurrent = index;
        // A tile past the end of the list has no beat to show, so nothing is posted for it.
        if (index >= 0 && index < static_cast<int>(m_vecBeats.size()))
            if (QWidget* parent = parentWidget())
                platform::ui::PostWindowMessage(parent, WM_HOLTER_SHOW_BEAT,
                                                static_cast<uintptr_t>(m_vecBeats[static_cast<size_t>(index)]), 0);
        if (m_nDisplayMode == 1 && (shift || m_bShift))
            RangeRule(before);
        else
            RectangleRule();
    }
    // Runs after the selection rules so that the brush type reaches the tiles just added. A plain
    // press has emptied the selection, and ChangeSelectedType then returns without an edit.
    if (m_nDisplayMode == 1 && m_nBrushType != -1)
        ChangeSelectedType(m_nBrushType);
    UpdateSelectionMarks();
    // Page keys reach keyReleaseEvent only while the panel has the focus.
    setFocus(Qt::OtherFocusReason);
}

// ---- edits ----

std::vector<int> CSegmentSubPanelDlg::SelectedPositions() const
{
    std::vector<int> positions;
    for (int index : m_setSelection)
        if (index >= 0 && index < static_cast<int>(m_vecBeats.size()))
            positions.push_back(m_vecBeats[static_cast<size_t>(index)]);
    return positions;
}

void CSegmentSubPanelDlg::ChangeSelectedType(int type)
{
    if (m_setSelection.empty() || !holter_review::CanEditCase())
        return;
    if (!Relabel(SelectedPositions(), type))
        return;
    UpdateSubDlgs();
    update();
}

// The id's distance from the first relabel command is the table index: the fifth command gives
// kCommandTypes[4] = 11. The id range must therefore not outgrow the table, and OnCommand relies
// on kNoCommandType being negative.
int CSegmentSubPanelDlg::TypeOfCommand(unsigned id)
{
    if (id < ID_PANEL_RELABEL_FIRST || id > ID_PANEL_RELABEL_LAST)
        return holter_review::kNoCommandType;
    return kCommandTypes[id - ID_PANEL_RELABEL_FIRST];
}

void CSegmentSubPanelDlg::OnCommand(unsigned id)
{
    // Paging comes before the edit check, so it also works in a case that cannot be edited.
    if (id == ID_PANEL_PAGE_UP) {
        PageUp();
        return;
    }
    if (id == ID_PANEL_PAGE_DOWN) {
        PageDown();
        return;
    }
    const bool relabel = TypeOfCommand(id) >= 0;
    if (!relabel && id != ID_PANEL_DELETE && id != ID_PANEL_DELETE_ALL)
        return;
    if (!holter_review::CanEditCase())
        return;
    std::vector<int> positions = SelectedPositions();
    if (positions.empty())
        return;
    if (!relabel) {
        CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(positions, true);
        return;
    }
    const int type = TypeOfCommand(id);
    // The type the shown beats already have, for which a relabel is skipped. The current type wins
    // unless it is below -1, then the preceding type is used: preceding 1 and current -2 give 1. A
    // preceding type below -1 gives -2, which matches no command, so each relabel goes through.
    const int own = m_nPrecedingType < -1 ? -2 : (m_nCurrentType < -1 ? m_nPrecedingType : m_nCurrentType);
    if (type == own)
        return;
    Relabel(positions, type);
}

bool CSegmentSubPanelDlg::Relabel(const std::vector<int>& positions, int type)
{
    if (positions.empty())
        return false;
    // Keyed by position, so a beat listed twice is changed once.
    std::map<int, ETemplateType> changes;
    for (int r : positions)
        changes[r] = static_cast<ETemplateType>(type);
    // The edit's change notification goes to the module window as always: the panel does not
    // take the hub over.
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(changes, true);
    return true;
}

void CSegmentSubPanelDlg::OnContextMenu(QPoint clientPoint)
{
    if (!holter_review::CanEditCase())
        return;
    std::vector<platform::ui::MenuItem> items;
    // Menu items carry the command ids themselves, so the chosen id can go straight to OnCommand,
    // which checks the edit right and reads the selection again.
    for (unsigned id = ID_PANEL_RELABEL_FIRST; id <= ID_PANEL_RELABEL_LAST; ++id) {
        platform::ui::MenuItem item;
        item.id = static_cast<int>(id);
        item.text = QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(TypeOfCommand(id))));
        items.push_back(item);
    }
    platform::ui::MenuItem separator;
    separator.separator = true;
    items.push_back(separator);
    platform::ui::MenuItem remove;
    remove.id = static_cast<int>(ID_PANEL_DELETE);
    remove.text = Text(ID_PANEL_DELETE);
    items.push_back(remove);
    platform::ui::KitMenu menu;
    menu.SetItems(std::move(items));
    const int chosen = menu.TrackPopupMenu(mapToGlobal(clientPoint), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    // Zero means the menu was closed without a choice.
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

// Returning true marks a message as handled, even when the case cannot be edited and nothing was
// done. Messages not listed go to the base class.
bool CSegmentSubPanelDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    QWidget* parent = parentWidget();
    switch (message) {
    case WM_HOLTER_TILE_CLICK:
        OnTileClick(static_cast<int>(wParam), static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TILE_DELETE: {
        if (!holter_review::CanEditCase())
            return true;
        // The positions are taken before the selection is cleared, and the selection is cleared
        // before the deletion, so no index outlives the list it was made for.
        std::vector<int> positions = SelectedPositions();
        m_setSelection.clear();
        if (!positions.empty())
            CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(positions, true);
        if (parent != nullptr)
            platform::ui::PostWindowMessage(parent, WM_HOLTER_RECOMPUTE, 0, 0);
        return true;
    }
    case WM_HOLTER_TILE_CLEAR_SELECTION:
        m_setSelection.clear();
        UpdateSelectionMarks();
        return true;
    case WM_HOLTER_BEATS_EDITED:
        if (parent != nullptr) {
            if (m_nDisplayMode == 1)
                platform::ui::PostWindowMessage(parent, WM_HOLTER_RECOMPUTE, 0, 0);
            platform::ui::SendWindowMessage(parent, WM_HOLTER_BEATS_EDITED, 0, 0);
        }
        UpdateSubDlgs();
        return true;
    case WM_HOLTER_TILE_RELABEL:
        // The histogram page keeps the page the physician works on.
        if (parent != nullptr && parent->parentWidget() != nullptr)
            platform::ui::SendWindowMessage(parent->parentWidget(), WM_HOLTER_FIRST_PAGE, 0, 0);
        ChangeSelectedType(static_cast<int>(wParam));
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:
        if (parent != nullptr)
            platform::ui::PostWindowMessage(parent, message, wParam, lParam);
        return true;
    case WM_HOLTER_TILE_COMMAND:
        OnCommand(static_cast<unsigned>(wParam));
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

// ---- window ----

void CSegmentSubPanelDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelBack);
}

void CSegmentSubPanelDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // A resize can arrive before Create has run; no tiles are built until then.
    if (m_bInitialised)
        BuildTiles();
}

void CSegmentSubPanelDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        OnContextMenu(event->position().toPoint());
}
