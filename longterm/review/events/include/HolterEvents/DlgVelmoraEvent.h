// CDlgVelmoraEvent: the event page of an open long-term case (module 3 of the module window,
// module 2 of the analysis-module panel). A child page (template 4006) that composes the event
// type list (upper left, 240 pixels wide), the single-event strip panel beside it and the QRS
// browser panel along the lower two fifths, and routes the messages between them. It holds no
// results of its own: its views read and edit the engine's containers.
//
// Pending review decisions of the strips are applied when the page is hidden and when the case
// closes (WM_HOLTER_APPLY_REFUSED), before the call returns.
#pragma once

#include <HolterEvents/DlgEventSelectList.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgSingleWave.h>
#include <HolterPageParts/DlgSingleWaveMain.h>
#include <HolterEvents/HolterEventsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>
#include <GdiTypes.h>

#include <QPointer>

inline constexpr unsigned IDD_VELMORA_EVENT = 4006;

class HOLTERVIEW_EXPORT CDlgVelmoraEvent : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgVelmoraEvent(QWidget* parent = nullptr);
    ~CDlgVelmoraEvent() override;

    // Creates the page as a child of `host` (not yet placed or shown).
    bool Create(unsigned templateId, QWidget* host);
    // Creates and places the three views once, after the host placed and showed the page.
    void CreateSubWnd();
    // After the engine's results changed: recount the types, refresh strips and browser.
    void UpdateWnd();
    void StopQrsAutoPlay();
    void UpdateShowSpeedAndGain();
    // A copy of the strip view's refused set of the type (empty without strips).
    HolterRefusedSet GetRefusedEvents(EEventType type) const;
    // The strip view rebuilds its refused set and accept flags of the type from the engine.
    void RefreshStripReview(EEventType type);
    // Opens the modal event edit page (when its library installed one); the strips' double
    // click and the type list use it.
    void RunEventEditPage(EEventType type, int startIndex, const HolterRefusedSet& refused);
    bool DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgSingleWaveMain* StripPanel() const { return m_pSingleWaveMain; }
    CDlgEventSelectList* TypeList() const { return m_pEventList; }
    EEventType CurrentType() const { return m_eventType; }

    // The QRS browser panel: owned; the hosts use it directly.
    QPointer<CDlgQrs> m_pQrs;
    // Set by the analysis-module panel before the window is created.
    bool m_bAnalysisPanel = false;
    // Background handed to the strip panel.
    COLORREF m_clrChild;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceBrowser();
    void JumpBrowser(int position);

    QPointer<CDlgSingleWaveMain> m_pSingleWaveMain;
    QPointer<CDlgEventSelectList> m_pEventList;
    EEventType m_eventType = static_cast<EEventType>(0);
};
