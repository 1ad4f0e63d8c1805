// The template page tests (beat tiles, histogram page, QT page) run offscreen with one
// application object, the long-term thread pool running and a language file of their own, so
// that the texts the windows show can be told apart and their pictures read as the real ones.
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
                                 "IDS18539=Lorenz plot\r\nIDS19005=Points\r\nIDS19006=Lines\r\nIDS55004=First beat\r\nIDS55005=Second beat\r\nIDS1408=OK\r\nIDS1409=Cancel\r\nIDS16077=Beats per page\r\nIDS16078=Gain\r\n"
                                 "IDS16079=Speed\r\nIDS18536=Display settings\r\nIDS215=QT analysis\r\n"
                                 "IDS21500=Time\r\nIDS21501=Beats\r\nIDS21502=Mean HR\r\nIDS21503=QT min\r\n"
                                 "IDS21504=QT max\r\nIDS21505=QT mean\r\nIDS21506=QTc min\r\nIDS21507=QTc max\r\n"
                                 "IDS21508=QTc mean\r\nIDS21509=QTd max\r\nIDS21510=QTd min\r\nIDS21511=QTd mean\r\n"
                                 "IDS21512=RR\r\nIDS21513=QT\r\nIDS21514=QTc\r\nIDS21515=QTd\r\n"
                                 "IDS21516=Hourly QT\r\nIDS21517=QT trend (ms)\r\n"
                                 "IDS40001=Hourly table\r\nIDS40002=Print\r\nIDS12626=Heart rate\r\n"
                                 "IDS49501=Print\r\nIDS49502=No printer\r\n"
                                 "IDS1739=6.25 mm/s\r\nIDS7008=12.5 mm/s\r\nIDS7009=25 mm/s\r\nIDS7010=50 mm/s\r\n"
                                 "IDS7014=5 mm/mV\r\nIDS7015=10 mm/mV\r\nIDS7051=Go to time\r\n"
                                 "IDS3500=None\r\nIDS2007=RR histogram\r\nIDS12502=S prematurity\r\n"
                                 "IDS52780=V prematurity\r\nIDS19033=Row\r\nIDS19034=Column\r\nIDS19035=Page\r\n"
                                 "IDS19036=All\r\nIDS19026=N\r\nIDS19027=S\r\nIDS19028=V\r\nIDS19030=Brush\r\n"
                                 "IDS18515=Valid\r\nIDS18516=Refused\r\nIDS39098=Accept\r\nIDS39099=Refuse\r\n"
                                 "IDS4026=Save as segments\r\nIDS39068=Delete\r\n"
                                 "IDS39069=Undelete\r\nIDS19012=Overlay\r\nIDS19013=Apply\r\n"
                                 "IDS1240=Apply and close\r\nIDS19025=Type\r\nIDS18521=Template detail: \r\n"
                                 "IDS18519=Main\r\nIDS39000=Match\r\n"
                                 "IDS6009=I\r\nIDS6010=II\r\nIDS6011=III\r\n"
                                 "IDS6003=Leads\r\nIDS6005=Print\r\nIDS6007=Segment\r\nIDS6008=Measure\r\n"
                                 "IDS6026=Full screen\r\nIDS7023=Normal\r\n"
                                 "IDS30543=All types (%d)\r\nIDS30544=Segments by time of day\r\n"
                                 "IDS30545=(%d segments)\r\nIDS30546=No segment selected\r\nIDS30547=Segments\r\n"
                                 "IDS4008=Up\r\nIDS4009=Down\r\nIDS43036=Delete selected\r\n"
                                 "IDS43037=Delete page\r\nIDS43038=Delete all\r\n"
                                 "IDS19021=Templates\r\nIDS39050=Delete beat\r\nIDS342=User \r\nIDS340=templates\r\n"
                                 "IDS12553=All templates\r\nIDS12554=Normal\r\nIDS12555=Ventricular\r\n"
                                 "IDS12556=Supraventricular\r\nIDS49671=Artefact\r\nIDS12562=Aberrant\r\n"
                                 "IDS49670=Junctional\r\nIDS15559=V escape\r\nIDS15560=S escape\r\n"
                                 "IDS15561=J escape\r\nIDS12560=Atrial escape\r\nIDS12561=Bundle branch block\r\n"
                                 "IDS12557=Atrial paced\r\nIDS12558=V paced\r\nIDS12559=AV paced\r\n"
                                 "IDS12563=Fusion\r\nIDS15567=Pseudo-fusion\r\nIDS15568=Dual paced\r\n"
                                 "IDS15569=Dual V paced\r\n"));
    const int result = ready ? RUN_ALL_TESTS() : 1;
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
