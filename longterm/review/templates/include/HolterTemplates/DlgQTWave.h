// CDlgQTWave: one strip of the QT page (template 22001): for every minute of the recording the
// maximum, mean and minimum of one QT measure (kind 1 QT, 2 QTc, 3 QT dispersion, in ms), drawn
// as three curves over the 24-hour axis from the recording's begin time. A left click picks a
// minute and posts it to the parent (WM_HOLTER_QT_SELECT, WPARAM the kind, LPARAM the minute);
// the page moves the cursor itself with SetSelectedMinute, which posts nothing. The right button
// opens the strip's menu (22004): the hourly QT table (CDlgQTResultList) and the print preview of
// the QT report page, which the strip draws as the owner of the print frame.
//
// Values above the axis maximum are drawn above the plot, where the window clips them.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <QPoint>

#include <cstdint>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_QT_WAVE = 22001;
// The strip's menu and its two commands: the hourly table and the print preview.
inline constexpr unsigned IDR_QT_WAVE_MENU = 22004;
inline constexpr unsigned ID_QT_HOUR_TABLE = 40001;
inline constexpr unsigned ID_QT_PRINT = 40002;

namespace holter_review {
// A strip picked a minute (posted to the QT page; WPARAM the strip's kind, LPARAM the minute).
inline constexpr uint32_t WM_HOLTER_QT_SELECT = 1139;
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgQTWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    enum EKind : int { KIND_QT = 1, KIND_QTC = 2, KIND_QTD = 3 };

    explicit CDlgQTWave(QWidget* parent = nullptr);
    ~CDlgQTWave() override;

    // Makes the strip a child of `parent` (its parent when null) and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Kind 3 scales 0 to 400 ms in steps of 50; the others keep 0 to 800 in steps of 100.
    void OnInitDialog();

    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    void SetBackGroundColor(COLORREF colour);
    // Rebuilds the pixel heights from the engine's per-minute records.
    void LoadPoints();
    // Moves the cursor to `minute` and repaints; posts nothing.
    void SetSelectedMinute(int minute);

    // Handlers in client coordinates (the window's events call them; tests drive them directly).
    void OnLButtonDown(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnCommand(unsigned id);

    // The strip's name: text 21513, 21514 or 21515 by kind.
    QString GetSeriesName() const;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // ---- read back ----
    int AxisMin() const { return m_nAxisMin; }
    int AxisMax() const { return m_nAxisMax; }
    int AxisStep() const { return m_nAxisStep; }
    int CursorX() const { return m_nCursorX; }
    int SelectedMinute() const { return m_nSelMinute; }
    float PixelsPerMinute() const { return m_fPixelsPerMinute; }
    float PixelsPerMs() const { return m_fPixelsPerMs; }
    int PlotBottom() const { return m_nPlotBottom; }
    // Points loaded (minutes); heights of minute i: maximum, mean, minimum in pixels.
    int PointCount() const { return static_cast<int>(m_points.size() / 3); }
    int MaxHeight(int minute) const { return m_points[static_cast<size_t>(minute) * 3]; }
    int MeanHeight(int minute) const { return m_points[static_cast<size_t>(minute) * 3 + 1]; }
    int MinHeight(int minute) const { return m_points[static_cast<size_t>(minute) * 3 + 2]; }
    // The triple of the strip's kind in a minute record: maximum, mean, minimum.
    static void ValuesOf(const SHRInfo& minute, int kind, int& maximum, int& mean, int& minimum);
    // The strip as it paints now, drawn into an image of its size.
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnSize();
    void PaintTo(CDC* dc);
    RECT PlotRect() const;
    void DrawAxes(CDC* dc, RECT plot);
    void DrawCursor(CDC* dc, RECT plot);
    void DrawGrid(CDC* dc, RECT plot);
    void DrawCurves(CDC* dc, RECT plot);
    void DrawCursorTip(CDC* dc, RECT plot);
    // Hour tick positions from one hour after the start to 5 pixels before the plot's right edge.
    std::vector<int> HourTicks(RECT plot) const;
    void OpenHourTable();
    void OpenPrintPreview();

    int m_nKind = KIND_QT;
    bool m_bShowTimeAxis = true;
    int m_nMinutesPerTick = 60;
    int m_nAxisMin = 0;
    int m_nAxisMax = 800;
    int m_nAxisStep = 100;
    float m_fPixelsPerMinute = 0;
    float m_fPixelsPerMs = 0;
    int m_nOriginX = 31;
    int m_nPlotBottom = 0;
    int m_nCursorX = -1;
    int m_nClickY = -1;
    int m_nSelMinute = -1;
    COLORREF m_bkColour = 0;
    std::vector<int> m_points;
};
