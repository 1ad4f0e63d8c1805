/*
 * Shows the segments of one type as pages of tiles and edits them by selection. Two copies of the
 * list are kept, in engine order and in time order; the one in use supplies the tiles, with tile k
 * showing entry m_nFirstIndex + k. The selection holds tile numbers, not list indexes, so it has
 * to be dropped whenever the page or the order changes. Tile actions arrive as window messages in
 * OnWindowMessage. Deletions and type changes go to the engine, whose notification leads to a
 * reload of this panel.
 */
#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/ui/HostWindow.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <tuple>

using namespace holter_templates;
using holter_ui::Text;

namespace {

constexpr unsigned IDS_NOTHING_SELECTED = 30546;
constexpr unsigned IDS_NOTHING_SELECTED_CAPTION = 30547;
constexpr int kP = CDlgSegmentWavePanel::kPageSize;

// ST segments keep their lead in the field after the end; other segments keep a heart rate there.
bool IsStType(int type) { return type == 30 || type == 31; }

// The tile's leads and rate for a segment: the leads in the recording's order, an ST
// segment's own lead first; the rate the strip's beats show (the field after the end holds a
// lead for ST segments, and the event's rate, which need not be what the strip shows, for the
// others).
void ApplyLeads(CSegmentSubDlg* tile, const SSegment& segment)
{
    tile->ChooseLeads();
    std::vector<EWaveType>& leads = tile->m_vecLeads;
    // Sorting by the enum value restores the lead order that the strip's own choice may have
    // changed.
    std::sort(leads.begin(), leads.end());
    tile->m_nTileRate = tile->ShownBeatsRate();
    // Outside the range from WAVE_I to WAVE_V6 the field cannot name a lead, so the sorted leads
    // stay as they are.
    if (!IsStType(segment.Type) || segment.HeartRate < WAVE_I || segment.HeartRate > WAVE_V6)
        return;
    const auto lead = static_cast<EWaveType>(segment.HeartRate);
    // Removing the lead before inserting it in front avoids showing it twice: II, V1, V5 with lead
    // V1 becomes V1, II, V5. A lead that was not among them pushes out the last, so V3 gives V3,
    // II, V1.
    leads.erase(std::remove(leads.begin(), leads.end(), lead), leads.end());
    leads.insert(leads.begin(), lead);
    leads.resize(std::min<size_t>(leads.size(), 3));
}

}  // namespace

CDlgSegmentWavePanel::CDlgSegmentWavePanel(QWidget* parent) : CVelmoraBaseWnd(IDD_SEGMENT_WAVE_PANEL, parent)
{
    // Without a focus policy the panel would not receive the key presses that keyPressEvent
    // handles.
    setFocusPolicy(Qt::ClickFocus);
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(QStringLiteral("scroll_vert"));
    m_pScroll->setRange(0, 0);
    m_pScroll->setPageStep(1);
    // Qt emits this signal for user actions before the value changes, so the target page is worked
    // out here and ScrollTo sets the value. Setting the value from code does not emit it, which
    // keeps ScrollTo from calling itself. Line steps and page steps both move by one page.
    connect(m_pScroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
        const int p = m_nScrollPos;
        int next = p;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepSub:
            next = p - 1;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd:
            next = p + 1;
            break;
        case QAbstractSlider::SliderToMinimum:
            next = m_pScroll->minimum();
            break;
        case QAbstractSlider::SliderToMaximum:
            next = m_pScroll->maximum();
            break;
        case QAbstractSlider::SliderMove:
            next = m_pScroll->sliderPosition();
            break;
        default:
            break;
        }
        ScrollTo(std::clamp(next, m_pScroll->minimum(), m_pScroll->maximum()));
    });
}

CDlgSegmentWavePanel::~CDlgSegmentWavePanel() { DestroyWindow(); }

bool CDlgSegmentWavePanel::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CDlgSegmentWavePanel::OnInitDialog()
{
    m_nFirstIndex = 0;
    m_nAnchor = m_nCurrent = -1;
    m_bEngineOrder = true;
    m_pScroll->setRange(0, LastPage());
}

