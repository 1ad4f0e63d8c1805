// The acquisition dialogs' tests share one kit application (offscreen) with the program's date
// picker registered, built before any test runs.
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    platform::ui::RegisterControlClass(QStringLiteral("ecgCalendar"), [](QWidget* parent) { return new workstation::ECGCalendar(parent); });
    platform::ui::RegisterControlClass(QStringLiteral("datepicker"), [](QWidget* parent) { return new workstation::ECGDatePicker(parent); });
    return RUN_ALL_TESTS();
}
