// The QT page tests run offscreen with one application object, the long-term thread pool running
// and a language file of their own, so that the texts the windows show can be told apart.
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
    QTemporaryDir language;
    const bool ready = holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                                 "IDS1408=OK\r\nIDS215=QT analysis\r\n"
                                 "IDS21500=Time\r\nIDS21501=Beats\r\nIDS21502=Mean HR\r\nIDS21503=QT min\r\n"
                                 "IDS21504=QT max\r\nIDS21505=QT mean\r\nIDS21506=QTc min\r\nIDS21507=QTc max\r\n"
                                 "IDS21508=QTc mean\r\nIDS21509=QTd max\r\nIDS21510=QTd min\r\nIDS21511=QTd mean\r\n"
                                 "IDS21512=RR\r\nIDS21513=QT\r\nIDS21514=QTc\r\nIDS21515=QTd\r\n"
                                 "IDS21516=Hourly QT\r\nIDS21517=QT trend (ms)\r\n"
                                 "IDS40001=Hourly table\r\nIDS40002=Print\r\nIDS12626=Heart rate\r\n"
                                 "IDS49501=Print\r\nIDS49502=No printer\r\n"
                                 "IDS1739=6.25 mm/s\r\nIDS7008=12.5 mm/s\r\nIDS7009=25 mm/s\r\nIDS7010=50 mm/s\r\n"
                                 "IDS7015=10 mm/mV\r\nIDS7051=Go to time\r\n"));
    const int result = ready ? RUN_ALL_TESTS() : 1;
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
