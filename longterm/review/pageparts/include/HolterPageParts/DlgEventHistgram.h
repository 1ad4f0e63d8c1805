// CDlgEventHistgram: the histogram of the events of one event type: the events counted by one
// value and drawn one bar per value, with a range of values selected by a drag whose events go
// to the page (1133). What is counted depends on the type (mode):
//   0 (types 3, 4, 13, 14): the whole-number value the event carries (its beat count), from 0;
//   1 (other types): the RR interval of the beat at the event's begin, in 10 ms; for the fastest
//     and slowest heart-rate types (50, 51) the RR of the event's heart rate, 60000 / bpm;
//   2 (types 30, 31): the event's ST level in 0.1 mm, shown in mm with one decimal.
//
// The class is also the histogram window base of the HRV pages (template 43502): a derived view
// replaces the seven virtual operations and keeps the frame (sizing, mouse selection, the report
// to the page). The window is made in two steps: construction, then Create with the owner as
// parent, which runs the dialog initialisation (InitData).
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <QString>

#include <map>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_EVENT_HISTOGRAM_VIEW = 4001;
inline constexpr unsigned IDD_EVENT_HISTOGRAM = 43502;

class HOLTERVIEW_EXPORT CDlgEventHistgram : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    // Template 4001 (the event histogram) or 43502 (the base of the HRV histogram).
    explicit CDlgEventHistgram(unsigned templateId = IDD_EVENT_HISTOGRAM_VIEW);
    ~CDlgEventHistgram() override;

    // Makes the window a child of `parent` and runs the dialog initialisation. False when the
    // window was created already.
    bool Create(unsigned templateId, QWidget* parent);
    bool IsCreated() const { return m_created; }

    // Dialog initialisation: InitData. Returns 1.
    virtual int OnInitDialog();

    // Stores the type and chooses mode and unit text; with `update` the data are rebuilt, all
    // values selected and the view repainted.
    void SetEventType(int eventType, bool update);

    // --- the seven histogram operations, in slot order ---
    // Events by value of the current type, and the x and y ranges.
    virtual void InitData();
    // Selected value range from the press and current x, and its events.
    virtual void CalcSelectedPos();
    // Pixels per value and per count from the client size.
    virtual void CalcVal();
    virtual void DrawCoordinate(CDC* dc, RECT plot);
    virtual void DrawGrid(CDC* dc, RECT plot);
    virtual void DrawSelectedLine(CDC* dc, RECT plot);
    virtual void DrawInfoWnd(CDC* dc, RECT plot);

    // The bars of the values.
    void DrawHisBar(CDC* dc, RECT plot);
    // The range and count text of the information box; empty when the selection holds no event.
    QString InfoText() const;
    // Spans the press and current x over all values (when there are events).
    void SelectAllValues();

    // The client rectangle (origin 0, 0) and the plot rectangle.
    RECT ClientRect() const;
    RECT PlotRect() const;

    // Fields, in object order (a derived view uses them).
    int m_nKind = 0;        // the event type shown
    int m_nMode = 1;        // 0, 1 or 2
    int m_nXMax = 0;
    int m_nXMin = 0;
    int m_nXStep = 0;
    int m_nYMax = 0;
    int m_nYMin = 0;
    int m_nYStep = 0;
    float m_fXScale = 0;    // pixels per value
    float m_fYScale = 0;    // pixels per count
    int m_nDragStartX = 0;  // press point
    int m_nDragStartY = 0;
    int m_nDragEndX = 0;    // current point
    int m_nDragEndY = 0;
    int m_nFirstBin = 0;    // selected from
    int m_nLastBin = 0;     // selected to
    unsigned char m_bDragging = 0;
    QString m_strTitle;     // the unit text of the x axis
    std::map<int, std::vector<int>> m_mapEvents;  // value -> begin samples
    std::vector<int> m_selectionList;             // begin samples of the selected values
    COLORREF m_themeColour = 0;

protected:
    // Default handling, the scale, all values selected, then the selection update.
    virtual void OnSize(int width, int height);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_created = false;
};
