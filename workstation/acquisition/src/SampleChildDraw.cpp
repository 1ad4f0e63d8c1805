// The live acquisition view's drawing: geometry, lead cells, the wave area over its grid, the
// heart-rate panel and the information panel, all into off-screen images under the view's lock.
#include <WorkstationAcquisition/SampleChildDlg.h>

#include "SampleChildCells.h"

#include <WorkstationAcquisition/ItCP210xPort.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationDrawing/Fonts.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace workstation {

namespace {

// Panel sizes and places (pixels).
constexpr int kPanelsWidth = 280;   // right of the wave area
// Panels are 250 wide and start 265 from the right edge, which leaves 15 pixels free on their
// right. The wave area stops 280 from that edge, so there are also 15 pixels between it and the
// panels.
constexpr int kPanelInset = 265;    // panels start this far from the right edge
constexpr int kPanelWidth = 250;
constexpr int kHeartRateHeight = 350;
// 15 pixels below the heart-rate panel, which ends at 350. With heights up to kMinHeight (380)
// turned away, the information panel is at least 16 pixels high.
constexpr int kInfoTop = 365;
constexpr int kMinWidth = 280;
constexpr int kMinHeight = 380;
constexpr float kIdleSpeed = 12.5f;  // the display store spans the wave area at this speed
constexpr float kTitleBandMm = 10.5f;
constexpr float kPulseMarginMm = 5.0f;
constexpr int kInfoMargin = 12;
constexpr int kInfoLineHeight = 32;
constexpr COLORREF kTextColour = 0x000000;

// Text numbers of the interface texts.
constexpr int kTextHeartRate = 417;
constexpr int kTextNoBox = 509;
constexpr int kTextDecodeFailed = 508;
constexpr int kTextOverflow = 511;
constexpr int kTextLeadOff = 510;
constexpr int kTextAcquisition = 498;
constexpr int kTextTime = 118;
constexpr int kUnitSeconds = 2;

// A painter of the graphics library on an image for one drawing pass.
struct Surface {
    // Must stay declared before g: g is built from its address, and members are destroyed in
    // reverse order, so g goes first.
    platform::ui::DeviceContext dc;
    CGraphicsPtr g;
    explicit Surface(QImage& image) : dc(&image), g(&dc) {}
};

QImage NewImage(const QSize& size)
{
    // A new QImage holds undefined pixels, so the fill is needed before anything is blended onto
    // it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

std::u16string U16(const char* text) { return platform::Utf8ToUtf16(text ? text : ""); }

// Keeps at most 31 UTF-16 units, so a 40-unit name loses its last 9. Zeroing the whole array first
// supplies the terminator and wipes a longer earlier name.
void CopyName(char16_t (&name)[32], const std::string& text)
{
    const std::u16string u = platform::Utf8ToUtf16(text);
    const size_t n = std::min(u.size(), std::size(name) - 1);
    std::fill(std::begin(name), std::end(name), u'\0');
    std::copy_n(u.begin(), n, name);
}

// Packs an inclusive point range with the last index in the high 16 bits and the first in the low
// 16: 5 to 9 gives 0x00090005. Both must lie in 0 to 65535, since a larger first would spill into
// last.
int32_t Range(int first, int last) { return static_cast<int32_t>((static_cast<uint32_t>(last) << 16) | uint32_t(first)); }

}  // namespace

void CSampleChildDlg::MakeFontDescriptions(Cells& cells)
{
    GetFontDescription(cells.labelFont, 2);  // 10.5 pt
    GetFontDescription(cells.rateFont, 6);   // 22 pt
    GetFontDescription(cells.textFont, 3);   // 11.5 pt
}

// Too small or minimised windows are ignored, so the previous geometry and images stay in use. A
// 1280 x 800 client gives a 1000 x 800 wave area, a heart-rate panel at x = 1015 and a 250 x 435
// information panel below it. Only images whose size changed are rebuilt.
void CSampleChildDlg::UpdateGeometry(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= kMinWidth || h <= kMinHeight || isMinimized()) return;
    Geometry g;
    g.wave = QRect(0, 0, w - kPanelsWidth, h);
    g.heartRate = QRect(w - kPanelInset, 0, kPanelWidth, kHeartRateHeight);
    g.info = QRect(w - kPanelInset, kInfoTop, kPanelWidth, h - kInfoTop);
    // Both comparisons need the old geometry, so they come before m_geometry is overwritten.
    const bool waveChanged = g.wave.size() != m_geometry.wave.size();
    const bool infoChanged = g.info.size() != m_geometry.info.size();
    m_geometry = g;
    // This panel has a fixed size, so it is created once and a resize only moves it.
    if (m_heartRatePanel.isNull()) {
        m_heartRatePanel = NewImage(g.heartRate.size());
        DrawHeartRatePanel();
    }
    if (waveChanged) {
        // The order matters: the store is sized from the wave rectangle, the cells point into the
        // store and are laid out through the wave layer, the traces need the cells, and composing
        // needs both finished layers.
        m_grid = NewImage(g.wave.size());
        m_waveLayer = NewImage(g.wave.size());
        DrawGridBackground();
        AllocateDisplayStore();
        LayOutCells();
        DrawWaveLayer();
        ComposeWaveArea();
    }
    if (infoChanged) {
        m_infoPanel = NewImage(g.info.size());
        DrawInfoPanel();
    }
}

