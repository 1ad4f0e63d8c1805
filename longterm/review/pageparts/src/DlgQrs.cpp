// The QRS browser panel.
#include <HolterPageParts/DlgQrs.h>

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterPageParts/ActivityDiaryHook.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

using namespace holter_review;

QString QrsText(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

// Speed rows: text and mm/s. Index 4 (100 mm/s) has no row.
struct Row {
    unsigned text;
    float value;
};
// The row number is also the EWavePSpeed value that is stored and read back, so the order must
// match that enum.
constexpr std::array<Row, 4> kSpeedRows{{{1739, 6.25f}, {7008, 12.5f}, {7009, 25.0f}, {7010, 50.0f}}};
constexpr float kSpeed100 = 100.0f;
// These rows follow EWaveGain in the same way. The wave takes the value divided by 10, so 20
// doubles the height.
constexpr std::array<Row, 7> kGainRows{
    {{1735, 1.25f}, {1736, 2.5f}, {7014, 5.0f}, {7015, 10.0f}, {7016, 20.0f}, {1737, 40.0f}, {1738, 80.0f}}};

constexpr int kQrsSliderMax = 10;
constexpr int kSliderStart = 5;
constexpr COLORREF kBarBackground = RGB(211, 219, 226);

// A page without a default printer is measured as A4 at 300 dpi.
constexpr int kStandInDpi = 300;
constexpr int kA4ShortPx = 2480;  // 210 mm at 300 dpi
constexpr int kA4LongPx = 3508;   // 297 mm

// The command buttons of the bar and their icons.
struct ButtonSkin {
    int id;
    const char* icon;  // with %1 for the state; null: background only
};

}  // namespace

// The controls come from the template. Those it does not hold stay null, which is why later code
// checks each before use. The timer is owned by the panel and exists from here on.
CDlgQrs::CDlgQrs(QWidget* parent) : CVelmoraBaseWnd(IDD_QRS_PANEL, parent)
{
    SetBKColor(kBarBackground);
    m_time = platform::ui::FindChildById<QLineEdit>(this, IDC_QRS_TIME);
    m_speed = platform::ui::FindChildById<QComboBox>(this, IDC_QRS_SPEED);
    m_gain = platform::ui::FindChildById<QComboBox>(this, IDC_QRS_GAIN);
    m_slider = platform::ui::FindChildById<QSlider>(this, IDC_QRS_SLIDER);
    m_slow = platform::ui::FindChildById<QLabel>(this, IDC_QRS_SLOW);
    m_fast = platform::ui::FindChildById<QLabel>(this, IDC_QRS_FAST);
    m_playTimer = new QTimer(this);
}

// Works before and after Create: without a wave the source is just stored, and OnInitDialog passes
// it on later.
void CDlgQrs::SetDataProvider(IHolterViewData* data)
{
    m_pData = data;
    if (m_pWave != nullptr)
        m_pWave->SetDataProvider(data);
    // Saved segments are the engine's: no segment button over another build's results.
    if (!ViewDataOrEngine(m_pData)->OffersBeatEdits())
        if (CVelmoraBTN* segment = Button(IDC_QRS_SEGMENT))
            segment->hide();
}

// The dialog holds this panel as its notify window, so it must not outlive it.
CDlgQrs::~CDlgQrs()
{
    if (m_pTimeDlg != nullptr)
        delete m_pTimeDlg.data();
}

// Returns null when the template has no such button, so callers check the result.
CVelmoraBTN* CDlgQrs::Button(int id) const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, id);
}

// Mode, event type and the other switches have to be set before, as OnInitDialog reads them. Call
// it once: a second run would add the combo rows again and make another wave.
bool CDlgQrs::Create(unsigned, QWidget* host)
{
    setParent(host);
    OnInitDialog();
    show();
    return m_bInitialised;
}

// Milliseconds between two steps of the automatic paging. The left half falls by 99 per step, the
// right half by 90 / 5 = 18, with 100 in the middle. Position 0 gives 1000, 4 gives 604, 5 gives
// 100, 6 gives 82 and 10 gives 10.
int CDlgQrs::PlayPeriodOf(int p)
{
    const int half = kQrsSliderMax / 2;
    if (p < half)
        return 1000 - 99 * p;
    if (p > half)
        return 100 - (p - half) * (90 / half);
    return 100;
}

// Without a slider the middle position applies, which is 100 ms.
int CDlgQrs::GetPlayPeriod() const
{
    return PlayPeriodOf(m_slider != nullptr ? m_slider->value() : kSliderStart);
}

