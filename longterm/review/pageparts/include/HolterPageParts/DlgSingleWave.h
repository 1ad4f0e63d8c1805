// CDlgSingleWave: the single-event strips of the event page. A borderless child page (template
// 4002, with its vertical scroll bar) that shows the events of one event type as a grid of
// fifteen small strips, five rows of three: each strip a few seconds of one lead from one second
// before the event's begin, the event's span shaded, with the clock time, the lead, the heart
// rate, the accept label and, for ST events, the ST level. The user pages (scroll bar, wheel,
// Page Up / Page Down, the panel's buttons), picks the current strip (the event page's browser
// follows it), selects strips with Ctrl and Shift, deletes events and saves them as segments
// from the context menu, and chooses the lead shown.
//
// The same object keeps the review decisions: per event type the accept flags (one per event,
// in review order) and the refused set (begin -> the refused events beginning there; several
// only for ST events of different leads). Decisions change nothing in the engine until they are
// applied (ApplyRefused): refused events are deleted then, and for the fastest and slowest
// heart-rate types (50, 51), where exactly one event is the designated one, the new choice is
// passed to the engine instead. Events are held by value and identified by (type, begin, end,
// lead): another view may insert or delete events at any time, and the engine reloads this view
// from inside its own edit calls (the lock is re-entrant), so the view never keeps pointers into
// the engine's containers.
//
// Messages to the parent (the panel): WM_HOLTER_CUR_EVENT (posted), WM_HOLTER_EVENTS_EDITED
// (posted), WM_HOLTER_SHOW_SPEED_GAIN (sent). Engine edits pass holter_review::CanEditCase.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Globe.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <CaseRecords.h>
#include <GdiTypes.h>

#include <QPoint>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QMenu;
class QScrollBar;

// Template of the view.
inline constexpr unsigned IDD_SINGLE_WAVE = 4002;

namespace holter_review {
// Context-menu commands of the strips.
inline constexpr unsigned ID_STRIP_DELETE = 34526;       // the current or the selected events
inline constexpr unsigned ID_STRIP_DELETE_TYPE = 34527;  // every event of the shown type
inline constexpr unsigned ID_STRIP_SEGMENT = 34528;      // save as segments
inline constexpr unsigned ID_STRIP_LEAD_MENU = 34529;    // caption of the lead submenu
inline constexpr unsigned ID_STRIP_LEAD_FIRST = 34530;   // ..34541: lead = id - 34530
inline constexpr unsigned ID_STRIP_LEAD_LAST = 34541;
inline constexpr unsigned ID_STRIP_ACCEPT = 4022;        // accept (types 50 and 51)

// Strips on a page: five rows of three.
inline constexpr int kStripsPerPage = 15;
inline constexpr int kStripColumns = 3;
inline constexpr int kStripRows = 5;
// Height of the header band above the grid.
inline constexpr int kStripHeader = 20;

// Click modes of the view (set by the panel).
inline constexpr int kClickNormal = -1;
inline constexpr int kClickRefuse = 0;
inline constexpr int kClickAccept = 1;

// Scopes of AcceptRefuse.
inline constexpr int kScopeCurrent = 0;
inline constexpr int kScopePage = 1;
inline constexpr int kScopeAll = 2;
inline constexpr int kScopeSelected = 3;

// Strip geometry at 12.5 mm/s of one client width.
struct SStripScale {
    int width = 0;          // pixels of a strip's wave area; 0 when the window is too narrow
    int lengthMs = 8000;    // time a strip covers
    int samples = 0;        // samples in a strip's width
    float samplesPerPixel = 0.0f;
};
// Client width W: strip width W - 2 (W / 3) - 8; a width of 0 or less gives no strip (length
// and samples 0) rather than a division by zero.
HOLTERVIEW_EXPORT SStripScale StripScaleOf(int clientWidth, float pixelsPerMm, int sampleRate);
}  // namespace holter_review

// One event as the review holds it: a copy of the engine's record with the fields the strips
// show. Two records are the same event when type, begin, end and lead agree.
struct SReviewEvent {
    int32_t Type = 0;
    int32_t Begin = -1;
    int32_t End = -1;
    int32_t Lead = -1;       // ST types: the event's channel; -1 for the other types
    int32_t HeartRate = 0;
    int32_t Marked = 0;      // types 50 and 51: 1 on the designated event
    int32_t STLevel = 0;     // ST types: the stored level (hundredths of a millivolt)

