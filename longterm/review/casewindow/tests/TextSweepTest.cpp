// The text sweep of the case window: the module column, its title and the patient information
// page under every shipped language file (the module pages themselves are stand-ins here; their
// own sweeps live with them).
#include "AnalysisDialogsSupport.h"
#include "CaseWindowSupport.h"

#include <HolterCaseWindow/Modules.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <TextSweep.h>

#include <gtest/gtest.h>

using namespace casewindowtest;

namespace {

class TextSweep : public testing::TestWithParam<holtertest::ShippedLanguage> {};

TEST_P(TextSweep, ModuleWindowAndPatientPage)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    TestCase testCase = OpenTestCase(::testing::UnitTest::GetInstance()->current_test_info()->name());
    PageLog pages;
    StandInPages standIns(pages, {2, 3, 4, 5, 7, 8, 9});
    holtertest::TextLookupRecorder texts;
    CModules window;
    window.SetDiagnosisInfo(testCase.info);
    analysistest::RunModal(window, [&] {
        EXPECT_FALSE(window.GetTitle().trimmed().isEmpty());
        window.resize(1400, 900);
        window.ModuleButton(IDC_MODULE_PATIENT)->click();
        analysistest::ProcessEvents();
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(window, {IDC_MODULE_GAUGE}));
        EXPECT_EQ(holtertest::LongTermCutTexts(window, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
            << "texts wider than their control";
        holtertest::SaveSweepPicture(window, GetParam().name, "case_window_patient");
        window.EndDialog(-1);
    });
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
