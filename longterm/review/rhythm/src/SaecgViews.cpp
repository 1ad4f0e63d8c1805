/*
 * Draws the SAECG results kept by CSaecgWorkData in four views: filtered modulus, spectra,
 * averaged beats and raw leads. The base view supplies buffered painting, dragging and the context
 * menu, and asks the derived view for its drawing, menu entries and command handling. Each view
 * copies what it needs into members, so new results show only after it loads again. Lead changes
 * and print requests go to the parent widget as window messages. The print methods draw on a given
 * context, with scales taken from its resolution or, for the raw leads, through the print manager.
 */
#include <HolterRhythm/SaecgViews.h>
#include <HolterRhythm/SaecgWorkData.h>

#include "RhythmDrawing.h"

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/PrintManager.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace platform::ui;
using rhythm::Text;

namespace {

// The views add the lead number to this id, so the X, Y and Z ids must follow it directly and in
// that order.
constexpr unsigned IDS_LEAD_ALL = 24508;  // 24509 X, 24510 Y, 24511 Z
constexpr unsigned IDS_REFERENCE_40 = 24512;
constexpr unsigned IDS_AMPLITUDE_SCALE = 24513;
constexpr unsigned IDS_TIME_SCALE = 24514;
constexpr unsigned IDS_FILTER_25 = 24515;
constexpr unsigned IDS_FILTER_40 = 24516;
constexpr unsigned IDS_QRS = 24517;
constexpr unsigned IDS_FQRS = 24518;
constexpr unsigned IDS_LAS40 = 24519;
constexpr unsigned IDS_RMS40 = 24520;
constexpr unsigned IDS_NOISE = 24521;
constexpr unsigned IDS_BIN = 24522;
constexpr unsigned IDS_VALUE = 24523;
constexpr unsigned IDS_FQRS_RANGE = 24524;
constexpr unsigned IDS_STEP = 24525;
constexpr unsigned IDS_SEGMENTS = 24526;
constexpr unsigned IDS_LEAD_FOOT = 24527;

constexpr COLORREF kText = RGB(0x0A, 0x0A, 0x0A);
constexpr COLORREF kGridMajor = RGB(0xFF, 0xA8, 0xA8);
constexpr COLORREF kGridMinor = RGB(0xFF, 0xCD, 0xCD);
constexpr COLORREF kMagnitude = RGB(0x91, 0x8E, 0xEA);
constexpr COLORREF kGreen = RGB(0, 0xFF, 0);
constexpr COLORREF kSaecgViewsBlue = RGB(0, 0, 0xFF);
// Indexed by lead counted from 0: X, Y, Z.
constexpr COLORREF kLeadColours[3] = {RGB(0, 0, 0), RGB(0xFF, 0, 0), RGB(0, 0, 0xFF)};
constexpr int kSemibold = 600;
// The row spacing on screen and in print divides by 24, the number of gaps between 25 rows; change
// them together.
constexpr int kSpectrumRowsShown = 25;

// Whole device pixels per 0.1 mm for the print margins; at least one, so that a preview at
// screen resolution (below 254 dpi) keeps its margins and axis labels.
int WholePixelsPerTenthMM(int dpi)
{
    // Integer division: 600 dpi gives 2, while 96 dpi would give 0 and is raised to 1.
    return std::max(dpi / 254, 1);
}

// A language text used as a format: checked against the values, else the built-in form.
QString Formatted(unsigned id, const char* builtIn, std::initializer_list<CFormatValue> values)
{
    return QString::fromStdString(FormatRcString(id, builtIn, values));
}

// The averaging in use: the rate of the beat window and the AD gain.
int RateInUse()
{
    // Raised to at least 1, so a missing rate cannot reach later arithmetic as 0 or a negative
    // number.
    return std::max(CSaecgWorkData::Instance()->Setup().sampleRate, 1);
}

int SaecgViewsRecorderType()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info.Record.DeviceType;
}

// Pixels per sample for `pixelsPerMM` at 10 mm per 100 ms of the averaging rate.
float PixelsPerSample(double pixelsPerMM)
{
    // Whole samples per millimetre: 1000 Hz gives 10, and 250 Hz gives 2 because the fraction is
    // cut. Below 100 Hz the result is 0, and the returned 0 tells the callers that there is no
    // usable scale.
    const int samplesPerMM = 10 * RateInUse() / 1000;
    return samplesPerMM > 0 ? static_cast<float>(pixelsPerMM) / static_cast<float>(samplesPerMM) : 0.0f;
}

// Takes the resolution of the target device, so that printed text keeps its point size at any dpi.
LogFont ArialFont(int points, int dpi)
{
    LogFont font;
    font.Height = -FontHeightForPoints(points, dpi);  // a positive cell height
    font.Weight = FW_NORMAL;
    font.Face = QStringLiteral("Arial");
    return font;
}

// The white print frame with a black 3-pixel border.
void PrintFrame(DeviceContext* dc, int left, int top, int right, int bottom)
{
    // The previous pen and brush are kept and put back, as the caller goes on drawing on the same
    // context.
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 3, rhythm::kBlack});
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_SOLID, rhythm::kWhite});
    dc->Rectangle(left, top, right, bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

// Grid lines every `step` pixels from the left edge and upwards from the bottom.
void DrawGrid(DeviceContext* dc, const RECT& c, double stepX, double stepY)
{
    // A step of 0 would keep the loops below from ever reaching the far edge.
    if (stepX <= 0 || stepY <= 0)
        return;
    const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, kGridMajor));
    // The position runs as a double and is cut to a pixel only for drawing, so the rounding of one
    // line does not push the next ones off.
    for (double x = c.left; x < c.right; x += stepX) {
        dc->MoveTo(static_cast<int>(x), c.top);
        dc->LineTo(static_cast<int>(x), c.bottom);
    }
    for (double y = c.bottom; y > c.top; y -= stepY) {
        dc->MoveTo(c.left, static_cast<int>(y));
        dc->LineTo(c.right, static_cast<int>(y));
    }
    dc->SelectPen(old);
}

// A vertical marker `half` pixels above and below y, kept within [top, bottom] when given.
void Marker(DeviceContext* dc, int x, int y, int half, COLORREF colour, int top = INT32_MIN, int bottom = INT32_MAX)
{
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 3, colour});
    // With y at 15, half at 10 and top at 10, the line runs from 10 to 25. Without limits the
    // defaults let both ends through; given limits must have top no greater than bottom.
    dc->MoveTo(x, std::clamp(y - half, top, bottom));
    dc->LineTo(x, std::clamp(y + half, top, bottom));
    dc->SelectPen(old);
}

// Lines of text, one under the other, `lineHeight` apart (0: each line's own height + gap),
// left- or right-aligned in [left, right].
void TextLines(DeviceContext* dc, const std::vector<QString>& lines, int left, int top, int right, int lineHeight,
               uint32_t align, int gap = 0)
{
    int y = top;
    for (const QString& line : lines) {
        // The screen views pass a fixed height for evenly spaced rows. The print methods pass 0,
        // so that the height follows the font at the printer's resolution.
        const int h = lineHeight > 0 ? lineHeight : dc->GetTextExtent(line).cy;
        RECT r{left, y, right, y + h};
        dc->DrawText(line, r, align | DT_SINGLELINE | DT_TOP | DT_NOCLIP);
        y += h + gap;
    }
}

// The x of sample `i` of a curve drawn from sample `first` at `perSample` pixels a sample.
int SampleX(int left, int i, int first, float perSample)
{
    // Sample 120 of a curve starting at sample 100, at 0.5 pixels a sample, lies 10 pixels right
    // of the left edge. The distance is multiplied first and cut afterwards, so errors do not add
    // up along the curve.
    return left + static_cast<int>(static_cast<float>(i - first) * perSample);
}

