// The import/export progress dialog over real backup packages of day-long cases run on the
// long-term worker pool, and the batch-PDF progress bar driven by SetProcess.
#include "AbpReviewSupport.h"

#include <VelmoraAbpMajor/AbpProgressDlgs.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>

#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace abpreviewtest {
namespace {

class AbpProgressTest : public AbpReviewCase {
protected:
    // Three converted cases, the last one with a result file that cannot be read.
    std::vector<SDiagnosisInfo> ThreeCases()
    {
        std::vector<SDiagnosisInfo> cases;
        for (int k = 0; k < 3; ++k) {
            // Each case gets its own subfolder, case0 to case2, under the fixture's folder, so
            // TearDown removes them all. The description must be read before the next round,
            // because the patient manager is one shared instance and the next round opens another
            // case.
            const abpday::AbpDayCase c = abpday::WriteAbpDay(folder / ("case" + std::to_string(k)), "day");
            EXPECT_EQ(abpday::OpenAbpDay(c), 0);
            SDiagnosisInfo info;
            CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
            if (k == 2)
                info.Record.RstFilePath = (folder / "case2" / "missing.result").string();
            cases.push_back(info);
        }
        return cases;
    }
};

TEST_F(AbpProgressTest, ExportShowsEveryCaseProcessedAndEndsWithOk)
{
    const std::vector<SDiagnosisInfo> cases = ThreeCases();
    const fs::path out = folder / "packages";
    fs::create_directories(out);
    CAbpImExport dlg;
    dlg.SetExportInfo(out.string() + "/", cases);
    QString first;
    const int code = RunModal(dlg, [&] {
        first = dlg.TextLine()->text();
        SaveArtefact(dlg, QStringLiteral("export-progress"));
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.GetTitle(), T(51801));
    // The count covers cases tried, not cases exported: with one unreadable result out of three,
    // the text and the bar still reach 3, while the folder below holds 2 packages.
    EXPECT_EQ(dlg.TextLine()->text(), QStringLiteral("共3个，已处理3个"));
    EXPECT_EQ(dlg.ProgressBar()->maximum(), 3);
    EXPECT_EQ(dlg.ProgressBar()->value(), 3);
    int packages = 0;
    for (const auto& entry : fs::directory_iterator(out))
        packages += entry.path().extension() == ".abpback";
    EXPECT_EQ(packages, 2) << "the case whose result cannot be read leaves no package";

    // The packages back in: two cases, each with its files.
    std::vector<std::string> paths;
    // Every entry is taken, whatever its extension, so the 2 in the import's final text also shows
    // that the failed case left no other file behind.
    for (const auto& entry : fs::directory_iterator(out))
        paths.push_back(entry.path().string());
    const fs::path work = folder / "work";
    fs::create_directories(work);
    CAbpImExport in;
    in.SetImportInfo(work.string(), paths);
    EXPECT_EQ(RunModal(in, [] {}), platform::ui::IDOK);
    EXPECT_EQ(in.GetTitle(), T(51802));
    EXPECT_EQ(in.TextLine()->text(), QStringLiteral("共2个，已处理2个"));
    std::vector<SDiagnosisInfo> imported;
    in.GetDiaInfo(imported);
    ASSERT_EQ(imported.size(), 2u);
    // A directory iterator gives no fixed order, so imported cases are not matched to their
    // sources. Comparing with case 0 is enough, since both exported cases were written by the same
    // call and are expected to hold equal recordings.
    for (const SDiagnosisInfo& c : imported) {
        EXPECT_TRUE(fs::exists(c.Record.DataFilePath));
        EXPECT_EQ(FileBytes(c.Record.DataFilePath), FileBytes(cases[0].Record.DataFilePath));
    }
}

TEST_F(AbpProgressTest, AnEmptyImportClosesOnTheFinalMessage)
{
    CAbpImExport dlg;
    dlg.SetImportInfo((folder / "work").string(), {});
    QString first;
    EXPECT_EQ(RunModal(dlg, [&] { first = dlg.TextLine()->text(); }), platform::ui::IDOK);
    EXPECT_EQ(dlg.TextLine()->text(), QStringLiteral("共0个，已处理0个"));
    // The list starts with one blank entry, so finding it empty afterwards shows that GetDiaInfo
    // replaces what the caller passed in.
    std::vector<SDiagnosisInfo> imported{SDiagnosisInfo{}};
    dlg.GetDiaInfo(imported);
    EXPECT_TRUE(imported.empty());
}

TEST_F(AbpProgressTest, ACloseWhileTheJobRunsIsRefused)
{
    const std::vector<SDiagnosisInfo> cases = ThreeCases();
    const fs::path out = folder / "packages";
    fs::create_directories(out);
    // The gate must exist before the dialog runs: it occupies the pool's threads, so the export
    // job stays queued during the close attempts.
    auto gate = std::make_unique<PoolGate>();
    CAbpImExport dlg;
    dlg.SetExportInfo(out.string() + "/", cases);
    bool stillRunning = false;
    const int code = RunModal(dlg, [&] {
        EXPECT_TRUE(dlg.IsRunning());
        dlg.CloseWindow();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        if (dlg.ExitButton() != nullptr)
            QTest::mouseClick(dlg.ExitButton(), Qt::LeftButton);
        // Queued close requests get their chance to act before the state is read. That read has to
        // come before the gate opens, since the job may then finish.
        ProcessEvents();
        stillRunning = dlg.IsRunningModal() && dlg.IsRunning();
        gate->Open();  // the job runs now; its final message closes the dialog
    });
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(dlg.TextLine()->text(), QStringLiteral("共3个，已处理3个"));
}

TEST(AbpPdfProcess, SetProcessSteps)
{
    struct Row {
        const char* what;
        // The first number is a step to add, not a running count: four calls of 1 out of 4 give
        // 25, 50, 75 and 100.
        std::vector<std::pair<int, int>> calls;
        std::vector<int> bar;  // after each call
    };
    // In the last row each call adds 5 of 100. The bar is expected to stay at 0 throughout, while
    // Position reaches 20 times 5, or 100.
    const Row rows[] = {
        {"four items", {{1, 4}, {1, 4}, {1, 4}, {1, 4}}, {25, 50, 75, 100}},
        {"no total", {{5, 0}, {3, -2}}, {0, 0}},
        {"twenty items: steps below a tenth", std::vector<std::pair<int, int>>(20, {1, 20}), std::vector<int>(20, 0)},
    };
    for (const Row& row : rows) {
        CAbpDiagnosisPdfProcessDlg dlg;
        std::vector<int> bar;
        int position = 0;
        const int code = RunModal(dlg, [&] {
            EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

            for (const auto& [done, total] : row.calls) {
                dlg.SetProcess(done, total);
                bar.push_back(dlg.ProgressBar()->value());
            }
            // Taken before the closing call, so that the position comes from the steps alone.
            position = dlg.Position();
            if (row.calls.size() == 4)
                SaveArtefact(dlg, QStringLiteral("pdf-progress"));
            // The pair of -1 ends the dialog with IDCANCEL; without it the modal loop would run
            // until RunModal's guard ends it with -1.
            dlg.SetProcess(-1, -1);
        });
        EXPECT_EQ(bar, row.bar) << row.what;
        EXPECT_EQ(code, platform::ui::IDCANCEL) << row.what;
        EXPECT_EQ(dlg.ProgressBar()->value(), 100) << row.what << ": the end fills the bar";
        if (row.calls.size() == 20)
            EXPECT_EQ(position, 100) << "the small steps add up without moving the bar";
    }
}

TEST(AbpPdfProcess, AWorkingThreadDrivesTheBarQueued)
{
    CAbpDiagnosisPdfProcessDlg dlg;
    std::thread worker;
    std::vector<int> seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &dlg, [&] {
        if (dlg.ProgressBar() != nullptr && (seen.empty() || seen.back() != dlg.ProgressBar()->value()))
            seen.push_back(dlg.ProgressBar()->value());
    });
    const int code = RunModal(dlg, [&] {
        probe.start(1);
        // Started from inside the modal loop, so the calls from this thread reach a dialog that is
        // already running.
        worker = std::thread([&dlg] {
            for (int k = 0; k < 4; ++k) {
                dlg.SetProcess(1, 4);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            dlg.SetProcess(-1, -1);
        });
    });
    // Joined before the dialog goes out of scope, because the thread holds a reference to it, and
    // because destroying a std::thread that is still joinable terminates the program.
    worker.join();
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(dlg.ProgressBar()->value(), 100);
    EXPECT_EQ(dlg.Position(), 100);
}

}  // namespace
}  // namespace abpreviewtest