void CDlgQrs::OnInitDialog()
{
    // 1. Slider and its labels.
    if (m_slider != nullptr) {
        m_slider->setRange(0, kQrsSliderMax);
        m_slider->setValue(kSliderStart);
        // Connected after the start value is set, so that setting it does not count as a move by
        // the user.
        connect(m_slider, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
    }
    m_nPlayPeriod = GetPlayPeriod();
    if (m_slow != nullptr)
        m_slow->setText(QrsText(IDC_QRS_SLOW));
    if (m_fast != nullptr)
        m_fast->setText(QrsText(IDC_QRS_FAST));
    // Ids the template lacks are skipped.
    const auto hide = [this](std::initializer_list<int> ids) {
        for (int id : ids)
            if (QWidget* w = platform::ui::FindChildById(this, id))
                w->hide();
    };
    if (!m_bAutoPlayShown)
        hide({IDC_QRS_SLOW, IDC_QRS_FAST, IDC_QRS_PLAY_BACK, IDC_QRS_PLAY_FORWARD, IDC_QRS_SLIDER});

    // 2. Speed and gain rows.
    if (m_speed != nullptr) {
        for (const Row& row : kSpeedRows)
            m_speed->addItem(QrsText(row.text));
        // The activated signal comes from a user's choice alone. Setting the row from the stored
        // settings therefore does not save them again.
        connect(m_speed, &QComboBox::activated, this, [this](int row) { OnSpeedChanged(row); });
    }
    if (m_gain != nullptr) {
        for (const Row& row : kGainRows)
            m_gain->addItem(QrsText(row.text));
        connect(m_gain, &QComboBox::activated, this, [this](int row) { OnGainChanged(row); });
    }
    // Needs the rows added above, since a combo box cannot select a row it does not have.
    LoadShowSpeedAndGain();

    // 3. Begin time.
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    // The zero point for the times shown and for turning a time into a sample position.
    m_beginTime = CVelmoraDateTime(patient->GetBeginRecordTime(), 0);
    if (m_time != nullptr) {
        m_time->setText(TimeText(0));
        // The field is for display; the event filter turns a left click on it into opening the
        // time dialog.
        m_time->setReadOnly(true);
        m_time->setFocusPolicy(Qt::NoFocus);
        m_time->installEventFilter(this);
    }

    // 4. The wave.
    m_pWave = new CDlgShowQrs(this);
    if (m_pData != nullptr)
        m_pWave->SetDataProvider(m_pData);
    // Mode 2 is the view with pace marks, and PrintPage passes the same condition on to the
    // printed page.
    if (m_nMode == 2) {
        m_pWave->SetDrawPace(true);
        m_pWave->Painter().SetDrawPace(true);
    }
    m_pWave->Painter().ShowTemplateInfo(m_nLabelSwitch);
    m_pWave->SetTimeCallback(&CDlgQrs::TimeCallback);
    m_pWave->SetReportCentre(m_bReportCentre);
    m_pWave->SetShowEventType(m_eventType);
    m_pWave->OnInitDialog();
    // Read after the wave is initialised, since the rate comes from its wave info.
    m_nSampleRate = m_pWave->GetWaveInfo().SampleRate;
    // With the wave as context object Qt drops the connection when the wave is deleted.
    connect(m_playTimer, &QTimer::timeout, m_pWave, [this] {
        if (m_pWave != nullptr)
            m_pWave->OnPlayTimer();
    });
    // Besides the screen button's caption this also decides where the time dialog opens.
    if (m_nMode == 3)
        m_bEnlarged = true;

    // 5. Skins, captions, fonts; 6. lead and screen buttons.
    SkinButtons();
    // Choosing leads is offered for 12-lead recordings.
    if (patient->GetLeadType() != 12)
        hide({IDC_QRS_LEADS});
    if (m_nMode == 3)
        hide({IDC_QRS_SCREEN});

    // 8. Activity mode, view-only cases, report-centre mode.
    if (m_bActivityMode) {
        hide({IDC_QRS_SLOW, IDC_QRS_FAST, IDC_QRS_SLIDER, IDC_QRS_PLAY_BACK, IDC_QRS_PLAY_FORWARD, IDC_QRS_SCREEN});
        if (CVelmoraBTN* print = Button(IDC_QRS_PRINT)) {
            print->SetText(QrsText(7046));
            print->SetStyle(2);
        }
        if (CVelmoraBTN* segment = Button(IDC_QRS_SEGMENT)) {
            segment->SetText(QrsText(7047));
            segment->SetStyle(2);
        }
    } else if (patient->GetClientType() == 0 || !ViewDataOrEngine(m_pData)->OffersBeatEdits()) {
        hide({IDC_QRS_SEGMENT});
    }
    // Comes after the branches above so that it also holds in activity mode.
    if (m_bReportCentre)
        hide({IDC_QRS_SEGMENT});

    // Commands.
    const auto bind = [this](int id, void (CDlgQrs::*handler)()) {
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    bind(IDC_QRS_PLAY_BACK, &CDlgQrs::OnAutoPlayLeft);
    bind(IDC_QRS_PLAY_FORWARD, &CDlgQrs::OnAutoPlayRight);
    bind(IDC_QRS_LEADS, &CDlgQrs::OnSelectLead);
    bind(IDC_QRS_PRINT, &CDlgQrs::OnPrint);
    bind(IDC_QRS_SEGMENT, &CDlgQrs::OnSegment);
    bind(IDC_QRS_MEASURE, &CDlgQrs::OnMeasure);
    bind(IDC_QRS_SCREEN, &CDlgQrs::OnScreenMode);

    // 9.
    m_bInitialised = true;
    OnSize();
}

// Gives each button found its images, font and caption. The four bitmaps per button are its
// states, with a shared background and an icon on it where one is named.
void CDlgQrs::SkinButtons()
{
    static const ButtonSkin kSkins[] = {
        {IDC_QRS_PLAY_BACK, "QRSLeft_%1.bmp"}, {IDC_QRS_PLAY_FORWARD, "QRSRight_%1.bmp"},
        {IDC_QRS_LEADS, "qrsSelLead_%1.bmp"},  {IDC_QRS_CAPTION, nullptr},
        {IDC_QRS_PRINT, "qrsprint_%1.bmp"},    {IDC_QRS_SEGMENT, "qrssavesegment_%1.bmp"},
        {IDC_QRS_MEASURE, "measure_%1.bmp"},   {IDC_QRS_SCREEN, m_bEnlarged ? "semiscreen_%1.bmp" : "fullscreen_%1.bmp"},
    };
    for (const ButtonSkin& skin : kSkins) {
        CVelmoraBTN* button = Button(skin.id);
        if (button == nullptr)
            continue;
        button->SetBmpFormat(4, 4);
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            if (skin.icon != nullptr)
                button->SetOneBmp(state, QString::fromLatin1(skin.icon).arg(state), VELMORA_BMP_ICON);
        }
        // The buttons that carry a caption. The two paging buttons and the caption field are left
        // out.
        const bool command = skin.id == IDC_QRS_LEADS || skin.id == IDC_QRS_PRINT || skin.id == IDC_QRS_SEGMENT ||
                             skin.id == IDC_QRS_MEASURE || skin.id == IDC_QRS_SCREEN;
        button->SetFontSize(skin.id == IDC_QRS_CAPTION ? 10 : 8, 600, holterwidgets::ReviewFace());
        if (command)
            button->SetGapFromLeft(3);
        if (skin.id == IDC_QRS_PLAY_BACK || skin.id == IDC_QRS_PLAY_FORWARD)
            button->SetStyle(4);
        else if (command && skin.id != IDC_QRS_SCREEN)
            button->SetStyle(m_bCompact ? 4 : 1);
        // The compact bar has no room for words; the tool tips set below take their place.
        if (m_bCompact) {
            button->SetText(QString());
        } else if (command) {
            // For these buttons the text resource has the same number as the control, except the
            // screen button, whose caption follows its state.
            button->SetText(QrsText(skin.id == IDC_QRS_SCREEN ? (m_bEnlarged ? 7023 : 6026) : static_cast<unsigned>(skin.id)));
        }
    }
    if (m_bCompact) {
        const std::pair<int, unsigned> tips[] = {{IDC_QRS_LEADS, 7017}, {IDC_QRS_PRINT, 7018}, {IDC_QRS_SEGMENT, 7019},
                                                 {IDC_QRS_MEASURE, 7020}, {IDC_QRS_SCREEN, 7021}};
        for (const auto& [id, text] : tips)
            if (CVelmoraBTN* button = Button(id))
                button->setToolTip(QrsText(text));
    }
}

// ---- layout ----

void CDlgQrs::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    OnSize();
}

