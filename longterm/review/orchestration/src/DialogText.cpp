/*
 * Fetches language texts as QString and gives dialog buttons and pages their look and size; a null
 * button or page is skipped, not treated as an error.
 */
#include "DialogText.h"

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/LanguageLocale.h>

#include <QWidget>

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

void SizeToTemplate(QWidget* page, unsigned templateId)
{
    if (page == nullptr)
        return;
    // Only a direct child counts: template 120 needs "dialog_120" right under the page.
    const auto* root =
        page->findChild<QWidget*>(QStringLiteral("dialog_%1").arg(templateId), Qt::FindDirectChildrenOnly);
    if (root != nullptr)
        page->resize(root->size());
}

}  // namespace holter_view
