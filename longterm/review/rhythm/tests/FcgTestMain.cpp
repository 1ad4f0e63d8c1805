// The FCG page tests run offscreen with one application object and a language file of their own.
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Startup order matters here: Qt reads QT_QPA_PLATFORM when the application object is built, so
// the default goes in first, and a value the caller has set is kept. InitGoogleTest strips its own
// flags from argv before the application sees them. The temporary folder outlives the run, and a
// failed language setup returns 1 with no test run.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    const QString texts = QStringLiteral(
        "[Setting]\r\nLanguage=0\r\n[String]\r\n"
        "IDS27502=自功率谱X\r\nIDS27503=自功率谱Y\r\nIDS27504=相干函数\r\nIDS27505=相频特性\r\n"
        "IDS27506=互相关函数\r\nIDS27507=脉冲响应\r\nIDS27508=频率(Hz)\r\nIDS27509=时间(s)\r\n"
        "IDS27510=A1\r\nIDS27511=A2\r\nIDS27512=A3\r\nIDS27513=A4\r\nIDS27514=A5\r\nIDS27515=A6\r\n"
        "IDS27516=RF\r\nIDS27517=PF\r\nIDS27518=P1\r\nIDS27519=P2\r\nIDS27520=P3\r\nIDS27521=P4\r\n"
        "IDS27522=医师签名\r\nIDS27523=报告医师:\r\nIDS42001=打印预览\r\nIDS49521=频域心电图报告\r\n"
        "IDS49501=打印\r\n");
    if (!holtertest::UseTestLanguage(catalogue, texts))
        return 1;
    return RUN_ALL_TESTS();
}
