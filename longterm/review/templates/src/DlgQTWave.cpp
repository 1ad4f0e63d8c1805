/*
 * Draws one day of per-minute QT figures as three curves (maximum, mean, minimum) over a time
 * axis, and lets the user pick a minute. OnSize derives the pixel scales and has LoadPoints turn
 * the minute records into pixel heights; PaintTo then draws from those heights for both the screen
 * and Render. A change of axis limits therefore shows in the curves only after OnSize has run
 * again. A left click turns x back into a minute and posts it to the parent, while
 * SetSelectedMinute moves the cursor without posting. Printing goes through a print frame, and
 * WM_HOLTER_PRINT_PAGE is answered in OnWindowMessage.
 */
#include <HolterTemplates/DlgQTWave.h>

#include <HolterTemplates/DlgQTResultList.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterTemplates/QtData.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using holter_ui::Text;

namespace {

constexpr unsigned IDS_QT_TITLE = 21517;
constexpr unsigned IDS_QT_NAME_FIRST = 21513;  // 21513 QT, 21514 QTc, 21515 QT dispersion
constexpr int kQTWaveMinutesPerDay = 1440;
const QString kQTWaveFace = holterwidgets::ReviewFace();
constexpr COLORREF kThemePageColour = RGB(238, 246, 252);
constexpr COLORREF kQTWaveAxisColour = RGB(0, 40, 99);
constexpr COLORREF kQTWaveGridColour = RGB(180, 180, 180);
constexpr COLORREF kTipColour = RGB(81, 218, 88);
constexpr COLORREF kMaxColour = RGB(255, 0, 0);
constexpr COLORREF kMeanColour = RGB(0, 255, 0);
constexpr COLORREF kMinColour = RGB(100, 130, 190);
constexpr COLORREF kQTWaveWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kTipWidth = 190;
constexpr int kTipHeight = 20;

// The height follows the vertical resolution of the context passed in, so the same point size
// suits both the screen and an image.
LogFont PointFont(const DeviceContext& dc, double points)
{
    LogFont font;
    font.Height = FontHeightForPoints(points, dc.GetDeviceCaps(LOGPIXELSY));
    font.Weight = FW_SEMIBOLD;
    font.Face = kQTWaveFace;
    return font;
}

LogPen Pen(int style, COLORREF colour) { return LogPen{style, 1, colour}; }

QString BeginTimePlus(int64_t ms, const char* format)
{
    CVelmoraDateTime time;
    CPatientManager::GetPatientInInstance()->GetBeginTime(time);
    time.AddMilliSecond(ms);
    return QString::fromStdString(time.Format(format, nullptr));
}

// Fetched anew for each use instead of being kept in a member; both callers test the pointer for
// null before reading.
CHolterVectorData<SHRInfo>* Minutes() { return ViewDataOrEngine(QtData()->ViewData())->GetMinHRInfo(); }

}  // namespace

