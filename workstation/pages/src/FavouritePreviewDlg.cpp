/*
 * Shows a preview of one stored examination: patient data from the row and patient record passed
 * in, then measurements and conclusion texts fetched in the background. OnInitDialog fills the
 * patient fields at once and starts a worker thread, which fetches into an SResult shared with the
 * dialog and posts a success or failure message. OnWindowMessage takes that message on the
 * user-interface thread, joins the worker and only then lets the shared record be read, so the
 * join is what orders the unlocked sharing. The buttons control the host window, the sample menus
 * and the start/stop state, whose commands are posted to the wave window.
 */
#include <WorkstationPages/FavouritePreviewDlg.h>

#include <WorkstationAcquisition/SampleMenus.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationTexts/LangText.h>

#include <platform/WindowPoster.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Values.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kFavouritePreviewCaption = QStringLiteral("预览");

// Stops at the first zero or at the capacity, so a field filled to its last character without an
// ending zero is still read within bounds. With capacity 4, the units A, B, 0, C give "AB", and A,
// B, C, D give all four.
QString FieldString(const char16_t* field, int capacity)
{
    int n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return QString::fromUtf16(field, n);
}

// Takes the capacity from the array type. The heap buffers of SResult are plain pointers, so they
// need the two-argument form.
template <std::size_t N>
QString FieldString(const char16_t (&field)[N])
{
    return FieldString(field, static_cast<int>(N));
}

// The text of a request's result code (its interface text, else the number).
QString ResultText(int code)
{
    // A negative id stands for a code without interface text; the bare number is then shown, as it
    // is when the text comes back empty.
    const int id = ErrorTextId(code);
    const QString text = id >= 0 ? QString::fromUtf8(CLangText::GetInstance().GetText(id)) : QString();
    return text.isEmpty() ? QString::number(code) : text;
}

}  // namespace

// Owned jointly by the dialog and the worker through shared_ptr. The worker points the record's
// Feature and Diagnosis at the two buffers here, so they have to live as long as the record is
// used.
struct CFavouritePreviewDlg::SResult {
    tagECGResult record{};
    std::unique_ptr<char16_t[]> feature{new char16_t[kEcgFeatureCapacity]()};
    std::unique_ptr<char16_t[]> diagnosis{new char16_t[kEcgDiagnosisCapacity]()};
};

CFavouritePreviewDlg::CFavouritePreviewDlg(const ECGCheckListEx& row, const tagECGPatient& patient, QWidget* parent)
    : ui::HostDialog(QStringLiteral("LAYOUT:page_favourite_preview"), parent), row_(row), patient_(patient),
      result_(std::make_shared<SResult>())
{
}

CFavouritePreviewDlg::~CFavouritePreviewDlg()
{
    // The worker's message for a window that is gone is dropped; its record lives until it ends.
    if (worker_.joinable())
        worker_.join();
}

// Joining makes the worker's writes to the shared result visible to this thread. A second call
// finds nothing joinable and returns at once, so the destructor may follow it.
void CFavouritePreviewDlg::WaitForResult()
{
    if (worker_.joinable())
        worker_.join();
}

void CFavouritePreviewDlg::OnInitDialog()
{
    ShowPatient();
    const std::u16string appId = FieldString(row_.ApplicationId).toStdU16String();
    std::shared_ptr<SResult> result = result_;
    platform::WindowPoster poster = ui::MakeWindowPoster(this);
    // The lambda holds copies of the id, the shared pointer and the poster, not the dialog itself.
    // Assigning to a thread that is still joinable ends the program, so a second start would need
    // WaitForResult first.
    worker_ = std::thread([appId, result, poster] {
        std::fill_n(result->feature.get(), kEcgFeatureCapacity, char16_t(0));
        std::fill_n(result->diagnosis.get(), kEcgDiagnosisCapacity, char16_t(0));
        result->record.Feature = result->feature.get();
        result->record.Diagnosis = result->diagnosis.get();
        const int code = CItSession::GetInstance().GetResult(appId, result->record);
        // The box of a failure is shown by the dialog, on the user-interface thread.
        if (code != kRequestOk)
            poster(kPreviewResultFailedMessage, static_cast<uintptr_t>(code), 0, nullptr);
        else
            poster(kPreviewResultMessage, 0, 0, nullptr);
    });
}

void CFavouritePreviewDlg::ShowPatient()
{
    if (auto* name = FindChildByName<QLineEdit>(QStringLiteral("edit_name"))) {
        // A row fetched in full carries the name in its patient record only.
        const QString listed = FieldString(row_.PatientName);
        name->setText(listed.isEmpty() ? QString::fromStdU16String(GetPatientFullName(&patient_)) : listed);
    }
    if (auto* age = FindChildByName<QLineEdit>(QStringLiteral("edit_age")))
        age->setText(FieldString(row_.AgeText));
    // Index -1 leaves the box without a selection when the code lies beyond the entries of the
    // layout: with 3 entries, code 2 is selected and code 3 shows nothing.
    if (auto* sex = FindChildByName<QComboBox>(QStringLiteral("cmb_sex")))
        sex->setCurrentIndex(patient_.Sex < sex->count() ? patient_.Sex : -1);
    if (auto* type = FindChildByName<QLineEdit>(QStringLiteral("edit_type")))
        type->setText(QString::fromStdString(GetCheckTypeName(row_.CheckItem)).left(127));
    if (auto* doctor = FindChildByName<QLineEdit>(QStringLiteral("edit_ReportDoctor")))
        doctor->setText(FieldString(row_.ReportDoctor));
    if (auto* doctor = FindChildByName<QLineEdit>(QStringLiteral("edit_VerifyDoctor")))
        doctor->setText(FieldString(row_.CollectDoctor));
}

