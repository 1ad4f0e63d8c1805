#include "CaseWindowText.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraProCtrl.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/Layout.h>

namespace casewindow {

unsigned RegisteredTemplate(unsigned templateId)
{
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CVelmoraProCtrl")))
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraProCtrl"),
                                           [](QWidget* parent) { return new CVelmoraProCtrl(parent); });
    return templateId;
}

void SetSelectFlag(CVelmoraBTN& button, bool selected)
{
    if (!selected) {
        button.SetSelectButton(0);
        return;
    }
    const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == THEME_1)
        button.SetSelectButton(1);
    else if (theme == THEME_0)
        button.SetSelectButton(0);
}

}  // namespace casewindow
