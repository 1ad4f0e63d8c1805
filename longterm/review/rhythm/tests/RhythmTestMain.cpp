// The rhythm view and FCG page tests run offscreen with one application object under the shipped
// Chinese language file.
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
    return RUN_ALL_TESTS();
}
