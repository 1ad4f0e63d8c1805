// CDlgPageScanWave: the full-disclosure wave of the page-scan page. A child window (template
// 29003 with its vertical scroll bar, counted in rows) that shows one lead of the recording as a
// page of stacked rows, each row a fixed number of seconds of ECG, read through the recording
// reader and drawn by the single-lead painter, with the analysis events as cyan bars carrying
// their names. The page moves it row by row over the whole recording.
//
// The user selects a beat with a click or a stretch of rows with a drag; the context menu then
// relabels the beats of the selection, retypes or deletes its events, or inserts a new event
// over it (ST events through the ST event dialog). Every edit passes holter_review::CanEditCase:
// on a case opened for viewing only the menu never opens and the commands change nothing.
//
// Messages to the parent page: WM_HOLTER_PAGESCAN_BEAT (posted, LPARAM the R position of the
// selected beat) and WM_HOLTER_PAGESCAN_END (sent when paging had to stop at the start or the
// end of the recording). The geometry lives in PageScanGeometry.h.
#pragma once

#include <HolterEvents/HolterEventsExport.h>
#include <HolterEvents/PageScanGeometry.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>
#include <HolterResults.h>

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QMenu;
class QScrollBar;

inline constexpr unsigned IDD_PAGE_SCAN_WAVE = 29003;
inline constexpr unsigned IDR_PAGE_SCAN_MENU = 29006;
inline constexpr unsigned ID_PAGE_SCAN_DELETE_EVENTS = 42503;

namespace holter_review {
// The beat under the pointer (posted; LPARAM its R position).
inline constexpr uint32_t WM_HOLTER_PAGESCAN_BEAT = 1154;
// Paging stopped at the start or the end of the recording (sent).
inline constexpr uint32_t WM_HOLTER_PAGESCAN_END = 1173;
}  // namespace holter_review

// The scroll bar requests of OnVScroll.
enum class PageScanScroll { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, Other };

class HOLTERVIEW_EXPORT CDlgPageScanWave : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgPageScanWave(QWidget* parent = nullptr);
    ~CDlgPageScanWave() override;

    // Makes the wave a child of `page`.
    bool Create(unsigned templateId, QWidget* page);

    // ---- operations of the page ----
    // View defaults, the recording's wave description and the scroll range; CalcScale.
    void InitWave();
    // Client width and samples per pixel (sample rate x seconds per row / width).
    void CalcScale();
    // Reads the rows of the shown page and rebuilds the event bars.
    void LoadPage();
    void CalcSelectedParts();
    void SetLead(EWaveType lead);
    // Another page length (nothing when it is the one set); clears the selection.
    void SetPageMinutes(int minutes);
    // Moves the page by `rows` rows (negative: towards the start), clamped to the recording;
    // selects the first beat of the top row and, with `notify`, reports it.
    void ScrollRows(int rows, bool notify);
    // Shows the page whose top row holds a time of day (a time value of CVelmoraDateTime).
    void JumpToTime(int64_t time);
    // Shows the page of a heart-rate trend minute.
    void JumpToMinute(int minute);
    // Relabels the beats of the selection (35001 + type; the page's artefact button sends 35004).
    void OnChangeTemplate(unsigned id);
    void OnCustomTemplate(unsigned id);
    void OnEventCommand(unsigned id);
    void OnCustomEventCommand(unsigned id);
    void DeleteEvents();
    // Every command of the context menu.
    void OnCommand(unsigned id);

    // Display gain (1.0 is 10 mm/mV); the page then calls LoadPage and repaints.
    float m_fGain = 0.25f;

    // ---- handlers (the window's events call them; tests drive them directly) ----
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnVScroll(PageScanScroll request, int thumb = 0);
    void OnMouseWheel(int delta);
    // The right button: the context menu when a beat is selected and the case may be edited.
    void OnContextMenu(QPoint point);

    // The context menu as it would open now (owned by the caller).
    std::unique_ptr<QMenu> BuildContextMenu();
    // Hook that opens the menu (tests answer it; default: popup at the screen point). Returns
    // the chosen command, 0 for none.
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // ---- read back ----
    int RowsPerPage() const { return m_nRowsPerPage; }
    int SecondsPerRow() const { return m_nSecondsPerRow; }
    int MinutesPerPage() const { return m_nMinutesPerPage; }
    int FirstRow() const { return m_nFirstRow; }
    int ScrollMax() const;
    int ScrollPos() const;
    int SelectedBeat() const { return m_nSelectedBeat; }
    bool IsClickSelection() const { return m_bClick; }
    bool InsertMode() const { return m_bInsertMode; }
    EWaveType Lead() const { return m_lead; }
    float SamplesPerPixel() const { return m_fSamplesPerPixel; }
    float PixelsPerPoint() const { return m_fPixelsPerPoint; }
    const std::vector<SWaveData>& Rows() const { return m_rows; }
    const pagescan::RowSpans& Bands() const { return m_bands; }
    const pagescan::RowBars& Bars() const { return m_bars; }
    const std::map<int, std::vector<pagescan::Span>>& SelectedPartsOf() const { return m_selectedParts; }
    const std::vector<SEvent>& PageEvents() const { return m_pageEvents; }
    const SWaveInfo& WaveInfo() const { return m_waveInfo; }
    // The client area the rows take (the window without its scroll bar).
    RECT ClientRect() const;
    int RowHeight() const;
    // The R positions of the selection's ends in ascending order; false when an end has no beat.
    bool SelectionRange(int& lo, int& hi);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ApplyPageLength();
    void UpdateScrollRange();
    void UpdateSelection(bool notify);
    pagescan::NearestBeat NearestBeatAt(QPoint point);
    void DrawBackground(platform::ui::DeviceContext* dc, const RECT& c);
    void DrawWaves(platform::ui::DeviceContext* dc, const RECT& c);
    void Repaint();
    // Copies of the page events the selection touches (end >= lo, begin <= hi).
    std::vector<SEvent> EventsInSelection(int lo, int hi) const;
    void InsertEvent(unsigned id);
    void InsertCustomEvent(unsigned id);
    void ModifyEvents(int type);
    unsigned RunMenu(QMenu& menu, QPoint clientPoint);

    int m_nRowsPerPage = 20;
    int m_nSecondsPerRow = 60;
    int m_nSelectedBeat = -1;
    bool m_bClick = false;
    bool m_bButtonDown = false;
    QPoint m_anchor{-1, -1};
    QPoint m_end{-1, -1};
    float m_fSamplesPerPixel = 0.0f;
    int m_nClientWidth = 0;
    std::vector<SWaveData> m_rows;
    std::vector<int> m_rowEnds;  // where the recording ends in each row of the page (client x)
    std::recursive_mutex m_lock;
    EWaveType m_lead = static_cast<EWaveType>(1);
    int m_nMinutesPerPage = 20;
    int m_nFirstRow = 0;
    float m_fPixelsPerPoint = 0.0f;
    SWaveInfo m_waveInfo;
    int64_t m_nRecordingSeconds = 0;
    int64_t m_nRecordingSamples = 0;  // samples of one lead
    CDrawOneWaveEx m_painter;
    pagescan::RowSpans m_bands;
    pagescan::RowBars m_bars;
    std::map<int, std::vector<pagescan::Span>> m_selectedParts;
    std::vector<SEvent> m_pageEvents;
    bool m_bInsertMode = false;
    QScrollBar* m_vScroll = nullptr;
    MenuRunner m_menuRunner;
};
