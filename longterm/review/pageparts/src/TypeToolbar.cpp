/*
 * Dresses the buttons, lists and menus that deal with beat types, taking names and colours from
 * the shared environment singleton. Fixed types and custom ones, numbered from 18, go into one
 * combo box; TypeOfListRow turns a chosen row back into a type and so depends on the order in
 * which FillTypeList adds them.
 */
#include <HolterPageParts/TypeToolbar.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <HolterWidgets/ReviewFace.h>

#include <QComboBox>

#include <utility>

namespace holter_templates {

namespace {

constexpr COLORREF kSwatchBack = RGB(60, 60, 60);
constexpr unsigned IDS_NO_TYPE = 3500;
const QString kFace = holterwidgets::ReviewFace();

}  // namespace

QString TypeShortName(int type)
{
    return QString::fromStdString(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(type)));
}

COLORREF TypeColour(int type)
{
    return CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(type), 1);
}

void SkinTypeButton(CVelmoraBTN* button, int type, const QString& caption)
{
    if (button == nullptr)
        return;
    button->SetFontSize(9, 400, kFace);
    button->SetStyle(6);
    button->SetBtnColor(kSwatchBack);
    button->SetTextColor(TypeColour(type));
    button->SetText(caption);
    button->setText(caption);  // the colour face draws the button's own text
}

// The icon is a file name pattern whose %1 becomes the state, 0 to 3. Without an icon only the
// background is set, and an empty caption leaves the button's text as it was.
void SkinBarButton(CVelmoraBTN* button, const char* icon, const QString& caption)
{
    if (button == nullptr)
        return;
    button->SetFontSize(9, 400, kFace);
    button->SetBmpFormat(4, 4);
    for (int state = 0; state < 4; ++state) {
        button->SetOneBmp(state, QStringLiteral("TSbutton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        if (icon != nullptr)
            button->SetOneBmp(state, QString::fromLatin1(icon).arg(state), VELMORA_BMP_ICON);
    }
    button->SetStyle(icon != nullptr ? 4 : 2);
    if (!caption.isEmpty())
        button->SetText(caption);
}

void FillTypeList(QComboBox* list)
{
    if (list == nullptr)
        return;
    // Clearing and refilling change the current index, so connected handlers can run before the
    // list is complete unless signals are blocked.
    list->clear();
    for (int type = 4; type <= 17; ++type)
        list->addItem(TypeShortName(type));
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    for (const auto& entry : custom)
        list->addItem(TypeShortName(18 + entry.first));
    list->setCurrentIndex(0);
}

// Names are built the same way as in FillTypeList, so a list text matches its type as long as the
// name is unchanged. If two custom types share a name, the first in the map's order wins; -1 means
// none matched.
int CustomTypeOfName(const QString& name)
{
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    for (const auto& entry : custom)
        if (TypeShortName(18 + entry.first) == name)
            return 18 + entry.first;
    return -1;
}

int TypeOfListRow(const QComboBox* list, int row)
{
    if (row < 0)
        return -1;
    // Rows 0 to 13 are types 4 to 17. From row 14 on the number cannot be computed from the row,
    // because custom keys need not be consecutive, so the row's text is looked up.
    if (row + 4 <= 17)
        return row + 4;
    return list != nullptr ? CustomTypeOfName(list->itemText(row)) : -1;
}

void FillBrushList(CVelmoraListWnd* list, QWidget* owner)
{
    list->AddChoice(holter_ui::Text(IDS_NO_TYPE), 1);
    // The extra first row shifts the types by one: type 0 is row 1 and type 16 is row 17, an
    // offset different from that of FillTypeList.
    for (int type = 0; type <= 16; ++type)
        list->AddChoice(TypeShortName(type), 0);
    list->SetParentHWnd(owner);
}

void SetBrushIndicatorLook(CVelmoraBTN* indicator, bool on)
{
    if (indicator == nullptr)
        return;
    // When on, all four states share picture 2, so the look no longer varies with the state; when
    // off, each state gets its own picture back, as in SkinBarButton.
    for (int state = 0; state < 4; ++state)
        indicator->SetOneBmp(state, QStringLiteral("TSbutton_%1.bmp").arg(on ? 2 : state), VELMORA_BMP_BACKGROUND);
    indicator->update();
}

platform::ui::MenuItem MenuCommand(unsigned id, const QString& text, bool enabled)
{
    platform::ui::MenuItem item;
    item.id = static_cast<int>(id);
    item.text = text;
    item.enabled = enabled;
    return item;
}

platform::ui::MenuItem Separator()
{
    platform::ui::MenuItem item;
    item.separator = true;
    return item;
}

// The entries are taken by value and moved into the item, so a caller that passes a temporary or a
// moved vector avoids copying the submenu.
platform::ui::MenuItem Popup(const QString& text, std::vector<platform::ui::MenuItem> children)
{
    platform::ui::MenuItem item;
    item.text = text;
    item.children = std::move(children);
    return item;
}

}  // namespace holter_templates
