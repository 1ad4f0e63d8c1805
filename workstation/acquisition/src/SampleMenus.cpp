/*
 * Ties each sample tool button to a popup menu and to the range of command ids that menu uses. One
 * static table drives the lookups in both directions: a button name leads to the menu to pop up,
 * and a command id leads back to the menu that holds its text. Both paths load the menu resource
 * anew on each call, so no menu object outlives the function that built it.
 */
#include <WorkstationAcquisition/SampleMenus.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QWidget>

namespace workstation {

namespace ui = platform::ui;

const std::array<SSampleToolMenu, 6>& SampleToolMenus()
{
    // The two numbers of a row are its first and last command id, both included. The ranges must
    // stay disjoint, because SampleToolMenuOfCommand returns the first row that matches.
    static const std::array<SSampleToolMenu, 6> menus{{
        {"btn_layout_mode", "menu_sample_layout_mode", "current_layout_mode", 11, 12},
        {"btn_gain", "menu_sample_gain", "current_sample_gain", 21, 23},
        {"btn_speed", "menu_sample_speed", "current_sample_speed", 31, 33},
        {"btn_hp", "menu_sample_hp", "current_sample_hp", 41, 46},
        {"btn_lp", "menu_sample_lp", "current_sample_lp", 51, 56},
        {"btn_notch", "menu_sample_notch", "current_sample_notch", 61, 63},
    }};
    return menus;
}

const SSampleToolMenu* SampleToolMenuOfButton(const QString& button)
{
    for (const SSampleToolMenu& m : SampleToolMenus())
        if (button == QLatin1String(m.button))
            return &m;
    return nullptr;
}

const SSampleToolMenu* SampleToolMenuOfCommand(int commandId)
{
    // Id 22 lies in 21..23 and gives the btn_gain row; 13 falls between two ranges and gives null.
    for (const SSampleToolMenu& m : SampleToolMenus())
        if (commandId >= m.firstId && commandId <= m.lastId)
            return &m;
    return nullptr;
}

QString SampleMenuItemText(int commandId)
{
    const SSampleToolMenu* tool = SampleToolMenuOfCommand(commandId);
    if (!tool)
        return {};
    ui::KitMenu menu;
    if (!menu.LoadMenu(QStringLiteral("smenu:") + QLatin1String(tool->menu)))
        return {};
    const ui::MenuItem* item = menu.FindItem(commandId);
    return item ? item->text : QString();
}

// Returns 0 without showing a menu when the button is not in the table, the owner has no child of
// that name, or the menu does not load.
int PopupSampleMenu(ui::HostBase& owner, const QString& button, unsigned flags)
{
    const SSampleToolMenu* tool = SampleToolMenuOfButton(button);
    QWidget* item = tool ? owner.FindChildByName(button) : nullptr;
    if (!item)
        return 0;
    ui::KitMenu menu;
    if (!menu.LoadMenu(QStringLiteral("smenu:") + QLatin1String(tool->menu)))
        return 0;
    // Point (0, height) in the button's own coordinates is its lower left corner, so the menu is
    // placed directly under the button.
    return menu.TrackPopupMenu(item->mapToGlobal(QPoint(0, item->height())), &owner, flags);
}

int PopupSampleLayoutMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_layout_mode"), flags); }
int PopupSampleGainMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_gain"), flags); }
int PopupSampleSpeedMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_speed"), flags); }
int PopupSampleHpMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_hp"), flags); }
int PopupSampleLpMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_lp"), flags); }
int PopupSampleNotchMenu(ui::HostBase& owner, unsigned flags) { return PopupSampleMenu(owner, QStringLiteral("btn_notch"), flags); }

}  // namespace workstation
