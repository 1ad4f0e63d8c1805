// The text sweep of the analysis settings dialog and the summary tables page: each opened under
// every shipped language file, with every label, button, check box and group box given a text
// and no lookup left without one.
#include "AnalysisDialogsSupport.h"

#include <HolterView/DlgAnalysisSetting.h>
#include <HolterView/SummaryMainDlg.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/MessageBox.h>
#include <HolterEngine/HolterDataManager.h>
#include <TextSweep.h>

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

INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
