/*
 * Shows the events of one type as a paged grid of strip tiles and lets the user accept or refuse
 * them. Verdicts gather in m_mapRefused, keyed by event start, and go to the engine only when
 * ApplyVerdicts hands over the whole map. The selection holds tile numbers on the current page;
 * m_nFirstIndex plus a tile number gives the event. Clicks and marks from the tiles arrive in
 * OnWindowMessage, change selection or verdicts, and end in RefreshTiles. SetEventType has to come
 * before Create and CreateTiles, because the page count depends on the loaded events and each tile
 * copies the type.
 */
#include <HolterTemplates/DlgEventEditWave.h>

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace holter_templates;
using holter_ui::Text;

namespace {

constexpr unsigned kTileTemplate = 18507;
constexpr unsigned kSavedText = 8026;
constexpr unsigned kSavedCaption = 18529;
constexpr unsigned ID_EVENTEDITWAVE_PAGE_UP = 30006;
constexpr unsigned ID_EVENTEDITWAVE_PAGE_DOWN = 30007;

// Decides whether a verdict counts for one lead or for every event with the same start.
bool HasLeads(int type) { return CDlgSingleWave::IsSTType(type); }

}  // namespace

CDlgEventEditWave::CDlgEventEditWave(QWidget* parent) : QWidget(parent) {}

CDlgEventEditWave::~CDlgEventEditWave()
{
    DestroyWindow();
}

// The first argument is unused, and a null parent leaves the constructor's parent in place.
bool CDlgEventEditWave::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CDlgEventEditWave::OnInitDialog()
{
    m_nFirstIndex = 0;
    m_nAnchor = -1;
    m_nCurrent = -1;
    m_bDragging = false;
    // Made only once, so a repeated Create does not connect GoToPage a second time.
    if (m_scroll == nullptr) {
        m_scroll = new QScrollBar(Qt::Vertical, this);
        connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) { GoToPage(value); });
    }
    InitPages();
}

void CDlgEventEditWave::ReadEvents()
{
    // Review order: for the types 50 and 51 the designated event first.
    m_events = CDlgSingleWave::EngineEvents(m_eventType);
}

void CDlgEventEditWave::SetEventType(EEventType type)
{
    m_eventType = type;
    ReadEvents();
}

// shownPage counts from 1 while m_nCurPage counts from 0. The total is read from m_nPageCount, so
// that has to be up to date before the call.
void CDlgEventEditWave::PostPageInfo(int shownPage)
{
    if (parentWidget() != nullptr)
        platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_EDIT_PAGE_INFO, static_cast<uintptr_t>(shownPage),
                                        m_nPageCount);
}

void CDlgEventEditWave::InitPages()
{
    const int count = static_cast<int>(m_events.size());
    // Rounds up: kEditTiles events fill one page and one more opens a second. Without events there
    // is still one page, which keeps the scroll range at 0 to 0 and the bounds in GoToPage in
    // order.
    m_nPageCount = std::max(1, (count + kEditTiles - 1) / kEditTiles);
    if (m_scroll != nullptr) {
        // setRange can move the value and emit valueChanged, which would start GoToPage from here.
        const QSignalBlocker blocker(m_scroll);
        m_scroll->setRange(0, m_nPageCount - 1);
    }
    PostPageInfo(1);
}

// The pointer leads into m_events and goes stale as soon as ReadEvents replaces the list, which
// each RefreshTiles does, so use it before refreshing. Tiles beyond the last event, as on a partly
// filled last page, give null.
const SReviewEvent* CDlgEventEditWave::EventOfTile(int i) const
{
    const int index = m_nFirstIndex + i;
    if (i < 0 || index < 0 || index >= static_cast<int>(m_events.size()))
        return nullptr;
    return &m_events[static_cast<size_t>(index)];
}

CSegmentSubDlg* CDlgEventEditWave::Tile(int i) const
{
    return i >= 0 && i < static_cast<int>(m_tiles.size()) ? m_tiles[static_cast<size_t>(i)] : nullptr;
}

bool CDlgEventEditWave::IsRefused(const SReviewEvent& e) const
{
    // Looking up by start time instead of list index lets verdicts survive a fresh read of the
    // events.
    const auto entry = m_mapRefused.find(e.Begin);
    if (entry == m_mapRefused.end())
        return false;
    // Without leads the key alone is the verdict; for ST types the list under it must also hold
    // this event's lead.
    if (!HasLeads(m_eventType))
        return true;
    return std::any_of(entry->second.begin(), entry->second.end(),
                       [&](const SReviewEvent& x) { return x.Lead == e.Lead; });
}

