// CDlgNNIntervalHistogram: the histogram of the HRV pages: the distribution of NN intervals
// (kind 3) or of successive NN differences, RR(n) - RR(n-1) (kind 4), in bins of 7.8125 ms, of the
// whole recording, its day or night period, or the short-term HRV segment. A drag across the plot
// selects a range of bins; the view highlights it and shows its limits in ms and the number of
// beats in it. The histogram is read from the HRV data manager on every use; nothing is cached.
// The view sends its owner no message.
#pragma once

#include <HolterPageParts/DlgEventHistgram.h>
#include <HolterRhythm/HolterRhythmExport.h>

#include <map>

inline constexpr int NN_HISTOGRAM_INTERVALS = 3;
inline constexpr int NN_HISTOGRAM_DIFFERENCES = 4;
// Width of one bin in ms (1000 / 128).
inline constexpr float kNNBinWidthMs = 7.8125f;

class HOLTERVIEW_EXPORT CDlgNNIntervalHistogram : public CDlgEventHistgram {
    Q_OBJECT

public:
    CDlgNNIntervalHistogram();
    ~CDlgNNIntervalHistogram() override;

    // Long-term preset and title (called by the dialog initialisation).
    void InitData() override;
    // First and last selected bin from the drag positions (ordered), and the beats in them.
    void CalcSelectedPos() override;
    // Pixel scales from the client size.
    void CalcVal() override;
    void DrawCoordinate(CDC* dc, RECT plot) override;
    void DrawGrid(CDC* dc, RECT plot) override;
    void DrawSelectedLine(CDC* dc, RECT plot) override;
    void DrawInfoWnd(CDC* dc, RECT plot) override;

    // Called by short-term owners whenever their page is refreshed: the short-term preset, the
    // scales, and a repaint.
    void SetShortTermAxes();
    void DrawBars(CDC* dc, RECT plot);
    // The histogram of the view's kind and period (bin index -> beats) from the HRV data
    // manager, or null (has = false) when the combination has none.
    std::map<int, int>* GetHistogramData(bool& has);
    // Adds to the total the counts of the bins from the first to the last selected bin.
    void SumSelectedCounts(const std::map<int, int>& histogram);

    // The text of the selection box ("%.4f - %.4fms" and the beat count), empty when nothing
    // with beats is selected.
    QString SelectionText() const;
    // The plot rectangle of the current client size.
    RECT PlotRect() const;  // hides the event histogram's margins

    int m_nTotal = 0;
    int m_nPeriod = 0;       // 0 whole recording, 1 day, 2 night
    int m_nShortTerm = 0;    // 1: the short-term HRV segment

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetPreset(bool shortTerm);
    // x of tick k of the x axis.
    float XTickStep() const;
};
