/*
 * Draws pairs of successive RR intervals as a scatter plot and lets the user mark points with a
 * rectangle or a lasso. A load fills m_dataPoints from the HRV data manager, and ProjectPoints
 * derives m_screenPoints from it, with the same length and order, for drawing and hit testing.
 * RenderPlot keeps the finished picture in m_fullPlot, and methods that change the view drop that
 * image and ask for a repaint. In panel mode a finished drag is reported to the parent, and its
 * beats may then be taken, relabelled or deleted; otherwise a menu offers beat class and scale.
 */
#include <HolterRhythm/DlgLorenzRRPoint.h>

#include "RhythmDrawing.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <HolterPageParts/LorenzPlotContext.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <map>

using namespace platform::ui;
using rhythm::Text;

namespace {

// Texts.
constexpr unsigned IDS_KIND_TITLE[] = {43505, 43506, 43507, 43508, 0, 43509, 43510, 43511, 43512};  // kinds -1..7
constexpr unsigned IDS_LORENZRRPOINT_PERIOD_DAY = 43530;
constexpr unsigned IDS_LORENZRRPOINT_PERIOD_NIGHT = 43531;
constexpr unsigned IDS_MENU_CLASS = 44011;
constexpr unsigned IDS_MENU_SCALE = 44012;
constexpr unsigned IDS_USER_TEMPLATES_A = 342;
constexpr unsigned IDS_USER_TEMPLATES_B = 340;
constexpr unsigned IDS_DELETE_BEATS = 39050;
constexpr unsigned IDS_SAME_CLASS = 18538;
constexpr unsigned IDS_SAME_CLASS_CAPTION = 18529;

// Margins of the plot inside the client area.
constexpr int kLorenzRRPointLeft = 35, kLorenzRRPointTop = 25, kLorenzRRPointRight = 30, kLorenzRRPointBottom = 25;

// The number of built-in templates offered in the relabel menu, numbered from 0.
constexpr int kStandardTemplates = 18;
// Size of the colour table in DrawPoints. A beat's TemplateType is checked against it before it is
// used as an index.
constexpr int kTemplateTypes = 119;

// The lasso cursor: a loop with a trailing cord, its hot spot at the cord's end.
const QCursor& LassoCursor()
{
    // Built on first use and then shared. A QPixmap needs the running GUI application, so this
    // must not become a global that is constructed before it exists.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wide white stroke goes down first and the thin black one on top, which leaves a
        // white rim that keeps the cursor visible on dark ground.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.4}}) {
            painter.setPen(QPen(colour, width));
            painter.drawEllipse(QRectF(9, 3, 20, 12));
            QPainterPath cord(QPointF(13, 14));
            cord.cubicTo(QPointF(9, 20), QPointF(4, 20), QPointF(3, 29));
            painter.drawPath(cord);
        }
        painter.end();
        return QCursor(pixmap, 3, 29);
    }();
    return cursor;
}

// A cross of 5 x 5 pixels: a horizontal and a vertical 1-pixel line through the point, two
// pixels each way.
void DrawCross(DeviceContext* dc, const SRRPeriod& s, COLORREF colour)
{
    // The right and bottom edges of a RECT are exclusive, so for x = 100 the bar runs from 98 to
    // 102, five pixels.
    dc->FillSolidRect(RECT{s.x - 2, s.y, s.x + 3, s.y + 1}, colour);
    dc->FillSolidRect(RECT{s.x, s.y - 2, s.x + 1, s.y + 3}, colour);
}

}  // namespace

CDlgLorenzRRPoint::CDlgLorenzRRPoint() : CVelmoraBaseWnd(IDD_LORENZ_RR_POINT, nullptr)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDefaultView();
}

CDlgLorenzRRPoint::~CDlgLorenzRRPoint() = default;

// Works once per object: a second call returns false. The parent is set before OnInitDialog
// because loading already sends it the point count. setParent also hides the widget in Qt, so
// showing it is left to the caller.
bool CDlgLorenzRRPoint::Create(QWidget* parent)
{
    if (m_bCreated)
        return false;
    setParent(parent);
    OnInitDialog();
    return true;
}

int CDlgLorenzRRPoint::OnInitDialog()
{
    // Repeats the constructor's call because the size, kind or panel mode may have changed since.
    // The scale has to be ready before LoadPoints, which projects with it.
    SetDefaultView();
    m_bCreated = true;
    LoadPoints();
    m_strTitle = MakeTitle();
    // Remembered so that resizeEvent can tell a real change from an event that repeats this size.
    m_nLastWidth = width();
    m_nLastHeight = height();
    m_bLoaded = true;
    return 1;
}

void CDlgLorenzRRPoint::DestroyWindow()
{
    // Just hides the window; the points and m_bCreated stay, so it comes back by being shown, not
    // through Create.
    setCursor(Qt::ArrowCursor);
    hide();
}

