// The settings dialog tests run offscreen with one application object and the shipped Chinese
// language file; each test case runs in a process of its own with an empty data home.
#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    if (!holtertest::UseShippedLanguage())
        return 1;
    // A fresh lab ini with every default, as the host's start-up leaves it.
    settingstest::IniFolder();
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
