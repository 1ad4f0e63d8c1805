// A server that holds a newer client version: the login dialog shows the text, starts the update
// program with its one argument and ends with the cancel result.
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/StartUp.h>

#include <WorkstationCommon/SharedValues.h>
#include <WorkstationTexts/LangText.h>

#include <LoopbackConsultService.h>

#include <platform/Folders.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace workstation {
namespace {

namespace ui = platform::ui;

// Creates the application on the first call and returns the same one afterwards, since Qt allows
// one per process.
ui::KitApplication& Application()
{
    // Qt keeps referring to argc and argv for as long as the application lives, so they must be
    // static too.
    static int argc = 1;
    static char name[] = "WorkstationOnline_tests";
    static char* argv[] = {name, nullptr};
    // Has to come before the application is created, which is when Qt picks its platform. A value
    // set from outside wins.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never ended: the process ends it. An application ended after main, among the statics,
    // finds Qt's thread data gone when it ends its shared OpenGL context.
    static ui::KitApplication* application = new ui::KitApplication(argc, argv);
    return *application;
}

TEST(UpdateProgram, NewerServerVersionStartsTheUpdaterWithOneArgument)
{
    Application();
    RegisterWindowClasses();
    teleconsult::testing::LoopbackConsultService service;
    teleconsult::testing::Answer version;
    version.text = "V4.02.0022";
    service.SetAnswer("GetVersionNumber", version);

    // A stand-in updater in the program folder records its arguments.
    const std::filesystem::path updater = platform::ProgramFolder() / "update";
    // The process id keeps test runs going on at the same time from sharing a record.
    const std::filesystem::path record = std::filesystem::temp_directory_path() /
                                         ("update-args-" + std::to_string(::getpid()));
    // A leftover record would end the wait below at once with old arguments.
    std::filesystem::remove(record);
    {
        // The inner block closes the script before it is started; Linux refuses to run a file that
        // is open for writing.
        std::ofstream script(updater);
        // Writes the argument count, then each argument on its own line. The text goes to a .tmp
        // file that is then renamed, so the record is complete as soon as it exists.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".tmp\"\nmv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);

    std::vector<QString> boxes;
    ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return ui::IDOK;
    });
    const QString server = QStringLiteral("127.0.0.1:%1").arg(service.Port());
    int code = 0;
    {
        CLoginDlg dialog;
        // Fills in the form and clicks once RunModal has its event loop running.
        QTimer::singleShot(0, qApp, [&] {
            dialog.FindChildByName<QComboBox>("combo_username")->setEditText("doc");
            dialog.FindChildByName<QLineEdit>("edit_password")->setText("secret");
            dialog.FindChildByName<QCheckBox>("check_offline_login")->setChecked(false);
            dialog.FindChildByName<QLineEdit>("edit_server_ipport")->setText(server);
            dialog.FindChildByName<QPushButton>("btn_login")->click();
        });
        code = dialog.RunModal(nullptr);
    }
    ui::SetMessageBoxHook({});

    std::string arguments;
    // The updater runs as a separate process, so its record may come later than the dialog's end.
    // The wait is at most 100 times 50 ms, about 5 seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        arguments = text.str();
    }
    std::filesystem::remove(record);
    std::filesystem::remove(updater);

    EXPECT_EQ(code, ui::IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QString::fromUtf8(CLangText::GetInstance().GetText(326)));
    // The leading 1 is the count: data folder and server address arrive joined by a bar as one
    // argument.
    EXPECT_EQ(arguments, "1\n" + DataFolderText() + "|" + server.toStdString() + "\n");
}

}  // namespace
}  // namespace workstation
