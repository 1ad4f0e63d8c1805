// The main() of the older module's window tests: offscreen (unless QT_QPA_PLATFORM says
// otherwise), one kit application, the shipped Chinese language file, the test's own empty data
// home with the settings loaded from it, and the long-term worker pool.
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
