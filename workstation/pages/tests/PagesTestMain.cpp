// The page tests share one kit application, offscreen.
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
