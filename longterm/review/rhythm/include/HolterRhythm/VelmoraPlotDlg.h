// The beat scatter-plot pages (module 9 of the module window). CVelmoraPlotDlg holds, on its left
// two thirds, the plot panel (CQorPlotPanelDlg): the Lorenz plot of one beat template or of all
// with its template, select-mode, beat-side and scale combos; and on its right third the beat
// page (CQorPlotSegMainDlg): the beats of the points the physician marked in the plot as five
// beat tiles a page, with selection buttons and relabel buttons N, V, S, X and a chosen type.
// The template pages use the plot panel on its own (embedded, beat combo hidden) through
// SelectSubTemplate and SetBeatPositions. Every relabel passes the review's edit gate.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <vector>

class CDlgLorenzRRPoint;
class CSegmentSubPanelDlg;
class CVelmoraBTN;
class QComboBox;
class QLabel;
class QLineEdit;

inline constexpr unsigned IDD_VELMORA_PLOT = 53501;
inline constexpr unsigned IDD_QOR_PLOT_PANEL = 53502;
inline constexpr unsigned IDD_QOR_PLOT_SEG_MAIN = 53504;

// Plot panel controls.
inline constexpr int IDC_PLOT_TEMPLATE_COMBO = 53510;
inline constexpr int IDC_PLOT_COUNT_EDIT = 53511;
inline constexpr int IDC_PLOT_SELECT_MODE_COMBO = 53512;
inline constexpr int IDC_PLOT_BEAT_COMBO = 53513;
inline constexpr int IDC_PLOT_SCALE_COMBO = 53514;
// Beat page controls.
inline constexpr int IDC_PLOTSEG_COUNT = 53514;
inline constexpr int IDC_PLOTSEG_SELECT_PAGE = 53515;
inline constexpr int IDC_PLOTSEG_SELECT_ALL = 53516;
inline constexpr int IDC_PLOTSEG_TYPE_N = 53517;
inline constexpr int IDC_PLOTSEG_TYPE_V = 53518;
inline constexpr int IDC_PLOTSEG_TYPE_S = 53519;
inline constexpr int IDC_PLOTSEG_TYPE_X = 53520;
inline constexpr int IDC_PLOTSEG_TYPE_CHOSEN = 53521;
inline constexpr int IDC_PLOTSEG_TYPE_COMBO = 53522;
inline constexpr int IDC_PLOTSEG_PAGE_DOWN = 53523;
inline constexpr int IDC_PLOTSEG_PAGE_UP = 53524;
inline constexpr int IDC_PLOTSEG_PAGE = 53542;

// Which beat of each marked pair the tiles show (WPARAM: int*, 0 first, else second).
inline constexpr uint32_t WM_HOLTER_LORENZ_BEAT_SIDE = 1127;
// To the notify window of an embedded panel: a restricted selection took beats.
inline constexpr uint32_t WM_HOLTER_LORENZ_NOTIFY = 1129;

class HOLTERVIEW_EXPORT CQorPlotSegMainDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CQorPlotSegMainDlg(QWidget* parent = nullptr);
    ~CQorPlotSegMainDlg() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    void DestroyWindow();
    // The beats of the tile panel, with the count and the page display; `reset` returns to the
    // first page.
    void ShowBeats(const std::vector<int>& rPos, bool reset);
    // A button (53515..53521, 53523, 53524).
    void OnCommand(int id);
    // The type combo chose line `row`.
    void OnTypeChoice(int row);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CSegmentSubPanelDlg* TilePanel() const { return m_pPanel; }
    CVelmoraBTN* Button(int id) const;
    QComboBox* TypeCombo() const { return m_pTypeCombo; }
    QString PageText() const;
    QString CountText() const;
    int ChosenType() const { return m_nChosenType; }
    int CurrentPage() const { return m_nCurPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitButtons();
    void SetPageText(int page, int pages);

    QComboBox* m_pTypeCombo = nullptr;
    QLabel* m_pCount = nullptr;
    QLabel* m_pPage = nullptr;
    bool m_bInitialised = false;
    CSegmentSubPanelDlg* m_pPanel = nullptr;
    int m_nDesignWidth = 0;
    int m_nDesignHeight = 0;
    int m_nChosenType = 4;
    int m_nCurPage = 1;
};

class HOLTERVIEW_EXPORT CQorPlotPanelDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CQorPlotPanelDlg(QWidget* parent = nullptr);
    ~CQorPlotPanelDlg() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    void DestroyWindow();
    // Recomputes the Lorenz data and shows the chosen template again; the beat page keeps its
    // beats. The module window calls it when window-dirty flag 20 is set.
    void UpdateWnd();
    // Shows one template and the beats of the template pages' current sub-class.
    void SelectSubTemplate(int templateIndex);
    // Beats to highlight in the plot; the count shows their number.
    void SetBeatPositions(const std::vector<int>& rPos);
    // The combos' choices.
    void OnTemplateChoice();
    void OnScaleChoice();
    void OnSelectModeChoice();
    void OnBeatChoice();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgLorenzRRPoint* Plot() const { return m_pPlot; }
    QComboBox* Combo(int id) const;
    QString CountText() const;
    // The template index of the template combo's current line (-1 all, 18 + key for a user
    // template: the key travels with the line).
    int ChosenTemplate() const;

    // Set by the owner before Create.
    bool m_bEmbedded = false;
    bool m_bColorFlag = false;
    bool m_bShowBeatCombo = true;
    QWidget* m_pNotifyWnd = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void ComputeLorenzData();
    // Template choice; `fromEngine` (a refresh) keeps the beat page's beats.
    void ApplyTemplate(bool fromEngine);
    void Layout();

    CDlgLorenzRRPoint* m_pPlot = nullptr;
    bool m_bInitialised = false;
    std::vector<int> m_vecBeats;
    std::vector<SRRPeriod> m_emptySelection;
};

class HOLTERVIEW_EXPORT CVelmoraPlotDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CVelmoraPlotDlg(QWidget* parent = nullptr);
    ~CVelmoraPlotDlg() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CQorPlotPanelDlg* PlotPanel() const { return m_pPanel; }
    CQorPlotSegMainDlg* BeatPage() const { return m_pBeatPage; }
    const std::vector<int>& BeatPositions() const { return m_vecBeats; }
    int BeatSide() const { return m_nBeatSide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildPositions();

    CQorPlotPanelDlg* m_pPanel = nullptr;
    CQorPlotSegMainDlg* m_pBeatPage = nullptr;
    bool m_bInitialised = false;
    std::vector<SRRPeriod> m_vecSelected;
    int m_nBeatSide = 0;
    std::vector<int> m_vecBeats;
};
