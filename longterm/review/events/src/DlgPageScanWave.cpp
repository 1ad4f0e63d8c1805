// The page-scan wave: reading and drawing the rows, the selection gestures and scrolling.
#include <HolterEvents/DlgPageScanWave.h>

#include <HolterPageParts/ReviewCommon.h>

#include <HolterPageParts/CaseRecording.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterWidgets/MemoryBitmapDC.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace holter_review;
using platform::ui::DeviceContext;

namespace {

constexpr COLORREF kEvenRow = RGB(240, 240, 240);
constexpr COLORREF kOddRow = RGB(255, 255, 255);
constexpr COLORREF kBand = RGB(200, 200, 200);
constexpr COLORREF kBar = RGB(0, 255, 255);
constexpr COLORREF kPageScanWaveSelectedBar = RGB(76, 204, 204);
constexpr COLORREF kBarText = RGB(255, 0, 0);
constexpr COLORREF kPageScanWaveWavePen = RGB(0, 0, 0);

// Type 0 gives an empty name. DrawBackground tests for that and leaves the bar without a caption.
QString PageScanWaveEventName(int type)
{
    if (type == 0)
        return {};
    return QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type)));
}

}  // namespace

CDlgPageScanWave::CDlgPageScanWave(QWidget* parent) : CVelmoraBaseWnd(IDD_PAGE_SCAN_WAVE, parent)
{
    SetBKColor(kOddRow);
    // Qt does not erase the background before paintEvent, so the painting itself must cover the
    // whole client area. DrawBackground does this by running its last row down to the bottom edge.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // A scroll bar that already exists under this name is reused. Otherwise one is made, so the
    // code below can rely on m_vScroll.
    m_vScroll = findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
    if (m_vScroll == nullptr) {
        m_vScroll = new QScrollBar(Qt::Vertical, this);
        m_vScroll->setObjectName(QStringLiteral("scroll_vert"));
    }
    m_vScroll->setRange(0, 0);
    m_vScroll->setSingleStep(1);
    m_vScroll->setPageStep(1);
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // position as the value. Resetting the slider position at the end of the handler therefore
    // cancels Qt's own step. With a page step of 20, Qt would go on by 20 rows, while OnVScroll
    // goes on by one.
    connect(m_vScroll, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            OnVScroll(PageScanScroll::LineUp);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            OnVScroll(PageScanScroll::LineDown);
            break;
        case QAbstractSlider::SliderPageStepSub:
            OnVScroll(PageScanScroll::PageUp);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            OnVScroll(PageScanScroll::PageDown);
            break;
        case QAbstractSlider::SliderToMinimum:
            OnVScroll(PageScanScroll::Top);
            break;
        case QAbstractSlider::SliderToMaximum:
            OnVScroll(PageScanScroll::Bottom);
            break;
        case QAbstractSlider::SliderMove:
            // Only a drag needs the slider position. The other actions are worked out from the
            // current value.
            OnVScroll(PageScanScroll::Thumb, m_vScroll->sliderPosition());
            break;
        default:
            return;
        }
        // The wave sets the position itself.
        m_vScroll->setSliderPosition(m_nFirstRow);
    });
}

CDlgPageScanWave::~CDlgPageScanWave() = default;

bool CDlgPageScanWave::Create(unsigned, QWidget* page)
{
    // With a null page the current parent stays.
    if (page != nullptr)
        setParent(page);
    return true;
}

// This is the drawing area: the window without the scroll bar strip on its right. The width is
// held at 0 or more, so a window narrower than the bar gives an empty rectangle, which CalcScale
// and paintEvent test for.
RECT CDlgPageScanWave::ClientRect() const
{
    const int bar = m_vScroll != nullptr ? m_vScroll->sizeHint().width() : 0;
    return RECT{0, 0, std::max(0, width() - bar), height()};
}

int CDlgPageScanWave::RowHeight() const
{
    const RECT c = ClientRect();
    return pagescan::RowHeight(c.bottom - c.top, m_nRowsPerPage);
}

int CDlgPageScanWave::ScrollMax() const
{
    return m_vScroll != nullptr ? m_vScroll->maximum() : 0;
}