RECT CDlgLorenzRRPoint::PlotRect() const
{
    return RECT{kLorenzRRPointLeft, kLorenzRRPointTop, width() - kLorenzRRPointRight, height() - kLorenzRRPointBottom};
}

void CDlgLorenzRRPoint::SetDefaultView()
{
    // Differences can be negative, so their axes are centred on zero with -1000 to 1000. Plain
    // intervals run from 0 to 2000. Either way a tick of 200 gives ten intervals.
    const bool difference = !m_bPanelMode && IsDifferenceKind(m_nKind);
    m_nXMin = m_nYMin = difference ? -1000 : 0;
    m_nXMax = m_nYMax = difference ? 1000 : 2000;
    m_nXTick = m_nYTick = 200;
    CalcScale();
}

// Pixels per millisecond on each axis. The 65 and 50 are the sums of the plot margins, 35 + 30 and
// 25 + 25, and must follow any change to those constants. A window 465 pixels wide with a range of
// 2000 gives 400 / 2000 = 0.2. An empty range keeps the former scale, which avoids a division by
// zero.
void CDlgLorenzRRPoint::CalcScale()
{
    if (m_nXMax != m_nXMin)
        m_fXScale = static_cast<float>(width() - 65) / static_cast<float>(m_nXMax - m_nXMin);
    if (m_nYMax != m_nYMin)
        m_fYScale = static_cast<float>(height() - 50) / static_cast<float>(m_nYMax - m_nYMin);
}

void CDlgLorenzRRPoint::DropFullImage()
{
    // A null image is the signal for paintEvent to render again.
    m_fullPlot = QImage();
}

void CDlgLorenzRRPoint::SendToParent(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Without a parent the message is dropped. Some callers pass addresses of local variables, so
    // the receiver has to finish with them before the call returns.
    if (QWidget* parent = parentWidget())
        SendWindowMessage(parent, message, wParam, lParam);
}

// Switches to another kind of points. Before creation the kind is just stored, and OnInitDialog
// loads it later. Once created, the view is reset first, because the axis range depends on the
// kind and the load projects with the new scale; this also discards a range chosen from the menu.
// `force` reloads even when the kind stays the same.
void CDlgLorenzRRPoint::SetTemplate(int kind, bool force)
{
    if (kind == m_nKind && !force)
        return;
    m_nKind = kind;
    if (!m_bCreated)
        return;
    SetDefaultView();
    LoadPoints();
    m_strTitle = MakeTitle();
    DropFullImage();
    update();
}

void CDlgLorenzRRPoint::OnCommandScale(int command)
{
    static constexpr std::array<int, 4> kRange = {1000, 2000, 4000, 8000};
    if (command < ID_LORENZ_SCALE_1000 || command > ID_LORENZ_SCALE_8000)
        return;
    // The scale commands must have consecutive ids in the order of kRange, since their offset is
    // the index. A range of 4000 shows 0 to 4000, or -2000 to 2000 for differences, with ticks of
    // 400.
    const int range = kRange[static_cast<size_t>(command - ID_LORENZ_SCALE_1000)];
    const bool difference = !m_bPanelMode && IsDifferenceKind(m_nKind);
    m_nXMin = m_nYMin = difference ? -range / 2 : 0;
    m_nXMax = m_nYMax = difference ? range / 2 : range;
    m_nXTick = m_nYTick = range / 10;
    CalcScale();
    // The points themselves do not change with the range, so projecting them again is enough and
    // no reload is needed.
    ProjectPoints();
    DropFullImage();
    update();
}

void CDlgLorenzRRPoint::SetColorMode(bool secondBeat)
{
    m_bSecondBeat = secondBeat;
    // Just the picture is dropped, because the positions of the points do not depend on this
    // choice.
    DropFullImage();
    update();
}

void CDlgLorenzRRPoint::SetSelectMode(bool lasso)
{
    m_bLasso = lasso;
    setCursor(lasso ? LassoCursor() : QCursor(Qt::ArrowCursor));
}

// Restricts the plot to the given beats and starts a fresh round of picking, hence the clearing of
// m_takenBeats. The set copy serves the many membership tests during loading, drawing and picking.
// Before creation the load is left to OnInitDialog.
void CDlgLorenzRRPoint::SetBeatPositions(const std::vector<int>& positions)
{
    m_givenBeats = positions;
    m_givenSet = std::set<int>(positions.begin(), positions.end());
    m_takenBeats.clear();
    m_bRestricted = true;
    if (m_bCreated)
        LoadPoints();
    DropFullImage();
    update();
}

void CDlgLorenzRRPoint::Refresh()
{
    SetDefaultView();
    LoadPoints();
    DropFullImage();
    update();
}

