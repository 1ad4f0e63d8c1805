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
#include <QCheckBox>
#include <QLabel>

namespace abpreviewtest {
namespace {

// The keys come back as a vector, so the caller's comparison covers their order as well as their
// names. A file that does not load, or a key with an empty text, fails here without stopping the
// test.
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
    // Two empty lists would compare equal too, so this floor keeps the comparison above from
    // passing on nothing.
    EXPECT_GT(chinese.size(), 50u);
    // Numbers the files give elsewhere keep their texts in the table.
    EXPECT_EQ(AbpText(51573), QString::fromStdString(CLanguageLocale::GetInstance()->gGetString(51573)));
    EXPECT_EQ(AbpText(51611), QStringLiteral("厘米"));
    EXPECT_EQ(AbpText(51617), QStringLiteral("千克"));
    // The language is held by a singleton and so applies to the whole process. It has to be back
    // at 0 before the test ends, because later tests compare Chinese texts.
    CLanguageLocale::GetInstance()->SetLanguage(1);  // as the entry picks English
    EXPECT_EQ(AbpText(51646), QStringLiteral("Analysis settings"));
    EXPECT_EQ(AbpFormat(51803, 3, 2), QStringLiteral("3 in all, 2 processed"));
    CLanguageLocale::GetInstance()->SetLanguage(0);
    EXPECT_EQ(AbpText(51646), QStringLiteral("分析设置"));
    EXPECT_EQ(AbpFormat(51803, 3, 2), QStringLiteral("共3个，已处理2个"));
}

// Every control of a template that names a text shows one, and the text fits the control.
void ExpectTemplateTexts(CVelmoraModalBaseDlg& dlg, const char* what)
{
    // Pending show and layout events run first, so that the widths measured below are those of the
    // shown dialog.
    ProcessEvents();
    int named = 0;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->property("textId").isValid())
            continue;
        ++named;
        QString text;
        // The caption is read in a different way for each kind of control. Whatever is none of
        // these four kinds is read through its "title" property; without such a property the text
        // is empty and the check below fails.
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
        // The width stays 0 for kinds that are not measured below, such as group boxes, so the fit
        // check passes for them and they are tested for a non-empty text alone.
        int width = 0, room = w->width();
        if (auto* skinned = qobject_cast<CSkinButtonBase*>(w)) {
            const CSkinButtonBase::CaptionFit fit = skinned->MeasureCaption();
            width = fit.width;
            room = fit.room;
        } else if (qobject_cast<QLabel*>(w) != nullptr) {
            width = w->fontMetrics().horizontalAdvance(text);
        } else if (qobject_cast<QCheckBox*>(w) != nullptr) {
            // The size hint of a check box covers the indicator and its spacing as well as the
            // text, so it is compared with the full width of the control.
            width = w->sizeHint().width();
        }
        EXPECT_LE(width, room) << what << " " << w->objectName().toStdString() << ": \"" << text.toStdString()
                               << "\" does not fit";
    }
    // Without this a dialog in which no control carries a textId would pass unnoticed.
    EXPECT_GT(named, 0) << what;
}

class AbpTemplateTexts : public AbpReviewCase {};

TEST_F(AbpTemplateTexts, EveryTemplateTextIsFound)
{
    {
        // The spies are declared before the dialog so that they outlive it; the block then puts
        // the former page factories back before the settings dialogs run.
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
    // The same dialogs in English, as the entry shows them for language 1.
    CLanguageLocale::GetInstance()->SetLanguage(1);
    // New dialog objects are made after the language switch; the Chinese ones are not run again,
    // though they live until the test ends.
    CAbpAnalysisSetDlg english;
    RunModal(english, [&] {
        ExpectTemplateTexts(english, "analysis settings, English");
        SaveArtefact(english, QStringLiteral("analysis-settings-english"));
        english.EndDialog(platform::ui::IDCANCEL);
    });
    CAbpSystemSetDlg systemEnglish;
    RunModal(systemEnglish, [&] {
        ExpectTemplateTexts(systemEnglish, "system settings, English");
        SaveArtefact(systemEnglish, QStringLiteral("system-settings-english"));
        systemEnglish.EndDialog(platform::ui::IDCANCEL);
    });
    {
        SpyPages spies;
        CVelmoraAbpMainDlg main;
        RunModal(main, [&] {
            EXPECT_EQ(main.GetTitle(), QStringLiteral("Open case>Case information"));
            ExpectTemplateTexts(main, "main dialog, English");
            SaveArtefact(main, QStringLiteral("main-english"));
            main.EndDialog(platform::ui::IDOK);
        });
    }
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
    // a text fails.
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

}  // namespace
}  // namespace abpreviewtest
