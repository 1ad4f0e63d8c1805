/*
 * Draws three RR interval charts as child windows: a colour matrix over a whole day, a curve over
 * a 300-second window and a histogram with a mouse selection. All of them paint through PaintChart
 * into an off-screen picture and share the plot margins of ChartPlot. The colour matrix is
 * computed on a worker thread: StartCalcRRColor packs copies of the inputs into a job, and
 * OnRRColorDone takes the result on the view's thread if its generation is still current. A press
 * in that chart is posted to the parent as a column and an R position. The histogram bins its
 * periods in SetRRData, and its mouse handlers keep a pixel rectangle and a millisecond range side
 * by side for the painting and the label.
 */
#include <HolterEvents/DlgAFCharts.h>

#include "AFColorWorker.h"
#include <HolterPageParts/ChartDrawing.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/DrawHistogramBase.h>
#include <platform/ui/HostWindow.h>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

using namespace platform::ui;
using namespace holter_review;
using namespace holter_review::charts;

namespace {

constexpr unsigned IDS_AF_TITLE = 2007;
constexpr unsigned IDS_AF_TITLE_UNIT = 2008;
constexpr unsigned IDS_AF_HISTOGRAM_TITLE = 2009;
constexpr unsigned IDS_AF_HISTOGRAM_UNIT = 2010;
constexpr COLORREF kAFChartsAFBackground = RGB(245, 246, 250);
constexpr COLORREF kSelectedColumn = RGB(0, 255, 240);
constexpr COLORREF kSelectedBars = RGB(128, 255, 255);
constexpr COLORREF kAFChartsLabelColour = RGB(0, 255, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
// The colour chart's time axis spans a full day whatever the length of the recording.
constexpr int kSecondsPerDay = 86400;
constexpr int kAFChartsWindowSeconds = 300;

// The colours of the five classes and their legend texts.
constexpr COLORREF kClassColours[5] = {RGB(0, 108, 255), RGB(149, 151, 254), RGB(0, 255, 96), RGB(255, 0, 255),
                                       RGB(255, 0, 0)};
const char* const kClassNames[5] = {"(0,5]", "(5,10]", "(10,15]", "(15,20]", "(20,100]"};

// The plot of every AF chart: the client rectangle less 30 pixels left and right, 20 top and
// bottom.
RECT ChartPlot(const QWidget* view)
{
    return RECT{30, 20, view->width() - 30, view->height() - 20};
}

// Guards the function object in CalcSlot. CalcSlot takes no lock itself, so its callers must hold
// this one for as long as they use the reference.
std::mutex g_calcLock;
CDlgAFRRColorHis::CalcFunction& CalcSlot()
{
    static CDlgAFRRColorHis::CalcFunction calc;
    return calc;
}

// Returns a copy, so a job keeps the computation it was started with even if SetCalcFunction
// replaces it meanwhile. While the slot is empty the engine's own CalcRRColor is wrapped instead,
// so the result can be called in either case.
CDlgAFRRColorHis::CalcFunction CurrentCalc()
{
    std::lock_guard<std::mutex> guard(g_calcLock);
    if (CalcSlot())
        return CalcSlot();
    return [](RRColorMatrix& out, int minutes, int width, CHolterMapData<tagDecResult>& beats, int rate,
              const CVelmoraDateTime& begin) {
        CHolterDataGetSingleton::CalcRRColor(out, minutes, width, beats, rate, begin);
    };
}

// Raised on the thread that starts a worker and lowered on the worker itself, hence atomic.
std::atomic<int> g_runningWorkers{0};

// The chart font of `points` points (weight 600), selected; returns the font selected before.
LogFont SelectChartFont(DeviceContext* dc, double points)
{
    return dc->SelectFont(PointFont(*dc, points, FW_SEMIBOLD));
}

// The AF charts' common start: their background, painted whole by themselves.
void ChartDefaults(CVelmoraBaseWnd* view)
{
    view->SetBKColor(kAFChartsAFBackground);
    // Tells Qt not to clear the widget before a paint, so PaintChart has to cover the whole client
    // area each time.
    view->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Create of the AF charts: the view becomes a child of `parent` (its parent when null) and its
// OnInitDialog runs.
template <class View>
bool CreateChart(View* view, QWidget* parent)
{
    // With a null parent the view keeps the one its constructor was given.
    if (parent != nullptr)
        view->setParent(parent);
    view->OnInitDialog();
    return true;
}

// Paints an AF chart off screen: the client filled with the AF background, the chart font of
// `points` points selected, transparent black text, then `draw` (memory context, client
// rectangle); the picture is then copied to the window.
template <class Draw>
void PaintChart(QWidget* view, double points, Draw draw)
{
    const RECT c{0, 0, view->width(), view->height()};
    // A view without any area has nothing to paint, and no memory picture is made for it.
    if (c.right <= 0 || c.bottom <= 0)
        return;
    DeviceContext screen(view);
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, c.right, c.bottom);
    dc->FillSolidRect(c, kAFChartsAFBackground);
    const LogFont old = SelectChartFont(dc.get(), points);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    draw(dc.get(), c);
    // Puts back the font from before the first selection, so `draw` may select other fonts without
    // restoring them.
    dc->SelectFont(old);
    screen.BitBlt(0, 0, c.right, c.bottom, *dc, 0, 0);
}

}  // namespace

// ---- the colour worker ----

void CRRColorJob::Run()
{
    RRColorMatrix matrix;
    if (m_calc)
        m_calc(matrix, CDlgAFRRColorHis::kColumnMinutes, CDlgAFRRColorHis::kRowMs, m_beats, m_rate, m_begin);
    // Sent even when there was no computation to run. The view then gets an empty matrix and still
    // leaves its calculating state.
    Q_EMIT Done(m_generation, matrix);
}

int CRRColorJob::RunningWorkers()
{
    return g_runningWorkers.load();
}

// ---- CDlgAFRRColorHis ----

CDlgAFRRColorHis::CDlgAFRRColorHis(QWidget* parent) : CVelmoraBaseWnd(IDD_AF_RR_COLOR, parent)
{
    ChartDefaults(this);
}

CDlgAFRRColorHis::~CDlgAFRRColorHis() = default;

// The template id is not used here, as the constructor has already passed the chart's own to the
// base class.
bool CDlgAFRRColorHis::Create(unsigned, QWidget* parent)
{
    return CreateChart(this, parent);
}

int CDlgAFRRColorHis::OnInitDialog()
{
    Init();
    return 1;
}

// Takes the begin time and sample rate of the open case and clears the selection (-1 means none).
// StartCalcRRColor calls it again so that each run works with the current case.
void CDlgAFRRColorHis::Init()
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    open->GetBeginTime(m_beginTime);
    m_nSampleRate = open->GetSampleRate();
    m_nTimeStep = 3600;
    m_nRRMin = 0;
    m_nRRMax = 2500;
    m_nRRStep = 300;
    CalcScale();
    m_nSelRPos = -1;
    m_nSelColumn = -1;
}