// The wave gets the area above the bar, cut to zero height if the window is lower than the bar.
// The control positions depend on the window size as well and follow here.
void CDlgQrs::OnSize()
{
    if (!m_bInitialised || m_pWave == nullptr)
        return;
    const int w = width();
    const int h = height();
    m_pWave->setGeometry(0, 0, w, std::max(0, h - kQrsBarHeight));
    m_pWave->show();
    // In these cases all leads are shown and no screen button is there to switch it.
    if (m_nMode == 3 || m_bActivityMode)
        m_pWave->SetShowAllLeads(true);
    LayoutControls();
}

// Computes the bar from the panel size: command buttons from the right edge leftwards, gain and
// speed left of the middle, time and paging controls from the left edge. Without the compact form
// and at a width of 1240, w is (620 - 40) / 5 = 116.
void CDlgQrs::LayoutControls()
{
    const int L = 0;
    const int R = width();
    const int B = height();
    const int g = m_bCompact ? 3 : 5;
    const int w = m_bCompact ? 26 : ((R - L) / 2 - 40) / 5;
    const int top = B - 38;
    std::array<QRect, 5> rects;  // screen, measure, segment, print, leads
    const int widths[5] = {m_bCompact ? w : w - 10, m_bCompact ? w : w + 10, m_bCompact ? w : w + 10,
                           m_bCompact ? w : w - 10, w + 10};
    int right = R - g;
    // Runs from right to left with a gap after each button. At a width of 1240 the screen button
    // takes 1129 to 1235 and the measure button starts at 998.
    for (int i = 0; i < 5; ++i) {
        rects[i] = QRect(right - widths[i], top, widths[i], 36);
        right = right - widths[i] - g;
    }
    // The screen button is hidden here, so the segment button takes its corner, and print and
    // measure change places.
    if (m_bActivityMode) {
        rects[2] = rects[0];
        std::swap(rects[1], rects[3]);
    }
    const int ids[5] = {IDC_QRS_SCREEN, IDC_QRS_MEASURE, IDC_QRS_SEGMENT, IDC_QRS_PRINT, IDC_QRS_LEADS};
    for (int i = 0; i < 5; ++i)
        if (QWidget* button = platform::ui::FindChildById(this, ids[i]))
            button->setGeometry(rects[i]);

    // The point the gain and speed boxes are placed from, at about half the width, or two thirds
    // in the compact form. At 1240 it is 610, which puts gain at 494 and speed at 366.
    const int X = m_bCompact ? (2 * (R - L)) / 3 + L - 10 : (R - L) / 2 - 10 + L;
    const int v = m_bCompact ? 80 : w;
    const int top2 = B - 33;
    const int h2 = 26;
    const QRect gain(X - v, top2, v + 10, h2);
    const QRect speed((X - v) - 2 - (v + 10), top2, v + 10, h2);
    const QRect time(L + 5, top2, (5 * v) / 6 - 5, h2);
    // The speed words take 38 pixels, or what a longer word of the language needs.
    const auto wordWidth = [](const QLabel* label) {
        // The 2 extra pixels keep the last letter from being cut.
        return label == nullptr ? 38 : std::max(38, label->fontMetrics().horizontalAdvance(label->text()) + 2);
    };
    const int slowWidth = wordWidth(m_slow);
    const int fastWidth = wordWidth(m_fast);
    const QRect slow(L + (5 * v) / 6 + 5, top2, slowWidth, h2);
    const QRect slider(slow.left() + slowWidth, top2, v, h2);
    const QRect fast(slider.left() + v, top2, fastWidth, h2);
    const int S = fast.left() + fastWidth;
    const int P = speed.left();
    const int forwardRight = P - 2;
    // The paging buttons share what is left between the fast label and the speed box. With the
    // label ending at 293 and speed at 366, forward runs from 328 to 364 and back from 293 to 328.
    const int forwardLeft = forwardRight - ((P - S - 10) / 2 + 5);
    const QRect forward(forwardLeft, top2, forwardRight - forwardLeft, h2);
    // In a narrow window the space can be used up; the width then stops at zero.
    const QRect back(S, top2, std::max(0, forwardLeft - S), h2);
    const auto place = [this](int id, const QRect& r) {
        if (QWidget* widget = platform::ui::FindChildById(this, id))
            widget->setGeometry(r);
    };
    place(IDC_QRS_GAIN, gain);
    place(IDC_QRS_SPEED, speed);
    place(IDC_QRS_TIME, time);
    place(IDC_QRS_SLOW, slow);
    place(IDC_QRS_SLIDER, slider);
    place(IDC_QRS_FAST, fast);
    place(IDC_QRS_PLAY_FORWARD, forward);
    place(IDC_QRS_PLAY_BACK, back);
    // The caption field gets no area and so stays out of sight.
    place(IDC_QRS_CAPTION, QRect(L, B - kQrsBarHeight, 0, 0));
}