// Turns the drag distance into the first sample shown: 40 pixels at 0.5 pixels a sample give
// sample 80. Dragging the other way gives a negative start; the callers begin their loop at 0, but
// SampleX still counts from the negative start, so the curve begins further right.
int DragStart(int dragX, float perSample)
{
    return perSample > 0 ? static_cast<int>(static_cast<float>(dragX) / perSample) : 0;
}

}  // namespace

// ---- the views' base ----

CSaecgView::CSaecgView(unsigned templateId) : CVelmoraBaseWnd(templateId)
{
    // paintEvent covers the whole widget in one copy, so Qt need not clear the background first,
    // which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBKColor(rhythm::kWhite);
}

CSaecgView::~CSaecgView() = default;

QString CSaecgView::MenuText(int, int command) const
{
    // By default the command id is also the text id. Views whose texts are numbered by menu
    // position override this.
    return Text(static_cast<unsigned>(command));
}

QWidget* CSaecgView::Page() const
{
    // The parent receives the lead and preview messages, so the view must be a direct child of the
    // page that handles them.
    return parentWidget();
}

void CSaecgView::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    DeviceContext screen(this);
    // Everything is drawn into memory and copied to the screen at the end, so half-drawn states
    // never show.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, w, h);
    const RECT client{0, 0, w, h};
    dc->FillSolidRect(client, rhythm::kWhite);
    // The drawing code relies on this transparent background and text colour as its starting
    // state.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kText);
    Paint(dc.get(), client);
    screen.BitBlt(0, 0, w, h, *dc, 0, 0);
}

void CSaecgView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Only views that allow dragging remember the start point, but the click is passed on in
        // either case.
        if (Drags()) {
            m_bDragging = true;
            m_nLastX = at.x();
            m_nLastY = at.y();
        }
        OnLeftClick(at);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    // An empty list means no menu at all; the lead view uses this while no beat is selected.
    const std::vector<std::array<int, 2>> commands = MenuCommands();
    if (commands.empty())
        return;
    std::vector<MenuItem> items;
    // Each entry holds a command id and a flag for the check mark. The index in the list goes to
    // MenuText as the position, so the order of the list also decides the texts in views that
    // number them by position.
    for (size_t p = 0; p < commands.size(); ++p) {
        MenuItem item{commands[p][0], MenuText(static_cast<int>(p), commands[p][0])};
        item.checked = commands[p][1] != 0;
        items.push_back(item);
    }
    KitMenu menu;
    menu.SetItems(std::move(items));
    // The chosen command comes back as the return value, and 0 means that the menu was closed
    // without a choice.
    const int command = menu.TrackPopupMenu(mapToGlobal(at), nullptr, TPM_RETURNCMD_FLAG);
    if (command != 0)
        OnCommand(command);
}

void CSaecgView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPoint at = event->position().toPoint();
    // Adds the movement since the last event. Moving the pointer from x 100 to 90 raises m_nDragX
    // by 10, which brings later samples into view; moving down raises m_nDragY, which shifts the
    // curve down. The last position must be updated after both sums, or the same distance would
    // count twice.
    m_nDragX += m_nLastX - at.x();
    m_nDragY += at.y() - m_nLastY;
    m_nLastX = at.x();
    m_nLastY = at.y();
    update();
}

void CSaecgView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves a running drag alone.
    if (!m_bDragging || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_nUpX = at.x();
    m_nUpY = at.y();
    // Takes in the stretch since the last move event, so the curve ends exactly where the pointer
    // was released.
    m_nDragX += m_nLastX - at.x();
    m_nDragY += at.y() - m_nLastY;
    m_bDragging = false;
    update();
}

// ---- filtered modulus ----

CDlgModWave::CDlgModWave() : CSaecgView(IDD_SAECG_MOD_WAVE)
{
    m_dPerMMX = CSaecgWorkData::Instance()->SizePerMMX();
    m_dPerMMY = CSaecgWorkData::Instance()->SizePerMMY();
}

CDlgModWave::~CDlgModWave() = default;

void CDlgModWave::OnInitDialog()
{
    LoadResults();
    m_fPerSample = PixelsPerSample(m_dPerMMX);
    // The height of the 40 uV line above the baseline in pixels. The amplitude scale is in uV per
    // millimetre: with 4 pixels per millimetre and a scale of 4, this is 40 pixels. It must be
    // worked out again whenever the scale changes, because Paint only reads the stored value.
    m_n40Height = static_cast<int>(m_dPerMMY * 40 / m_dAmplitudeScale);
}

void CDlgModWave::LoadResults()
{
    // Copies the results into members, so painting and printing show the state of the last load
    // even if the work data has moved on.
    CSaecgWorkData* data = CSaecgWorkData::Instance();
    const auto r = data->Result();
    m_magnitude = r->magnitude;
    m_nFilterCode = data->FilterCode();
    m_nQrsMs = r->qrsMs;
    m_nFqrsMs = r->fqrsMs;
    m_nLas40Ms = r->las40Ms;
    m_dRms40 = r->rms40;
    m_dNoise = r->noise;
    // Entries 1 and 3 are the sample indexes that Paint and PrintView mark in red.
    m_filtered = r->filtered;
}

void CDlgModWave::Refresh()
{
    // The drag goes back to zero, since an offset chosen for the old curve need not suit the new
    // one. Zoom and grid are kept.
    LoadResults();
    m_nDragX = m_nDragY = 0;
    update();
}

// Code 5 gives 5 % 3 = 2, the third label. A code outside 0 to 11 reads as the middle one,
// although MenuCommands then checks no filter item.
QString CDlgModWave::FilterText() const
{
    // The label of the menu item chosen: the sets come three per rate, lowest cut-off first.
    switch (m_nFilterCode >= 0 && m_nFilterCode <= 11 ? m_nFilterCode % 3 : 1) {
    case 0: return Text(IDS_FILTER_25);
    case 2: return Text(IDS_FILTER_40);
    default: return QStringLiteral("Filter:30~250Hz");
    }
}

std::vector<std::array<int, 2>> CDlgModWave::MenuCommands() const
{
    const int code = m_nFilterCode;
    // Code 4 checks the second item, as 4 % 3 is 1; an out-of-range code checks none.
    const auto filterChecked = [code](int item) { return code >= 0 && code <= 11 && code % 3 == item ? 1 : 0; };
    return {{ID_SAECG_MOD_ZOOM_IN, 0},      {ID_SAECG_MOD_ZOOM_OUT, 0},     {ID_SAECG_MOD_RESET, 0},
            {ID_SAECG_MOD_GRID, m_bGrid},   {ID_SAECG_FILTER_1, filterChecked(0)},
            {ID_SAECG_FILTER_2, filterChecked(1)}, {ID_SAECG_FILTER_3, filterChecked(2)}};
}

bool CDlgModWave::OnCommand(int command)
{
    switch (command) {
    case ID_SAECG_MOD_ZOOM_IN:
        // The limit is tested before halving: from 4 the scale can go down to 0.0625, since 0.125
        // still passes. Fewer uV per millimetre make the curve taller.
        if (m_dAmplitudeScale > 0.1) {
            m_dAmplitudeScale *= 0.5;
            m_n40Height = static_cast<int>(m_dPerMMY * 40 / m_dAmplitudeScale);
        }
        break;
    case ID_SAECG_MOD_ZOOM_OUT:
        // From 4 the doubling ends at 512, as 256 is still below the limit.
        if (m_dAmplitudeScale < 320) {
            m_dAmplitudeScale *= 2;
            m_n40Height = static_cast<int>(m_dPerMMY * 40 / m_dAmplitudeScale);
        }
        break;
    case ID_SAECG_MOD_RESET:
        m_dAmplitudeScale = 4.0;
        m_nDragX = m_nDragY = 0;
        // The factor 0.25 is one divided by the reset scale of 4.0 set above; the two must change
        // together.
        m_n40Height = static_cast<int>(m_dPerMMY * 40 * 0.25);
        break;
    case ID_SAECG_MOD_GRID: m_bGrid = !m_bGrid; break;
    case ID_SAECG_FILTER_1:
    case ID_SAECG_FILTER_2:
    case ID_SAECG_FILTER_3: {
        const int type = SaecgViewsRecorderType();
        const int item = command - ID_SAECG_FILTER_1;
        // For recorder types other than 0, 1 and 2 the command counts as handled but changes
        // nothing.
        if (type < 0 || type > 2)
            return true;
        const int code = CSaecgWorkData::Instance()->FilterCodeOfCutoff(item);
        if (code == m_nFilterCode)
            return true;
        // The label and check mark change at once, while the curve and values stay until the next
        // LoadResults. The code goes into the work data before the detection is requested, so that
        // the request finds the new filter in place.
        m_nFilterCode = code;
        CSaecgWorkData::Instance()->SetFilterCode(code);
        CSaecgWorkData::Instance()->RequestDetect();
        break;
    }
    default: return false;
    }
    update();
    return true;
}