// Installs another computation for later runs and hands back the one before it, so a caller can
// restore it. The returned function is empty when none was installed, and passing an empty one
// brings the engine's computation back. Jobs already started are not affected.
CDlgAFRRColorHis::CalcFunction CDlgAFRRColorHis::SetCalcFunction(CalcFunction calc)
{
    std::lock_guard<std::mutex> guard(g_calcLock);
    CalcFunction previous = std::move(CalcSlot());
    CalcSlot() = std::move(calc);
    return previous;
}

int CDlgAFRRColorHis::RunningWorkers()
{
    return CRRColorJob::RunningWorkers();
}

// Starts a new run without waiting for an older one. The earlier matrix stays on show until the
// new result arrives, while the selection goes back to column 0 at once.
void CDlgAFRRColorHis::StartCalcRRColor(bool repaint)
{
    Init();
    // The worker reads only what it is given here: a copy of the beat map taken on this thread
    // (the engine's map has no lock against the edits of the review), the rate and the begin
    // time. Its result comes back as a queued signal; a result of an older worker is dropped,
    // and one for a view destroyed meanwhile is never delivered.
    auto* job = new CRRColorJob();
    // Without a beat map the job runs on its own empty one.
    if (CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst())
        job->m_beats = *beats;
    job->m_rate = m_nSampleRate;
    job->m_begin = m_beginTime;
    // Raising the number here makes the result of every earlier run stale, since OnRRColorDone
    // compares it with the number its job carried.
    job->m_generation = ++m_nGeneration;
    job->m_calc = CurrentCalc();
    connect(job, &CRRColorJob::Done, this, &CDlgAFRRColorHis::OnRRColorDone, Qt::QueuedConnection);
    // Counted before the thread starts, so RunningWorkers includes the job as soon as this method
    // returns.
    ++g_runningWorkers;
    // The lambda captures the job alone, not the view, so the view may be destroyed while the
    // thread runs. The count drops after Run has queued its result: a count of 0 means the
    // computing is over, not that OnRRColorDone has been called.
    QThread* worker = QThread::create([job] {
        job->Run();
        --g_runningWorkers;
    });
    // The job lives on the thread that created it, so its deletion is queued there. It must
    // outlive Run, which is why it is tied to the end of the thread and not to Done.
    connect(worker, &QThread::finished, job, &QObject::deleteLater);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_bCalculating = true;
    worker->start();

    CalcScale();
    m_nSelColumn = 0;
    m_nSelRPos = CHolterDataGetSingleton::GetInstance()->GetNearestRPos(0);
    if (repaint)
        update();
}

