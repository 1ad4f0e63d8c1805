// Start-up and shut-down of the workstation program.
#include <WorkstationShell/StartUp.h>

#include <WorkstationShell/CaseListPages.h>
#include <WorkstationShell/DeviceIntakeHooks.h>
#include <WorkstationShell/DiagnosisPageObject.h>
#include <WorkstationShell/Edit2.h>
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/RealWndHandler.h>
#include <WorkstationShell/SettingDlg.h>

#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationControls/Controls.h>
#include <WorkstationPages/StatisticPage.h>
#include <WorkstationLeadTools/WaveExpand.h>
#include <WorkstationLeadTools/MapMerge.h>
#include <WorkstationReview/ToolDialogs.h>

#include <WorkstationTexts/LanguageSetting.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Translator.h>

#include <QApplication>

#include <clocale>

namespace workstation {

void RegisterWindowClasses()
{
    // The program's control classes by the element names of the layouts, in the program's
    // registration order.
    using platform::ui::RegisterControlClass;
    RegisterControlClass(QStringLiteral("page2"), [](QWidget* parent) { return new STabPage2(parent); });
    RegisterControlClass(QStringLiteral("tabctrl2"), [](QWidget* parent) { return new STabCtrl2(parent); });
    RegisterControlClass(QStringLiteral("edit2"), [](QWidget* parent) { return new SEdit2(parent); });
    RegisterControlClass(QStringLiteral("ecgCalendar"), [](QWidget* parent) { return new ECGCalendar(parent); });
    RegisterControlClass(QStringLiteral("datepicker"), [](QWidget* parent) { return new ECGDatePicker(parent); });
    RegisterControlClass(QStringLiteral("anmimg"), [](QWidget* parent) { return new SAnimImg(parent); });
    RegisterControlClass(QStringLiteral("wave"), [](QWidget* parent) { return new SWave(parent); });
    RegisterControlClass(QStringLiteral("ecgTabCtrl"), [](QWidget* parent) { return new ECGTabCtrl(parent); });
    RegisterControlClass(QStringLiteral("ecgTreeCtrl"), [](QWidget* parent) { return new ECGTreeCtrl(parent); });
    RegisterControlClass(QStringLiteral("flywnd"), [](QWidget* parent) { return new SFlyWnd(parent); });
    RegisterControlClass(QStringLiteral("ecglistview"), [](QWidget* parent) { return new SEcgListView(parent); });
    RegisterControlClass(QStringLiteral("listpagebar"), [](QWidget* parent) { return new SListPageBar(parent); });
    RegisterControlClass(QStringLiteral("ratingbar"), [](QWidget* parent) { return new SRatingBar(parent); });
    RegisterControlClass(QStringLiteral("imageMask"), [](QWidget* parent) { return new SImageMaskWnd(parent); });
}

CProgramSetup::CProgramSetup(QApplication* application) : m_realWindows(std::make_unique<CSouiRealWndHandler>())
{
    platform::ui::SetNamedIdResolver(
        [](const QString& name) { return static_cast<int>(NamedIdFromName(name.toStdU16String())); });
    RegisterWindowClasses();
    // Classic windows inside layouts; the owners of their classes register them here.
    CSouiRealWndHandler& realWindows = *m_realWindows;
    platform::ui::SetRealWindowHandler(&realWindows);
    // The live acquisition view of the acquisition window, recording into the window's
    // examination (the appointment it was opened on) or into a new case.
    realWindows.RegisterClass(kWndClassSample, [](platform::ui::RealWindowElement& element) -> QWidget* {
        return new CSampleChildDlg(CSampleDlg::PreparedCaseOf(&element), &element);
    });
    // The review's wave windows: the diagnosis page's host window and the analysis page's.
    RegisterReviewWindows([&realWindows](const QString& windowClass, bool shared, RealWindowFactory factory) {
        if (shared)
            realWindows.RegisterSharedClass(windowClass, std::move(factory));
        else
            realWindows.RegisterClass(windowClass, std::move(factory));
    });
    // The chart viewer of the statistics page.
    realWindows.RegisterClass(kWndClassStaticChart, [](platform::ui::RealWindowElement& element) -> QWidget* {
        return pages::CreateChartViewer(&element);
    });
    // The lead tools: the beat magnifier's wave area, opened by a double click on a lead of the
    // diagnosis page's wave host.
    RegisterLeadToolWindows([&realWindows](const QString& windowClass, LeadToolWindowFactory factory) {
        realWindows.RegisterClass(windowClass,
                                  [factory = std::move(factory)](platform::ui::RealWindowElement&) { return factory(); });
    });
    InstallBeatMagnifier();
    // The diagnosis page's map tools: comparison, association, stored-map selection, merging.
    InstallMapTools();
    // The language chosen at login installs its translator through the language setting.
    CLanguageSetting::GetInstance().SetApplication(application);

    // The pages of this build.
    SetSettingsPageFactory([] { return std::make_unique<CSettingDlg>(); });
    RegisterCaseListPages();
    RegisterStatisticsPage();
    RegisterDiagnosisPage();
    // The whole run happens inside the login dialog's modal loop; a login runs the main window.
    CMainDlg::InstallAsMainWindowRunner();
    // Records from ECG machines become cases while the main window is up.
    InstallDeviceIntake();
}

CProgramSetup::~CProgramSetup()
{
    RemoveDeviceIntake();
    CLoginDlg::SetMainWindowRunner({});
    ClearPageFactories();
    CInnerAssistDiagnosisDlg::SetTreeFiller({});
    platform::ui::SetRealWindowHandler(nullptr);
    platform::ui::RemoveTranslator();
    CLanguageSetting::GetInstance().SetApplication(nullptr);
    platform::ui::SetNamedIdResolver({});
}

int RunQuenta(int& argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers in files and on the wire keep the decimal point

    platform::ui::KitApplication application(argc, argv, QStringLiteral("SOUIHOST"));
    return RunQuentaIn(application);
}

int RunQuentaIn(platform::ui::KitApplication& application)
{
    CProgramSetup setup(application.QtApplication());
    CLoginDlg login;
    login.RunModal(nullptr);
    return 0;
}

}  // namespace workstation