void CDlgModWave::Paint(DeviceContext* dc, const RECT& c)
{
    if (m_bGrid)
        DrawGrid(dc, c, 5 * m_dPerMMX, 5 * m_dPerMMY);

    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 8, kSemibold));
    // One division is the 5 mm step of the grid, so a scale of 4 uV per millimetre is written as
    // 20.0uV/Div.
    TextLines(dc,
              {Formatted(IDS_AMPLITUDE_SCALE, "%.1fuV/Div", {m_dAmplitudeScale * 5}),
               Formatted(IDS_TIME_SCALE, "%dms/Div", {m_nTimeScale * 5}), FilterText()},
              c.left, c.top, c.left + 150, 16, DT_LEFT);
    TextLines(dc,
              {Formatted(IDS_QRS, "QRSd:%dms", {m_nQrsMs}), Formatted(IDS_FQRS, "fQRSd:%dms", {m_nFqrsMs}),
               Formatted(IDS_LAS40, "LAS40:%dms", {m_nLas40Ms}), Formatted(IDS_RMS40, "RMS40:%.1fuV", {m_dRms40}),
               Formatted(IDS_NOISE, "Noise:%.2fuV", {m_dNoise})},
              c.right - 100, c.top, c.right, 16, DT_LEFT);

    // The zero line lies 20 mm above the bottom edge. A magnitude of 40 at 4 pixels per millimetre
    // and a scale of 4 is drawn 40 pixels above it, the same height as m_n40Height, so curve and
    // reference line can be compared.
    const double yb = c.bottom - 20 * m_dPerMMY;
    const auto curveY = [&](int i) {
        return static_cast<int>(yb - m_magnitude[static_cast<size_t>(i)] * m_dPerMMY / m_dAmplitudeScale) + m_nDragY;
    };
    const int first = DragStart(m_nDragX, m_fPerSample);
    std::vector<POINT> points;
    // Starts at sample 0 when the drag gives a negative start, and draws nothing without a usable
    // scale. The loop ends at the first point right of the view, so the cost follows the width and
    // not the length of the curve.
    for (int i = std::max(first, 0); i < static_cast<int>(m_magnitude.size()) && m_fPerSample > 0; ++i) {
        const int x = SampleX(c.left, i, first, m_fPerSample);
        if (x > c.right)
            break;
        points.push_back(POINT{x, curveY(i)});
    }
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, kMagnitude));
    if (points.size() > 1)
        dc->Polyline(points.data(), static_cast<int>(points.size()));
    // The index is checked against the curve before curveY reads it, and a marker scrolled out on
    // the left is skipped.
    for (int s : {m_filtered[1], m_filtered[3]})
        if (s >= 0 && s < static_cast<int>(m_magnitude.size()) && s >= first)
            Marker(dc, SampleX(c.left, s, first, m_fPerSample), curveY(s), 10, rhythm::kRed);

    // The reference line follows the vertical drag like the curve but spans the full width at any
    // horizontal drag.
    const int y40 = static_cast<int>(yb) + m_nDragY - m_n40Height;
    dc->SetTextColor(rhythm::kAxisColour);
    RECT label{c.right - 30, y40 - 10, c.right, y40 + 10};
    dc->DrawText(Formatted(IDS_REFERENCE_40, "40uV", {}), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kBlack));
    dc->MoveTo(c.left, y40);
    dc->LineTo(c.right, y40);
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    // Puts back the text colour that paintEvent had set.
    dc->SetTextColor(kText);
}

void CDlgModWave::PrintView(DeviceContext* dc, int left, int top, int right, int bottom)
{
    PrintFrame(dc, left, top, right, bottom);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    // One millimetre in whole pixels for the margins, while f is the exact figure for the curve:
    // 600 dpi gives 20 and about 23.6.
    const int m = WholePixelsPerTenthMM(dpi) * 10;
    const float f = static_cast<float>(dpi) / 254.0f * 10.0f;
    const float perSample = PixelsPerSample(f);
    // The zoom chosen on screen also applies to the print, but the drag does not: the printed
    // curve begins at sample 0 with its zero line on the bottom edge.
    const double perUV = f / m_dAmplitudeScale;

    const LogFont oldFont = dc->SelectFont(ArialFont(10, dpi));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(rhythm::kBlack);
    // Line height 0 measures each text in the printer font; the right-hand block adds a gap of one
    // margin between its lines.
    TextLines(dc, {FilterText()}, left + m, top + m, right - m, 0, DT_LEFT);
    TextLines(dc,
              {Formatted(IDS_QRS, "QRSd:%dms", {m_nQrsMs}), Formatted(IDS_FQRS, "fQRSd:%dms", {m_nFqrsMs}),
               Formatted(IDS_LAS40, "LAS40:%dms", {m_nLas40Ms}), Formatted(IDS_RMS40, "RMS40:%.1fuV", {m_dRms40}),
               Formatted(IDS_NOISE, "Noise:%.2fuV", {m_dNoise})},
              left + m, top + m, right - m, 0, DT_RIGHT, m);

    const auto y = [&](int i) {
        // Peaks higher than the frame are flattened at its top edge instead of running into the
        // neighbouring print.
        return std::clamp(static_cast<int>(bottom - m_magnitude[static_cast<size_t>(i)] * perUV), top, bottom);
    };
    std::vector<POINT> points;
    for (int i = 0; i < static_cast<int>(m_magnitude.size()); ++i) {
        const int x = left + static_cast<int>(static_cast<float>(i) * perSample);
        if (x > right)
            break;
        points.push_back(POINT{x, y(i)});
    }
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kBlack));
    if (points.size() > 1)
        dc->Polyline(points.data(), static_cast<int>(points.size()));
    // The markers reach 5 mm up and down, cut at the frame.
    const int fiveMM = static_cast<int>(f * 5);
    for (int s : {m_filtered[1], m_filtered[3]})
        if (s >= 0 && s < static_cast<int>(m_magnitude.size()))
            Marker(dc, left + static_cast<int>(static_cast<float>(s) * perSample), y(s), fiveMM, rhythm::kRed, top,
                   bottom);
    // The height of 40 uV with the same scale as the curve: at 600 dpi and a scale of 4 it is 10
    // mm, or 236 pixels.
    const int t = static_cast<int>(static_cast<double>(dpi) / 254 * 40 * 10 / m_dAmplitudeScale);
    const QString reference = Formatted(IDS_REFERENCE_40, "40uV", {});
    const int h = dc->GetTextExtent(reference).cy;
    RECT label{left + m, bottom - t - h / 2, right, bottom - t + h};
    dc->DrawText(reference, label, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc->MoveTo(left, bottom - t);
    dc->LineTo(right, bottom - t);
    dc->SelectPen(oldPen);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}

// ---- spectra ----

CDlgSpectrumWave::CDlgSpectrumWave() : CSaecgView(IDD_SAECG_SPECTRUM)
{
    // The maps have their full size from the start, because GetSpectrum is given a bare pointer
    // into them and DrawRows indexes them without a size check. Zeros give a flat picture until
    // spectra are loaded.
    for (auto& map : m_maps)
        map.assign(size_t{kSaecgSpectrumRows} * kSaecgSpectrumBins, 0.0);
}