// ---- speed and gain ----

void CDlgQrs::OnHostShown()
{
    // The settings may have changed while the host was hidden. This first call also sets the boxes
    // when there is no wave yet, where ApplyShowSpeedAndGain returns early.
    LoadShowSpeedAndGain();
    ApplyShowSpeedAndGain();
}

void CDlgQrs::OnHostHidden()
{
    CloseTimeDialog();
}

void CDlgQrs::LoadShowSpeedAndGain()
{
    // These values hold if the settings leave their arguments as they are.
    EWavePSpeed speed = WAVE_SPEED_25;
    EWaveGain gain = WAVE_GAIN_10;
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    // Index 4 (100 mm/s) has no row: the box then shows none.
    if (m_speed != nullptr)
        m_speed->setCurrentIndex(speed >= 0 && speed < static_cast<int>(kSpeedRows.size()) ? speed : -1);
    if (m_gain != nullptr)
        m_gain->setCurrentIndex(gain >= 0 && gain < static_cast<int>(kGainRows.size()) ? gain : -1);
}

// Brings boxes and wave to the stored settings in one go, so that they do not show different
// values.
void CDlgQrs::ApplyShowSpeedAndGain()
{
    if (m_pWave == nullptr)
        return;
    LoadShowSpeedAndGain();
    m_pWave->ApplyConfiguredView();
}

// The row is at once the index into kSpeedRows and the enum value that is saved. The 100 mm/s
// value lies beyond the rows but is still accepted.
void CDlgQrs::OnSpeedChanged(int row)
{
    if (m_pWave == nullptr)
        return;
    if (row >= 0 && row < static_cast<int>(kSpeedRows.size()))
        m_pWave->SetSpeed(kSpeedRows[static_cast<size_t>(row)].value);
    else if (row == WAVE_SPEED_100)
        m_pWave->SetSpeed(kSpeed100);
    // WAVE_GAIN_NONE stands in the gain's place because just the speed was chosen.
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(static_cast<EWavePSpeed>(row), WAVE_GAIN_NONE);
    // A pending range covers fewer samples at a higher speed. UpdatePrintRange reads the speed
    // from the settings, so the save above has to come first.
    if (m_bPrintPending || m_bSegmentPending)
        UpdatePrintRange();
    m_pWave->update();
}

