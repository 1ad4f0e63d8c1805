// The six pop-up menus of the acquisition toolbar (layout, gain, speed, high-pass, low-pass and
// mains filter), shared by every window that shows that toolbar: each toolbar button, its kit
// menu, the label that shows the chosen value and the command ids of its items.
#pragma once

#include <QString>

#include <array>

namespace platform::ui {
class HostBase;
}

namespace workstation {

struct SSampleToolMenu {
    const char* button;  // toolbar button
    const char* menu;    // kit menu resource
    const char* label;   // label showing the chosen item
    int firstId;         // command ids of the items
    int lastId;
};

const std::array<SSampleToolMenu, 6>& SampleToolMenus();
// The menu of a toolbar button, or of a command id; null when none.
const SSampleToolMenu* SampleToolMenuOfButton(const QString& button);
const SSampleToolMenu* SampleToolMenuOfCommand(int commandId);
// The text of a menu command id ("" when no menu has it).
QString SampleMenuItemText(int commandId);

// Shows the menu of a toolbar button of `owner` at the button's bottom-left corner, owned by
// `owner`. The chosen command id, 0 when none (or no such button); with `flags` 0 the kit also
// delivers the choice to the owner's OnMenuCommand, with TPM_RETURNCMD_FLAG it only returns it.
int PopupSampleMenu(platform::ui::HostBase& owner, const QString& button, unsigned flags = 0);
int PopupSampleLayoutMenu(platform::ui::HostBase& owner, unsigned flags = 0);
int PopupSampleGainMenu(platform::ui::HostBase& owner, unsigned flags = 0);
int PopupSampleSpeedMenu(platform::ui::HostBase& owner, unsigned flags = 0);
int PopupSampleHpMenu(platform::ui::HostBase& owner, unsigned flags = 0);
int PopupSampleLpMenu(platform::ui::HostBase& owner, unsigned flags = 0);
int PopupSampleNotchMenu(platform::ui::HostBase& owner, unsigned flags = 0);

}  // namespace workstation