CDlgQTWave::CDlgQTWave(QWidget* parent) : CVelmoraBaseWnd(IDD_QT_WAVE, parent), m_bkColour(kThemePageColour)
{
    SetBKColor(m_bkColour);
    // Qt no longer erases the background before a paint, so PaintTo has to cover the whole client
    // area itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgQTWave::~CDlgQTWave() = default;

bool CDlgQTWave::Create(unsigned, QWidget* parent)
{
    // QWidget::setParent hides the widget, so the caller has to show it after Create.
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// Runs inside Create, so m_nKind must be set before that. Only the KIND_QTD axis is replaced here;
// the other kinds keep the limits the members already hold.
void CDlgQTWave::OnInitDialog()
{
    if (m_nKind == KIND_QTD) {
        m_nAxisMin = 0;
        m_nAxisMax = 400;
        m_nAxisStep = 50;
    }
}

void CDlgQTWave::SetBackGroundColor(COLORREF colour)
{
    m_bkColour = colour;
    SetBKColor(colour);
}

QString CDlgQTWave::GetSeriesName() const
{
    // Clamping keeps the text id inside the three names: kind 2 gives 21513 + 1 = 21514, and kind
    // 0 falls back to 21513.
    const int kind = std::clamp(m_nKind, 1, 3);
    return Text(IDS_QT_NAME_FIRST + static_cast<unsigned>(kind - 1));
}

// Picks the three figures of one kind out of a minute record. Any kind other than KIND_QTC and
// KIND_QTD yields the plain QT figures.
void CDlgQTWave::ValuesOf(const SHRInfo& m, int kind, int& maximum, int& mean, int& minimum)
{
    switch (kind) {
    case KIND_QTC:
        maximum = m.MaxQTc, mean = m.MeanQTc, minimum = m.MinQTc;
        break;
    case KIND_QTD:
        maximum = m.MaxQTd, mean = m.MeanQTd, minimum = m.MinQTd;
        break;
    default:
        maximum = m.MaxQT, mean = m.MeanQT, minimum = m.MinQT;
        break;
    }
}

// Fills m_points with three entries per minute in the order maximum, mean, minimum, which
// DrawCurves relies on when it indexes them. With no data the vector stays empty and no curve is
// drawn.
void CDlgQTWave::LoadPoints()
{
    m_points.clear();
    CHolterVectorData<SHRInfo>* minutes = Minutes();
    if (minutes == nullptr || minutes->IsEmpty())
        return;
    const int count = minutes->GetSize();
    m_points.reserve(static_cast<size_t>(count) * 3);
    // Pixels above the plot bottom, not a y coordinate. With an axis from 0 and 1.0 pixel per ms,
    // a value of 350 becomes 350; DrawCurves later subtracts that from m_nPlotBottom.
    const auto height = [this](int value) {
        return static_cast<int>(static_cast<float>(value - m_nAxisMin) * m_fPixelsPerMs);
    };
    for (int i = 0; i < count; ++i) {
        SHRInfo* m = nullptr;
        int maximum = 0, mean = 0, minimum = 0;
        // An unreadable minute still pushes three entries, made from zeros, so that entry i * 3
        // keeps belonging to minute i.
        if (minutes->GetAt(i, nullptr, &m) && m != nullptr)
            ValuesOf(*m, m_nKind, maximum, mean, minimum);
        m_points.push_back(height(maximum));
        m_points.push_back(height(mean));
        m_points.push_back(height(minimum));
    }
}

// Places the cursor from a minute, the reverse of OnLButtonDown. At 0.5 pixels per minute, minute
// 720 lands at 31 + 360 = 391. It needs the scale that OnSize sets.
void CDlgQTWave::SetSelectedMinute(int minute)
{
    m_nSelMinute = minute;
    m_nCursorX = m_nOriginX + static_cast<int>(static_cast<float>(minute) * m_fPixelsPerMinute);
    update();
}

// ---- size ----

void CDlgQTWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    OnSize();
}

void CDlgQTWave::OnSize()
{
    // One pixel above the bottom of PlotRect, so a curve at the axis minimum does not cover the
    // axis line. m_nOriginX is likewise one pixel right of the plot's left edge.
    m_nPlotBottom = m_bShowTimeAxis ? height() - 21 : height() - 1;
    m_nOriginX = 31;
    const int span = m_nAxisMax - m_nAxisMin;
    // A height of 441 with the time axis shown gives a bottom of 420, and 400 pixels over a span
    // of 400 make 1.0 pixel per ms. A zero span gives scale 0 instead of a division by zero, and
    // fabs keeps the scale from going negative when the widget is very low.
    m_fPixelsPerMs = span != 0 ? std::fabs(static_cast<float>(m_nPlotBottom - 20) / static_cast<float>(span)) : 0.0f;
    // The width stands for a full day however long the recording is. 35 pixels are the 31 before
    // the origin plus the 4 right of the plot, so a width of 1475 gives exactly one pixel per
    // minute.
    m_fPixelsPerMinute = static_cast<float>(width() - 35) / static_cast<float>(kQTWaveMinutesPerDay);
    // Must follow the scale above, because the stored heights already contain it.
    LoadPoints();
    update();
}

// ---- painting ----

RECT CDlgQTWave::PlotRect() const
{
    // The margins hold the value labels on the left, the title on top and, if shown, the time
    // labels below. OnSize uses matching numbers, so change both together.
    return RECT{30, 20, width() - 4, m_bShowTimeAxis ? height() - 20 : height()};
}

void CDlgQTWave::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    DeviceContext screen(this);
    // Drawing into memory and copying once keeps the half-drawn stages off the screen.
    std::unique_ptr<DeviceContext> memory = DeviceContext::CreateMemory(&screen, width(), height());
    PaintTo(memory.get());
    screen.BitBlt(0, 0, width(), height(), *memory, 0, 0);
}

