#include "DialogText.h"

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/LanguageLocale.h>

namespace holter_view {

QString Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

void SkinButton(CVelmoraBTN* button, const QString& caption)
{
    if (button == nullptr)
        return;
    CDlgCaseListSetting::SetButtonStyle(*button);
    if (!caption.isNull())
        button->SetText(caption);
}

}  // namespace holter_view