void CDlgSegmentWavePanel::DestroyWindow()
{
    for (CSegmentSubDlg* tile : m_vecTiles)
        delete tile;
    m_vecTiles.clear();
}

// Zero-based, to serve as the scroll bar's maximum. If a page held 12 tiles, 25 segments would
// give 2 here and 3 from PageCount; an empty list gives 0 from both.
int CDlgSegmentWavePanel::LastPage() const
{
    const int n = static_cast<int>(ListInUse().size());
    return std::max(0, (n + kP - 1) / kP - 1);
}

int CDlgSegmentWavePanel::CurrentPage() const { return m_nFirstIndex / kP + 1; }

int CDlgSegmentWavePanel::PageCount() const { return (static_cast<int>(ListInUse().size()) + kP - 1) / kP; }

// The first parameter is the current page counted from 1, the second the number of pages, which is
// 0 for an empty list.
void CDlgSegmentWavePanel::ReportPage()
{
    platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_PAGE_INFO, static_cast<uintptr_t>(CurrentPage()),
                                    PageCount());
}

void CDlgSegmentWavePanel::LoadLists(int type)
{
    m_nSegmentType = type;
    m_vecSegments.clear();
    CHolterDataGetSingleton::GetInstance()->GetSegment(m_vecSegments, static_cast<EEventType>(type));
    m_vecSorted = m_vecSegments;
    // Begin decides, then End, then LayoutWord; the stable sort leaves full ties in engine order.
    std::stable_sort(m_vecSorted.begin(), m_vecSorted.end(), [](const SSegment& a, const SSegment& b) {
        return std::tie(a.Begin, a.End, a.LayoutWord) < std::tie(b.Begin, b.End, b.LayoutWord);
    });
    // Tile numbers chosen on the old list would point at other segments in the new one.
    m_setSelection.clear();
    m_nAnchor = m_nCurrent = -1;
    m_bSelecting = false;
}

// Without refresh only the lists are replaced and the selection is put back, since LoadLists
// clears it. With refresh the scroll range, the page position and the tiles follow the new list.
void CDlgSegmentWavePanel::SetSegmentType(int type, bool refresh)
{
    const std::set<int> kept = m_setSelection;
    LoadLists(type);
    if (!refresh) {
        m_setSelection = kept;
        return;
    }
    const int n = static_cast<int>(ListInUse().size());
    const int last = LastPage();
    m_pScroll->setRange(0, last);
    m_nScrollPos = std::min(m_nScrollPos, last);
    m_pScroll->setValue(m_nScrollPos);
    // When the shown entries no longer exist, the page moves back to the last full set of tiles.
    // With 12 tiles, a first index of 24 and a list shrunk to 20 gives 8.
    if (m_nFirstIndex >= n)
        m_nFirstIndex = std::max(0, n - kP);
    ReportPage();
    UpdateSubDlgs(true);
}

void CDlgSegmentWavePanel::ReloadSegments()
{
    LoadLists(m_nSegmentType);
    const int n = static_cast<int>(ListInUse().size());
    const int last = LastPage();
    m_pScroll->setRange(0, last);
    if (m_nFirstIndex > n)
        m_nFirstIndex = std::max(0, kP * last);
    UpdateSubDlgs(true);
}

// Changes the position only and redraws nothing; the caller has to load or update the tiles
// afterwards.
void CDlgSegmentWavePanel::ResetToFirstPage()
{
    m_nScrollPos = 0;
    m_nFirstIndex = 0;
    m_pScroll->setValue(0);
}

void CDlgSegmentWavePanel::LayoutScrollBar()
{
    const int bar = m_pScroll->sizeHint().width();
    m_pScroll->setGeometry(width() - bar, 0, bar, height());
}

void CDlgSegmentWavePanel::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    LayoutScrollBar();
}