bool CDlgEventEditWave::TileKept(int i) const
{
    const SReviewEvent* e = EventOfTile(i);
    return e != nullptr && !IsRefused(*e);
}

void CDlgEventEditWave::LoadTile(int i)
{
    CSegmentSubDlg* tile = Tile(i);
    if (tile == nullptr)
        return;
    const SReviewEvent* e = EventOfTile(i);
    // Comes before the override below, so that an ST event's own lead has the last word on the
    // first entry.
    tile->ChooseLeads();
    // The event's channel names a lead only for ST events; the other events keep it for the
    // heart rate, so their tiles show the view's leads.
    if (e != nullptr && HasLeads(e->Type) && e->Lead >= 0 && !tile->m_vecLeads.empty())
        tile->m_vecLeads.front() = static_cast<EWaveType>(e->Lead);
    // An empty tile counts as not accepted.
    tile->m_bStatus = e != nullptr && !IsRefused(*e);
    if (e != nullptr)
        tile->SetRPos(e->Begin, true);
    else
        tile->ClearBeat();
}

void CDlgEventEditWave::PlaceTile(int i)
{
    CSegmentSubDlg* tile = Tile(i);
    if (tile == nullptr)
        return;
    // Uses the same width hint as resizeEvent, so the grid ends where the scroll bar begins. Tiles
    // are numbered row by row from the top left.
    const int scrollWidth = m_scroll != nullptr ? m_scroll->sizeHint().width() : 0;
    const int w = (width() - scrollWidth) / kEditColumns;
    const int h = height() / kEditRows;
    tile->setGeometry((i % kEditColumns) * w, (i / kEditColumns) * h, w, h);
}

void CDlgEventEditWave::CreateTiles()
{
    if (!m_tiles.empty())
        return;
    for (int i = 0; i < kEditTiles; ++i) {
        auto* tile = new CSegmentSubDlg(this);
        tile->m_nMode = TILE_MODE_EVENT;
        tile->m_nEventType = m_eventType;
        tile->m_nTileIndex = i;
        tile->m_bShowStatus = true;
        tile->m_bShowRate = true;
        tile->m_bSelected = false;
        tile->Create(kTileTemplate, this);
        // Stored before the next two calls, because both find the tile through m_tiles and return
        // without effect if it is not there.
        m_tiles.push_back(tile);
        PlaceTile(i);
        LoadTile(i);
        tile->show();
    }
}

void CDlgEventEditWave::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scroll != nullptr) {
        const int w = m_scroll->sizeHint().width();
        m_scroll->setGeometry(width() - w, 0, w, height());
    }
    for (int i = 0; i < static_cast<int>(m_tiles.size()); ++i)
        PlaceTile(i);
}

// With reload each tile gets its event and leads again, which is needed once m_nFirstIndex has
// moved. Without it only the selection and the accepted state are brought up to date. The page
// count is left alone; ReloadEvents is the one that recomputes it.
void CDlgEventEditWave::RefreshTiles(bool reload)
{
    ReadEvents();
    for (int i = 0; i < static_cast<int>(m_tiles.size()); ++i) {
        CSegmentSubDlg* tile = m_tiles[static_cast<size_t>(i)];
        const bool selected = m_selection.count(i) != 0;
        if (tile->m_bSelected != selected) {
            tile->m_bSelected = selected;
            tile->update();
        }
        if (reload) {
            LoadTile(i);
        } else {
            tile->m_bStatus = TileKept(i);
            tile->update();
        }
    }
}

void CDlgEventEditWave::GoToPage(int page)
{
    // Lets PageUp and PageDown pass a page one step outside the range; the clamped page then
    // equals the current one and nothing happens.
    page = std::clamp(page, 0, m_nPageCount - 1);
    if (page == m_nCurPage)
        return;
    // Moves by the page difference, so it must run before m_nCurPage takes the new value.
    m_nFirstIndex += kEditTiles * (page - m_nCurPage);
    m_nCurPage = page;
    // The numbers refer to tiles, so keeping them would select unrelated events on the new page.
    m_selection.clear();
    RefreshTiles(true);
    if (m_scroll != nullptr) {
        // Keeps the scroll bar from reporting this change back to GoToPage.
        const QSignalBlocker blocker(m_scroll);
        m_scroll->setValue(page);
    }
    PostPageInfo(m_nFirstIndex / kEditTiles + 1);
    update();
}

