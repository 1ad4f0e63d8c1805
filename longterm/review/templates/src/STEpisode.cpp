/*
 * Adds an ST episode or, when m_nMode is 1, edits an existing one, converting between sample
 * positions in the recording and the date-times shown in the pickers. OnInitDialog copies the
 * episode at the requested row into m_reference, fills the controls and remembers the pickers'
 * starting times. OnOK compares against those times, checks level and range, and only then fills
 * m_event and closes with IDOK. After a refusal the dialog stays open with the input intact.
 * Levels are held as integer tenths and shown with one decimal.
 */
#include <HolterTemplates/STEpisode.h>

#include <HolterTemplates/StViewButtons.h>

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <filesystem>

using holter_ui::Text;

namespace {

STEpisode::ModalHook& STEpisodeHook()
{
    static STEpisode::ModalHook hook;
    return hook;
}

// Day 0 of the stored time is 1899-12-30, so day 2 is 1900-01-01. A millisecond part outside one
// day would make an invalid QTime, so midnight is used instead.
QDateTime DateTimeOf(int64_t time)
{
    const QDate date = QDate(1899, 12, 30).addDays(CVelmoraDateTime::DaysOf(time));
    const int ms = CVelmoraDateTime::MsOf(time);
    return QDateTime(date, ms >= 0 && ms < 86400000 ? QTime::fromMSecsSinceStartOfDay(ms) : QTime(0, 0));
}

QDateTime BeginDateTime()
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    return DateTimeOf(begin.GetDateTime());
}


}  // namespace

STEpisode::STEpisode(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ST_EPISODE, parent)
{
    // -1 marks that no reference episode has been found.
    m_reference.Begin = -1;
    m_reference.End = -1;
}

STEpisode::~STEpisode() = default;

// Hands back the earlier hook for restoring; an empty one makes DoModal run the normal modal loop
// again.
STEpisode::ModalHook STEpisode::SetModalHook(ModalHook hook)
{
    ModalHook previous = std::move(STEpisodeHook());
    STEpisodeHook() = std::move(hook);
    return previous;
}

int STEpisode::DoModal()
{
    // With a hook installed the base DoModal is not entered, so layout and initialisation are done
    // here first and the hook's return value is the result.
    if (STEpisodeHook()) {
        LoadHostLayout();
        OnInitDialog();
        return STEpisodeHook()(*this);
    }
    return CVelmoraModalBaseDlg::DoModal();
}

// Converts a level to tenths, rounding up towards positive: 0.12 gives 2, -0.12 gives -1. Returns
// false when there is no usable level. The magnitude test is needed besides the zero test, because
// the ceiling would lift a tiny positive value such as 0.000001 to a full tenth.
bool STEpisode::LevelTenths(float value, int& tenths)
{
    tenths = static_cast<int>(std::ceil(value * 10.0f));
    return std::fabs(value) >= 0.00001f && tenths != 0;
}

// Samples per lead, from the size of the data file: two bytes per sample for each lead, so 6000000
// bytes with 3 leads give 1000000. An unreadable file or a lead count of zero gives 0, which makes
// OnOK refuse every end position.
int64_t STEpisode::RecordingSamples()
{
    const CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SWaveInfo wave;
    patient->GetWaveInfo(wave);
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(patient->GetDataFilePath(), error);
    if (error || wave.LeadType <= 0)
        return 0;
    return static_cast<int64_t>(bytes / (2u * static_cast<std::uintmax_t>(wave.LeadType)));
}

int64_t STEpisode::SampleOfTime(const QDateTime& time, int rate)
{
    const int64_t ms = BeginDateTime().msecsTo(time);
    const int64_t scaled = ms * rate;
    // Floor, also before the begin.
    return scaled >= 0 ? scaled / 1000 : -((-scaled + 999) / 1000);
}

QDateTime STEpisode::TimeOfSample(int64_t sample, int rate)
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    int64_t value = 0;
    CGlobe::Point2Time(value, begin, static_cast<int>(sample), rate);
    return DateTimeOf(value);
}

