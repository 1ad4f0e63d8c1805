// The painter tests need one application object (offscreen) for fonts, the shipped Chinese
// language file for the texts the painters show, and the settings' beat colours.
#include "PainterSupport.h"

#include <HolterBase/EnvSingleton.h>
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
    // The settings (beat colours among them), as the host loads them at start.
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
