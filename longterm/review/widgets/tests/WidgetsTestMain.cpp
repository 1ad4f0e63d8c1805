// The control tests need one application object for the whole run (offscreen).
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
