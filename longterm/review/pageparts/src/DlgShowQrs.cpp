// The QRS browser wave: navigation, geometry, caliper, selection and painting.
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/MemoryBitmapDC.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

using platform::ui::DeviceContext;

namespace {

// The bands count inwards from the sides of ClientRect(), so with a client 800 pixels wide a held
// drag scrolls forward from x 770 on and back from x 30 down.
constexpr int kEdgeScrollBand = 30;    // pixels from either side where a drag scrolls
// The test is "at most this", so a drag of 5 pixels still counts as a click and 6 pixels is the
// shortest region.
constexpr int kMinRegionDrag = 5;      // a drag must span more pixels than this to be a region
constexpr int kMmPerScrollUnit = 5;    // horizontal scroll unit, mm of paper
constexpr COLORREF kShowQrsWavePen = RGB(49, 83, 120);

// The key table of the window (languages 0, 1, 6, 9 and 10 have one): previous and next beat.
struct ShortcutEntry {
    Qt::Key key;
    unsigned command;
};
constexpr ShortcutEntry kShortcutTable[] = {
    {Qt::Key_Left, holter_review::ID_PREVIOUS_BEAT},
    {Qt::Key_Right, holter_review::ID_NEXT_BEAT},
};

bool LanguageHasShortcuts(ELanguage language)
{
    return language == LANGUAGE_CHINESE || language == LANGUAGE_ENGLISH || language == LANGUAGE_GERMAN ||
           language == LANGUAGE_CZECH || language == LANGUAGE_TURKISH;
}

using holter_ui::Text;

// The scroll action of a scroll bar action; false for actions that move nothing.
bool ScrollOfAction(int action, QrsScroll& scroll)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: scroll = QrsScroll::LineBack; return true;
    case QAbstractSlider::SliderSingleStepAdd: scroll = QrsScroll::LineForward; return true;
    case QAbstractSlider::SliderPageStepSub: scroll = QrsScroll::PageBack; return true;
    case QAbstractSlider::SliderPageStepAdd: scroll = QrsScroll::PageForward; return true;
    case QAbstractSlider::SliderToMinimum: scroll = QrsScroll::Top; return true;
    case QAbstractSlider::SliderToMaximum: scroll = QrsScroll::Bottom; return true;
    case QAbstractSlider::SliderMove: scroll = QrsScroll::Thumb; return true;
    default: return false;
    }
}

// Asks the file system on each call. An error gives 0, which callers see as an empty recording: no
// samples per lead and zero seconds of paper.
int64_t DataFileLength()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(CPatientManager::GetPatientInInstance()->GetDataFilePath(), error);
    return error ? 0 : static_cast<int64_t>(size);
}

}  // namespace

CDlgShowQrs::CDlgShowQrs(QWidget* parent) : CVelmoraBaseWnd(IDD_SHOW_QRS, parent), m_painter(ONEWAVE_PER_LEAD)
{
    m_hScroll = findChild<QScrollBar*>(QStringLiteral("scroll_horz"));
    m_vScroll = findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
    // ClientRect() reads both bars without a null check, so a layout that lacks one gets a plain
    // bar here.
    if (m_hScroll == nullptr)
        m_hScroll = new QScrollBar(Qt::Horizontal, this);
    if (m_vScroll == nullptr)
        m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_hScroll->setRange(0, 0);
    m_vScroll->setRange(0, 0);
    connect(m_hScroll, &QScrollBar::actionTriggered, this, [this](int action) {
        QrsScroll scroll;
        if (!ScrollOfAction(action, scroll))
            return;
        // Qt raises actionTriggered after it has moved the slider position but before it has
        // changed the value. The handler therefore steps from the old value and uses the slider
        // position just for a thumb move.
        OnHScroll(scroll, m_hScroll->sliderPosition());
        // The handler has set the position; keep the bar from applying the action again.
        m_hScroll->setSliderPosition(GetHorzPos());
    });
    connect(m_vScroll, &QScrollBar::actionTriggered, this, [this](int action) {
        QrsScroll scroll;
        if (!ScrollOfAction(action, scroll))
            return;
        OnVScroll(scroll, m_vScroll->sliderPosition());
        m_vScroll->setSliderPosition(GetVertPos());
    });
    if (LanguageHasShortcuts(CEnvSingleton::Instance()->GetLanguage())) {
        for (const ShortcutEntry& entry : kShortcutTable) {
            auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
            // The arrow keys act only while this window or one of its children has the focus, so
            // they stay free for the rest of the dialog.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            const unsigned command = entry.command;
            connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
            m_shortcuts.push_back(shortcut);
        }
    }
    // A click must bring the focus here, or the shortcuts above would not fire.
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends moves only while a button is down, and a carried caliper has to
    // follow the mouse with no button held.
    setMouseTracking(true);
}