void STEpisode::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // These control ids are also the ids of their texts.
    for (int id : {11504, 11506, 11508, 11510, 11542})
        if (auto* label = FindChildById<QLabel>(id))
            label->setText(Text(static_cast<unsigned>(id)));
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    // A rate set by the caller is kept; the patient's rate fills in only when none was given. It
    // has to be settled before the sample and time conversions below.
    if (m_nSampleRate <= 0)
        m_nSampleRate = patient->GetSampleRate();

    // The reference episode: the row index counted over the channels in container order.
    m_reference = SSTEvent();
    m_reference.Begin = -1;
    m_reference.End = -1;
    if (HolterSTEventMap* episodes = ViewDataOrEngine(m_pData)->GetSTEventRst()) {
        // With channels of 3 and 4 episodes, row 5 is the third episode of the second channel.
        // Skipped channels add nothing to the count. If the row does not exist, m_reference keeps
        // its -1 positions.
        int count = 0;
        bool found = false;
        for (int c = 0; c < episodes->GetSize() && !found; ++c) {
            CHolterMapData<SSTEvent>* channel = nullptr;
            if (!episodes->GetAt(c, nullptr, &channel) || channel == nullptr)
                continue;
            for (int e = 0; e < channel->GetSize() && !found; ++e, ++count) {
                SSTEvent* event = nullptr;
                if (count == m_nRowIndex && channel->GetAt(e, nullptr, &event) && event != nullptr) {
                    // Stored as a copy, so OnOK does not depend on the pointer into the map.
                    m_reference = *event;
                    found = true;
                }
            }
        }
    }

    SetTitle(Text(11012));
    SWaveInfo wave;
    patient->GetWaveInfo(wave);
    auto* leads = FindChildById<QComboBox>(IDC_STEP_LEAD);
    if (leads != nullptr) {
        leads->clear();
        for (int i = 0; i < wave.LeadType; ++i)
            leads->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), wave.LeadType)));
    }
    auto* begin = FindChildById<QDateTimeEdit>(IDC_STEP_BEGIN);
    auto* end = FindChildById<QDateTimeEdit>(IDC_STEP_END);
    for (QDateTimeEdit* picker : {begin, end})
        if (picker != nullptr) {
            // The date is shown too: an episode after midnight lies on the next day.
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Starting value that stays in place in add mode when there is no beat to take a time
            // from.
            picker->setDateTime(DateTimeOf(patient->GetBeginRecordTime()));
        }
    auto* level = FindChildById<CVelmoraEditTip>(IDC_STEP_LEVEL);
    if (level != nullptr)
        level->SetInputParameter(INPUT_DECIMAL, QString(), -100.0f, 100.0f, -1, true);

    if (m_nMode == 1) {
        if (begin != nullptr)
            begin->setDateTime(TimeOfSample(m_reference.Begin, m_nSampleRate));
        if (end != nullptr)
            end->setDateTime(TimeOfSample(m_reference.End, m_nSampleRate));
        if (leads != nullptr)
            leads->setCurrentIndex(m_reference.Channel >= 0 && m_reference.Channel < leads->count() ? m_reference.Channel : 0);
        // Tenths back to the displayed level: 15 is shown as 1.5.
        if (level != nullptr)
            level->setText(QString::asprintf("%.1f", static_cast<double>(m_reference.STLevel) / 10.0));
    } else {
        // A new episode is proposed from the first beat to the second; with a single beat, both
        // pickers start on it.
        int first = -1;
        int second = -1;
        if (CHolterMapData<tagDecResult>* beats = ViewDataOrEngine(m_pData)->GetQrsRst()) {
            tagDecResult* beat = nullptr;
            if (beats->GetAt(0, nullptr, &beat) && beat != nullptr)
                first = beat->R;
            second = first;
            if (beats->GetAt(1, nullptr, &beat) && beat != nullptr)
                second = beat->R;
        }
        if (first >= 0 && begin != nullptr)
            begin->setDateTime(TimeOfSample(first, m_nSampleRate));
        if (second >= 0 && end != nullptr)
            end->setDateTime(TimeOfSample(second, m_nSampleRate));
        if (leads != nullptr)
            leads->setCurrentIndex(0);
        if (level != nullptr)
            level->setText(QStringLiteral("0.0"));
    }
    // Must come after the last setDateTime above, otherwise the dialog's own changes would count
    // as user input in PickerTouched.
    m_initialBegin = begin != nullptr ? begin->dateTime() : QDateTime();
    m_initialEnd = end != nullptr ? end->dateTime() : QDateTime();
    st_views::SkinStandardButton(FindChildById<CVelmoraBTN>(platform::ui::IDOK), 1408);
    st_views::SkinStandardButton(FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL), 1409);
}

// Tells whether the user moved a picker. The display stops at whole seconds, so a difference under
// 500 ms is not taken as a change; a switch between valid and invalid time is. A picker that does
// not exist counts as untouched.
bool STEpisode::PickerTouched(int id, const QDateTime& initial) const
{
    const auto* picker = FindChildById<QDateTimeEdit>(id);
    if (picker == nullptr)
        return false;
    const QDateTime shown = picker->dateTime();
    if (shown.isValid() != initial.isValid())
        return true;
    return shown.isValid() && std::llabs(initial.msecsTo(shown)) >= 500;
}

