// The host window tests run offscreen with one application object, a language file of their own
// and a long-term pool of one thread (a test can hold a pool job back behind one of its own).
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

    QTemporaryDir catalogue;
    const QString texts =
        QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\nIDS361=选择Zelo3病历\r\nIDS1=确定\r\nIDS2=取消\r\n"
                       "IDS12638=正在复制数据 %d%%\r\nIDS12640=复制数据\r\n");
    if (!holtertest::UseTestLanguage(catalogue, texts))
        return 1;
    CThreadManager::GetInstance()->RunThreadPool(1);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