void CDlgAFRRColorHis::OnRRColorDone(int generation, const RRColorMatrix& matrix)
{
    // A stale result also leaves m_bCalculating set, because the newer run is still to report.
    if (generation != m_nGeneration)
        return;
    m_matrix = matrix;
    m_bCalculating = false;
    update();
}

// Pixels per second and pixels per millisecond of the plot; 60 and 40 are the two margins of
// ChartPlot in each direction. A view 924 wide gives 864 / 86400 = 0.01 pixels per second, so an
// hour takes 36 pixels.
void CDlgAFRRColorHis::CalcScale()
{
    m_fXScale = static_cast<float>(width() - 60) / static_cast<float>(kSecondsPerDay);
    m_fYScale = static_cast<float>(height() - 40) / static_cast<float>(std::max(1, m_nRRMax - m_nRRMin));
}

RECT CDlgAFRRColorHis::PlotRect() const
{
    return ChartPlot(this);
}

// Turns a press into seconds from the plot's left edge, then into a matrix column and the nearest
// R position. At 0.01 pixels per second a press at x = 390 lies 360 pixels into the plot, about
// 36000 seconds. The right and bottom edges do not count as plot, and a scale of 0 or less is
// refused before it is used as a divisor.
void CDlgAFRRColorHis::OnLButtonDown(QPoint point)
{
    const RECT plot = PlotRect();
    if (point.x() < plot.left || point.x() >= plot.right || point.y() < plot.top || point.y() >= plot.bottom ||
        m_fXScale <= 0)
        return;
    m_nClickX = point.x();
    m_nClickY = point.y();
    const int seconds = static_cast<int>(static_cast<float>(point.x() - plot.left) / m_fXScale);
    m_nSelColumn = seconds / (kColumnMinutes * 60);
    m_nSelRPos = CHolterDataGetSingleton::GetInstance()->GetNearestRPos(seconds * m_nSampleRate);
    // Posted, not sent, so the parent handles it after this handler has returned.
    if (QWidget* parent = parentWidget())
        PostWindowMessage(parent, WM_HOLTER_RRCOLOR_SELECT, static_cast<uintptr_t>(m_nSelColumn), m_nSelRPos);
    update();
}

