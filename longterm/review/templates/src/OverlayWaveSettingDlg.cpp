/*
 * Lets the user pick beats per page, gain and paper speed for the overlay display and keeps the
 * choice in the ini section "ShowSetting" as list indexes, not as values. LoadOverlayShowSetting
 * turns the stored indexes into values. The dialog goes the other way: SetValues maps values to
 * indexes and has to run before DoModal, because OnInitDialog selects the combo entries from those
 * indexes. OnOK reads the combos back, recomputes the values, saves the indexes and closes, while
 * Cancel closes without touching the values or the file.
 */
#include <HolterTemplates/OverlayWaveSettingDlg.h>

#include <HolterBase/IniReadWrite.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using holter_ui::Text;

namespace {

constexpr const char* kSection = "ShowSetting";
constexpr const char* kBeats = "Beats";
constexpr const char* kGain = "Gain";
constexpr const char* kTimeLen = "TimeLen";

constexpr int kBeatsChoices = 7;  // 10, 15 ... 40
constexpr int kGainChoices = 4;   // 1/4, 1/2, 1, 2
constexpr int kSpeedChoices = 3;  // 12.5, 25, 50 mm/s

// First of three consecutive text ids: the speed list adds the entry index, so 7008, 7009 and 7010
// must stay in the order 12.5, 25, 50 mm/s.
constexpr unsigned IDS_SPEED_12_5 = 7008;
constexpr unsigned IDS_OVERLAYWAVESETTING_OK = 1408;
constexpr unsigned IDS_CANCEL = 1409;
constexpr unsigned IDS_SETTING_TITLE = 18536;
// Each number is both the control id of a label and the id of the text shown in it.
constexpr unsigned kLabels[] = {16077, 16078, 16079};

// One hook shared by all instances of the dialog, created on first use; while it is empty, DoModal
// runs the normal modal loop.
COverlayWaveSettingDlg::ModalHook& OverlayWaveSettingHook()
{
    static COverlayWaveSettingDlg::ModalHook hook;
    return hook;
}

// One integer of "ShowSetting"; a key that cannot be read is written as 0 and taken as 0. The
// text is read as it stands, so that a stored -1 (half the gain of index 0) keeps its meaning.
int ReadIndex(const char* key)
{
    std::string text;
    if (CIniReadWrite::LoadStringW(kSection, key, text, INI_LAB) != ERR_SUCCESS) {
        CIniReadWrite::SaveInt(kSection, key, 0, INI_LAB);
        return 0;
    }
    // Text without a leading number gives 0, the first entry.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Indexes are not clamped here, so a value outside the combo lists can come out; SetValues brings
// it back into range for the dialog.
void LoadOverlayShowSetting(SOverlayShowSetting& setting)
{
    const int beats = ReadIndex(kBeats);
    setting.BeatsPerPage = beats * 5 + 10;
    // Each index step doubles the gain: 0 gives 0.25, 3 gives 2, and a stored -1 gives 0.125.
    setting.Gain = static_cast<float>(0.25 * std::ldexp(1.0, ReadIndex(kGain)));
    const int time = ReadIndex(kTimeLen);
    switch (time) {
    case 0: setting.Speed = 12.5f; setting.TimeLength = 250; break;
    case 1: setting.Speed = 25.0f; setting.TimeLength = 500; break;
    case 2: setting.Speed = 50.0f; setting.TimeLength = 1000; break;
    // Speed is not assigned on this path, so the caller's struct must already hold a usable one;
    // index 3 gives a TimeLength of 1500.
    default: setting.TimeLength = time * 500; break;
    }
}

COverlayWaveSettingDlg::COverlayWaveSettingDlg(QWidget* parent) : CVelmoraModalBaseDlg(IDD_OVERLAY_SETTING, parent) {}

COverlayWaveSettingDlg::~COverlayWaveSettingDlg() = default;

// Returns the hook that was in place so that the caller can put it back afterwards; passing an
// empty hook restores the normal DoModal.
COverlayWaveSettingDlg::ModalHook COverlayWaveSettingDlg::SetModalHook(ModalHook hook)
{
    ModalHook previous = std::move(OverlayWaveSettingHook());
    OverlayWaveSettingHook() = std::move(hook);
    return previous;
}

int COverlayWaveSettingDlg::DoModal()
{
    // The base DoModal is bypassed here, so the layout and the initial control contents have to be
    // set up by hand before the hook sees the dialog. The hook's return value becomes the result
    // of DoModal.
    if (OverlayWaveSettingHook()) {
        LoadHostLayout();
        OnInitDialog();
        return OverlayWaveSettingHook()(*this);
    }
    return CVelmoraModalBaseDlg::DoModal();
}

// The three values are kept exactly as given until OK replaces them with those of the selected
// entries; only the indexes are forced into the lists.
void COverlayWaveSettingDlg::SetValues(float gain, float speed, int beatsPerPage)
{
    m_fGain = gain;
    m_fSpeed = speed;
    m_nBeatsPerPage = beatsPerPage;
    // Values outside the lists (a gain below 1/4 read from the file, say) start on the nearest
    // entry, so that OK never turns an empty selection into a gain of 0.
    m_nBeatsIndex = std::clamp((beatsPerPage - 10) / 5, 0, kBeatsChoices - 1);
    // Inverse of 0.25 * 2^index: gain 2 gives log2(8) = 3, gain 0.125 gives -1 and is clamped to
    // 0. The logarithm needs a positive argument, so zero and negative gains go straight to index
    // 0.
    m_nGainIndex = gain > 0.0f ? std::clamp(static_cast<int>(std::log2(4.0f * gain)), 0, kGainChoices - 1) : 0;
    // 12.5 and 25 are exact in a float, so the equality tests are reliable; any other speed
    // selects the 50 mm/s entry.
    m_nSpeedIndex = speed == 12.5f ? 0 : speed == 25.0f ? 1 : 2;
}

void COverlayWaveSettingDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    if (auto* beats = FindChildById<QComboBox>(IDC_OVERLAY_SET_BEATS)) {
        beats->clear();
        for (int k = 0; k < kBeatsChoices; ++k)
            beats->addItem(QString::number(10 + 5 * k));
        // Selected after filling, since clearing and refilling a combo box resets its current
        // index.
        beats->setCurrentIndex(m_nBeatsIndex);
    }
    if (auto* gain = FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)) {
        gain->clear();
        gain->addItems({QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("1"), QStringLiteral("2")});
        gain->setCurrentIndex(m_nGainIndex);
    }
    if (auto* speed = FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)) {
        speed->clear();
        for (int k = 0; k < kSpeedChoices; ++k)
            speed->addItem(Text(IDS_SPEED_12_5 + static_cast<unsigned>(k)));
        speed->setCurrentIndex(m_nSpeedIndex);
    }
    const int buttons[] = {platform::ui::IDOK, platform::ui::IDCANCEL};
    const unsigned captions[] = {IDS_OVERLAYWAVESETTING_OK, IDS_CANCEL};
    for (int k = 0; k < 2; ++k) {
        auto* button = FindChildById<CVelmoraBTN>(buttons[k]);
        if (button == nullptr)
            continue;
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, holterwidgets::ReviewFace());
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), 0);
        button->SetText(Text(captions[k]));
    }
    for (const unsigned id : kLabels)
        if (auto* label = FindChildById<QLabel>(static_cast<int>(id))) {
            label->setText(Text(id));
            label->setAutoFillBackground(false);
        }
    SetTitle(Text(IDS_SETTING_TITLE));
}

