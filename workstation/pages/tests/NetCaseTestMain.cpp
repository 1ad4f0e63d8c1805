// The network-case tests share one kit application, offscreen, with the program's controls that
// the page's layouts use.
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <gtest/gtest.h>

// Runs the network-case tests inside one application object. The Qt platform is settled first,
// because Qt reads it when the application is created; offscreen applies unless the environment
// names another. The three control classes are registered under their layout names before the
// tests build pages that use them.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    using platform::ui::RegisterControlClass;
    RegisterControlClass(QStringLiteral("ecgCalendar"), [](QWidget* parent) { return new workstation::ECGCalendar(parent); });
    RegisterControlClass(QStringLiteral("datepicker"), [](QWidget* parent) { return new workstation::ECGDatePicker(parent); });
    RegisterControlClass(QStringLiteral("listpagebar"), [](QWidget* parent) { return new workstation::SListPageBar(parent); });
    return RUN_ALL_TESTS();
}
