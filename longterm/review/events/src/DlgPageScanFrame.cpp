// The page-scan page.
#include <HolterEvents/DlgPageScanFrame.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>

using namespace holter_review;
using holter_ui::Text;

namespace {

// The trend takes the top 100 pixels and the control strip the bottom 46; the wave gets what lies
// between. A page 800 pixels high leaves it 654.
constexpr int kTrendHeight = 100;
constexpr int kStripHeight = 46;
constexpr int kSliderMin = 1;
constexpr int kPageScanFrameSliderMax = 10;

// One row of the page length box: the minutes shown on a page, and the number of rows that paging
// and each play tick scroll at that length.
struct LengthRow {
    int minutes;
    int step;
};
// The row order is the order of the entries in the box, since the box index is used directly as an
// index here. The step does not grow with the minutes throughout: 20, 25 and 30 minutes all scroll
// 20 rows.
constexpr std::array<LengthRow, 7> kLengthRows{{{2, 4}, {4, 8}, {10, 10}, {15, 15}, {20, 20}, {25, 20}, {30, 20}}};
// Row 4 is the 20-minute page with a step of 20; MinutesOfRow also falls back to it.
constexpr int kStartLengthRow = 4;
// Must stay in step with kGainTexts: the box is filled from the texts, and the chosen row picks
// the value from here.
constexpr std::array<float, 5> kGains{0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
constexpr const char* kGainTexts[] = {"0.1", "0.25", "0.5", "1.0", "2.0"};
constexpr int kStartGainRow = 1;

// A time value of CVelmoraDateTime (days since 1899-12-30 and milliseconds of the day) and the
// control's date and time.
QDateTime ToDateTime(int64_t time)
{
    const QDate date = QDate(1899, 12, 30).addDays(CVelmoraDateTime::DaysOf(time));
    // The upper limit is 23:59:59.999. A value outside the day would give an invalid QTime, which
    // QDateTime replaces with midnight.
    const int ms = std::clamp(CVelmoraDateTime::MsOf(time), 0, 86399999);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

// The reverse of ToDateTime: 1900-01-01 00:00 gives day 2 and 0 milliseconds.
int64_t FromDateTime(const QDateTime& value)
{
    const int32_t days = static_cast<int32_t>(QDate(1899, 12, 30).daysTo(value.date()));
    return CVelmoraDateTime::MakeTime(days, value.time().msecsSinceStartOfDay());
}

int64_t BeginTime()
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    return begin.GetDateTime();
}

}  // namespace

// The dialog's controls are looked up once and may be null; code that uses these pointers checks
// them first. The timer is a child of the page and is present from here on, so it needs no check.
CDlgPageScanFrame::CDlgPageScanFrame(QWidget* parent) : CVelmoraBaseWnd(IDD_PAGE_SCAN, parent)
{
    SetBKColor(RGB(238, 246, 252));
    m_timeCtrl = platform::ui::FindChildById<QDateTimeEdit>(this, IDC_PAGE_SCAN_TIME);
    m_speed = platform::ui::FindChildById<QSlider>(this, IDC_PAGE_SCAN_SLIDER);
    m_leadBox = platform::ui::FindChildById<QComboBox>(this, IDC_PAGE_SCAN_LEAD);
    m_lengthBox = platform::ui::FindChildById<QComboBox>(this, IDC_PAGE_SCAN_LENGTH);
    m_gainBox = platform::ui::FindChildById<QComboBox>(this, IDC_PAGE_SCAN_GAIN);
    m_playTimer = new QTimer(this);
    connect(m_playTimer, &QTimer::timeout, this, [this] { OnPlayTimer(); });
}

CDlgPageScanFrame::~CDlgPageScanFrame()
{
    DestroyWindow();
}

CVelmoraBTN* CDlgPageScanFrame::Button(int id) const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, id);
}

// To be called once: OnInitDialog connects the signals, and a second run would connect them again,
// so one click on a play button would start and at once stop the play. A null host keeps the
// parent given to the constructor. The trend and the wave come later, from CreateSubWnd.
bool CDlgPageScanFrame::Create(unsigned, QWidget* host)
{
    if (host != nullptr)
        setParent(host);
    OnInitDialog();
    return true;
}

// Rows outside the table, such as the -1 of an empty selection, give the 20 minutes of the start
// row.
int CDlgPageScanFrame::MinutesOfRow(int row)
{
    if (row < 0 || row >= static_cast<int>(kLengthRows.size()))
        return kLengthRows[kStartLengthRow].minutes;
    return kLengthRows[static_cast<size_t>(row)].minutes;
}