QImage CDlgQTWave::Render()
{
    // A QImage with a zero side is null and cannot be painted on, hence the minimum of one pixel.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    {
        // The inner scope ends the context, and with it the painting, before the image is handed
        // out.
        DeviceContext dc(&image);
        PaintTo(&dc);
    }
    return image;
}

void CDlgQTWave::PaintTo(CDC* dc)
{
    const RECT client{0, 0, width(), height()};
    dc->FillSolidRect(client, m_bkColour);
    const LogFont big = PointFont(*dc, 10);
    const LogFont small = PointFont(*dc, 8);
    const LogFont old = dc->SelectFont(small);
    const COLORREF oldText = dc->SetTextColor(kBlack);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(0, 0, Text(IDS_QT_TITLE));

    // The order matters: DrawAxes fills the plot white and would wipe out anything drawn earlier,
    // and the tip comes last so that the curves do not run over it.
    const RECT plot = PlotRect();
    DrawAxes(dc, plot);
    DrawCursor(dc, plot);
    DrawGrid(dc, plot);
    DrawCurves(dc, plot);
    dc->SelectFont(big);
    DrawCursorTip(dc, plot);

    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectFont(old);
}

// Gives the x positions shared by the time labels and the vertical grid lines, which keeps the two
// aligned. The first tick lies one step in from the left edge, and ticks stop 5 pixels before the
// right edge.
std::vector<int> CDlgQTWave::HourTicks(RECT plot) const
{
    std::vector<int> ticks;
    // A step of zero would never reach the right edge, so the loop below is entered only with a
    // positive one.
    const float step = static_cast<float>(m_nMinutesPerTick) * m_fPixelsPerMinute;
    if (step <= 0)
        return ticks;
    // The sum stays a float and is cut to an integer only for each position, so rounding does not
    // build up. With a step of 31.8 and left edge 30 the ticks fall at 61, 93 and 125.
    float sum = step;
    for (int x = plot.left + static_cast<int>(sum); x <= plot.right - 5; sum += step, x = plot.left + static_cast<int>(sum))
        ticks.push_back(x);
    return ticks;
}

