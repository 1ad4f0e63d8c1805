// The ABP module entry tests run offscreen with one application object, an empty data home and
// the long-term worker pool. The entry chooses its language file itself, from the program
// folder's installed "Language" files.
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>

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
