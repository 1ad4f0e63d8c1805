// Binding of the graphics library and the drawing helpers of the classic windows.
#include <WorkstationDrawing/GdiPlusLib.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationDrawing/Fonts.h>
#include <WorkstationTexts/LangText.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace workstation {

namespace {

// Button face end colours.
constexpr COLORREF kPressedFace = 0xFF901E;
constexpr COLORREF kDisabledFace = 0xA8A8A8;
// A COLORREF holds blue in its high byte, so this is red 87, green CE, blue FA.
constexpr COLORREF kNormalFace = 0xFACE87;
constexpr int kVerticalGradient = 1;

// Caption of speed and gain.
constexpr int kCaptionFont = 3;  // 11.5 pt
constexpr uint32_t kCaptionAlignment = 2;
constexpr COLORREF kCaptionColour = 0x19982D;
constexpr std::size_t kCaptionCapacity = 128;  // UTF-16 units with the terminator

// Ruler and marks.
constexpr int kRulerFont = 2;  // 10.5 pt
constexpr COLORREF kRulerColour = 0xFF00FF;
constexpr int kSecondsUnit = 2;
constexpr int kMarkCount = 6;
// One colour per mark, in the order of the positions: two red, two green, two blue.
constexpr COLORREF kMarkColours[kMarkCount] = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000};

// Trend chart.
constexpr int kTitleFont = 3;   // 11.5 pt
constexpr int kLabelFont = 1;   // 9 pt
constexpr int kTrendText = 116;
constexpr int kBpmUnit = 0;
constexpr int kTrendPlaces = 30;
constexpr int kTrendTop = 240;
constexpr int kTrendBottom = 0;
constexpr float kTrendRightMarginMm = 5.0f;

// The layout whose last three cells become rhythm strips.
constexpr int kThreeStripLayout = 18;
constexpr int kStandardLeads = 12;
constexpr int kCabreraLeads = 6;

// A null text becomes an empty string, so looked-up texts can be joined without a check.
std::u16string Utf16(const char* utf8) { return utf8 != nullptr ? platform::Utf8ToUtf16(utf8) : std::u16string(); }

// The description starts zeroed because GetFontDescription leaves it alone when the index is
// outside the table.
SFontSpec FontDescription(int sizeIndex)
{
    SFontSpec font{};
    GetFontDescription(font, sizeIndex);
    return font;
}

// "%d" of a value truncated toward zero, kept inside the int range.
std::u16string IntegerText(float value)
{
    // The limits are compared in double, which holds the int limits exactly; float would round the
    // upper one. Converting a value outside the int range, or NaN, would be undefined, so NaN
    // becomes 0 and the rest is clamped first.
    const double v = std::trunc(static_cast<double>(value));
    int n = 0;
    if (std::isnan(v)) n = 0;
    else if (v >= static_cast<double>(std::numeric_limits<int>::max())) n = std::numeric_limits<int>::max();
    else if (v <= static_cast<double>(std::numeric_limits<int>::min())) n = std::numeric_limits<int>::min();
    else n = static_cast<int>(v);
    // The longest text, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return Utf16(text);
}

// "%.1f" in the C locale whatever the desktop's.
std::u16string OneDecimal(float value)
{
    // Even the largest float has 39 digits before the point, so sign, point and one decimal still
    // fit.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 1);
    return ec == std::errc() ? Utf16(std::string(text, end).c_str()) : std::u16string();
}

// Puts the cells of the grid and the strips below it.
struct GridExtent {
    float top = 0;
    float height = 0;
};

// Cells are stored column by column. With 6 rows and 2 columns the columns start at cells 0 and 6
// and end at 5 and 11; the extent runs from the highest of the starts to the lowest of the ends. A
// column not wholly inside gridCells ends the search.
GridExtent MeasureGrid(const SLeadCell* cells, int rows, int columns, int gridCells)
{
    GridExtent grid;
    if (rows <= 0 || columns <= 0) return grid;
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    for (int c = 0; c < columns; ++c) {
        const int firstCell = c * rows;
        const int lastCell = firstCell + rows - 1;
        if (lastCell >= gridCells) break;
        top = std::min(top, cells[firstCell].Top);
        bottom = std::max(bottom, cells[lastCell].Bottom);
    }
    // If no full column was found, the start values are still crossed, and the extent stays at
    // zero.
    if (top <= bottom) {
        grid.top = top;
        grid.height = bottom - top;
    }
    return grid;
}

