// The complex-wave window: the averaged beat's leads X, Y, mZ as an ECG strip at real size over
// a 5 mm grid with 1 mV pulses, the three planes' time vectors and the six fiducials, which the
// user drags with the mouse. Draw paints the widget, a QImage, a printer or a PDF alike.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

class CVecEcgSignal;
class QPushButton;

// Menu commands of the paper-speed and the gain menu.
inline constexpr uint32_t kVcgCmdSpeed125 = 32771;
inline constexpr uint32_t kVcgCmdGain20 = 32776;

class VELMORAVCGEX_EXPORT CWndComplexWave : public QWidget {
public:
    explicit CWndComplexWave(QWidget* parent = nullptr, int controlId = 0);
    ~CWndComplexWave() override;

    void SetData(CVecEcgSignal* data);
    void ResetRange();
    void SetRangeBegin(int32_t value);
    void SetRangeEnd(int32_t value);
    void SetAutoFit(bool on);
    void SetDrawRect(const RECT& rect, RECT* previous = nullptr);
    void SetLabelFont(const platform::ui::LogFont& font);
    void SetCornerText(int index, const QString& text);
    void Draw(platform::ui::DeviceContext& dc);
    QString GetSpeedText() const;
    QString GetGainText() const;
    QString GetRxText() const;
    void SetDefaultColors();
    // The paper-speed (32771-32773) and gain (32774-32776) menu commands.
    void OnSpeedCommand(uint32_t id);
    void OnGainCommand(uint32_t id);
    // Samples within which a pointer hits a fiducial, at `pxX` pixels per mm.
    int HitTolerance(double pxX) const;
    double MmPerSample() const;
    void SetMessageHandler(VcgMessageHandler handler) { handler_ = std::move(handler); }
    // The id given at construction, else the id a layout gave the window.
    int ControlId() const { return controlId_ != 0 ? controlId_ : platform::ui::ControlId(this); }

    CVecEcgSignal* m_pData = nullptr;
    POINT m_rowOrigin[6] = {{5, 0}, {5, 0}, {5, 0}, {0, 0}, {0, 0}, {0, 0}};
    bool m_bAutoFit = true;
    int32_t m_nRangeBegin = 0;
    int32_t m_nRangeEnd = 0;
    double m_dGain = 10.0;
    double m_dGridStep = 5.0;
    int32_t m_nMajorEvery = 5;
    double m_dPaperSpeed = 50.0;
    COLORREF m_crBack = 0, m_crFrame = 0, m_crCal = 0, m_crGrid = 0, m_crWave = 0, m_crTimeVector = 0, m_crText = 0;
    int32_t m_nCalStep = 5;
    int32_t m_nCalHeight = 10;
    int32_t m_nTickHalf = 5;
    double m_dDotRadius = 0.3;
    bool m_bTimeVectors = true;
    bool m_bThreeRows = true;
    RECT m_rcMargin{5, 0, 0, 0};
    QString m_strCorner[4];
    bool m_bHasFont = false;
    platform::ui::LogFont m_font;
    double m_dLabelHeight = 2880.0 / 25.4;
    std::map<uint32_t, double> m_speeds{{32771, 12.5}, {32772, 25.0}, {32773, 50.0}};
    std::map<uint32_t, double> m_gains{{32774, 5.0}, {32775, 10.0}, {32776, 20.0}};
    RECT m_rcDraw{0, 0, 0, 0};
    int32_t m_nDragFiducial = -1;
    // Create the paper-speed and gain buttons on screen.
    bool m_bButtons = true;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool HasSamples() const;
    bool LayoutRows();
    POINT ScalarPoint(int channel, int i) const;
    POINT TimeVectorPoint(int channel, int i) const;
    void SelectLabelFont(platform::ui::DeviceContext& dc);
    void DrawGrid(platform::ui::DeviceContext& dc, double pxX, double pxY);
    void DrawCalibration(platform::ui::DeviceContext& dc);
    void DrawWaves(platform::ui::DeviceContext& dc);
    void DrawTimeVectors(platform::ui::DeviceContext& dc);
    void DrawFiducials(platform::ui::DeviceContext& dc);
    void DrawCornerTexts(platform::ui::DeviceContext& dc);
    double WidgetPxPerMm() const;
    int PixelToSample(double x, double pxX) const;
    int FiducialAt(int sample, int tolerance) const;

    // Shows pop-up menu 4016 or 4017 under its button and carries out the chosen command.
    void ShowMenu(int menuId, QPushButton* button);
    void CreateButtons();

    int controlId_ = 0;
    VcgMessageHandler handler_;
    QPushButton* speedButton_ = nullptr;
    QPushButton* gainButton_ = nullptr;
};

// The QRS R amplitude of lead X and S depth of the stored third lead, in mV of the record's
// scale (0 units per mV counts as 1000); 0 without data.
VELMORAVCGEX_EXPORT float GetRx(const CVecEcgSignal* data);
VELMORAVCGEX_EXPORT float GetSz(const CVecEcgSignal* data);