CDlgSpectrumWave::~CDlgSpectrumWave() = default;

void CDlgSpectrumWave::OnInitDialog()
{
    LoadSpectra();
    CalcLayout();
}

void CDlgSpectrumWave::LoadSpectra()
{
    CSaecgWorkData* data = CSaecgWorkData::Instance();
    // Leads count from 1 and the maps from 0, so lead 1 goes into map 0.
    for (int lead = 1; lead <= 3; ++lead)
        data->GetSpectrum(m_maps[static_cast<size_t>(lead - 1)].data(), lead);
    const auto r = data->Result();
    m_nOnsetMs = r->fOnsetMs;
    m_nOffsetMs = r->fOffsetMs;
    m_nStepMs = r->stepMs;
    m_nSegments = r->segments;
}

void CDlgSpectrumWave::resizeEvent(QResizeEvent* event)
{
    CSaecgView::resizeEvent(event);
    // Origin, scales and time axis all depend on the window size, so they are worked out again
    // after each resize.
    CalcLayout();
}

// Works out the geometry of the slanted stack of spectra. In a view 400 pixels high, h is 360 and
// half is 180; the time axis runs from (30, 380) to (69, 22). The 25 rows are spread along its
// direction over half - 5 pixels, which puts the last row about 19 pixels right of and 174 above
// the first.
void CDlgSpectrumWave::CalcLayout()
{
    const RECT c{0, 0, width(), height()};
    m_nOriginX = c.left + 30;
    m_nOriginY = c.bottom - 20;
    const int h = (c.bottom - 20) - (c.top + 20);
    const int half = h / 2;
    // The whole value range takes half the height, leaving the other half for the upward shift of
    // the later rows. The factor 10 is matched by the one in DrawRows and on the value axis.
    m_fVertical = static_cast<float>(half) / static_cast<float>((m_nHighest - m_nLowest) * 10);
    // Pixels per five bins, not per bin; those who use it divide by 5 again.
    m_fPer5Bins = static_cast<float>((c.right - c.left - 80) * 5) / static_cast<float>(m_nLastBin - m_nFirstBin);
    const double angle = std::atan(static_cast<double>(half) / 20.0);
    m_nEndX = static_cast<int>(h * std::cos(angle) + m_nOriginX);
    m_nEndY = static_cast<int>(m_nOriginY - h * std::sin(angle));
    m_fRowSpacing = static_cast<float>(half - 5) / 24.0f;
    m_fRowX = m_fRowSpacing * static_cast<float>(std::cos(angle));
    m_fRowY = m_fRowSpacing * static_cast<float>(std::sin(angle));
}

void CDlgSpectrumWave::SetLead(int lead)
{
    // Sends no message; only OnCommand tells the page. A page can therefore set the lead here
    // without being called back.
    m_nLead = lead;
    update();
}

QString CDlgSpectrumWave::LeadName() const
{
    // Any lead outside 1 to 3 has an empty name rather than the text of a neighbouring id.
    return m_nLead >= 1 && m_nLead <= 3 ? Text(IDS_LEAD_ALL + static_cast<unsigned>(m_nLead)) : QString();
}

std::vector<std::array<int, 2>> CDlgSpectrumWave::MenuCommands() const
{
    return {{ID_SAECG_SPECTRUM_X, m_nLead == 1}, {ID_SAECG_SPECTRUM_Y, m_nLead == 2}, {ID_SAECG_SPECTRUM_Z, m_nLead == 3}};
}

QString CDlgSpectrumWave::MenuText(int position, int) const
{
    // The texts are numbered by position from the first command, so MenuCommands must list X, Y
    // and Z in this order.
    return Text(static_cast<unsigned>(ID_SAECG_SPECTRUM_X + position));
}

bool CDlgSpectrumWave::OnCommand(int command)
{
    if (command < ID_SAECG_SPECTRUM_X || command > ID_SAECG_SPECTRUM_Z)
        return false;
    // Depends on the three command ids being consecutive: the one after ID_SAECG_SPECTRUM_X gives
    // lead 2.
    const int lead = command - ID_SAECG_SPECTRUM_X + 1;
    if (lead != m_nLead) {
        SetLead(lead);
        // The last argument tells the page where the choice was made: 2 here, 1 from the averaged
        // beats. Choosing the current lead again sends nothing.
        PostWindowMessage(Page(), WM_HOLTER_SAECG_LEAD, static_cast<uintptr_t>(lead), 2);
    }
    return true;
}

// Draws the spectra as a mesh, on screen and in print. The caller gives the origin, the pixels per
// five bins, the height scale and the shift per row; top is the highest y allowed, and INT32_MIN
// switches that limit off.
void CDlgSpectrumWave::DrawRows(DeviceContext* dc, POINT origin, float perBin5, float vertical, float dx, float dy,
                                int top) const
{
    if (m_nLead < 1 || m_nLead > 3)
        return;
    const std::vector<double>& map = m_maps[static_cast<size_t>(m_nLead - 1)];
    // The spacing leaves room for 25 rows, so further segments are not drawn, and a negative count
    // draws nothing.
    const int rows = std::clamp(m_nSegments, 0, kSpectrumRowsShown);
    std::vector<int> bins;
    // Takes every fifth bin, and none past the width of the map even if m_nLastBin is larger.
    for (int bin = m_nFirstBin; bin <= m_nLastBin && bin < kSaecgSpectrumBins; bin += 5)
        bins.push_back(bin);
    const auto point = [&](int row, int bin) {
        // Row 2, bin 50 and power 2, with 20 pixels per five bins, a shift of 1 and 7 per row and
        // a height scale of 3, lie 202 pixels right of the origin and 74 above it.
        const double power = map[static_cast<size_t>(row) * kSaecgSpectrumBins + static_cast<size_t>(bin)];
        const int x = origin.x + static_cast<int>(static_cast<float>(row) * dx + static_cast<float>(bin) * perBin5 / 5);
        const double y = origin.y - vertical * power * 10 - row * dy;
        return POINT{x, static_cast<int>(std::max<double>(y, top))};
    };
    const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, kSaecgViewsBlue));
    std::vector<POINT> line;
    // First one line per row along the frequencies, then one line per bin across the rows;
    // together they form the mesh.
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (int bin : bins)
            line.push_back(point(row, bin));
        if (line.size() > 1)
            dc->Polyline(line.data(), static_cast<int>(line.size()));
    }
    for (int bin : bins) {
        line.clear();
        for (int row = 0; row < rows; ++row)
            line.push_back(point(row, bin));
        if (line.size() > 1)
            dc->Polyline(line.data(), static_cast<int>(line.size()));
    }
    dc->SelectPen(old);
}

