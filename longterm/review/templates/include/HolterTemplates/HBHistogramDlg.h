// CHBHistogramDlg: module page 8 of the module window, the beat-type RR histogram. A histogram
// of the RR intervals of the recording by the beat types at both ends of the interval (all
// intervals, those ending in a V beat, V-to-V, ...) or of the prematurity of the S or V beats.
// The beats of the selected bars appear below as beat tiles, eight to a page, where they can be
// selected, relabelled and deleted; the beat last clicked is shown in the QRS browser at the
// bottom. Edits change the engine's results, after which the histogram is computed again.
//
// Children: the bar chart (CDlgDrawRRBarChart), the list of the 14 histogram kinds, a page
// counter, the segment edit dialog (CEditSegmentDlg with its tile panel) and a QRS browser.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/TileMessages.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <vector>

class CDlgDrawRRBarChart;
class CDlgQrs;
class CEditSegmentDlg;
class QLabel;
class QListWidget;

inline constexpr unsigned IDD_HB_HISTOGRAM = 18509;
inline constexpr int IDC_HB_KIND_LIST = 1755;
inline constexpr int IDC_HB_PAGE_COUNTER = 1756;
inline constexpr int kHBHistogramKinds = 14;

// One histogram kind: preceding and current beat type (-1 any, current -2 the prematurity of the
// preceding type), x range, bin width and axis label step.
struct SHBHistogramKind {
    int preceding;
    int current;
    int xEnd;
    int binWidth;
    int labelStep;
};

class HOLTERVIEW_EXPORT CHBHistogramDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CHBHistogramDlg(QWidget* parent = nullptr);
    ~CHBHistogramDlg() override;

    // Makes the page a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Chart, edit dialog, QRS browser, kind list; then the page counts as initialised.
    void OnInitDialog();

    // ---- operations of the module window ----
    // The browser's wave reloads and repaints; the chart computes again and reports its
    // selected beats (message 1128).
    void UpdateWnd();
    // Stops the browser's auto play in its running direction.
    void StopQrsAutoPlay();
    // The configured speed and gain, in the browser.
    void UpdateShowSpeedAndGain();

    // A click on row `kind` of the kind list.
    void OnKindChanged(int kind);
    static const SHBHistogramKind& Kind(int kind);
    // The list text of a kind.
    static QString KindText(int kind);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The children and state, for the module window and tests.
    CDlgDrawRRBarChart* Chart() const { return m_pChart; }
    CEditSegmentDlg* EditDialog() const { return m_pEditDlg; }
    CDlgQrs* QrsBrowser() const { return m_pQrs; }
    QListWidget* KindList() const { return m_pKindList; }
    QLabel* PageCounter() const { return m_pCounter; }
    int CurrentKind() const { return m_nKind; }
    bool FirstPageFlag() const { return m_bFirstPage; }
    int CurrentPage() const { return m_nCurPage; }
    int PageCount() const { return m_nPageCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyKind();
    void Layout(bool atCreation);
    void OnBeatList(const std::vector<int>* beats, int index);
    void ShowCounter();
    void ShowBrowserAt(int r, bool selectBeat);
    void Recompute(bool refreshTiles);
    void SetBrowserScreenMode(bool normal);

    CEditSegmentDlg* m_pEditDlg = nullptr;
    CDlgDrawRRBarChart* m_pChart = nullptr;
    CDlgQrs* m_pQrs = nullptr;
    QListWidget* m_pKindList = nullptr;
    QLabel* m_pCounter = nullptr;
    int m_nKind = 0;
    int m_nCurPage = 1;
    int m_nPageCount = 1;
    bool m_bFirstPage = true;
    bool m_bHasBeatList = false;
    std::vector<int> m_vecLastBeats;
    // The beat a tile release showed in the browser; a recomputed list keeps the browser on it
    // while the physician stays on the same bars.
    int m_nShownBeat = -1;
    bool m_bInitialised = false;
};
