// The VCG parameter pane.
#include <VelmoraVcgEx/DiaParam.h>

#include <VelmoraVcgEx/VcgLanguage.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <utility>

using namespace platform::ui;

namespace {

// The radios of a group have consecutive ids, so first + k finds radio k and k is the value kept
// in the members.
constexpr int kParamFirstView = 4007;   // 4007 to 4010
constexpr int kParamFirstLoops = 4011;  // 4011 to 4014
constexpr int kParamFirstMode = 4015;   // 4015 to 4017
constexpr int kParamPlay = 4018;
constexpr int kParamPause = 4019;
constexpr int kParamStop = 4020;
constexpr int kParamLast = 4021;
constexpr int kParamSpeed = 4022;
constexpr int kParamGain = 4023;
constexpr int kParamPrintWave = 4024;

// Loop masks of the radios 4011 to 4014.
constexpr int kParamLoopMasks[4] = {15, 1, 2, 4};

const char* const kParamStyle =
    "QWidget#vcg_pane_4001, QWidget#group_view, QWidget#group_loops { background-color: rgb(213, 228, 245); }"
    "QLabel, QRadioButton, QGroupBox { color: black; background: transparent; }";

// The checked radio of a group of `count` from `first`; -1 when none is checked.
int ParamCheckedRadio(const HostBase& pane, int first, int count)
{
    // A radio missing from the layout is passed over and counts as not checked.
    for (int k = 0; k < count; ++k) {
        if (auto* radio = pane.FindChildById<QRadioButton>(first + k); radio && radio->isChecked()) return k;
    }
    return -1;
}

void ParamCheckRadio(const HostBase& pane, int first, int count, int index)
{
    for (int k = 0; k < count; ++k) {
        // setChecked emits no clicked signal, so showing a value here does not send a message back
        // to the parent.
        if (auto* radio = pane.FindChildById<QRadioButton>(first + k)) radio->setChecked(k == index);
    }
}

}  // namespace

// Same order as the entries put into the speed box, since the box's index picks the value. The
// array is static because the address of an entry is sent to the parent.
const double CDiaParam::kSpeeds[5] = {4.0, 2.0, 1.0, 0.5, 0.25};
const int CDiaParam::kGains[5] = {1, 2, 4, 8, 16};

CDiaParam::CDiaParam(QWidget* parent) : HostDialog(QStringLiteral("LAYOUT:vcg4001"), parent)
{
    setObjectName(QStringLiteral("VelmoraVcgExPane"));
}

CDiaParam::~CDiaParam() = default;

// setParent comes first: it makes the pane a child widget, not a window of its own, and hides it,
// so the caller must show it. The controls are set up even when the layout fails to load, as each
// lookup there is tested.
bool CDiaParam::Create(QWidget* parent)
{
    setParent(parent, Qt::Widget);
    const bool loaded = LoadHostLayout();
    OnInitDialog();
    return loaded;
}