void CSampleChildDlg::AllocateDisplayStore()
{
    int capacity = 0;
    if (!m_geometry.wave.isEmpty()) {
        // The conversion needs a graphics object but no real target, so a one-pixel image serves.
        // If no graphics object results, the capacity stays 0 and LayOutCells lays out nothing.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        Surface s(scratch);
        if (s.g)
            capacity = std::max(0, s.g->PixelToValue(static_cast<float>(m_geometry.wave.width()),
                                                     kDisplayPointsPerSecond, kIdleSpeed, 0));
    }
    // An unchanged size keeps the samples already on display.
    if (capacity == m_displayCapacity && m_display.size() == static_cast<size_t>(m_channels) * capacity) return;
    m_displayCapacity = capacity;
    // This clears the samples and may move the buffer, so the Samples pointers in the cells are
    // stale until LayOutCells has run again.
    m_display.assign(static_cast<size_t>(m_channels) * static_cast<size_t>(capacity), 0);
    m_displayIndex = 0;
    m_displayLength = std::min(m_displayLength, capacity);
    // A negative start means no recording is running and passes through untouched.
    if (m_recordStartDisplay >= capacity) m_recordStartDisplay = 0;
}

void CSampleChildDlg::LayOutCells()
{
    Cells& cells = *m_cells;
    // Zeroed first so that each early return leaves no cells, which DrawWaveLayer takes as nothing
    // to trace.
    cells.count = 0;
    if (m_waveLayer.isNull() || m_displayCapacity <= 0) {
        m_displayLength = 0;
        return;
    }
    Surface s(m_waveLayer);
    if (!s.g) {
        m_displayLength = 0;
        return;
    }
    const int width = m_geometry.wave.width();
    const int height = m_geometry.wave.height();
    // Integer division: 1000 pixels in 3 columns gives 333 each, with one pixel left over on the
    // right.
    const int columnWidth = width / std::max(m_columns, 1);
    cells.cell = {};
    // Only the first cell is filled in, as the input to DrawWave; the returned word carries the
    // cell and row counts, and the loop below then sets each cell's final frame.
    cells.cell[0].Samples = m_display.data();
    cells.cell[0].SampleCount = m_displayCapacity;
    cells.cell[0].Left = 0;
    cells.cell[0].Right = static_cast<float>(columnWidth);
    cells.cell[0].Bottom = static_cast<float>(height);
    const uint32_t word = s.g->DrawWave(cells.cell.data(), SampleLayoutCode(m_checkType, m_columns), m_speed,
                                        kDisplayPointsPerSecond, m_gain, kAcqUnitsPerMv, 0, 0, 0, 0);
    const int count = std::clamp(LayoutCells(word), 0, kMaxLeadCells);
    const int rows = std::max(LayoutRows(word), 1);
    const int points = s.g->PixelToValue(static_cast<float>(columnWidth), kDisplayPointsPerSecond, m_speed, 1);
    // The visible length is the smallest of what fits the column at the current speed, what the
    // store holds and the configured duration in points.
    const int length = std::clamp(std::min(points, m_displayCapacity), 0, m_duration * kDisplayPointsPerSecond);
    if (length != m_displayLength) {
        m_displayLength = length;
        // The check avoids a modulo by zero. Otherwise positions beyond a shortened trace wrap
        // into it: index 700 with length 600 becomes 100.
        if (length > 0) {
            m_displayIndex %= length;
            if (m_recordStartDisplay >= length) m_recordStartDisplay %= length;
        }
    }
    // Neighbouring rows overlap by half. With height 700 and 6 rows the pitch is 100: row 0 spans
    // 0 to 200 with its baseline at 100, row 5 spans 500 to 700 with its baseline at 600.
    const float pitch = static_cast<float>(height) / static_cast<float>(rows + 1);
    const float margin = s.g->ValueToPixels(1, 1, kPulseMarginMm);
    for (int k = 0; k < count; ++k) {
        SLeadCell& cell = cells.cell[static_cast<size_t>(k)];
        // Cells run down a column before moving right: with 6 rows, cell 7 is column 1, row 1.
        const int column = k / rows;
        const int row = k % rows;
        cell.Left = static_cast<float>(column * columnWidth);
        cell.Right = cell.Left + static_cast<float>(columnWidth);
        cell.Top = static_cast<float>(row) * pitch;
        cell.Bottom = cell.Top + 2 * pitch;
        cell.Baseline = cell.Top + pitch;
        cell.TraceStart = cell.Left + margin;
        cell.First = 0;
        cell.Last = m_displayLength;
        cell.Continued = column != 0 ? 1 : 0;
        cell.Inverted = 0;
        // The store holds one run of m_displayCapacity samples per channel, so the pointer's
        // offset tells the lead: an offset of two capacities is lead 2. A cell without samples
        // counts as lead 0.
        const std::ptrdiff_t offset = cell.Samples ? cell.Samples - m_display.data() : 0;
        const int lead = static_cast<int>(offset / m_displayCapacity);
        std::string name;
        if (m_checkType == kCheckLatePotentials) {
            name = GetLeadName(22 + std::clamp(lead, 0, 2));
        } else if (m_checkType == kCheckHrv) {
            name = GetLeadName(1);
        } else if (lead >= 12) {
            // Leads from 12 up are named through the picks: lead 13 uses m_picks[1], and one
            // without a pick gets an empty name.
            const size_t pick = static_cast<size_t>(lead - 12);
            name = pick < m_picks.size() ? GetLeadName(m_picks[pick]) : std::string();
        } else {
            name = GetLeadName(lead);
        }
        CopyName(cell.Name, name);
    }
    cells.count = count;
    cells.rows = rows;
    cells.columnWidth = columnWidth;
}