// The window and its painter must read the same source, so the two pointers are changed together.
void CDlgShowQrs::SetDataProvider(IHolterViewData* data)
{
    m_pData = data;
    m_painter.SetDataProvider(data);
}

CDlgShowQrs::~CDlgShowQrs() = default;

// ---- geometry ----

RECT CDlgShowQrs::ClientRect() const
{
    const int w = std::max(0, width() - m_vScroll->sizeHint().width());
    const int h = std::max(0, height() - m_hScroll->sizeHint().height());
    return RECT{0, 0, w, h};
}

// The file is counted as two bytes per lead and sample: 2,400,000 bytes of 12 leads are 100,000
// samples per lead. A lead count of 0 is taken as 1 to avoid dividing by zero, and the result is
// capped to fit an int.
int CDlgShowQrs::SamplesPerLead() const
{
    const int leads = std::max(1, m_waveInfo.LeadType);
    return static_cast<int>(std::min<int64_t>(DataFileLength() / (2 * leads), INT32_MAX));
}

// Turns a client column into a sample of the recording. With a sample rate value of 2.5 and a
// pixel step of 1, column 100 lies 250 samples after the window start. While the painter has no
// positive step, the window start is returned.
int CDlgShowQrs::ColumnToSample(int x) const
{
    const float step = m_painter.GetPixelStep();
    if (step <= 0.0f)
        return m_windowStart;
    return m_windowStart + static_cast<int>(static_cast<float>(x) * m_painter.GetFlaotSampleRate() / step);
}

int CDlgShowQrs::GetHorzPos() const { return m_hScroll->value(); }
int CDlgShowQrs::GetVertMax() const { return m_vScroll->maximum(); }
int CDlgShowQrs::GetVertPos() const { return m_vScroll->value(); }

std::vector<EWaveType> CDlgShowQrs::GetShownLeads() const
{
    std::vector<EWaveType> leads;
    m_painter.GetShowWaveType(leads);
    return leads;
}

// Works out the horizontal range in units of 5 mm of paper. A recording of 60 s at 25 mm/s is 1500
// mm or 300 units; a window 200 mm wide is a page of 40, so the maximum is 260. It depends on the
// client width, the paper speed and the millimetre size, and must run again when one of them
// changes.
void CDlgShowQrs::UpdateHorzScrollRange()
{
    const RECT client = ClientRect();
    int widthMm = 1;
    if (m_sizePerMM.cx > 0.0)
        widthMm = static_cast<int>((client.right - client.left) / m_sizePerMM.cx);
    m_page = widthMm / kMmPerScrollUnit;
    const int64_t bytesPerSecond = int64_t{m_waveInfo.SampleRate} * std::max(1, m_waveInfo.LeadType) * 2;
    const int64_t seconds = bytesPerSecond > 0 ? DataFileLength() / bytesPerSecond : 0;
    // m_horzMax + m_page is the length of the whole recording in scroll units. Other methods use
    // that sum to convert between a scroll position and m_fraction, so both fields must be updated
    // together.
    m_horzMax = static_cast<int>(static_cast<double>(seconds) * m_waveInfo.PaperSpeed) / kMmPerScrollUnit - m_page;
    // A recording shorter than one page leaves a negative maximum; the bar shows it as empty.
    const QSignalBlocker block(m_hScroll);
    m_hScroll->setRange(0, std::max(0, m_horzMax));
    m_hScroll->setPageStep(std::max(1, m_page));
}

// The leads to read come from the painter, so a new lead choice has to reach the painter before
// this is called. It does not repaint.
void CDlgShowQrs::Load()
{
    m_painter.LoadWaveDataFromFile(m_windowStart, m_fraction, GetShownLeads());
}

void CDlgShowQrs::ReloadFromFile()
{
    Load();
    Repaint();
}

void CDlgShowQrs::Repaint()
{
    update();
}

// The callback gets pointers to locals of this method, so it must use the time during the call and
// not keep the pointer.
void CDlgShowQrs::ReportTime(int position)
{
    if (m_timeCallback == nullptr)
        return;
    int64_t ms = holter_review::SampleToMs(position, m_waveInfo.SampleRate);
    SQrsTimeInfo info{&ms, parentWidget()};
    m_timeCallback(&info);
}

