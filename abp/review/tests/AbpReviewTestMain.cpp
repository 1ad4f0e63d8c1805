// The ABP review window tests run offscreen with one application object, the shipped Chinese
// language file (as the module entry picks it for any language but English), an empty data
// home and the long-term worker pool.
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>

#include <platform/ui/Application.h>

#include <LongTermTestLanguage.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The report page's consultation viewer is a web view: offscreen with software drawing and,
    // because the test user may be root, without the browser's sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process");
    qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    if (!holtertest::UseShippedLanguage(0))
        return 1;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home == nullptr)
        return 1;
    std::filesystem::create_directories(std::filesystem::path(home) / "TavrinNET");
    CEnvSingleton::Instance()->InitParam();
    CThreadManager::GetInstance()->RunThreadPool(2);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
