// The recording copy dialog: the copy runs as a pool job, its progress and its one completion
// message reach the dialog, and the completion decides how the dialog ends.
#include <HolterHostUi/DlgCopyFileProgress.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterHost/RecordingCopy.h>

#include <RecorderCards.h>

#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the completion messages and keeps a picture of the dialog as the copy ends.
class CountingDialog : public CDlgCopyFileProgress {
public:
    // One element per completion message, so the size is the number of messages and a repeated one
    // shows up.
    std::vector<intptr_t> codes;
    std::vector<int> shown;  // percentages in the bar when a completion arrived
    QImage picture;

protected:
    intptr_t OnCopyFinished(uintptr_t wParam, intptr_t lParam) override
    {
        // Everything is recorded before the base handler runs, because that handler decides how
        // the dialog ends and the picture should show it still open.
        codes.push_back(lParam);
        // -1 stands for a missing bar and so can't be mistaken for a percentage.
        shown.push_back(ProgressBar() ? ProgressBar()->value() : -1);
        picture = grab().toImage();
        return CDlgCopyFileProgress::OnCopyFinished(wParam, lParam);
    }
};

// Shows the dialog and returns its end code. If nothing ends it within 60 seconds the guard does
// so with -1, so a stuck copy fails the caller's comparison and doesn't block the run.
int RunModal(CDlgCopyFileProgress& dialog, const std::function<void()>& step = {})
{
    // A zero timer fires once events are processed, which is inside DoModal(); the step therefore
    // acts on a running dialog. Capturing by reference works because DoModal() returns before this
    // function does.
    if (step)
        QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(60000);
    return dialog.DoModal();
}

// Lets late messages arrive: a second completion message would be counted now.
void Settle()
{
    // The dialog must still exist while this runs, otherwise a late message would have no receiver
    // to count it.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void FiltersOff()
{
    // The filter settings live in a singleton shared by the whole process, so the fixture sets
    // them again for each test.
    CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{0, 0, 0});
}

// The record given to the dialog before copying. Its rate and gain differ from what the built card
// yields (256 and 200 against 128 and 328), so a test can tell whether the copy replaced them.
SDiagnosisInfo IniCardRecord(int rate)
{
    SDiagnosisInfo info;
    info.Record.DeviceType = 0;
    info.Record.LeadType = 3;
    info.Record.SampleRate = rate;
    info.Record.ADGain = 200;
    return info;
}

class CopyDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid directory the path is empty, and the folders below would be made
        // relative to the working directory.
        ASSERT_TRUE(m_dir.isValid());
        fs::create_directories(Card());
        // The target folder starts out empty, which lets the failure test check that nothing was
        // left in it.
        fs::create_directories(Folder());
        FiltersOff();
    }
    fs::path Card() const { return fs::path(m_dir.path().toStdString()) / "card"; }
    fs::path Folder() const { return fs::path(m_dir.path().toStdString()) / "Holter File" / "P100"; }
    QString Source() const { return QString::fromStdString((Card() / "VELMORAECG.DAT").string()); }
    QString Target() const { return QString::fromStdString((Folder() / "P100.DAT").string()); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CopyDialog, CopiesTheCardAndEndsWithOkAfterOneCompletionMessage)
{
    ASSERT_TRUE(recorder_cards::BuildIniCard3(Card()));
    CountingDialog dialog;
    dialog.SetFilePath(Source(), Target());
    dialog.SetDiagnosisInfo(IniCardRecord(256));
    EXPECT_EQ(RunModal(dialog), platform::ui::IDOK);
    Settle();
    // Comparing whole vectors checks the code and the count together: a second message would make
    // the sizes differ.
    EXPECT_EQ(dialog.codes, std::vector<intptr_t>{kCardCopyDone});
    // The bar had already reached 100 when the completion arrived, so the last progress update
    // came before it.
    EXPECT_EQ(dialog.shown, std::vector<int>{100});
    EXPECT_EQ(dialog.PercentText()->text(), QString::fromUtf8("正在复制数据 100%"));
    EXPECT_FALSE(dialog.IsExitBtnShown());
    EXPECT_EQ(dialog.GetTitle(), QString::fromUtf8("复制数据"));
    EXPECT_EQ(dialog.IsSuccess(), 1);
    SDiagnosisInfo info;
    dialog.GetDiaGnosisInfo(info);
    EXPECT_EQ(info.Record.SampleRate, 128);
    EXPECT_EQ(info.Record.ADGain, 328);
    EXPECT_EQ(info.DayCount, 1);
    EXPECT_GT(info.Record.TimeLenth, 3500);
    EXPECT_TRUE(fs::exists(Folder() / "P100.DAT"));
    EXPECT_TRUE(fs::exists(Folder() / "P100.Evt"));
    ASSERT_FALSE(dialog.picture.isNull());
    const QString png = QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DlgCopyFileProgress.png");
    // Saving an image does not create missing folders.
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(dialog.picture.save(png));
}