int COverlayWaveSettingDlg::Selection(int id, int fallback) const
{
    const auto* combo = FindChildById<QComboBox>(id);
    // A combo box without a selection reports -1; the fallback keeps the index set earlier, as it
    // does when the control does not exist.
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentIndex() : fallback;
}

void COverlayWaveSettingDlg::OnOK()
{
    m_nBeatsIndex = Selection(IDC_OVERLAY_SET_BEATS, m_nBeatsIndex);
    m_nBeatsPerPage = m_nBeatsIndex * 5 + 10;
    m_nGainIndex = Selection(IDC_OVERLAY_SET_GAIN, m_nGainIndex);
    // The linear formula fits only the first two entries (0 gives 0.25, 1 gives 0.5); it would
    // give 0.75 and 1 for the last two, so these are set explicitly.
    m_fGain = m_nGainIndex == 3 ? 2.0f : m_nGainIndex == 2 ? 1.0f : static_cast<float>(m_nGainIndex) * 0.25f + 0.25f;
    m_nSpeedIndex = Selection(IDC_OVERLAY_SET_SPEED, m_nSpeedIndex);
    if (m_nSpeedIndex == 0) m_fSpeed = 12.5f;
    else if (m_nSpeedIndex == 1) m_fSpeed = 25.0f;
    else if (m_nSpeedIndex == 2) m_fSpeed = 50.0f;
    SaveShowSetting();
    End(platform::ui::IDOK);
}

void COverlayWaveSettingDlg::End(int code)
{
    m_nResult = code;
    EndDialog(code);
}

void COverlayWaveSettingDlg::SaveShowSetting() const
{
    // The keys and the index meaning must match LoadOverlayShowSetting: 25 beats, gain 1 and 50
    // mm/s are stored as 3, 2 and 2.
    CIniReadWrite::SaveInt(kSection, kBeats, m_nBeatsIndex, INI_LAB);
    CIniReadWrite::SaveInt(kSection, kGain, m_nGainIndex, INI_LAB);
    CIniReadWrite::SaveInt(kSection, kTimeLen, m_nSpeedIndex, INI_LAB);
}

bool COverlayWaveSettingDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDOK) {
        OnOK();
        return true;
    }
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDCANCEL) {
        End(platform::ui::IDCANCEL);
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}