void CSampleChildDlg::DrawGridBackground()
{
    if (m_grid.isNull()) return;
    m_grid.fill(QColor(0xF6, 0xF7, 0xF9));  // kSampleBackground
    Surface s(m_grid);
    const RECT area{0, 0, m_grid.width(), m_grid.height()};
    s.g.DrawGrid(area, 1, 0xF5D7C1, 0, 0, 2, 0xEEC8A6, 1);
}

void CSampleChildDlg::DrawWaveLayer()
{
    if (m_waveLayer.isNull()) return;
    m_waveLayer.fill(Qt::transparent);
    Surface s(m_waveLayer);
    if (!s.g) return;
    const int width = m_waveLayer.width();
    const int height = m_waveLayer.height();
    char16_t filters[64] = {};
    // A non-zero result drops the filter text. The caption is drawn before the early return below,
    // so it appears even when there are no traces.
    if (m_record->GetFilterCaption(filters) != 0) filters[0] = u'\0';
    DrawGainSpeedCaption(s.g, RECT{0, 0, width - 10, 30}, m_speed, m_gain, filters);

    Cells& cells = *m_cells;
    const int length = m_displayLength;
    if (cells.count <= 0 || length <= 0) return;

    // Colour segments: orange until recorded, blue once recorded, a gap at the write position.
    SWaveStyle style{};
    style.Speed = m_speed;
    style.Gain = m_gain;
    style.LineWidth = 3;  // 0.3 mm
    style.LabelColour = kTextColour;
    style.LabelFont = cells.labelFont;
    std::array<int32_t, 5> ranges{};
    int used = 0;
    // Empty ranges are dropped, for example when recording has just begun and start equals d.
    // Colour and range share the same slot number.
    auto add = [&](int first, int last, COLORREF colour) {
        if (first > last || used >= 5) return;
        style.HighlightColours[used] = colour;
        ranges[static_cast<size_t>(used++)] = Range(first, last);
    };
    const int d = m_displayIndex;
    const int start = m_recordStartDisplay;
    const bool running = start >= 0;
    // True until recording has filled one full pass of the trace; m_recorded counts raw samples,
    // hence the factor.
    if (running && m_recorded < length * kAcqFramesPerBlock) {
        // Not yet wrapped: start 100 and d 300 colour points 100 to 299 as recorded over an idle
        // trace.
        if (start <= d) {
            style.TraceColour = kSampleTraceIdle;
            add(start, d - 1, kSampleTraceRecorded);
        } else {
            style.TraceColour = kSampleTraceRecorded;
            // Wrapped: start 500 and d 40 leave only 42 to 499 idle. Points 40 and 41 belong to
            // the gap added below.
            add(d + 2, start - 1, kSampleTraceIdle);
        }
    } else {
        style.TraceColour = (running || m_everRecorded) ? kSampleTraceRecorded : kSampleTraceIdle;
    }
    // The gap is two points wide, or one when d is the last point, so it does not run past the
    // trace.
    add(d, std::min(d + 1, length - 1), kSampleBackground);
    for (int k = 0; k < cells.count; ++k) {
        SLeadCell& cell = cells.cell[static_cast<size_t>(k)];
        cell.Last = length;
        // Colours sit in the shared style but ranges sit in each cell, so every cell gets the same
        // copy.
        std::copy(ranges.begin(), ranges.end(), cell.Highlights);
    }
    s.g->DrawLeadTraces(cells.cell.data(), cells.count, &style, kDisplayPointsPerSecond, kAcqUnitsPerMv, 0, 0);
    DrawRuler(s.g, RECT{0, height - 24, cells.columnWidth, height}, 0, length, m_speed, kDisplayPointsPerSecond);
}

