// The entry-object tests run offscreen with one application object, their settings and data in
// a temporary folder of their own.
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