void CDlgEventEditWave::PageUp() { GoToPage(m_nCurPage - 1); }
void CDlgEventEditWave::PageDown() { GoToPage(m_nCurPage + 1); }

void CDlgEventEditWave::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        PageUp();
    else
        PageDown();
    event->accept();
}

void CDlgEventEditWave::GoToEvent(int index)
{
    m_selection.clear();
    index = std::max(index, 0);
    const int target = std::min(m_nCurPage + index / kEditTiles, m_nPageCount - 1);
    GoToPage(target);
    const int tile = index % kEditTiles;
    // Set after GoToPage, which empties the selection when the page changes.
    m_selection = {tile};
    RefreshTiles(false);
    if (CSegmentSubDlg* t = Tile(tile))
        t->setFocus(Qt::OtherFocusReason);
}

// ---- selection ----

void CDlgEventEditWave::OnTileMouse(int tile, int action, Qt::KeyboardModifiers modifiers)
{
    if (tile < 0 || tile >= kEditTiles)
        return;
    // Action 0 is the press and 2 the release. Heart-rate types select a single tile at the press
    // and never start a drag; the other types wait for the release to know the far corner.
    if (action == 0) {
        if (CDlgSingleWave::IsHRType(m_eventType)) {
            m_selection.clear();
            m_nAnchor = m_nCurrent = tile;
            SelectTileRect();
        } else {
            m_bDragging = true;
            m_nAnchor = m_nCurrent = tile;
            // Ctrl and Shift build on the existing selection, while a plain press starts a new
            // one.
            if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
                m_selection.clear();
        }
    } else if (action == 2 && m_bDragging) {
        m_bDragging = false;
        m_nCurrent = tile;
        if (modifiers & Qt::ShiftModifier) {
            ExtendSelection();
            ClickModeVerdict();
        } else {
            SelectTileRect();
        }
    }
    RefreshTiles(false);
}

// Adds the rectangle between anchor and current tile to the selection. When both are the same tile
// it toggles instead, which is how a Ctrl click takes a tile out again.
void CDlgEventEditWave::SelectTileRect()
{
    // Puts the smaller number first so that the row loop runs downward. If a row had four tiles, a
    // drag from 5 to 2 would cover columns 1 to 2 of rows 0 and 1, that is tiles 1, 2, 5 and 6.
    if (m_nAnchor > m_nCurrent)
        std::swap(m_nAnchor, m_nCurrent);
    // The rectangle spans the columns of both tiles whichever lies further left.
    const int c0 = std::min(m_nAnchor % kEditColumns, m_nCurrent % kEditColumns);
    const int c1 = std::max(m_nAnchor % kEditColumns, m_nCurrent % kEditColumns);
    for (int row = m_nAnchor / kEditColumns; row <= m_nCurrent / kEditColumns; ++row)
        for (int column = c0; column <= c1; ++column) {
            const int t = row * kEditColumns + column;
            if (m_nAnchor == m_nCurrent && m_selection.count(t) != 0)
                m_selection.erase(t);
            else
                m_selection.insert(t);
        }
    ClickModeVerdict();
}

// Handles a release with Shift. A drag over several tiles adds their rectangle; a click on one
// tile stretches or shortens the selection in tile order.
void CDlgEventEditWave::ExtendSelection()
{
    if (m_nAnchor != m_nCurrent) {
        const int a = std::min(m_nAnchor, m_nCurrent);
        const int b = std::max(m_nAnchor, m_nCurrent);
        const int c0 = std::min(a % kEditColumns, b % kEditColumns);
        const int c1 = std::max(a % kEditColumns, b % kEditColumns);
        for (int row = a / kEditColumns; row <= b / kEditColumns; ++row)
            for (int column = c0; column <= c1; ++column)
                m_selection.insert(row * kEditColumns + column);
        return;
    }
    const int t = m_nCurrent;
    // With nothing selected there is no range to extend, so a Shift click then selects nothing.
    if (m_selection.empty() || (m_selection.count(t) != 0 && m_selection.size() == 1))
        return;
    // Relies on the selection being sorted. From {3, 7}, a click on 1 gives {1, 2, 3, 7}, on 5
    // gives {3, 4, 5}, and on 9 gives {3, 7, 8, 9}: the gap between 3 and 7 is not filled in the
    // last case.
    const int lo = *m_selection.begin();
    const int hi = *m_selection.rbegin();
    if (t < lo) {
        for (int i = t; i <= lo; ++i)
            m_selection.insert(i);
    } else if (t < hi) {
        for (int i = lo; i <= t; ++i)
            m_selection.insert(i);
        for (int i = t + 1; i <= hi; ++i)
            m_selection.erase(i);
    } else {
        for (int i = hi; i <= t; ++i)
            m_selection.insert(i);
    }
}

