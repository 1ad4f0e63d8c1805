#include <WorkstationAcquisition/SampleDlg.h>

#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>

#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Values.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <array>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Toolbar item, its menu and its value label.
struct ToolMenu {
    const char* button;
    const char* menu;
    const char* label;
};
constexpr std::array<ToolMenu, 6> kToolMenus{{
    {"btn_layout_mode", "menu_sample_layout_mode", "current_layout_mode"},
    {"btn_gain", "menu_sample_gain", "current_sample_gain"},
    {"btn_speed", "menu_sample_speed", "current_sample_speed"},
    {"btn_hp", "menu_sample_hp", "current_sample_hp"},
    {"btn_lp", "menu_sample_lp", "current_sample_lp"},
    {"btn_notch", "menu_sample_notch", "current_sample_notch"},
}};

// Shows a skin's first picture in the image of "btn_start".
void ShowStartSkin(const CSampleDlg& dlg, const QString& skinName)
{
    auto* picture = dlg.FindChildByName<QLabel>(QStringLiteral("picture_start_stop"));
    if (!picture) return;
    picture->setProperty("skin", skinName);
    const ui::Skin* skin = ui::FindSkin(skinName);
    picture->setPixmap(skin ? skin->State(0) : QPixmap());
}

}  // namespace

CSampleDlg::CSampleDlg(QWidget* parent) : ui::HostDialog(QStringLiteral("LAYOUT:page_sample"), parent) {}

CSampleDlg::~CSampleDlg() = default;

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
    for (const ToolMenu& tool : kToolMenus) {
        if (sender == QLatin1String(tool.button)) {
            PopupToolMenu(sender);
            return true;
        }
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
    const ToolMenu* tool = nullptr;
    for (const ToolMenu& t : kToolMenus)
        if (button == QLatin1String(t.button)) tool = &t;
    QWidget* item = tool ? FindChildByName(button) : nullptr;
    if (!item) return;
    ui::KitMenu menu;
    if (!menu.LoadMenu(QStringLiteral("smenu:") + QLatin1String(tool->menu))) return;
    const int id = menu.TrackPopupMenu(item->mapToGlobal(QPoint(0, item->height())), this, ui::TPM_RETURNCMD_FLAG);
    const ui::MenuItem* chosen = id != 0 ? menu.FindItem(id) : nullptr;
    if (!chosen) return;
    if (auto* label = FindChildByName<QLabel>(QLatin1String(tool->label))) label->setText(chosen->text);
    if (CSampleChildDlg* view = LiveView()) view->OnCommand(id);
}

void CSampleDlg::ToggleStart()
{
    m_recording = !m_recording;
    ShowStartSkin(*this, m_recording ? QStringLiteral("skin_stop") : QStringLiteral("skin_start"));
    if (auto* text = FindChildByName<QLabel>(QStringLiteral("txt_sample_start")))
        text->setText(m_recording ? QStringLiteral("停止") : QStringLiteral("开始"));
    PostToView(m_recording ? kSampleCmdStartRecording : kSampleCmdStopRecording);
}

void CSampleDlg::OpenSettings()
{
    {
        CSampleSettingDlg settings;
        settings.RunModal(this);
    }
    PostToView(kSampleCmdReset);
}

void CSampleDlg::PostToView(int command)
{
    QPointer<CSampleChildDlg> view = LiveView();
    if (!view) return;
    QTimer::singleShot(0, view, [view, command] {
        if (view) view->OnCommand(command);
    });
}

}  // namespace workstation
