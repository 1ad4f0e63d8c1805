// CDlgHRVDFAWave: the detrended-fluctuation graph of one 5-minute segment: ln F(n) against ln n
// for the engine's 61 box sizes as small red circles, the fitted alpha1 (green) and alpha2
// (yellow) lines with their labels, and the segment's nonlinear values beneath (DFA exponents,
// recurrence quantities, entropies). The axes follow the segment's points with a margin of one
// unit on every side; nothing but the axes is drawn for a segment without DFA results.
#pragma once

#include <HolterRhythm/DlgHRVPSDWave.h>

struct HHRV_Nonlinear_para;

inline constexpr unsigned IDD_HRV_DFA_WAVE = 43522;

class HOLTERVIEW_EXPORT CDlgHRVDFAWave : public CDlgHRVPSDWave {
    Q_OBJECT

public:
    CDlgHRVDFAWave();
    ~CDlgHRVDFAWave() override;

    void OnInitDialog() override;
    void DrawCoordinate(platform::ui::DeviceContext* dc, RECT* rect) override;
    void DrawWave(platform::ui::DeviceContext* dc, RECT* rect) override;
    void DrawParam(platform::ui::DeviceContext* dc, RECT* rect) override;
    // x 0.5..1.9 step 0.7; y 0..1 step 0.5.
    void InitCoordinate() override;
    void CalcScale() override;
    // Axes around the segment's points (when the segment has nonlinear results; the DFA flag is
    // not consulted here).
    void InitData() override;

    // The segment's nonlinear results, or null when it has none.
    const HHRV_Nonlinear_para* Nonlinear() const;
    // The results when their DFA part was computed, else null.
    const HHRV_Nonlinear_para* Dfa() const;

    float m_fYMax = 0, m_fYMin = 0, m_fYStep = 0;

protected:
    int ChartLeftMargin() const override;
    int YCaptionLeft() const override;
    QString YCaption() const override;
    QString XCaption() const override;
};
