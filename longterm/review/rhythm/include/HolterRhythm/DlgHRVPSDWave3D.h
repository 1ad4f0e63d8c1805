// CDlgHRVPSDWave3D: the spectra of all 5-minute segments of the recording at once, stacked in an
// oblique projection along a 24-hour time axis (288 segments), later segments further back and
// hidden behind the earlier ones in front of them. The power axis covers the largest power of
// any segment.
//
// CDlgHRVPSD3DWaveMain: the three-dimensional sub-page of the short-term HRV page: the Welch
// graph on the left and the autoregressive graph on the right with a 20-pixel gap.
#pragma once

#include <HolterRhythm/DlgHRVPSDWave.h>

#include <memory>

inline constexpr unsigned IDD_HRV_PSD_3D = 43519;
inline constexpr unsigned IDD_HRV_PSD_3D_MAIN = 43520;
// Segments the time axis spans.
inline constexpr int kHrvSegmentsPerDay = 288;

class HOLTERVIEW_EXPORT CDlgHRVPSDWave3D : public CDlgHRVPSDWave {
    Q_OBJECT

public:
    CDlgHRVPSDWave3D();
    ~CDlgHRVPSDWave3D() override;

    void DrawCoordinate(platform::ui::DeviceContext* dc, RECT* rect) override;
    void DrawWave(platform::ui::DeviceContext* dc, RECT* rect) override;
    // No band values are shown.
    void DrawParam(platform::ui::DeviceContext* dc, RECT* rect) override;
    void InitCoordinate() override;
    // The front width (three fifths), the time axis and the step per segment along it.
    void CalcScale() override;
    // The power axis over the largest power of all segments; the scale follows at the next size
    // change. Nothing changes without results.
    void InitData() override;

    float m_fSegmentDx = 0, m_fSegmentDy = 0;
    int m_nTimeStartX = 0, m_nTimeStartY = 0, m_nTimeEndX = 0, m_nTimeEndY = 0;

protected:
    RECT ChartRect(const RECT& client) const override;
    POINT YCaptionOrigin(const RECT& client) const override;
    RECT XCaptionRect(const RECT& client) const override;
};

class HOLTERVIEW_EXPORT CDlgHRVPSD3DWaveMain : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVPSD3DWaveMain();
    ~CDlgHRVPSD3DWaveMain() override;

    void CreateSubWnd();
    // Both graphs repaint with the current results; their axes stay.
    void UpdateWnd();

    CDlgHRVPSDWave3D* Welch() const { return m_welch.get(); }
    CDlgHRVPSDWave3D* AR() const { return m_ar.get(); }

protected:
    void OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();

    std::unique_ptr<CDlgHRVPSDWave3D> m_welch;
    std::unique_ptr<CDlgHRVPSDWave3D> m_ar;
};