QString CDlgLorenzRRPoint::MakeTitle() const
{
    // Kinds start at -1, so the index is the kind plus one: kind 5 reads entry 6, which is 43510.
    // Kind 3 has a zero entry and so gets an empty title.
    if (m_nKind < -1 || m_nKind > 7 || IDS_KIND_TITLE[m_nKind + 1] == 0)
        return {};
    QString title = Text(IDS_KIND_TITLE[m_nKind + 1]);
    if (m_nPeriod == 1)
        title += QStringLiteral("-") + Text(IDS_LORENZRRPOINT_PERIOD_DAY);
    else if (m_nPeriod == 2)
        title += QStringLiteral("-") + Text(IDS_LORENZRRPOINT_PERIOD_NIGHT);
    return title;
}

// ---------------------------------------------------------------------------------------------
// Loading and projection

void CDlgLorenzRRPoint::LoadPoints()
{
    // Both loaders replace m_dataPoints, project it and send the parent the new point count, even
    // when nothing was found.
    if (m_bPanelMode)
        LoadPanelPoints();
    else
        LoadHrvPoints();
}

void CDlgLorenzRRPoint::LoadHrvPoints()
{
    m_dataPoints.clear();
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    HolterRRSeries* period = nullptr;
    // A short window takes precedence over the day or night choice. An unknown period leaves the
    // pointer null, and the plot then ends up empty.
    if (m_nShortWindow != 0)
        period = &data->GetSrtSeries();
    else if (m_nPeriod == 0)
        period = &data->GetWholeSeries();
    else if (m_nPeriod == 1)
        period = &data->GetDaySeries();
    else if (m_nPeriod == 2)
        period = &data->GetNightSeries();
    const auto append = [this](const std::vector<SRRPeriod>& series) {
        m_dataPoints.insert(m_dataPoints.end(), series.begin(), series.end());
    };
    if (period != nullptr) {
        switch (m_nKind) {
        case -1:
            // Points are drawn in the order they are appended, so where crosses overlap, the later
            // series lies on top.
            for (ERRSeries s : {RR_N, RR_V, RR_S})
                append((*period)[s]);
            break;
        case 0:
        case 1:
        case 2:
            // Interval series sit at the even indices and difference series at the odd ones: kinds
            // 0, 1 and 2 read series 0, 2 and 4.
            append((*period)[static_cast<size_t>(2 * m_nKind)]);
            break;
        case 4:
            if (m_nShortWindow == 0 && m_nPeriod == 0) {
                // The whole recording's differences are the day's followed by the night's.
                for (HolterRRSeries* part : {&data->GetDaySeries(), &data->GetNightSeries()})
                    for (ERRSeries s : {DIFF_N, DIFF_V, DIFF_S})
                        append((*part)[s]);
            } else {
                for (ERRSeries s : {DIFF_N, DIFF_V, DIFF_S})
                    append((*period)[s]);
            }
            break;
        case 5:
        case 6:
        case 7:
            // The odd counterpart of the case above: kinds 5, 6 and 7 read series 1, 3 and 5, for
            // example 2 x (6 - 5) + 1 = 3.
            append((*period)[static_cast<size_t>(2 * (m_nKind - 5) + 1)]);
            break;
        default:
            break;
        }
    }
    ProjectPoints();
    SendToParent(WM_HOLTER_LORENZ_SELECT, reinterpret_cast<uintptr_t>(&m_nPointCount), 0);
}

void CDlgLorenzRRPoint::LoadPanelPoints()
{
    m_dataPoints.clear();
    auto& plot = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    std::vector<SRRPeriod> loaded;
    // Kind -1 merges the points of all template types; another kind is taken as the template type
    // itself. A type without an entry in the map gives an empty plot.
    if (m_nKind == -1) {
        for (const auto& [type, points] : plot)
            loaded.insert(loaded.end(), points.begin(), points.end());
    } else if (auto it = plot.find(static_cast<ETemplateType>(m_nKind)); it != plot.end()) {
        loaded = it->second;
    }
    if (m_bRestricted) {
        // The index is rebuilt on every load so that relabelled or deleted beats leave the plot.
        m_templateIndex = std::set<SRRPeriod, SRRPeriodByFirst>(loaded.begin(), loaded.end());
        // The set puts the points in the order of SRRPeriodByFirst and keeps one of those that
        // compare equal. Of these, the points whose FirstPos is among the given beats go into the
        // plot.
        for (const SRRPeriod& p : m_templateIndex)
            if (m_givenSet.count(p.FirstPos) != 0)
                m_dataPoints.push_back(p);
    } else {
        m_dataPoints = std::move(loaded);
    }
    ProjectPoints();
    SendToParent(WM_HOLTER_LORENZ_SELECT, reinterpret_cast<uintptr_t>(&m_nPointCount), 0);
}

