// CDlgHRVNolineMain: the nonlinear sub-page of the short-term HRV page (template 43539): in three
// equal columns the RR scatter plot and the RR-difference scatter plot of the selected 5-minute
// window (all beat classes) and the DFA graph of the selected segment, all over the full height
// of the sub-page as it is when they are created.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrvView.h>

#include <memory>

class CDlgLorenzRRPoint;
class CDlgHRVDFAWave;

inline constexpr unsigned IDD_HRV_NONLINEAR = 43539;

class HOLTERVIEW_EXPORT CDlgHRVNolineMain : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVNolineMain();
    ~CDlgHRVNolineMain() override;

    void CreateSubWnd();
    // Only when all three views exist: both plots reload the window the page has just
    // recomputed; the DFA graph takes the segment and its axes.
    void SetSegment(int segment);
    // Both plots reload; the DFA graph repaints with its axes unchanged.
    void UpdateWnd();

    CDlgLorenzRRPoint* RRPlot() const { return m_rr.get(); }
    CDlgLorenzRRPoint* DifferencePlot() const { return m_diff.get(); }
    CDlgHRVDFAWave* Dfa() const { return m_dfa.get(); }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<CDlgLorenzRRPoint> m_rr;
    std::unique_ptr<CDlgLorenzRRPoint> m_diff;
    std::unique_ptr<CDlgHRVDFAWave> m_dfa;
};
