/*
 * Supplies the analysis dialogs with two built-in bilingual messages and with null-tolerant
 * helpers that style a button and fit a page to its template.
 */
#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>

#include <QWidget>

namespace holter_view {

QString ConclusionDayMissingText()
{
    return BuiltInText("无法保存结论：病例的数据文件名没有给出第 1 至 3 天。",
                       "The conclusion cannot be stored: the case's data file names no recording day from 1 to 3.");
}

QString FileNotWrittenText()
{
    return BuiltInText("无法写入文件。", "The file could not be written.");
}

// A null caption keeps the button's present text, whereas an empty but non-null one replaces it.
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
    // Only direct children are searched, so a template nested deeper in the page cannot set its
    // size.
    const auto* root =
        page->findChild<QWidget*>(QStringLiteral("dialog_%1").arg(templateId), Qt::FindDirectChildrenOnly);
    if (root != nullptr)
        page->resize(root->size());
}

}  // namespace holter_view