// Turns data values into pixels and, for difference kinds, counts the quadrant shares. Entry i of
// m_screenPoints belongs to entry i of m_dataPoints, and TakeMarkedBeats relies on that. Screen y
// grows downwards, so values are subtracted from the bottom edge. With a window of 465 x 450 and a
// range of 0 to 2000, the point (800, 1000) lands at 35 + 160 = 195 and 425 - 200 = 225.
void CDlgLorenzRRPoint::ProjectPoints()
{
    m_nPointCount = static_cast<int>(m_dataPoints.size());
    m_screenPoints.resize(m_dataPoints.size());
    const RECT plot = PlotRect();
    const float left = static_cast<float>(plot.left);
    const float bottom = static_cast<float>(plot.bottom);
    const bool shares = !m_bPanelMode && IsDifferenceKind(m_nKind);
    int counts[4] = {0, 0, 0, 0};
    int origin = 0;
    for (size_t i = 0; i < m_dataPoints.size(); ++i) {
        const SRRPeriod& d = m_dataPoints[i];
        SRRPeriod& s = m_screenPoints[i];
        s = d;
        // In float, as the plot has always been computed (a double here moves points by a pixel).
        s.x = static_cast<int>(left + static_cast<float>(d.x - m_nXMin) * m_fXScale);
        s.y = static_cast<int>(bottom - static_cast<float>(d.y - m_nYMin) * m_fYScale);
        if (!shares)
            continue;
        // The comparisons give each half axis to exactly one quadrant: (-,0) to A, (0,+) to B,
        // (0,-) to C and (+,0) to D. Only the origin itself remains, and it is counted apart.
        if (d.x < 0 && d.y >= 0)
            ++counts[0];
        else if (d.x >= 0 && d.y > 0)
            ++counts[1];
        else if (d.x <= 0 && d.y < 0)
            ++counts[2];
        else if (d.x > 0 && d.y <= 0)
            ++counts[3];
        else
            ++origin;
    }
    if (shares) {
        // Percentages are taken over the points off the origin, including those outside the
        // visible range. With 210 points, 10 at the origin and 50 in a quadrant, that quadrant
        // gets 50 x 100 / 200 = 25. If all points lie at the origin, the shares are 0.
        const int counted = m_nPointCount - origin;
        for (int q = 0; q < 4; ++q)
            m_fShares[q] = counted > 0 ? static_cast<float>(counts[q]) * 100.0f / static_cast<float>(counted) : 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void CDlgLorenzRRPoint::DrawAxes(DeviceContext* dc, const RECT& p)
{
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 7));
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.right, p.bottom);
    if (m_nXTick > 0) {
        // If the labels would not fit side by side, just the odd ticks are labelled. Ten intervals
        // and a label width of 28 need 28 x 11 = 308 pixels, so a plot 300 wide shows 200, 600,
        // 1000 and so on.
        const int intervals = (m_nXMax - m_nXMin) / m_nXTick;
        const int labelWidth = dc->GetTextExtent(QString::asprintf("%d", m_nXMax)).cx;
        const bool oddOnly = labelWidth * (intervals + 1) > p.right - p.left;
        // Starts at 1 because the corner is labelled by the y axis. In a window too narrow for a
        // plot the scale is zero or negative, but then the first x is already past the right edge
        // and the loop ends at once.
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k * m_nXTick) * m_fXScale);
            if (x > p.right - 2)
                break;
            dc->MoveTo(x, p.bottom);
            dc->LineTo(x, p.bottom + 3);
            if (!oddOnly || k % 2 == 1) {
                RECT box{x - 20, p.bottom + 3, x + 20, p.bottom + 20};
                dc->DrawText(QString::asprintf("%d", m_nXMin + k * m_nXTick), box, DT_CENTER | DT_SINGLELINE);
            }
        }
    }
    dc->MoveTo(p.left, p.top);
    dc->LineTo(p.left, p.bottom);
    if (m_nYTick > 0) {
        // Unlike the x axis this starts at 0, so the lowest value gets its tick and label at the
        // corner.
        for (int k = 0;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k * m_nYTick) * m_fYScale);
            if (y < p.top + 2)
                break;
            dc->MoveTo(p.left - 3, y);
            dc->LineTo(p.left, y);
            RECT box{p.left - 30, y - 10, p.left - 3, y + 10};
            dc->DrawText(QString::asprintf("%d", m_nYMin + k * m_nYTick), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

void CDlgLorenzRRPoint::DrawGridLines(DeviceContext* dc, const RECT& p)
{
    // The positions use the same formula and limits as the ticks in DrawAxes, so lines and ticks
    // meet; change both together. Counting from 1 keeps the dotted lines off the axes.
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_DOT, rhythm::kGridColour));
    if (m_nXTick > 0)
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k * m_nXTick) * m_fXScale);
            if (x > p.right - 2)
                break;
            dc->MoveTo(x, p.top);
            dc->LineTo(x, p.bottom);
        }
    if (m_nYTick > 0)
        for (int k = 1;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k * m_nYTick) * m_fYScale);
            if (y < p.top + 2)
                break;
            dc->MoveTo(p.left, y);
            dc->LineTo(p.right, y);
        }
    dc->SelectPen(oldPen);
}