    bool SameEvent(const SReviewEvent& other) const
    {
        return Type == other.Type && Begin == other.Begin && End == other.End && Lead == other.Lead;
    }
};

// Refused events of one type: begin -> the refused events beginning there.
using HolterRefusedSet = std::map<int, std::vector<SReviewEvent>>;

class HOLTERVIEW_EXPORT CDlgSingleWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSingleWave(QWidget* parent = nullptr);
    ~CDlgSingleWave() override;

    // Builds the review state of every type, sets the scroll range and reads the first page.
    void OnInitDialog();

    // ---- operations of the panel and the event page ----
    // Loads the events of `type` as the shown list; with `redraw` reads the page, repaints and
    // posts WM_HOLTER_CUR_EVENT (WPARAM notify) for the current event. First index, current
    // index and page number stay.
    void SetEventType(EEventType type, uintptr_t notify, bool redraw);
    bool GetCurrentEventPos(int& position);
    void PageUp();
    void PageDown();
    // Saves the selected events (or the current one) as segments and tells the user.
    void SaveAsSegment();
    void ClearSelection() { m_selection.clear(); }

    // ---- review decisions ----
    // Scope 0 the current event, 1 the shown page, 2 every event of the type, 3 the selected
    // strips; accept or refuse them.
    void AcceptRefuse(int scope, bool accept);
    void OnAcceptCurrent();
    void SyncAcceptFlags();
    void InitAcceptFlags();
    void InitRefusedSets();
    void RefreshAcceptFlags(EEventType type);
    void RefreshRefusedSet(EEventType type);
    void UpdateAcceptFlags();
    void UpdateRefusedSets();
    bool HasPendingRefusals();
    // Applies every type's decisions to the engine (through the edit gate: false and nothing
    // changed on a case opened for viewing only).
    bool ApplyRefused();
    HolterRefusedSet GetRefusedEvents(EEventType type) const;
    void ClearTypeState(EEventType type);
    // 34526 deletes the current or the selected events, 34527 every event of the shown type.
    void OnDeleteCommand(unsigned id);
    // Whether the event is refused in its type's set.
    bool IsRefused(const SReviewEvent& event) const;

    // ---- handlers (the window's own events call them; tests drive them directly) ----
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnLButtonDblClk(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    // A wheel turn with the cursor at `point`: above 0 pages back, else forward.
    void OnMouseWheel(int delta, QPoint point);
    // Scroll bar actions: -1 line/page back, +1 forward, or the thumb position.
    void OnVScrollTo(int position);
    void OnLeadCommand(unsigned id);
    void OnCommand(unsigned id);
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The context menu as it would open now (null when none would); owned by the caller.
    std::unique_ptr<QMenu> BuildContextMenu();
    // Hook that opens a menu (tests answer it; default: modal popup). Returns the chosen
    // command, 0 for none.
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // The event edit dialog of a double click: the shown type, the start index and a copy of
    // the type's refused set. Without one the double click only re-applies speed and gain.
    using EventEditRunner = std::function<void(EEventType type, int startIndex, const HolterRefusedSet& refused)>;
    void SetEventEditRunner(EventEditRunner runner) { m_editRunner = std::move(runner); }

    void SetClickMode(int mode) { m_clickMode = mode; }
    int GetClickMode() const { return m_clickMode; }

    // The engine's events of the type in review order (types 50, 51: the designated first).
    static std::vector<SReviewEvent> EngineEvents(EEventType type);
    static bool IsHRType(int type) { return type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR; }
    static bool IsSTType(int type) { return type == EVENT_ST_ELEVATION || type == EVENT_ST_DEPRESSION; }
    // Carries out one type's refused set in the engine: ST events deleted one by one on their
    // own lead, other types in one call on every lead, and for the types 50 and 51 the first
    // candidate not refused designated when the designated event is refused. Events the engine
    // no longer holds are skipped. Returns whether the engine was asked to change anything.
    // Nothing on a case that may not be edited. The event edit page applies its verdicts here.
    static bool ApplyRefusedSet(EEventType type, const HolterRefusedSet& set);

    // ---- read back ----
    EEventType GetShownType() const { return m_shownType; }
    const std::vector<SReviewEvent>& ShownEvents() const { return m_shown; }
    int EventCount() const { return static_cast<int>(m_shown.size()); }
    int PageCount() const;
    const std::set<int>& Selection() const { return m_selection; }
    // Accept flags of a type; null when the type has none.
    const std::vector<bool>* AcceptFlags(EEventType type) const;
    // Whether the type has a refused set (and so takes decisions).
    bool HasRefusedSet(EEventType type) const { return m_refused.count(type) != 0; }
    RECT StripRect(int k) const { return m_stripRects[static_cast<size_t>(k)]; }
    const std::vector<std::pair<int, int>>& EventSpans() const { return m_spans; }
    const std::vector<SWaveData>& StripWaves() const { return m_waves; }
    EWaveType GetShownLead() const { return m_shownLead; }
    const SWaveInfo& GetWaveInfo() const { return m_waveInfo; }
    const holter_review::SStripScale& Scale() const { return m_scale; }
    int GetVertMax() const;
    int GetVertPos() const;
    // The page text of the header ("2/7", "1/0", "0/0").
    QString PageText() const;
    // The cursor a click mode shows over the strips (Qt::ArrowCursor in normal mode).
    Qt::CursorShape ClickCursor() const { return m_clickCursor; }
    // The client area (the window without its scroll bar).
    RECT ClientRect() const;

    // Index in the shown list of the top-left strip (a multiple of 15), the current strip of
    // the page (0..14) and the shown page: the event page resets them before it reloads.
    int m_nFirstIndex = 0;
    int m_nCurIndex = 0;
    int m_nPage = 0;

Q_SIGNALS:
    // The view repainted into its memory image (tests wait on it).
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CalcStripScale();
    void LayoutStrips();
    void ReadStripWaves();
    void ComputeEventSpans();
    void MovePage(int target, bool repaintNow);
    void SetScroll(int maximum, int position);
    void PostCurrentEvent(uintptr_t notify);
    void DrawStrip(platform::ui::DeviceContext* dc, int k, const RECT& cell);
    void DrawStripTexts(platform::ui::DeviceContext* dc, int entry, const RECT& inner);
    bool EntryExists(int entry) const { return entry >= 0 && entry < static_cast<int>(m_shown.size()); }
    int CurrentEntry() const { return m_nFirstIndex + m_nCurIndex; }
    EWaveType LeadOf(int entry) const;
    // Copies of the selected events, or of the current one without a selection.
    std::vector<SReviewEvent> SelectedOrCurrent() const;
    // Whether the engine still holds the event (same type, begin, end and lead).
    static bool InEngine(const std::vector<SReviewEvent>& engine, const SReviewEvent& event);
    // The type's flags from its refused set over the engine's events (new events accepted).
    void DeriveFlags(EEventType type);
    // The type's entries as the engine has them: dropped without events, else emptied (types 50
    // and 51: from the designated flags).
    void RebuildRefusedEntry(EEventType type);
    void RebuildFlagsEntry(EEventType type);
    void Refuse(HolterRefusedSet& set, const SReviewEvent& event);
    void Accept(HolterRefusedSet& set, const SReviewEvent& event);
    void DeleteOne(const SReviewEvent& event);
    void RestorePlace(int first, int current, bool lastDeleted);
    unsigned RunMenu(QMenu& menu, QPoint clientPoint);

    EEventType m_shownType = static_cast<EEventType>(0);
    std::vector<SReviewEvent> m_shown;
    CCriticalSection m_lock;
    std::vector<SWaveData> m_waves;
    CDrawOneWaveEx m_painter;
    holter_review::SStripScale m_scale;
    SWaveInfo m_waveInfo;
    EWaveType m_shownLead = WAVE_I;
    std::vector<std::pair<int, int>> m_spans;
    std::array<RECT, holter_review::kStripsPerPage> m_stripRects{};
    int m_clickMode = holter_review::kClickNormal;
    Qt::CursorShape m_clickCursor = Qt::ArrowCursor;
    std::set<int> m_selection;
    std::map<int, std::vector<bool>> m_acceptFlags;
    std::map<int, HolterRefusedSet> m_refused;
    std::map<int, HolterRefusedSet> m_refusedSnapshot;
    QScrollBar* m_vScroll = nullptr;
    bool m_initialised = false;
    MenuRunner m_menuRunner;
    EventEditRunner m_editRunner;
};