void CDlgQrs::OnGainChanged(int row)
{
    if (m_pWave == nullptr)
        return;
    // A row outside the table counts as 10, which is a factor of 1. The print range depends on the
    // speed alone and needs no update here.
    const float value = row >= 0 && row < static_cast<int>(kGainRows.size()) ? kGainRows[static_cast<size_t>(row)].value
                                                                            : 10.0f;
    m_pWave->SetGain(value / 10.0f);
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_NONE, static_cast<EWaveGain>(row));
    m_pWave->update();
}

// ---- automatic paging ----

void CDlgQrs::SetPlayButton(int id, bool running)
{
    CVelmoraBTN* button = Button(id);
    if (button == nullptr)
        return;
    button->SetButtonState(running ? VELMORA_STATE_PRESSED : VELMORA_STATE_NORMAL);
    if (running)
        button->setToolTip(QrsText(7022));
    button->update();
}

// Stops the ticks and tells the wave, but keeps m_nPlayDirection, from which OnSliderMoved
// restarts.
void CDlgQrs::StopWaveTimer()
{
    m_playTimer->stop();
    if (m_pWave != nullptr)
        m_pWave->SetPlayDirection(0);
}

// Passes on the direction and period stored in the panel, so both have to be set before.
void CDlgQrs::StartWaveTimer()
{
    if (m_pWave == nullptr)
        return;
    m_pWave->SetPlayDirection(m_nPlayDirection);
    m_playTimer->start(m_nPlayPeriod);
}

// A toggle: the first click starts paging back, the second stops it. If paging runs forward,
// OnAutoPlayRight is called first and, being a toggle too, stops it. The two do not call each
// other endlessly, since each calls the other just for the opposite direction.
void CDlgQrs::OnAutoPlayLeft()
{
    if (m_nPlayDirection == 1)
        OnAutoPlayRight();
    m_nPlayPeriod = GetPlayPeriod();
    // Uses the old m_bPlaying, so it has to stand before the flip below.
    SetPlayButton(IDC_QRS_PLAY_BACK, !m_bPlaying);
    m_nPlayDirection = m_bPlaying ? 0 : -1;
    m_bPlaying = !m_bPlaying;
    if (m_nPlayDirection == -1)
        StartWaveTimer();
    else
        StopWaveTimer();
}

// Calls the toggle of the direction that is running, which turns it off and resets its button.
void CDlgQrs::StopAutoPlay()
{
    if (!IsPlaying())
        return;
    if (PlayDirection() < 0)
        OnAutoPlayLeft();
    else
        OnAutoPlayRight();
}

// The mirror of OnAutoPlayLeft, with direction 1.
void CDlgQrs::OnAutoPlayRight()
{
    if (m_nPlayDirection == -1)
        OnAutoPlayLeft();
    m_nPlayPeriod = GetPlayPeriod();
    SetPlayButton(IDC_QRS_PLAY_FORWARD, !m_bPlaying);
    m_nPlayDirection = m_bPlaying ? 0 : 1;
    m_bPlaying = !m_bPlaying;
    if (m_nPlayDirection == 1)
        StartWaveTimer();
    else
        StopWaveTimer();
}

// A running timer is restarted with the new period. When nothing plays there is nothing to do,
// since the next start reads the slider itself.
void CDlgQrs::OnSliderMoved()
{
    if (!m_bPlaying)
        return;
    m_nPlayPeriod = GetPlayPeriod();
    StopWaveTimer();
    if (m_nPlayDirection != 0)
        StartWaveTimer();
}

// The wave reports here that paging has come to its end. The direction is still needed to find the
// pressed button and is therefore cleared last.
void CDlgQrs::OnAutoPlayEnd()
{
    m_bPlaying = false;
    StopWaveTimer();
    const int running = m_nPlayDirection == -1 ? IDC_QRS_PLAY_BACK : IDC_QRS_PLAY_FORWARD;
    const int other = running == IDC_QRS_PLAY_BACK ? IDC_QRS_PLAY_FORWARD : IDC_QRS_PLAY_BACK;
    if (m_nPlayDirection != 0)
        SetPlayButton(running, false);
    if (CVelmoraBTN* button = Button(other))
        button->setEnabled(true);
    m_nPlayDirection = 0;
}

// ---- leads, screen, caliper ----

void CDlgQrs::OnSelectLead()
{
    CDlgSelectLead dialog(this);
    if (dialog.DoModal() == platform::ui::IDOK && m_pWave != nullptr)
        m_pWave->UpdateShowLead();
}