void CDlgLorenzRRPoint::DrawQuadrantShares(DeviceContext* dc, const RECT& p)
{
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 9));
    const COLORREF oldText = dc->SetTextColor(rhythm::kBlack);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const auto share = [](float value) { return QString::asprintf("%.2f%%", value); };
    const auto draw = [dc](const QString& text, RECT box) {
        dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    // The four blocks sit 10 pixels inside the plot corners. In the upper ones the share is above
    // its letter, in the lower ones below it, so the percentage is the line nearest the edge.
    const int l = p.left + 10, r = p.right - 10, t = p.top + 10, b = p.bottom - 10;
    draw(share(m_fShares[0]), RECT{l, t, l + 50, t + 20});
    draw(QStringLiteral("A(-,+)"), RECT{l, t + 20, l + 50, t + 40});
    draw(share(m_fShares[1]), RECT{r - 50, t, r, t + 20});
    draw(QStringLiteral("B(+,+)"), RECT{r - 50, t + 20, r, t + 40});
    draw(QStringLiteral("C(-,-)"), RECT{l, b - 40, l + 50, b - 20});
    draw(share(m_fShares[2]), RECT{l, b - 20, l + 50, b});
    draw(QStringLiteral("D(+,-)"), RECT{r - 50, b - 40, r, b - 20});
    draw(share(m_fShares[3]), RECT{r - 50, b - 20, r, b});
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectFont(oldFont);
}

void CDlgLorenzRRPoint::DrawTitles(DeviceContext* dc, const RECT& p)
{
    const bool difference = !m_bPanelMode && IsDifferenceKind(m_nKind);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(rhythm::kBlack);
    const LogFont oldFont = dc->SelectFont(rhythm::CaptionFont(14));
    RECT xTitle{p.left, p.bottom, p.right, height()};
    dc->DrawText(difference ? QStringLiteral("RR(n)-RR(n-1) ms") : QStringLiteral("RR(n) ms"), xTitle,
                 DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    const QString yText = difference ? QStringLiteral("RR(n+1)-RR(n) ms") : QStringLiteral("RR(n+1) ms");
    dc->SelectFont(rhythm::CaptionFont(14, false));
    const SIZE extent = dc->GetTextExtent(yText);
    // Starts half the text length below the middle of the plot, which centres a text that runs
    // upwards. With the plot from 25 to 425 and a text 80 long, it starts at 265 and ends at 185,
    // around the middle at 225.
    dc->TextOut(2, p.top + (p.bottom - p.top + extent.cx) / 2, yText);
    if (!m_bPanelMode) {
        dc->SelectFont(rhythm::CaptionFont(16));
        RECT title{0, 0, width(), p.top};
        dc->DrawText(m_strTitle, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectFont(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

void CDlgLorenzRRPoint::DrawPoints(DeviceContext* dc, const RECT& p)
{
    std::array<COLORREF, kTemplateTypes> colours{};
    CHolterMapData<tagDecResult>* beats = nullptr;
    if (m_bColorMode) {
        // The colours are fetched once per rendering rather than once per point, as many points
        // share a template type.
        for (int t = 0; t < kTemplateTypes; ++t)
            colours[static_cast<size_t>(t)] =
                CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(t), 0);
        beats = CHolterDataManager::GetInstance()->GetQrsRst();
    }
    // The pen of the point drawn last: red, or in colour mode its beat's template colour.
    COLORREF pen = rhythm::kRed;
    for (const SRRPeriod& s : m_screenPoints) {
        // Skips crosses that lie wholly outside the plot. One that overlaps the edge is drawn
        // whole and may reach slightly into the margin.
        if (s.x + 2 < p.left || s.x - 2 >= p.right || s.y + 2 < p.top || s.y - 2 >= p.bottom)
            continue;
        if (m_bColorMode) {
            const int beat = BeatOf(s);
            // Taken beats remain in m_givenSet, so a reload brings their points back into the
            // arrays; in colour mode this test keeps them out of the picture.
            if (m_bRestricted && (m_givenSet.count(beat) == 0 || m_takenBeats.count(beat) != 0))
                continue;
            tagDecResult* result = nullptr;
            // A beat missing from the results keeps the previous point's pen.
            if (beats != nullptr && beats->FindKey(beat, &result) && result != nullptr &&
                result->TemplateType >= 0 && result->TemplateType < kTemplateTypes)
                pen = colours[static_cast<size_t>(result->TemplateType)];
        }
        DrawCross(dc, s, pen);
    }
}

// Renders background, axes, grid and titles, saves that as m_emptyPlot, then adds the points and
// saves m_fullPlot. The order matters: TakeMarkedBeats uses the picture without points to restore
// the grid. The copies are needed because the bitmap belongs to the memory context, which ends
// with this method.
void CDlgLorenzRRPoint::RenderPlot()
{
    const int w = width(), h = height();
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(nullptr, w, h);
    const RECT client{0, 0, w, h};
    const RECT plot = PlotRect();
    dc->FillSolidRect(client, rhythm::kPageColour);
    dc->FillSolidRect(plot, rhythm::kWhite);
    DrawAxes(dc.get(), plot);
    DrawGridLines(dc.get(), plot);
    if (!m_bPanelMode && IsDifferenceKind(m_nKind))
        DrawQuadrantShares(dc.get(), plot);
    DrawTitles(dc.get(), plot);
    m_emptyPlot = dc->Bitmap()->copy();
    DrawPoints(dc.get(), plot);
    m_fullPlot = dc->Bitmap()->copy();
}

void CDlgLorenzRRPoint::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The kept picture is reused while nothing is marked and its size still matches the window;
    // otherwise it is rendered first.
    if (!m_markedPoints.empty() || m_fullPlot.isNull() || m_fullPlot.size() != size())
        RenderPlot();
    QPainter painter(this);
    painter.drawImage(0, 0, m_fullPlot);
    // The outline goes straight onto the widget and not into m_fullPlot, so a drag leaves no
    // traces in the kept picture.
    if (m_bDragging && !(m_bRestricted && GetLorenzPlotContext().HistogramSelection)) {
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        if (m_bLasso) {
            if (m_lassoPath.size() > 1)
                painter.drawPolyline(m_lassoPath.data(), static_cast<int>(m_lassoPath.size()));
        } else {
            // normalized() makes the rectangle valid when the drag goes up or to the left.
            painter.drawRect(QRect(m_dragStart, m_dragEnd).normalized());
        }
    }
}

void CDlgLorenzRRPoint::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // The first resize event of a window sized before it was shown repeats the loaded size.
    if (!m_bCreated || (width() == m_nLastWidth && height() == m_nLastHeight))
        return;
    // The scale must follow the new size before LoadPoints projects with it. The load also sends
    // the parent the point count again.
    CalcScale();
    LoadPoints();
    m_nLastWidth = width();
    m_nLastHeight = height();
    DropFullImage();
}

// ---------------------------------------------------------------------------------------------
// Selection

void CDlgLorenzRRPoint::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        OnRightButton(at);
        return;
    }
    if (event->button() != Qt::LeftButton || !m_bPanelMode)
        return;
    // In a restricted plot a drag can start only while the shared context has WholeClass set. The
    // lasso path is started in rectangle mode as well, where it is not used.
    if (!m_bDragging && (!m_bRestricted || GetLorenzPlotContext().WholeClass)) {
        m_bDragging = true;
        m_lassoPath.assign(1, at);
        m_dragStart = m_dragEnd = at;
        update();
    }
}