void CDlgSpectrumWave::Paint(DeviceContext* dc, const RECT& c)
{
    // These margins must agree with CalcLayout, which places the origin of the spectra at the same
    // 30 and 20 pixels; otherwise the axes and curves drift apart.
    const int a = c.left + 30, b = c.top + 20, cr = c.right - 30, d = c.bottom - 20;
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 8, kSemibold));
    dc->SetTextColor(rhythm::kAxisColour);
    // Frequency axis with a tick every 50 bins.
    dc->MoveTo(a, d);
    dc->LineTo(cr, d);
    dc->MoveTo(cr - 5, d - 5);
    dc->LineTo(cr, d);
    dc->LineTo(cr - 5, d + 5);
    // Without a positive scale x would never pass the end of the axis and the loop would not stop.
    // At 20 pixels per five bins, bin 50 lies 200 pixels from the origin.
    for (int bin = m_nBinStep; m_fPer5Bins > 0; bin += m_nBinStep) {
        const int x = a + static_cast<int>(static_cast<float>(bin) * m_fPer5Bins / 5);
        if (x > cr - 2)
            break;
        dc->MoveTo(x + 1, d);
        dc->LineTo(x + 1, d + 3);
        RECT label{x - 20, d + 3, x + 20, d + 20};
        dc->DrawText(Formatted(IDS_BIN, "%d", {bin}), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Value axis, ticks while they stay in the lower half.
    dc->MoveTo(a, d);
    dc->LineTo(a, b);
    dc->MoveTo(a - 5, b + 5);
    dc->LineTo(a, b);
    dc->LineTo(a + 5, b + 5);
    // The scale gives the value range only half the height, so ticks above the middle would stand
    // beside the stacked rows and mean nothing there.
    const int middle = (b + d) / 2;
    for (int value = m_nLowest + m_nValueStep; m_fVertical > 0; value += m_nValueStep) {
        const int y = d - static_cast<int>(static_cast<float>(value * 10) * m_fVertical);
        if (y < middle)
            break;
        dc->MoveTo(a, y - 1);
        dc->LineTo(a - 3, y - 1);
        RECT label{a - 30, y - 10, a - 3, y + 10};
        dc->DrawText(Formatted(IDS_VALUE, "%d", {value}), label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    // Time axis.
    dc->MoveTo(a, d);
    dc->LineTo(m_nEndX, m_nEndY);
    dc->MoveTo(m_nEndX - 7, m_nEndY + 2);
    dc->LineTo(m_nEndX, m_nEndY);
    dc->LineTo(m_nEndX + 2, m_nEndY + 7);
    RECT time{m_nEndX - 10, m_nEndY - 19, m_nEndX + 30, m_nEndY - 3};
    dc->DrawText(QStringLiteral("Time"), time, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectPen(oldPen);

    // On screen no upper limit is set, so high peaks run out of the view instead of being
    // flattened.
    DrawRows(dc, POINT{m_nOriginX, m_nOriginY}, m_fPer5Bins, m_fVertical, m_fRowX, m_fRowY, INT32_MIN);

    dc->SetTextColor(rhythm::kBlack);
    TextLines(dc,
              {Formatted(IDS_FQRS_RANGE, "fQRS:%d~%dms", {m_nOnsetMs, m_nOffsetMs}),
               Formatted(IDS_STEP, "Step:%dms", {m_nStepMs}), Formatted(IDS_SEGMENTS, "Segments:%d", {m_nSegments}),
               LeadName()},
              c.right - 200, c.top, c.right, 16, DT_LEFT);
    dc->SelectFont(oldFont);
    dc->SetTextColor(kText);
}

void CDlgSpectrumWave::PrintView(DeviceContext* dc, const RECT& rect)
{
    PrintFrame(dc, rect.left, rect.top, rect.right, rect.bottom);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const int u = WholePixelsPerTenthMM(dpi);
    // Leaves 12 mm on the left for the value labels, 6 mm below for the frequency labels and 2 mm
    // on the other sides, in whole pixels.
    const RECT s{rect.left + u * 120, rect.top + u * 20, rect.right - u * 20, rect.bottom - u * 60};
    const int w = s.right - s.left, h = s.bottom - s.top;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(rhythm::kBlack);
    const LogFont oldFont = dc->SelectFont(ArialFont(8, dpi));
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kBlack));
    const float xScale = static_cast<float>(w) * 0.8f / static_cast<float>(m_nLastBin - m_nFirstBin);
    const float yScale = static_cast<float>(h) * 0.8f / static_cast<float>(m_nHighest - m_nLowest);
    dc->MoveTo(s.left, s.bottom);
    dc->LineTo(s.right, s.bottom);
    // The loop ends only when a tick passes the right edge, so both the bin step and the scale
    // must be positive. The value loop below has the same need.
    for (int bin = m_nBinStep;; bin += m_nBinStep) {
        const int x = s.left + static_cast<int>(static_cast<float>(bin) * xScale);
        if (x > s.right - 2)
            break;
        dc->MoveTo(x, s.bottom);
        dc->LineTo(x, s.bottom + u * 20);
        const QString label = QString::asprintf("%dHz", bin);
        RECT r{x - u * 100, s.bottom + u * 20, x + u * 100, s.bottom + u * 60};
        dc->DrawText(label, r, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    dc->MoveTo(s.left, s.bottom);
    dc->LineTo(s.left, s.top);
    for (int value = m_nLowest + m_nValueStep;; value += m_nValueStep) {
        const int y = s.bottom - static_cast<int>(static_cast<float>(value) * yScale);
        if (y < s.top + 2)
            break;
        dc->MoveTo(s.left, y);
        dc->LineTo(s.left - u * 20, y);
        RECT r{rect.left, y - u * 30, s.left - u * 25, y + u * 30};
        dc->DrawText(QString::asprintf("%dmV", value), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    // The slant in print comes from a fixed angle in degrees, not from the window's shape as in
    // CalcLayout.
    const double angle = m_nPrintAngle * 3.1415 / 180;
    const int endX = s.left + static_cast<int>(0.6 * h * std::cos(angle));
    const int endY = s.bottom - static_cast<int>(0.6 * h * std::sin(angle));
    dc->MoveTo(s.left, s.bottom);
    dc->LineTo(endX, endY);
    dc->TextOut(endX + u * 10, endY, QStringLiteral("Time"));

    // The rows fill the time axis exactly: with h at 1200 the spacing is 30, and the row 24 steps
    // up ends at 720, which is 0.6 of h.
    const float spacing = static_cast<float>(h) * 0.6f / 24.0f;
    // The same scale as yScale, divided by the 10 that DrawRows multiplies in, so the curves match
    // the tick labels.
    const float vertical = static_cast<float>(h) * 0.8f / static_cast<float>((m_nHighest - m_nLowest) * 10);
    // Five times xScale, since 5 times 0.8 is 4; ticks and curves stay aligned only while both use
    // the same share of the width.
    const float perBin5 = static_cast<float>(w) * 4.0f / static_cast<float>(m_nLastBin - m_nFirstBin);
    DrawRows(dc, POINT{s.left, s.bottom}, perBin5, vertical, spacing * static_cast<float>(std::cos(angle)),
             spacing * static_cast<float>(std::sin(angle)), s.top);

    // Only the size changes here; oldFont still holds the caller's font, which is put back at the
    // end.
    dc->SelectFont(ArialFont(10, dpi));
    TextLines(dc,
              {Formatted(IDS_FQRS_RANGE, "fQRS:%d~%dms", {m_nOnsetMs, m_nOffsetMs}),
               Formatted(IDS_STEP, "Step:%dms", {m_nStepMs}), Formatted(IDS_SEGMENTS, "Segments:%d", {m_nSegments}),
               LeadName()},
              s.left + u * 10, s.top + u * 10, s.right - u * 10, 0, DT_RIGHT, u * 10);
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// ---- averaged beats ----

CDlgMixBeatWave::CDlgMixBeatWave() : CSaecgView(IDD_SAECG_MIX_BEAT)
{
    m_dPerMMX = CSaecgWorkData::Instance()->SizePerMMX();
    m_dPerMMY = CSaecgWorkData::Instance()->SizePerMMY();
}

CDlgMixBeatWave::~CDlgMixBeatWave() = default;

void CDlgMixBeatWave::OnInitDialog()
{
    LoadResults();
    m_fPerSample = PixelsPerSample(m_dPerMMX);
}

void CDlgMixBeatWave::LoadResults()
{
    const auto r = CSaecgWorkData::Instance()->Result();
    // The order X, Y, Z is fixed: lead n is drawn from entry n - 1, and lead 0 stands for all
    // three.
    m_beats = {r->avgX, r->avgY, r->avgZ};
    m_standard = r->standard;
    // Used only by PrintView, to lift the curves onto the frame.
    m_nLowest = r->lowest;
}

void CDlgMixBeatWave::ResetDrag()
{
    // Does not repaint; the caller has to ask for an update.
    m_nDragX = m_nDragY = 0;
}

void CDlgMixBeatWave::SetLeadSelection(int lead)
{
    // Like SetLead of the spectrum view, this does not notify the page.
    m_nLead = lead;
    update();
}

std::vector<std::array<int, 2>> CDlgMixBeatWave::MenuCommands() const
{
    return {{ID_SAECG_BEAT_ZOOM_IN, 0}, {ID_SAECG_BEAT_ZOOM_OUT, 0}, {ID_SAECG_BEAT_RESET, 0},
            {ID_SAECG_BEAT_GRID, m_bGrid}, {ID_SAECG_BEAT_X, m_nLead == 1}, {ID_SAECG_BEAT_Y, m_nLead == 2},
            {ID_SAECG_BEAT_Z, m_nLead == 3}, {ID_SAECG_BEAT_ALL, m_nLead == 0}};
}

bool CDlgMixBeatWave::OnCommand(int command)
{
    switch (command) {
    case ID_SAECG_BEAT_ZOOM_IN:
        // Starting from the reset scale of 40, halving ends at 0.078125 and doubling at 320.
        if (m_dAmplitudeScale > 0.1)
            m_dAmplitudeScale *= 0.5;
        break;
    case ID_SAECG_BEAT_ZOOM_OUT:
        if (m_dAmplitudeScale < 320)
            m_dAmplitudeScale *= 2;
        break;
    case ID_SAECG_BEAT_RESET:
        m_dAmplitudeScale = 40.0;
        ResetDrag();
        break;
    case ID_SAECG_BEAT_GRID: m_bGrid = !m_bGrid; break;
    case ID_SAECG_BEAT_X:
    case ID_SAECG_BEAT_Y:
    case ID_SAECG_BEAT_Z: {
        const int lead = command - ID_SAECG_BEAT_X + 1;
        if (lead != m_nLead) {
            m_nLead = lead;
            // Only the choice of a single lead is reported to the page. Showing all three changes
            // this view alone.
            PostWindowMessage(Page(), WM_HOLTER_SAECG_LEAD, static_cast<uintptr_t>(lead), 1);
        }
        break;
    }
    case ID_SAECG_BEAT_ALL: m_nLead = 0; break;
    default: return false;
    }
    update();
    return true;
}

void CDlgMixBeatWave::Paint(DeviceContext* dc, const RECT& c)
{
    if (m_bGrid)
        DrawGrid(dc, c, 5 * m_dPerMMX, 5 * m_dPerMMY);
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 8, kSemibold));
    // Limits the lead to 0 to 3, so the text id stays within the four lead names.
    const unsigned leadText = IDS_LEAD_ALL + static_cast<unsigned>(std::clamp(m_nLead, 0, 3));
    TextLines(dc,
              {QString::asprintf("%.1f uV/Div", m_dAmplitudeScale * 5), QString::asprintf("%d ms/Div", m_nTimeScale * 5),
               Text(leadText)},
              c.left, c.top, c.left + 150, 20, DT_LEFT);
    dc->SelectFont(oldFont);

    // The mean of each beat is drawn 30 mm above the bottom edge. In a view lower than that the
    // difference is negative, and fabs brings it back to a positive coordinate.
    const double yb = std::fabs(c.bottom - 30 * m_dPerMMY);
    const int first = DragStart(m_nDragX, m_fPerSample);
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, kLeadColours[0]));
    for (int lead = 0; lead < 3; ++lead) {
        if (m_nLead != 0 && m_nLead != lead + 1)
            continue;
        const std::vector<int>& beat = m_beats[static_cast<size_t>(lead)];
        if (beat.empty() || m_fPerSample <= 0)
            continue;
        // The sum has 64 bits, so a long beat window cannot overflow it. The size is made signed
        // for the division, since an unsigned divisor would turn a negative sum into a huge
        // number.
        int64_t sum = 0;
        for (int v : beat)
            sum += v;
        const int mean = static_cast<int>(sum / static_cast<int64_t>(beat.size()));
        const auto y = [&](int i) {
            // Taking off the mean puts the three leads on one baseline. A value of 500 with a mean
            // of 100, at 4 pixels per millimetre and a scale of 40, lies 40 pixels above it.
            return static_cast<int>(yb - (beat[static_cast<size_t>(i)] - mean) * m_dPerMMY / m_dAmplitudeScale) + m_nDragY;
        };
        std::vector<POINT> points;
        for (int i = std::max(first, 0); i < static_cast<int>(beat.size()); ++i) {
            const int x = SampleX(c.left, i, first, m_fPerSample);
            if (x > c.right)
                break;
            points.push_back(POINT{x, y(i)});
        }
        dc->SelectPen(rhythm::Pen(PS_SOLID, kLeadColours[lead]));
        if (points.size() > 1)
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        // The QRS markers sit on the lead drawn (X when all three are).
        if (m_nLead == lead + 1 || (m_nLead == 0 && lead == 0))
            for (int s : {m_standard[1], m_standard[3]})
                if (s >= std::max(first, 0) && s < static_cast<int>(beat.size()))
                    Marker(dc, SampleX(c.left, s, first, m_fPerSample), y(s), 10, kGreen);
    }
    dc->SelectPen(oldPen);
}

void CDlgMixBeatWave::PrintView(DeviceContext* dc, int left, int top, int right, int bottom)
{
    PrintFrame(dc, left, top, right, bottom);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const double f = static_cast<double>(dpi) / 254 * 10;
    const int samplesPerMM = 10 * RateInUse() / 1000;
    const double perSample = samplesPerMM > 0 ? f / samplesPerMM : 0.0;
    const double perUV = f / m_dAmplitudeScale;
    // Raises all curves so that the lowest value touches the frame: with a lowest value of -200
    // and 0.5 pixels per uV the lift is 100, and -200 lands exactly on the bottom edge. Unlike
    // Paint, no mean is taken off.
    const double lift = std::fabs(m_nLowest * perUV);
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, kLeadColours[0]));
    // Prints all three leads, whatever is selected on screen.
    for (int lead = 0; lead < 3; ++lead) {
        const std::vector<int>& beat = m_beats[static_cast<size_t>(lead)];
        const auto y = [&](int i) {
            return std::clamp(static_cast<int>(bottom - beat[static_cast<size_t>(i)] * perUV - lift), top, bottom);
        };
        std::vector<POINT> points;
        for (int i = 0; i < static_cast<int>(beat.size()); ++i) {
            const int x = left + static_cast<int>(i * perSample);
            if (x > right)
                break;
            points.push_back(POINT{x, y(i)});
        }
        dc->SelectPen(rhythm::Pen(PS_SOLID, kLeadColours[lead]));
        if (points.size() > 1)
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        // The markers sit on the X curve only, as in the screen view with all leads shown.
        if (lead == 0)
            for (int s : {m_standard[1], m_standard[3]})
                if (s >= 0 && s < static_cast<int>(beat.size()))
                    Marker(dc, left + static_cast<int>(s * perSample), y(s), static_cast<int>(f * 5), kGreen, top,
                           bottom);
    }
    dc->SelectPen(oldPen);
}

// ---- X, Y and Z leads ----

namespace {
constexpr int kSaecgViewsLabelBand = 30;
constexpr int kFootStrip = 20;
// Serves both as the greatest distance from a click to a beat and as half the width of the
// selection box, so the box covers the area that picks the beat.
constexpr int kPickDistance = 25;
constexpr int kScrollBarHeight = 16;
}  // namespace

CDlgXYZLeadWave::CDlgXYZLeadWave() : CSaecgView(IDD_SAECG_LEAD_WAVE)
{
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    // Qt emits this signal when the slider position has moved but the value has not, so OnHScroll
    // can still read the old position from value().
    connect(m_scroll, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnHScroll(action, m_scroll->sliderPosition()); });
}

