// The copy dialog tests run offscreen with one application object, a language file of their own
// and a long-term pool of one thread (so that a test can hold the copy back behind a job).
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <platform/ui/Application.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    if (!catalogue.isValid())
        return 1;
    QFile file(catalogue.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\nIDS12638=正在复制数据 %d%%\r\nIDS12640=复制数据\r\n")
                   .toUtf8());
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(catalogue.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    CThreadManager::GetInstance()->RunThreadPool(1);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
