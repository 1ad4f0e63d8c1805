// Pop-up menus shown at a point whose chosen command comes back to the owner.
//
// A menu resource is "SMENU:name" (type compared without regard to case), a small XML file
// ":/smenu/<name>.xml":
//   <menu>
//     <item id="101">用户手册</item>
//     <item id="104" disable="1">反馈</item>
//     <sep/>
//     <item id="220" text="系统色调"> <item id="221">红</item> ... </item>
//   </menu>
// Item texts go through the kit translator. A menu can also be built in code.
#pragma once

#include <platform/ui/Export.h>

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace platform::ui {

class HostBase;

struct MenuItem {
  int id = 0;               // command id (0 for a separator or a sub-menu title)
  QString text;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  std::vector<MenuItem> children;  // non-empty: a sub-menu
};

// Track flags.
inline constexpr unsigned TPM_RETURNCMD_FLAG = 0x0100;  // return the command, do not deliver it

class PLATFORM_UI_EXPORT KitMenu {
 public:
  KitMenu();
  ~KitMenu();

  // Loads a menu resource; false (and an empty menu) when it is missing or malformed.
  bool LoadMenu(const QString& resourceName);
  void SetItems(std::vector<MenuItem> items);
  const std::vector<MenuItem>& Items() const;
  // The item with command id `id` anywhere in the menu, or null.
  MenuItem* FindItem(int id);
  bool EnableItem(int id, bool enabled);
  bool CheckItem(int id, bool checked);

  // Shows the menu with its top-left corner at `screenPoint` and waits for the choice. Returns
  // the chosen command id, 0 when none. Unless TPM_RETURNCMD_FLAG is given, a chosen command is
  // also delivered to `owner`'s OnMenuCommand (after the menu has closed).
  int TrackPopupMenu(const QPoint& screenPoint, HostBase* owner = nullptr, unsigned flags = 0);

 private:
  std::vector<MenuItem> items_;
};

// Test hook: when set, TrackPopupMenu shows nothing and takes the hook's answer as the choice
// (0 = none). Returns the previous hook.
using MenuHook = std::function<int(const KitMenu& menu, const QPoint& screenPoint)>;
PLATFORM_UI_EXPORT MenuHook SetMenuHook(MenuHook hook);

}  // namespace platform::ui