// Places a strip under the previous one at the full width, keeping its height and the
// baseline's distance from its top.
float PlaceStrip(SLeadCell& strip, const SLeadCell& first, const RECT& rect, float top)
{
    // Both distances must be taken before Top is overwritten. A strip from 100 to 160 with its
    // baseline at 130, placed at 400, ends at 460 with its baseline at 430.
    const float height = strip.Bottom - strip.Top;
    const float baseline = strip.Baseline - strip.Top;
    strip.Top = top;
    strip.Bottom = top + height;
    strip.Baseline = top + baseline;
    strip.Left = first.Left;
    strip.Right = static_cast<float>(rect.right);
    // Taking the trace start from the first cell lines the strip up with the left edge of the
    // grid's traces.
    strip.TraceStart = first.TraceStart;
    strip.Continued = 0;
    return strip.Bottom;
}

// Names the cells by counting leads up from the layout's first one. Numbers from 12 on are looked
// up among the configured extra leads, so 13 asks for extra lead 1. With cabrera set, leads 0 to 5
// are then mapped to the order in which they are shown.
void LabelCells(IGraphics& g, SLeadCell* cells, int gridCells, int layoutCode, const SEcgWaveSettings& wave, int cabrera)
{
    const int first = g.FirstLeadOfLayout(layoutCode);
    for (int i = 0; i < gridCells; ++i) {
        int lead = first + i;
        if (lead >= kStandardLeads) lead = ExtraLeadOf(wave.ExtraLeads, lead - kStandardLeads);
        if (cabrera != 0 && lead >= 0 && lead < kCabreraLeads) lead = g.MapLayoutIndex(lead, 1);
        platform::Utf8ToField(GetLeadName(lead), cells[i].Name, std::size(cells[i].Name));
    }
}

// Rhythm strips below the grid; returns the number of grid cells and strips to place.
std::pair<int, int> AddRhythmStrips(IGraphics& g, SLeadCell* cells, uint32_t word, int layoutCode, const RECT& rect,
                                    int cabrera, std::span<const int> rhythmLeads)
{
    const int rows = LayoutRows(word), columns = LayoutColumns(word);
    // The layout word may ask for more cells than the array has, so the count is capped before it
    // is used as an index.
    const int gridCells = std::min(LayoutCells(word), kMaxLeadCells);
    const GridExtent grid = MeasureGrid(cells, rows, columns, gridCells);
    float top = grid.top + grid.height;
    if (layoutCode == kThreeStripLayout) {
        constexpr int kStrips = 3;
        // In this layout the strips are cells the library has already filled, so they are only
        // moved. With 12 cells in rows and columns and 15 in all, cells 12, 13 and 14 go below the
        // grid. The clamp leaves room for three strips in the array.
        const int kept = std::clamp(rows * columns, 0, kMaxLeadCells - kStrips);
        for (int j = kept; j < gridCells; ++j) top = PlaceStrip(cells[j], cells[0], rect, top);
        return {kept, kStrips};
    }
    // Strips are stored right after the grid cells, so their number is limited to the room left
    // there.
    const int strips = std::min(LayoutRhythm(word), kMaxLeadCells - gridCells);
    for (int k = 0; k < strips; ++k) {
        SLeadCell& strip = cells[gridCells + k];
        // A strip with no lead given for it gets -1, which leads to the empty strip below.
        int place = k < static_cast<int>(rhythmLeads.size()) ? rhythmLeads[static_cast<std::size_t>(k)] : -1;
        // The result serves as an index into the cells, while LabelCells uses its result as a lead
        // number; the second argument differs accordingly.
        if (cabrera != 0 && place >= 0 && place < kCabreraLeads) place = g.MapLayoutIndex(place, 0);
        if (place >= 0 && place < gridCells) {
            const SLeadCell& source = cells[place];
            // The strip points at the same samples as its source cell, so the sample buffer must
            // outlive the cells.
            strip.Samples = source.Samples;
            strip.SampleCount = source.SampleCount;
            // A grid cell may show only a part of the recording; the strip covers it from the
            // first sample to the last.
            strip.First = 0;
            strip.Last = source.SampleCount;
            strip.Upper = source.Upper;
            strip.Lower = source.Lower;
            strip.Inverted = source.Inverted;
            std::copy(std::begin(source.Name), std::end(source.Name), std::begin(strip.Name));
            // PlaceStrip works out the height and the baseline distance from these three values,
            // so they must be set before it is called.
            strip.Top = source.Top;
            strip.Bottom = source.Bottom;
            strip.Baseline = source.Baseline;
        } else {
            // A place outside the grid: an empty strip of the first cell's height.
            const SLeadCell& shape = cells[0];
            // Clears what an earlier drawing may have left in this array element, above all its
            // sample pointer.
            strip = SLeadCell{};
            strip.Top = shape.Top;
            strip.Bottom = shape.Bottom;
            strip.Baseline = shape.Baseline;
        }
        top = PlaceStrip(strip, cells[0], rect, top);
    }
    return {gridCells, strips};
}

