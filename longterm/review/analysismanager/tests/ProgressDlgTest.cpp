// The progress dialog: started work reports from a pool thread; the dialog shows each new
// percentage once, shows 100 on the finished report whatever it carries, and leaves its modal
// loop; a report before the window exists only records its percentage.
#include <HolterAnalysisManager/ProgressDlg.h>

#include <HolterBase/ThreadManager.h>
#include <HolterEngine/HolterProgress.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted worker: the job record {worker, dialog} the dialog fills, and the reports the
// pool job sends, in order; a negative entry is the finished report carrying its magnitude.
struct ScriptedWorker {
    void* words[2] = {this, nullptr};
    std::vector<int> script;

    static long Run(void* job)
    {
        auto** words = static_cast<void**>(job);
        auto* self = static_cast<ScriptedWorker*>(words[0]);
        for (int entry : self->script) {
            int state = entry < 0 ? kHolterStepFinished : kHolterStepRunning;
            int percent = entry < 0 ? -entry : entry;
            SHolterProgress report{words[1], &state, &percent};
            CProgressDlg::SetProgressFuncCallBack(&report);
        }
        return 0;
    }
    static long Start(void* job)
    {
        CThreadManager::GetInstance()->PostThreadPool(&Run, job);
        return 0;
    }
};

struct Shown {
    std::vector<int> percents;
    std::vector<QString> texts;
};

void Record(CProgressDlg& dialog, Shown& shown)
{
    QObject::connect(&dialog, &CProgressDlg::ProgressShown, &dialog, [&shown](int percent, const QString& text) {
        shown.percents.push_back(percent);
        shown.texts.push_back(text);
    });
}

}  // namespace

TEST(ProgressDlg, ShowsEachNewPercentOnceAndClosesAtHundredOnTheFinishedReport)
{
    ScriptedWorker worker;
    worker.script = {10, 10, 50, -37};
    CProgressDlg dialog(nullptr);
    dialog.SetWndTitle(QStringLiteral("分析"));
    dialog.SetInfoText(QStringLiteral("正在分析 %d%%"));
    dialog.SetCallBackFunc(&ScriptedWorker::Start, worker.words);
    Shown shown;
    Record(dialog, shown);

    dialog.DoModal();

    EXPECT_EQ(worker.words[1], &dialog);
    EXPECT_EQ(shown.percents, (std::vector<int>{10, 50, 100}));
    ASSERT_EQ(shown.texts.size(), 3u);
    EXPECT_EQ(shown.texts.back(), QStringLiteral("正在分析 100%"));
    auto* bar = dialog.FindChildById<QProgressBar>(IDC_PROGRESS_BAR);
    auto* label = dialog.FindChildById<QLabel>(IDC_PROGRESS_TEXT);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(label->text(), QStringLiteral("正在分析 100%"));
    EXPECT_FALSE(dialog.IsRunningModal());
}

TEST(ProgressDlg, AReportBeforeTheWindowExistsOnlyRecordsItsPercent)
{
    ScriptedWorker worker;
    worker.script = {30, 60, -60};
    CProgressDlg dialog(nullptr);
    dialog.SetInfoText(QStringLiteral("%d"));
    dialog.SetCallBackFunc(&ScriptedWorker::Start, worker.words);
    Shown shown;
    Record(dialog, shown);

    // Before the window is initialised: nothing is shown, the percentage is kept.
    EXPECT_TRUE(dialog.AnaProc(EPTYPE_PROGRESS, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.percents.empty());
    EXPECT_EQ(dialog.LastPercent(), 30);

    dialog.DoModal();
    // 30 again is no change; 60 is shown, then 100 on the finished report.
    EXPECT_EQ(shown.percents, (std::vector<int>{60, 100}));
}

TEST(ProgressDlg, FinishedReportGivenWhileTheWorkStartsStillEndsTheLoop)
{
    // A worker that cannot start reports its end at once, on the dialog's own thread, from
    // within the dialog's initialisation.
    struct Refused {
        static long Start(void* job)
        {
            auto** words = static_cast<void**>(job);
            int state = kHolterStepFinished;
            int percent = 0;
            SHolterProgress report{words[1], &state, &percent};
            return CProgressDlg::SetProgressFuncCallBack(&report);
        }
    };
    void* words[2] = {nullptr, nullptr};
    CProgressDlg dialog(nullptr);
    dialog.SetCallBackFunc(&Refused::Start, words);
    dialog.DoModal();
    EXPECT_EQ(dialog.LastPercent(), 100);
}

TEST(ProgressDlg, AWindowCloseDoesNotEndTheDialogBeforeTheWorkHasFinished)
{
    struct Held {
        CProgressDlg* dialog = nullptr;
        bool escapedWhileRunning = false;
        static long Start(void* job)
        {
            auto** words = static_cast<void**>(job);
            auto* self = static_cast<Held*>(words[0]);
            auto* dialog = static_cast<CProgressDlg*>(words[1]);
            QMetaObject::invokeMethod(
                dialog,
                [self, dialog] {
                    dialog->CloseWindow();  // the window manager's close
                    self->escapedWhileRunning = dialog->IsRunningModal();
                    dialog->AnaProc(EPTYPE_PROGRESS, 50);
                    QMetaObject::invokeMethod(
                        dialog,
                        [dialog] {
                            QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
                            dialog->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/ProgressDlg.png")));
                            dialog->AnaProc(EPTYPE_FINISHED, 50);
                        },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
            return 0;
        }
    };
    Held held;
    void* words[2] = {&held, nullptr};
    CProgressDlg dialog(nullptr);
    dialog.SetWndTitle(QStringLiteral("心电分析"));
    dialog.SetInfoText(QStringLiteral("正在分析心搏…… %d%%"));
    dialog.SetCallBackFunc(&Held::Start, words);
    dialog.DoModal();
    EXPECT_TRUE(held.escapedWhileRunning);
    EXPECT_EQ(dialog.LastPercent(), 100);
}
