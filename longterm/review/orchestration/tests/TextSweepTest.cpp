// The text sweep of the analysis settings dialog and the summary tables page: each opened under
// every shipped language file, with every label, button, check box and group box given a text
// and no lookup left without one.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterSummary/SummaryMainDlg.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterView/ConclusionEditors.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/MessageBox.h>
#include <HolterEngine/HolterDataManager.h>
#include <TextSweep.h>

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using holtertest::ShippedLanguage;

class TextSweep : public testing::TestWithParam<ShippedLanguage> {};

TEST_P(TextSweep, AnalysisSettingsDialog)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "a.DAT", 12, 256);
    holtertest::TextLookupRecorder texts;
    CDlgAnalysisSetting dialog;
    analysistest::RunModal(dialog, [&] {
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(dialog));
        if (holtertest::SweepsLayout(GetParam()))
            EXPECT_EQ(holtertest::CutTexts(dialog).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(dialog, GetParam().name, "analysis_settings");
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST_P(TextSweep, SummaryTablesPage)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "a.DAT", 3, 128);
    CHolterDataManager::ReleaseDM();
    holtertest::TextLookupRecorder texts;
    {
        CSummaryMainDlg page;
        page.OnInitDialog();
        page.resize(1140, 660);
        page.show();
        analysistest::ProcessEvents();
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(page));
        if (holtertest::SweepsLayout(GetParam()))
            EXPECT_EQ(holtertest::CutTexts(page).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(page, GetParam().name, "summary_tables");
    }
    CHolterDataManager::ReleaseDM();
}

TEST_P(TextSweep, ReportPageAndTemplateEditor)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "rec.DAT", 3, 256);
    holtertest::TextLookupRecorder texts;
    {
        CReportMainDlg page;
        page.OnInitDialog();
        page.resize(1400, 900);
        page.show();
        analysistest::ProcessEvents();
        // The signature is a picture; the report pages list holds one row per page.
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(page, {46597}));
        QStringList blankRows;
        if (auto* pages = platform::ui::FindChildById<QListWidget>(&page, 46510))
            for (int row = 0; row < pages->count(); ++row)
                if (pages->item(row)->text().trimmed().isEmpty())
                    blankRows << QString::number(row);
        EXPECT_EQ(blankRows.join(QLatin1Char(' ')).toStdString(), "") << "report pages without a name";
        holtertest::SaveSweepPicture(page, GetParam().name, "report_page");
    }
    analysistest::MessageRecorder messages;
    CEditTemplateDlg editor;
    analysistest::RunModal(editor, [&] {
        auto* fields = platform::ui::FindChildById<QListWidget>(&editor, 46524);
        ASSERT_NE(fields, nullptr);
        QStringList blankFields;
        for (int row = 0; row < fields->count(); ++row)
            if (fields->item(row)->text().trimmed().isEmpty())
                blankFields << QString::number(row);
        EXPECT_EQ(blankFields.join(QLatin1Char(' ')).toStdString(), "") << "report fields without a name";
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(editor));
        if (holtertest::SweepsLayout(GetParam()))
            EXPECT_EQ(holtertest::CutTexts(editor).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(editor, GetParam().name, "conclusion_template_editor");
        editor.EndDialog(platform::ui::IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
