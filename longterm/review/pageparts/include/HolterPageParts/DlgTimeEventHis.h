// CDlgTimeEventHis: when in the day the events of one type happened: over the 24 hours from the
// recording's begin a red bar for every minute that holds events of the type, as high as the
// number of events that began in it. A drag selects a time range; its events' begin positions
// go to the page (1132). Built like the heart-rate trend: the same plot, hour axis, grid and band,
// with counts on the y axis. The segment histogram of the segment page derives from it.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <map>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_TIME_EVENT_HISTOGRAM = 4000;
inline constexpr unsigned IDD_TIME_SEGMENT_HISTOGRAM = 31004;

class HOLTERVIEW_EXPORT CDlgTimeEventHis : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    // Template 4000 on `parent`.
    explicit CDlgTimeEventHis(QWidget* parent = nullptr);
    // The base part of a derived histogram: `templateId`, no parent; the derived view handles
    // the background itself.
    CDlgTimeEventHis(unsigned templateId, QWidget* parent);
    ~CDlgTimeEventHis() override;

    // Makes the view a child of `parent` (its parent when null) and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // InitData. Returns TRUE.
    int OnInitDialog();

    // Events by minute of the current type, and the y range.
    virtual void InitData();
    // The selected minutes from press and release x, and their events.
    virtual void CalcSelectedPos();
    // Rebuilds, spans the band over all events, repaints; sends nothing.
    void UpdateWnd();

    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point);

    int FirstSelectedMinute() const { return m_nFirstMinute; }
    int LastSelectedMinute() const { return m_nLastMinute; }
    const std::vector<int>& SelectedPositions() const { return m_vecSelected; }
    const std::map<int, std::vector<int>>& EventsByMinute() const { return m_mapMinutes; }
    int YMax() const { return m_nYMax; }
    int YStep() const { return m_nYStep; }
    float XScale() const { return m_fXScale; }
    // The text of the information box; empty when the selection holds no event.
    QString InfoText() const;

    int m_nEventType = 0;
    COLORREF m_bkColour = 0;

protected:
    // What a derived histogram words differently: the caption text, the end of a time range and
    // the count text (one integer).
    unsigned m_nCaptionId = 3506;
    const char* m_pszRangeEnd = " - %H:%M ";
    unsigned m_nCountTextId = 3512;

    virtual void DrawInfoWnd(CDC* dc, RECT rc);
    void DrawCoordinate(CDC* dc, RECT rc);
    void DrawGrid(CDC* dc, RECT rc);
    void DrawSelectedLine(CDC* dc, RECT rc);
    void DrawHisBar(CDC* dc, RECT rc);
    void CalcScales();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    int m_nXStep = 60;
    int m_nYMin = 0;
    int m_nYMax = 0;
    int m_nYStep = 0;
    float m_fXScale = 0;
    float m_fYScale = 0;
    int m_nPressX = -1, m_nPressY = -1;
    int m_nReleaseX = -1, m_nReleaseY = -1;
    bool m_bDragging = false;
    int m_nFirstMinute = -1;
    int m_nLastMinute = -1;
    std::vector<int> m_vecSelected;
    std::map<int, std::vector<int>> m_mapMinutes;
};