void CDlgShowQrs::SendParent(uint32_t message, uintptr_t wParam)
{
    if (parentWidget() != nullptr)
        platform::ui::SendWindowMessage(parentWidget(), message, wParam, 0);
}

void CDlgShowQrs::PostParent(uint32_t message, uintptr_t wParam)
{
    if (parentWidget() != nullptr)
        platform::ui::PostWindowMessage(parentWidget(), message, wParam, 0);
}

// Looks for a beat at a column of the loaded wave and returns its sample position, or -1 for none.
// It also overwrites m_hit, even when nothing is found, and automatic play continues from m_hit.
// Load the new window first, or the test runs against the old wave.
int CDlgShowQrs::HitTest(int x)
{
    RECT box{0, 0, 0, 0};
    tagWaveData hit;
    m_painter.OnLButtonDown(POINT{x, 0}, box, hit);
    m_hit = hit;
    return hit.BeatFlag != 0 ? hit.BeatPos : -1;
}

// Sets both ends to the same column and lets the painter work out the region again. Callers
// repaint.
void CDlgShowQrs::EmptySelection()
{
    m_painter.SetSelBeginPos(0);
    m_painter.SetSelEndPos(0);
    m_painter.CalcSelRegion();
}

// Measure mode itself stays on, so the next press starts a new caliper.
void CDlgShowQrs::ClearCaliper()
{
    m_caliperShown = false;
    m_caliperCarried = false;
    m_caliperWidth = 0;
    m_caliperLeft = -1;
    m_caliperRight = -1;
}

// The range has to be set before the value, because Qt clamps the value to the range in force. A
// negative maximum, from fewer leads than rows, becomes 0.
void CDlgShowQrs::SetVertRange(int maximum, int position)
{
    const QSignalBlocker block(m_vScroll);
    m_vScroll->setRange(0, std::max(0, maximum));
    m_vScroll->setValue(position);
}

// Returns -1 when no lead is shown or the painter has no wave for it, which makes the column test
// in OnLButtonUp fail for points inside the window.
int CDlgShowQrs::FirstLeadDrawnRight() const
{
    const std::vector<EWaveType> shown = GetShownLeads();
    if (shown.empty())
        return -1;
    const CDrawOneWave* first = m_painter.GetOneWave(static_cast<int>(shown.front()));
    return first != nullptr ? first->GetBound().right : -1;
}

QString CDlgShowQrs::PositionTime(int position) const
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    std::string text;
    CGlobe::Point2Time(text, begin, position, m_waveInfo.SampleRate, "%H:%M:%S");
    return QString::fromStdString(text);
}

// ---- set-up ----

void CDlgShowQrs::OnInitDialog()
{
    // The millimetre size and the wave information come first, as the lead choice, the scroll
    // range and the first load all depend on them.
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(m_sizePerMM);
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    LoadShowSpeedAndGain();

    m_configuredLeads.clear();
    if (m_waveInfo.LeadType == 12) {
        CEnvSingleton::Instance()->GetShowLead(m_configuredLeads);
    } else {
        // Recordings of fewer leads show each of their leads (a three-lead one: 0, 1, 2).
        for (int lead = 0; lead < std::min(3, std::max(0, m_waveInfo.LeadType)); ++lead)
            m_configuredLeads.push_back(static_cast<EWaveType>(lead));
    }
    const int count = static_cast<int>(m_configuredLeads.size());
    // At most three leads are shown at once. With 8 configured leads n is 3 and the vertical
    // maximum is 5, so the last position shows leads 5, 6 and 7 of the list.
    const int n = count < 4 ? count : 3;
    m_painter.SetMultiWaveCount(n, 1);
    m_painter.SetMultiWaveCount(std::vector<EWaveType>(m_configuredLeads.begin(), m_configuredLeads.begin() + n));
    SetVertRange(count - n, 0);

    m_painter.CalculateDrawWaveBound(ClientRect());
    UpdateHorzScrollRange();
    Load();
    // Until this is set, resizeEvent only places the scroll bars, since the painter has no leads
    // or bounds to work with.
    m_initialised = true;
}