CDlgXYZLeadWave::~CDlgXYZLeadWave() = default;

int CDlgXYZLeadWave::WindowSeconds() const
{
    // Other recorder types get 0 seconds, which makes ScrollMaximum 0 and keeps the bar still.
    return m_nRecorderType == 0 || m_nRecorderType == 1 ? 300 : (m_nRecorderType == 2 ? 600 : 0);
}

void CDlgXYZLeadWave::OnInitDialog()
{
    m_nRecorderType = SaecgViewsRecorderType();
    // Recorder type 2 records at 1000 Hz; other types show the averaging window at the rate the
    // work data uses (the case's rate).
    m_nSampleRate = m_nRecorderType == 2 ? 1000 : std::max(CPatientManager::GetPatientInInstance()->GetSampleRate(), 1);
    // The type must already be known here, as it decides which rate applies.
    if (m_nRecorderType > 2 || m_nRecorderType < 0)
        m_nSampleRate = RateInUse();
    // The scale comes first, since the scroll range is worked out from its samples per pixel and
    // width. The columns are not loaded here but in Rewind.
    CalcScale();
    SetScrollRange();
    UpdateTimeText();
}

RECT CDlgXYZLeadWave::WaveClient() const
{
    // Leaves out the strip of the scroll bar; painting and the selection box both use this area.
    return RECT{0, 0, width(), std::max(height() - kScrollBarHeight, 0)};
}