void CDlgQTWave::DrawAxes(CDC* dc, RECT plot)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kQTWaveAxisColour));
    const COLORREF oldText = dc->SetTextColor(kQTWaveAxisColour);
    dc->FillSolidRect(plot, kQTWaveWhite);
    dc->MoveTo(plot.left, plot.bottom);
    dc->LineTo(plot.right, plot.bottom);
    dc->MoveTo(plot.left, plot.bottom);
    dc->LineTo(plot.left, plot.top);

    const std::vector<int> ticks = HourTicks(plot);
    for (size_t k = 0; k < ticks.size(); ++k) {
        const int x = ticks[k];
        dc->MoveTo(x, plot.bottom);
        dc->LineTo(x, plot.bottom + 3);
        RECT box{x - 20, plot.bottom + 3, x + 20, plot.bottom + 20};
        // Tick 0 is already one step after the start, hence k + 1: at 60 minutes per tick it
        // stands for 3600000 ms.
        const int64_t ms = static_cast<int64_t>(k + 1) * m_nMinutesPerTick * 60000;
        dc->DrawText(BeginTimePlus(ms, "%H:%M"), box, DT_CENTER | DT_SINGLELINE);
    }

    const float step = static_cast<float>(m_nAxisStep) * m_fPixelsPerMs;
    if (step > 0) {
        float sum = 0;
        // Labels climb from the axis minimum until less than 5 pixels remain to the top. With plot
        // bottom 421, top 20 and 50 pixels per step, 350 is drawn at y 71, while 400 would be at y
        // 21 and is left out.
        for (int value = m_nAxisMin;; value += m_nAxisStep, sum += step) {
            const int y = plot.bottom - static_cast<int>(sum);
            if (y - plot.top < 5)
                break;
            dc->MoveTo(plot.left, y);
            dc->LineTo(plot.left - 3, y);
            RECT box{plot.left - 30, y - 10, plot.left - 3, y + 10};
            dc->DrawText(QString::asprintf("%d", value), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc->SetTextColor(oldText);
    dc->SelectPen(oldPen);
}

void CDlgQTWave::DrawCursor(CDC* dc, RECT plot)
{
    // A negative x means that no cursor has been placed.
    if (m_nCursorX < 0)
        return;
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kBlack));
    dc->MoveTo(m_nCursorX, plot.top);
    dc->LineTo(m_nCursorX, plot.bottom);
    dc->SelectPen(oldPen);
}

void CDlgQTWave::DrawGrid(CDC* dc, RECT plot)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_DOT, kQTWaveGridColour));
    for (const int x : HourTicks(plot)) {
        dc->MoveTo(x, plot.bottom);
        dc->LineTo(x, plot.top);
    }
    const float step = static_cast<float>(m_nAxisStep) * m_fPixelsPerMs;
    if (step > 0) {
        // Starts one step up, since the axis line already marks the bottom; the 5 pixel limit
        // matches the one for the value labels.
        float sum = step;
        for (int y = plot.bottom - static_cast<int>(sum); y - plot.top >= 5;
             sum += step, y = plot.bottom - static_cast<int>(sum)) {
            dc->MoveTo(plot.left, y);
            dc->LineTo(plot.right, y);
        }
    }
    dc->SelectPen(oldPen);

    LogFont name = PointFont(*dc, 12);
    const LogFont old = dc->SelectFont(name);
    const COLORREF oldText = dc->SetTextColor(kBlack);
    RECT box{plot.left, plot.top, plot.right, plot.top + 30};
    dc->DrawText(GetSeriesName(), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldText);
    dc->SelectFont(old);
}

// Joins neighbouring minutes with straight lines, one pass per series. The pieces start at
// plot.left + 1, which equals m_nOriginX, so the curves line up with the cursor.
void CDlgQTWave::DrawCurves(CDC* dc, RECT plot)
{
    const int count = PointCount();
    if (count < 1)
        return;
    const int bottom = m_nPlotBottom;
    // Same order as the entries LoadPoints stores: the mean of minute 2 is entry 2 * 3 + 1 = 7.
    const COLORREF colours[3] = {kMaxColour, kMeanColour, kMinColour};
    for (int series = 0; series < 3; ++series) {
        const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, colours[series]));
        float sum = 0;
        int x = plot.left + 1;
        // A number of minutes gives one line fewer, so a single minute draws nothing.
        for (int i = 0; i + 1 < count; ++i) {
            sum += m_fPixelsPerMinute;
            const int next = plot.left + 1 + static_cast<int>(sum);
            dc->MoveTo(x, bottom - m_points[static_cast<size_t>(i) * 3 + static_cast<size_t>(series)]);
            dc->LineTo(next, bottom - m_points[static_cast<size_t>(i + 1) * 3 + static_cast<size_t>(series)]);
            x = next;
        }
        dc->SelectPen(oldPen);
    }
}

