// The ST view tests run offscreen with one application object and the long-term thread pool
// running, with the texts the ST windows show.
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Sets up what the tests share in one process, runs them and returns their result as the exit
// code. The display platform is chosen before the application object is built, because Qt reads it
// then. The thread pool and the texts are ready before the first test starts.
int main(int argc, char** argv)
{
    // A platform already set in the environment wins, so the tests can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // GoogleTest takes its own flags out of argv, so the application object does not see them.
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(4);
    // The folder is removed when this object is destroyed, so it lives in main and outlasts the
    // tests.
    QTemporaryDir language;
    // The numbers are the ones the tests pass to Text: Text(11016) is "Mean" and Text(11015) is
    // "Total".
    holtertest::UseTestLanguage(
        language,
        QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                       "IDS1408=OK\r\nIDS1409=Cancel\r\nIDS11012=ST episode\r\nIDS11504=Lead\r\n"
                       "IDS11506=Begin\r\nIDS11508=End\r\nIDS11510=ST level\r\nIDS11542=mm\r\n"
                       "IDS3515=Enter an ST level other than 0\r\nIDS45824=ST episode\r\n"
                       "IDS11002=The end lies before the begin\r\nIDS11004=The begin lies before the recording\r\n"
                       "IDS11005=The end lies after the recording\r\nIDS11003=Delete the checked episodes?\r\n"
                       "IDS11011=ST episodes\r\nIDS8034=Check the episodes to delete\r\n"
                       "IDS8035=Check the episodes to edit\r\nIDS11007=Time\r\nIDS11010=Lead\r\n"
                       "IDS11009=ST level (mm)\r\nIDS11014=Second level\r\nIDS11008=Duration\r\n"
                       "IDS11518=Add\r\nIDS11517=Edit\r\nIDS11516=Delete\r\nIDS2518=Print\r\nIDS46515=All\r\n"
                       "IDS11000=Frontal plane\r\nIDS11001=Horizontal plane\r\nIDS11537=ST episodes\r\n"
                       "IDS11006=Green: ST level of the beat; red: the thresholds\r\n"
                       "IDS11013=ST level\r\nIDS11026=ST slope\r\nIDS11016=Mean\r\nIDS11015=Total\r\n"
                       "IDS11567=Print\r\nIDS11568=Close\r\nIDS52796=Episodes\r\nIDS52797=ST trend 1\r\n"
                       "IDS52798=ST trend 2\r\nIDS52799=Time in band\r\n"
                       "IDS1739=6.25 mm/s\r\nIDS7008=12.5 mm/s\r\nIDS7009=25 mm/s\r\nIDS7010=50 mm/s\r\n"
                       "IDS1735=1.25 mm/mV\r\nIDS1736=2.5 mm/mV\r\nIDS7014=5 mm/mV\r\nIDS7015=10 mm/mV\r\n"
                       "IDS7016=20 mm/mV\r\nIDS1737=40 mm/mV\r\nIDS1738=80 mm/mV\r\nIDS6003=Leads\r\n"
                       "IDS6005=Print\r\nIDS6007=Segment\r\nIDS6008=Measure\r\nIDS6026=Full screen\r\n"));
    // The result is kept so that the pool can be stopped while the application object still
    // exists.
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