// The first cell carries the drawing area and the samples into the library call, which returns the
// layout word that all later steps decode. Strips are then added below the grid, and the final
// layout call receives the counts of grid cells and strips. Without a painter or cells the result
// is 0 and nothing is written.
uint32_t LeadWave(CGraphicsPtr& graphics, float speed, SLeadCell* cells, const SEcgWaveSettings& wave, float gain,
                  int layoutCode, RECT rect, int cabrera, std::span<const int> rhythmLeads, int evenRows,
                  const int* extra)
{
    if (!graphics || cells == nullptr) return 0;
    IGraphics& g = *graphics.Get();
    SLeadCell& first = cells[0];
    first.Top = static_cast<float>(rect.top);
    first.Bottom = static_cast<float>(rect.bottom);
    first.Left = static_cast<float>(rect.left);
    first.Right = static_cast<float>(rect.right);
    first.SampleCount = wave.SampleCount;
    first.Samples = wave.Samples;
    const int rate = wave.SampleRate;
    const int unitsPerMv = static_cast<int>(wave.Resolution);
    const uint32_t word =
        extra != nullptr
            ? g.DrawWaveEx(cells, layoutCode, speed, rate, gain, unitsPerMv, cabrera, evenRows, 0, 0, *extra)
            : g.DrawWave(cells, layoutCode, speed, rate, gain, unitsPerMv, cabrera, evenRows, 0, 0);
    // Names must be set before the strips are added, because each strip copies the name of its
    // source cell. With an extra argument the names stay as the library call leaves them.
    if (extra == nullptr) LabelCells(g, cells, std::min(LayoutCells(word), kMaxLeadCells), layoutCode, wave, cabrera);
    const auto [gridCells, strips] = AddRhythmStrips(g, cells, word, layoutCode, rect, cabrera, rhythmLeads);
    g.LayoutLeadCells(cells, LayoutRows(word), LayoutColumns(word), gridCells, strips, rect, evenRows != 0 ? 1 : 0);
    return word;
}

}  // namespace

// --- binding --------------------------------------------------------------------------------

CGdiPlusLib::CGdiPlusLib(const std::filesystem::path& folder) : library_("EcgCanvas", folder)
{
    // If the library or its entry point cannot be found, the object pointer stays null. Every
    // painter made from this binding is then empty, and the drawing helpers return early.
    if (!library_) return;
    if (auto factory = library_.Function<GetGdiPlusFunction>("GetGdiPlus")) gdiPlus_ = factory();
    if (gdiPlus_ != nullptr) gdiPlus_->Startup();
}