void CDlgAFRRColorHis::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgAFRRColorHis::paintEvent(QPaintEvent*)
{
    PaintChart(this, 10, [this](DeviceContext* dc, const RECT& c) {
        RECT plot = PlotRect();
        // Legend from the band's right end leftwards, then the title up to the last item.
        const RECT band{plot.left, c.top, plot.right, plot.top};
        // The legend is laid out from the right in steps of 100 pixels, each a 10-pixel square
        // with its text 12 pixels in. With the band ending at 894 the last class starts at 794 and
        // the first at 394, and the title gets what is left of that.
        int itemLeft = band.right;
        for (int cls = 4; cls >= 0; --cls) {
            itemLeft -= 100;
            const int y = band.top + (band.bottom - band.top - 10) / 2;
            dc->FillSolidRect(RECT{itemLeft, y, itemLeft + 10, y + 10}, kClassColours[cls]);
            RECT text{itemLeft + 12, band.top, itemLeft + 100, band.bottom};
            dc->DrawText(QString::fromLatin1(kClassNames[cls]), text, DT_SINGLELINE | DT_VCENTER);
        }
        RECT title{band.left, band.top, itemLeft, band.bottom};
        dc->DrawText(Text(IDS_AF_TITLE) + Text(IDS_AF_TITLE_UNIT), title, DT_SINGLELINE | DT_VCENTER);

        // The title and legend use the 10-point font; the axes are drawn in this smaller one.
        SelectChartFont(dc, 8);
        dc->FillSolidRect(plot, kBlack);
        CDrawHistogramBase::GetInstance()->DrawCoordinate(dc, plot, m_beginTime, m_nTimeStep, m_fXScale, m_nRRMin,
                                                          m_nRRMax, m_nRRStep, m_fYScale);

        // The width of a matrix column and the height of a matrix row in pixels.
        const float g = static_cast<float>(kColumnMinutes * 60) * m_fXScale;
        const float r = static_cast<float>(kRowMs) * m_fYScale;
        for (const auto& [column, rows] : m_matrix) {
            const float cx = static_cast<float>(column) * g;
            for (const auto& [row, cls] : rows) {
                // The class indexes kClassColours, so values outside 0 to 4 must not get past this
                // test.
                if (row == -1 || cls < 0 || cls > 4)
                    continue;
                const float n = static_cast<float>(row);
                // The far edges are rounded up by half a pixel while the near edges are cut off,
                // so neighbouring cells may overlap but leave no gap. With r = 7.6, row 1 reaches
                // from 7 to 15 pixels above the bottom and row 2 starts at 15.
                const RECT cell{plot.left + static_cast<int>(cx), plot.bottom - static_cast<int>(r + 0.5f + n * r),
                                plot.left + static_cast<int>(cx + g + 0.5f), plot.bottom - static_cast<int>(n * r)};
                if (cell.bottom > plot.top)
                    dc->FillSolidRect(cell, kClassColours[cls]);
            }
        }
        // Drawn last, so the selected column covers its cells.
        if (m_nSelColumn != -1) {
            const float cx = static_cast<float>(m_nSelColumn) * g;
            dc->FillSolidRect(RECT{plot.left + static_cast<int>(cx), plot.top, plot.left + static_cast<int>(cx + g + 0.5f),
                                   plot.bottom},
                              kSelectedColumn);
        }
    });
}

// ---- CDlgAFRRWave ----

CDlgAFRRWave::CDlgAFRRWave(QWidget* parent) : CVelmoraBaseWnd(IDD_AF_RR_WAVE, parent)
{
    ChartDefaults(this);
}

CDlgAFRRWave::~CDlgAFRRWave() = default;

bool CDlgAFRRWave::Create(unsigned, QWidget* parent)
{
    return CreateChart(this, parent);
}

int CDlgAFRRWave::OnInitDialog()
{
    m_nTimeStep = 60;
    m_nRRMin = 0;
    m_nRRMax = 2100;
    m_nRRStep = 300;
    m_nSampleRate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    return 1;
}

