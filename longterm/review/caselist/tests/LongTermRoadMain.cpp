// The main() of the long-term road tests: started as the stand-alone case list program starts
// (one application object, the program folder's language files in the language of the
// settings), offscreen unless QT_QPA_PLATFORM says otherwise. Each test case runs in a process
// of its own with a private home.
#include <HolterBase/EnvSingleton.h>
#include <HolterView/ProgramLanguage.h>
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
    std::filesystem::create_directories(platform::DataFolder());
    holter_view::UseProgramLanguage();
    return RUN_ALL_TESTS();
}
