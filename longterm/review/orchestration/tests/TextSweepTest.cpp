// The text sweep of the analysis settings dialog, the summary tables page, the report page, the
// analysis data page with its lead-correction menu, and the progress dialogs of the analysis
// steps: each opened under every shipped language file, with every label, button, check box and
// group box given a text and no lookup left without one.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterSummary/SummaryMainDlg.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterView/ConclusionEditors.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/MessageBox.h>
#include <HolterEngine/HolterDataManager.h>
#include <TextSweep.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using holtertest::ShippedLanguage;

// Each test below runs once per shipped language, taking its code and name from GetParam().
class TextSweep : public testing::TestWithParam<ShippedLanguage> {};

// Keeps the title of every progress dialog shown while it lives (its text is looked up from the
// same file; a missing one is recorded by the sweep).
class ProgressWatch : public QObject {
public:
    // A filter on the application object sees the events of its widgets, so dialogs created deep
    // inside the analysis code are caught without a pointer to them.
    explicit ProgressWatch(QStringList& titles) : m_titles(titles) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The title is copied at the Show event, because the dialog may be gone by the time the
        // test looks at the list.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CProgressDlg*>(object))
                m_titles << dialog->GetTitle();
        // Lets the event travel on; returning true would keep it from the dialog.
        return false;
    }

private:
    // Refers to the caller's list, which must outlive the watch; the tests declare it first.
    QStringList& m_titles;
};

TEST_P(TextSweep, AnalysisSettingsDialog)
{
    // The language is selected before the dialog is built, since its texts are looked up while it
    // is being set up.
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "a.DAT", 12, 256);
    // Stands before the dialog so that lookups made in its constructor are recorded too.
    holtertest::TextLookupRecorder texts;
    CDlgAnalysisSetting dialog;
    analysistest::RunModal(dialog, [&] {
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(dialog));
        // The findings are joined into one string, so a failure prints them instead of just a
        // count.
        EXPECT_EQ(holtertest::LongTermCutTexts(dialog, GetParam()).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(dialog, GetParam().name, "analysis_settings");
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST_P(TextSweep, SummaryTablesPage)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "a.DAT", 3, 128);
    // Drops the data manager that an earlier test may have left, so the page does not start on
    // data of another case.
    CHolterDataManager::ReleaseDM();
    holtertest::TextLookupRecorder texts;
    {
        CSummaryMainDlg page;
        // The page is not run as a modal dialog here, so the test does the start-up, sizing and
        // showing itself.
        page.OnInitDialog();
        page.resize(1140, 660);
        page.show();
        // Lets pending layout and paint events run before the texts are measured against their
        // controls.
        analysistest::ProcessEvents();
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(page));
        EXPECT_EQ(holtertest::LongTermCutTexts(page, GetParam()).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(page, GetParam().name, "summary_tables");
    }
    // Comes after the inner block has destroyed the page, so the manager is not released under a
    // page that is still alive.
    CHolterDataManager::ReleaseDM();
}

TEST_P(TextSweep, ReportPageAndTemplateEditor)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    analysistest::OpenCase(analysistest::DataHome() / "rec.DAT", 3, 256);
    // One recorder covers both the page and the template editor, so a missed lookup in either is
    // noticed.
    holtertest::TextLookupRecorder texts;
    {
        CReportMainDlg page;
        page.OnInitDialog();
        page.resize(1400, 900);
        page.show();
        analysistest::ProcessEvents();
        // The signature is a picture; the report pages list holds one row per page.
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(page, {46597}));
        EXPECT_EQ(holtertest::LongTermCutTexts(page, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
            << "texts wider than their control";
        // Collects row numbers, so a failure says which rows are blank. Names made only of spaces
        // count as blank.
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
        // The rows are read through this pointer next, so a missing list has to end the check
        // here.
        ASSERT_NE(fields, nullptr);
        QStringList blankFields;
        for (int row = 0; row < fields->count(); ++row)
            if (fields->item(row)->text().trimmed().isEmpty())
                blankFields << QString::number(row);
        EXPECT_EQ(blankFields.join(QLatin1Char(' ')).toStdString(), "") << "report fields without a name";
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(editor));
        EXPECT_EQ(holtertest::LongTermCutTexts(editor, GetParam()).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        holtertest::SaveSweepPicture(editor, GetParam().name, "conclusion_template_editor");
        editor.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST_P(TextSweep, AnalysisDataPageLeadCorrectionMenuAndItsProgress)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    const std::filesystem::path data = analysistest::DataHome() / "correction.DAT";
    // Twenty seconds of twelve leads at 128 Hz, real samples for the correction run at the end of
    // the test.
    analysistest::WriteRecording(data, 12, 128, 128 * 20);
    analysistest::OpenCase(data, 12, 128);
    holtertest::TextLookupRecorder texts;
    analysistest::MessageSpy dialog;
    CDlgParameter page(&dialog);
    page.OnInitDialog();
    page.resize(1000, 700);
    page.show();
    analysistest::ProcessEvents();
    // The sliders' step buttons show arrows.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(page, {IDC_PARAM_BASE_DOWN, IDC_PARAM_BASE_UP,
                                                                        IDC_PARAM_MEASURE_DOWN, IDC_PARAM_MEASURE_UP,
                                                                        IDC_PARAM_J_DOWN, IDC_PARAM_J_UP}));
    EXPECT_EQ(holtertest::LongTermCutTexts(page, GetParam()).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
    holtertest::SaveSweepPicture(page, GetParam().name, "analysis_data_page");

    // The lead-correction button's menu, as a click opens it.
    auto* correction = platform::ui::FindChildById<CVelmoraBTN>(&page, IDC_PARAM_LEAD_CORRECTION);
    ASSERT_NE(correction, nullptr);
    bool seen = false;
    // Must be set up before the click: the menu holds sendEvent in its own event loop until it
    // closes, so only a timer can reach it while it is open.
    QTimer::singleShot(50, qApp, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        seen = true;
        EXPECT_MENU_TEXTS(texts, *menu);
        holtertest::SaveMenuPictures(*menu, GetParam().name, "lead_correction_menu");
        // Closing the menu lets the sendEvent call below return.
        menu->close();
    });
    // The release alone stands for the click. It carries the global position as well as the local
    // one, as a real mouse event does.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), correction->mapToGlobal(QPointF(4, 4)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(correction, &release);
    // Checked right after sendEvent, which proves that the timer ran while the menu was open.
    EXPECT_TRUE(seen);

    // A correction runs behind its progress dialog.
    QStringList shown;
    ProgressWatch watch(shown);
    // Starts a correction by its command id, without going through the menu; exactly one progress
    // dialog must appear.
    page.OnCommand(34551);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].trimmed().isEmpty()) << "a progress dialog without a title";
    // Checked last, so that lookups made by the menu and the progress dialog count as well.
    EXPECT_NO_TEXT_MISSES(texts);
}

