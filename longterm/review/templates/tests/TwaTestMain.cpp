// The T-wave alternans page tests run offscreen with one application object and a language file
// of their own; text 9532 is deliberately a format with a string conversion.
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The exit code is the test result, or 1 when the language file could not be set up.
int main(int argc, char** argv)
{
    // A platform already chosen in the environment wins. The variable has to be set before the
    // application object below exists, because Qt picks its platform plugin while that object is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // GoogleTest takes its own flags out of argc and argv, so the application sees just the
    // remaining arguments.
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(2);
    QTemporaryDir language;
    // The folder is deleted when `language` goes out of scope at the end of main, so the texts
    // stay on disk for the whole test run.
    const bool ready = holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                                 "IDS9519=12.5 mm/s\r\nIDS9539=25 mm/s\r\nIDS9521=50 mm/s\r\n"
                                 "IDS9522=5 mm/mV\r\nIDS9523=10 mm/mV\r\nIDS9524=20 mm/mV\r\n"
                                 "IDS9526=TWA trend\r\nIDS9527=uV\r\nIDS9528=Averaged beats\r\nIDS9529=Results\r\n"
                                 "IDS9530=No TWA result\r\nIDS9531=TWA %d uV\r\nIDS9532=Noise %s uV\r\n"
                                 "IDS9533=Mean %d uV\r\nIDS9534=Max %d uV\r\nIDS9535=Index %d\r\n"
                                 "IDS9536=Min %d uV\r\nIDS9537=Trend min %d uV\r\nIDS9538=Trend max %d uV\r\n"
                                 "IDS10001=All N\r\nIDS10003=Full\r\nIDS10004=Brief\r\n"
                                 "IDS10007=Include\r\nIDS10008=Exclude\r\nIDS10009=Print\r\n"
                                 "IDS36074=Grid\r\nIDS36075=Zoom in\r\nIDS36076=Restore\r\nIDS36077=Zoom out\r\n"
                                 "IDS12626=Heart rate\r\nIDS6009=I\r\nIDS6010=II\r\nIDS6011=III\r\n"));
    // Without the texts no test runs and the result is a failure, not an empty pass.
    const int result = ready ? RUN_ALL_TESTS() : 1;
    // The pool is stopped on both paths, also when the tests were skipped.
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