void CDlgSegmentWavePanel::CreateSubWnd()
{
    DestroyWindow();
    // The scroll bar gets its width first, because the grid takes what is left beside it.
    LayoutScrollBar();
    const int gridWidth = std::max(0, width() - m_pScroll->width());
    const int w = gridWidth / kColumns;
    const int h = height() / kRows;
    const std::vector<SSegment>& list = ListInUse();
    const int n = static_cast<int>(list.size());
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Tiles are numbered row by row. OnTileClick turns the number back into row and column
            // with the same kColumns, so the two must agree.
            const int k = c + r * kColumns;
            const int j = m_nFirstIndex + k;
            auto* tile = new CSegmentSubDlg(this);
            tile->m_nMode = TILE_MODE_SEGMENT;
            tile->m_bShowRate = tile->m_bShowEventName = tile->m_bShowStatus = true;
            tile->m_bClickable = true;
            tile->m_bSelected = false;
            tile->m_nTileIndex = k;
            if (j < n) {
                tile->m_nEventType = list[static_cast<size_t>(j)].Type;
                tile->m_nSegmentCentre = (list[static_cast<size_t>(j)].Begin + list[static_cast<size_t>(j)].End) / 2;
                tile->SetRPos(list[static_cast<size_t>(j)].Begin, false);
            }
            tile->setGeometry(c * w, r * h, w, h);
            tile->Create(IDD_SEGMENT_TILE, this);
            if (j < n)
                ApplyLeads(tile, list[static_cast<size_t>(j)]);
            tile->show();
            m_vecTiles.push_back(tile);
        }
    }
    UpdateSubDlgs(true);
    ReportPage();
}

// Brings the tiles in line with the list and the selection. With reload each tile is moved to its
// segment's begin, or cleared when the list has no entry for it; without reload the tiles are only
// repainted, which is enough after a selection change.
void CDlgSegmentWavePanel::UpdateSubDlgs(bool reload)
{
    const std::vector<SSegment>& list = ListInUse();
    const int n = static_cast<int>(list.size());
    for (size_t k = 0; k < m_vecTiles.size(); ++k) {
        CSegmentSubDlg* tile = m_vecTiles[k];
        const bool selected = m_setSelection.count(static_cast<int>(k)) > 0;
        if (tile->m_bSelected != selected) {
            tile->m_bSelected = selected;
            tile->update();
        }
        const int j = m_nFirstIndex + static_cast<int>(k);
        // Stays negative for a tile beyond the end of the list and so marks it as empty below.
        int r = -1;
        if (j < n) {
            const SSegment& segment = list[static_cast<size_t>(j)];
            tile->m_nEventType = segment.Type;
            tile->m_nSegmentCentre = (segment.Begin + segment.End) / 2;
            ApplyLeads(tile, segment);
            r = segment.Begin;
        }
        if (reload) {
            if (r < 0)
                tile->ClearBeat();
            else
                tile->SetRPos(r, true);
        } else {
            tile->update();
        }
    }
}

// ---- paging ----

void CDlgSegmentWavePanel::ScrollTo(int position)
{
    // Moves by the difference in pages rather than setting the index from the position, because
    // m_nFirstIndex need not be a multiple of the page size after it was pulled back from the end
    // of the list.
    const int p = m_nScrollPos;
    m_nScrollPos = position;
    if (position == p)
        return;
    const int n = static_cast<int>(ListInUse().size());
    m_nFirstIndex += kP * (position - p);
    // Past the end the last full set of tiles is shown; a list shorter than one page starts at 0.
    if (m_nFirstIndex >= n)
        m_nFirstIndex = std::max(0, n - kP);
    m_nFirstIndex = std::max(0, m_nFirstIndex);
    m_setSelection.clear();
    ReportPage();
    UpdateSubDlgs(true);
    m_pScroll->setValue(position);
    update();
}

void CDlgSegmentWavePanel::PageUp() { ScrollTo(std::max(m_pScroll->minimum(), m_nScrollPos - 1)); }

void CDlgSegmentWavePanel::PageDown() { ScrollTo(std::min(m_pScroll->maximum(), m_nScrollPos + 1)); }

void CDlgSegmentWavePanel::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        PageUp();
    else
        PageDown();
    event->accept();
}

// ---- selection ----