void CSampleChildDlg::ComposeWaveArea()
{
    if (m_grid.isNull()) return;
    if (m_waveArea.size() != m_grid.size()) m_waveArea = QImage(m_grid.size(), m_grid.format());
    QPainter painter(&m_waveArea);
    // Source mode overwrites every pixel, which wipes the previous frame and the undefined
    // contents of a newly made image. The traces are then blended over the grid.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_grid);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_waveLayer.isNull()) painter.drawImage(0, 0, m_waveLayer);
}

void CSampleChildDlg::DrawHeartRatePanel()
{
    if (m_heartRatePanel.isNull()) return;
    m_heartRatePanel.fill(QColor(0xF6, 0xF7, 0xF9));
    Surface s(m_heartRatePanel);
    if (!s.g) return;
    const Cells& cells = *m_cells;
    const int w = m_heartRatePanel.width();
    const int h = m_heartRatePanel.height();
    const float pixelsPerMm = s.g->ValueToPixels(1, 1, 1.0f);
    // At 4 pixels per millimetre the band is 42 pixels high.
    const int band = static_cast<int>(std::lround(kTitleBandMm * pixelsPerMm));
    s.g->DrawRect(RECT{0, 0, w, band}, kSampleTitleBand, 1.0f, 1, 255);
    const CLangText& texts = CLangText::GetInstance();
    const std::u16string title = U16(texts.GetText(kTextHeartRate));
    s.g->DrawText(RECT{8, 0, w / 2, band}, title.c_str(), &cells.rateFont, kTextLeft | kTextVCentre | kTextNoWrap,
                  kTextColour, nullptr);
    // Without a trend entry the title stands alone, with no number beside it.
    if (m_trendCount > 0) {
        const int rate = m_trend[0];
        const std::u16string digits = platform::Utf8ToUtf16(std::to_string(rate));
        s.g->DrawText(RECT{w / 2, 0, w - 8, band}, digits.c_str(), &cells.rateFont,
                      kTextRight | kTextVCentre | kTextNoWrap, HeartRateColour(rate), nullptr);
    }
    DrawScaleAxis(s.g, pixelsPerMm, RECT{0, band, w, h}, m_trend.data(), m_trendCount);
    s.g->DrawRect(RECT{0, 0, w - 1, h - 1}, kSampleFrame, 1.0f, 0, 255);
}