void CDlgLorenzRRPoint::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging || (m_bRestricted && GetLorenzPlotContext().HistogramSelection))
        return;
    const QPoint at = event->position().toPoint();
    if (m_bLasso)
        m_lassoPath.push_back(at);
    m_dragEnd = at;
    update();
}

void CDlgLorenzRRPoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bDragging)
        return;
    const QPoint at = event->position().toPoint();
    m_dragEnd = at;
    if (at == m_dragStart || (m_bRestricted && GetLorenzPlotContext().HistogramSelection)) {
        // A click selects nothing; a locked view takes nothing. Either way the drag ends, so that
        // the next press can start one.
        m_bDragging = false;
        update();
        return;
    }
    FinishSelection(at);
}

// Collects the points inside the outline, reports them to the parent and, in a restricted plot,
// takes their beats. The lasso need not be closed by hand, since containsPoint joins its last
// point to the first; with the odd-even rule, an area circled twice counts as outside.
void CDlgLorenzRRPoint::FinishSelection(const QPoint& at)
{
    std::vector<SRRPeriod> marked;
    if (m_bLasso) {
        m_lassoPath.push_back(at);
        const QPolygon polygon(QList<QPoint>(m_lassoPath.begin(), m_lassoPath.end()));
        for (const SRRPeriod& s : m_screenPoints)
            if (polygon.containsPoint(QPoint(s.x, s.y), Qt::OddEvenFill))
                marked.push_back(s);
    } else {
        const int l = std::min(m_dragStart.x(), at.x()), r = std::max(m_dragStart.x(), at.x());
        const int t = std::min(m_dragStart.y(), at.y()), b = std::max(m_dragStart.y(), at.y());
        // The left and top edges belong to the rectangle, the right and bottom ones do not. A
        // purely horizontal or vertical drag therefore marks nothing.
        for (const SRRPeriod& s : m_screenPoints)
            if (s.x >= l && s.x < r && s.y >= t && s.y < b)
                marked.push_back(s);
    }
    // The list is replaced even by an empty one and outlives the drag, because the relabel and
    // delete commands work on it.
    m_markedPoints = std::move(marked);
    SendToParent(WM_HOLTER_LORENZ_MARKED, reinterpret_cast<uintptr_t>(&m_markedPoints), 0);
    // The drag ends before TakeMarkedBeats, which can open a modal box; repaints behind the box
    // then show no outline.
    m_bDragging = false;
    if (m_bRestricted && !GetLorenzPlotContext().HistogramSelection && !m_markedPoints.empty())
        TakeMarkedBeats();
    update();
}

