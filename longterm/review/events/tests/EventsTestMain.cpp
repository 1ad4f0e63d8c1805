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
                                 "IDS7052=The time lies outside the recording\r\n"
                                 "IDS1739=6.25 mm/s\r\nIDS7008=12.5 mm/s\r\nIDS7009=25 mm/s\r\nIDS7010=50 mm/s\r\n"
                                 "IDS1735=1.25 mm/mV\r\nIDS1736=2.5 mm/mV\r\nIDS7014=5 mm/mV\r\nIDS7015=10 mm/mV\r\n"
                                 "IDS7016=20 mm/mV\r\nIDS1737=40 mm/mV\r\nIDS1738=80 mm/mV\r\nIDS6028=Slow\r\n"
                                 "IDS6029=Fast\r\nIDS6003=Leads\r\nIDS6005=Print\r\nIDS6007=Segment\r\n"
                                 "IDS6008=Measure\r\nIDS6026=Full screen\r\nIDS7023=Normal\r\n"
                                 "IDS7021=Full screen\r\nIDS7045=QRS review\r\nIDS7046=Activity diary\r\n"
                                 "IDS7047=Discard case\r\nIDS7049=Patient activity\r\n"
                                 "IDS18515=Accepted\r\nIDS18516=Refused\r\nIDS4030=Refuse\r\nIDS4022=Accept\r\n"
                                 "IDS4028=Refuse page\r\nIDS4029=Accept page\r\nIDS4024=Refuse all\r\n"
                                 "IDS4023=Accept all\r\nIDS4025=Click mode\r\nIDS4026=Save segments\r\n"
                                 "IDS52611=Apply\r\nIDS34526=Delete\r\nIDS34527=Delete all of the type\r\n"
                                 "IDS34528=Save as segment\r\nIDS34529=Lead\r\nIDS34545=Accept on click\r\n"
                                 "IDS34546=Refuse on click\r\nIDS34547=Normal\r\n"
                                 "IDS2002=Begin\r\nIDS2003=End\r\nIDS2004=Duration\r\n"
                                 "IDS2005=Choose an episode first\r\nIDS2006=AF\r\n"
                                 "IDS2007=RR intervals\r\nIDS2008= (ms)\r\nIDS2009=RR histogram\r\n"
                                 "IDS2010= (count)\r\nIDS2516=Delete\r\nIDS2517=S to N\r\nIDS2518=Print\r\n"
                                 "IDS2519=Refresh\r\n"));
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
