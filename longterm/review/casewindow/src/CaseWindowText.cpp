/*
 * Registers the group box and disk gauge classes with the layout loader and returns the template
 * id unchanged, so that the call fits into a page's base-class initializer.
 */
#include "CaseWindowText.h"

#include <HolterWidgets/VelmoraProCtrl.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/Layout.h>

namespace casewindow {

unsigned RegisteredTemplate(unsigned templateId)
{
    // Each page constructor may call this; a class already registered keeps its factory.
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CVelmoraProCtrl")))
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraProCtrl"),
                                           [](QWidget* parent) { return new CVelmoraProCtrl(parent); });
    return templateId;
}

}  // namespace casewindow
