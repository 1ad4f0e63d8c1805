// CFcgMainWndDlg: the FCG page, module 10 of the analysis-module panel (template 27500). The
// heart-rate trend of the recording runs across the top and six FCG graphs lie below it in
// three rows of two. A minute picked on the trend (1137) runs the engine's FCG runner on the
// 20 seconds from that minute; each graph takes its curve of the result, the graphs whose range
// follows the data rescale, and all repaint. The page opens on minute 1; a refresh of the
// module analyses again the minute last shown.
#pragma once

#include <HolterRhythm/FcgGraph.h>
#include <HolterRhythm/HolterRhythmExport.h>

#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>

#include <vector>

inline constexpr unsigned IDD_FCG_MAIN = 27500;

class HOLTERVIEW_EXPORT CFcgMainWndDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CFcgMainWndDlg(QWidget* parent = nullptr);
    ~CFcgMainWndDlg() override;

    void OnInitDialog() {}
    // Creates and places the trend and the six graphs, once.
    void CreateSubWnd();
    // Runs the analysis at `minute` (from the recording's start) and gives the graphs their
    // curves; a negative minute is ignored. Returns 0.
    intptr_t OnFcgAnalyseMinute(uintptr_t wParam, intptr_t minute);
    // Reloads the trend's minute records and repaints it (the panel then asks for the minute again).
    void UpdateWnd();
    // Destroys the graphs and the trend; runs once (also from the destructor).
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgHRTrendWave* Trend() const { return m_pTrend; }
    // The graphs in graph order 1 to 6 (empty before CreateSubWnd).
    std::vector<CFCGGraphyDlg*> Graphs() const;
    // The area the graphs share: the client width less 2 px each side, from 105 px down.
    QRect GraphArea() const;
    // The minute last analysed, -1 before the first.
    int CurrentMinute() const { return m_nMinute; }

private:
    void CreateFcgGraphs();

    QPointer<CDlgHRTrendWave> m_pTrend;
    std::vector<QPointer<CFCGGraphyDlg>> m_graphs;
    int m_nMinute = -1;
    bool m_bDestroyed = false;
};
