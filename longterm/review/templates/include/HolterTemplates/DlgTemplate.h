// CDlgTemplate: the template page, module 2 of the module window and its first page after a
// case is opened. The physician checks the beat templates the analysis formed: the template
// list (upper right) filters the tile panel (upper left) to one template type; the tiles step
// through the beats of each template per lead, move whole templates and delete beats; the
// overlay (beside the list) draws the beats of the current beat's template one below the other;
// the QRS browser (lower part) shows the strip around the current beat. The page keeps one
// current beat and brings every child to it, whichever child chose it.
//
// The page draws nothing itself and changes no data: the tiles make the edits, and the module
// window refreshes the page (UpdateWnd) when the engine reports them.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TemplateBaseDlg.h>

class CDlgQrs;
class COverlayWaveDlg;
class CTemplateListDlg;
class CTemplateSubPanelDlg;
class CVelmoraBTN;
class QComboBox;

inline constexpr unsigned IDD_TEMPLATE_PAGE = 18532;
inline constexpr int IDC_TEMPLATE_LEAD_COMBO = 19041;
inline constexpr int IDC_TEMPLATE_OVERLAY_SETTINGS = 19024;

class HOLTERVIEW_EXPORT CDlgTemplate : public CTemplateBaseDlg {
    Q_OBJECT

public:
    explicit CDlgTemplate(QWidget* parent = nullptr);
    ~CDlgTemplate() override;

    // Makes the page a child of `parent` (the children follow with CreateSubWnd).
    bool Create(unsigned templateId, QWidget* parent);
    // Builds the list, the overlay, the tile panel and the QRS browser over the client area:
    // three fifths above for list, overlay and tiles, the rest for the browser.
    void CreateSubWnd();
    // Destroys the children: overlay, list, panel, QRS browser.
    void DestroyWindow();

    // ---- operations of the module window ----
    // After an edit: tiles reloaded, the list back to all templates, the browser reread, the
    // overlay on the active tile's beat (or its page reloaded).
    void UpdateWnd();
    // Stops the browser's auto play in its running direction.
    void StopQrsAutoPlay();
    // The configured speed and gain, in the browser.
    void UpdateShowSpeedAndGain();

    // The lead combo box chose `index`: the overlay shows that lead.
    void OnLeadChosen(int index);
    // The overlay settings button.
    void OnOverlaySettings();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The children and state, for the module window and tests.
    CTemplateListDlg* List() const { return m_pList; }
    CTemplateSubPanelDlg* Panel() const { return m_pPanel; }
    COverlayWaveDlg* Overlay() const { return m_pOverlay; }
    CDlgQrs* QrsBrowser() const { return m_pQrs; }
    QComboBox* LeadCombo() const { return m_pLeadCombo; }
    CVelmoraBTN* SettingsButton() const { return m_pSettings; }
    int CurrentBeat() const { return m_nCurBeat; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int Split() const;
    void OnCurrentBeat(int r, intptr_t source);
    void OnLeadSelect(int lead);
    void OnTemplateFilter(int type);
    void OnScreenMode(bool normal);
    void BrowserTo(int r);
    // The overlay selects the beat and shows its template.
    void OverlayTo(int r);
    void FillLeadCombo();

    int m_nChannel1 = 0;
    int m_nCurBeat = -1;
    CTemplateListDlg* m_pList = nullptr;
    CTemplateSubPanelDlg* m_pPanel = nullptr;
    COverlayWaveDlg* m_pOverlay = nullptr;
    CDlgQrs* m_pQrs = nullptr;
    QComboBox* m_pLeadCombo = nullptr;
    CVelmoraBTN* m_pSettings = nullptr;
};