// OnGainChanged passes its row on unchecked and relies on the fallback here, which is 0.25.
float CDlgPageScanFrame::GainOfRow(int row)
{
    if (row < 0 || row >= static_cast<int>(kGains.size()))
        return kGains[kStartGainRow];
    return kGains[static_cast<size_t>(row)];
}

// ---- start-up ----

void CDlgPageScanFrame::OnInitDialog()
{
    InitControls();
    for (int id : {IDC_PAGE_SCAN_SLOW, IDC_PAGE_SCAN_FAST})
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id))
            label->setText(Text(static_cast<unsigned>(id)));
    SkinButtons();
    if (m_timeCtrl != nullptr)
        m_timeCtrl->update();
}

// Fills the controls and sets their start values before connecting the handlers, with the signals
// of the time control and the boxes blocked meanwhile. The wave does not exist yet at this point.
void CDlgPageScanFrame::InitControls()
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    if (m_timeCtrl != nullptr) {
        m_timeCtrl->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        const QSignalBlocker quiet(m_timeCtrl);
        m_timeCtrl->setDateTime(ToDateTime(BeginTime()));
        // Only a change by the user moves the wave.
        connect(m_timeCtrl, &QDateTimeEdit::dateTimeChanged, this,
                [this](const QDateTime& value) { OnTimeChanged(FromDateTime(value)); });
    }
    // Set even without a time control, because ShownTime falls back to m_time in that case.
    m_time = BeginTime();
    if (m_leadBox != nullptr) {
        const QSignalBlocker quiet(m_leadBox);
        m_leadBox->clear();
        const int leads = patient->GetLeadType();
        // The row number is the EWaveType value, and OnLeadChanged casts it straight back, so
        // leads must not be skipped or reordered here.
        for (int i = 0; i < leads; ++i)
            m_leadBox->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), leads)));
        // Starts on the second lead when there is one: three leads give row 1, a single lead gives
        // row 0, and an empty box gives -1.
        m_leadBox->setCurrentIndex(std::min(1, m_leadBox->count() - 1));
        connect(m_leadBox, &QComboBox::currentIndexChanged, this, [this](int row) { OnLeadChanged(row); });
    }
    if (m_lengthBox != nullptr) {
        const QSignalBlocker quiet(m_lengthBox);
        m_lengthBox->clear();
        for (const LengthRow& row : kLengthRows)
            m_lengthBox->addItem(QString::number(row.minutes) + Text(29005));
        m_lengthBox->setCurrentIndex(kStartLengthRow);
        connect(m_lengthBox, &QComboBox::currentIndexChanged, this, [this](int row) { OnPageLengthChanged(row); });
    }
    // Matches the start row of the length box and is set outside its null check, so paging has a
    // step even without the box.
    m_nPageStep = kLengthRows[kStartLengthRow].step;
    if (m_gainBox != nullptr) {
        const QSignalBlocker quiet(m_gainBox);
        m_gainBox->clear();
        for (const char* text : kGainTexts)
            m_gainBox->addItem(QString::fromLatin1(text));
        m_gainBox->setCurrentIndex(kStartGainRow);
        connect(m_gainBox, &QComboBox::currentIndexChanged, this, [this](int row) { OnGainChanged(row); });
    }
    if (m_speed != nullptr) {
        m_speed->setRange(kSliderMin, kPageScanFrameSliderMax);
        m_speed->setTickInterval(1);
        m_speed->setTickPosition(QSlider::TicksBelow);
        m_speed->setValue(kSliderMin);
        // Reacts to the release of the handle, so a drag during play restarts the timer once, with
        // the final value, and not for each step on the way.
        connect(m_speed, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
    }
}

