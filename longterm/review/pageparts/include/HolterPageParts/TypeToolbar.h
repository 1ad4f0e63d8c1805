// What the segment edit toolbar, the beat tile view and the classification strip share of their
// type bars and menus: the coloured quick type buttons, the skinned bar buttons, the type list
// (types 4 to 17, then the custom templates by short name), the brush list, the brush indicator
// and menu items.
#pragma once

#include <GdiTypes.h>
#include <platform/ui/Menu.h>

#include <QString>

#include <vector>

class CVelmoraBTN;
class CVelmoraListWnd;
class QComboBox;
class QWidget;

namespace holter_templates {

QString TypeShortName(int type);
// The type's wave colour in colour set 1.
COLORREF TypeColour(int type);
// A quick type button: the type's colour on a dark swatch with `caption`.
void SkinTypeButton(CVelmoraBTN* button, int type, const QString& caption);
// A bar button on "TSbutton_%d.bmp", with the icon bitmaps of `icon` ("...%1.bmp", or null)
// and `caption` (empty: none).
void SkinBarButton(CVelmoraBTN* button, const char* icon, const QString& caption);
// Types 4 to 17 and the custom templates; the first entry selected.
void FillTypeList(QComboBox* list);
// The type of a row of that list; -1 when no custom template has the row's name any more.
int TypeOfListRow(const QComboBox* list, int row);
// The custom template whose short name is `name`; -1 when none.
int CustomTypeOfName(const QString& name);
// The no-brush row (checked) and the types 0 to 16, reporting to `owner`.
void FillBrushList(CVelmoraListWnd* list, QWidget* owner);
// The indicator looks pressed while a brush is on.
void SetBrushIndicatorLook(CVelmoraBTN* indicator, bool on);
// A menu command item.
platform::ui::MenuItem MenuCommand(unsigned id, const QString& text, bool enabled = true);
// A menu separator.
platform::ui::MenuItem Separator();
// A sub-menu titled `text`.
platform::ui::MenuItem Popup(const QString& text, std::vector<platform::ui::MenuItem> children);

}  // namespace holter_templates