void CDlgShowQrs::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const RECT client = ClientRect();
    // The bars fill the strips that ClientRect() left free, and are placed even before the dialog
    // is initialised.
    m_hScroll->setGeometry(0, client.bottom, client.right, height() - client.bottom);
    m_vScroll->setGeometry(client.right, 0, width() - client.right, client.bottom);
    if (!m_initialised)
        return;
    // Bounds and scroll range follow the new size before the wave is loaded again, because a wider
    // window shows more of the recording.
    m_painter.CalculateDrawWaveBound(client);
    UpdateHorzScrollRange();
    Load();
    Repaint();
}

void CDlgShowQrs::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    DeviceContext screen(static_cast<QPaintDevice*>(this));
    CMemoryBitmapDC memory(&screen, ClientRect());
    DeviceContext* dc = memory.GetDC();
    if (dc == nullptr)
        return;
    dc->SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, kShowQrsWavePen});
    m_painter.DrawWave(dc);
    m_painter.DrawTemplateInfo(dc);
    // The caliper and the selection exclude each other on screen: while a caliper is shown, the
    // selected region is not drawn.
    if (m_caliperShown)
        m_painter.DrawMeaResult(dc, m_caliperLeft, m_caliperRight);
    else
        m_painter.DrawLMouseSelectPos(dc);
    if (m_drawPace)
        m_painter.DrawPace(dc);
}

// ---- scrolling ----

void CDlgShowQrs::MoveHorz(int position)
{
    const int span = m_horzMax + m_page;
    m_fraction = span > 0 ? static_cast<float>(position) / static_cast<float>(span) : 0.0;
    Load();
}

void CDlgShowQrs::OnHScroll(QrsScroll action, int thumb)
{
    int position = GetHorzPos();
    switch (action) {
    case QrsScroll::LineBack: --position; break;
    case QrsScroll::LineForward: ++position; break;
    case QrsScroll::PageBack: position -= m_page; break;
    case QrsScroll::PageForward: position += m_page; break;
    case QrsScroll::Thumb: position = thumb; break;
    case QrsScroll::Top: position = 0; break;
    case QrsScroll::Bottom: position = m_horzMax; break;
    }
    // Thumb and page moves can pass either end. The inner max keeps the upper limit at 0 when the
    // recording is shorter than a page and m_horzMax is negative.
    position = std::clamp(position, 0, std::max(0, m_horzMax));
    MoveHorz(position);
    ReportTime(m_windowStart);
    {
        const QSignalBlocker block(m_hScroll);
        m_hScroll->setValue(position);
    }
    const RECT client = ClientRect();
    const int middle = (client.right - client.left) / 2;
    // The beat in the middle of the new window becomes the current one and the parent is told. If
    // there is none, the middle sample is reported instead, but only when m_reportCentre is set.
    const int r = HitTest(middle);
    if (r >= 0) {
        m_currentPosition = r;
        SendParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(r));
    } else if (m_reportCentre) {
        m_currentPosition = ColumnToSample(middle);
        SendParent(holter_review::WM_HOLTER_REPORT_POSITION, static_cast<uintptr_t>(m_currentPosition));
    }
    // The selection is held in pixel columns, which now lie over another part of the recording, so
    // it is dropped.
    EmptySelection();
    Repaint();
}

// The position is the index of the first shown lead in m_configuredLeads. With 8 leads and
// position 4, the leads at 4, 5 and 6 are shown. When all leads are on view the maximum is 0, so
// the position cannot change and the method returns early.
void CDlgShowQrs::OnVScroll(QrsScroll action, int thumb)
{
    const int count = static_cast<int>(m_configuredLeads.size());
    const int n = std::min(3, count);
    const int old = GetVertPos();
    int position = old;
    switch (action) {
    case QrsScroll::LineBack: --position; break;
    case QrsScroll::LineForward: ++position; break;
    case QrsScroll::PageBack: position -= n; break;
    case QrsScroll::PageForward: position += n; break;
    case QrsScroll::Thumb: position = thumb; break;
    case QrsScroll::Top: position = 0; break;
    case QrsScroll::Bottom: position = GetVertMax(); break;
    }
    position = std::clamp(position, 0, GetVertMax());
    if (position == old)
        return;
    const int last = std::min(count, position + n);
    m_painter.SetMultiWaveCount(std::vector<EWaveType>(m_configuredLeads.begin() + position, m_configuredLeads.begin() + last));
    Load();
    m_painter.CalculateDrawWaveBound(ClientRect());
    SetVertRange(GetVertMax(), position);
    Repaint();
}