// Quick stand-ins of the analysis steps: the sweep looks at the dialogs they run behind.
class QuickRunner : public CHolterAnalyseInterface {
public:
    void InitParam() override {}
    long Analyse() override
    {
        // Reports one step halfway, then returns 0 at once without touching the recording.
        ReportProgress(50);
        return 0;
    }
};
class QuickStatistics : public CHolterStatisticsInterface {
public:
    // Ignores the data subject, so the statistics need no analysed beats.
    void Update(CHolterDataSubjectInterface*) override {}
    void ExecuteStatistics() override
    {
        ReportProgress(50);
        // A statistics step returns nothing, so its end is reported by this call; the runner above
        // simply returns.
        ReportFinished();
    }
};
// Gives the same quick step for whatever kind is asked, as a new object that the caller owns.
class QuickSteps : public CHolterStepFactory {
public:
    std::unique_ptr<CHolterAnalyseInterface> MakeRunner(EHolterRunner) override { return std::make_unique<QuickRunner>(); }
    std::unique_ptr<CHolterStatisticsInterface> MakeStatistics(EHolterStatistics) override
    {
        return std::make_unique<QuickStatistics>();
    }
};

TEST_P(TextSweep, ProgressDialogsOfTheAnalysisSteps)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    const std::filesystem::path data = analysistest::DataHome() / "steps.DAT";
    analysistest::WriteRecording(data, 3, 128, 128 * 10);
    analysistest::OpenCase(data, 3, 128);
    QuickSteps steps;
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    // The manager gets a plain pointer to a local object, so the factory has to stay alive until
    // it is taken out again below.
    manager->SetStepFactory(&steps);
    holtertest::TextLookupRecorder texts;
    QStringList shown;
    {
        ProgressWatch watch(shown);
        // Nine analysis steps here and three statistics steps after them make the twelve dialogs
        // that the count below asks for at least.
        for (EAnalyseType step : {ANALYSE_PREV_QRS, ANALYSE_QRS, ANALYSE_TEMPLATE, ANALYSE_EVENT, ANALYSE_QT, ANALYSE_ST,
                                  ANALYSE_HRT, ANALYSE_HRV_SHORT, ANALYSE_HRV_LONG})
            manager->ExecuteOperation(step);
        for (EStatisticsType step : {STATISTICS_TEMPLATE, STATISTICS_QRS, STATISTICS_ST})
            manager->ExecuteStatic(step);
        // The write comes before the read, so that the read finds a results file for this case.
        manager->ExecuteRstFileOperation(RST_FILE_WRITE);
        manager->ExecuteRstFileOperation(RST_FILE_READ);
        manager->ClearTemplateWaveData();
    }
    // Takes the factory out before it goes out of scope; the shared manager would otherwise keep a
    // dangling pointer for later tests.
    manager->SetStepFactory(nullptr);
    // A lower bound: the two file operations and the clearing of the template waves may add
    // dialogs of their own, whose titles are checked too.
    EXPECT_GE(shown.size(), 12);
    for (const QString& title : shown)
        EXPECT_FALSE(title.trimmed().isEmpty()) << "a progress dialog without a title";
    EXPECT_NO_TEXT_MISSES(texts);
}

// Creates the runs for each shipped language; LanguageName supplies the suffix that tells them
// apart in the test names.
INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