// Moves the marked beats from the given set to the taken ones, tells the parent and removes the
// marked points from both arrays and the picture. If the reference class is also the current one,
// the user gets a message and nothing is taken.
void CDlgLorenzRRPoint::TakeMarkedBeats()
{
    const SLorenzPlotContext& context = GetLorenzPlotContext();
    if (context.ReferenceClass == context.CurrentClass) {
        CVelmoraMessageBox box(Text(IDS_SAME_CLASS), Text(IDS_SAME_CLASS_CAPTION), VELMORA_MB_OK, 1, this);
        box.DoModal();
        return;
    }
    std::vector<int> taken;
    for (const SRRPeriod& s : m_markedPoints) {
        const int beat = BeatOf(s);
        // insert reports whether the beat is new, so a beat marked through several points, or
        // taken earlier, is sent once. Beats outside the given set are left out.
        if (m_givenSet.count(beat) != 0 && m_takenBeats.insert(beat).second)
            taken.push_back(beat);
    }
    // m_takenBeats receives members of m_givenSet alone, so the subtraction cannot go below zero.
    // With 100 given, 30 taken earlier and 20 now, 50 remain.
    int remaining = static_cast<int>(m_givenSet.size() - m_takenBeats.size());
    SendToParent(WM_HOLTER_LORENZ_PICKED, reinterpret_cast<uintptr_t>(&remaining), reinterpret_cast<intptr_t>(&taken));

    std::vector<SRRPeriod> kept;
    kept.reserve(m_screenPoints.size());
    std::vector<SRRPeriod> keptData;
    keptData.reserve(m_dataPoints.size());
    // Both arrays are filtered in one loop so that equal indices still mean the same point.
    for (size_t i = 0; i < m_screenPoints.size(); ++i) {
        if (std::find(m_markedPoints.begin(), m_markedPoints.end(), m_screenPoints[i]) != m_markedPoints.end())
            continue;
        kept.push_back(m_screenPoints[i]);
        keptData.push_back(m_dataPoints[i]);
    }
    m_screenPoints = std::move(kept);
    m_dataPoints = std::move(keptData);

    // Erase the taken crosses: paint them white, then AND the plot with the empty plot, which
    // brings back the grid under them.
    if (m_fullPlot.isNull() || m_emptyPlot.size() != m_fullPlot.size())
        return;
    const RECT plot = PlotRect();
    {
        // The block ends this drawing before the pixel rows are accessed directly below.
        DeviceContext dc(&m_fullPlot);
        for (const SRRPeriod& s : m_markedPoints)
            DrawCross(&dc, s, rhythm::kWhite);
    }
    // Clipping to the image keeps the scan line and column indices in range, even when the plot
    // rectangle reaches beyond it.
    const QRect area = QRect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top) & m_fullPlot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Reading rows as QRgb requires 32 bits per pixel in both images. White has all bits set,
        // so white AND a grid pixel gives the grid pixel, while a cross on plain white ground
        // keeps its colour.
        auto* full = reinterpret_cast<QRgb*>(m_fullPlot.scanLine(y));
        const auto* empty = reinterpret_cast<const QRgb*>(m_emptyPlot.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            full[x] &= empty[x];
    }
}

// ---------------------------------------------------------------------------------------------
// Menu and commands

bool CDlgLorenzRRPoint::MayEdit() const
{
    // Editing is allowed for a client type other than 0. The menu and both editing commands ask
    // here, and they need a current patient.
    return CPatientManager::GetPatientInInstance()->GetClientType() != 0;
}

