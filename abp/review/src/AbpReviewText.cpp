// The ABP review module's texts: the language library's string table in the chosen long-term
// language file, and the texts of the dialog templates.
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpTemplate.h"

#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <string>

// Fetches texts by number through holter_ui::LibText and puts them to use: AbpFormat sets whole
// numbers into a text, and ApplyTemplateTexts writes texts onto the widgets of a dialog.
// RegisterAbpTemplateClasses is called by the dialog constructors, and ApplyTemplateTexts by their
// OnInitDialog after the base step.
QString AbpText(unsigned id)
{
    return holter_ui::LibText(id);
}

// Scans the text by hand instead of passing it to printf, so a language text with too many or
// other conversions reads no missing argument. "%d/%d %%" with 3 and 7 gives "3/7 %"; a third %d
// or a lone % is copied as it stands.
QString AbpFormat(unsigned id, int first, int second)
{
    const QString format = AbpText(id);
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && used < 2) {
            out += QString::number(used == 0 ? first : second);
            ++used;
            ++i;
            continue;
        }
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

namespace abpreview {

void RegisterAbpTemplateClasses()
{
    RegisterHolterWidgetClasses();
    // The static makes the registration run once, however many dialogs are built.
    static const bool registered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
        return true;
    }();
    (void)registered;
}

void ApplyTemplateTexts(QWidget* root)
{
    if (root == nullptr)
        return;
    // findChildren goes down through all levels but leaves out root itself; widgets without a
    // textId property keep their text.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QVariant id = w->property("textId");
        if (!id.isValid())
            continue;
        const QString text = AbpText(id.toUInt());
        if (auto* box = qobject_cast<CXPGroupBox*>(w))
            box->SetText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(text);
        else if (auto* skinned = qobject_cast<CSkinButtonBase*>(w))
            skinned->SetText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
    }
}

}  // namespace abpreview
