// The VCG loop window: the P, QRS and T loops of the averaged beat projected on one plane, over
// a polar reference of lines every 30 degrees and circles every 5 mm, with the plane's
// pictogram, four corner texts and an animation index. Everything is drawn at physical size
// through a device context, so the same Draw paints the widget, a QImage, a printer or a PDF.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class CVecEcgSignal;

// Messages the VCG windows send to their parent's handler.
inline constexpr uint32_t WM_VCG_GAIN_CHANGED = 0x46E;
inline constexpr uint32_t WM_VCG_SPEED_CHANGED = 0x46F;
inline constexpr uint32_t WM_VCG_LOOP_DBLCLK = 0x496;
inline constexpr uint32_t WM_VCG_FIDUCIAL_MOVED = 0x4A0;

// The parent's handler of the windows' messages: message, wParam, lParam; called synchronously.
using VcgMessageHandler = std::function<intptr_t(uint32_t, uintptr_t, intptr_t)>;

class VELMORAVCGEX_EXPORT CWndVcgLook : public QWidget {
public:
    explicit CWndVcgLook(QWidget* parent = nullptr, int controlId = 0);
    ~CWndVcgLook() override;

    void SetData(CVecEcgSignal* data);
    void ResetRange();
    void SetRangeBegin(int32_t value);
    void SetRangeEnd(int32_t value);
    void SetCurrentIndex(int32_t value);
    bool RewindAnimation();
    bool StepAnimation();
    bool FinishAnimation();
    void SetAutoFit(bool on);
    void SetDrawRect(const RECT& rect, RECT* previous = nullptr);
    // Label font; its height is taken as 0.1 mm.
    void SetLabelFont(const platform::ui::LogFont& font);
    void SetCornerText(int index, const QString& text);
    void Draw(platform::ui::DeviceContext& dc);
    QString GetLoopName() const;
    QString GetGainText() const;
    QString GetDotIntervalText() const;
    void SetDefaultColors();
    // The parent's message handler (the dialog's); none sends nothing.
    void SetMessageHandler(VcgMessageHandler handler) { handler_ = std::move(handler); }
    // The id given at construction, else the id a layout gave the window.
    int ControlId() const { return controlId_ != 0 ? controlId_ : platform::ui::ControlId(this); }

    CVecEcgSignal* m_pData = nullptr;
    int32_t m_nRangeBegin = 0;
    int32_t m_nRangeEnd = 0;
    int32_t m_nAnimMode = 0;
    int32_t m_nCurrent = 0;
    int32_t m_nOriginX = 30;
    int32_t m_nOriginY = -30;
    bool m_bAutoFit = true;
    int32_t m_nPlane = 0;
    uint8_t m_nLoopMask = 15;
    bool m_bPictogram = true;
    double m_dGain = 10.0;
    double m_dCircleStep = 5.0;
    double m_dDotRadius = 0.4;
    int32_t m_nMajorEvery = 5;
    double m_dDotSpacing = 2.0;
    COLORREF m_crBack = 0, m_crFrame = 0, m_crAxes = 0, m_crMajorCircle = 0, m_crMinorCircle = 0, m_crPictogram = 0,
             m_crQrs = 0, m_crP = 0, m_crT = 0, m_crLoopLine = 0, m_crMarker = 0, m_crText = 0;
    QString m_strCorner[4];
    std::map<int, QString> m_loopNames;
    bool m_bDottedCircles = false;
    bool m_bHasFont = false;
    platform::ui::LogFont m_font;
    double m_dLabelHeight = 2880.0 / 25.4;
    RECT m_rcDraw{0, 0, 0, 0};
    std::map<int, std::pair<int32_t, int32_t>> m_qrsBaseline;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool HasSamples() const;
    bool FitLoops();
    int LastShownOffset() const;
    int FirstShownOnset() const;
    void DrawAxes(platform::ui::DeviceContext& dc);
    void DrawCircles(platform::ui::DeviceContext& dc, double pxX, double pxY);
    void DrawPictogram(platform::ui::DeviceContext& dc);
    void DrawLoop(platform::ui::DeviceContext& dc, int loopBit);
    void DrawMarker(platform::ui::DeviceContext& dc);
    void DrawCornerTexts(platform::ui::DeviceContext& dc);
    int LargestCornerDistance() const;
    // Mean of up to the baseline's sample count of `lead` in [from, to), clipped to the samples.
    int32_t BaselineMean(int lead, int from, int to) const;
    POINT LoopPoint(int i, int32_t bH, int32_t bV) const;

    int controlId_ = 0;
    VcgMessageHandler handler_;
};

// Draws a circle of single pixels (3 x 3 blocks at 20 or more pixels per mm). Always true.
VELMORAVCGEX_EXPORT bool DrawDottedCircle(platform::ui::DeviceContext& dc, COLORREF colour, POINT centre, double radius,
                                          double spacing, double pxPerMm);
