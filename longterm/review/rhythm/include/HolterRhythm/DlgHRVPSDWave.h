// CDlgHRVPSDWave: the power spectral density of one 5-minute segment's RR series as the engine
// computed it with one of its two estimators (0 Welch, 1 autoregressive): one vertical line per
// frequency coloured by band (red VLF, yellow LF, blue HF and the band limits themselves, green
// above HF), the envelope through their tops, the axes, and the band powers beneath. The chart
// takes the upper half of the window, the values the lower half. It is also the base of the
// three-dimensional spectrum and the DFA graphs, which override the drawing and axis steps.
//
// CDlgHRVFreDomainMain: the frequency-domain sub-page of the short-term HRV page: the Welch graph
// on the left half and the autoregressive graph on the right half.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrvView.h>

#include <GdiTypes.h>

#include <QString>

#include <memory>

namespace platform::ui {
class DeviceContext;
}
struct HHRV_Spectrum_para;

inline constexpr unsigned IDD_HRV_PSD_WAVE = 43516;
inline constexpr unsigned IDD_HRV_FREQUENCY_DOMAIN = 43538;

inline constexpr int HRV_SPECTRUM_WELCH = 0;
inline constexpr int HRV_SPECTRUM_AR = 1;

// The y axis for a largest value: the next multiple of 10^(digits - 2) (at least 1) strictly
// above it, and a quarter of that (at least 1) as the step.
struct SHrvAxis {
    int max = 0;
    int step = 0;
};
HOLTERVIEW_EXPORT SHrvAxis HrvRoundedAxis(int largest, int minimum = 0);
// The colour of a spectral line at frequency f for the band limits vlf < lf < hf.
HOLTERVIEW_EXPORT COLORREF HrvBandColour(float f, float vlf, float lf, float hf);

class HOLTERVIEW_EXPORT CDlgHRVPSDWave : public CHrvView {
    Q_OBJECT

public:
    explicit CDlgHRVPSDWave(unsigned templateId = IDD_HRV_PSD_WAVE);
    ~CDlgHRVPSDWave() override;

    // Default axes, the axes of the data, and the title of the chosen estimator.
    virtual void OnInitDialog();

    virtual void DrawCoordinate(platform::ui::DeviceContext* dc, RECT* rect);
    virtual void DrawWave(platform::ui::DeviceContext* dc, RECT* rect);
    virtual void DrawParam(platform::ui::DeviceContext* dc, RECT* rect);
    // x 0..0.5 Hz step 0.1; y 0..1000000 ms² step 200000.
    virtual void InitCoordinate();
    // Pixels per unit from the client size.
    virtual void CalcScale();
    // The y axis from the segment's largest power, when the segment has a valid spectrum;
    // otherwise the axes stay as they are.
    virtual void InitData();

    // The chosen spectrum of the segment, or null when the segment has no valid spectrum.
    const HHRV_Spectrum_para* Spectrum() const;

    float m_fXMax = 0, m_fXMin = 0, m_fXStep = 0;
    int m_nYMax = 0, m_nYMin = 0, m_nYStep = 0;
    float m_fXScale = 0, m_fYScale = 0;
    int m_nSpectrum = HRV_SPECTRUM_WELCH;
    int m_nSegment = 0;
    QString m_strTitle;

protected:
    void OnCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The white chart with its x axis (labels "%.1f" from the first step on) and its y axis
    // (labels from the origin on, "%.1f" when `fractionalY`, else "%d").
    void DrawAxes(platform::ui::DeviceContext* dc, const RECT& chart, float yMin, float yStep, bool fractionalY);
    // The window's layout: the chart's left margin, the y-axis name (written upwards from this x)
    // and the x-axis name.
    virtual RECT ChartRect(const RECT& client) const;
    virtual POINT YCaptionOrigin(const RECT& client) const;
    virtual RECT XCaptionRect(const RECT& client) const;
    virtual int ChartLeftMargin() const;
    virtual int YCaptionLeft() const;
    virtual QString YCaption() const;
    virtual QString XCaption() const;

};

class HOLTERVIEW_EXPORT CDlgHRVFreDomainMain : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVFreDomainMain();
    ~CDlgHRVFreDomainMain() override;

    // The Welch graph over the left half and the autoregressive graph over the right half, both
    // the full height of the sub-page as it is now (the sub-page does not lay them out again).
    void CreateSubWnd();
    // Both graphs take the segment, read its data and repaint (only when both exist).
    void SetSegment(int segment);
    // Both graphs read their data again and repaint.
    void UpdateWnd();

    CDlgHRVPSDWave* Welch() const { return m_welch.get(); }
    CDlgHRVPSDWave* AR() const { return m_ar.get(); }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<CDlgHRVPSDWave> m_welch;
    std::unique_ptr<CDlgHRVPSDWave> m_ar;
};
