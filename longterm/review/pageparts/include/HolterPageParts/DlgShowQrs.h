// CDlgShowQrs: the QRS browser wave, the drawing and navigation window of the beat browser. A
// borderless child page (template 7001, with its horizontal and vertical scroll bars) that shows
// a stretch of the open case's recording as a paper chart of up to three leads (all configured
// leads in the enlarged mode) with every beat's label, drawn by the multi-lead painter. The user
// scrolls in units of 5 mm of paper, clicks or steps from beat to beat, lets the panel play the
// beats, drags a selection, measures with a two-point caliper and edits beats and events through
// two context menus.
//
// Coordinates: positions are sample indices of one lead from the start of the recording. The
// left edge of the window is a fraction of the recording; the horizontal scroll position counts
// 5-mm units (fraction = position / (maximum + page)); a client column x maps to the sample
// window start + (int)(x x samples per pixel / pixel step) in single precision; times are
// holter_review::SampleToMs.
//
// Messages to the parent (the panel): WM_HOLTER_CUR_BEAT, WM_HOLTER_REPORT_POSITION,
// WM_HOLTER_AUTOPLAY_END, WM_HOLTER_QRS_DBLCLK, WM_HOLTER_EVENT_INSERTED (ReviewCommon.h).
//
// Edits: every engine edit passes holter_review::CanEditCase; on a case opened for viewing
// only the context menus never open and the commands change nothing. An edit reaches the
// engine at once; the engine's refresh may re-enter the page before the call returns.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QScrollBar;
class QShortcut;

// Template of the window.
inline constexpr unsigned IDD_SHOW_QRS = 7001;

// What the time callback receives: the milliseconds from the start of the recording and the
// wave's parent. Valid during the call only.
struct SQrsTimeInfo {
    int64_t* ms = nullptr;
    QWidget* parent = nullptr;
};
using QrsTimeCallback = void (*)(SQrsTimeInfo*);

// The scroll bar actions of OnHScroll / OnVScroll.
enum class QrsScroll { LineBack, LineForward, PageBack, PageForward, Thumb, Top, Bottom };

class IHolterViewData;

