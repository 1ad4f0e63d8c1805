// The conclusion of a long-term case, typed on the report page and saved with its own button,
// stays with the case: on the report page when the case is opened again in the same run, and
// after the program has ended and been started again (a new process), where it is on the report
// page and in the printed report. The report's print time stays as well. Pictures of the report
// page before and after the restart in build/artefacts/longterm-truth/.
#include "CaseListSupport.h"
#include "LongTermRoadKit.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterView/CaseListColumns.h>
#include <HolterView/ReportMainDlg.h>
#include <TestRestart.h>

#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidgetItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace longtermroad;

namespace {

constexpr const char* kRestarted = "QUENTA_TRUTH_RESTARTED";
constexpr const char* kRestartedOut = "QUENTA_TRUTH_OUT";

// Typed in two lines, as a physician types it.
const QString kFirstLine = QStringLiteral("窦性心律，偶发室性早搏");
const QString kSecondLine = QStringLiteral("未见ST段改变");

// The report page of the case window, shown.
CReportMainDlg* ShowReportPage(QWidget* modules)
{
    Click(modules, IDC_MODULE_REPORT);
    auto* report = modules->findChild<CReportMainDlg*>();
    EXPECT_NE(report, nullptr);
    if (report != nullptr)
        EXPECT_TRUE(report->isVisible());
    return report;
}

QPlainTextEdit* ConclusionBox(CReportMainDlg* report)
{
    auto* edit = report != nullptr ? platform::ui::FindChildById<QPlainTextEdit>(report, 46502) : nullptr;
    EXPECT_NE(edit, nullptr);
    return edit;
}

// Only the summary page (row 0, the page with the conclusion) ticked in the page list, by clicks.
void TickSummaryPageOnly(CReportMainDlg* report)
{
    auto* list = platform::ui::FindChildById<QListWidget>(report, 46510);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    for (int row = 0; row < list->count(); ++row) {
        const bool wanted = row == 0;
        if ((list->item(row)->checkState() == Qt::Checked) != wanted) {
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
        ASSERT_EQ(list->item(row)->checkState() == Qt::Checked, wanted) << row;
    }
}

// 打印预览, then Print... in the preview: the ticked pages on the printer.
void PrintThroughPreview(CReportMainDlg* report)
{
    Click(report, 46512);
    CPreviewPrint* preview = ShownPreview(20000);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(PrintFromPreview(preview, 120000));
}

// Types `text` as a Chinese input method hands it over: each character committed in turn.
void TypeText(QWidget* edit, const QString& text)
{
    for (const QChar character : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(character));
        QApplication::sendEvent(edit, &commit);
    }
}

// The text of a printed PDF with every blank and line break taken out (pdftotext cuts lines where
// the box does).
std::string PrintedText(const fs::path& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    QString all = QString::fromUtf8(text.readAllStandardOutput());
    all.remove(QRegularExpression(QStringLiteral("\\s")));
    return all.toStdString();
}

// The text of the print-time column of the first row of the list ("" when the column is not shown).
std::string PrintTimeCell(CVelmoraEcgLabDlg& window)
{
    const std::vector<int>& kinds = window.ColumnKinds();
    for (size_t column = 0; column < kinds.size(); ++column) {
        if (kinds[column] != caselist::COL_PRINT_TIME || window.List() == nullptr)
            continue;
        if (QTableWidgetItem* item = window.List()->item(0, static_cast<int>(column)))
            return item->text().toStdString();
    }
    return {};
}

// What the report page shows in its conclusion box, read by opening case 0 of the list; `after`
// then acts on the case window and its report page.
std::string ConclusionShownOnReopening(CVelmoraEcgLabDlg& window,
                                       const std::function<void(QWidget*, CReportMainDlg*)>& after = {})
{
    std::string shown = "(case window not shown)";
    ModalDriver driver({{"CModules", ThenReturn([&](QWidget* modules) {
                             CReportMainDlg* report = ShowReportPage(modules);
                             if (QPlainTextEdit* edit = ConclusionBox(report))
                                 shown = edit->toPlainText().toStdString();
                             if (after)
                                 after(modules, report);
                         })}});
    window.OnNMDblclkListPatientlist(0);
    return shown;
}

// The conclusion of a one-day case as the case record keeps it, line breaks as typed ("$&" is
// how the record codes a line break).
std::string StoredConclusion(const SDiagnosisInfo& info)
{
    return QString::fromStdString(info.Diagnosis1).replace(QStringLiteral("$&"), QStringLiteral("\n")).toStdString();
}

const std::string Typed() { return (kFirstLine + QStringLiteral("\n") + kSecondLine).toStdString(); }

// The restarted program: opens the case, reads the report page and prints the summary page;
// writes what it saw for the first process.
void RestartedRun()
{
    const char* out = std::getenv(kRestartedOut);
    ASSERT_NE(out, nullptr);
    std::map<std::string, std::string> seen;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes;
        ASSERT_EQ(window.PageCases().size(), 1u);
        seen["listed print time"] = std::to_string(window.PageCases()[0].Record.PrintTime);
        seen["print time cell"] = PrintTimeCell(window);
        seen["listed conclusion"] = StoredConclusion(window.PageCases()[0]);
        seen["report page"] = ConclusionShownOnReopening(window, [](QWidget* modules, CReportMainDlg* report) {
            ASSERT_NE(report, nullptr);
            SavePicture(modules, QStringLiteral("ReportPageAfterRestart"));
            TickSummaryPageOnly(report);
            PrintThroughPreview(report);
        });
    });
    std::ofstream file(out, std::ios::binary);
    for (const auto& [key, value] : seen)
        file << key << '\t' << QString::fromStdString(value).toUtf8().toPercentEncoding().toStdString() << '\n';
}

