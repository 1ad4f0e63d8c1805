// The lead-tool tests share one kit application on an offscreen screen.
#include <platform/ui/Application.h>

#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