int CDlgPageScanWave::ScrollPos() const
{
    return m_vScroll != nullptr ? m_vScroll->value() : 0;
}

void CDlgPageScanWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // The scroll bar follows the window; the scale stays as CalcScale left it.
    if (m_vScroll != nullptr) {
        const int bar = m_vScroll->sizeHint().width();
        m_vScroll->setGeometry(width() - bar, 0, bar, height());
    }
}

// ---- set-up ----

void CDlgPageScanWave::InitWave()
{
    // Resets gesture, layout and position, then takes the sample rate, lead count and length from
    // the current case. It does not read any rows; m_rows keeps its content until LoadPage runs.
    m_bClick = false;
    m_bButtonDown = false;
    m_fGain = 0.25f;
    // -1 means that no beat is selected, and OnContextMenu then opens no menu. The -1 points below
    // likewise tell SelectionRange that there has been no gesture yet.
    m_nSelectedBeat = -1;
    m_anchor = QPoint(-1, -1);
    m_end = QPoint(-1, -1);
    m_lead = static_cast<EWaveType>(1);
    // The three values belong together: 20 rows of 60 seconds make the 20 minutes of a page.
    m_nRowsPerPage = 20;
    m_nSecondsPerRow = 60;
    m_nMinutesPerPage = 20;
    m_nFirstRow = 0;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    m_nRecordingSeconds = 0;
    m_nRecordingSamples = 0;
    if (std::unique_ptr<CHolterRecordingBase> file = holter_review::OpenCaseRecording()) {
        const auto bytes = static_cast<int64_t>(file->GetLength());
        m_nRecordingSeconds = pagescan::RecordingSeconds(bytes, m_waveInfo.SampleRate, m_waveInfo.LeadType);
        // A sample takes two bytes for each lead, so 600 bytes with 3 leads are 600 / (3 * 2) =
        // 100 samples per lead. The test keeps a lead count of 0 from becoming the divisor.
        if (m_waveInfo.LeadType > 0)
            m_nRecordingSamples = bytes / (int64_t{m_waveInfo.LeadType} * 2);
    }
    UpdateScrollRange();
    if (m_vScroll != nullptr)
        m_vScroll->setValue(0);
    CalcScale();
}

// The range depends on the recording length, the seconds per row and the rows per page, so this
// must run again after a change to one of them.
void CDlgPageScanWave::UpdateScrollRange()
{
    const int total = pagescan::TotalRows(m_nRecordingSeconds, m_nSecondsPerRow);
    if (m_vScroll != nullptr) {
        m_vScroll->setRange(0, pagescan::ScrollMaximum(total, m_nRowsPerPage));
        m_vScroll->setPageStep(std::max(1, m_nRowsPerPage));
    }
}

// Works out how many samples fall on one pixel: at 128 samples per second, 60 seconds per row and
// 960 pixels this is 7680 / 960 = 8. The width is kept in m_nClientWidth, which LoadPage later
// hands to the reader. A width of 0 gives a scale of 0, and LoadPage then reads nothing.
void CDlgPageScanWave::CalcScale()
{
    const RECT c = ClientRect();
    m_nClientWidth = c.right - c.left;
    m_fSamplesPerPixel = m_nClientWidth > 0 ? static_cast<float>(m_waveInfo.SampleRate) *
                                                  static_cast<float>(m_nSecondsPerRow) /
                                                  static_cast<float>(m_nClientWidth)
                                            : 0.0f;
    m_painter.SetFloatSampleRate(m_fSamplesPerPixel);
}

void CDlgPageScanWave::ApplyPageLength()
{
    // Taken before m_nSecondsPerRow is overwritten, because the scroll value below is converted
    // from the old row length to the new one.
    const int oldSeconds = m_nSecondsPerRow;
    const pagescan::PageLength length = pagescan::PageLengthOf(m_nMinutesPerPage);
    m_nRowsPerPage = length.rows;
    m_nSecondsPerRow = length.secondsPerRow;
    // The range goes first, because QScrollBar limits a value to the range it has at that moment.
    UpdateScrollRange();
    if (m_vScroll != nullptr)
        m_vScroll->setValue(m_nFirstRow * oldSeconds / m_nSecondsPerRow);
    CalcScale();
}