void CDiaParam::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kParamStyle));
    // Texts of the current language; the group box and the statics without an id by their order.
    for (const auto& [templateId, controlId] : TemplateTextIds()) {
        // Ids below 4000 belong to texts without a control id; the numbers 1 to 4 are set by
        // object name further down.
        if (templateId != 4001 || controlId < 4000) continue;
        if (auto* button = FindChildById<QAbstractButton>(controlId))
            button->setText(LoadTemplateText(4001, controlId));
    }
    if (auto* group = FindChildByName<QGroupBox>(QStringLiteral("group_mode")))
        group->setTitle(LoadTemplateText(4001, 1));
    const char* const statics[] = {"label_speed", "label_times", "label_gain"};
    for (int k = 0; k < 3; ++k) {
        if (auto* label = FindChildByName<QLabel>(QString::fromLatin1(statics[k])))
            label->setText(LoadTemplateText(4001, k + 2));
    }
    if (QWidget* printWave = FindChildById(kParamPrintWave)) printWave->hide();
    if (auto* speed = FindChildById<QComboBox>(kParamSpeed)) {
        speed->clear();
        speed->addItems({QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1/2"),
                         QStringLiteral("1/4")});
        // The activated signal comes from the user's choice, not from setCurrentIndex, so
        // UpdateData(false) causes no message. A double does not travel in wParam as a number, so
        // its address goes; the dialog copies the value while handling the message.
        connect(speed, &QComboBox::activated, this, [this] {
            UpdateData(true);
            Send(WM_VCG_PLAY_SPEED, reinterpret_cast<uintptr_t>(&kSpeeds[m_nSpeedIndex]));
        });
    }
    if (auto* gain = FindChildById<QComboBox>(kParamGain)) {
        gain->clear();
        gain->addItems(
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")});
        connect(gain, &QComboBox::activated, this, [this] {
            UpdateData(true);
            Send(WM_VCG_SET_GAIN, static_cast<uintptr_t>(kGains[m_nGainIndex]));
        });
    }
    for (int k = 0; k < 4; ++k) {
        if (auto* radio = FindChildById<QRadioButton>(kParamFirstView + k)) {
            connect(radio, &QRadioButton::clicked, this, [this, k] {
                UpdateData(true);
                // The first radio sends -1, which shows all four windows, and the others send
                // planes 0 to 2. The cast through intptr_t keeps the sign for the receiver to cast
                // back.
                Send(WM_VCG_SHOW_PLANE, static_cast<uintptr_t>(static_cast<intptr_t>(k - 1)));
            });
        }
        if (auto* radio = FindChildById<QRadioButton>(kParamFirstLoops + k)) {
            connect(radio, &QRadioButton::clicked, this, [this, k] {
                UpdateData(true);
                Send(WM_VCG_SHOW_LOOPS, static_cast<uintptr_t>(kParamLoopMasks[k]));
            });
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (auto* radio = FindChildById<QRadioButton>(kParamFirstMode + k)) {
            connect(radio, &QRadioButton::clicked, this, [this] { OnMode(); });
        }
    }
    const std::pair<int, void (CDiaParam::*)()> buttons[] = {{kParamPlay, &CDiaParam::OnPlay},
                                                             {kParamPause, &CDiaParam::OnPause},
                                                             {kParamStop, &CDiaParam::OnStop},
                                                             {kParamLast, &CDiaParam::OnLast}};
    for (const auto& [id, handler] : buttons) {
        if (auto* button = FindChildById<QAbstractButton>(id)) {
            // The member pointer is copied into the lambda, because the local table is gone by the
            // time a click arrives.
            connect(button, &QAbstractButton::clicked, this, [this, h = handler] { (this->*h)(); });
        }
    }
    // The members' initial values go to the controls once the boxes are filled; before that an
    // index would find no entry.
    UpdateData(false);
    UpdateButtons();
    // The play state is a plain number that both the dialog and this pane write, with no signal on
    // change, so the buttons are refreshed from it every 200 ms.
    buttonTimer_.setInterval(200);
    connect(&buttonTimer_, &QTimer::timeout, this, &CDiaParam::UpdateButtons);
    buttonTimer_.start();
}

bool CDiaParam::OnClose()
{
    // Escape and closing neither end nor hide the pane.
    return true;
}

void CDiaParam::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Accepting the keys keeps them from travelling on to the parent dialog, where Return would
    // end it.
    case Qt::Key_Escape: event->accept(); return;
    default: HostDialog::keyPressEvent(event);
    }
}