// Pixels per second over the 300-second window and pixels per millisecond of RR. The resize
// handler calls it, so the scale follows the size of the view.
void CDlgAFRRWave::CalcScale()
{
    m_fXScale = static_cast<float>(width() - 60) / static_cast<float>(kAFChartsWindowSeconds);
    m_fYScale = static_cast<float>(height() - 40) / static_cast<float>(std::max(1, m_nRRMax - m_nRRMin));
}

RECT CDlgAFRRWave::PlotRect() const
{
    return ChartPlot(this);
}

void CDlgAFRRWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    CalcScale();
}

void CDlgAFRRWave::paintEvent(QPaintEvent*)
{
    PaintChart(this, 8, [this](DeviceContext* dc, const RECT& c) {
        RECT plot = PlotRect();
        dc->FillSolidRect(plot, kWhite);
        dc->TextOut(c.left, c.top, Text(IDS_AF_TITLE) + Text(IDS_AF_TITLE_UNIT));
        CDrawHistogramBase::GetInstance()->DrawCoordinate(dc, plot, m_startTime, m_nTimeStep, m_fXScale, m_nRRMin,
                                                          m_nRRMax, m_nRRStep, m_fYScale);
        if (!m_vRRPeriods.empty()) {
            const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kBlack));
            auto yOf = [&](int v) {
                return static_cast<int>(static_cast<float>(plot.bottom) - static_cast<float>(v - m_nRRMin) * m_fYScale);
            };
            dc->MoveTo(plot.left, yOf(m_vRRPeriods.front()));
            // The position is summed as a fraction and cut to a pixel only for drawing. Cutting
            // each step would lose most of a short period, and 0.8 pixels would never move at all.
            double t = 0.0;
            for (size_t i = 1; i < m_vRRPeriods.size(); ++i) {
                const int v = m_vRRPeriods[i];
                t += static_cast<double>(v) * m_fXScale / 1000.0;
                dc->LineTo(plot.left + static_cast<int>(t), yOf(v));
            }
            dc->SelectPen(oldPen);
        }
    });
}

// ---- CDlgAFRRHistogram ----

CDlgAFRRHistogram::CDlgAFRRHistogram(QWidget* parent) : CVelmoraBaseWnd(IDD_AF_RR_HISTOGRAM, parent)
{
    ChartDefaults(this);
    // Move events then arrive only while a button is held.
    setMouseTracking(false);
}

CDlgAFRRHistogram::~CDlgAFRRHistogram() = default;

bool CDlgAFRRHistogram::Create(unsigned, QWidget* parent)
{
    return CreateChart(this, parent);
}

int CDlgAFRRHistogram::OnInitDialog()
{
    m_nXMin = 0;
    m_nXMax = 2100;
    m_nXStep = 300;
    m_nYMin = 0;
    m_nYMax = 50;
    m_nYStep = 10;
    m_nBinWidth = 30;
    CalcScale();
    return 1;
}

// Replaces the data: drops the selection rectangle, counts the periods by bin and refits the
// vertical axis. With bins of 30 ms from 0, a period of 815 ms falls into bin 27, which holds 810
// to 839. The next paint marks the first occupied bin because m_bFirstBinMark is set again.
void CDlgAFRRHistogram::SetRRData(std::vector<int> periods)
{
    m_selRect = RECT{0, 0, 0, 0};
    m_bFirstBinMark = true;
    m_counts.clear();
    for (int v : periods)
        ++m_counts[(v - m_nXMin) / m_nBinWidth];
    // The axis never ends below 50, which also keeps the step derived from it at 10 or more.
    m_nYMax = 50;
    for (const auto& [bin, count] : m_counts)
        m_nYMax = std::max(m_nYMax, count);
    const int s = (m_nYMax - m_nYMin) / 6;
    // A sixth of the range, rounded up to a multiple of 10: a maximum of 50 gives 8 and so 10, 200
    // gives 33 and so 40, 360 gives 60 as it is.
    m_nYStep = s % 10 == 0 ? s : (s / 10 + 1) * 10;
    CalcScale();
    // m_row is the dense copy that hit tests and selection counts use, 70 bins for 0 to 2100 ms.
    // Longer periods stay in m_counts only and do not enter a selection's count.
    const int bins = (m_nXMax - m_nXMin) / m_nBinWidth;
    m_row.assign(static_cast<size_t>(bins), 0);
    for (int i = 0; i < bins; ++i) {
        const auto it = m_counts.find(i);
        if (it != m_counts.end())
            m_row[static_cast<size_t>(i)] = it->second;
    }
    update();
}

