// The wave strip: settings, layout, off-screen drawing, scrolling, hit test and sample edits.
#include <WorkstationLeadTools/NaviDrawWave.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <span>

namespace workstation {
namespace {

// The grid of the strip: dotted minor lines 0.2 mm #F0F0F0, solid major lines 0.2 mm #F8B058.
constexpr COLORREF kMinorGridColour = 0xF0F0F0;
// COLORREF keeps blue in the high byte and red in the low one, so 0x58B0F8 is red F8, green B0,
// blue 58, the #F8B058 named above.
constexpr COLORREF kMajorGridColour = 0x58B0F8;
constexpr COLORREF kBackgroundWhite = 0xFFFFFF;

// The value comes back as it was configured, with no range check; NaviValidLayout does that later.
// An item without a setting of its own gives 0.
int ConfiguredLayout(const CSystemSet& set, int checkItem)
{
    switch (checkItem) {
    case 0: return set.ECGDisp_ECG12;
    case 1: return set.ECGDisp_ECG15;
    case 2: return set.ECGDisp_ECG12P3;
    case 3: return set.ECGDisp_ECG16;
    case 4: return set.ECGDisp_ECG18;
    default: return 0;
    }
}

// The three rhythm leads configured for a lead set (0 12, 1 15, 2 12+3, 3 16, 4 18 leads).
const int* RhythmLeadsOfLeadSet(const CSystemSet& set, int leadSet)
{
    // Unlisted lead sets share the 12-lead rhythm setting. The pointer leads into the settings
    // object itself, and DrawLeads reads three entries from it.
    switch (leadSet) {
    case 1: return set.Rhythm15;
    case 2: return set.Rhythm12P3;
    case 3: return set.Rhythm16;
    case 4: return set.Rhythm18;
    default: return set.Rhythm12;
    }
}

// A painter for conversions only (no drawing target of its own).
CGraphicsPtr ConversionPainter() { return CGraphicsPtr(QImage(1, 1, QImage::Format_RGB32), nullptr); }

RECT NaviSurfaceRect(const QImage& surface) { return RECT{0, 0, surface.width(), surface.height()}; }

}  // namespace

// Each check item accepts only its own range of layout codes, and a configured code outside it
// falls back to that item's default. Item 0 with code 7 gives 4, item 1 with code 3 gives 16,
// while item 2 with code 18 keeps 18.
int NaviValidLayout(int checkItem, int configured)
{
    // Both bounds are inclusive.
    auto keep = [configured](int low, int high, int otherwise) {
        return configured >= low && configured <= high ? configured : otherwise;
    };
    switch (checkItem) {
    case 0: return keep(0, 5, 4);
    case 1:
    case 2: return keep(16, 20, 16);
    case 3: return keep(32, 36, 32);
    case 4: return keep(64, 68, 64);
    // Item 11 has a single layout, whatever was configured.
    case 11: return 80;
    default: return configured;
    }
}

int NaviRecordLeadCount(const CItCaseRecord& record)
{
    // A record with a codec is counted by that codec; the general table serves only records
    // without one. SwapLeads and InvertLead use the count as their bound on lead numbers.
    if (record.Codec != nullptr) return record.Codec->LeadCountOfLeadSet(record.Wave.LeadSet);
    return EcgLeadCountOfLeadSet(record.Wave.LeadSet);
}

CNaviDrawWave::CNaviDrawWave() = default;

CNaviDrawWave::~CNaviDrawWave() = default;

// Speed and gain are taken even without a record, but layout, lead order and names depend on the
// record's check item. The layout is stored unchecked, so ValidateLayout has to follow before it
// is drawn.
void CNaviDrawWave::LoadDisplaySettings()
{
    const CSystemSet& set = CSystemSet::GetInstance();
    Speed = set.ECGDisp_Speed;
    Gain = set.ECGDisp_SenMark;
    // The array is rebuilt on every call: names are never appended to an earlier load's.
    LeadNames.clear();
    if (Record == nullptr) return;
    const int item = Record->Check.CheckItem;
    LayoutCode = ConfiguredLayout(set, item);
    // For other items LeadOrder keeps the value it had.
    if (item == 0) LeadOrder = set.ECGDisp_LeadMode;
    // For the remaining items the name list stays empty, and ApplyLeadNames then changes no cell.
    if (item != 0 && item != 1) return;
    for (int i = 0; i < 6; ++i) {
        // Code 0 means the channel was not renamed and takes its standard lead: channel 2 gives 6
        // + 2 = 8, which is V3.
        const int code = Record->ChestLeadCodes[i];
        LeadNames.push_back(platform::Utf8ToUtf16(GetLeadName(code != 0 ? code : 6 + i)));
    }
    // Item 1 adds its three extra leads after the six chest leads, so the list has nine names.
    if (item == 1)
        for (int i = 0; i < 3; ++i)
            LeadNames.push_back(platform::Utf8ToUtf16(GetLeadName(ExtraLeadOf(Record->Wave.ExtraLeads, i))));
}

void CNaviDrawWave::ValidateLayout()
{
    if (Record != nullptr) LayoutCode = NaviValidLayout(Record->Check.CheckItem, LayoutCode);
}

void CNaviDrawWave::SizeSurfaces()
{
    // An empty WaveRect still gives a surface of one pixel by one. All three surfaces get the same
    // size because Redraw copies the background's bytes straight into the work surface.
    const int width = std::max(1, WaveRect.width());
    const int height = std::max(1, WaveRect.height());
    background_.Ensure(nullptr, width, height);
    work_.Ensure(nullptr, width, height);
    spare_.Ensure(nullptr, width, height);
}

int CNaviDrawWave::DrawBackground()
{
    // The surfaces are sized here if that has not happened yet. After a later change of WaveRect,
    // SizeSurfaces must be called again before this method.
    if (background_.Bitmap().isNull()) SizeSurfaces();
    QImage& surface = background_.Bitmap();
    if (surface.isNull()) return kNoPainter;
    surface.fill(QColor(0xFF, 0xFF, 0xFF));
    platform::ui::DeviceContext dc(&surface);
    CGraphicsPtr graphics(&dc);
    if (!graphics) return kNoPainter;
    // A GridType below 1 leaves the strip plain white.
    if (GridType >= 1) graphics.DrawGrid(NaviSurfaceRect(surface), 2, kMinorGridColour, 0, 1, 2, kMajorGridColour, GridType);
    return 0;
}

// Builds the frame in the work surface and then asks for a repaint. It returns 0 even when it drew
// nothing because a surface or the record is absent.
int CNaviDrawWave::Redraw()
{
    QImage& work = work_.Bitmap();
    const QImage& background = background_.Bitmap();
    if (work.isNull() || background.isNull() || Record == nullptr) return 0;
    // The grid is painted once into the background; each redraw copies it and paints only the
    // traces, caption and ruler over it.
    std::copy_n(background.constBits(), std::min(background.sizeInBytes(), work.sizeInBytes()), work.bits());
    {
        // The inner scope ends the painter and its device context before Present hands the
        // finished surface on.
        platform::ui::DeviceContext dc(&work);
        CGraphicsPtr graphics(&dc);
        const RECT rect = NaviSurfaceRect(work);
        // This has to come first: it fills Cells and DrawnLayout, which the traces, the ruler and
        // later HitTestCell read.
        DrawLeads(graphics, Cells.data(), DrawnLayout, rect, LayoutCode, FixedHeight, LeadCountOverride);
        // The position is read once so that traces and ruler show the same stretch of the record.
        const int scroll = ScrollPosition();
        DrawTraces(graphics, rect, Cells.data(), DrawnLayout, scroll);
        DrawTimeRuler(graphics, rect, Cells.data(), scroll);
    }
    Present();
    return 0;
}

int CNaviDrawWave::DrawLeads(CGraphicsPtr& graphics, SLeadCell* cells, uint32_t& drawnLayout, RECT rect,
                             int layoutCode, int fixedHeight, int leadCountOverride)
{
    if (Record == nullptr || cells == nullptr) return 0;
    const CSystemSet& set = CSystemSet::GetInstance();
    const std::span<const int> rhythm(RhythmLeadsOfLeadSet(set, Record->Wave.LeadSet), 3);
    // Cells left from an earlier layout with more leads are wiped before the new ones are filled
    // in.
    std::fill_n(cells, kMaxLeadCells, SLeadCell{});
    // With an overridden lead count the cells keep the names the drawing call gave them;
    // configured names are applied only on the normal path.
    if (leadCountOverride != 0) {
        drawnLayout = DrawLeadWaveEx(graphics, Speed, cells, Record->Wave, Gain, layoutCode, rect, LeadOrder, rhythm,
                                     fixedHeight, leadCountOverride);
    } else {
        drawnLayout =
            DrawLeadWave(graphics, Speed, cells, Record->Wave, Gain, layoutCode, rect, LeadOrder, rhythm, fixedHeight);
        ApplyLeadNames(cells);
    }
    return 0;
}

int CNaviDrawWave::DrawTraces(CGraphicsPtr& graphics, RECT rect, SLeadCell* cells, uint32_t drawnLayout, int scroll)
{
    if (!graphics || Record == nullptr) return 0;
    const CSystemSet& set = CSystemSet::GetInstance();
    SWaveStyle style{};
    style.Speed = Speed;
    style.Gain = Gain;
    style.LineWidth = set.ECGWaveWidth;
    style.TraceColour = COLORREF(set.ECGDefWaveColor);
    style.LabelColour = COLORREF(set.ECGDefLeadColor);
    GetFontDescription(style.LabelFont, 2);
    // The rhythm strips follow the ordinary cells in the same array, and the sum is capped at the
    // array's size.
    const int count = std::min(LayoutCells(drawnLayout) + LayoutRhythm(drawnLayout), kMaxLeadCells);
    // Highlights are cleared before the traces are drawn, so none carry over into this frame.
    for (int i = 0; i < count; ++i) std::fill(std::begin(cells[i].Highlights), std::end(cells[i].Highlights), 0);
    graphics->DrawLeadTracesEx(cells, count, &style, Record->Wave.SampleRate, int(Record->Wave.Resolution), scroll, 0,
                               ChestHalving);
    char16_t filter[64] = {};
    Record->GetFilterCaption(filter);
    // The last character is forced to zero so the caption ends inside the buffer whatever was
    // written there.
    filter[63] = u'\0';
    DrawGainSpeedCaption(graphics, rect, Speed, Gain, filter);
    return 0;
}

int CNaviDrawWave::DrawTimeRuler(CGraphicsPtr& graphics, RECT rect, const SLeadCell* cells, int scroll)
{
    if (!graphics || Record == nullptr) return 0;
    // In these layouts the ruler spans the samples of the first cell; in the others it spans the
    // whole record.
    const bool oneCell = LayoutCode == 0 || LayoutCode == 35 || LayoutCode == 67;
    const int span = oneCell ? cells[0].Last - cells[0].First : Record->Wave.SampleCount;
    DrawRuler(graphics, rect, scroll, span, Speed, Record->Wave.SampleRate);
    return 0;
}

// Converts the strip's width in pixels to a number of samples at the current speed, capped at the
// record's length. Without a record or painter it returns -1, which UpdateScrollRange turns into a
// page of 0.
int CNaviDrawWave::VisibleSamples() const
{
    CGraphicsPtr graphics = ConversionPainter();
    if (!graphics || Record == nullptr) return -1;
    const int fit = graphics->PixelToValue(float(WaveRect.width()), Record->Wave.SampleRate, Speed, 1);
    return std::min(fit, Record->Wave.SampleCount);
}

void CNaviDrawWave::UpdateScrollRange()
{
    if (!scrollBar_ || Record == nullptr) return;
    const int visible = VisibleSamples();
    const int columns = LayoutColumns(DrawnLayout);
    // The columns share the width, so one page is the part shown by a single column. With 5000
    // visible samples in 2 columns the page is 2500, and a record of 10000 samples scrolls from 0
    // to 7500. The column count comes from DrawnLayout, so it reflects the last drawing.
    const int page = std::max(0, columns > 0 ? visible / columns : visible);
    // Without the blocker, changing range and value would start a Redraw through valueChanged. The
    // caller redraws when it needs to.
    const QSignalBlocker block(scrollBar_.data());
    scrollBar_->setRange(0, std::max(0, Record->Wave.SampleCount - page));
    scrollBar_->setPageStep(std::max(1, page));
    scrollBar_->setValue(0);
}

// Returns the index of the cell under the point, or -1. The point is compared with the cell
// coordinates directly, which start at 0,0 of the surface; the position of WaveRect is not
// subtracted here.
int CNaviDrawWave::HitTestCell(int x, int y) const
{
    const int columns = LayoutColumns(DrawnLayout);
    if (columns <= 0 || Record == nullptr) return -1;
    CGraphicsPtr graphics = ConversionPainter();
    if (!graphics) return -1;
    const SLeadCell& first = Cells[0];
    // The sample span of the first cell gives the width used for every column.
    const float width = graphics->ValueToPixels(first.Last - first.First, Record->Wave.SampleRate, Speed);
    const int perColumn = LayoutRows(DrawnLayout);
    const int drawn = std::min(LayoutCells(DrawnLayout), kMaxLeadCells);
    // The first column begins where its trace starts, not at the cell's left edge. With Left 0,
    // TraceStart 10 and a width of 200, right is 211, so column 0 covers 11 up to but not
    // including 211 and column 1 starts at 211.
    float right = width + (first.TraceStart - first.Left + 1);
    for (int column = 0; column < columns; ++column, right += width) {
        if (float(x) < right - width || float(x) >= right) continue;
        for (int row = 0; row < perColumn; ++row) {
            // Cells are numbered down each column first: with 6 rows, column 1 and row 2 give cell
            // 8.
            const int i = column * perColumn + row;
            // The last column may be partly filled. Rhythm strips are not counted in drawn and so
            // are never hit.
            if (i >= drawn) break;
            if (float(y) >= Cells[size_t(i)].Top && float(y) <= Cells[size_t(i)].Bottom) return i;
        }
        // Columns do not overlap, so once x has matched one, a miss in y is final.
        return -1;
    }
    return -1;
}

// Exchanges the samples of two leads in the record itself. Nothing is redrawn here, and equal or
// out-of-range lead numbers leave the record unchanged.
void CNaviDrawWave::SwapLeads(int a, int b)
{
    if (Record == nullptr || Record->Wave.Samples == nullptr || a == b) return;
    const int leads = NaviRecordLeadCount(*Record);
    const int64_t perLead = Record->Wave.SampleCount;
    if (a < 0 || b < 0 || a >= leads || b >= leads || perLead <= 0) return;
    // Samples are stored lead after lead: with 5000 samples per lead, lead 2 starts at sample
    // 10000.
    int16_t* first = Record->Wave.Samples + size_t(a) * size_t(perLead);
    int16_t* second = Record->Wave.Samples + size_t(b) * size_t(perLead);
    std::swap_ranges(first, first + perLead, second);
}

// Flips the sign of one lead in place, so a second call restores it.
void CNaviDrawWave::InvertLead(int lead)
{
    if (Record == nullptr || Record->Wave.Samples == nullptr) return;
    const int64_t perLead = Record->Wave.SampleCount;
    if (lead < 0 || lead >= NaviRecordLeadCount(*Record) || perLead <= 0) return;
    int16_t* samples = Record->Wave.Samples + size_t(lead) * size_t(perLead);
    // 16-bit negation: -32768 has no positive counterpart and stays as it is.
    for (int64_t i = 0; i < perLead; ++i) samples[i] = int16_t(uint16_t(-uint16_t(samples[i])));
}

void CNaviDrawWave::ApplyLeadNames(SLeadCell* cells) const
{
    // The first name goes to cell 6, the first chest lead, and the loop stops at the end of the
    // cell array.
    for (size_t i = 0; i < LeadNames.size() && 6 + i < size_t(kMaxLeadCells); ++i) {
        char16_t (&name)[32] = cells[6 + i].Name;
        std::fill(std::begin(name), std::end(name), u'\0');
        // At most 31 characters are copied, which leaves the last of the 32 zeros as the
        // terminator.
        std::copy_n(LeadNames[i].data(), std::min<size_t>(LeadNames[i].size(), 31), name);
    }
}

// A drag starts only inside the strip. The grab point is kept relative to its left edge.
void CNaviDrawWave::NaviButtonDown(const QPoint& at)
{
    if (DragDisabled == 0 && WaveRect.contains(at)) {
        Dragging = 1;
        GrabOffset = at.x() - WaveRect.left();
    }
}

void CNaviDrawWave::NaviMouseMove(const QPoint& at)
{
    if (Dragging == 0) return;
    const int offset = at.x() - WaveRect.left();
    // One pixel of movement scrolls by one sample, and moving right goes later in the record: from
    // position 500, a move from offset 100 to 130 gives 530.
    SetScrollPosition(ScrollPosition() + offset - GrabOffset);
    // The grab point follows the pointer, so the next move adds only the new distance.
    GrabOffset = offset;
    Redraw();
}

void CNaviDrawWave::NaviButtonUp() { Dragging = 0; }

void CNaviDrawWave::NaviHScroll(int code, int position)
{
    if (!scrollBar_) return;
    const int before = scrollBar_->value();
    {
        // The bar's own signal is held back and the values are compared instead. A scroll code
        // therefore causes one redraw, and none when the bar was already at its end.
        const QSignalBlocker block(scrollBar_.data());
        scrollBar_->Scroll(code, position);
    }
    if (scrollBar_->value() != before) Redraw();
}

// Creates the bar on the first call that has a host; later calls only move, show or hide it. Call
// it again after WaveRect changes.
void CNaviDrawWave::PlaceScrollBar(QWidget* host, bool shown)
{
    if (!scrollBar_ && host != nullptr) {
        scrollBar_ = new CQorScrollBar(Qt::Horizontal, host);
        scrollBar_->setObjectName(QString::number(kNaviScrollBarId));
        // The bar's own moves (arrows, page clicks, thumb) redraw like the scroll codes do.
        QObject::connect(scrollBar_.data(), &QScrollBar::valueChanged, [this](int) { Redraw(); });
    }
    if (!scrollBar_) return;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The bar covers the
    // lowest rows of the strip instead of sitting below it.
    scrollBar_->setGeometry(WaveRect.left(), WaveRect.bottom() + 1 - kNaviScrollBarHeight, WaveRect.width(),
                            kNaviScrollBarHeight);
    scrollBar_->setVisible(shown);
}

int CNaviDrawWave::ScrollPosition() const { return scrollBar_ ? scrollBar_->value() : 0; }

// Qt clamps the value to the bar's range. The signal is blocked, so callers redraw themselves, as
// NaviMouseMove does.
void CNaviDrawWave::SetScrollPosition(int position)
{
    if (!scrollBar_) return;
    const QSignalBlocker block(scrollBar_.data());
    scrollBar_->setValue(position);
}

CQorScrollBar* CNaviDrawWave::ScrollBar() const { return scrollBar_.data(); }

void CNaviDrawWave::Present()
{
    // update() only schedules a paint of the strip's area; the target paints when control returns
    // to the event loop.
    if (paintTarget_) paintTarget_->update(WaveRect);
}

}  // namespace workstation