CGdiPlusLib::~CGdiPlusLib()
{
    // The object's code lives in the library, so it must be shut down and released before the
    // library is closed.
    if (gdiPlus_ != nullptr) {
        gdiPlus_->Shutdown();
        gdiPlus_->Release();
        gdiPlus_ = nullptr;
    }
    library_.Close();
}

// The shared binding is loaded on the first call and kept until the program ends.
CGdiPlusLib& GetGdiPlusLib()
{
    static CGdiPlusLib binding;
    return binding;
}

CGraphicsPtr::CGraphicsPtr(platform::ui::DeviceContext* dc, const CGdiPlusLib& lib)
{
    // With a null object or context the painter stays empty, which the helpers test before
    // drawing.
    if (lib.Object() != nullptr && dc != nullptr) Reset(lib.Object()->CreateGraphicsOnDC(dc));
}

CGraphicsPtr::CGraphicsPtr(const QImage& bitmap, platform::ui::DeviceContext* dc, const CGdiPlusLib& lib)
{
    if (lib.Object() != nullptr) Reset(lib.Object()->CreateGraphicsOnHBitmap(bitmap, dc));
}

int CGraphicsPtr::DrawGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor, int minorStyle,
                           int majorWidth, COLORREF majorColour, int squareSize)
{
    if (!*this) return kNoPainter;
    return Get()->DrawPaperGrid(rect, minorWidth, minorColour, dottedMajor, minorStyle, majorWidth, majorColour,
                                squareSize);
}

// --- helpers --------------------------------------------------------------------------------

int DrawButtonFace(CGraphicsPtr& graphics, RECT rect, int state)
{
    if (!graphics) return kNoPainter;
    COLORREF end = kNormalFace;
    // States are compared as whole values, not as bits: 3 and 17 get the normal colour although
    // they contain bit 1.
    if (state == 1 || state == 16 || state == 64) end = kPressedFace;
    else if (state == 2 || state == 4) end = kDisabledFace;
    return graphics->FillGradient(rect, kBackgroundColour, end, kVerticalGradient);
}

void MakeScaleLabels(std::vector<std::u16string>& labels, int n, float minimum, float maximum)
{
    labels.clear();
    if (n < 1) return;
    // For n = 1 the divisor is zero, but the step is not used: the loop does not run and the
    // maximum is the only label.
    const float step = (maximum - minimum) / static_cast<float>(n - 1);
    for (int i = 0; i + 1 < n; ++i) labels.push_back(IntegerText(static_cast<float>(i) * step + minimum));
    labels.push_back(IntegerText(maximum));
}

// In English, 25 and 10 give "25.0mm/s 10.0mm/mV " with a blank at the end. The blank stays even
// without extra text, and it shifts the right-aligned caption.
std::u16string GainSpeedCaption(float speed, float gain, const char16_t* extra)
{
    const CLangText& texts = CLangText::GetInstance();
    std::u16string caption = OneDecimal(speed) + Utf16(texts.GetUnitText(3)) + u" " + OneDecimal(gain) +
                             Utf16(texts.GetUnitText(4)) + u" ";
    if (extra != nullptr) caption += extra;
    // Leaves one unit for the terminator: a longer caption is cut to 127 units, or to 126 when the
    // cut would split a surrogate pair.
    if (caption.size() > kCaptionCapacity - 1) {
        caption.resize(kCaptionCapacity - 1);
        if (caption.back() >= 0xD800 && caption.back() < 0xDC00) caption.pop_back();  // half a character
    }
    return caption;
}

int DrawGainSpeedCaption(CGraphicsPtr& graphics, RECT rect, float speed, float gain, const char16_t* extra)
{
    if (!graphics) return kNoPainter;
    const std::u16string caption = GainSpeedCaption(speed, gain, extra);
    const SFontSpec font = FontDescription(kCaptionFont);
    graphics->DrawText(rect, caption.c_str(), &font, kCaptionAlignment, kCaptionColour, nullptr);
    // This fixed value equals the one returned without a painter, so the result does not tell
    // whether the caption was drawn.
    return kCaptionResult;
}

