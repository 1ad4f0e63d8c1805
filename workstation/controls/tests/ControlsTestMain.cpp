// The controls' tests share one kit application (offscreen) with the controls registered under
// their element names, built before any test runs.
#include <WorkstationControls/Controls.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    using platform::ui::RegisterControlClass;
    RegisterControlClass(QStringLiteral("ecgTabCtrl"), [](QWidget* p) { return new workstation::ECGTabCtrl(p); });
    RegisterControlClass(QStringLiteral("ecgTreeCtrl"), [](QWidget* p) { return new workstation::ECGTreeCtrl(p); });
    RegisterControlClass(QStringLiteral("flywnd"), [](QWidget* p) { return new workstation::SFlyWnd(p); });
    return RUN_ALL_TESTS();
}