void CDlgAFRRHistogram::CalcScale()
{
    m_fXScale = static_cast<float>(width() - 60) / static_cast<float>(std::max(1, m_nXMax - m_nXMin));
    m_fYScale = static_cast<float>(height() - 40) / static_cast<float>(std::max(1, m_nYMax - m_nYMin));
    // Bars are placed by this width in painting and in hit tests alike, so both must go on using
    // it. A view 760 wide gives 30 ms x 700 / 2100 = 10 pixels; the lower bound is 2.
    m_fBarWidth = std::max(2.0f, static_cast<float>(m_nBinWidth) * m_fXScale);
}

RECT CDlgAFRRHistogram::PlotRect() const
{
    return ChartPlot(this);
}

void CDlgAFRRHistogram::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    CalcScale();
}

int CDlgAFRRHistogram::BarLeft(int bin) const
{
    return static_cast<int>(static_cast<float>(bin) * m_fBarWidth + static_cast<float>(PlotRect().left));
}

// The bin whose bar holds column x, or -1. A bar starts one pixel past its left edge and includes
// its right edge, except with `leftward`. With 10-pixel bars from 30, bin 0 answers to 31 through
// 40, or 31 through 39 when leftward, and column 30 belongs to no bar.
int CDlgAFRRHistogram::BinUnder(int x, bool leftward) const
{
    for (int i = 0; i < static_cast<int>(m_row.size()); ++i) {
        const int left = BarLeft(i);
        const float right = static_cast<float>(left) + m_fBarWidth;
        if (left + 1 <= x && (leftward ? static_cast<float>(x) < right : static_cast<float>(x) <= right))
            return i;
    }
    return -1;
}

// The right edge of the bar position at x, found by division and so not limited to the bins of
// m_row. With 10-pixel bars from 30, x = 47 gives bin 1 and the edge 50.
int CDlgAFRRHistogram::RightEdgeUnder(int x) const
{
    const float left = static_cast<float>(PlotRect().left);
    const int bin = static_cast<int>((static_cast<float>(x) - left) / m_fBarWidth);
    return static_cast<int>(static_cast<float>(bin + 1) * m_fBarWidth + left);
}

bool CDlgAFRRHistogram::InPlot(QPoint point) const
{
    const RECT plot = PlotRect();
    return point.x() >= plot.left && point.x() < plot.right && point.y() >= plot.top && point.y() < plot.bottom;
}

// Selects the single bar under the press and remembers its value as the fixed end for a drag to
// the left. With 10-pixel bars from 30, x = 47 gives the rectangle 40 to 50 and the range 30 to 60
// ms. When no bar is hit the earlier selection stays.
void CDlgAFRRHistogram::SelectBinUnderPress()
{
    if (m_row.empty())
        return;
    const int i = BinUnder(m_nPressX, false);
    if (i < 0)
        return;
    const RECT plot = PlotRect();
    m_selRect = RECT{BarLeft(i), plot.top, static_cast<int>(static_cast<float>(BarLeft(i)) + m_fBarWidth), plot.bottom};
    m_nPressBinLeft = BarLeft(i);
    m_nPressBinValue = m_nSelStart = m_nXMin + i * m_nBinWidth;
    m_nSelEnd = m_nXMin + (i + 1) * m_nBinWidth;
}

