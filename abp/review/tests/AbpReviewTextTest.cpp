// The module's string table in the shipped language files: both languages give every number, the
// English file is the one for language 1, and every text a template names is found.
#include "AbpReviewSupport.h"

#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QLabel>

namespace abpreviewtest {
namespace {

std::vector<std::string> TableKeys(const char* file)
{
    platform::IniDocument ini;
    EXPECT_TRUE(ini.Load(platform::ProgramFolder() / "Language" / file)) << file;
    std::vector<std::string> keys = ini.KeyNames("LibString");
    for (const std::string& key : keys)
        EXPECT_FALSE(ini.GetString("LibString", key, "").empty()) << file << " " << key;
    return keys;
}

TEST(AbpReviewTexts, BothLanguagesGiveEveryNumber)
{
    const std::vector<std::string> chinese = TableKeys("Lang_Chinese.ini");
    EXPECT_EQ(TableKeys("Lang_English.ini"), chinese);
    EXPECT_GT(chinese.size(), 50u);
    // Numbers the files give elsewhere keep their texts in the table.
    EXPECT_EQ(AbpText(51573), QString::fromStdString(CLanguageLocale::GetInstance()->gGetString(51573)));
    EXPECT_EQ(AbpText(51611), QStringLiteral("厘米"));
    EXPECT_EQ(AbpText(51617), QStringLiteral("千克"));
    CLanguageLocale::GetInstance()->SetLanguage(1);  // as the entry picks English
    EXPECT_EQ(AbpText(51646), QStringLiteral("Analysis settings"));
    EXPECT_EQ(AbpFormat(51803, 3, 2), QStringLiteral("3 in all, 2 processed"));
    CLanguageLocale::GetInstance()->SetLanguage(0);
    EXPECT_EQ(AbpText(51646), QStringLiteral("分析设置"));
    EXPECT_EQ(AbpFormat(51803, 3, 2), QStringLiteral("共3个，已处理2个"));
}

// Every control of a template that names a text shows one.
void ExpectTemplateTexts(CVelmoraModalBaseDlg& dlg, const char* what)
{
    int named = 0;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->property("textId").isValid())
            continue;
        ++named;
        QString text;
        if (auto* box = qobject_cast<CXPGroupBox*>(w))
            text = box->GetCaption();
        else if (auto* skinned = qobject_cast<CSkinButtonBase*>(w))
            text = skinned->GetCaption();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else
            text = w->property("title").toString();
        EXPECT_FALSE(text.trimmed().isEmpty()) << what << " " << w->objectName().toStdString();
    }
    EXPECT_GT(named, 0) << what;
}

class AbpTemplateTexts : public AbpReviewCase {};

TEST_F(AbpTemplateTexts, EveryTemplateTextIsFound)
{
    {
        SpyPages spies;
        CVelmoraAbpMainDlg main;
        RunModal(main, [&] {
            ExpectTemplateTexts(main, "main dialog");
            main.EndDialog(platform::ui::IDOK);
        });
    }
    CAbpAnalysisSetDlg analysis;
    RunModal(analysis, [&] {
        ExpectTemplateTexts(analysis, "analysis settings");
        analysis.EndDialog(platform::ui::IDCANCEL);
    });
    CAbpSystemSetDlg system;
    RunModal(system, [&] {
        ExpectTemplateTexts(system, "system settings");
        system.EndDialog(platform::ui::IDCANCEL);
    });
}

}  // namespace
}  // namespace abpreviewtest