// Moves values between controls and members, in the direction given. Reading keeps them usable as
// array indices: no checked radio and an empty box both give 0. A box that is missing leaves its
// member as it was.
void CDiaParam::UpdateData(bool fromControls)
{
    auto* speed = FindChildById<QComboBox>(kParamSpeed);
    auto* gain = FindChildById<QComboBox>(kParamGain);
    if (fromControls) {
        m_nView = std::max(0, ParamCheckedRadio(*this, kParamFirstView, 4));
        m_nLoops = std::max(0, ParamCheckedRadio(*this, kParamFirstLoops, 4));
        m_nMode = std::max(0, ParamCheckedRadio(*this, kParamFirstMode, 3));
        if (speed) m_nSpeedIndex = std::clamp(speed->currentIndex(), 0, 4);
        if (gain) m_nGainIndex = std::clamp(gain->currentIndex(), 0, 4);
        return;
    }
    ParamCheckRadio(*this, kParamFirstView, 4, m_nView);
    ParamCheckRadio(*this, kParamFirstLoops, 4, m_nLoops);
    ParamCheckRadio(*this, kParamFirstMode, 3, m_nMode);
    if (speed) speed->setCurrentIndex(std::clamp(m_nSpeedIndex, 0, 4));
    if (gain) gain->setCurrentIndex(std::clamp(m_nGainIndex, 0, 4));
}

void CDiaParam::UpdateButtons()
{
    // Until the dialog has set the pointer the state counts as idle, which disables all four
    // buttons.
    const int state = m_pPlayState ? *m_pPlayState : kVcgPlayIdle;
    // This state lasts until the dialog's next tick turns it into stopped, so the buttons keep
    // their look instead of flickering.
    if (state == kVcgPlayToEnd) return;
    // play, pause, stop, last
    bool on[4] = {false, false, false, false};
    switch (state) {
    case kVcgPlayStopped: on[0] = true; break;
    case kVcgPlaying: on[1] = on[2] = on[3] = true; break;
    case kVcgPaused: on[0] = on[2] = true; break;
    default: break;
    }
    for (int k = 0; k < 4; ++k) {
        // Relies on the ids 4018 to 4021 following the order of the array: play, pause, stop,
        // last.
        if (QWidget* button = FindChildById(kParamPlay + k)) button->setEnabled(on[k]);
    }
}

void CDiaParam::Send(uint32_t message, uintptr_t wParam)
{
    // A pane without a parent drops the message.
    if (QWidget* parent = parentWidget()) SendWindowMessage(parent, message, wParam, 0);
}

void CDiaParam::OnMode()
{
    const int before = m_nMode;
    UpdateData(true);
    // Clicking the radio already checked sends nothing, as the message would restart a running
    // animation. A new run of the same mode comes from OnPlay.
    if (m_nMode != before) Send(WM_VCG_PLAY_MODE, static_cast<uintptr_t>(m_nMode));
}

// From stopped, the dialog has to rewind and start its timer, so a message is sent. From paused,
// the timer is still running and changing the shared state is enough to go on.
void CDiaParam::OnPlay()
{
    if (!parentWidget() || !m_pPlayState) return;
    if (*m_pPlayState == kVcgPlayStopped) {
        // A new run of the current mode.
        Send(WM_VCG_PLAY_MODE, static_cast<uintptr_t>(m_nMode));
    } else if (*m_pPlayState == kVcgPaused) {
        *m_pPlayState = kVcgPlaying;
    }
}

void CDiaParam::OnPause()
{
    if (!parentWidget() || !m_pPlayState) return;
    if (*m_pPlayState == kVcgPlaying) *m_pPlayState = kVcgPaused;
}

void CDiaParam::OnStop()
{
    if (!parentWidget() || !m_pPlayState) return;
    // The state is a request: the dialog's timer sees it at its next tick and stops itself. Idle
    // is left alone, since no animation runs then.
    if (*m_pPlayState == kVcgPlaying || *m_pPlayState == kVcgPaused) *m_pPlayState = kVcgPlayStopped;
}

void CDiaParam::OnLast()
{
    if (!parentWidget() || !m_pPlayState) return;
    // The dialog's next tick completes the animation in one go and then sets the state to stopped.
    if (*m_pPlayState == kVcgPlaying || *m_pPlayState == kVcgPaused) *m_pPlayState = kVcgPlayToEnd;
}
