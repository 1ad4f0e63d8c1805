// The superposition panel of the template detail dialog: on top the overlay view in
// superposition mode (every beat of the dialog's current list drawn over the others, with the
// rubber band that cuts beats out), below it the compact Lorenz plot of the template type, from
// which the large Lorenz window opens. Two buttons switch the overlay between lines (19006) and
// density points (19005). What the overlay reports (1129) goes on unchanged to the panel's parent.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QSize>

#include <vector>

class COverlayWaveDlg;
class CQorLorrenzPlotSimpleDlg;
class CVelmoraBTN;

inline constexpr unsigned IDD_SUPERPOSITION = 18503;
inline constexpr int IDC_SUPERPOSITION_BEATS = 19004;
inline constexpr int IDC_SUPERPOSITION_POINTS = 19005;
inline constexpr int IDC_SUPERPOSITION_LINES = 19006;
inline constexpr int IDC_SUPERPOSITION_LABEL = 19011;

class HOLTERVIEW_EXPORT CSuperPositionWaveDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSuperPositionWaveDlg(QWidget* parent = nullptr);
    ~CSuperPositionWaveDlg() override;

    // Places the panel under `parent` and initialises it (buttons, the hidden list).
    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    // Lays the panel out and makes both children for the current beat list, lead and type.
    void CreateChildren();
    // Destroys both children (the compact plot closes the large Lorenz window) and hides.
    void DestroyWindow();

    // The beat list, handed to the overlay (loading its waves when `load`) and the compact plot.
    void SetBeatPositions(const std::vector<int>& rPositions, bool load);
    // While the detail dialog's current class is its reference class the band takes nothing.
    void SetSameClass(bool same);
    // The mode buttons (19005 points, 19006 lines) and the hidden list's choice (19004).
    void OnCommand(int id);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    COverlayWaveDlg* Overlay() const { return m_pOverlay; }
    CQorLorrenzPlotSimpleDlg* LorenzPlot() const { return m_pLorenz; }
    CVelmoraBTN* Button(int id) const;
    bool PointMode() const { return m_bPointMode; }
    bool SameClass() const { return m_bSameClass; }
    const std::vector<int>& BeatPositions() const { return m_vecBeats; }

    // ---- set by the owner ----
    int m_nLead = 0;
    int m_nTemplateType = 0;
    QWidget* m_pDetailWnd = nullptr;
    int m_nBeatsPerPage = 500;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SkinModeButtons();
    void DeleteChildren();

    COverlayWaveDlg* m_pOverlay = nullptr;
    CQorLorrenzPlotSimpleDlg* m_pLorenz = nullptr;
    bool m_bSameClass = false;
    bool m_bPointMode = false;
    std::vector<int> m_vecBeats;
    // The mode buttons' size as the template gives it.
    QSize m_buttonSize{80, 28};
};