// Shows the reason and returns to the caller without closing the dialog; a captionId of 0 gives an
// empty caption.
void STEpisode::Refuse(unsigned textId, unsigned captionId)
{
    CVelmoraMessageBox box(Text(textId), captionId != 0 ? Text(captionId) : QString(), VELMORA_MB_OK, 1, this);
    box.DoModal();
}

void STEpisode::OnOK()
{
    const auto* edit = FindChildById<QLineEdit>(IDC_STEP_LEVEL);
    bool parsed = false;
    const float value = edit != nullptr ? edit->text().toFloat(&parsed) : 0.0f;
    int tenths = 0;
    // A value that gives 0 tenths (0, or -0.04 which the ceiling takes to 0) would be an
    // episode without a level: refused like 0.
    if (!parsed || !LevelTenths(value, tenths)) {
        Refuse(IDS_STEP_LEVEL_ZERO, 45824);
        return;
    }
    const bool edit_mode = m_nMode == 1;
    const auto pickerSample = [&](int id) {
        const auto* picker = FindChildById<QDateTimeEdit>(id);
        // Without a picker the position is -1, which the range checks below refuse.
        return picker != nullptr ? SampleOfTime(picker->dateTime(), m_nSampleRate) : int64_t{-1};
    };
    // An untouched picker keeps the edited episode's exact sample; in add mode the pickers'
    // times are taken as shown (there may be no episode to take a sample from).
    int64_t begin = 0;
    // The pickers show only seconds, so converting an unchanged time back could move the episode;
    // hence the stored sample is used directly.
    if (edit_mode && !PickerTouched(IDC_STEP_BEGIN, m_initialBegin)) {
        begin = m_reference.Begin;
    } else {
        begin = pickerSample(IDC_STEP_BEGIN);
        // A begin taken from the picker is moved to the nearest R position. The lookup takes an
        // int, so positions outside that range are left alone, and a negative answer keeps the
        // picker's sample.
        if (begin >= 0 && begin <= INT32_MAX) {
            const int r = ViewDataOrEngine(m_pData)->GetNearestRPos(static_cast<int>(begin));
            if (r >= 0)
                begin = r;
        }
    }
    const int64_t end = edit_mode && !PickerTouched(IDC_STEP_END, m_initialEnd) ? m_reference.End
                                                                                : pickerSample(IDC_STEP_END);
    const auto* leads = FindChildById<QComboBox>(IDC_STEP_LEAD);
    // Tested after the move to an R position, since that can push the begin past the end. Equal
    // positions are accepted.
    if (end < begin) {
        Refuse(IDS_STEP_END_BEFORE_BEGIN, 0);
        return;
    }
    if (begin < 0) {
        Refuse(IDS_STEP_BEGIN_BEFORE_START, 0);
        return;
    }
    // The last sample of the recording is the last one an episode may end on.
    if (end >= RecordingSamples()) {
        Refuse(IDS_STEP_END_AFTER_RECORDING, 0);
        return;
    }
    m_event = SSTEvent();
    // The sign of the entered value picks the type and agrees with tenths, because values that
    // round to 0 were refused above: 0.12 is an elevation of 2 tenths, -0.12 a depression of -1.
    m_event.Type = value > 0.0f ? EVENT_ST_ELEVATION : EVENT_ST_DEPRESSION;
    m_event.Begin = static_cast<int32_t>(begin);
    m_event.End = static_cast<int32_t>(end);
    m_event.STLevel = tenths;
    m_event.HeartRate = 0;
    // A lead box with nothing selected reports -1, which becomes channel 0.
    m_event.Channel = leads != nullptr ? std::max(0, leads->currentIndex()) : 0;
    m_nResult = platform::ui::IDOK;
    EndDialog(platform::ui::IDOK);
}

void STEpisode::OnBnClickedModalExitBtn()
{
    // Both this button and Cancel end with IDCANCEL; the flag lets the caller tell them apart.
    m_bExitButton = true;
    m_nResult = platform::ui::IDCANCEL;
    EndDialog(platform::ui::IDCANCEL);
}

// OK and Cancel are handled completely here and reported as consumed, so the base class sees only
// the remaining events.
bool STEpisode::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDOK) {
        OnOK();
        return true;
    }
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDCANCEL) {
        m_nResult = platform::ui::IDCANCEL;
        EndDialog(platform::ui::IDCANCEL);
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}
