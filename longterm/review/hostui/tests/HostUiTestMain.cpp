// The host window tests run offscreen with one application object, the shipped Chinese language
// file and a long-term pool of one thread (a test can hold a pool job back behind one of its own).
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

    if (!holtertest::UseShippedLanguage())
        return 1;
    CThreadManager::GetInstance()->RunThreadPool(1);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
