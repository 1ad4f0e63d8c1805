// The report tests need an application object (offscreen) for fonts and images, the report's
// language texts and the settings.
#include "ReportTestSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    reporttest::WriteLanguage();
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