class HOLTERVIEW_EXPORT CDlgShowQrs : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgShowQrs(QWidget* parent = nullptr);
    ~CDlgShowQrs() override;
    // Where the browser and its painters read beats, events and pacing (null: the engine).
    void SetDataProvider(IHolterViewData* data);

    // Reads the case (wave description, pixels per millimetre, speed and gain, configured
    // leads), lays the painter out on the client rectangle and loads the first window.
    void OnInitDialog();

    // ---- operations of the panel and the pages ----
    void JumpToPos(int position, bool selectBeat);
    void JumpToNearestBeat(int position, bool snap, int direction);
    void UpdateShowLead();
    void SetShowAllLeads(bool all);
    void ApplyConfiguredView();
    void LoadShowSpeedAndGain();
    void SetSpeed(float mmPerSecond);
    void SetGain(float gainFactor);
    void ToggleMeasureMode(bool& modeOut);
    void SetPrintRange(int sampleCount, bool forSegment);
    void ResetSelRegion();
    void UpdateHorzScrollRange();
    // Reads the shown window from the recording file again and repaints.
    void ReloadFromFile();

    // Members the panel writes.
    void SetPlayDirection(int direction) { m_playDirection = direction; }
    void SetTimeCallback(QrsTimeCallback callback) { m_timeCallback = callback; }
    void SetDrawPace(bool draw);
    void SetReportCentre(bool on) { m_reportCentre = on; }
    void SetShowEventType(EEventType type);
    // Ends print-range mode (the panel, when a print or saved segment ends).
    void EndPrintRange();
    CDrawMultiWave& Painter() { return m_painter; }

    // ---- handlers (the window's own events call them; tests drive them directly) ----
    void OnHScroll(QrsScroll action, int thumb = 0);
    void OnVScroll(QrsScroll action, int thumb = 0);
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnLButtonDblClk(QPoint point);
    // One tick of the panel's play timer.
    void OnPlayTimer();
    // Steps one beat back (35072) or forward (35073).
    void OnStepBeat(bool backward);
    // The right button: clears the caliper or opens the beat or region menu (edit gate).
    void OnRButtonDown(QPoint point);
    // Every command of the context menus and of the shortcut table.
    void OnCommand(unsigned id);

    // The menus as they would open now (built per request; owned by the caller).
    std::unique_ptr<QMenu> BuildBeatMenu();
    std::unique_ptr<QMenu> BuildRegionMenu();
    // Hook that opens a menu (tests answer it; default: modal popup at the screen point). Returns
    // the chosen command, 0 for none.
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // ---- read back ----
    int GetPage() const { return m_page; }
    int GetHorzMax() const { return m_horzMax; }
    int GetHorzPos() const;
    int GetVertMax() const;
    int GetVertPos() const;
    int GetWindowStart() const { return m_windowStart; }
    double GetFraction() const { return m_fraction; }
    int GetCurrentPosition() const { return m_currentPosition; }
    bool IsRangeStartMarked() const { return m_rangeMarked; }
    int GetRangeStart() const { return m_rangeStart; }
    bool IsMeasureMode() const { return m_measureMode; }
    bool IsPrintRangeMode() const { return m_printRangeMode; }
    int GetCaliperLeft() const { return m_caliperLeft; }
    int GetCaliperRight() const { return m_caliperRight; }
    bool IsCaliperCarried() const { return m_caliperCarried; }
    QPoint GetPressPoint() const { return m_pressPoint; }
    std::vector<EWaveType> GetShownLeads() const;
    const std::vector<EWaveType>& GetConfiguredLeads() const { return m_configuredLeads; }
    const SWaveInfo& GetWaveInfo() const { return m_waveInfo; }
    // The client area the painter lays out in (the window without its scroll bars).
    RECT ClientRect() const;
    // Sample of client column x.
    int ColumnToSample(int x) const;
    int SamplesPerLead() const;
    // The tool-tip text of the print range.
    const QString& GetToolTipText() const { return m_toolTipText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Load();
    void Repaint();
    void ReportTime(int position);
    void SendParent(uint32_t message, uintptr_t wParam);
    void PostParent(uint32_t message, uintptr_t wParam);
    // Hit test at (x, 0): the beat's R, or -1.
    int HitTest(int x);
    void EmptySelection();
    void ClearCaliper();
    void MoveHorz(int position);
    void EdgeScroll(int step);
    void ApplyShownLeads(const std::vector<EWaveType>& shown);
    void SetVertRange(int maximum, int position);
    int FirstLeadDrawnRight() const;
    bool HasDraggedRegion() const { return m_pressPoint != m_releasePoint; }
    unsigned RunMenu(QMenu& menu, QPoint clientPoint);
    QString PositionTime(int position) const;

    // Commands (Part of the editing half).
    void OnRelabelBeats(unsigned id);
    void OnDeleteBeat();
    void OnMarkRangeStart();
    void OnDeleteBeforeAfter(unsigned id);
    void OnRangeCommand(unsigned id);
    void OnInsertEvent(unsigned id);
    void OnInsertCustomEvent(unsigned id);
    void EraseSelectedBeats();
    void FillMissedBeats();
    // The marked range as nearest beats (a <= b); false without a mark.
    bool TakeRange(int& a, int& b);
    void InsertWithSegment(int type, int a, int b);

    CDrawMultiWave m_painter;
    IHolterViewData* m_pData = nullptr;
    double m_fraction = 0.0;
    SWaveInfo m_waveInfo;
    tagWaveData m_hit;
    int m_page = 0;
    velmora_def::CSizeF m_sizePerMM;
    int m_windowStart = 0;
    std::vector<EWaveType> m_configuredLeads;
    int m_playDirection = 0;
    QrsTimeCallback m_timeCallback = nullptr;
    bool m_measureMode = false;
    bool m_caliperShown = false;
    bool m_caliperCarried = false;
    bool m_drawPace = false;
    int m_caliperLeft = -1;
    int m_caliperRight = -1;
    int m_caliperWidth = 0;
    bool m_rangeMarked = false;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    int m_currentPosition = 0;
    bool m_showAllLeads = false;
    EEventType m_eventType = static_cast<EEventType>(0);
    bool m_initialised = false;
    QPoint m_pressPoint;
    QPoint m_releasePoint;
    bool m_buttonHeld = false;
    bool m_printRangeMode = false;
    RECT m_toolTipRect{0, 0, 0, 0};
    QString m_toolTipText;
    bool m_reportCentre = false;
    int m_horzMax = 0;
    int m_previousBeat = -1;
    int m_savedLeadRow = 0;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
    std::vector<QShortcut*> m_shortcuts;
    MenuRunner m_menuRunner;
};
