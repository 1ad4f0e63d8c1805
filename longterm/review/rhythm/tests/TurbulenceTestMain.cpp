// The turbulence and capacity page tests run offscreen with one application object, the thread
// pool the beat browser loads its wave with, and a language file of their own. Text 20018 holds
// four backslash fields; 26026 is deliberately a format with a string conversion.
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
    CThreadManager::GetInstance()->RunThreadPool(2);
    QTemporaryDir language;
    const bool ready = holtertest::UseTestLanguage(
        language,
        QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n"
                       "IDS20008=时间\r\nIDS20009=TO\r\nIDS20010=TS\r\nIDS20017=平均\r\n"
                       "IDS20013=RR间期(ms)\r\nIDS20014=RR间期趋势图\r\n"
                       "IDS20018=TO: %.2f%%\\TS: %.2f\\HRT\\fourth field\r\n"
                       "IDS39500=删除\r\nIDS1022=打印预览\r\nIDS1025=心率震荡结果\r\n"
                       "IDS1026=TO\r\nIDS1027=%\r\n"
                       "IDS1028=TS\r\nIDS1029=ms/RR\r\n"
                       "IDS26006=DR值(%)\r\nIDS26007=减速力DR\r\nIDS26037=加速力DR\r\n"
                       "IDS26008=减速力说明\r\nIDS26015=加速力说明\r\n"
                       "IDS26009=DC>4.5 低危\r\nIDS26010=DC 2.6-4.5 中危\r\nIDS26011=DC<=2.5 高危\r\n"
                       "IDS26016=AC<-9.5\r\nIDS26017=AC -9.5至-5\r\nIDS26018=AC>-5\r\n"
                       "IDS26012=减速力\r\nIDS26019=加速力\r\nIDS26014=L值\r\nIDS26021=L值(AC)\r\n"
                       "IDS26023=DR低危\r\nIDS26024=DR高危\r\nIDS26025=DR中危\r\nIDS26027=AC无DR分级\r\n"
                       "IDS26026=DC=%s\r\nIDS26028=AC=%.2f\r\nIDS26029= ms \r\n"
                       "IDS26030=低危\r\nIDS26031=中危\r\nIDS26032=高危\r\n"
                       "IDS26033=DC = %.2f ms\r\nIDS26034=AC = %.2f ms\r\nIDS26035=RR(ms)\r\n"
                       "IDS26038=DR风险\r\nIDS26039=AC风险\r\nIDS26533=打印预览\r\n"
                       "IDS12622=锚点RR分布\r\nIDS1757=ms\r\n"));
    const int result = ready ? RUN_ALL_TESTS() : 1;
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
