// The beat tile and histogram page tests run offscreen with one application object and the
// long-term thread pool running.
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
    // The texts the pages show, so that their pictures read as the real ones.
    QTemporaryDir language;
    holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                                 "IDS3500=None\r\nIDS2007=RR histogram\r\nIDS12502=S prematurity\r\n"
                                 "IDS52780=V prematurity\r\nIDS19033=Row\r\nIDS19034=Column\r\nIDS19035=Page\r\n"
                                 "IDS19036=All\r\nIDS19026=N\r\nIDS19027=S\r\nIDS19028=V\r\nIDS19030=Brush\r\n"
                                 "IDS18515=Valid\r\nIDS18516=Refused\r\nIDS39098=Refuse\r\nIDS39099=Accept\r\n"
                                 "IDS4026=Save as segments\r\nIDS39068=Delete\r\n"
                                 "IDS6009=I\r\nIDS6010=II\r\nIDS6011=III\r\n"
                                 "IDS7008=12.5 mm/s\r\nIDS7009=25 mm/s\r\nIDS7014=5 mm/mV\r\nIDS7015=10 mm/mV\r\n"
                                 "IDS6003=Leads\r\nIDS6005=Print\r\nIDS6007=Segment\r\nIDS6008=Measure\r\n"
                                 "IDS6026=Full screen\r\nIDS7023=Normal\r\n"));
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