void CDlgPageScanWave::SetPageMinutes(int minutes)
{
    if (minutes == m_nMinutesPerPage)
        return;
    // Bands and selected parts are keyed by row index. With another row length the same index
    // covers another stretch of time, so they cannot be kept.
    m_bands.clear();
    m_selectedParts.clear();
    m_nSelectedBeat = -1;
    m_nMinutesPerPage = minutes;
    ApplyPageLength();
    LoadPage();
    Repaint();
}

// The layout does not depend on the lead, so the rows and bars are read again but the scale is
// left alone. Setting the same lead again also reloads.
void CDlgPageScanWave::SetLead(EWaveType lead)
{
    m_lead = lead;
    m_bands.clear();
    m_selectedParts.clear();
    m_nSelectedBeat = -1;
    LoadPage();
    Repaint();
}

// ---- reading ----

void CDlgPageScanWave::LoadPage()
{
    // NearestBeatAt and DrawWaves take the same lock before they read m_rows, so they do not meet
    // a half-filled page.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const RECT c = ClientRect();
    const std::vector<int> starts =
        pagescan::RowStarts(m_waveInfo.SampleRate, m_nFirstRow, m_nSecondsPerRow, m_nRowsPerPage);
    std::unique_ptr<CHolterRecordingBase> file = holter_review::OpenCaseRecording();
    // Cleared before the file is tested, so a recording that does not open leaves an empty page
    // and not the rows of the previous one.
    m_rows.clear();
    if (file != nullptr && m_nClientWidth > 0) {
        CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
        // The reader is a shared instance and gets a plain pointer to a file that this method
        // owns. The pointer is taken back after the read; otherwise it would dangle once the file
        // is closed at the end of the method.
        reader.SetFileInterface(file.get());
        reader.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
        reader.SetWaveInfo(m_waveInfo);
        // The duration is passed in milliseconds, so a row of 60 seconds is 60000.
        reader.ReadMultiWaveData(m_rows, m_lead, starts, m_nSecondsPerRow * 1000, m_nClientWidth,
                                 static_cast<double>(m_fGain), false, 0.3f);
        reader.SetFileInterface(nullptr);
    }
    // A page without points (no file, no width) has no scale and no bars.
    const size_t points = m_rows.empty() ? 0 : m_rows.front().size();
    // The first row's point count sets the scale for the whole page: 960 pixels and 480 points
    // give 2.0 pixels per point.
    m_fPixelsPerPoint = points > 0 ? static_cast<float>(c.right - c.left) / static_cast<float>(points) : 0.0f;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    const EWaveType lead = m_lead;
    // The row ends limit the bars built next and later clip the wave in DrawWaves. The 64-bit
    // factor makes the product of rate and seconds a 64-bit one.
    m_rowEnds = pagescan::RowEnds(starts, int64_t{m_waveInfo.SampleRate} * m_nSecondsPerRow, m_nRecordingSamples,
                                  c.left, c.right);
    // BuildBars asks for an event by position and lead. The lambda fits its reference to the
    // engine's pointer-to-pointer argument. m_pageEvents is filled along with the bars and is what
    // the edit commands later search.
    pagescan::BuildBars(
        m_rows, m_rowEnds, m_fPixelsPerPoint, c.left, c.right,
        [engine, lead](int p, SEvent& event) {
            SEvent* out = &event;
            return engine->GetPageScanEvent(&out, p, lead);
        },
        m_bars, m_pageEvents);
}

// Derived from both m_bars and m_bands, so it has to run again after either has changed.
void CDlgPageScanWave::CalcSelectedParts()
{
    m_selectedParts = pagescan::SelectedParts(m_bars, m_bands);
}

// ---- selection ----

pagescan::NearestBeat CDlgPageScanWave::NearestBeatAt(QPoint point)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Without rows there is nothing to index, and the scale is the divisor for the column below.
    if (m_rows.empty() || m_fPixelsPerPoint <= 0.0f)
        return {};
    // The limit is the number of rows actually loaded and not m_nRowsPerPage, because the result
    // indexes m_rows.
    const int row = pagescan::RowOfY(point.y(), RowHeight(), static_cast<int>(m_rows.size()), true);
    // From pixels to points: x = 100 at 2.0 pixels per point is point 50.
    const int column = static_cast<int>(static_cast<float>(point.x()) / m_fPixelsPerPoint);
    return pagescan::FindNearestBeat(m_rows[static_cast<size_t>(row)], column);
}