void CDlgXYZLeadWave::resizeEvent(QResizeEvent* event)
{
    CSaecgView::resizeEvent(event);
    // Only the bar is moved. The stored width, scale and columns stay as they were until Rewind
    // runs.
    m_scroll->setGeometry(0, std::max(height() - kScrollBarHeight, 0), width(), kScrollBarHeight);
}

void CDlgXYZLeadWave::CalcScale()
{
    m_dPerMMX = CSaecgWorkData::Instance()->SizePerMMX();
    m_dPerMMY = CSaecgWorkData::Instance()->SizePerMMY();
    // With 1000 Hz, a speed of 25 mm per second and 4 pixels per millimetre, one pixel holds 10
    // samples. At least 1, because other code divides by it.
    if (m_dPerMMX > 0)
        m_nSamplesPerPixel =
            std::max(static_cast<int>(static_cast<float>(m_nSampleRate) / (m_nSpeed * static_cast<float>(m_dPerMMX))), 1);
    m_nWidth = WaveClient().right;
}

int CDlgXYZLeadWave::ScrollMaximum() const
{
    if (m_nSamplesPerPixel == 0 || m_nWidth == 0 || m_nSampleRate <= 0)
        return 0;
    // One scroll step is 0.2 seconds. For 300 seconds at 1000 Hz, with 1000 pixels of 10 samples
    // each, 290000 samples lie outside the view, which makes 1450 steps. A window that fits the
    // view gives 0.
    const int64_t samples = int64_t{WindowSeconds()} * m_nSampleRate - int64_t{m_nSamplesPerPixel} * m_nWidth;
    return std::max(static_cast<int>(static_cast<double>(samples) / (m_nSampleRate * 0.2)), 0);
}

int CDlgXYZLeadWave::ScrollPosition() const
{
    return m_scroll->value();
}

void CDlgXYZLeadWave::SetScrollRange()
{
    // Keeps the bar from emitting signals while its range and value are set by code.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, ScrollMaximum());
    m_scroll->setValue(0);
}

void CDlgXYZLeadWave::Rewind()
{
    // Goes back to the start of the window and rebuilds all that depends on it. The scale must
    // come before the range and the columns, which both use it.
    m_nViewStart = 0;
    m_bSelected = false;
    m_nClickX = 0;
    CalcScale();
    SetScrollRange();
    LoadColumns();
    UpdateTimeText();
    update();
}

void CDlgXYZLeadWave::LoadColumns()
{
    // Asks for one column per pixel of the stored width, beginning at m_nViewStart. Everything
    // else relies on this: a column index is also an x position in the view.
    CSaecgWorkData::Instance()->BuildLeadColumns(m_columns[0], m_columns[1], m_columns[2], &m_means[0], &m_means[1],
                                                 &m_means[2], m_nSamplesPerPixel, static_cast<unsigned>(m_nWidth),
                                                 static_cast<unsigned>(m_nViewStart));
}

void CDlgXYZLeadWave::UpdateTimeText()
{
    // A selected beat brings its own position. Otherwise the start of the view is used, with the
    // start of the averaging window added except for recorder type 2. For types other than 0, 1
    // and 2 the old text stays.
    const int position = m_bSelected ? m_selected.Position
                                     : m_nViewStart + (m_nRecorderType == 2 ? 0 : CSaecgWorkData::Instance()->WindowStart());
    if (m_nRecorderType == 0 || m_nRecorderType == 1) {
        CVelmoraDateTime begin;
        CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
        std::string text;
        CGlobe::Point2Time(text, begin, position, std::max(CPatientManager::GetPatientInInstance()->GetSampleRate(), 1),
                           "%H:%M:%S");
        m_strTime = QString::fromStdString(text);
    } else if (m_nRecorderType == 2) {
        // One sample is one millisecond: the time elapsed since the recording began.
        const int seconds = std::max(position, 0) / 1000;
        // Position 3725000 gives 3725 seconds, shown as 01:02:05.
        m_strTime = QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
}

void CDlgXYZLeadWave::OnHScroll(int action, int trackPosition)
{
    const int old = m_scroll->value();
    int position = old;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    // Arrow and page clicks both move by one step, in line with the page step of 1.
    case QAbstractSlider::SliderPageStepAdd: position = old + 1; break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub: position = old - 1; break;
    case QAbstractSlider::SliderMove: position = trackPosition; break;
    case QAbstractSlider::SliderToMinimum: position = m_scroll->minimum(); break;
    case QAbstractSlider::SliderToMaximum: position = m_scroll->maximum(); break;
    default: return;
    }
    position = std::clamp(position, m_scroll->minimum(), m_scroll->maximum());
    // At either end of the bar nothing has changed, so the selection and the columns are kept.
    if (position == old)
        return;
    // The start moves by the difference in steps: from position 3 to 5 at 1000 Hz it goes 400
    // samples on. As it is never worked out from the position alone, start and bar must always
    // change together.
    m_nViewStart = std::max(m_nViewStart + static_cast<int>(m_nSampleRate * (position - old) * 0.2), 0);
    // The selection box is held in pixels of the old view and would mark the wrong place after
    // scrolling.
    m_bSelected = false;
    LoadColumns();
    UpdateTimeText();
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(position);
    // Once this handler returns, Qt sets the value from the slider position, so that must hold the
    // limited position too.
    m_scroll->setSliderPosition(position);
    update();
}

void CDlgXYZLeadWave::OnLeftClick(const QPoint& at)
{
    SelectAt(at.x(), at.y());
}

void CDlgXYZLeadWave::SelectAt(int x, int y)
{
    // The click is stored before the check, because PrintPage takes its start from it.
    m_nClickX = x;
    m_nClickY = y;
    const std::vector<SSAECGWave>& columns = m_columns[0];
    const int count = static_cast<int>(columns.size());
    if (x >= count || x < 0)
        return;  // beyond the columns: the selection stays
    // Looks for the nearest column with a beat mark on each side, in the X columns only.
    int left = -1, right = -1;
    for (int i = x; i >= 0; --i)
        if (columns[static_cast<size_t>(i)].BeatMark != 0) {
            left = i;
            break;
        }
    for (int i = x; i < count; ++i)
        if (columns[static_cast<size_t>(i)].BeatMark != 0) {
            right = i;
            break;
        }
    // The nearer beat wins: for a click at 100 with beats at 90 and 112 it is 90. At equal
    // distance the right one is taken.
    int beat = right;
    if (left >= 0 && (right < 0 || x - left < right - x))
        beat = left;
    if (beat < 0 || std::abs(beat - x) > kPickDistance) {
        m_bSelected = false;
    } else {
        // Moves the stored click onto the beat, so that a print starts at the beat and not at the
        // pixel clicked.
        m_nClickX = beat;
        m_selected = columns[static_cast<size_t>(beat)];
        m_bSelected = true;
        const RECT c = WaveClient();
        m_selection = RECT{beat - kPickDistance, c.top + kSaecgViewsLabelBand, beat + kPickDistance, c.bottom};
    }
    UpdateTimeText();
    update();
}