// Scrolls by a step while a selection drag is held near a side. Unlike OnHScroll it keeps the
// selection, so the drag can grow past the window.
void CDlgShowQrs::EdgeScroll(int step)
{
    const int position = std::clamp(GetHorzPos() + step, 0, std::max(0, m_horzMax));
    const int paper = static_cast<int>(kMmPerScrollUnit * m_sizePerMM.cx);
    // The press point is a pixel column, so it must move with the wave. At 4 pixels per mm a unit
    // is 20 pixels: scrolling back moves the wave, and with it the press point, 20 pixels to the
    // right.
    m_pressPoint.rx() += step < 0 ? paper : -paper;
    MoveHorz(position);
    ReportTime(m_windowStart);
    {
        const QSignalBlocker block(m_hScroll);
        m_hScroll->setValue(position);
    }
    const RECT client = ClientRect();
    const int r = HitTest((client.right - client.left) / 2);
    if (r >= 0) {
        m_currentPosition = r;
        PostParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(r));
    }
    m_painter.SetSelBeginPos(m_pressPoint.x());
    Repaint();
}

// The part on view is kept through m_fraction while the length in scroll units changes. At
// fraction 0.5, going from 25 to 50 mm/s turns 300 units into 600, and the bar moves from 150 to
// 300. The painter needs its new sample rate before the load.
void CDlgShowQrs::SetSpeed(float mmPerSecond)
{
    m_waveInfo.PaperSpeed = mmPerSecond;
    m_painter.SetDrawMultiWaveInfo(m_waveInfo);
    m_painter.CalcSampleRate();
    UpdateHorzScrollRange();
    Load();
    const QSignalBlocker block(m_hScroll);
    m_hScroll->setValue(static_cast<int>((m_horzMax + m_page) * m_fraction));
}

// Gain changes only the height of the wave, so the scroll range and position stay as they are.
void CDlgShowQrs::SetGain(float gainFactor)
{
    m_waveInfo.GainFactor = gainFactor;
    m_painter.SetDrawMultiWaveInfo(m_waveInfo);
    Load();
}

// ---- mouse ----

void CDlgShowQrs::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
}

void CDlgShowQrs::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CDlgShowQrs::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CDlgShowQrs::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void CDlgShowQrs::OnLButtonDown(QPoint point)
{
    m_currentPosition = ColumnToSample(point.x());
    // In measure mode a press never starts a selection. The first press sets the left edge and
    // shows the caliper. A press while it is carried puts it down, and until the release the mouse
    // moves the right edge alone.
    if (m_measureMode) {
        if (m_caliperCarried) {
            m_caliperCarried = false;
            m_caliperRight = std::max(0, point.x() - 1);
        } else {
            m_caliperShown = true;
            m_caliperLeft = std::max(0, point.x() - 1);
        }
        Repaint();
        return;
    }
    RECT box{0, 0, 0, 0};
    tagWaveData hit;
    m_painter.OnLButtonDown(POINT{point.x(), point.y()}, box, hit);
    m_hit = hit;
    if (hit.BeatFlag != 0)
        SendParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(hit.BeatPos));
    else if (m_reportCentre)
        SendParent(holter_review::WM_HOLTER_REPORT_POSITION, static_cast<uintptr_t>(m_currentPosition));
    ReportTime(m_currentPosition);
    // The press point and the held flag start the selection drag that OnMouseMove extends and
    // OnLButtonUp ends.
    m_pressPoint = point;
    m_releasePoint = point;
    m_buttonHeld = true;
    m_painter.SetSelBeginPos(point.x());
    Repaint();
    setFocus();
}

void CDlgShowQrs::OnMouseMove(QPoint point)
{
    if (m_caliperShown) {
        if (m_caliperCarried) {
            // A carried caliper moves as a whole. With a width of 40 and the mouse at 100, the
            // right edge is 99 and the left 59. At 40 or less the move is ignored, so the left
            // edge cannot pass the window side and shrink the width.
            if (point.x() - m_caliperWidth > 0) {
                m_caliperRight = std::max(0, point.x() - 1);
                m_caliperLeft = std::max(0, m_caliperRight - m_caliperWidth);
            }
        } else {
            m_caliperRight = std::max(0, point.x() - 1);
            setCursor(Qt::SizeHorCursor);
        }
        Repaint();
    }
    if (m_buttonHeld && !m_caliperShown) {
        m_releasePoint = point;
        // Edge scrolling runs from mouse moves, not from a timer, so it goes on only while the
        // mouse moves. It is off while a print range is being chosen.
        if (!m_printRangeMode) {
            const RECT client = ClientRect();
            if (point.x() >= client.right - kEdgeScrollBand)
                EdgeScroll(1);
            if (point.x() <= client.left + kEdgeScrollBand)
                EdgeScroll(-1);
        }
        m_painter.SetSelEndPos(point.x());
        Repaint();
    }
    if (m_printRangeMode)
        setToolTip(m_toolTipText);
}