// Turns the anchor and end points into the selected beat, the grey bands and the selected parts of
// the bars. The beat nearest to the end point gets a band first. A click keeps that band, while a
// drag replaces it with bands over the dragged stretch.
void CDlgPageScanWave::UpdateSelection(bool notify)
{
    const RECT c = ClientRect();
    const int h = RowHeight();
    m_bands.clear();
    const int endRow = pagescan::RowOfY(m_end.y(), h, m_nRowsPerPage, true);
    const pagescan::NearestBeat beat = NearestBeatAt(m_end);
    m_nSelectedBeat = beat.found ? beat.rpos : -1;
    if (beat.found) {
        // The offset is counted in points and has to be scaled: x = 100 with an offset of 3 at 2.0
        // pixels per point puts the band at 106.
        const int xb = m_end.x() + static_cast<int>(static_cast<float>(beat.offset) * m_fPixelsPerPoint);
        m_bands[endRow] =
            pagescan::BeatBand(xb, m_waveInfo.SampleRate, m_fPixelsPerPoint, m_fSamplesPerPixel, c.left, c.right);
        // The beat position travels in the last argument. JumpToMinute passes notify as false, so
        // its selection is not reported to the parent.
        if (notify)
            platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_PAGESCAN_BEAT, 0, beat.rpos);
    }
    QPoint upper = m_anchor;
    QPoint lower = m_end;
    // Ordered by height only, so that rowA is the upper row. The x values may still run from right
    // to left.
    if (upper.y() > lower.y())
        std::swap(upper, lower);
    const int rowA = pagescan::RowOfY(upper.y(), h, m_nRowsPerPage, false);
    const int rowB = pagescan::RowOfY(lower.y(), h, m_nRowsPerPage, true);
    if (pagescan::IsClick(upper.x(), upper.y(), lower.x(), lower.y(), rowA, rowB)) {
        CalcSelectedParts();
        // A click marks one beat and no stretch, so BuildContextMenu disables the event commands
        // while this is set.
        m_bClick = true;
        return;
    }
    m_bClick = false;
    // DragBands gets the points in the order of the gesture and not the swapped pair.
    m_bands = pagescan::DragBands(m_anchor.x(), m_anchor.y(), m_end.x(), m_end.y(), h, m_nRowsPerPage, c.left,
                                  c.right);
    CalcSelectedParts();
}

// Finds the beats again from the stored points and the loaded rows, so the points must belong to
// the page now in m_rows. The arguments are written only when the result is true.
bool CDlgPageScanWave::SelectionRange(int& lo, int& hi)
{
    if (m_anchor.x() == -1 || m_end.x() == -1)
        return false;
    const pagescan::NearestBeat a = NearestBeatAt(m_anchor);
    const pagescan::NearestBeat b = NearestBeatAt(m_end);
    // An end without a beat gives no range: the engine takes only beat positions.
    if (!a.found || !b.found)
        return false;
    // A drag to the left has its anchor at the later beat: 5200 and 4800 become lo = 4800 and hi =
    // 5200.
    lo = std::min(a.rpos, b.rpos);
    hi = std::max(a.rpos, b.rpos);
    return true;
}

void CDlgPageScanWave::OnLButtonDown(QPoint point)
{
    setFocus();
    // A press only stores the anchor. Bands and beat stay as they were until the first move or the
    // release.
    m_anchor = point;
    m_bButtonDown = true;
}

void CDlgPageScanWave::OnMouseMove(QPoint point)
{
    if (!m_bButtonDown)
        return;
    m_end = point;
    UpdateSelection(true);
    Repaint();
}

void CDlgPageScanWave::OnLButtonUp(QPoint point)
{
    // A release without a press in this window leaves the selection alone.
    if (!m_bButtonDown)
        return;
    // A click may come without a move, so the end point is set here as well.
    m_end = point;
    m_bButtonDown = false;
    UpdateSelection(true);
    Repaint();
}

