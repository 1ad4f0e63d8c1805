// The measuring tools' tests share one kit application on an offscreen screen of 254 dots per
// inch (10 pixels per millimetre, unscaled), so that readings come out in round numbers.
#include <platform/ui/Application.h>

#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + QUENTA_SOURCE_DIR + "/workstation/measure/tests/offscreen-254dpi.json");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