std::vector<std::array<int, 2>> CDlgXYZLeadWave::MenuCommands() const
{
    // With nothing selected the list is empty, and the base class then opens no menu.
    if (!m_bSelected)
        return {};
    return {{ID_SAECG_INCLUDE, 0}, {ID_SAECG_EXCLUDE, 0}, {ID_SAECG_PREVIEW, 0}};
}

QString CDlgXYZLeadWave::MenuText(int position, int) const
{
    // The texts count up from ID_SAECG_INCLUDE, so the list in MenuCommands must keep this order.
    return Text(static_cast<unsigned>(ID_SAECG_INCLUDE + position));
}

bool CDlgXYZLeadWave::OnCommand(int command)
{
    switch (command) {
    case ID_SAECG_INCLUDE:
        // Acts only if the state really changes. m_selected is a copy, so its flag is set along
        // with the work data; otherwise the same beat could be included twice in a row.
        if (m_bSelected && m_selected.Accepted == 0) {
            CSaecgWorkData::Instance()->IncludeBeat(m_selected.Position);
            m_selected.Accepted = 1;
        }
        break;
    case ID_SAECG_EXCLUDE:
        if (m_bSelected && m_selected.Accepted == 1) {
            CSaecgWorkData::Instance()->ExcludeBeat(m_selected.Position);
            m_selected.Accepted = 0;
        }
        break;
    // The page does the preview; this view needs no repaint for it.
    case ID_SAECG_PREVIEW: SendWindowMessage(Page(), WM_HOLTER_PRINT_PREVIEW, 0, 0); return true;
    default: return false;
    }
    update();
    return true;
}

void CDlgXYZLeadWave::Paint(DeviceContext* dc, const RECT& client)
{
    // The passed rectangle includes the scroll bar, so the smaller wave area is used instead.
    const RECT c = WaveClient();
    (void)client;
    const int rate = std::max(m_nSampleRate, 1);
    const std::vector<SSAECGWave>& xs = m_columns[0];
    // Label band: template, RR and heart rate of every beat.
    LogFont big = rhythm::PointFont(*dc, 10);
    LogFont small = rhythm::PointFont(*dc, 7);
    const LogFont oldFont = dc->SelectFont(big);
    for (size_t i = 0; i < xs.size(); ++i) {
        const SSAECGWave& col = xs[i];
        if (col.BeatMark == 0)
            continue;
        const int x = c.left + static_cast<int>(i);
        dc->SelectFont(big);
        RECT name{x - 10, c.top, x + 10, c.top + kSaecgViewsLabelBand / 2};
        dc->DrawText(QString::fromStdString(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(col.Template))),
                     name, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc->SelectFont(small);
        // An RR of 200 samples at 250 Hz is 800 ms, or 75 beats a minute. The product is taken in
        // 64 bits so that it cannot overflow.
        const int ms = static_cast<int>(int64_t{col.RR} * 1000 / rate);
        // The interval ends at this beat, so both numbers are centred over the stretch that leads
        // up to it.
        const int from = x - col.RR / std::max(m_nSamplesPerPixel, 1);
        RECT upper{from, c.top, x, c.top + kSaecgViewsLabelBand / 2};
        RECT lower{from, c.top + kSaecgViewsLabelBand / 2, x, c.top + kSaecgViewsLabelBand};
        dc->DrawText(QString::number(ms), upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // An interval of 0 ms shows a rate of 0 instead of dividing by zero.
        dc->DrawText(QString::number(ms != 0 ? 60000 / ms : 0), lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Millimetre grid under the band.
    if (m_dPerMMX > 0 && m_dPerMMY > 0) {
        const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, kGridMinor));
        int k = 0;
        for (double x = c.left; x < c.right; x += m_dPerMMX, ++k) {
            // Every fifth line is in the stronger colour, marking 5 mm.
            dc->SelectPen(rhythm::Pen(PS_SOLID, k % 5 == 0 ? kGridMajor : kGridMinor));
            dc->MoveTo(static_cast<int>(x), c.top + kSaecgViewsLabelBand);
            dc->LineTo(static_cast<int>(x), c.bottom);
        }
        k = 0;
        for (double y = c.top + kSaecgViewsLabelBand; y < c.bottom; y += m_dPerMMY, ++k) {
            dc->SelectPen(rhythm::Pen(PS_SOLID, k % 5 == 0 ? kGridMajor : kGridMinor));
            dc->MoveTo(c.left, static_cast<int>(y));
            dc->LineTo(c.right, static_cast<int>(y));
        }
        dc->SelectPen(old);
    }
    if (m_bSelected) {
        const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 3, kGreen});
        // The empty brush leaves the grid inside the box visible.
        const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
        dc->Rectangle(m_selection.left, m_selection.top, m_selection.right, m_selection.bottom);
        dc->SelectBrush(oldBrush);
        dc->SelectPen(old);
    }
    dc->SelectFont(small);
    RECT foot{c.left + 20, c.bottom - kFootStrip, c.right, c.bottom};
    dc->DrawText(m_strTime, foot, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(Text(IDS_LEAD_FOOT), foot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // The three traces, one band each.
    const int top = c.top + kSaecgViewsLabelBand, bottom = c.bottom - kFootStrip;
    const int band = (bottom - top) / 3;
    static const QString kLetters[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    std::vector<POINT> points;
    for (int lead = 0; lead < 3; ++lead) {
        const int bandTop = top + lead * band;
        const int middle = bandTop + band / 2;
        dc->SelectFont(rhythm::PointFont(*dc, 14));
        RECT letter{c.left + 20, middle - 10, c.left + 40, middle + 10};
        dc->DrawText(kLetters[lead], letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        // The values are taken as pixel heights: each is set against the mean of its lead, and a
        // larger value is drawn higher.
        const std::vector<SSAECGWave>& cols = m_columns[static_cast<size_t>(lead)];
        points.clear();
        for (size_t i = 0; i < cols.size(); ++i)
            points.push_back(POINT{c.left + static_cast<int>(i), middle + m_means[static_cast<size_t>(lead)] - cols[i].Value});
        const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kBlack));
        if (points.size() > 1)
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        dc->SelectPen(old);
        // The letters for accepted (A) and rejected (R) beats are written in the X band only,
        // since the beat marks are read from its columns.
        if (lead != 0)
            continue;
        dc->SelectFont(rhythm::PointFont(*dc, 12));
        for (size_t i = 1; i < cols.size(); ++i) {
            if (cols[i].BeatMark == 0)
                continue;
            const int x = c.left + static_cast<int>(i);
            RECT mark{x - 10, bandTop + 10, x + 10, bandTop + 30};
            dc->DrawText(cols[i].Accepted != 0 ? QStringLiteral("A") : QStringLiteral("R"), mark,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    }
    dc->SelectFont(oldFont);
}

void CDlgXYZLeadWave::PrintPage(DeviceContext* dc, CPrintInfo* info, RECT& band)
{
    // Ten seconds of samples for each lead.
    const int count = 10 * std::max(m_nSampleRate, 1);
    std::vector<SSAECGWave> x(static_cast<size_t>(count)), y(static_cast<size_t>(count)), z(static_cast<size_t>(count));
    int maxima[3] = {}, minima[3] = {};
    int filled = count;
    // Turns the clicked column into a sample: column 300 with 10 samples per pixel and a view
    // start of 5000 gives 8000.
    const int start = m_nClickX * m_nSamplesPerPixel + m_nViewStart;
    // A start beyond the loaded samples leaves the strips flat at their full length.
    if (CSaecgWorkData::Instance()->GetPrintWaves(x.data(), y.data(), z.data(), maxima, minima, &filled,
                                                  static_cast<unsigned>(std::max(start, 0))) !=
        CSaecgWorkData::kPrintWavesFilled)
        filled = count;
    // The minima go before the maxima here, the reverse of the order in GetPrintWaves.
    CPrintManager::GetInstance()->PrintSAECGReport(dc, info, band, x.data(), y.data(), z.data(), filled, minima,
                                                   maxima);
}
