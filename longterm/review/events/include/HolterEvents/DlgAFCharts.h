// The three charts of the atrial fibrillation page:
//   - CDlgAFRRColorHis: the whole day as a matrix of five-minute columns by 30-ms RR rows, each
//     cell coloured by the share of the column's beats whose RR interval falls into the row. The
//     matrix is computed on a worker thread over a copy of the beat map taken when the worker
//     starts; a click picks a time and the page hears of it (1165, posted).
//   - CDlgAFRRWave: the RR tachogram of the page's five-minute window.
//   - CDlgAFRRHistogram: the RR intervals of that window in 30-ms bins, with a mouse selection of
//     a range of bins labelled with its range and count.
// The page writes their data and the selection fields directly, as the hosts do.
#pragma once

#include <HolterEvents/HolterEventsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_AF_RR_COLOR = 2035;
inline constexpr unsigned IDD_AF_RR_WAVE = 2038;
inline constexpr unsigned IDD_AF_RR_HISTOGRAM = 2039;

namespace holter_review {
// The colour histogram picked a time (posted to its parent; WPARAM the column, LPARAM the R
// position nearest to it, -1 for none).
inline constexpr uint32_t WM_HOLTER_RRCOLOR_SELECT = 1165;
}  // namespace holter_review

// Column index -> (RR row -> colour class 0..4, or -1 for the row of unusable intervals).
using RRColorMatrix = std::map<int, std::map<int, int>>;

class HOLTERVIEW_EXPORT CDlgAFRRColorHis : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;
    // What a worker computes: the matrix of `beats` (a copy of its own) at `rate` from `begin`,
    // `minutes` per column and `width` ms per row.
    using CalcFunction = std::function<void(RRColorMatrix& out, int minutes, int width,
                                            CHolterMapData<tagDecResult>& beats, int rate,
                                            const CVelmoraDateTime& begin)>;

    explicit CDlgAFRRColorHis(QWidget* parent = nullptr);
    ~CDlgAFRRColorHis() override;

    // Makes the view a child of `parent` (its parent when null); OnInitDialog runs.
    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog();
    // Begin time, sample rate, scales and axis values of the open case; nothing selected.
    void Init();
    // Init, then a new worker over a copy of the engine's beats, the scales, column 0 and the R
    // position nearest to sample 0 (none). `repaint` repaints at once (a restart).
    void StartCalcRRColor(bool repaint = true);
    void CalcScale();
    // A worker's result: taken when it comes from the newest worker, else dropped.
    void OnRRColorDone(int generation, const RRColorMatrix& matrix);
    void OnLButtonDown(QPoint point);

    // The computation the workers run (the engine's, by default); a test may slow it down. An
    // empty function restores the engine's. Returns the previous one.
    static CalcFunction SetCalcFunction(CalcFunction calc);

    RECT PlotRect() const;
    const RRColorMatrix& Matrix() const { return m_matrix; }
    // Whether the newest worker has not reported yet.
    bool IsCalculating() const { return m_bCalculating; }
    int Generation() const { return m_nGeneration; }
    float PixelsPerSecond() const { return m_fXScale; }
    float PixelsPerMs() const { return m_fYScale; }
    int SampleRate() const { return m_nSampleRate; }

    // ---- written by the page ----
    int m_nSelRPos = -1;
    int m_nSelColumn = -1;

    // Matrix layout: minutes per column, ms per row.
    static constexpr int kColumnMinutes = 5;
    static constexpr int kRowMs = 30;

    // Workers that have not ended yet (of every view).
    static int RunningWorkers();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CVelmoraDateTime m_beginTime;
    int m_nTimeStep = 3600;
    int m_nRRMin = 0;
    int m_nRRMax = 2500;
    int m_nRRStep = 300;
    float m_fXScale = 0;
    float m_fYScale = 0;
    RRColorMatrix m_matrix;
    int m_nSampleRate = 0;
    int m_nClickX = 0;
    int m_nClickY = 0;
    int m_nGeneration = 0;
    bool m_bCalculating = false;
};

class HOLTERVIEW_EXPORT CDlgAFRRWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgAFRRWave(QWidget* parent = nullptr);
    ~CDlgAFRRWave() override;

    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog();
    void CalcScale();
    RECT PlotRect() const;
    float PixelsPerSecond() const { return m_fXScale; }
    float PixelsPerMs() const { return m_fYScale; }

    // ---- written by the page ----
    CVelmoraDateTime m_startTime;
    std::vector<int> m_vRRPeriods;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nTimeStep = 60;
    int m_nRRMin = 0;
    int m_nRRMax = 2100;
    int m_nRRStep = 300;
    float m_fXScale = 0;
    float m_fYScale = 0;
    int m_nSampleRate = 0;
};

class HOLTERVIEW_EXPORT CDlgAFRRHistogram : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgAFRRHistogram(QWidget* parent = nullptr);
    ~CDlgAFRRHistogram() override;

    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog();
    // New RR intervals (ms): bins, y range and scales; the selection rectangle empties and the
    // next paint marks the first non-empty bin.
    void SetRRData(std::vector<int> periods);
    void CalcScale();
    RECT PlotRect() const;

    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);

    // The label of the selection ("%d-%d ms,%d"), empty when nothing is selected.
    QString SelectionLabel() const;
    // The first-bin label the last paint drew, empty when it drew none.
    QString FirstBinLabel() const { return m_firstBinLabel; }
    int YMax() const { return m_nYMax; }
    int YStep() const { return m_nYStep; }
    float BarWidth() const { return m_fBarWidth; }
    const std::map<int, int>& Counts() const { return m_counts; }
    int SelectionStart() const { return m_nSelStart; }
    int SelectionEnd() const { return m_nSelEnd; }
    const RECT& SelectionRect() const { return m_selRect; }
    // Left edge of bin i's bar.
    int BarLeft(int bin) const;
    // The bin under x (-1 for none); `leftward` when dragging to the left of the press.
    int BinUnder(int x, bool leftward) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool InPlot(QPoint point) const;
    int RightEdgeUnder(int x) const;
    // Selection by a drag from the press point to x; `release` keeps the end on a leftward drag.
    void DragTo(int x, bool release);
    void SelectBinUnderPress();
    int SelectedCount() const;
    // The green label box of `text` whose right edge is at `right` (or whose left edge is there
    // when it would start left of the plot), above the plot.
    void DrawLabel(platform::ui::DeviceContext* dc, const RECT& plot, const QString& text, int right);

    int m_nXMin = 0;
    int m_nXMax = 2100;
    int m_nXStep = 300;
    int m_nYMin = 0;
    int m_nYMax = 50;
    int m_nYStep = 10;
    int m_nBinWidth = 30;
    float m_fXScale = 0;
    float m_fYScale = 0;
    float m_fBarWidth = 2;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    std::map<int, int> m_counts;
    std::vector<int> m_row;
    bool m_bFirstBinMark = true;
    bool m_bDragging = false;
    RECT m_selRect{0, 0, 0, 0};
    int m_nPressX = 0;
    int m_nPressY = 0;
    int m_nPressBinValue = 0;
    int m_nPressBinLeft = 0;
    QString m_firstBinLabel;
};
