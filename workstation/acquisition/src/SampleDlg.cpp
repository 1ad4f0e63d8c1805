/*
 * Runs the dialog around the live acquisition view: it turns button presses into commands for that
 * view and holds the prepared patient and examination. OnEvent sorts presses by sender name; tool
 * menu choices go straight to the view, while start, stop and reset are posted to run from the
 * event loop. The view is looked up afresh for each command, so commands are dropped while there
 * is none. Widgets inside the dialog fetch the prepared case through PreparedCaseOf, so SetCase
 * has to come first.
 */
#include <WorkstationAcquisition/SampleDlg.h>

#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleMenus.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Values.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <platform/ui/Translator.h>


namespace workstation {

namespace ui = platform::ui;

namespace {

// Shows a skin's first picture in the image of "btn_start".
void ShowStartSkin(const CSampleDlg& dlg, const QString& skinName)
{
    auto* picture = dlg.FindChildByName<QLabel>(QStringLiteral("picture_start_stop"));
    if (!picture) return;
    picture->setProperty("skin", skinName);
    const ui::Skin* skin = ui::FindSkin(skinName);
    // An unknown skin name clears the picture.
    picture->setPixmap(skin ? skin->State(0) : QPixmap());
}

}  // namespace

CSampleDlg::CSampleDlg(QWidget* parent) : ui::HostDialog(QStringLiteral("LAYOUT:page_sample"), parent) {}

CSampleDlg::~CSampleDlg() = default;

void CSampleDlg::SetCase(const tagECGPatient& patient, const tagECGCheckList& exam)
{
    m_case = PreparedCase{patient, exam};
}

// Walks up the parents and stops at the nearest CSampleDlg, even if that one has no case, in which
// case the result is null. Each call builds a new record that the caller owns.
std::unique_ptr<CItCaseRecord> CSampleDlg::PreparedCaseOf(const QWidget* inside)
{
    for (const QWidget* w = inside; w != nullptr; w = w->parentWidget()) {
        const auto* owner = qobject_cast<const CSampleDlg*>(w);
        if (owner == nullptr) continue;
        if (!owner->m_case) return nullptr;
        auto record = std::make_unique<CItCaseRecord>(CItMgrFiles::GetInstance());
        record->Patient = owner->m_case->patient;
        record->Check = owner->m_case->exam;
        return record;
    }
    return nullptr;
}

void CSampleDlg::OnInitDialog()
{
    m_recording = false;
    ShowStartSkin(*this, QStringLiteral("skin_start"));
}

CSampleChildDlg* CSampleDlg::LiveView() const { return findChild<CSampleChildDlg*>(); }

bool CSampleDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command) return false;
    const QString& sender = event.senderName;
    if (SampleToolMenuOfButton(sender)) {
        PopupToolMenu(sender);
        return true;
    }
    if (sender == QLatin1String("btn_start")) {
        ToggleStart();
        return true;
    }
    if (sender == QLatin1String("btn_setting")) {
        OpenSettings();
        return true;
    }
    if (sender == QLatin1String("btn_close")) {
        AnimateHostWindow();
        EndDialog(ui::IDCANCEL);
        return true;
    }
    if (HandleCaptionButton(sender))
        return true;
    return false;
}

void CSampleDlg::PopupToolMenu(const QString& button)
{
    const SSampleToolMenu* tool = SampleToolMenuOfButton(button);
    const int id = tool ? PopupSampleMenu(*this, button, ui::TPM_RETURNCMD_FLAG) : 0;
    const QString text = id != 0 ? SampleMenuItemText(id) : QString();
    // Zero means nothing was chosen. A command belonging to another menu is dropped too, as its
    // text would land on the wrong label.
    if (id == 0 || SampleToolMenuOfCommand(id) != tool) return;
    if (auto* label = FindChildByName<QLabel>(QLatin1String(tool->label))) label->setText(text);
    if (CSampleChildDlg* view = LiveView()) view->OnCommand(id);
}

void CSampleDlg::ToggleStart()
{
    // Flipped first, because the picture, the label and the posted command all follow the new
    // state.
    m_recording = !m_recording;
    ShowStartSkin(*this, m_recording ? QStringLiteral("skin_stop") : QStringLiteral("skin_start"));
    if (auto* text = FindChildByName<QLabel>(QStringLiteral("txt_sample_start")))
        text->setText(platform::ui::Translate(m_recording ? QStringLiteral("停止") : QStringLiteral("开始")));
    PostToView(m_recording ? kSampleCmdStartRecording : kSampleCmdStopRecording);
}

void CSampleDlg::OpenSettings()
{
    {
        // The inner scope destroys the settings dialog before the reset is posted. The reset
        // follows however the dialog was closed.
        CSampleSettingDlg settings;
        settings.RunModal(this);
    }
    PostToView(kSampleCmdReset);
}

void CSampleDlg::PostToView(int command)
{
    QPointer<CSampleChildDlg> view = LiveView();
    if (!view) return;
    // With the view as context, Qt drops the call if the view is destroyed before the timer fires.
    QTimer::singleShot(0, view, [view, command] {
        if (view) view->OnCommand(command);
    });
}

}  // namespace workstation