// Moves one end of the selection to the bar under x. More than a bar's width left of the press,
// the right end is held at the pressed bar and the start moves; otherwise the end moves. With
// 10-pixel bars, a press at 47 dragged to 75 selects 30 to 150 ms in the rectangle 40 to 80, and a
// press at 75 dragged to 47 gives the same.
void CDlgAFRRHistogram::DragTo(int x, bool release)
{
    if (static_cast<float>(x) < static_cast<float>(m_nPressX) - m_fBarWidth) {
        m_selRect.right = RightEdgeUnder(m_nPressX);
        if (!release)
            m_nSelEnd = m_nPressBinValue + m_nBinWidth;
        const int i = BinUnder(x, true);
        if (i >= 0) {
            m_nSelStart = m_nXMin + i * m_nBinWidth;
            m_selRect.left = BarLeft(i);
        } else {
            m_selRect.left = m_row.empty() ? 0 : BarLeft(static_cast<int>(m_row.size()) - 1);
        }
    } else {
        m_selRect.right = RightEdgeUnder(x);
        const int i = BinUnder(x, false);
        if (i >= 0)
            m_nSelEnd = m_nXMin + (i + 1) * m_nBinWidth;
    }
}

void CDlgAFRRHistogram::OnLButtonDown(QPoint point)
{
    if (!InPlot(point))
        return;
    m_nPressX = point.x();
    m_nPressY = point.y();
    m_bDragging = true;
    SelectBinUnderPress();
    update();
}

void CDlgAFRRHistogram::OnMouseMove(QPoint point)
{
    // Leaving the plot ends the drag for good: the selection stays as last set, and the later
    // release is ignored.
    if (!InPlot(point) || !m_bDragging) {
        m_bDragging = false;
        return;
    }
    DragTo(point.x(), false);
    update();
}

void CDlgAFRRHistogram::OnLButtonUp(QPoint point)
{
    if (!InPlot(point) || !m_bDragging)
        return;
    m_bDragging = false;
    // A release on the very point of the press counts as a click and selects that one bar again.
    if (point.x() == m_nPressX && point.y() == m_nPressY)
        SelectBinUnderPress();
    else
        DragTo(point.x(), true);
    // Cutting to whole pixels can leave a one-bar rectangle narrower than the bar. With 10.5-pixel
    // bars, 30 to 40 becomes 30 to 39, which is where paintEvent ends the bar, so the bar still
    // counts as inside the selection.
    if (static_cast<float>(m_selRect.right - m_selRect.left) < m_fBarWidth)
        m_selRect.right = static_cast<int>(static_cast<float>(m_selRect.left) + m_fBarWidth - 1);
    update();
}

void CDlgAFRRHistogram::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgAFRRHistogram::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgAFRRHistogram::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}

int CDlgAFRRHistogram::SelectedCount() const
{
    int sum = 0;
    for (int i = 0; i < static_cast<int>(m_row.size()); ++i) {
        // Testing one pixel inside the bar keeps out the bar that merely starts at the selection's
        // right edge. For the rectangle 40 to 80 with 10-pixel bars, the bars at 40, 50, 60 and 70
        // count, while the one at 80 is tested at 81 and does not.
        const int x = BarLeft(i) + 1;
        if (x >= m_selRect.left && x <= m_selRect.right)
            sum += m_row[static_cast<size_t>(i)];
    }
    return sum;
}

// Empty while nothing is selected, which paintEvent takes as the sign to draw no label.
QString CDlgAFRRHistogram::SelectionLabel() const
{
    if (m_nSelStart == m_nSelEnd || m_selRect.left == m_selRect.right)
        return {};
    return QStringLiteral("%1-%2 ms,%3").arg(m_nSelStart).arg(m_nSelEnd).arg(SelectedCount());
}

