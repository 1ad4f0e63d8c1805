// CDlgEventSelectList: the event type list, the left column of the event page. A child page
// (template 4003) with a caption and a list box: one row per event type the engine holds events
// of, in the engine's order, reading "<name>(<count>)" ("<name>" alone for the fastest and
// slowest heart-rate types). Rows of types edited since the page was made start with "*  ".
//
// Choosing a row posts WM_HOLTER_EVENT_TYPE_SELECT to the parent (the event page). A double
// click on a row opens the event edit page of the type (through the runner the edit page's
// library installs, SetEventEditPageRunner); a right click on a row first selects it, then
// offers to delete every event of the type (command 34526, only on a case that may be edited).
#pragma once

#include <HolterEvents/HolterEventsExport.h>
#include <HolterPageParts/DlgSingleWave.h>
#include <HolterPageParts/EventEditPageHook.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>

#include <QPoint>
#include <QRecursiveMutex>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class CDlgVelmoraEvent;

inline constexpr unsigned IDD_EVENT_SELECT_LIST = 4003;
inline constexpr int IDC_EVENT_TYPE_LIST = 4004;
inline constexpr int IDC_EVENT_TYPE_CAPTION = 4005;

namespace holter_review {
// The event page's type was chosen (posted to the page; LPARAM = type).
inline constexpr uint32_t WM_HOLTER_EVENT_TYPE_SELECT = 1131;
// Delete every event of the current row's type.
inline constexpr unsigned ID_DELETE_EVENT_TYPE = 34526;

// The text of a type's row: "<name>(<count>)", the name alone for the types 50 and 51.
HOLTERVIEW_EXPORT QString EventTypeRowText(EEventType type, int count);
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgEventSelectList : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgEventSelectList(QWidget* parent = nullptr);
    ~CDlgEventSelectList() override;

    // Creates the list as a child of `host` and runs its start-up (which loads the rows).
    bool Create(unsigned templateId, QWidget* host);
    void OnInitDialog();

    // Rebuilds the rows and the list box and selects row 0.
    void LoadEventTypes();
    // Recounts, marks edited types and keeps the current row (the last row when it is gone).
    void UpdateEventTypes();
    // The type of the current row; 0 when the row lies outside the rows.
    EEventType GetCurEventType();

    // ---- user actions (the list box calls them; tests drive them directly) ----
    void OnSelChange(int row);
    void OnDblClk(int row);
    // A right click at `point` (list box coordinates): selects the row under it, then offers
    // the menu. Nothing on a case that may not be edited.
    void OnRightClick(QPoint point);
    void OnDeleteType();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The context menu as it would open now; owned by the caller.
    std::unique_ptr<QMenu> BuildContextMenu();
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    QListWidget* List() const;
    const std::vector<std::pair<EEventType, int>>& Rows() const { return m_rows; }
    const std::set<int>& EditedTypes() const { return m_editedTypes; }
    int CurrentRow() const { return m_nCurRow; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadRows();
    void FillList(bool marked);
    CDlgVelmoraEvent* Page() const;

    std::vector<std::pair<EEventType, int>> m_rows;
    // Re-entrant: the engine reloads the page from inside the edits the list starts, and the
    // modal edit page runs while a double click holds it.
    QRecursiveMutex m_lock;
    int m_nCurRow = 0;
    std::set<int> m_editedTypes;
    MenuRunner m_menuRunner;
};