void CDlgPageScanWave::mousePressEvent(QMouseEvent* event)
{
    // The right button does not touch the anchor or end point, so the menu works on the selection
    // made before.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnContextMenu(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgPageScanWave::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgPageScanWave::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}

// ---- scrolling ----

void CDlgPageScanWave::ScrollRows(int rows, bool notify)
{
    const int maximum = ScrollMax();
    // The jump methods set m_nFirstRow themselves and call with 0 rows, so the limits here apply
    // to them too. With a maximum of 1420, row 1438 becomes 1420 and the parent is told that the
    // end was reached.
    m_nFirstRow += rows;
    if (m_nFirstRow < 0) {
        m_nFirstRow = 0;
        platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_PAGESCAN_END, 0, 0);
    } else if (m_nFirstRow > maximum) {
        m_nFirstRow = maximum;
        platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_PAGESCAN_END, 0, 0);
    }
    if (m_vScroll != nullptr)
        m_vScroll->setValue(m_nFirstRow);
    // The old points belong to the rows just left. Two neighbouring points at the left of the top
    // row stand in for a new gesture there.
    m_anchor = QPoint(0, 1);
    m_end = QPoint(1, 1);
    // The rows must be loaded before the selection, which looks up its beat in m_rows with the new
    // scale.
    LoadPage();
    UpdateSelection(notify);
    CalcSelectedParts();
    Repaint();
}

// Page requests move by one row, just like line requests. A request that leaves the position
// unchanged returns before the reload.
void CDlgPageScanWave::OnVScroll(PageScanScroll request, int thumb)
{
    const int old = ScrollPos();
    const int maximum = ScrollMax();
    int next = old;
    switch (request) {
    case PageScanScroll::LineUp:
    case PageScanScroll::PageUp:
        next = std::max(0, old - 1);
        break;
    case PageScanScroll::LineDown:
    case PageScanScroll::PageDown:
        next = std::min(maximum, old + 1);
        break;
    case PageScanScroll::Thumb:
        next = std::clamp(thumb, 0, maximum);
        break;
    case PageScanScroll::Top:
        next = 0;
        break;
    case PageScanScroll::Bottom:
        next = maximum;
        break;
    case PageScanScroll::Other:
        break;
    }
    if (next == old)
        return;
    if (m_vScroll != nullptr)
        m_vScroll->setValue(next);
    // ScrollRows takes a difference and adds it to m_nFirstRow, so the new position is not passed
    // as such.
    ScrollRows(next - old, true);
}

void CDlgPageScanWave::OnMouseWheel(int delta)
{
    const int old = ScrollPos();
    // The size of delta does not count: 120 and 360 both go up by one row.
    const int next = delta > 0 ? std::max(0, old - 1) : std::min(ScrollMax(), old + 1);
    if (next == old)
        return;
    if (m_vScroll != nullptr)
        m_vScroll->setValue(next);
    ScrollRows(next - old, true);
}

void CDlgPageScanWave::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    // Accepting the event keeps Qt from offering it to the parent window as well.
    event->accept();
}

void CDlgPageScanWave::JumpToMinute(int minute)
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    // The second within the minute at which the recording begins: 37845000 ms are 37845 seconds,
    // and 37845 % 60 = 45.
    const int second = (CVelmoraDateTime::MsOf(begin.GetDateTime()) / 1000) % 60;
    m_nFirstRow = pagescan::RowOfMinute(second, minute, m_nSecondsPerRow);
    // Zero rows means no further movement; the call limits the row set above, loads it and
    // repaints.
    ScrollRows(0, false);
}

void CDlgPageScanWave::JumpToTime(int64_t time)
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    m_nFirstRow = pagescan::RowOfTimeOfDay(CVelmoraDateTime::MsOf(begin.GetDateTime()), CVelmoraDateTime::MsOf(time),
                                           m_nSecondsPerRow, m_nFirstRow);
    ScrollRows(0, true);
}

// ---- painting ----

void CDlgPageScanWave::Repaint()
{
    // update() only queues a paint event, so several changes in a row can end in one painting.
    update();
}

