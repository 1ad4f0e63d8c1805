// CDemixWaveDlg: the template detail dialog, in which the physician takes one beat template apart.
// For one template type and lead it shows the sub-classes (the classification strip), a histogram
// of the template's coupling intervals or prematurity, the beats of the chosen class or bins as
// tiles, a three-beat or twelve-lead strip of the current beat and, on demand, the superimposed
// beats with the template's Lorenz plot.
//
// Sub-class moves go to the engine at once. Deletion and relabel marks go into the dialog's one
// mark store, which the tile view (menu, quick buttons, brush, template match), the dialog's type
// menu and the classification strip all share; they wait until a commit (19013, 19014, the exit
// button): deletions, relabels, the temporary beat file, and on closing the template waves are
// freed. Escape closes without committing.
//
// Every commit and every class move passes the review's edit gate: on a case opened for viewing
// only the type menu, the strip's drag, the scatter-plot picks, 19014 and the exit button change
// nothing in the case.
#pragma once

#include <HolterTemplates/DlgTemplateClassify.h>
#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TileMarks.h>

#include <HolterBase/Kinds.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/ui/Menu.h>

#include <vector>

class CDlgDrawRRBarChart;
class CSegmentSubPanelDlg;
class CSuperPositionWaveDlg;
class CTileWaveDlg;
class CVelmoraBTN;
class QListWidget;

inline constexpr unsigned IDD_DEMIX_WAVE = 18511;

namespace holter_templates {
inline constexpr int IDC_DEMIX_OVERLAY = 19012;
inline constexpr int IDC_DEMIX_APPLY = 19013;
inline constexpr int IDC_DEMIX_APPLY_CLOSE = 19014;
inline constexpr int IDC_DEMIX_TYPE_MENU = 19025;
inline constexpr int IDC_DEMIX_STRIP_3 = 19044;
inline constexpr int IDC_DEMIX_STRIP_12 = 19045;
inline constexpr int IDC_DEMIX_GAIN_DOWN = 19046;
inline constexpr int IDC_DEMIX_GAIN_UP = 19047;
inline constexpr int IDC_DEMIX_COLOUR = 19048;
inline constexpr int IDC_DEMIX_HISTOGRAM_KIND = 1758;
}  // namespace holter_templates

class HOLTERVIEW_EXPORT CDemixWaveDlg : public CVelmoraModalBaseDlg, public holter_templates::IClassStripOwner {
    Q_OBJECT

public:
    explicit CDemixWaveDlg(QWidget* parent = nullptr);
    ~CDemixWaveDlg() override;

    void OnInitDialog() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void OnStripClasses(int currentClass, int referenceClass) override;

    // The engine of the commits and class moves (default: the analysis engine); set before the
    // dialog runs.
    void SetEngine(holter_templates::ITemplateEditEngine* engine) { m_pEngine = engine; }

    // Buttons, the type menu's commands and the marks.
    void OnCommand(unsigned id);
    // The type menu the dialog shows (19025).
    std::vector<platform::ui::MenuItem> TypeMenuItems() const;
    void OnHistogramKind(int row);
    // Commits the marks; with `refresh` the views follow.
    void ApplyEdits(bool refresh);
    void RefreshViews(bool clearMarks, bool reload);

    // ---- what the dialog holds ----
    holter_templates::CTileMarks& Marks() { return m_marks; }
    const std::vector<int>& TemplateBeats() const { return m_vecTemplateBeats; }
    const std::vector<int>& CurrentBeats() const { return m_vecCurrentBeats; }
    const std::vector<int>& StripBeats() const { return m_vecStripBeats; }
    int StripMode() const { return m_nStripMode; }
    int CurrentClass() const { return m_nCurrentClass; }
    bool CurrentIsReference() const { return m_bCurrentIsReference; }
    CTileWaveDlg* TileView() const { return m_pTileView; }
    CDlgTemplateClassify* Strip() const { return m_pStrip; }
    CDlgDrawRRBarChart* Histogram() const { return m_pHistogram; }
    CSegmentSubPanelDlg* SegmentPanel() const { return m_pSegmentPanel; }
    CSuperPositionWaveDlg* Superposition() const { return m_pOverlay; }
    bool OverlayShown() const { return m_bOverlayShown; }
    QListWidget* HistogramKinds() const { return m_pKindList; }
    CVelmoraBTN* Button(int id) const;

    // Written by the opener before the dialog runs.
    ETemplateType m_nTemplateType = static_cast<ETemplateType>(0);
    EWaveType m_nLead = static_cast<EWaveType>(7);

protected:
    // The title-bar exit button commits and closes as 19014 does.
    void OnBnClickedModalExitBtn() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateChildren();
    void InitButtons();
    void LayoutButtons();
    void DestroyChildren();
    void CommitAndClose();
    void ShowStripBeats(bool refresh);
    void SetStripMode(int mode);
    void StepGain(float step);
    void SetPressedLook(int id, bool pressed);
    void OnHistogramSelection(const std::vector<int>* beats, intptr_t index);
    void OnClassBeats(const std::vector<int>* beats, int mode);
    void OnBeatsEdited();
    void OpenTypeMenu();
    void ToggleOverlay();
    // Whether the superposition panel has its overlay and Lorenz plot now.
    bool OverlayExists() const;
    void SetOverlaySameClass(bool same);
    void GiveOverlayBeats(bool load);
    void FirstThree(const std::vector<int>& beats);
    holter_templates::ITemplateEditEngine& Engine() const;

    std::vector<int> m_vecTemplateBeats;
    std::vector<int> m_vecCurrentBeats;
    std::vector<int> m_vecStripBeats;
    holter_templates::CTileMarks m_marks;
    int m_nStripMode = 3;
    bool m_bOverlayShown = false;
    bool m_bShownOnce = false;
    bool m_bCurrentIsReference = true;
    int m_nCurrentClass = 0;
    CDlgDrawRRBarChart* m_pHistogram = nullptr;
    CSegmentSubPanelDlg* m_pSegmentPanel = nullptr;
    CTileWaveDlg* m_pTileView = nullptr;
    CDlgTemplateClassify* m_pStrip = nullptr;
    CSuperPositionWaveDlg* m_pOverlay = nullptr;
    QListWidget* m_pKindList = nullptr;
    holter_templates::ITemplateEditEngine* m_pEngine = nullptr;
};