// Places the text above the plot, ending at `right`; if it would begin left of the plot it starts
// at `right` instead. With the plot at 30, a 60-pixel text ending at 70 would begin at 10, so it
// runs from 70 to 130.
void CDlgAFRRHistogram::DrawLabel(DeviceContext* dc, const RECT& plot, const QString& text, int right)
{
    const SIZE size = dc->GetTextExtent(text);
    RECT box{right - size.cx, plot.top - size.cy - 1, right, plot.top - 1};
    if (box.left < plot.left)
        box = RECT{right, box.top, right + size.cx, box.bottom};
    dc->FillSolidRect(box, kAFChartsLabelColour);
    dc->DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// The order of the layers matters: the selection band is filled over the first set of bars, and
// the bars of m_row are then drawn again on top, dark red inside the selection. Painting also
// changes state here, as the first-bin mark sets the selected range.
void CDlgAFRRHistogram::paintEvent(QPaintEvent*)
{
    PaintChart(this, 8, [this](DeviceContext* dc, const RECT& c) {
        RECT plot = PlotRect();
        dc->FillSolidRect(plot, kWhite);
        dc->TextOut(c.left, c.top, Text(IDS_AF_HISTOGRAM_TITLE) + Text(IDS_AF_HISTOGRAM_UNIT));
        RECT unit{c.right - 30, c.top, c.right, c.bottom - 10};
        dc->DrawText(Text(IDS_AF_TITLE_UNIT), unit, DT_SINGLELINE | DT_BOTTOM);

        CDrawHistogramBase* axes = CDrawHistogramBase::GetInstance();
        axes->DrawCoordinate(dc, plot, m_nXMin, m_nXMax, m_nXStep, m_fXScale, m_nYMin, m_nYMax, m_nYStep, m_fYScale);
        axes->DrawGridLine(dc, plot, m_nXStep, m_fXScale, m_nYStep, m_fYScale);

        for (const auto& [bin, count] : m_counts) {
            const float left = static_cast<float>(bin) * m_fBarWidth;
            dc->FillSolidRect(RECT{plot.left + static_cast<int>(left), plot.bottom - static_cast<int>(count * m_fYScale),
                                   plot.left - 2 + static_cast<int>(m_fBarWidth + left), plot.bottom},
                              kRed);
        }
        const bool selected = m_selRect.left != m_selRect.right;
        if (selected)
            dc->FillSolidRect(RECT{m_selRect.left, plot.top, m_selRect.right, plot.bottom}, kSelectedBars);

        m_firstBinLabel.clear();
        const float plotHeight = static_cast<float>(plot.bottom - plot.top);
        const float span = static_cast<float>(std::max(1, m_nYMax - m_nYMin));
        for (int i = 0; i < static_cast<int>(m_row.size()); ++i) {
            const int count = m_row[static_cast<size_t>(i)];
            const int left = BarLeft(i);
            const RECT bar{left, static_cast<int>(static_cast<float>(plot.bottom) -
                                                  static_cast<float>(count - m_nYMin) / span * plotHeight),
                           static_cast<int>(static_cast<float>(left) + m_fBarWidth - 1), plot.bottom};
            // Happens in one paint after SetRRData: the first bin with a count gets a band, a
            // label and the selected range. m_selRect is left alone, so the mark is not a
            // selection by itself, and clearing the flag keeps later bins and paints from
            // repeating it.
            if (count > 0 && m_bFirstBinMark) {
                dc->FillSolidRect(RECT{bar.left, plot.top, bar.right, plot.bottom}, kSelectedBars);
                m_nSelStart = m_nXMin + i * m_nBinWidth;
                m_nSelEnd = m_nSelStart + m_nBinWidth;
                m_firstBinLabel = QStringLiteral("%1-%2 ms,%3").arg(m_nSelStart).arg(m_nSelEnd).arg(count);
                DrawLabel(dc, plot, m_firstBinLabel, static_cast<int>(m_fBarWidth * 0.5f + static_cast<float>(left)));
                m_bFirstBinMark = false;
            }
            // A bar is inside only when both its edges are; a partly covered one keeps the plain
            // red.
            const bool inSelection = selected && m_selRect.left <= bar.left && bar.right <= m_selRect.right;
            dc->FillSolidRect(bar, inSelection ? kDarkRed : kRed);
        }
        const QString label = SelectionLabel();
        if (!label.isEmpty())
            DrawLabel(dc, plot, label, m_selRect.left + (m_selRect.right - m_selRect.left) / 2);
    });
}