// Flips between part and full view. The host gets 0 when the view is now enlarged and 1 when it is
// not.
void CDlgQrs::OnScreenMode()
{
    m_bEnlarged = !m_bEnlarged;
    if (QWidget* host = parentWidget())
        platform::ui::SendWindowMessage(host, WM_HOLTER_QRS_SCREEN_MODE, m_bEnlarged ? 0 : 1, 0);
    if (m_pWave != nullptr)
        m_pWave->SetShowAllLeads(m_bEnlarged);
    if (CVelmoraBTN* screen = Button(IDC_QRS_SCREEN)) {
        for (int state = 0; state < 4; ++state)
            screen->SetOneBmp(state,
                              QString::fromLatin1(m_bEnlarged ? "semiscreen_%1.bmp" : "fullscreen_%1.bmp").arg(state),
                              VELMORA_BMP_ICON);
        const QString text = QrsText(m_bEnlarged ? 7023 : 7021);
        if (m_bCompact)
            screen->setToolTip(text);
        else
            screen->SetText(text);
        screen->update();
    }
}

// Not available while a print or segment range is being placed. The wave reports the new state
// through the argument, and the button follows it.
void CDlgQrs::OnMeasure()
{
    if (m_bPrintPending || m_bSegmentPending || m_pWave == nullptr)
        return;
    bool on = false;
    m_pWave->ToggleMeasureMode(on);
    if (CVelmoraBTN* measure = Button(IDC_QRS_MEASURE)) {
        measure->SetButtonState(on ? VELMORA_STATE_PRESSED : VELMORA_STATE_NORMAL);
        measure->SetSelectButton(on && CEnvSingleton::Instance()->GetSoftWareTheme() == THEME_1 ? 1 : 0);
        measure->update();
    }
}

// ---- print and segment ----

void CDlgQrs::BeginPending(bool segment)
{
    (segment ? m_bSegmentPending : m_bPrintPending) = true;
    // First step of printing or saving a segment: the button stays pressed, the other two are
    // locked and the wave shows the range. A double click on the wave carries it out, and a second
    // press on the button cancels it.
    const int own = segment ? IDC_QRS_SEGMENT : IDC_QRS_PRINT;
    const int other = segment ? IDC_QRS_PRINT : IDC_QRS_SEGMENT;
    if (CVelmoraBTN* button = Button(own)) {
        button->SetButtonState(VELMORA_STATE_PRESSED);
        button->SetSelectButton(CEnvSingleton::Instance()->GetSoftWareTheme() == THEME_1 ? 1 : 0);
        button->update();
    }
    for (int id : {other, IDC_QRS_MEASURE})
        if (CVelmoraBTN* button = Button(id)) {
            button->SetButtonState(VELMORA_STATE_DISABLED);
            button->setEnabled(false);
        }
    // Comes after the flag is set, because the wave is told from it whether the range is for a
    // segment.
    UpdatePrintRange();
}

// Ends a pending print or segment and unlocks the buttons.
void CDlgQrs::CancelPending()
{
    // Has to be read before the flags are cleared, as they tell which button was pressed.
    const int own = m_bSegmentPending ? IDC_QRS_SEGMENT : IDC_QRS_PRINT;
    m_bPrintPending = false;
    m_bSegmentPending = false;
    if (CVelmoraBTN* button = Button(own)) {
        button->SetButtonState(VELMORA_STATE_NORMAL);
        button->SetSelectButton(0);
        button->update();
    }
    for (int id : {IDC_QRS_PRINT, IDC_QRS_SEGMENT, IDC_QRS_MEASURE})
        if (CVelmoraBTN* button = Button(id)) {
            button->setEnabled(true);
            if (id != own)
                button->SetButtonState(VELMORA_STATE_NORMAL);
        }
    if (m_pWave != nullptr)
        m_pWave->EndPrintRange();
}

// The first press starts the pending state and the second ends it without printing. A pending
// segment blocks it.
void CDlgQrs::OnPrint()
{
    if (m_bActivityMode) {
        holter_review::OpenActivityDiary(this);
        return;
    }
    if (m_bSegmentPending)
        return;
    if (m_bPrintPending)
        CancelPending();
    else
        BeginPending(false);
}

// Works like OnPrint, with the roles of the two flags exchanged. In activity mode it sends the
// delete message instead and ends the host dialog as cancelled.
void CDlgQrs::OnSegment()
{
    if (m_bActivityMode) {
        if (m_pNotifyWnd != nullptr)
            platform::ui::SendWindowMessage(m_pNotifyWnd, WM_HOLTER_DELETE_CASE_FILE, 0, 0);
        EndHost(false);
        return;
    }
    // Checked again here because the data source can change after the button was set up.
    if (m_bPrintPending || !ViewDataOrEngine(m_pData)->OffersBeatEdits())
        return;
    if (m_bSegmentPending)
        CancelPending();
    else
        BeginPending(true);
}

// Ends the top-level window this panel sits in. If that is not a HostDialog, nothing happens.
void CDlgQrs::EndHost(bool ok)
{
    if (auto* review = qobject_cast<platform::ui::HostDialog*>(window()))
        review->EndDialog(ok ? platform::ui::IDOK : platform::ui::IDCANCEL);
}