void CDlgPageScanWave::paintEvent(QPaintEvent*)
{
    const RECT c = ClientRect();
    if (c.right <= c.left || c.bottom <= c.top)
        return;
    DeviceContext screen(static_cast<QPaintDevice*>(this));
    // The memory bitmap keeps a pointer to the screen context. Declared after it, it is also
    // destroyed before it.
    CMemoryBitmapDC memory(&screen, c);
    DeviceContext* dc = memory.GetDC();
    if (dc == nullptr)
        return;
    // The background comes first, since its fills would cover the wave.
    DrawBackground(dc, c);
    DrawWaves(dc, c);
}

// Paints each row from back to front: row colour, selection band, event bars, selected parts and
// caption. A later fill covers an earlier one, so the order decides what stays visible.
void CDlgPageScanWave::DrawBackground(DeviceContext* dc, const RECT& c)
{
    const int h = RowHeight();
    dc->SetTextColor(kBarText);
    dc->SetBkMode(platform::ui::TRANSPARENT);
    platform::ui::LogFont font;
    font.Height = platform::ui::FontHeightForPoints(7, dc->GetDeviceCaps(platform::ui::LOGPIXELSY));
    font.Face = holterwidgets::ReviewFace();
    const platform::ui::LogFont old = dc->SelectFont(font);
    for (int i = 0; i < m_nRowsPerPage; ++i) {
        const int top = c.top + i * h;
        // The last row takes what the row height leaves over: 20 rows of 30 in a height of 610 end
        // at 600, so the last one runs from 570 to 610.
        const int bottom = i == m_nRowsPerPage - 1 ? c.bottom : top + h;
        const RECT row{c.left, top, c.right, bottom};
        dc->FillSolidRect(row, i % 2 == 0 ? kEvenRow : kOddRow);
        if (const auto band = m_bands.find(i); band != m_bands.end())
            dc->FillSolidRect(RECT{band->second.first, top, band->second.second, bottom}, kBand);
        const auto bars = m_bars.find(i);
        if (bars == m_bars.end())
            continue;
        const auto parts = m_selectedParts.find(i);
        for (const pagescan::Bar& bar : bars->second) {
            RECT r{bar.left, top, bar.right, bottom};
            dc->FillSolidRect(r, kBar);
            if (parts != m_selectedParts.end())
                for (const pagescan::Span& part : parts->second)
                    if (part.first >= bar.left && part.second <= bar.right)
                        dc->FillSolidRect(RECT{part.first, top, part.second, bottom}, kPageScanWaveSelectedBar);
            const QString name = PageScanWaveEventName(bar.type);
            if (name.isEmpty())
                continue;
            // A bar narrower than its name gets a wider text rectangle. This comes after the fill,
            // so the bar itself keeps its width.
            const int textWidth = dc->GetTextExtent(name).cx;
            if (r.right - r.left < textWidth)
                r.right = r.left + textWidth;
            dc->DrawText(name, r, 0);
        }
    }
    dc->SelectFont(old);
}

void CDlgPageScanWave::DrawWaves(DeviceContext* dc, const RECT& c)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_rows.empty())
        return;
    const int h = RowHeight();
    dc->SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, kPageScanWaveWavePen});
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int top = c.top + static_cast<int>(i) * h;
        // The reader fills a row past the recording's last sample with zeros: the wave stops
        // where the recording ends, and a row wholly after it stays empty.
        const int end = i < m_rowEnds.size() ? m_rowEnds[i] : c.right;
        if (end <= c.left)
            continue;
        const int saved = dc->SaveDC();
        // The clip cuts the wave at the row's end, while the bound below keeps the full width, so
        // a partly filled row has the same time scale as the others.
        dc->IntersectClipRect(RECT{c.left, top, end, top + h});
        m_painter.SetWaveData(m_rows[i], 0);
        m_painter.SetBound(RECT{c.left, top, c.right, top + h});
        m_painter.DrawColorWave(dc, 0, 0);
        // Clip rectangles intersect. Without the restore the next row would be clipped to this one
        // and vanish.
        dc->RestoreDC(saved);
    }
}
