/*
 * Runs two small modal dialogs: one shows a follow-up entry, the other draws the wave of a case
 * record. Each keeps a plain pointer to data owned by its caller, which must outlive the dialog,
 * and fills its controls by name in OnInitDialog. A null pointer or a control absent from the
 * layout is passed over. Button commands arrive in OnEvent, which returns true for those it has
 * dealt with.
 */
#include <WorkstationPages/PageDialogs.h>

#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationControls/Wave.h>

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

// The search stops at `capacity`, so a field filled to its last unit without a terminator is still
// read within its bounds.
QString PageDialogsFieldText(const char16_t* field, size_t capacity)
{
    const size_t length = static_cast<size_t>(std::find(field, field + capacity, char16_t(0)) - field);
    return QString::fromUtf16(field, static_cast<qsizetype>(length));
}

}  // namespace

// Year 0 stands for a date that is not set and gives a null string, which ShowEntry tests for.
// Otherwise the parts are padded with zeros: 5 March 2024, 9:07:00 becomes "2024-03-05 09:07:00".
QString FollowupDateText(const QuerySystemTime& date)
{
    if (date.Year == 0)
        return {};
    return QString::asprintf("%4d-%02d-%02d %02d:%02d:%02d", date.Year, date.Month, date.Day, date.Hour, date.Minute,
                             date.Second);
}

CRegFollowupDlg::CRegFollowupDlg(QWidget* opener, const tagFollowupEntry* entry)
    : ui::HostDialog(QStringLiteral("LAYOUT:page_reg_followup"), opener), opener_(opener), entry_(entry)
{
}

CRegFollowupDlg::~CRegFollowupDlg() = default;

void CRegFollowupDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("登记随访"));
    ShowEntry();
}

void CRegFollowupDlg::ShowEntry()
{
    if (!entry_)
        return;
    const auto set = [this](const char* name, const QString& text) {
        if (auto* edit = FindChildByName<QLineEdit>(QString::fromLatin1(name)))
            edit->setText(text);
    };
    set("patient_name", PageDialogsFieldText(entry_->PatientName, std::size(entry_->PatientName)));
    set("patient_phone", PageDialogsFieldText(entry_->Phone, std::size(entry_->Phone)));
    set("doctor_set", PageDialogsFieldText(entry_->SetDoctor, std::size(entry_->SetDoctor)));
    set("doctor_reg", PageDialogsFieldText(entry_->RegDoctor, std::size(entry_->RegDoctor)));
    // An unset date leaves the box as the layout made it instead of clearing it.
    if (const QString text = FollowupDateText(entry_->SetDate); !text.isNull())
        set("date_set", text);
    if (const QString text = FollowupDateText(entry_->RegDate); !text.isNull())
        set("date_reg", text);
}

// The animation comes first because it needs the window still open; EndDialog then ends the modal
// run. The close button and OnClose both come through here and so give the same result code.
void CRegFollowupDlg::CloseWithAnimation()
{
    AnimateHostWindow(200, ui::AW_HIDE | ui::AW_CENTER);
    EndDialog(kFollowupDialogClosed);
}

bool CRegFollowupDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return false;
    if (event.senderName == QLatin1String("btn_close")) {
        CloseWithAnimation();
        return true;
    }
    // Finishing a follow-up is not built: the button does nothing and the conclusion is not read.
    return event.senderName == QLatin1String("btn_finish");
}

bool CRegFollowupDlg::OnClose()
{
    CloseWithAnimation();
    return true;
}

CWaveTestDlg::CWaveTestDlg(CItCaseRecord* record)
    : ui::HostDialog(QStringLiteral("LAYOUT:page_wave_test")), record_(record)
{
}

CWaveTestDlg::~CWaveTestDlg() = default;

void CWaveTestDlg::OnInitDialog()
{
    initialised_ = true;
    if (QWidget* restore = FindChildByName(QStringLiteral("btn_restore")))
        restore->hide();
    auto* wave = FindChildByName<SWave>(QStringLiteral("my_wave"));
    if (!wave || !record_)
        return;
    // The first lead: the samples are lead after lead, SampleCount of each.
    const int count = record_->Wave.Samples ? std::max(record_->Wave.SampleCount, 0) : 0;
    // Passing SampleCount alone limits the view to the first lead. A record without samples, or
    // with a negative count, gives 0, so the control is told of no samples to read.
    wave->SetData(record_->Wave.Samples, count);
}

bool CWaveTestDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return false;
    const QString& name = event.senderName;
    if (name == QLatin1String("btn_close")) {
        CloseWindow();
        AnimateHostWindow(200, ui::AW_HIDE | ui::AW_CENTER);
        return true;
    }
    if (HandleCaptionButton(name))
        return true;
    // These buttons have no action here; returning true only marks their commands as handled.
    return name == QLatin1String("btn_menu") || name == QLatin1String("btn_feedback") ||
           name == QLatin1String("btn_skin");
}

void CWaveTestDlg::OnSize(int sizeType)
{
    ShowCaptionButtonsFor(sizeType);
}

void OpenWaveTest(CItCaseRecord& record)
{
    CWaveTestDlg dialog(&record);
    dialog.RunModal(nullptr);
}

}  // namespace workstation::pages