// Number of samples that fit on the long side of the page, less 5 mm at both ends. Without a
// printer that is 3508 - 118 = 3389 pixels after rounding down. At 25 mm/s and 200 samples per
// second a sample takes 25 * 11.81 / 200 = 1.476 pixels, which gives 2295 samples.
int CDlgQrs::PrintRangeSamples(float speed) const
{
    int longSide = kA4LongPx;
    float dpi = static_cast<float>(kStandInDpi);
    if (std::unique_ptr<QPrinter> printer = platform::ui::DefaultPrinter()) {
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        longSide = std::max(page.width(), page.height());
        dpi = static_cast<float>(printer->resolution());
    }
    (void)kA4ShortPx;
    const float pixelsPerMm = dpi * 10.0f / 254.0f;
    const int width = static_cast<int>(static_cast<float>(longSide) - pixelsPerMm * 5.0f * 2.0f);
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    // Both values are divisors below, directly or in effect; a range of 0 is returned without
    // them.
    if (speed <= 0.0f || rate <= 0)
        return 0;
    return static_cast<int>(static_cast<float>(width) / (speed * pixelsPerMm / static_cast<float>(rate)));
}

// The speed comes from the settings, not from the combo box, so a new choice has to be saved
// before this call.
void CDlgQrs::UpdatePrintRange()
{
    if (m_pWave == nullptr)
        return;
    float speed = 25.0f;
    float gain = 10.0f;
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    m_pWave->SetPrintRange(PrintRangeSamples(speed), m_bSegmentPending);
}

// Printing starts at the left edge of what the wave shows; a position before the recording counts
// as 0.
int CDlgQrs::PrintStartSample()
{
    if (m_pWave == nullptr)
        return 0;
    return std::max(0, m_pWave->Painter().GetBeginDrawPos());
}

// Second step of printing. The frame asks this panel for its pages by message, which leads to
// PrintPage.
void CDlgQrs::FinishPrint()
{
    auto* frame = new CPrintFrame();
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
    // The range in the wave is left in place here and goes with WM_HOLTER_PRINT_CLOSED.
    m_bPrintPending = false;
    if (CVelmoraBTN* print = Button(IDC_QRS_PRINT)) {
        print->SetButtonState(VELMORA_STATE_NORMAL);
        print->SetSelectButton(0);
        print->update();
    }
    for (int id : {IDC_QRS_SEGMENT, IDC_QRS_MEASURE})
        if (CVelmoraBTN* button = Button(id)) {
            button->setEnabled(true);
            button->SetButtonState(VELMORA_STATE_NORMAL);
        }
}

// Second step of saving a segment: asks for its type, saves it and reports the result, where 0 is
// success. The pending state ends in either case, also when the dialog is cancelled.
void CDlgQrs::FinishSegment()
{
    CDlgSelectedSegmentName names(this);
    if (names.DoModal() == platform::ui::IDOK && m_pWave != nullptr) {
        const int result = m_pWave->Painter().SaveSegment(names.m_nSegmentType);
        CVelmoraMessageBox box(QrsText(result == 0 ? 7025 : 7026), QrsText(7024), VELMORA_MB_OK, 0);
        box.DoModal();
    }
    CancelPending();
}

// Finishes what is pending. With nothing pending the click goes to the host, posted so that this
// handler has returned before the host acts on it.
void CDlgQrs::OnDoubleClick()
{
    if (m_bPrintPending)
        FinishPrint();
    else if (m_bSegmentPending)
        FinishSegment();
    else if (QWidget* host = parentWidget())
        platform::ui::PostWindowMessage(host, WM_HOLTER_QRS_DBLCLK, 0, 0);
}

// Draws one page on the device given by the print frame, with the stored speed and gain and the
// wave's current start.
void CDlgQrs::PrintPage(platform::ui::DeviceContext* dc, void* info)
{
    if (dc == nullptr)
        return;
    dc->SetBkMode(platform::ui::TRANSPARENT);
    float speed = 25.0f;
    float gain = 10.0f;
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
        pages->PrintECGReport(dc, static_cast<CPrintInfo*>(info), PrintStartSample(), speed, gain, m_nMode == 2);
}

// ---- time ----

QString CDlgQrs::TimeText(int64_t ms) const
{
    return QString::fromStdString(CVelmoraDateTime(m_beginTime, ms).Format("%H:%M:%S", nullptr));
}

// The wave gets a plain function pointer, so the panel is found through the parent in the record.
// Another kind of parent is ignored.
void CDlgQrs::TimeCallback(SQrsTimeInfo* info)
{
    if (info == nullptr || info->ms == nullptr)
        return;
    if (auto* panel = qobject_cast<CDlgQrs*>(info->parent))
        panel->OnTimeChanged(*info->ms);
}

void CDlgQrs::OnTimeChanged(int64_t ms)
{
    m_nTimeShown = ms;
    if (m_time != nullptr) {
        m_time->setText(TimeText(ms));
        // Painted at once rather than with the next event, so the time keeps up with fast paging.
        m_time->repaint();
    }
    // An open time dialog follows the wave. Its date is worked out from the sample position and
    // its time from the milliseconds given.
    if (m_pTimeDlg != nullptr && m_pWave != nullptr) {
        m_nSampleRate = m_pWave->GetWaveInfo().SampleRate;
        int64_t value = 0;
        CGlobe::Point2Time(value, m_beginTime, m_nPosition, m_nSampleRate);
        m_pTimeDlg->SetDate(value);
        m_pTimeDlg->SetTime(ms);
        platform::ui::PostWindowMessage(m_pTimeDlg, WM_HOLTER_TIME_DLG_UPDATE, 0, 0);
    }
}

