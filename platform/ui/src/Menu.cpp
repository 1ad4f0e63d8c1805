// Pop-up menus: menu resources, building a QMenu and delivering the chosen command.
#include <platform/ui/Menu.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Translator.h>

#include "KitState.h"

#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

namespace platform::ui {

using detail::lcKit;

namespace {

// Matches the attribute name without regard to case. An absent attribute gives the fallback, while
// a present one that is empty, "0" or "false" gives false; every other value, such as "1" or
// "yes", gives true.
bool AttributeFlag(const QXmlStreamAttributes& attributes, QLatin1String name, bool fallback) {
  for (const auto& a : attributes) {
    if (a.name().compare(name, Qt::CaseInsensitive) == 0) {
      const QString v = a.value().toString().trimmed();
      return !(v.isEmpty() || v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    }
  }
  return fallback;
}

QString AttributeText(const QXmlStreamAttributes& attributes, QLatin1String name) {
  for (const auto& a : attributes) {
    if (a.name().compare(name, Qt::CaseInsensitive) == 0) return a.value().toString();
  }
  return {};
}

// Accepts decimal or 0x-prefixed hex: "0x1F" drops its prefix and gives 31, as "31" does. Empty,
// malformed or overflowing text gives 0, the value TrackPopupMenu treats as no command.
int ParseId(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  const int id = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16) : t.toInt(&ok);
  return ok ? id : 0;
}

// Reads the children of the current element (a menu or a sub-menu item) up to its end tag.
// Returns the item's own text (character data directly inside it).
QString ReadItems(QXmlStreamReader& xml, std::vector<MenuItem>& items) {
  QString ownText;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    // This end tag belongs to the element being read, because nested elements are consumed whole
    // by the recursive call or by skipCurrentElement. A branch that left its element unread would
    // end this loop too early.
    if (token == QXmlStreamReader::EndElement) break;
    if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
      ownText += xml.text().toString();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QStringView name = xml.name();
    if (name.compare(QLatin1String("sep"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("separator"), Qt::CaseInsensitive) == 0) {
      MenuItem sep;
      sep.separator = true;
      items.push_back(sep);
      xml.skipCurrentElement();
    } else if (name.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0) {
      MenuItem item;
      const QXmlStreamAttributes attributes = xml.attributes();
      item.id = ParseId(AttributeText(attributes, QLatin1String("id")));
      // Either attribute can disable the item, so enable="1" with disable="1" gives a disabled
      // one. With neither present the item is enabled.
      item.enabled = AttributeFlag(attributes, QLatin1String("enable"), true) &&
                     !AttributeFlag(attributes, QLatin1String("disable"), false);
      item.checked = AttributeFlag(attributes, QLatin1String("check"), false);
      item.text = AttributeText(attributes, QLatin1String("text"));
      // The recursion reads up to the item's end tag, filling its children and returning its
      // direct text. That text is used only when the text attribute is missing or empty.
      const QString inner = ReadItems(xml, item.children).trimmed();
      if (item.text.isEmpty()) item.text = inner;
      items.push_back(std::move(item));
    } else {
      xml.skipCurrentElement();
    }
  }
  return ownText;
}

// Searches depth first and returns the first match, so with duplicate ids the earlier leaf wins.
// Separators and items with children never match themselves. The pointer refers into the vector
// and is invalid once the items are replaced.
MenuItem* Find(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    if (!item.separator && item.children.empty() && item.id == id) return &item;
    if (MenuItem* inner = Find(item.children, id)) return inner;
  }
  return nullptr;
}

void Build(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (!item.children.empty()) {
      QMenu* sub = menu->addMenu(Translate(item.text));
      sub->setEnabled(item.enabled);
      Build(sub, item.children);
    } else {
      QAction* action = menu->addAction(Translate(item.text));
      // The id travels with the action, and TrackPopupMenu reads it back from the one exec
      // returns.
      action->setData(item.id);
      action->setEnabled(item.enabled);
      if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
}

}  // namespace

KitMenu::KitMenu() = default;
KitMenu::~KitMenu() = default;

// The old items are dropped first, so after any failure the menu is empty rather than still
// holding the previous one.
bool KitMenu::LoadMenu(const QString& resourceName) {
  items_.clear();
  const QString path = ResolveResource(resourceName, QStringLiteral("smenu"), QStringLiteral(".xml"));
  if (path.isEmpty()) {
    qCWarning(lcKit) << "menu not found:" << resourceName;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  // Skips whatever precedes the root element. The root's tag name is not checked.
  while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
  }
  if (xml.tokenType() != QXmlStreamReader::StartElement) return false;
  // Items are gathered in a local vector, so a document that breaks off halfway leaves nothing of
  // itself in items_.
  std::vector<MenuItem> items;
  ReadItems(xml, items);
  if (xml.hasError()) {
    qCWarning(lcKit) << "menu is malformed:" << path << xml.errorString();
    return false;
  }
  items_ = std::move(items);
  return true;
}

void KitMenu::SetItems(std::vector<MenuItem> items) { items_ = std::move(items); }
const std::vector<MenuItem>& KitMenu::Items() const { return items_; }
MenuItem* KitMenu::FindItem(int id) { return Find(items_, id); }

// The result tells whether the id was found, not whether the state changed. The new state shows
// when TrackPopupMenu next builds the menu.
bool KitMenu::EnableItem(int id, bool enabled) {
  MenuItem* item = FindItem(id);
  if (item) item->enabled = enabled;
  return item != nullptr;
}

bool KitMenu::CheckItem(int id, bool checked) {
  MenuItem* item = FindItem(id);
  if (item) item->checked = checked;
  return item != nullptr;
}

// Returns the chosen id, or 0 when nothing was chosen. The owner is also told through
// OnMenuCommand unless TPM_RETURNCMD_FLAG is set. An installed hook stands in for the QMenu, and
// its choice is delivered the same way.
int KitMenu::TrackPopupMenu(const QPoint& screenPoint, HostBase* owner, unsigned flags) {
  int command = 0;
  if (const auto& hook = detail::State().menuHook) {
    command = hook(*this, screenPoint);
    // A hook cannot choose what the user could not.
    const MenuItem* item = command != 0 ? FindItem(command) : nullptr;
    if (!item || !item->enabled) command = 0;
  } else {
    QMenu menu(owner ? owner->HostWidget() : nullptr);
    menu.setObjectName(QStringLiteral("kit_menu"));
    Build(&menu, items_);
    if (QAction* chosen = menu.exec(screenPoint)) command = chosen->data().toInt();
  }
  if (command != 0 && owner && !(flags & TPM_RETURNCMD_FLAG)) owner->OnMenuCommand(command);
  return command;
}

// Hands back the previous hook so that a caller can restore it later. Setting an empty hook brings
// back the real pop-up menu.
MenuHook SetMenuHook(MenuHook hook) {
  MenuHook previous = std::move(detail::State().menuHook);
  detail::State().menuHook = std::move(hook);
  return previous;
}

}  // namespace platform::ui