void CDlgSegmentWavePanel::OnTileClick(int index, int phase, bool ctrl, bool shift)
{
    if (index < 0 || index >= kPageSize)
        return;
    // Phase 0 is the press and phase 2 the release; other phases change no selection. A press
    // without Ctrl or Shift clears the old selection, so the release that follows leaves just the
    // clicked tile or the dragged block.
    if (phase == 0) {
        m_bSelecting = true;
        m_nAnchor = m_nCurrent = index;
        m_bAdding = ctrl;
        if (!ctrl && !shift)
            m_setSelection.clear();
    } else if (phase == 2 && m_bSelecting) {
        // A release counts only after a press on a tile, and ending the state here stops a second
        // release from acting again.
        m_bSelecting = false;
        m_nCurrent = index;
        if (shift && m_nAnchor == m_nCurrent && !m_setSelection.empty() &&
            !(m_setSelection.size() == 1 && *m_setSelection.begin() == index)) {
            // Range rule: the selection runs from its nearer end to the clicked tile.
            const int lo = *m_setSelection.begin();
            // With tiles 3 and 5 selected, a Shift click on 1 gives 1, 2, 3, 5; on 4 it gives 3,
            // 4; on 8 it gives 3, 5, 6, 7, 8. Both ends are read before the set is changed. A
            // Shift click on the only selected tile leaves it selected.
            const int hi = *m_setSelection.rbegin();
            if (index < lo) {
                for (int k = index; k <= lo; ++k)
                    m_setSelection.insert(k);
            } else if (index < hi) {
                for (int k = lo; k <= index; ++k)
                    m_setSelection.insert(k);
                for (int k = index + 1; k <= hi; ++k)
                    m_setSelection.erase(k);
            } else {
                for (int k = hi; k <= index; ++k)
                    m_setSelection.insert(k);
            }
        } else if (!shift || m_nAnchor != m_nCurrent) {
            // Block rule: a click toggles its tile, a drag adds the rectangle it spans.
            if (m_nAnchor == m_nCurrent) {
                // A Ctrl click on a selected tile removes it; in the other case nothing is erased
                // and the tile is added.
                if (!m_setSelection.erase(index))
                    m_setSelection.insert(index);
            } else {
                // Rows and columns get their own minimum and maximum, so the drag may run in any
                // direction. With 4 columns, both 1 to 6 and 2 to 5 select 1, 2, 5 and 6.
                const int r0 = std::min(m_nAnchor, m_nCurrent) / kColumns;
                const int r1 = std::max(m_nAnchor, m_nCurrent) / kColumns;
                const int c0 = std::min(m_nAnchor % kColumns, m_nCurrent % kColumns);
                const int c1 = std::max(m_nAnchor % kColumns, m_nCurrent % kColumns);
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        m_setSelection.insert(c + r * kColumns);
            }
        }
    }
    UpdateSubDlgs(false);
}

void CDlgSegmentWavePanel::ClearSelection()
{
    m_setSelection.clear();
    UpdateSubDlgs(false);
}

// Translates tile numbers into segments of the current page, so tile 3 with first index 24 reads
// entry 27. Empty tiles are skipped, and the result holds copies that outlive a reload of the
// lists.
std::vector<SSegment> CDlgSegmentWavePanel::SegmentsOfTiles(const std::set<int>& tiles) const
{
    const std::vector<SSegment>& list = ListInUse();
    std::vector<SSegment> out;
    for (int k : tiles) {
        const size_t j = static_cast<size_t>(m_nFirstIndex + k);
        if (j < list.size())
            out.push_back(list[j]);
    }
    return out;
}

// ---- edits ----

void CDlgSegmentWavePanel::DeleteSegments(int what)
{
    // Each delete request replaces the undo store, so Undo can bring back only the latest one.
    m_mapDeleted.clear();
    if (!holter_review::CanEditCase())
        return;
    const std::vector<SSegment>& list = ListInUse();
    const int n = static_cast<int>(list.size());
    std::vector<int> indexes;
    if (what == 0) {
        for (int k : m_setSelection)
            indexes.push_back(m_nFirstIndex + k);
    } else if (what == 1) {
        for (int j = m_nFirstIndex; j < m_nFirstIndex + kP; ++j)
            indexes.push_back(j);
    } else if (what == 2) {
        for (int j = 0; j < n; ++j)
            indexes.push_back(j);
    }
    // The segments are copied out before the engine call, because the reload it causes replaces
    // the vectors that list refers to. Indexes of empty tiles are dropped on the way.
    std::vector<SSegment> collected;
    for (int j : indexes) {
        if (j < 0 || j >= n)
            continue;
        collected.push_back(list[static_cast<size_t>(j)]);
        m_mapDeleted.emplace(j, list[static_cast<size_t>(j)]);
    }
    m_setSelection.clear();
    // The engine notifies synchronously and the page reloads this panel from inside the call.
    if (!collected.empty())
        CHolterDataGetSingleton::GetInstance()->DeleteSegment(collected);
}