// Call it after WaitForResult, since it reads what the worker writes. Fields missing from the
// layout are skipped. The R+S sum is formed before rounding: 1.004 and 1.004 show as 1.00 each,
// their sum as 2.01.
void CFavouritePreviewDlg::ShowMeasurements()
{
    const tagECGMeasurements& m = result_->record.Measurements;
    const auto set = [this](const char* name, const QString& text) {
        if (auto* edit = FindChildByName<QLineEdit>(QLatin1String(name)))
            edit->setText(text);
    };
    set("edit_HR", QString::number(m.Rate));
    set("edit_Pdur", QString::number(m.PDuration));
    set("edit_PR", QString::number(m.PRInterval));
    set("edit_Paxis", QString::number(m.PAxes));
    set("edit_QRStime", QString::number(m.QRSDuration));
    set("edit_QT", QString::number(m.QTInterval));
    set("edit_QTC", QString::number(m.QTcInterval));
    set("edit_RV5", QString::asprintf("%.2f", double(m.RV5)));
    set("edit_SV1", QString::asprintf("%.2f", double(m.SV1)));
    set("edit_R_S", QString::asprintf("%.2f", double(m.RV5) + double(m.SV1)));
    // Tries three editor kinds in turn, so the layout may use any of them for the conclusion
    // texts. The rich editor gets setPlainText, which shows markup characters as they are.
    const auto setText = [this](const char* name, const QString& text) {
        QWidget* w = FindChildByName(QLatin1String(name));
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->setPlainText(text);
        else if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->setPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(text);
    };
    setText("edit_feature", FieldString(result_->feature.get(), kEcgFeatureCapacity));
    setText("edit_diagnosis", FieldString(result_->diagnosis.get(), kEcgDiagnosisCapacity));
}

// Returns true for the worker's two messages and false for others, which are left to the caller.
bool CFavouritePreviewDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result)
{
    if (message == kPreviewResultMessage) {
        WaitForResult();  // the worker has posted its last word
        ShowMeasurements();
        result = 0;
        return true;
    }
    // The result code travels in wParam: -3 widened to uintptr_t comes back as -3 through the cast
    // to int.
    if (message == kPreviewResultFailedMessage) {
        WaitForResult();
        ui::MessageBox(this, QStringLiteral("获取结论") + ResultText(static_cast<int>(wParam)), kFavouritePreviewCaption, ui::MB_ICONERROR);
        result = 0;
        return true;
    }
    return false;
}

void CFavouritePreviewDlg::OnSize(int)
{
    const bool maximized = IsMaximized();
    if (auto* max = FindChildByName(QStringLiteral("btn_max")))
        max->setVisible(!maximized);
    if (auto* restore = FindChildByName(QStringLiteral("btn_restore")))
        restore->setVisible(maximized);
}

bool CFavouritePreviewDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return false;
    const QString& name = event.senderName;
    if (name == QLatin1String("btn_close")) {
        AnimateHostWindow();
        EndDialog(ui::IDCANCEL);
        return true;
    }
    if (name == QLatin1String("btn_min")) { Minimize(); return true; }
    if (name == QLatin1String("btn_max")) { Maximize(); return true; }
    if (name == QLatin1String("btn_restore")) { Restore(); return true; }
    if (name == QLatin1String("btn_start")) { ToggleStartStop(); return true; }
    if (name == QLatin1String("btn_setting")) return true;
    if (SampleToolMenuOfButton(name)) {
        // The chosen item comes back through OnMenuCommand.
        PopupSampleMenu(*this, name);
        return true;
    }
    return false;
}

// The command goes on to the wave window even when it changes no label.
void CFavouritePreviewDlg::OnMenuCommand(int commandId)
{
    if (const SSampleToolMenu* tool = SampleToolMenuOfCommand(commandId);
        tool && commandId >= 21)  // the layout menu has no label here
        if (auto* label = FindChildByName<QLabel>(QLatin1String(tool->label)))
            label->setText(SampleMenuItemText(commandId));
    PostToWave(commandId);
}

// stop holds the state before the switch. From 0, exchange stores 1 and returns 0: stop is false,
// label and skin turn to the stop action and kPreviewWaveStart is posted. The next click takes the
// opposite path.
void CFavouritePreviewDlg::ToggleStartStop()
{
    // Leaving before the switch keeps started_ unchanged when there is no picture to show it.
    auto* picture = FindChildByName<QLabel>(QStringLiteral("picture_start_stop"));
    if (!picture)
        return;
    const bool stop = started_.exchange(started_.load() ? 0 : 1) != 0;
    if (auto* label = FindChildByName<QLabel>(QStringLiteral("txt_sample_start")))
        label->setText(stop ? QStringLiteral("开始") : QStringLiteral("停止"));
    const QString skinName = stop ? QStringLiteral("skin_start") : QStringLiteral("skin_stop");
    picture->setProperty("skin", skinName);
    const ui::Skin* skin = ui::FindSkin(skinName);
    picture->setPixmap(skin ? skin->State(0) : QPixmap());
    PostToWave(stop ? kPreviewWaveStop : kPreviewWaveStart);
}

// Without a wave window the command is dropped silently.
void CFavouritePreviewDlg::PostToWave(int command)
{
    if (waveWindow_)
        ui::PostWindowMessage(waveWindow_, kWindowCommandMessage, static_cast<uintptr_t>(command), 0);
}

}  // namespace workstation::pages