void CDlgPageScanFrame::SkinButtons()
{
    // Gives a button four background and four icon pictures, one per state. The state number
    // replaces %1 in the file name, so state 2 of "PageUp_%1.bmp" loads PageUp_2.bmp. Ids without
    // a button are passed over.
    const auto skin = [this](int id, int style, const char* icon) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            return;
        button->SetStyle(style);
        button->SetBmpFormat(4, 4);
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            button->SetOneBmp(state, QString::fromLatin1(icon).arg(state), VELMORA_BMP_ICON);
        }
    };
    skin(IDC_PAGE_SCAN_PAGE_UP, 4, "PageUp_%1.bmp");
    skin(IDC_PAGE_SCAN_PAGE_DOWN, 4, "PageDown_%1.bmp");
    for (int id : {IDC_PAGE_SCAN_PAGE_UP, IDC_PAGE_SCAN_PAGE_DOWN})
        if (CVelmoraBTN* button = Button(id))
            button->SetFontSize(8, 600, holterwidgets::ReviewFace());
    skin(IDC_PAGE_SCAN_PLAY_BACK, 4, "QRSLeft_%1.bmp");
    skin(IDC_PAGE_SCAN_PLAY_FORWARD, 4, "QRSRight_%1.bmp");
    if (CVelmoraBTN* artefact = Button(IDC_PAGE_SCAN_ARTEFACT)) {
        artefact->SetStyle(2);
        artefact->SetBmpFormat(4, 4);
        artefact->SetFontSize(10, 600, holterwidgets::ReviewFace());
        for (int state = 0; state < 4; ++state)
            artefact->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        artefact->setText(Text(IDC_PAGE_SCAN_ARTEFACT));
    }
    // Pairs each button with its member function, so that one loop can connect them all.
    const std::array<std::pair<int, void (CDlgPageScanFrame::*)()>, 5> handlers{{
        {IDC_PAGE_SCAN_PAGE_UP, &CDlgPageScanFrame::OnPageUp},
        {IDC_PAGE_SCAN_PAGE_DOWN, &CDlgPageScanFrame::OnPageDown},
        {IDC_PAGE_SCAN_PLAY_BACK, &CDlgPageScanFrame::OnPlayBackward},
        {IDC_PAGE_SCAN_PLAY_FORWARD, &CDlgPageScanFrame::OnPlayForward},
        {IDC_PAGE_SCAN_ARTEFACT, &CDlgPageScanFrame::OnArtefact},
    }};
    // The lambda keeps its own copy of the member pointer, because the table is gone when this
    // function returns. It also drops the checked flag that clicked passes.
    for (const auto& [id, handler] : handlers)
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
}

// Builds the trend and the wave from the page's current size, so the page should have its final
// size before this call. Until then m_pWave is null and the paging and control handlers leave the
// wave alone.
void CDlgPageScanFrame::CreateSubWnd()
{
    const QRect c = rect();
    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, nullptr);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->setGeometry(c.left() + 2, c.top(), c.width() - 4, kTrendHeight);
    m_pTrend->show();

    m_pWave = new CDlgPageScanWave(nullptr);
    m_pWave->Create(IDD_PAGE_SCAN_WAVE, this);
    const int waveTop = c.top() + kTrendHeight;
    // The wave starts under the trend and ends above the control strip; on a page lower than 146
    // pixels its height is held at 0.
    m_pWave->setGeometry(c.left() + 2, waveTop, c.width() - 4, std::max(0, c.height() - kStripHeight - kTrendHeight));
    m_pWave->show();
    // The wave already has its geometry here, and its scale is calculated before the first page is
    // loaded; keep this order.
    m_pWave->InitWave();
    m_pWave->CalcScale();
    m_pWave->LoadPage();
    LayoutControls();
    // Done last, so that keyboard input goes to the wave and not to one of the controls in the
    // strip.
    m_pWave->setFocus();
}

// Places the controls in one row from the left, with the two page buttons fixed to the right edge.
// With a width of 1110, w is 100 and h is 50: the time control starts at 5, the lead box at 105,
// and the artefact button at 755.
void CDlgPageScanFrame::LayoutControls()
{
    const QRect c = rect();
    // Left plus width gives the true edge; QRect::right() would be one pixel less.
    const int right = c.left() + c.width();
    const int bottom = c.top() + c.height();
    const int w = (c.width() - 10) / 11;
    const int h = w / 2;
    struct Cell {
        int id;
        int width;
        int top;
        int height;
    };
    // Cells are listed from left to right, and their widths add up to the x of the next one. The
    // cell with id 0 has no control and only leaves a gap before the artefact button.
    const Cell cells[] = {
        {IDC_PAGE_SCAN_TIME, w, bottom - 41, 36},   {IDC_PAGE_SCAN_LEAD, w, bottom - 36, 31},
        {IDC_PAGE_SCAN_LENGTH, w, bottom - 36, 31}, {IDC_PAGE_SCAN_GAIN, w, bottom - 36, 31},
        {IDC_PAGE_SCAN_SLOW, h, bottom - 36, 31},   {IDC_PAGE_SCAN_SLIDER, w, bottom - 36, 31},
        {IDC_PAGE_SCAN_FAST, h, bottom - 36, 31},   {IDC_PAGE_SCAN_PLAY_BACK, h, bottom - 36, 31},
        {IDC_PAGE_SCAN_PLAY_FORWARD, h, bottom - 36, 31}, {0, h, 0, 0},
        {IDC_PAGE_SCAN_ARTEFACT, w - 30, bottom - 36, 31},
    };
    int x = c.left() + 5;
    for (const Cell& cell : cells) {
        // A control that is not found still uses up its cell, so the others keep their places.
        // Controls are 2 pixels narrower than their cells, which leaves the space between
        // neighbours.
        if (cell.id != 0)
            if (QWidget* control = platform::ui::FindChildById(this, cell.id))
                control->setGeometry(x, cell.top, std::max(0, cell.width - 2), cell.height);
        x += cell.width;
    }
    if (QWidget* down = platform::ui::FindChildById(this, IDC_PAGE_SCAN_PAGE_DOWN))
        down->setGeometry(right - 51, bottom - 36, 36, 31);
    if (QWidget* up = platform::ui::FindChildById(this, IDC_PAGE_SCAN_PAGE_UP))
        up->setGeometry(right - 89, bottom - 36, 36, 31);
}