void CDlgShowQrs::OnLButtonUp(QPoint point)
{
    // Letting go of the button ends the sizing and picks the caliper up, so it follows the mouse
    // from here on.
    if (m_caliperShown) {
        m_caliperCarried = true;
        m_caliperRight = std::max(0, point.x() - 1);
        // The right edge may have been dragged to the left of the left one. Edges at 80 and 50
        // give a width of 30, and the next carried move puts them back in order.
        m_caliperWidth = std::abs(m_caliperRight - m_caliperLeft);
        return;
    }
    if (!m_buttonHeld)
        return;
    m_releasePoint = point;
    m_buttonHeld = false;
    m_painter.SetSelEndPos(point.x());
    Repaint();
    if (std::abs(m_releasePoint.x() - m_pressPoint.x()) <= kMinRegionDrag || m_printRangeMode)
        return;
    std::vector<int> beats;
    m_painter.GetSelAllRPos(beats);
    const int drawnRight = FirstLeadDrawnRight();
    // The region menu needs a beat in the selection, one end of the drag no further right than the
    // first shown lead, a case that can be edited and a data source that offers beat edits.
    // Otherwise the region just stays selected.
    if (!beats.empty() && (m_pressPoint.x() <= drawnRight || m_releasePoint.x() <= drawnRight) &&
        holter_review::CanEditCase() && ViewDataOrEngine(m_pData)->OffersBeatEdits()) {
        auto menu = BuildRegionMenu();
        if (const unsigned id = RunMenu(*menu, point))
            OnCommand(id);
    }
}

void CDlgShowQrs::OnLButtonDblClk(QPoint)
{
    PostParent(holter_review::WM_HOLTER_QRS_DBLCLK, 0);
    // Qt delivers the press and release of the first click before the double click, so a caliper
    // is already carried by now, even one that the first click started.
    if (m_measureMode && m_caliperCarried) {
        ClearCaliper();
        Repaint();
    }
}

// ---- beats, play and jumps ----

void CDlgShowQrs::OnStepBeat(bool backward)
{
    int r = 0;
    if (m_painter.KeyLeftRightMove(r, nullptr, backward ? 1 : 0)) {
        SendParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(r));
    } else {
        const int position = std::clamp(GetHorzPos() + (backward ? -1 : 1), 0, std::max(0, m_horzMax));
        MoveHorz(position);
        {
            const QSignalBlocker block(m_hScroll);
            m_hScroll->setValue(position);
        }
        if (m_painter.KeyLeftRightMove(r, nullptr, backward ? 1 : 0))
            SendParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(r));
        else
            r = 0;
    }
    if (r != 0) {
        m_currentPosition = r;
        ReportTime(r);
    }
    Repaint();
    setFocus();
}

void CDlgShowQrs::timerEvent(QTimerEvent*)
{
    OnPlayTimer();
}

void CDlgShowQrs::OnPlayTimer()
{
    if (m_playDirection == 0)
        return;
    // Must be read before the jump, because JumpToPos runs a hit test that replaces m_hit.
    m_previousBeat = m_hit.BeatFlag != 0 ? m_hit.BeatPos : -1;
    tagDecResult next;
    IHolterViewData* engine = ViewDataOrEngine(m_pData);
    const bool found = m_hit.BeatFlag != 0 && (m_playDirection > 0 ? engine->GetNextResult(next, m_hit.BeatPos, false)
                                                                   : engine->GetPreResult(next, m_hit.BeatPos, false));
    if (!found) {
        PostParent(holter_review::WM_HOLTER_AUTOPLAY_END, 0);
        return;
    }
    // The jump centres the beat and hit tests the middle column. If m_hit still holds the old
    // beat, play has got no further, as can happen near the start where the window cannot centre a
    // beat, and the end is posted.
    JumpToPos(next.R, false);
    const int now = m_hit.BeatFlag != 0 ? m_hit.BeatPos : -1;
    if (now != m_previousBeat)
        PostParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(next.R));
    else
        PostParent(holter_review::WM_HOLTER_AUTOPLAY_END, 0);
}