void CDlgLorenzRRPoint::OnRightButton(const QPoint& at)
{
    if (!MayEdit())
        return;
    std::vector<MenuItem> items;
    if (m_bPanelMode) {
        // The panel menu acts on marked points, so without any it does not open.
        if (m_markedPoints.empty())
            return;
        // The command id carries the template number as an offset, which OnCommandRelabel
        // subtracts again.
        for (int t = 0; t < kStandardTemplates; ++t)
            items.push_back(MenuItem{ID_LORENZ_RELABEL_FIRST + t,
                                     QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(t)))});
        CEnvSingleton::NameMap users;
        CEnvSingleton::Instance()->GetCustomTemplate(users);
        MenuItem userMenu{0, Text(IDS_USER_TEMPLATES_A) + Text(IDS_USER_TEMPLATES_B)};
        // User templates whose command id would leave the reserved range are omitted, since
        // OnCommand would not route them as relabelling. An empty submenu is not added.
        for (const auto& [id, name] : users)
            if (id >= 0 && ID_LORENZ_RELABEL_USER_FIRST + id <= ID_LORENZ_RELABEL_USER_LAST)
                userMenu.children.push_back(MenuItem{ID_LORENZ_RELABEL_USER_FIRST + id, QString::fromStdString(name)});
        if (!userMenu.children.empty())
            items.push_back(std::move(userMenu));
        MenuItem separator;
        separator.separator = true;
        items.push_back(separator);
        items.push_back(MenuItem{ID_LORENZ_DELETE, Text(IDS_DELETE_BEATS)});
    } else {
        MenuItem classes{0, Text(IDS_MENU_CLASS)};
        // The command id doubles as the text id of its entry, so a new command here needs a
        // language text under the same number.
        for (int id = ID_LORENZ_CLASS_ALL; id <= ID_LORENZ_CLASS_S; ++id)
            classes.children.push_back(MenuItem{id, Text(static_cast<unsigned>(id))});
        MenuItem scales{0, Text(IDS_MENU_SCALE)};
        for (int id = ID_LORENZ_SCALE_1000; id <= ID_LORENZ_SCALE_4000; ++id)
            scales.children.push_back(MenuItem{id, Text(static_cast<unsigned>(id))});
        items.push_back(std::move(classes));
        items.push_back(std::move(scales));
    }
    KitMenu menu;
    menu.SetItems(std::move(items));
    // With this flag the menu returns the chosen id instead of sending a command; 0 means it was
    // closed without a choice.
    const int command = menu.TrackPopupMenu(mapToGlobal(at), nullptr, TPM_RETURNCMD_FLAG);
    if (command != 0)
        OnCommand(command);
}

// Sends a command to its handler by id range and returns false for an id it does not know, so the
// caller can tell that it was not handled.
bool CDlgLorenzRRPoint::OnCommand(int command)
{
    if (command >= ID_LORENZ_CLASS_ALL && command <= ID_LORENZ_CLASS_S)
        OnCommandBeatClass(command);
    else if (command >= ID_LORENZ_SCALE_1000 && command <= ID_LORENZ_SCALE_4000)
        OnCommandScale(command);
    else if ((command >= ID_LORENZ_RELABEL_FIRST && command <= ID_LORENZ_RELABEL_LAST) ||
             (command >= ID_LORENZ_RELABEL_USER_FIRST && command <= ID_LORENZ_RELABEL_USER_LAST))
        OnCommandRelabel(command);
    else if (command == ID_LORENZ_DELETE)
        OnCommandDeleteBeats();
    else
        return false;
    return true;
}

void CDlgLorenzRRPoint::OnCommandBeatClass(int command)
{
    const int index = command - ID_LORENZ_CLASS_ALL;  // 0..3
    // Stays within the family on show: the four entries mean kinds 4 to 7 for differences and -1
    // to 2 for plain intervals. Index 1, for example, gives kind 5 or kind 0.
    const int kind = IsDifferenceKind(m_nKind) ? 4 + index : index - 1;
    if (kind == m_nKind)
        return;
    SetTemplate(kind, true);
}

void CDlgLorenzRRPoint::OnCommandRelabel(int command)
{
    // Relabelling needs the editing right, whatever sent the command.
    if (!MayEdit())
        return;
    // Built-in commands map to types from 0, user commands to types from TEMPLATE_USER_FIRST: the
    // user command with offset 3 gives TEMPLATE_USER_FIRST + 3.
    int target = -1;
    if (command >= ID_LORENZ_RELABEL_FIRST && command <= ID_LORENZ_RELABEL_LAST)
        target = command - ID_LORENZ_RELABEL_FIRST;
    else if (command >= ID_LORENZ_RELABEL_USER_FIRST && command <= ID_LORENZ_RELABEL_USER_LAST)
        target = command - (ID_LORENZ_RELABEL_USER_FIRST - TEMPLATE_USER_FIRST);
    else
        return;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    // Keyed by beat, so a beat marked through several points is changed once. Beats missing from
    // the results or already of the target type are left out.
    std::map<int, ETemplateType> changes;
    for (const SRRPeriod& s : m_markedPoints) {
        const int beat = BeatOf(s);
        tagDecResult* result = nullptr;
        if (beats->FindKey(beat, &result) && result != nullptr && result->TemplateType != target)
            changes[beat] = static_cast<ETemplateType>(target);
    }
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(changes, true);
}

void CDlgLorenzRRPoint::OnCommandDeleteBeats()
{
    if (!MayEdit())
        return;
    // Takes one position per marked point, without looking the beats up in the results first as
    // relabelling does.
    std::vector<int> positions;
    positions.reserve(m_markedPoints.size());
    for (const SRRPeriod& s : m_markedPoints)
        positions.push_back(BeatOf(s));
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(positions, true);
}