// ---- host calls ----

void CDlgPageScanFrame::UpdateWnd()
{
    // Reloads the page first, then works out the selected parts, and repaints last. Both children
    // are checked because the host may call this before CreateSubWnd or after DestroyWindow.
    if (m_pWave != nullptr) {
        m_pWave->LoadPage();
        m_pWave->CalcSelectedParts();
        m_pWave->update();
    }
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
}

void CDlgPageScanFrame::StopAutoPage()
{
    if (!m_bPlaying)
        return;
    // Uses the stored direction, so the button that started the play is the one that gets its
    // normal pictures back.
    SetPlayLook(m_nPlayDirection, false);
    m_playTimer->stop();
    m_bPlaying = false;
}

// The destructor calls this too, so it can run a second time after a host's own call. m_pWave and
// m_pTrend must therefore read null once their objects are deleted. The play is ended without
// StopAutoPage, so the button pictures are not touched.
void CDlgPageScanFrame::DestroyWindow()
{
    if (m_bPlaying) {
        m_playTimer->stop();
        m_bPlaying = false;
    }
    delete m_pWave.data();
    delete m_pTrend.data();
}

// ---- paging ----

int CDlgPageScanFrame::PlayPeriod() const
{
    // 0 stands for no play running; the interval alone would still hold the last period after a
    // stop.
    return m_playTimer->isActive() ? m_playTimer->interval() : 0;
}

void CDlgPageScanFrame::SetPlayLook(int direction, bool pressed)
{
    CVelmoraBTN* button = Button(direction < 0 ? IDC_PAGE_SCAN_PLAY_BACK : IDC_PAGE_SCAN_PLAY_FORWARD);
    if (button == nullptr)
        return;
    const QString icon = direction < 0 ? QStringLiteral("QRSLeft_%1.bmp") : QStringLiteral("QRSRight_%1.bmp");
    for (int state = 0; state < 4; ++state) {
        // While playing, all four states show picture 2, so the button keeps its pressed look when
        // the mouse moves over it or leaves. With pressed false, each state gets its own picture
        // back.
        const int shown = pressed ? 2 : state;
        button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(shown), VELMORA_BMP_BACKGROUND);
        button->SetOneBmp(state, icon.arg(shown), VELMORA_BMP_ICON);
    }
    button->update();
}

void CDlgPageScanFrame::StartPlay(int direction)
{
    if (m_bPlaying) {
        // A second press of either button stops; the direction is not switched.
        StopAutoPage();
        return;
    }
    m_bPlaying = true;
    // Stored before the timer starts, because OnPlayTimer and StopAutoPage both read it.
    m_nPlayDirection = direction;
    SetPlayLook(direction, true);
    // The slider is read at the start of play, so a move made while nothing plays takes effect
    // here. Without a slider the lowest setting is used.
    m_playTimer->start(pagescan::PlayPeriodMs(m_speed != nullptr ? m_speed->value() : kSliderMin));
}

void CDlgPageScanFrame::OnPlayBackward()
{
    StartPlay(-1);
}

void CDlgPageScanFrame::OnPlayForward()
{
    StartPlay(1);
}

void CDlgPageScanFrame::OnPlayTimer()
{
    // One tick moves the wave by a full page step, with the sign taken from the direction: on the
    // 15-minute page that is 15 rows forward or -15 back. Play goes on until a play button is
    // pressed or WM_HOLTER_PAGESCAN_END arrives.
    if (m_pWave != nullptr)
        m_pWave->ScrollRows(m_nPlayDirection == 1 ? m_nPageStep : -m_nPageStep, true);
}