void CDlgShowQrs::JumpToPos(int position, bool selectBeat)
{
    int x = 0;
    // With selectBeat set, a beat the painter finds in the loaded window is selected in place,
    // with no scrolling. Otherwise the window is moved to centre the position.
    if (selectBeat && m_painter.FindRWave(x, position)) {
        HitTest(x);
        m_currentPosition = m_windowStart + static_cast<int>(static_cast<float>(x) * m_painter.GetFlaotSampleRate());
        ReportTime(m_currentPosition);
        Repaint();
        return;
    }
    const RECT client = ClientRect();
    const int halfWidth =
        static_cast<int>(static_cast<float>(client.right - client.left) * m_painter.GetFlaotSampleRate()) / 2;
    // A position of 10000 with a half width of 1000 starts the window at 9000. A position of 400
    // starts it at 0, and then the position lies left of the middle.
    m_windowStart = std::max(0, position - halfWidth);
    const int samples = SamplesPerLead();
    m_fraction = samples > 0 ? static_cast<double>(m_windowStart) / samples : 0.0;
    Load();
    m_currentPosition = position;
    ReportTime(position);
    {
        const QSignalBlocker block(m_hScroll);
        m_hScroll->setValue(static_cast<int>((m_horzMax + m_page) * m_fraction));
    }
    // Refreshes m_hit from the newly loaded wave, so that automatic play goes on from the beat now
    // in the middle.
    HitTest((client.right - client.left) / 2);
    Repaint();
}

// With snap set, the beat is taken from the asked side. If the nearest beat to 1500 is 1800,
// direction -1 steps back to the one before it, or to 0 if there is none. If the nearest lies
// before the position, direction 1 steps on to the next, and keeps the nearest if there is none.
// When m_reportCentre is set, the position is used as given and no beat is looked up.
void CDlgShowQrs::JumpToNearestBeat(int position, bool snap, int direction)
{
    if (m_reportCentre) {
        PostParent(holter_review::WM_HOLTER_REPORT_POSITION, static_cast<uintptr_t>(position));
        JumpToPos(position, false);
        return;
    }
    IHolterViewData* engine = ViewDataOrEngine(m_pData);
    int c = engine->GetNearestRPos(position);
    if (snap) {
        tagDecResult other;
        if (direction == -1 && c >= position)
            c = engine->GetPreResult(other, c, false) ? other.R : 0;
        else if (direction == 1 && c < position && engine->GetNextResult(other, c, false))
            c = other.R;
    }
    JumpToPos(c, false);
    PostParent(holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(c));
}

// ---- leads ----

void CDlgShowQrs::ApplyShownLeads(const std::vector<EWaveType>& shown)
{
    m_painter.SetMultiWaveCount(shown);
    m_painter.SetMultiWaveCount(static_cast<int>(shown.size()), 1);
    m_painter.CalculateDrawWaveBound(ClientRect());
    const RECT client = ClientRect();
    m_toolTipRect.top = client.top;
    m_toolTipRect.bottom = client.bottom;
    Load();
    Repaint();
}

// Reads the configured leads again and starts from the first one. With all leads on view n equals
// the count, so the vertical maximum becomes 0.
void CDlgShowQrs::UpdateShowLead()
{
    CEnvSingleton::Instance()->GetShowLead(m_configuredLeads);
    const int count = static_cast<int>(m_configuredLeads.size());
    const int n = m_showAllLeads ? count : (count < 4 ? count : 3);
    m_painter.SetMultiWaveCount(n, 1);
    m_painter.SetMultiWaveCount(std::vector<EWaveType>(m_configuredLeads.begin(), m_configuredLeads.begin() + n));
    SetVertRange(count - n, 0);
    m_painter.CalculateDrawWaveBound(ClientRect());
    Load();
    Repaint();
}

