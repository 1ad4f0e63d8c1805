// The recorder dialog tests run offscreen with one application object, the long-term thread
// pool running and the shipped Chinese language file; each test case runs in a process of its own.
#include "RecorderSupport.h"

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
    CThreadManager::GetInstance()->RunThreadPool(2);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
