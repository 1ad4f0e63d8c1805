// The controls' tests share one kit application (offscreen) with the program's named ids and
// window classes, as start-up sets them, and find their test layouts in tests/layout.
#include <WorkstationShell/StartUp.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Animation.h>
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
    platform::ui::AddResourceFolder(QString::fromUtf8(QUENTA_SOURCE_DIR) + QStringLiteral("/workstation/controls/tests"));
    return RUN_ALL_TESTS();
}