// Reads the record again because m_points holds pixels rather than milliseconds. The minute is
// checked against the current data too, since that may have changed size after the points were
// loaded.
void CDlgQTWave::DrawCursorTip(CDC* dc, RECT plot)
{
    if (m_nSelMinute < 0 || m_nSelMinute >= PointCount())
        return;
    CHolterVectorData<SHRInfo>* minutes = Minutes();
    SHRInfo* m = nullptr;
    if (minutes == nullptr || m_nSelMinute >= minutes->GetSize() || !minutes->GetAt(m_nSelMinute, nullptr, &m) ||
        m == nullptr)
        return;
    int maximum = 0, mean = 0, minimum = 0;
    ValuesOf(*m, m_nKind, maximum, mean, minimum);
    // The box ends at the cursor and moves to the plot's left edge when it would stick out: a
    // cursor at 150 gives a left side of -40, so the box becomes 30 to 220.
    RECT box{m_nCursorX - kTipWidth, plot.top, m_nCursorX, plot.top + kTipHeight};
    if (box.left < plot.left)
        box = RECT{plot.left, plot.top, plot.left + kTipWidth, plot.top + kTipHeight};
    dc->FillSolidRect(box, kTipColour);
    // Mean first, then maximum and minimum in brackets, for instance "08:30 400(420/380)" after
    // the series name.
    const QString text = GetSeriesName() + QStringLiteral(" ") +
                         BeginTimePlus(static_cast<int64_t>(m_nSelMinute) * 60000, "%H:%M") +
                         QString::asprintf(" %d(%d/%d)", mean, maximum, minimum);
    const COLORREF oldText = dc->SetTextColor(kBlack);
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldText);
}

// ---- mouse and commands ----

void CDlgQTWave::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
    CVelmoraBaseWnd::mousePressEvent(event);
}

// Clicks on the label margin are ignored, and the scale test protects the division below.
void CDlgQTWave::OnLButtonDown(QPoint point)
{
    if (point.x() < 32 || m_fPixelsPerMinute <= 0)
        return;
    m_nCursorX = point.x();
    m_nClickY = point.y();
    // At 0.5 pixels per minute x 391 gives (391 - 31) / 0.5 = 720. The minute may lie past the
    // last record; the cursor line is then drawn without a tip.
    m_nSelMinute = static_cast<int>(static_cast<float>(point.x() - m_nOriginX) / m_fPixelsPerMinute);
    if (QWidget* page = parentWidget())
        PostWindowMessage(page, holter_review::WM_HOLTER_QT_SELECT, static_cast<uintptr_t>(m_nKind), m_nSelMinute);
    update();
}

void CDlgQTWave::OnRButtonDown(QPoint point)
{
    // Menu 22004: one item per command, relabelled with the command's own text.
    KitMenu menu;
    std::vector<MenuItem> items;
    for (const unsigned id : {ID_QT_HOUR_TABLE, ID_QT_PRINT}) {
        MenuItem item;
        item.id = static_cast<int>(id);
        item.text = Text(id);
        items.push_back(item);
    }
    menu.SetItems(std::move(items));
    // With the return-command flag the chosen id comes back as the result, and 0 means the menu
    // was dismissed.
    const int chosen = menu.TrackPopupMenu(mapToGlobal(point), nullptr, TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

void CDlgQTWave::OnCommand(unsigned id)
{
    if (id == ID_QT_HOUR_TABLE)
        OpenHourTable();
    else if (id == ID_QT_PRINT)
        OpenPrintPreview();
}

void CDlgQTWave::OpenHourTable()
{
    CDlgQTResultList table(this);
    table.DoModal();
}

void CDlgQTWave::OpenPrintPreview()
{
    // The frame deletes itself once its window is destroyed.
    auto* frame = new CPrintFrame;
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

// For a print page wParam carries the device context and lParam the print info, both as pointers.
// The message counts as handled even when the factory returns no report.
bool CDlgQTWave::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_PRINT_PAGE) {
        result = 0;
        if (CHolterReportInterface* report = CHolterReportFactory::GetInstance(EPrintType(0)))
            report->PrintQTReport(reinterpret_cast<DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
