// The page tests share one kit application, offscreen, with the program's named ids and control
// classes as start-up sets them.
#include <WorkstationShell/StartUp.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    platform::ui::SetNamedIdResolver(
        [](const QString& name) { return static_cast<int>(NamedIdFromName(name.toStdU16String())); });
    workstation::RegisterWindowClasses();
    return RUN_ALL_TESTS();
}
