// What the windows of the open case share: language texts as QString and the size of a page
// made from a template.
#pragma once

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/UiText.h>

#include <QString>
#include <QWidget>

namespace casewindow {

// The language text of `id` ("" when the language has none), and the built-in texts for the
// failures the language files have no id for.
using holter_ui::Text;
using holter_ui::BuiltInText;

inline QString CaseNotStoredText()
{
    return BuiltInText("无法把病例保存到数据库。", "The case could not be stored in the database.");
}

inline QString DiaryNotWrittenText()
{
    return BuiltInText("无法写入活动日志文件。", "The activity diary file could not be written.");
}

// `templateId`, with the layout classes the case windows use (group box, disk gauge) registered
// first: a page's base constructor loads its layout.
unsigned RegisteredTemplate(unsigned templateId);

// Gives a page the size of the template loaded into it.
inline void SizeToTemplate(QWidget* page, unsigned templateId)
{
    if (page == nullptr)
        return;
    if (auto* root = page->findChild<QWidget*>(QStringLiteral("dialog_%1").arg(templateId), Qt::FindDirectChildrenOnly))
        page->resize(root->size());
}

}  // namespace casewindow