void CSampleChildDlg::DrawInfoPanel()
{
    if (m_infoPanel.isNull()) return;
    m_infoPanel.fill(QColor(0xF6, 0xF7, 0xF9));
    Surface s(m_infoPanel);
    if (!s.g) return;
    const Cells& cells = *m_cells;
    const int w = m_infoPanel.width();
    const int h = m_infoPanel.height();
    s.g->DrawRect(RECT{0, 0, w - 1, h - 1}, kSampleFrame, 1.0f, 0, 255);
    const CLangText& texts = CLangText::GetInstance();
    int y = kInfoMargin;
    // Draws one row, starting the list where the measured label ends. The row advances even when
    // both texts are empty, so the lines below keep their places at 44, 76 and 108 whether or not
    // a status is shown.
    auto line = [&](const std::u16string& label, const std::u16string& list, COLORREF labelColour) {
        RECT measured{};
        RECT box{kInfoMargin, y, w - kInfoMargin, y + kInfoLineHeight};
        if (!label.empty()) {
            s.g->DrawText(box, label.c_str(), &cells.textFont, kTextLeft | kTextVCentre | kTextNoWrap, labelColour,
                          &measured);
            box.left = std::max(box.left, measured.right);
        }
        if (!list.empty())
            s.g->DrawText(box, list.c_str(), &cells.textFont, kTextLeft | kTextVCentre, kSampleRed, nullptr);
        y += kInfoLineHeight;
    };
    std::u16string status;
    // A port that is not open takes precedence over a refused frame, as there is room for one
    // status.
    if (m_port->OpenResult() == 0) {
        status = U16(texts.GetText(kTextNoBox));
    } else if (m_lastDecode == kAcqFrameRefused) {
        status = U16(texts.GetText(kTextDecodeFailed));
    }
    line(status, u"", kSampleRed);
    const ElectrodeLists lists = MakeElectrodeLists(m_status, m_checkType, m_variant);
    line(U16(texts.GetText(kTextOverflow)), platform::Utf8ToUtf16(lists.overflow), kTextColour);
    line(U16(texts.GetText(kTextLeadOff)), platform::Utf8ToUtf16(lists.leadOff), kTextColour);
    const char* unit = texts.GetUnitText(kUnitSeconds);
    char time[160];
    // Whole seconds, rounded down: 7.9 seconds of a 10-second recording reads "07 / 10".
    std::snprintf(time, sizeof time, "%s%s: %02d / %02d %s", texts.GetText(kTextAcquisition), texts.GetText(kTextTime),
                  m_recorded / kAcqSamplesPerSecond, m_duration, unit ? unit : "");
    line(platform::Utf8ToUtf16(time), u"", kSampleBlue);
}

}  // namespace workstation
