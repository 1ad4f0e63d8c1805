// The wave strip of the classic lead-tool windows: paints every lead of one case record into
// off-screen surfaces (grid once into the background, then traces, caption and time ruler into
// the work surface, which reaches the screen in one copy), scrolls with a hidden or shown
// scroll bar or by dragging one sample per pixel, finds the lead cell under a point and changes
// the record's samples in place (swap two leads, invert one lead).
//
// A host window derives from QWidget and from CNaviDrawWave, sets the record, calls
// LoadDisplaySettings and ValidateLayout, sizes the surfaces and draws (DrawBackground, Redraw,
// UpdateScrollRange); its paint event copies WorkSurface() to WaveRect.
#pragma once

#include <IGraphics.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationDrawing/Fonts.h>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

class CGraphicsPtr;
class CQorScrollBar;

// Control id and height of the strip's scroll bar.
inline constexpr int kNaviScrollBarId = 35001;
inline constexpr int kNaviScrollBarHeight = 18;

// The layout code a record of `checkItem` may show: `configured` when the item accepts it, else
// the item's own (item 0: 0..5 else 4; items 1 and 2: 16..20 else 16; item 3: 32..36 else 32;
// item 4: 64..68 else 64; item 11: always 80; other items keep `configured`).
int NaviValidLayout(int checkItem, int configured);

// Leads held by the record's sample buffer: the signal library's count of the lead set, else
// the count of the lead-set code.
int NaviRecordLeadCount(const CItCaseRecord& record);

class CNaviDrawWave {
public:
    CNaviDrawWave();
    virtual ~CNaviDrawWave();
    CNaviDrawWave(const CNaviDrawWave&) = delete;
    CNaviDrawWave& operator=(const CNaviDrawWave&) = delete;

    // Speed, gain, layout code and (12-lead) lead order from the configuration; the lead-name
    // array is rebuilt from the record (items 0 and 1: the chest channels, item 1 also the three
    // extra channels; every other item: empty).
    void LoadDisplaySettings();
    // Forces the layout code into the range of the record's examination item.
    void ValidateLayout();
    // Makes the three surfaces the size of WaveRect.
    void SizeSurfaces();
    // Paints the background surface: cleared, with the paper grid when the grid type is 1 or
    // more. 0, or kNoPainter without a painter or a surface (nothing drawn).
    int DrawBackground();
    // Background into the work surface, lead layout, traces, caption and ruler from the scroll
    // position; then the host repaints (one copy of the work surface). 0.
    int Redraw();
    // Lays the lead cells out over `rect` and paints their labels into the painter's target;
    // stores the layout word in `drawnLayout`. 0.
    int DrawLeads(CGraphicsPtr& graphics, SLeadCell* cells, uint32_t& drawnLayout, RECT rect, int layoutCode,
                  int fixedHeight, int leadCountOverride);
    // The drawn cells' traces from `scroll`, then the gain, speed and filter caption. 0.
    int DrawTraces(CGraphicsPtr& graphics, RECT rect, SLeadCell* cells, uint32_t drawnLayout, int scroll);
    // The time ruler from `scroll` (span: the first cell's samples for layouts 0, 35 and 67, the
    // whole lead otherwise). 0.
    int DrawTimeRuler(CGraphicsPtr& graphics, RECT rect, const SLeadCell* cells, int scroll);
    // Range 0 .. samples per lead less one page (page = visible samples / columns) and position
    // 0: every call rewinds to the start.
    void UpdateScrollRange();
    // Samples that fit the wave rectangle's width (at most the samples per lead); -1 without a
    // painter.
    int VisibleSamples() const;
    // The lead cell under the point (relative to WaveRect's top-left corner), or -1.
    int HitTestCell(int x, int y) const;
    // Exchanges the samples of two leads; leads the record does not hold are left alone.
    void SwapLeads(int a, int b);
    // Negates every sample of a lead (16-bit: -32768 stays -32768).
    void InvertLead(int lead);
    // Name i of the array into cell i + 6 (never past the last cell).
    void ApplyLeadNames(SLeadCell* cells) const;

    // The drag steps of the host's mouse handlers (points in the host's client co-ordinates).
    // A press inside WaveRect starts a drag unless dragging is disabled; a move while dragging
    // scrolls by the pixels moved and redraws; a release ends the drag.
    void NaviButtonDown(const QPoint& at);
    void NaviMouseMove(const QPoint& at);
    void NaviButtonUp();
    // A scroll code of the scroll bar (message 1135: 0 line up .. 7 end) with the track
    // position; redraws when the position changed.
    void NaviHScroll(int code, int position);

    // Creates the scroll bar in `host` when it does not exist, along the bottom edge of WaveRect,
    // shown or hidden.
    void PlaceScrollBar(QWidget* host, bool shown);
    int ScrollPosition() const;
    void SetScrollPosition(int position);
    CQorScrollBar* ScrollBar() const;

    QImage& BackgroundSurface() { return background_.Bitmap(); }
    QImage& WorkSurface() { return work_.Bitmap(); }
    QImage& SpareSurface() { return spare_.Bitmap(); }
    // The window the strip repaints after a redraw (the host; may be null).
    void SetPaintTarget(QWidget* target) { paintTarget_ = target; }

    CItCaseRecord* Record = nullptr;
    tagECGResult* ResultBlock = nullptr;
    std::array<SLeadCell, kMaxLeadCells> Cells{};
    float Speed = 25.0f;
    float Gain = 10.0f;
    int LeadOrder = 0;
    uint32_t DrawnLayout = 0;
    int LayoutCode = 0;
    int FixedHeight = 0;
    int GrabOffset = 0;
    int Dragging = 0;
    int DragDisabled = 0;
    int SelectedCell = -1;
    int LeadCountOverride = 0;
    std::vector<std::u16string> LeadNames;
    int GridType = 1;  // 0 none, 1 fine (1 and 5 mm), 5 coarse (5 and 25 mm)
    int ChestHalving = 0;
    QRect WaveRect;

protected:
    // Asks the paint target to repaint.
    void Present();

private:
    CMemBitmap background_, work_, spare_;
    QPointer<CQorScrollBar> scrollBar_;
    QPointer<QWidget> paintTarget_;
};

// A child window that shows a strip and scrolls it by dragging with the left button.
class CNaviStripWindow : public QWidget, public CNaviDrawWave {
public:
    explicit CNaviStripWindow(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace workstation