bool CDlgQrs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_time && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnTimeFieldPressed();
        // The click is used up here; other events of the field go the usual way.
        return true;
    }
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// One dialog at a time: while m_pTimeDlg is set, further clicks do nothing.
void CDlgQrs::OnTimeFieldPressed()
{
    if (m_pTimeDlg != nullptr || m_pWave == nullptr)
        return;
    m_nSampleRate = m_pWave->GetWaveInfo().SampleRate;
    auto* dialog = new CDlgTimeQrs(this);
    int64_t value = 0;
    CGlobe::Point2Time(value, m_beginTime, m_nPosition, m_nSampleRate);
    dialog->SetDate(value);
    dialog->SetTime(m_nTimeShown);
    dialog->m_hNotifyWnd = this;
    m_pTimeDlg = dialog;
    if (!dialog->Create(this)) {
        delete dialog;
        return;
    }
    const QRect panel(mapToGlobal(QPoint(0, 0)), size());
    QRect r = dialog->frameGeometry();
    // In the enlarged view the dialog goes to the middle, else to the lower edge of the panel.
    // QRect's bottom is the last row inside, hence the + 1: a panel from 0 to 399 and a dialog 100
    // high give a top of 300.
    if (m_bEnlarged)
        r.moveCenter(panel.center());
    else
        r.moveTo(panel.center().x() - r.width() / 2, panel.bottom() - r.height() + 1);
    dialog->move(r.topLeft());
    dialog->raise();
}

// Takes date and time from the dialog as text, turns them into a time and that into a sample
// position counted from the begin of the recording. Snap and direction go on to the wave, which
// looks for the beat.
void CDlgQrs::OnJumpTime(bool snap, int direction)
{
    if (m_pTimeDlg == nullptr || m_pWave == nullptr)
        return;
    m_nSampleRate = m_pWave->GetWaveInfo().SampleRate;
    const std::string text = m_pTimeDlg->GetDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " " +
                             m_pTimeDlg->GetTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
    const int64_t time = CVelmoraDateTime::StringToTime(text);
    int position = 0;
    CGlobe::Time2Point(position, time, m_beginTime, m_nSampleRate);
    m_nPosition = position;
    m_pWave->JumpToNearestBeat(position, snap, direction);
}

// Just asks the dialog to close. The pointer is released when the dialog reports
// WM_HOLTER_TIME_DLG_CLOSED.
void CDlgQrs::CloseTimeDialog()
{
    if (m_pTimeDlg != nullptr)
        m_pTimeDlg->close();
}

void CDlgQrs::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    CloseTimeDialog();
}

void CDlgQrs::hideEvent(QHideEvent* event)
{
    CVelmoraBaseWnd::hideEvent(event);
    CloseTimeDialog();
}

// ---- messages ----

bool CDlgQrs::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Messages of the wave, the time dialog and the print frame arrive here. Some are passed on to
    // the host, which may be missing. The return value tells whether the message was handled.
    result = 0;
    QWidget* host = parentWidget();
    switch (message) {
    case WM_HOLTER_CUR_BEAT:
        if (host != nullptr)
            platform::ui::SendWindowMessage(host, message, wParam, lParam);
        // Kept as the base for the date in the time dialog.
        m_nPosition = static_cast<int>(wParam);
        return true;
    case WM_HOLTER_SHOW_SPEED_GAIN:
        if (host != nullptr)
            platform::ui::SendWindowMessage(host, message, wParam, lParam);
        return true;
    case WM_HOLTER_EVENT_INSERTED:
        if (host != nullptr)
            platform::ui::PostWindowMessage(host, message, wParam, lParam);
        return true;
    case WM_HOLTER_AUTOPLAY_END:
        OnAutoPlayEnd();
        return true;
    case WM_HOLTER_QRS_DBLCLK:
        OnDoubleClick();
        return true;
    case WM_HOLTER_PRINT_PAGE:
        PrintPage(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<void*>(lParam));
        return true;
    case WM_HOLTER_PRINT_PREPAREDC: {
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        // The orientation is the answer to the print frame and goes back through result.
        result = print.Lead12Direction ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        return true;
    }
    case WM_HOLTER_PRINT_CLOSED:
        if (m_pWave != nullptr)
            m_pWave->EndPrintRange();
        return true;
    case WM_HOLTER_QRS_JUMP_TIME:
        // wParam says whether to snap to a beat and lParam gives the direction.
        OnJumpTime(wParam != 0, static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TIME_DLG_CLOSED:
        if (m_pTimeDlg != nullptr)
            m_pTimeDlg->deleteLater();
        m_pTimeDlg = nullptr;
        return true;
    case WM_HOLTER_ACTIVITY_SAVED:
        // A saved diary ends the host dialog with OK.
        EndHost(true);
        return true;
    default:
        return false;
    }
}