TEST_F(CopyDialog, FailedCopiesEndWithCancelAndTheirCode)
{
    struct Row {
        const char* what;
        bool writeCard;
        int rate;
        intptr_t code;
    };
    // The order matters: the rows share one card folder, and the first needs it without a
    // recording file, which the second row then writes.
    const Row rows[] = {
        {"no recording file on the card", false, 256, kCardCopyOpenFailed},
        {"a 100-Hz card", true, 100, kCardCopyReadFailed},
    };
    for (const Row& row : rows) {
        if (row.writeCard) {
            QFile f(Source());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Writes 12,000 equal bytes, so opening succeeds and the copy fails at reading. The
            // file object goes out of scope with this block, which flushes and closes it before
            // the dialog starts.
            f.write(QByteArray(100 * 3 * 2 * 20, '\x05'));
        }
        CountingDialog dialog;
        dialog.SetFilePath(Source(), Target());
        dialog.SetDiagnosisInfo(IniCardRecord(row.rate));
        EXPECT_EQ(RunModal(dialog), platform::ui::IDCANCEL) << row.what;
        Settle();
        EXPECT_EQ(dialog.codes, std::vector<intptr_t>{row.code}) << row.what;
        SDiagnosisInfo info;
        dialog.GetDiaGnosisInfo(info);
        // A failed copy leaves the record as it was passed in, here 256 or 100.
        EXPECT_EQ(info.Record.SampleRate, row.rate) << row.what;
        EXPECT_TRUE(fs::is_empty(Folder())) << row.what;
    }
}

namespace {
// Atomic because the test's thread sets it while the pool's thread polls it.
std::atomic<bool> g_release{false};
long HoldThePool(void*)
{
    while (!g_release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}
}  // namespace

TEST_F(CopyDialog, EnterEscapeAndCloseDoNotEndTheDialogWhileItCopies)
{
    ASSERT_TRUE(recorder_cards::BuildIniCard3(Card()));
    // Cleared before the job is posted; a value left at true would let the job return at once and
    // free the pool too early.
    g_release = false;
    // The pool's one thread is busy: the copy job waits behind this one.
    ASSERT_EQ(CThreadManager::GetInstance()->PostThreadPool(&HoldThePool, nullptr), 0);
    CountingDialog dialog;
    dialog.SetFilePath(Source(), Target());
    dialog.SetDiagnosisInfo(IniCardRecord(256));
    bool stillRunning = false;
    // The copy is still queued while this step runs, so 0% is certain and not a matter of timing.
    // The checks are EXPECT and not ASSERT: an early return would skip the release at the end and
    // leave the pool held.
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.IsCopying());
        EXPECT_EQ(dialog.ProgressBar()->value(), 0);
        EXPECT_EQ(dialog.PercentText()->text(), QString::fromUtf8("正在复制数据 0%"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        dialog.close();
        // Delivers whatever the keys and the close request have posted before the dialog's state
        // is read.
        QCoreApplication::processEvents();
        stillRunning = dialog.IsRunningModal();
        g_release = true;
    });
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(code, platform::ui::IDOK);
    Settle();
    // The refused attempts to leave must not have produced a completion message of their own.
    EXPECT_EQ(dialog.codes.size(), 1u);
}