// Mode 0 refuses and mode 1 accepts whatever was just selected; with other values a click only
// selects.
void CDlgEventEditWave::ClickModeVerdict()
{
    if (m_nClickMode == 0)
        MarkEvents(kMarkSelected, true);
    else if (m_nClickMode == 1)
        MarkEvents(kMarkSelected, false);
}

// Moves a single selection to the next tile so that events can be judged one after another. It
// stays put at the last tile of the page and at the last event, and leaves multiple selections
// alone.
void CDlgEventEditWave::AdvanceSelection()
{
    if (m_selection.size() != 1)
        return;
    const int k = *m_selection.begin();
    if (k < 0 || k >= kEditTiles - 1 || EventOfTile(k + 1) == nullptr)
        return;
    m_selection = {k + 1};
    RefreshTiles(false);
}

// ---- verdicts ----

void CDlgEventEditWave::Verdict(const SReviewEvent& e, bool refuse, bool keepOneAccepted)
{
    auto entry = m_mapRefused.find(e.Begin);
    if (refuse) {
        // The first refusal at this start creates the entry. A later one adds to it only for ST
        // events, and only for a lead that is not yet listed.
        if (entry == m_mapRefused.end())
            m_mapRefused[e.Begin] = {e};
        else if (HasLeads(e.Type) && !IsRefused(e))
            entry->second.push_back(e);
        return;
    }
    // No entry means the event is already accepted, so accepting it again does not disturb the
    // others.
    if (entry == m_mapRefused.end())
        return;
    if (HasLeads(e.Type)) {
        auto& list = entry->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const SReviewEvent& x) { return x.Lead == e.Lead; }),
                   list.end());
        // An emptied list has to go, since other code takes the mere presence of a key as a
        // refusal.
        if (list.empty())
            m_mapRefused.erase(entry);
        return;
    }
    if (keepOneAccepted && CDlgSingleWave::IsHRType(e.Type)) {
        // Exactly one event stays accepted: the one accepted so far is refused.
        for (const SReviewEvent& other : m_events)
            if (m_mapRefused.count(other.Begin) == 0) {
                m_mapRefused[other.Begin] = {other};
                break;
            }
        // Looked up again so that the erase does not depend on an iterator taken before the
        // insertion.
        entry = m_mapRefused.find(e.Begin);
    }
    m_mapRefused.erase(entry);
}

// With keepOneAccepted, accepting several refused heart-rate events leaves the last one standing:
// if 0 is accepted, accepting 2 refuses 0, and accepting 5 then refuses 2.
void CDlgEventEditWave::VerdictOnScope(int scope, bool refuse, bool keepOneAccepted)
{
    if (scope == kMarkSelected) {
        for (int i : m_selection)
            if (const SReviewEvent* e = EventOfTile(i))
                Verdict(*e, refuse, keepOneAccepted);
    } else if (scope == kMarkAll) {
        for (const SReviewEvent& e : std::vector<SReviewEvent>(m_events))
            Verdict(e, refuse, keepOneAccepted);
    } else if (scope == kMarkPage) {
        for (int i = 0; i < kEditTiles; ++i)
            if (const SReviewEvent* e = EventOfTile(i))
                Verdict(*e, refuse, keepOneAccepted);
    }
}

void CDlgEventEditWave::MarkEvents(int scope, bool refuse)
{
    // Only verdicts on the selection keep exactly one heart-rate event accepted.
    VerdictOnScope(scope, refuse, scope == kMarkSelected);
    RefreshTiles(false);
    if (m_selection.count(kEditTiles - 1) == 0)
        AdvanceSelection();
}

void CDlgEventEditWave::OnTileMark(int tile, bool refuse)
{
    // The marked tile matters only when nothing is selected; otherwise the verdict goes to the
    // whole selection, even if the tile is not part of it.
    if (m_selection.empty()) {
        if (const SReviewEvent* e = EventOfTile(tile))
            Verdict(*e, refuse, true);
    } else {
        VerdictOnScope(kMarkSelected, refuse, true);
        if (m_selection.count(kEditTiles - 1) == 0)
            AdvanceSelection();
    }
    RefreshTiles(false);
}

