// CDlgHRTRRWave: the RR tachogram of one heart-rate turbulence result (template 1415): the 27
// intervals around the premature beat as a curve (upper chart) and as a staircase (lower chart)
// on which the turbulence onset and slope are marked with construction lines and their values.
// The value range follows the result; the page prints the report's tachogram on the same range.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrtDcRules.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterResults.h>

#include <QRect>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_HRT_RR_WAVE = 1415;

class HOLTERVIEW_EXPORT CDlgHRTRRWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgHRTRRWave(QWidget* parent = nullptr);
    ~CDlgHRTRRWave() override;

    // The axis defaults: x 0 .. 27 step 1, y 0 .. 1000 step 200.
    void OnInitDialog();
    // Takes a copy of the result and its value range; repaints.
    void SetHRTResult(const SHRTResult& result);

    const SHRTResult& Result() const { return m_result; }
    int YMin() const { return m_nYMin; }
    int YMax() const { return m_nYMax; }
    int YStep() const { return m_nYStep; }
    // The plot areas of the curve (0) and the staircase (1) at the last paint.
    QRect PlotRect(int chart) const { return m_plots[chart == 0 ? 0 : 1]; }
    // x of interval i and y of an interval value in the last painted plot of `chart`.
    int IntervalX(int chart, int i) const;
    int ValueY(int chart, int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using CDC = platform::ui::DeviceContext;
    // One chart in `area`: caption, axes, grid; the plot area is kept for `chart`.
    RECT DrawChartFrame(CDC* dc, const RECT& area, int chart);
    void DrawRRCurve(CDC* dc, const RECT& area);
    void DrawRRSteps(CDC* dc, const RECT& area);
    void DrawMarkers(CDC* dc);

    SHRTResult m_result;
    int m_nYMax = 1000;
    int m_nYMin = 0;
    int m_nYStep = 200;
    int m_nXMax = holter_hrt::kTachogramXMax;
    int m_nXMin = 0;
    int m_nXStep = 1;
    QRect m_plots[2];
};
