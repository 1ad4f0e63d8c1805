// CDlgEventEditWave: the working area of the event edit page. A grid of 4 x 4 beat tiles
// (CSegmentSubDlg in event mode), one per event of the type under review, paged sixteen events at
// a time. The user selects tiles (click, drag over a rectangle, Ctrl, Shift), gives verdicts
// (accept or refuse) on the selected tiles, the shown page or every event, saves the selected
// events as segments and opens a tile's modal beat review.
//
// Verdicts stay in the refused set (begin -> the refused events beginning there; for the ST types
// one per lead) until ApplyVerdicts carries them out through the same engine path the strips use
// (CDlgSingleWave::ApplyRefusedSet): refused events are deleted, and for the fastest and slowest
// heart-rate types another event is designated instead. Events are held by value: the engine
// reloads the pages from inside its edits.
//
// Messages to the parent (the edit page): WM_HOLTER_EDIT_PAGE_INFO (posted; WPARAM the shown page
// from 1, LPARAM the page count).
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/DlgSingleWave.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterBase/Kinds.h>

#include <QWidget>
#include <platform/ui/HostWindow.h>

#include <set>
#include <vector>

class CSegmentSubDlg;
class QScrollBar;

inline constexpr unsigned IDD_EVENT_EDIT_WAVE = 4032;

namespace holter_templates {
// The edit page's title shows the page (WPARAM the shown page from 1, LPARAM the page count).
inline constexpr uint32_t WM_HOLTER_EDIT_PAGE_INFO = 1200;
// A tile's verdict menu (WPARAM the tile, LPARAM 1 refuse, 0 accept): on the selected tiles or
// the tile's own event, on every event, on the shown page. The same numbers as the tile's
// event-strip commands.
inline constexpr uint32_t WM_HOLTER_TILE_MARK = WM_HOLTER_TILE_EVENT_STATE;
inline constexpr uint32_t WM_HOLTER_TILE_MARK_ALL = WM_HOLTER_TILE_EVENT_RANGE;
inline constexpr uint32_t WM_HOLTER_TILE_MARK_PAGE = WM_HOLTER_TILE_EVENT_SAVE;
// Sent by a tile before its beat review: the verdicts are applied first.
inline constexpr uint32_t WM_HOLTER_TILE_APPLY = WM_HOLTER_FIRST_PAGE;
// Sent by a tile after its beat review: the events are read again.
inline constexpr uint32_t WM_HOLTER_TILE_RELOAD = WM_HOLTER_BEATS_EDITED;

// Verdict scopes of MarkEvents.
inline constexpr int kMarkSelected = 0;
inline constexpr int kMarkAll = 1;
inline constexpr int kMarkPage = 2;
// Tiles on a page.
inline constexpr int kEditColumns = 4;
inline constexpr int kEditRows = 4;
inline constexpr int kEditTiles = kEditColumns * kEditRows;
}  // namespace holter_templates

class HOLTERVIEW_EXPORT CDlgEventEditWave : public QWidget,
                                           public platform::ui::WindowMessageTarget,
                                           public holter_templates::IEventStripHost {
    Q_OBJECT

public:
    explicit CDlgEventEditWave(QWidget* parent = nullptr);
    ~CDlgEventEditWave() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();

    void SetEventType(EEventType type);
    void CreateTiles();
    void GoToEvent(int index);
    void MarkEvents(int scope, bool refuse);
    bool ApplyVerdicts();
    void SaveSelectedEventsAsSegments() override;
    void PageUp();
    void PageDown();
    void GoToPage(int page);
    void ReloadEvents();
    bool DestroyWindow();

    // Selection gestures of the tiles (WM_HOLTER_TILE_CLICK): pressed (0) or released (2).
    void OnTileMouse(int tile, int action, Qt::KeyboardModifiers modifiers);
    // Verdicts from a tile's menu.
    void OnTileMark(int tile, bool refuse);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Set by the edit page: -1 normal, 1 accept, 0 refuse.
    int m_nClickMode = -1;
    // Verdicts not yet applied; the edit page copies its preset in before the window exists.
    HolterRefusedSet m_mapRefused;

    // ---- read back ----
    EEventType GetEventType() const { return m_eventType; }
    const std::vector<SReviewEvent>& Events() const { return m_events; }
    const std::set<int>& Selection() const { return m_selection; }
    CSegmentSubDlg* Tile(int i) const;
    int PageCount() const { return m_nPageCount; }
    int CurrentPage() const { return m_nCurPage; }
    int FirstIndex() const { return m_nFirstIndex; }
    // Whether the tile's event is kept (not refused); false without an event.
    bool TileKept(int i) const;
    // Whether the event is in the refused set (ST types: on its own lead).
    bool IsRefused(const SReviewEvent& e) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ReadEvents();
    void InitPages();
    void PostPageInfo(int shownPage);
    void RefreshTiles(bool reload);
    void PlaceTile(int i);
    void LoadTile(int i);
    void SelectTileRect();
    void ExtendSelection();
    void ClickModeVerdict();
    void AdvanceSelection();
    void Verdict(const SReviewEvent& e, bool refuse, bool keepOneAccepted);
    void VerdictOnScope(int scope, bool refuse, bool keepOneAccepted);
    const SReviewEvent* EventOfTile(int i) const;

    EEventType m_eventType = static_cast<EEventType>(0);
    int m_nFirstIndex = 0;
    int m_nAnchor = -1;
    int m_nCurrent = -1;
    bool m_bDragging = false;
    std::vector<SReviewEvent> m_events;
    std::set<int> m_selection;
    std::vector<CSegmentSubDlg*> m_tiles;
    int m_nPageCount = 1;
    int m_nCurPage = 0;
    QScrollBar* m_scroll = nullptr;
};
