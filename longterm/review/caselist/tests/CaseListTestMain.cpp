// The case list window tests run offscreen with one application object and the shipped Chinese
// language file; each test case runs in a process of its own with a private data folder.
#include "CaseListSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <LongTermTestLanguage.h>
#include <platform/Folders.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    if (!holtertest::UseShippedLanguage())
        return 1;
    std::filesystem::create_directories(platform::DataFolder());
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