void CDlgPageScanFrame::OnSliderReleased()
{
    // When nothing plays there is no timer to change, and StartPlay reads the slider itself.
    // During play only the period changes; direction and button look stay.
    if (!m_bPlaying)
        return;
    m_playTimer->stop();
    m_playTimer->start(pagescan::PlayPeriodMs(m_speed != nullptr ? m_speed->value() : kSliderMin));
}

void CDlgPageScanFrame::OnPageUp()
{
    if (m_pWave != nullptr)
        m_pWave->ScrollRows(-m_nPageStep, true);
}

void CDlgPageScanFrame::OnPageDown()
{
    if (m_pWave != nullptr)
        m_pWave->ScrollRows(m_nPageStep, true);
}

// ---- the controls ----

int64_t CDlgPageScanFrame::ShownTime() const
{
    // The control is preferred because ShowTime moves it without updating m_time, so m_time can be
    // older than the time on screen.
    return m_timeCtrl != nullptr ? FromDateTime(m_timeCtrl->dateTime()) : m_time;
}

void CDlgPageScanFrame::ShowTime(int64_t time)
{
    if (m_timeCtrl == nullptr)
        return;
    // Without the blocker, showing a time would count as a user change, and OnTimeChanged would
    // make the wave jump.
    const QSignalBlocker quiet(m_timeCtrl);
    m_timeCtrl->setDateTime(ToDateTime(time));
}

void CDlgPageScanFrame::OnTimeChanged(int64_t time)
{
    m_time = time;
    if (m_pWave != nullptr)
        m_pWave->JumpToTime(m_time);
}

void CDlgPageScanFrame::OnLeadChanged(int row)
{
    // The row is the lead's EWaveType value, as filled in InitControls; -1 from an emptied box is
    // ignored.
    if (m_pWave != nullptr && row >= 0)
        m_pWave->SetLead(static_cast<EWaveType>(row));
}

void CDlgPageScanFrame::OnPageLengthChanged(int row)
{
    if (row < 0 || row >= static_cast<int>(kLengthRows.size()))
        return;
    // Stored before the wave check, so the new step also holds for a wave that is created later.
    m_nPageStep = kLengthRows[static_cast<size_t>(row)].step;
    if (m_pWave == nullptr)
        return;
    m_pWave->SetPageMinutes(kLengthRows[static_cast<size_t>(row)].minutes);
    // Takes the time on screen rather than the old m_time, so after a beat or trend selection the
    // new page length still opens at the time the user sees.
    m_time = ShownTime();
    m_pWave->JumpToTime(m_time);
}

void CDlgPageScanFrame::OnGainChanged(int row)
{
    if (m_pWave == nullptr)
        return;
    // The gain is written straight into the wave, so the page has to be loaded and repainted here
    // for it to show.
    m_pWave->m_fGain = GainOfRow(row);
    m_pWave->LoadPage();
    m_pWave->update();
}

void CDlgPageScanFrame::OnArtefact()
{
    // Goes through the wave's relabel command, with the id made from the first relabel id plus the
    // template's value.
    if (m_pWave != nullptr)
        m_pWave->OnChangeTemplate(ID_RELABEL_FIRST + TEMPLATE_X);
}

bool CDlgPageScanFrame::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_PAGESCAN_BEAT: {
        // lParam is a sample position counted from the start of the recording; Point2Time turns it
        // into a clock time using the begin time and the sample rate.
        const int position = static_cast<int>(lParam);
        if (m_pTrend != nullptr) {
            m_pTrend->SetSelectedPos(position, 1);
            m_pTrend->update();
        }
        CVelmoraDateTime begin;
        CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
        int64_t time = 0;
        CGlobe::Point2Time(time, begin, position, CPatientManager::GetPatientInInstance()->GetSampleRate());
        ShowTime(time);
        result = 0;
        return true;
    }
    case WM_HOLTER_HRTREND_SELECT: {
        // lParam counts minutes from the start of the recording, so 90 shows a time 5,400,000 ms
        // after it. The product is computed in 64 bits, since a 32-bit int would overflow beyond
        // 35,791 minutes.
        const int minute = static_cast<int>(lParam);
        if (m_pWave != nullptr)
            m_pWave->JumpToMinute(minute);
        // ShowTime does not fire OnTimeChanged, so the wave stays at the minute it has just jumped
        // to.
        ShowTime(CVelmoraDateTime::AddMilliSecond(BeginTime(), int64_t{minute} * 60000));
        result = 0;
        return true;
    }
    case WM_HOLTER_PAGESCAN_END:
        // Harmless when nothing plays, because StopAutoPage returns at once in that case.
        StopAutoPage();
        result = 0;
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:  // the page holds no QRS browser
        result = 0;
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}