void CDlgSegmentWavePanel::Undo()
{
    if (!holter_review::CanEditCase())
        return;
    // The store is moved to a local map and emptied before segments are added, so a repeated Undo
    // adds nothing and a reload meanwhile cannot disturb the loop.
    const std::map<int, SSegment> restore = std::move(m_mapDeleted);
    m_mapDeleted.clear();
    for (const auto& [index, segment] : restore)
        CHolterDataGetSingleton::GetInstance()->AddSegment(segment);
    // Sent once after the loop, when the segments have been handed back.
    CHolterUpdate::GetInstance()->OnNotifyUpdate();
}

void CDlgSegmentWavePanel::ChangeSelectedType(int type)
{
    if (m_setSelection.empty()) {
        CVelmoraMessageBox box(Text(IDS_NOTHING_SELECTED), Text(IDS_NOTHING_SELECTED_CAPTION), VELMORA_MB_OK, 0, this);
        box.DoModal();
        return;
    }
    if (!holter_review::CanEditCase())
        return;
    // Copies again, so that a reload during the call does not change the list being handed over.
    std::vector<SSegment> moved = SegmentsOfTiles(m_setSelection);
    if (!moved.empty())
        CHolterDataGetSingleton::GetInstance()->ModifySegment(moved, static_cast<EEventType>(type));
}

// Does nothing without a selection. 1 asks for time order and 0 for engine order; asking for the
// order already in use returns early and keeps the selection. The first index stays, so the same
// page position shows different segments.
void CDlgSegmentWavePanel::SwitchOrder(int chronological)
{
    if (m_setSelection.empty())
        return;
    if (chronological == 1 && m_bEngineOrder)
        m_bEngineOrder = false;
    else if (chronological == 0 && !m_bEngineOrder)
        m_bEngineOrder = true;
    else
        return;
    m_setSelection.clear();
    UpdateSubDlgs(true);
}

// ---- messages ----

void CDlgSegmentWavePanel::keyPressEvent(QKeyEvent* event)
{
    // The panel's accelerators: Page Up, Page Down, Delete and Ctrl+Z.
    if (event->key() == Qt::Key_PageUp)
        PageUp();
    else if (event->key() == Qt::Key_PageDown)
        PageDown();
    else if (event->key() == Qt::Key_Delete)
        DeleteSegments(0);
    else if (event->matches(QKeySequence::Undo))
        Undo();
    else
        CVelmoraBaseWnd::keyPressEvent(event);
}

bool CDlgSegmentWavePanel::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_TILE_CLICK: {
        // The message carries only the tile number and the phase, so Ctrl and Shift are read at
        // the moment it is handled.
        const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
        OnTileClick(static_cast<int>(wParam), static_cast<int>(lParam), keys.testFlag(Qt::ControlModifier),
                    keys.testFlag(Qt::ShiftModifier));
        return true;
    }
    case WM_HOLTER_TILE_DELETE:
        DeleteSegments(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TILE_CLEAR_SELECTION:
        ClearSelection();
        return true;
    case WM_HOLTER_TILE_SEGMENT_TYPE:
        ChangeSelectedType(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TILE_SEGMENT_FLAG:
        SwitchOrder(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TILE_COMMAND:
        if (wParam == ID_SEGP_PAGE_UP) {
            PageUp();
        } else if (wParam == ID_SEGP_PAGE_DOWN) {
            PageDown();
        } else if (wParam == ID_SEGP_DELETE_SELECTED) {
            DeleteSegments(0);
        } else if (wParam == ID_SEGP_UNDO) {
            Undo();
        } else {
            // An unknown command is reported as not handled and does not reach the base class.
            return false;
        }
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}
