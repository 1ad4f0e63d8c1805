// CTrendDlg: the per-minute ST values of one lead over a 24-hour time axis (template 11019). The
// ST page stacks three of them in each of its two trend tabs and moves them over the leads with
// its scroll bar. Series 0 reads the minute records' first per-lead ST block, series 1 the
// second. A click picks a minute: the parent hears of it (1159, WPARAM lead, LPARAM minute).
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

inline constexpr unsigned IDD_ST_TREND = 11019;
inline constexpr uint32_t WM_HOLTER_ST_TREND_SELECT = 1159;

class IHolterViewData;

class HOLTERVIEW_EXPORT CTrendDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Where the view reads the case's results (null: the engine); the view reads them anew at
    // its next load.
    void SetDataProvider(IHolterViewData* data) { m_pData = data; }
    explicit CTrendDlg(QWidget* parent = nullptr);
    ~CTrendDlg() override;

    void OnInitDialog();
    // Takes the per-minute records anew (nothing more when there are none) and reloads the values.
    void Init();
    // Value i = the shown lead's entry of minute i's ST block of the series.
    void LoadValues();
    // The lead shown; reloads and repaints.
    void SetLead(int lead);
    // The series (0 or 1); reloads and repaints.
    void SetSeries(int series);
    void SetShowTimeAxis(bool show) { m_bShowTime = show; }
    // Moves the cursor to the minute and repaints; sends nothing.
    void SetSelectedMinute(int minute);
    // A press in client coordinates.
    void OnLButtonDown(QPoint point);
    // The whole chart into `painter` over the client rectangle.
    void Draw(QPainter& painter) const;

    int Lead() const { return m_nLead; }
    int Series() const { return m_nSeries; }
    int CursorX() const { return m_nCursorX; }
    int SelectedMinute() const { return m_nSelMinute; }
    int MinuteCount() const { return m_nMinutes; }
    float PixelsPerMinute() const { return m_fPxPerMinute; }
    float PixelsPerMm() const { return m_fPxPerMm; }
    const std::vector<int16_t>& Values() const { return m_values; }
    // Whether the tip of the selected minute is drawn.
    bool TipShown() const { return m_nSelMinute >= 0 && m_nSelMinute < m_nMinutes; }
    // The lead's name in the recording's layout.
    static QString GetLeadName(int lead);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnSize();
    QRect PlotRect() const;
    void DrawAxes(QPainter& painter, const QRect& plot, std::vector<int>& hourXs) const;
    void DrawGrid(QPainter& painter, const QRect& plot, const std::vector<int>& hourXs) const;
    void DrawValues(QPainter& painter, const QRect& plot) const;
    void DrawCursorTip(QPainter& painter, const QRect& plot) const;

    int m_nLead = 0;
    int m_nSeries = 0;
    bool m_bShowTime = true;
    int m_nHourStep = 60;
    int m_nYMin = -4, m_nYMax = 4, m_nYStep = 2;
    float m_fPxPerMinute = 0.0f;
    float m_fPxPerMm = 0.0f;
    int m_nOriginX = 31;
    int m_nPlotBottom = 0;
    int m_nCursorX = -1;
    int m_nClickY = -1;
    int m_nSelMinute = -1;
    CHolterVectorData<SHRInfo>* m_pMinHR = nullptr;
    int m_nMinutes = 0;
    std::vector<int16_t> m_values;
    IHolterViewData* m_pData = nullptr;
};
