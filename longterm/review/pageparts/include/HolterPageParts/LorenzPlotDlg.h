// The Lorenz plots of a template's beats. The compact plot (CQorLorrenzPlotSimpleDlg) shows every
// beat of one template type in the recording as one point, RR before the beat against RR after
// it in ms, on a black ground with a grid every 300 ms; its button 19051 opens the large window
// (CQorLorrenzPlotMainDlg), one top-most window per process that hosts the scatter-plot panel
// with the same template's points and the detail dialog's current beats highlighted. The large
// window deletes itself when it closes and reports its end (1209) to the compact plot that
// opened it; the overlay sends the beats it keeps (1211) to that compact plot as well.
//
// The scatter-plot panel belongs to the rhythm views, which build on this library: they install
// the panel's factory when the library is loaded. Without one the large window has no panel.
#pragma once

#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterPageParts/HolterPagePartsExport.h>

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

inline constexpr unsigned IDD_LORENZ_PLOT_SIMPLE = 19049;
inline constexpr unsigned IDD_LORENZ_PLOT_MAIN = 19050;
inline constexpr int IDC_LORENZ_ENLARGE = 19051;

// From the large window to its compact plot when it ends (WPARAM 0).
inline constexpr uint32_t WM_HOLTER_LORENZ_ENDED = 1209;
// From the overlay to the compact plot: the beats it keeps (LPARAM: const std::vector<int>*).
inline constexpr uint32_t WM_HOLTER_LORENZ_BEATS = 1211;

// The scatter-plot panel inside the large window, as the large window drives it.
class ILorenzPlotPanel {
public:
    virtual ~ILorenzPlotPanel() = default;
    virtual QWidget* Window() = 0;
    // Shows the template's points (and its current sub-class).
    virtual void SelectSubTemplate(int templateType) = 0;
    // The window that beats picked in the plot go to (1129 with LPARAM 3).
    virtual void SetNotifyWindow(QWidget* window) = 0;
    // The beats to highlight.
    virtual void SetBeatPositions(const std::vector<int>& rPositions) = 0;
};

// Makes the panel as a child of `parent` (its template and selection-mode choosers hidden).
using LorenzPlotPanelFactory = std::function<std::unique_ptr<ILorenzPlotPanel>(QWidget* parent)>;
// Installs the factory (empty: none); returns the previous one.
HOLTERVIEW_EXPORT LorenzPlotPanelFactory SetLorenzPlotPanelFactory(LorenzPlotPanelFactory factory);

class CQorLorrenzPlotMainDlg;

// Recomputes the per-type Lorenz series of the HRV data when analysis state 12 says they are out
// of date (the recomputation clears the state).
HOLTERVIEW_EXPORT void RefreshLorenzPlotData();

class HOLTERVIEW_EXPORT CQorLorrenzPlotSimpleDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CQorLorrenzPlotSimpleDlg(QWidget* parent = nullptr);
    ~CQorLorrenzPlotSimpleDlg() override;

    // Places the plot under `parent` and initialises it (the Lorenz data step, the button).
    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    // Closes the large window when there is one, then the plot's own window.
    void DestroyWindow();

    // Pixels per ms from the client size and the axes.
    void SetScale();
    // The template's series in client pixels (empty when the type has none).
    void LoadPoints();
    // Brings the large window, when it exists, to the plot's beat list.
    void SyncLargePlot();
    // Command 19051: shows the large window, creating it when there is none.
    void OpenLargePlot();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The picture the plot paints: black ground, grid, red crosses.
    QImage RenderPicture() const;

    // Axes in ms.
    int m_nXMax = 3000;
    int m_nXMin = 0;
    int m_nXStep = 300;
    int m_nYMax = 3000;
    int m_nYMin = 0;
    int m_nYStep = 300;
    float m_fXScale = 0.0f;
    float m_fYScale = 0.0f;

    std::vector<int> m_vecBeats;
    int m_nTemplateType = 0;
    QWidget* m_pDetailWnd = nullptr;

    // Copies of the template's records with x and y replaced by the point's client pixels.
    const std::vector<SRRPeriod>& Points() const { return m_vecPoints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<SRRPeriod> m_vecPoints;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    bool m_bInitialised = false;
};

class HOLTERVIEW_EXPORT CQorLorrenzPlotMainDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    CQorLorrenzPlotMainDlg();
    ~CQorLorrenzPlotMainDlg() override;

    // Loads the layout, initialises the window (top-most, its title) and makes the panel; does
    // not show it.
    bool Create();
    bool IsCreated() const { return m_bInitialised; }
    void OnInitDialog() override;
    // Destroys the panel and hides the window; the object then deletes itself and reports 1209
    // to the context's Lorenz owner.
    void DestroyWindow();
    // The beat list, handed on to the panel.
    void SetBeatPositions(const std::vector<int>& rPositions);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    ILorenzPlotPanel* Panel() const { return m_pPanel.get(); }

    int m_nTemplateType = 0;
    QWidget* m_pDetailWnd = nullptr;
    std::vector<int> m_vecBeats;

protected:
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePanel();

    std::unique_ptr<ILorenzPlotPanel> m_pPanel;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
};

// The one large Lorenz window (null while none exists).
HOLTERVIEW_EXPORT CQorLorrenzPlotMainDlg* LargeLorenzPlot();
