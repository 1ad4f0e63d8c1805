// The review page tests run offscreen with one application object and the long-term thread
// pool running.
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    CThreadManager::GetInstance()->RunThreadPool(4);
    // The texts the review windows show, so that their pictures read as the real ones.
    QTemporaryDir language;
    holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                                 "IDS1408=OK\r\nIDS1409=Cancel\r\nIDS11012=ST event\r\nIDS1725=Begin\r\n"
                                 "IDS1726=End\r\nIDS1727=ST level\r\nIDS1728=mm\r\nIDS1729=Lead\r\n"
                                 "IDS3515=Enter an ST level other than 0\r\nIDS7019=Save segment\r\n"
                                 "IDS52713=OK\r\nIDS52714=Cancel\r\nIDS1764=Event type\r\nIDS7027=Leads\r\n"
                                 "IDS6009=I\r\nIDS6010=II\r\nIDS6011=III\r\nIDS6012=aVR\r\nIDS6013=aVL\r\n"
                                 "IDS6014=aVF\r\nIDS6015=V1\r\nIDS6016=V2\r\nIDS6017=V3\r\nIDS6018=V4\r\n"
                                 "IDS6019=V5\r\nIDS6020=V6\r\nIDS6021=All leads\r\nIDS6022=Lock leads\r\n"
                                 "IDS6038=Shown leads\r\nIDS7006=Choose at least one lead\r\nIDS7051=Go to time\r\n"
                                 "IDS7052=The time lies outside the recording\r\n"));
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
