// The map tools' tests share one kit application (offscreen) with the program's named ids and
// the control classes their layouts use.
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <QByteArray>
#include <QLineEdit>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    platform::ui::SetNamedIdResolver(
        [](const QString& name) { return static_cast<int>(NamedIdFromName(name.toStdU16String())); });
    using platform::ui::RegisterControlClass;
    RegisterControlClass(QStringLiteral("datepicker"), [](QWidget* parent) { return new workstation::ECGDatePicker(parent); });
    // The page bar's page field (the program's own edit class lives in the shell).
    RegisterControlClass(QStringLiteral("edit2"), [](QWidget* parent) { return new QLineEdit(parent); });
    RegisterControlClass(QStringLiteral("listpagebar"), [](QWidget* parent) { return new workstation::SListPageBar(parent); });
    // The diagnosis page's map tab strip.
    RegisterControlClass(QStringLiteral("ecgTabCtrl"), [](QWidget* parent) { return new workstation::ECGTabCtrl(parent); });
    return RUN_ALL_TESTS();
}