uint32_t DrawLeadWave(CGraphicsPtr& graphics, float speed, SLeadCell* cells, const SEcgWaveSettings& wave, float gain,
                      int layoutCode, RECT rect, int cabrera, std::span<const int> rhythmLeads, int evenRows)
{
    return LeadWave(graphics, speed, cells, wave, gain, layoutCode, rect, cabrera, rhythmLeads, evenRows, nullptr);
}

uint32_t DrawLeadWaveEx(CGraphicsPtr& graphics, float speed, SLeadCell* cells, const SEcgWaveSettings& wave,
                        float gain, int layoutCode, RECT rect, int cabrera, std::span<const int> rhythmLeads,
                        int evenRows, int extra)
{
    // The address of the parameter, valid for the whole call, selects the extended library call.
    // It is the pointer that counts, so an extra of 0 selects it too.
    return LeadWave(graphics, speed, cells, wave, gain, layoutCode, rect, cabrera, rhythmLeads, evenRows, &extra);
}

int DrawRuler(CGraphicsPtr& graphics, RECT rect, int firstPoint, int pointCount, float speed, int pointsPerSecond)
{
    if (!graphics) return kNoPainter;
    const SFontSpec font = FontDescription(kRulerFont);
    const std::u16string unit = Utf16(CLangText::GetInstance().GetUnitText(kSecondsUnit));
    return graphics->DrawRuler(rect, firstPoint, pointCount, speed, pointsPerSecond, &font, kRulerColour, unit.c_str());
}

// The span's fixed length of six matches the colour table, which the library reads in parallel
// with the positions.
int DrawQrsMarks(CGraphicsPtr& graphics, float xOrigin, float yCentre, float mmPerPosition, float halfLengthMm,
                 std::span<const int32_t, 6> marks)
{
    if (!graphics) return kNoPainter;
    const SFontSpec font = FontDescription(kRulerFont);
    return graphics->DrawQrsMark(xOrigin, yCentre, mmPerPosition, halfLengthMm, &font, kMarkColours, marks.data(),
                                 kMarkCount);
}

int DrawScaleAxis(CGraphicsPtr& graphics, float pixelsPerMm, RECT rect, const int16_t* values, int count)
{
    if (!graphics) return 0;
    const SFontSpec titleFont = FontDescription(kTitleFont);
    const SFontSpec labelFont = FontDescription(kLabelFont);
    std::vector<std::u16string> yLabels, xLabels;
    // Five labels over 240 give steps of 60, and four over 30 give steps of 10. Both ranges must
    // agree with the limits and the number of places passed to the curve below.
    MakeScaleLabels(yLabels, 5, 0.0f, 240.0f);
    MakeScaleLabels(xLabels, 4, 0.0f, 30.0f);
    const CLangText& texts = CLangText::GetInstance();
    // Across: one place per second of the trend, so the axis is in seconds; up: beats a minute.
    const std::vector<std::u16string> titles = {Utf16(texts.GetText(kTrendText)),
                                                Utf16(texts.GetUnitText(kSecondsUnit)),
                                                Utf16(texts.GetUnitText(kBpmUnit))};
    RECT plot = rect;
    // The margin is cut to whole pixels: 5 mm at 3.78 pixels per mm is 18.9, so 18 are taken off.
    plot.right -= static_cast<int32_t>(std::trunc(kTrendRightMarginMm * pixelsPerMm));
    // The rectangle is passed by address, and the curve is drawn in it as this call leaves it; the
    // order of the two calls matters.
    graphics->DrawChartAxes(&plot, &titles, &xLabels, &yLabels, &titleFont, &labelFont);
    // Null values count as none, so the axes still appear without a curve.
    graphics->DrawValueCurve(plot, plot.bottom, values, kTrendPlaces, values != nullptr ? count : 0, kTrendTop,
                             kTrendBottom);
    return 0;
}

}  // namespace workstation