std::map<std::string, std::string> ReadSeen(const fs::path& file)
{
    std::map<std::string, std::string> seen;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            seen[line.substr(0, tab)] =
                QByteArray::fromPercentEncoding(QByteArray::fromStdString(line.substr(tab + 1))).toStdString();
    }
    return seen;
}

}  // namespace

TEST_F(LongTermTruth, ConclusionAndPrintTimeStayAfterReopeningAndARestart)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    struct Restore {
        CPrintFrame::PrintDialogHook hook;
        ~Restore()
        {
            CPrintFrame::SetPrintDialogHook(hook);
            ::unsetenv("QUENTA_PRINTER_PDF");
            CEnvSingleton::Instance()->SaveAutoAnalisis(0);
        }
    } restore{previousHook};
    if (holtertest::IsRestartedRun(kRestarted)) {
        RestartedRun();
        return;
    }

    const fs::path work = fs::path(cards.path().toStdString());
    const fs::path firstPrint = work / "printed-first.pdf";
    const fs::path secondPrint = work / "printed-after-restart.pdf";
    ::setenv("QUENTA_PRINTER_PDF", firstPrint.c_str(), 1);
    std::string typedShown;
    std::string reopened;
    int64_t listedPrintTime = 0;
    std::string listedConclusion;
    std::string cellBefore;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes(platform::ui::IDYES);  // 返回 answered 是
        CreateCaseFromCard(window, {{"CModules", ThenReturn([&](QWidget* modules) {
                                         CReportMainDlg* report = ShowReportPage(modules);
                                         QPlainTextEdit* edit = ConclusionBox(report);
                                         ASSERT_NE(edit, nullptr);
                                         edit->setFocus();
                                         QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                                         QTest::keyClick(edit, Qt::Key_Delete);
                                         TypeText(edit, kFirstLine);
                                         QTest::keyClick(edit, Qt::Key_Return);
                                         TypeText(edit, kSecondLine);
                                         typedShown = edit->toPlainText().toStdString();
                                         TickSummaryPageOnly(report);
                                         // 保存报告: the conclusion and the report's PDF.
                                         Click(report, 46505);
                                         EXPECT_TRUE(report->WaitForSave());
                                         PrintThroughPreview(report);
                                         SavePicture(modules, QStringLiteral("ReportPageBeforeRestart"));
                                     })}});
        ASSERT_EQ(window.PageCases().size(), 1u);
        cellBefore = PrintTimeCell(window);
        reopened = ConclusionShownOnReopening(window);
        listedPrintTime = window.PageCases()[0].Record.PrintTime;
        listedConclusion = StoredConclusion(window.PageCases()[0]);
    });
    ASSERT_EQ(typedShown, Typed());
    // The same run: the list's case and the report page opened again.
    EXPECT_EQ(reopened, Typed());
    EXPECT_EQ(listedConclusion, Typed());
    EXPECT_NE(listedPrintTime, 0);
    EXPECT_FALSE(cellBefore.empty());
    EXPECT_NE(QString::fromStdString(cellBefore), holter_ui::Text(IDS_LAB_NOT_PRINTED));
    const std::string firstPrinted = PrintedText(firstPrint);
    EXPECT_NE(firstPrinted.find((kFirstLine + kSecondLine).toStdString()), std::string::npos) << firstPrinted;

    // The program started again, in a new process.
    const fs::path seenFile = work / "seen-after-restart.txt";
    const holtertest::RestartRun run = holtertest::RunThisTestAgain(
        {{kRestarted, "1"}, {kRestartedOut, seenFile.string()}, {"QUENTA_PRINTER_PDF", secondPrint.string()}}, 600000);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::string> seen = ReadSeen(seenFile);
    EXPECT_EQ(seen["report page"], Typed());
    EXPECT_EQ(seen["listed conclusion"], Typed());
    EXPECT_EQ(seen["listed print time"], std::to_string(listedPrintTime));
    EXPECT_EQ(seen["print time cell"], cellBefore);
    const std::string printed = PrintedText(secondPrint);
    EXPECT_NE(printed.find((kFirstLine + kSecondLine).toStdString()), std::string::npos) << printed;
}
