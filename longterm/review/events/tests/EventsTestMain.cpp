// The review page tests run offscreen with one application object and the long-term thread
// pool running, under the shipped Chinese language file.
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    // The review windows show the shipped Chinese texts, as on a new install.
    if (!holtertest::UseShippedLanguage())
        return 1;
    CThreadManager::GetInstance()->RunThreadPool(4);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
