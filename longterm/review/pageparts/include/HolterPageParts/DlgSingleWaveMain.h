// CDlgSingleWaveMain: the single-event strip panel of the event page. A child page (template
// 51696) that holds the strip view (CDlgSingleWave) above a row of eleven skinned buttons: refuse
// and accept the current or selected strips, the shown page or the whole type, the click-mode
// menu, save as segments, apply the refused events now, and the two paging buttons. It keeps no
// review state of its own; for the fastest and slowest heart-rate types it shows only accept,
// apply and paging, and on a case opened for viewing only none of the decision, segment and
// apply buttons.
//
// Relays: WM_HOLTER_CUR_EVENT and WM_HOLTER_EVENTS_EDITED from the view are posted on to the
// parent, WM_HOLTER_SHOW_SPEED_GAIN sent on; WM_HOLTER_CLEAR_EVENT_TYPE from the page is posted
// to the view; WM_HOLTER_APPLY_REFUSED (sent by the page when the module closes) applies the
// pending decisions before it returns. Destroying the panel (DestroyWindow) applies them too.
#pragma once

#include <HolterPageParts/DlgSingleWave.h>
#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>
#include <GdiTypes.h>

#include <QPoint>

#include <functional>
#include <memory>

class CVelmoraBTN;
class QMenu;

inline constexpr unsigned IDD_SINGLE_WAVE_MAIN = 51696;
inline constexpr int IDC_STRIP_REFUSE = 52801;
inline constexpr int IDC_STRIP_ACCEPT = 52802;
inline constexpr int IDC_STRIP_REFUSE_PAGE = 52803;
inline constexpr int IDC_STRIP_ACCEPT_PAGE = 52804;
inline constexpr int IDC_STRIP_REFUSE_ALL = 52805;
inline constexpr int IDC_STRIP_ACCEPT_ALL = 52806;
inline constexpr int IDC_STRIP_MODE = 52807;
inline constexpr int IDC_STRIP_SEGMENT = 52808;
inline constexpr int IDC_STRIP_APPLY = 52809;
inline constexpr int IDC_STRIP_PAGE_UP = 52810;
inline constexpr int IDC_STRIP_PAGE_DOWN = 52811;

namespace holter_review {
// Commands of the click-mode menu.
inline constexpr unsigned ID_CLICK_ACCEPT = 34545;
inline constexpr unsigned ID_CLICK_REFUSE = 34546;
inline constexpr unsigned ID_CLICK_NORMAL = 34547;

// The look of a click-mode button after a command of the click-mode menu: the caption of the
// mode (accept, refuse) over the selected bitmaps with the mode's icon, or the normal button.
// The strip panel and the event edit page share it.
HOLTERVIEW_EXPORT void SetClickModeLook(CVelmoraBTN& button, unsigned command);
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgSingleWaveMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSingleWaveMain(QWidget* parent = nullptr);
    ~CDlgSingleWaveMain() override;

    // Creates the panel as a child of `host` and runs its start-up (which creates the view).
    bool Create(QWidget* host);
    void OnInitDialog();

    // ---- operations of the event page ----
    // Shows the stored event type from its first strip; the page's browser follows.
    void ReloadEventType();
    // After an engine update: shows `type` without moving the page's browser.
    void UpdateEventType(EEventType type);
    // The view's refused set of the type; empty while there is no view.
    HolterRefusedSet GetRefusedEvents(EEventType type) const;
    // Applies the pending decisions, destroys and deletes the view, then hides the panel
    // (the owner deletes it).
    bool DestroyWindow();

    // ---- commands (the buttons and menus call them; tests drive them directly) ----
    void OnRefuseCurrent();
    void OnAcceptCurrent();
    void OnRefusePage();
    void OnAcceptPage();
    void OnRefuseAll();
    void OnAcceptAll();
    void OnModeMenu();
    void OnSaveSegment();
    void OnApplyRefused();
    void OnPageUp();
    void OnPageDown();
    void OnAcceptMode();
    void OnRefuseMode();
    void OnNormalMode();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The click-mode menu as it would open now; owned by the caller.
    std::unique_ptr<QMenu> BuildModeMenu();
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    CVelmoraBTN* Button(int id) const;
    bool IsInitialised() const { return m_bInitialised; }

    // Written by the event page before the window is created (the type also before
    // ReloadEventType); the background reaches the view.
    COLORREF m_clrBackground;
    EEventType m_eventType = static_cast<EEventType>(0);
    // The strip view: owned; null before the start-up and after DestroyWindow.
    CDlgSingleWave* m_pSingleWave = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitControls();
    void DressButton(int id, const char* secondSet, bool caption);
    void ShowTypeButtons(EEventType type);
    void LeaveClickMode();
    void SetModeLook(unsigned command);
    void Layout();

    bool m_bInitialised = false;
    MenuRunner m_menuRunner;
};
