// COverLayDCDlg: the deceleration-capacity overlay of the older build (template 26005): every
// anchor window of RR intervals drawn over one another, the anchor line at the middle and the
// average curve in red, over an x axis of beat indexes (-h .. h) and a y axis of RR intervals.
//
// The host page hands it the data (SetData, SetRange, SetExtraValue, SetTitleValue), places it
// and calls Draw with its client rectangle and a device context of the dialog; Draw renders into
// an off-screen picture as large as the client rectangle, and the paint handler copies that
// picture to the window. The dialog owns neither the average record nor the windows: the host
// keeps them alive while the dialog may draw.
//
// Bounds the drawing keeps: a half width below 5 (its x tick step h / 5 would be 0) or above the
// average record's curve (40) draws nothing; the windows drawn are the anchors of the average
// record, never more than the windows handed over.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <GdiTypes.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

struct DcAcResult;

namespace platform::ui {
class DeviceContext;
struct LogFont;
}  // namespace platform::ui

inline constexpr unsigned IDD_OVERLAY_DC = 26005;
inline constexpr unsigned IDS_OVERLAY_DC_LABEL = 26035;
inline constexpr unsigned IDS_OVERLAY_DC_TITLE = 26036;

class VELMORAECGLAB_EXPORT COverLayDCDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    explicit COverLayDCDlg(QWidget* parent = nullptr);
    ~COverLayDCDlg() override;

    // The half width h, the average record (its curve of 2h + 1 values and its anchor count) and
    // `windowCount` windows of 2h + 1 RR intervals each.
    void SetData(int halfWidth, const DcAcResult* average, const int32_t* const* windows, int windowCount);
    void SetRange(int smallest, int largest);
    void SetExtraValue(int value);
    void SetTitleValue(int value);
    // Renders into the off-screen picture; `dc` gives the device's scale (null: 96 dots per inch).
    void Draw(const RECT& client, CDC* dc);

    // A value of an axis label: "0" below 1e-6 in magnitude, otherwise "%g".
    static QString AxisLabel(double value);

    // ---- read back ----
    // The off-screen picture; null before the first drawing.
    const QImage* Picture() const;
    float XMin() const { return m_fXMin; }
    float XMax() const { return m_fXMax; }
    float XStep() const { return m_fXStep; }
    float YMin() const { return m_fYMin; }
    float YMax() const { return m_fYMax; }
    float YStep() const { return m_fYStep; }
    float XScale() const { return m_fXScale; }
    float YScale() const { return m_fYScale; }
    // The plot area of the last drawing (left, top, right, bottom).
    RECT PlotRect() const { return m_plot; }
    double PixelsPerMmX() const { return m_dPxPerMmX; }
    double PixelsPerMmY() const { return m_dPxPerMmY; }
    int ExtraValue() const { return m_nExtra; }
    // The windows the last drawing drew.
    int WindowsDrawn() const { return m_nWindowsDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CalcDeviceScale(CDC* dc);
    platform::ui::LogFont CreateFontPt(int points) const;
    void DrawAxes(CDC* dc);
    void DrawCurves(CDC* dc);
    int MmX(double mm) const;
    int MmY(double mm) const;

    float m_fXMin = 0, m_fXMax = 0, m_fXStep = 60.0f;
    float m_fYMin = 0, m_fYMax = 800.0f, m_fYStep = 100.0f;
    float m_fXScale = 0, m_fYScale = 0;
    double m_dPxPerMmX = 0, m_dPxPerMmY = 0;
    float m_fLineUnit = 0;
    int m_nDpiY = 96;
    RECT m_plot{};
    int m_nHalfWidth = 5;
    const DcAcResult* m_pAverage = nullptr;
    int m_nSmallest = 0, m_nLargest = 0;
    int m_nExtra = 0;
    int m_nTitle = 0;
    const int32_t* const* m_pWindows = nullptr;
    int m_nWindowCount = 0;
    int m_nWindowsDrawn = 0;
    std::unique_ptr<CDC> m_memory;
};
