// CDlgHRTrendWave: one day of heart rate minute by minute: for every minute of the 24 hours
// from the recording's begin time a bar from the minute's highest to its lowest rate and a curve
// through its mean, over an hour axis and a rate axis. The user picks a minute with the mouse or
// the arrow keys and the parent page hears of it (1137); the page moves the marker itself with
// SetSelectedPos, which sends nothing. PrintWnd draws axes and curves on a printer.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>
#include <HolterContainers.h>
#include <HolterResults.h>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_HR_TREND = 12505;

class IHolterViewData;

class HOLTERVIEW_EXPORT CDlgHRTrendWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Where the view reads the case's results (null: the engine); the view reads them anew at
    // its next load.
    void SetDataProvider(IHolterViewData* data) { m_pData = data; }
    using CDC = platform::ui::DeviceContext;

    explicit CDlgHRTrendWave(QWidget* parent = nullptr);
    CDlgHRTrendWave(unsigned templateId, QWidget* parent);
    ~CDlgHRTrendWave() override;

    // Makes the view a child of `parent` (its parent when null); OnInitDialog runs.
    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog() { return 1; }

    void SetXRange(int min, int max, int step);
    void SetYRange(int min, int max, int step);
    void IsShowXLine(bool show) { m_bShowXLine = show; }
    void IsHasMenu(bool has) { m_bHasMenu = has; }
    void SetBackGroundColor(const COLORREF& colour);

    // The per-minute records of the engine.
    virtual void InitData();
    void UpdateWnd();
    void CalcVal();
    // Selected minute from the release x.
    virtual void CalcSelectedPos();
    // Moves the marker to a sample position (type 1) or a minute (type 2); sends nothing.
    void SetSelectedPos(int pos, int type);
    // Axes and curves into `rect` of a printer or other device.
    void PrintWnd(CDC* dc, RECT& rect);

    // Mouse and key handlers in client coordinates.
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point);
    // WM_KEYDOWN: every key is swallowed; left and right move the marker. Returns true.
    bool PreTranslateKey(int key);

    int GetSelectedMinute() const { return m_nSelMinute; }
    int ReleaseX() const { return m_nReleaseX; }
    int PressX() const { return m_nPressX; }
    float XScale() const { return m_fXScale; }
    float YScale() const { return m_fYScale; }
    int RecordCount() const;
    // The minutes drawn: the records of the day the axis spans (a recording may run a little
    // past 24 hours; later minutes would fall right of the plot).
    int ShownMinuteCount() const;
    // The margins PrintWnd keeps from the rectangle (left, top, right, bottom), device pixels.
    static RECT PrintMargins(int dpiX);

protected:
    void DrawCoordinate(CDC* dc, RECT rc);
    void DrawGrid(CDC* dc, RECT rc);
    void DrawSelectedLine(CDC* dc, RECT rc);
    void DrawRangeLine(CDC* dc, RECT rc);
    void DrawMeanWave(CDC* dc, RECT rc);
    virtual void DrawInfoWnd(CDC* dc, RECT rc);
    void PrintCoordinate(CDC* dc, RECT& rc);
    void PrintWave(CDC* dc, RECT& rc);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RECT Frame() const;
    // x of minute i's data: L' + 1 + trunc(x scale added i times).
    std::vector<int> MinuteXs(int count, int plotLeft) const;

    bool m_bShowXLine = true;
    int m_nXMin = 0, m_nXMax = 0, m_nXStep = 60;
    int m_nYMin = 0, m_nYMax = 0, m_nYStep = 0;
    float m_fXScale = 0, m_fYScale = 0;
    int m_nPressX = -1, m_nPressY = -1;
    int m_nReleaseX = -1, m_nReleaseY = -1;
    bool m_bDragging = false;
    CHolterVectorData<SHRInfo>* m_pMinHR = nullptr;
    bool m_bHasMenu = false;
    int m_nSelMinute = -1;
    COLORREF m_bkColour = 0;
    IHolterViewData* m_pData = nullptr;
};