void CDlgShowQrs::SetShowAllLeads(bool all)
{
    m_showAllLeads = all;
    std::vector<EWaveType> shown;
    if (m_waveInfo.LeadType != 12) {
        shown = m_configuredLeads;
        SetVertRange(GetVertMax(), 0);
    } else if (all) {
        // The row has to be saved before the bar is reset below, so that leaving this view can
        // return to it.
        m_savedLeadRow = GetVertPos();
        // With the leads locked, the full view is limited to the configured ones; otherwise it
        // shows all 12.
        if (CEnvSingleton::Instance()->GetLockLead()) {
            shown = m_configuredLeads;
        } else {
            for (int lead = 0; lead < 12; ++lead)
                shown.push_back(static_cast<EWaveType>(lead));
        }
        SetVertRange(0, 0);
    } else {
        const int count = static_cast<int>(m_configuredLeads.size());
        const int n = std::min(3, count);
        const int limit = std::max(0, count - n);
        // The configured leads may have become fewer in the meantime. A saved row of 5 with 4
        // leads left exceeds the limit of 1, so the view starts again at row 0.
        if (m_savedLeadRow > limit)
            m_savedLeadRow = 0;
        shown.assign(m_configuredLeads.begin() + m_savedLeadRow,
                     m_configuredLeads.begin() + std::min(count, m_savedLeadRow + n));
        SetVertRange(limit, m_savedLeadRow);
    }
    ApplyShownLeads(shown);
}

// The stored display speed and gain into the wave's settings and the painter.
void CDlgShowQrs::LoadShowSpeedAndGain()
{
    float speed = 25.0f;
    float gain = 10.0f;
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    m_waveInfo.PaperSpeed = speed;
    // The stored gain is relative to 10: a value of 10 gives a factor of 1 and 20 gives 2.
    m_waveInfo.GainFactor = gain / 10.0f;
    m_painter.SetDrawMultiWaveInfo(m_waveInfo);
}

// Takes over changed display settings in the normal view of a 12-lead recording; other views are
// left alone. The place in the recording is kept through m_fraction, since a new speed changes the
// scroll range.
void CDlgShowQrs::ApplyConfiguredView()
{
    if (m_showAllLeads || m_waveInfo.LeadType != 12)
        return;
    LoadShowSpeedAndGain();
    m_painter.CalcSampleRate();
    UpdateHorzScrollRange();
    {
        const QSignalBlocker block(m_hScroll);
        m_hScroll->setValue(static_cast<int>((m_horzMax + m_page) * m_fraction));
    }
    const std::vector<EWaveType> old = m_configuredLeads;
    std::vector<EWaveType> configured;
    CEnvSingleton::Instance()->GetShowLead(configured);
    const int count = static_cast<int>(configured.size());
    m_painter.SetMultiWaveCount(std::min(3, count), 1);
    // A changed lead choice goes through UpdateShowLead, which also loads, repaints and returns to
    // the first row. With the same leads the current row is kept.
    if (configured != old) {
        UpdateShowLead();
        return;
    }
    // Keeps the start of the range within the list, so that the iterators below stay valid.
    const int row = std::min(GetVertPos(), count);
    m_painter.SetMultiWaveCount(
        std::vector<EWaveType>(configured.begin() + row, configured.begin() + std::min(count, row + std::min(3, count))));
    Load();
    Repaint();
}

// ---- tools ----

void CDlgShowQrs::SetDrawPace(bool draw)
{
    m_drawPace = draw;
    m_painter.SetDrawPace(draw);
}

void CDlgShowQrs::SetShowEventType(EEventType type)
{
    m_eventType = type;
    m_painter.SetShowEventType(type);
}

// The caliper and the selection do not live side by side: entering measure mode empties the
// selection, and leaving it removes the caliper. The new state is handed back to the caller.
void CDlgShowQrs::ToggleMeasureMode(bool& modeOut)
{
    if (m_measureMode) {
        ClearCaliper();
        m_measureMode = false;
    } else {
        m_measureMode = true;
        EmptySelection();
    }
    Repaint();
    modeOut = m_measureMode;
}

// While this mode is on, a drag neither scrolls at the edges nor opens the region menu, and mouse
// moves keep setting the tool tip. EndPrintRange must be called to leave it.
void CDlgShowQrs::SetPrintRange(int sampleCount, bool forSegment)
{
    m_printRangeMode = true;
    m_toolTipRect = m_painter.SetPrintTotalPoints(sampleCount);
    m_toolTipText = Text(3516) + Text(forSegment ? 7019 : 7018);
    setToolTip(m_toolTipText);
    // With -1 Qt works out how long to show the tip from the length of its text.
    setToolTipDuration(-1);
    Repaint();
}

void CDlgShowQrs::EndPrintRange()
{
    m_printRangeMode = false;
    m_painter.ResetAfterPrint();
    setToolTip(QString());
    Repaint();
}

void CDlgShowQrs::ResetSelRegion()
{
    EmptySelection();
    Repaint();
}
