// CDlgEventEditMain: the event edit page, a modal screen-wide dialog (template 4031) for the
// verdicts on the events of one type. It hosts the event edit wave (4 x 4 beat tiles) above a row
// of buttons: refuse or accept the selected, the shown or all events, the click mode (every click
// on a tile gives a verdict), save the selected events as segments, apply, and paging. Refused
// events leave the engine only when the verdicts are applied: by the apply button, the exit
// button, or a tile before its beat review.
//
// It opens from a double click on a strip or on a row of the event type list: this library
// installs the runner the event page calls (holter_review::SetEventEditPageRunner), since the
// tiles live here, above the event page's library. On a case opened for viewing only every
// button but the exit button is hidden and nothing is applied.
#pragma once

#include <HolterPageParts/DlgSingleWave.h>
#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>

#include <QPointer>

#include <functional>
#include <memory>

class CDlgEventEditWave;
class CVelmoraBTN;
class QMenu;

inline constexpr unsigned IDD_EVENT_EDIT_MAIN = 4031;
inline constexpr int IDC_EDIT_ACCEPT = 4022;
inline constexpr int IDC_EDIT_ACCEPT_ALL = 4023;
inline constexpr int IDC_EDIT_REFUSE_ALL = 4024;
inline constexpr int IDC_EDIT_MODE = 4025;
inline constexpr int IDC_EDIT_SEGMENT = 4026;
inline constexpr int IDC_EDIT_APPLY = 4027;
inline constexpr int IDC_EDIT_REFUSE_PAGE = 4028;
inline constexpr int IDC_EDIT_ACCEPT_PAGE = 4029;
inline constexpr int IDC_EDIT_REFUSE = 4030;
inline constexpr int IDC_EDIT_PAGE_UP = 4008;
inline constexpr int IDC_EDIT_PAGE_DOWN = 4009;

class HOLTERVIEW_EXPORT CDlgEventEditMain : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgEventEditMain(QWidget* parent = nullptr);
    ~CDlgEventEditMain() override;

    void SetEventType(EEventType type);
    void OnInitDialog() override;
    bool DestroyWindow();

    // Filled by the caller before DoModal.
    HolterRefusedSet m_mapPresetRefused;
    int m_nStartIndex = 0;

    // ---- commands (the buttons and menus call them; tests drive them directly) ----
    void OnCommand(int id);
    void OnBnClickedModalExitBtn() override;
    std::unique_ptr<QMenu> BuildModeMenu();
    using MenuRunner = std::function<unsigned(QMenu& menu)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgEventEditWave* Wave() const { return m_pWave; }
    CVelmoraBTN* Button(int id) const;
    const QString& BaseTitle() const { return m_strBaseTitle; }
    // The end code given to EndDialog (0 while the page runs).
    int EndCode() const { return m_nEndCode; }
    bool Changed() const { return m_bChanged; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutControls();
    void LeaveClickMode();
    void SetClickMode(unsigned command);
    void End(int code);

    QPointer<CDlgEventEditWave> m_pWave;
    EEventType m_eventType = static_cast<EEventType>(0);
    bool m_bChanged = false;
    QString m_strBaseTitle;
    int m_nEndCode = 0;
    MenuRunner m_menuRunner;
};