bool CDlgEventEditWave::ApplyVerdicts()
{
    // A case opened for viewing only keeps its events (and its verdicts are dropped).
    const HolterRefusedSet verdicts = std::move(m_mapRefused);
    // A moved-from map has no guaranteed content, so it is emptied explicitly before new verdicts
    // come in.
    m_mapRefused.clear();
    if (!holter_review::CanEditCase())
        return false;
    return CDlgSingleWave::ApplyRefusedSet(m_eventType, verdicts);
}

// Brings page count, scroll bar and tiles in line with a changed event list. The user stays on the
// same page, or on the last one if the list has become shorter.
void CDlgEventEditWave::ReloadEvents()
{
    ReadEvents();
    const int count = static_cast<int>(m_events.size());
    m_nPageCount = std::max(1, (count + kEditTiles - 1) / kEditTiles);
    m_nCurPage = std::min(m_nCurPage, m_nPageCount - 1);
    if (m_scroll != nullptr) {
        const QSignalBlocker blocker(m_scroll);
        m_scroll->setRange(0, m_nPageCount - 1);
        m_scroll->setValue(m_nCurPage);
    }
    PostPageInfo(m_nCurPage + 1);
    m_selection = {0};
    // Computed from the page instead of shifted, because the page may just have been lowered.
    // LoadTile below depends on it.
    m_nFirstIndex = m_nCurPage * kEditTiles;
    for (int i = 0; i < static_cast<int>(m_tiles.size()); ++i) {
        m_tiles[static_cast<size_t>(i)]->m_bSelected = m_selection.count(i) != 0;
        LoadTile(i);
        m_tiles[static_cast<size_t>(i)]->update();
    }
}

void CDlgEventEditWave::SaveSelectedEventsAsSegments()
{
    if (m_selection.empty())
        return;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    std::vector<SSegment> segments;
    for (int i : m_selection) {
        const SReviewEvent* e = EventOfTile(i);
        if (e == nullptr)
            continue;
        SEvent record;
        record.Type = e->Type;
        record.Begin = e->Begin;
        record.End = e->End;
        // For ST events this field carries the lead number in place of a rate.
        record.HeartRate = HasLeads(e->Type) ? e->Lead : e->HeartRate;
        SSegment segment;
        engine->EventSaveAsSegment(&record, segment);
        segments.push_back(segment);
    }
    // A selection made only of empty tiles saves nothing and shows no message.
    if (segments.empty())
        return;
    engine->AddSegment(segments);
    CVelmoraMessageBox box(Text(kSavedText), Text(kSavedCaption), VELMORA_MB_OK, 1);
    box.DoModal();
}

// Clearing the list makes a second call harmless, including the one from the destructor, and lets
// CreateTiles build the grid anew.
bool CDlgEventEditWave::DestroyWindow()
{
    for (CSegmentSubDlg* tile : m_tiles)
        delete tile;
    m_tiles.clear();
    return true;
}

bool CDlgEventEditWave::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    // For clicks and marks wParam is the tile number. lParam is the mouse action for a click, and
    // for the mark messages 1 means refuse and anything else accept.
    const int tile = static_cast<int>(wParam);
    switch (message) {
    case WM_HOLTER_TILE_CLICK:
        OnTileMouse(tile, static_cast<int>(lParam), QGuiApplication::keyboardModifiers());
        return true;
    case WM_HOLTER_TILE_MARK: OnTileMark(tile, lParam == 1); return true;
    case WM_HOLTER_TILE_MARK_ALL:
    case WM_HOLTER_TILE_MARK_PAGE:
        // The last argument is false so that accepting a page or all events does not refuse each
        // previously accepted heart-rate event in turn.
        VerdictOnScope(message == WM_HOLTER_TILE_MARK_ALL ? kMarkAll : kMarkPage, lParam == 1, false);
        RefreshTiles(false);
        return true;
    case WM_HOLTER_TILE_APPLY: ApplyVerdicts(); return true;
    case WM_HOLTER_TILE_RELOAD: ReloadEvents(); return true;
    case WM_HOLTER_TILE_RELEASED: return true;
    case WM_HOLTER_TILE_COMMAND:
        if (wParam == ID_EVENTEDITWAVE_PAGE_UP)
            PageUp();
        else if (wParam == ID_EVENTEDITWAVE_PAGE_DOWN)
            PageDown();
        return true;
    default: return false;
    }
}
