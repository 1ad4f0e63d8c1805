// CDlgLorenzRRPoint: the RR scatter (Lorenz) plot of the long-term review (dialog template 43501).
// Each point is a pair of successive RR intervals, or of successive RR differences.
//
// HRV mode: the HRV pages show the RR plot and the RR-difference plot of a beat class over the
// whole recording, the day, the night or the short analysis window; difference plots count the
// share of points in each quadrant. The mouse selects nothing.
// Panel mode: the beat scatter panel shows the RR pairs of one beat template (or all), each point
// in the colour of its beat's template; the user marks points with a rectangle or a lasso,
// relabels or deletes their beats from a context menu (only with the editing right), and in
// restricted mode takes beats out of a given set.
//
// Messages to the parent window, sent synchronously (the pointers are valid during the call):
//   1209 after every load: WPARAM int* point count;
//   1236 after a selection (panel mode): WPARAM std::vector<SRRPeriod>* marked points;
//   1211 after a selection took beats (restricted mode): WPARAM int* given beats not yet taken,
//        LPARAM std::vector<int>* the beats this selection took.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <QImage>
#include <QPoint>
#include <QString>

#include <set>
#include <vector>

inline constexpr unsigned IDD_LORENZ_RR_POINT = 43501;

inline constexpr uint32_t WM_HOLTER_LORENZ_SELECT = 1209;
inline constexpr uint32_t WM_HOLTER_LORENZ_PICKED = 1211;
inline constexpr uint32_t WM_HOLTER_LORENZ_MARKED = 1236;

// Commands.
inline constexpr int ID_LORENZ_CLASS_ALL = 44002;  // ... 44005
inline constexpr int ID_LORENZ_CLASS_S = 44005;
inline constexpr int ID_LORENZ_SCALE_1000 = 44007;
inline constexpr int ID_LORENZ_SCALE_2000 = 44008;
inline constexpr int ID_LORENZ_SCALE_4000 = 44009;
inline constexpr int ID_LORENZ_SCALE_8000 = 44010;  // offered by the panel's list only
inline constexpr int ID_LORENZ_RELABEL_FIRST = 35001;  // standard templates 0..17
inline constexpr int ID_LORENZ_RELABEL_LAST = 35018;
inline constexpr int ID_LORENZ_RELABEL_USER_FIRST = 20750;  // user template of id n: 20750 + n
inline constexpr int ID_LORENZ_RELABEL_USER_LAST = 20850;
inline constexpr int ID_LORENZ_DELETE = 39091;

struct SRRPeriodByFirst {
    bool operator()(const SRRPeriod& a, const SRRPeriod& b) const { return a.FirstPos < b.FirstPos; }
};

class HOLTERVIEW_EXPORT CDlgLorenzRRPoint : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    CDlgLorenzRRPoint();
    ~CDlgLorenzRRPoint() override;

    // Makes the window a child of `parent` and runs the dialog initialisation; the creator sets
    // the public members below first. False when the window was created already.
    bool Create(QWidget* parent);
    // Default view, points loaded, title, client size recorded; returns 1.
    int OnInitDialog();

    void SetTemplate(int kind, bool force);
    void OnCommandScale(int command);
    void SetColorMode(bool secondBeat);
    void SetSelectMode(bool lasso);
    void SetBeatPositions(const std::vector<int>& positions);
    void Refresh();
    // Sets the arrow cursor and hides the window.
    void DestroyWindow();

    // A command of the context menu (class, scale, relabel, delete); false for another id.
    bool OnCommand(int command);
    void OnCommandBeatClass(int command);
    void OnCommandRelabel(int command);
    void OnCommandDeleteBeats();

    // The title of the kind and period.
    QString MakeTitle() const;

    // --- set by the creator before Create ---
    int m_nPeriod = 0;         // 0 whole recording, 1 day, 2 night (HRV mode)
    int m_nShortWindow = 0;    // non-zero: the short-window series
    bool m_bColorMode = false; // each point in its beat template's colour
    bool m_bPanelMode = false;

    // --- read by owners and tests ---
    const std::vector<SRRPeriod>& DataPoints() const { return m_dataPoints; }
    const std::vector<SRRPeriod>& ScreenPoints() const { return m_screenPoints; }
    const std::vector<SRRPeriod>& MarkedPoints() const { return m_markedPoints; }
    int Kind() const { return m_nKind; }
    int XMin() const { return m_nXMin; }
    int XMax() const { return m_nXMax; }
    int XTick() const { return m_nXTick; }
    int YMin() const { return m_nYMin; }
    int YMax() const { return m_nYMax; }
    int YTick() const { return m_nYTick; }
    float XScale() const { return m_fXScale; }
    float YScale() const { return m_fYScale; }
    const float* QuadrantShares() const { return m_fShares; }
    int PointCount() const { return m_nPointCount; }
    bool IsRestricted() const { return m_bRestricted; }
    bool IsLasso() const { return m_bLasso; }
    const std::set<int>& TakenBeats() const { return m_takenBeats; }
    const QString& Title() const { return m_strTitle; }
    // The plot rectangle of the current client size.
    RECT PlotRect() const;
    // Whether kind is a difference kind (above 3).
    static bool IsDifferenceKind(int kind) { return kind > 3; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetDefaultView();
    void CalcScale();
    void LoadPoints();
    void LoadHrvPoints();
    void LoadPanelPoints();
    // Client coordinates of the data points (and the quadrant shares of a difference plot).
    void ProjectPoints();
    void DropFullImage();
    void SendToParent(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The beat a point stands for (first or second of its pair).
    int BeatOf(const SRRPeriod& p) const { return m_bSecondBeat ? p.SecondPos : p.FirstPos; }
    bool MayEdit() const;
    void OnRightButton(const QPoint& at);
    // Selection ended at `at`: marks the points, reports them and, in restricted mode, takes beats.
    void FinishSelection(const QPoint& at);
    void TakeMarkedBeats();

    void RenderPlot();
    void DrawAxes(platform::ui::DeviceContext* dc, const RECT& plot);
    void DrawGridLines(platform::ui::DeviceContext* dc, const RECT& plot);
    void DrawQuadrantShares(platform::ui::DeviceContext* dc, const RECT& plot);
    void DrawTitles(platform::ui::DeviceContext* dc, const RECT& plot);
    void DrawPoints(platform::ui::DeviceContext* dc, const RECT& plot);

    std::vector<SRRPeriod> m_dataPoints;
    std::vector<SRRPeriod> m_screenPoints;
    int m_nKind = -1;
    int m_nXMax = 2000, m_nXMin = 0, m_nXTick = 200;
    int m_nYMax = 2000, m_nYMin = 0, m_nYTick = 200;
    float m_fXScale = 0, m_fYScale = 0;
    QString m_strTitle;
    float m_fShares[4] = {0.001f, 0.001f, 0.001f, 0.001f};
    int m_nPointCount = 0;
    bool m_bSecondBeat = false;
    QPoint m_dragStart, m_dragEnd;
    std::vector<SRRPeriod> m_markedPoints;
    QImage m_fullPlot;   // the painting with the points
    QImage m_emptyPlot;  // the painting without the points
    bool m_bDragging = false;
    bool m_bLasso = false;
    bool m_bRestricted = false;
    std::vector<QPoint> m_lassoPath;
    std::vector<int> m_givenBeats;
    std::set<int> m_givenSet;
    std::set<int> m_takenBeats;
    bool m_bCreated = false;
    bool m_bLoaded = false;
    int m_nLastWidth = 0, m_nLastHeight = 0;
    std::set<SRRPeriod, SRRPeriodByFirst> m_templateIndex;
};
