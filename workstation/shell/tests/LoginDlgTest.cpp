// The login dialog offscreen: start-up on an empty data folder, typing and Enter, refused
// logins, and the remembered users, remember-password and automatic-login boxes.
#include <WorkstationShell/LoginDlg.h>

#include <WindowTexts.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LanguageSetting.h>

#include <platform/Protect.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace ui = platform::ui;

// Every test process gets a data and configuration folder of its own before anything reads
// them (the folder table and the configuration are made once per process).
std::filesystem::path FreshHome()
{
    static const std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "login-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        return std::filesystem::path(pattern);
    }();
    return home;
}

std::filesystem::path DataFolder() { return FreshHome() / "data" / "TavrinNET"; }

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes SystemSet.ini before the configuration is first read.
void WriteSettings(const std::string& text)
{
    std::filesystem::create_directories(DataFolder());
    std::ofstream(DataFolder() / "SystemSet.ini", std::ios::binary) << text;
}

class LoginDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshHome();
        ui::ResetQuitRequest();
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return ui::IDOK;
        });
        CLoginDlg::SetMainWindowRunner([this](CLoginDlg& login) {
            mainWindows.push_back(QString::fromStdU16String(CLoginUser::GetInstance().m_user.UserName));
            EXPECT_FALSE(login.isVisible());  // the login window hides before the main window runs
        });
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook({});
        CLoginDlg::SetMainWindowRunner({});
        ui::ResetQuitRequest();
    }

    // Runs the dialog modally; `actions` run once its loop is going.
    int Run(CLoginDlg& dialog, std::function<void()> actions)
    {
        QTimer::singleShot(0, qApp, std::move(actions));
        return dialog.RunModal(nullptr);
    }

    static void Type(QWidget* field, const QString& text)
    {
        QTest::keyClicks(field, text);
    }
    static QLineEdit* UserField(CLoginDlg& d) { return d.FindChildByName<QComboBox>("combo_username")->lineEdit(); }
    static QLineEdit* Password(CLoginDlg& d) { return d.FindChildByName<QLineEdit>("edit_password"); }
    static QCheckBox* Box(CLoginDlg& d, const char* name) { return d.FindChildByName<QCheckBox>(name); }
    static void Close(CLoginDlg& d) { d.FindChildByName<QPushButton>("btn_close")->click(); }

    std::vector<QString> boxes;
    std::vector<QString> mainWindows;
};

TEST_F(LoginDialog, FirstStartLogsInOfflineWithEnterAndAWrongPasswordStaysInTheDialog)
{
    ASSERT_FALSE(std::filesystem::exists(DataFolder() / "TavrinDB.db"));
    {
        CLoginDlg dialog;  // runs the start-up steps
        EXPECT_TRUE(std::filesystem::exists(DataFolder() / "TavrinDB.db"));
        EXPECT_EQ(GetLocalStore()->QueryCount(u"SELECT count(*) FROM StatisticsInfo", {}, nullptr), 7);  // first start
        const int code = Run(dialog, [&] {
            EXPECT_TRUE(UserField(dialog)->text().isEmpty());
            Type(UserField(dialog), "O'Brien");
            Type(Password(dialog), "pa'ss");
            Box(dialog, "check_offline_login")->click();
            QTest::keyClick(Password(dialog), Qt::Key_Return);
        });
        EXPECT_EQ(code, 16);
    }
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(mainWindows.size(), 1u);
    EXPECT_EQ(mainWindows[0], "O'Brien");

    const std::string ini = ReadFile(DataFolder() / "SystemSet.ini");
    EXPECT_NE(ini.find("LOGIN_USER_1=O'Brien"), std::string::npos) << ini;
    EXPECT_NE(ini.find("LOGIN_FIRSTTIME=0"), std::string::npos);
    EXPECT_NE(ini.find("LOGIN_LOCAL=1"), std::string::npos);
    EXPECT_EQ(ini.find("pa'ss"), std::string::npos);  // never in clear
    EXPECT_EQ(CSystemSet::GetInstance().LoginPasswords, std::vector<std::string>{""});  // box was clear

    // The same start again: a wrong password shows the message and the dialog stays; the right
    // one then logs in.
    ui::ResetQuitRequest();
    CLoginDlg again;
    bool stayed = false;
    const int code = Run(again, [&] {
        EXPECT_EQ(UserField(again)->text(), "O'Brien");
        EXPECT_TRUE(Box(again, "check_offline_login")->isChecked());
        Type(Password(again), "wrong");
        QTest::keyClick(Password(again), Qt::Key_Return);
        stayed = again.IsRunningModal() && again.isVisible();
        Password(again)->clear();
        Type(Password(again), "pa'ss");
        QTest::keyClick(UserField(again), Qt::Key_Return);  // Enter in the user field logs in too
    });
    EXPECT_EQ(code, 16);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], GetStringResource(QStringLiteral("用户名或密码错误，请重新输入")));
    EXPECT_EQ(mainWindows.size(), 2u);
}

TEST_F(LoginDialog, IncompleteInputIsRefusedBeforeAnyRequest)
{
    CLoginDlg dialog;
    struct Case {
        const char* user;
        const char* password;
        bool offline;
        const char* message;
    } cases[] = {
        {"", "secret", true, "请输入正确的用户名和密码"},
        {"user", "", true, "请输入正确的用户名和密码"},
        {"user", "secret", false, "服务器地址错误"},  // online needs a server address
    };
    bool stillRunning = true;
    const int code = Run(dialog, [&] {
        for (const Case& c : cases) {
            UserField(dialog)->setText(c.user);
            Password(dialog)->setText(c.password);
            Box(dialog, "check_offline_login")->setChecked(c.offline);
            dialog.FindChildByName<QPushButton>("btn_login")->click();
            stillRunning = stillRunning && dialog.IsRunningModal();
        }
        Close(dialog);
    });
    EXPECT_EQ(code, 16);
    EXPECT_TRUE(stillRunning);
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(boxes[i], GetStringResource(QString::fromUtf8(cases[i].message)));
    EXPECT_TRUE(mainWindows.empty());
    EXPECT_EQ(GetLocalStore()->QueryCount(u"SELECT count(*) FROM UserInfo", {}, nullptr), 0);
}

TEST_F(LoginDialog, RememberAndAutoLoginBoxesPropagateOneWay)
{
    CLoginDlg dialog;
    const int code = Run(dialog, [&] {
        QCheckBox* remember = Box(dialog, "check_remember_pwd");
        QCheckBox* automatic = Box(dialog, "check_auto_login1");
        automatic->click();  // setting auto-login sets remember-password
        EXPECT_TRUE(remember->isChecked());
        automatic->click();  // clearing it leaves remember-password
        EXPECT_TRUE(remember->isChecked());
        automatic->click();
        remember->click();  // clearing remember-password clears auto-login
        EXPECT_FALSE(automatic->isChecked());
        remember->click();  // setting it leaves auto-login clear
        EXPECT_FALSE(automatic->isChecked());
        Close(dialog);
    });
    EXPECT_EQ(code, 16);
}

std::string RememberedUsers(const std::vector<std::pair<std::string, std::string>>& users, const std::string& extra)
{
    std::string text = "[ModuleSet]\nLanguage=0\n" + extra + "[Login]\nLOGIN_LOCAL=1\nLOGIN_KEEPPWD=1\nLOGIN_USERSCOUNT=" +
                       std::to_string(users.size()) + "\n";
    for (std::size_t i = 0; i < users.size(); ++i) {
        text += "LOGIN_USER_" + std::to_string(i + 1) + "=" + users[i].first + "\n";
        text += "LOGIN_PWD_" + std::to_string(i + 1) + "=" + platform::ProtectSecret(users[i].second) + "\n";
    }
    return text;
}

TEST_F(LoginDialog, RememberedUsersFillThePasswordAndMoveAsTheyAreUsed)
{
    WriteSettings(RememberedUsers({{"alice", "a1"}, {"bob", "b2"}}, ""));
    CSystemSet& settings = CSystemSet::GetInstance();
    CLoginDlg dialog;
    bool checked = false;
    const int code = Run(dialog, [&] {
        QComboBox* users = dialog.FindChildByName<QComboBox>("combo_username");
        QCheckBox* remember = Box(dialog, "check_remember_pwd");
        ASSERT_EQ(users->count(), 2);
        EXPECT_EQ(users->currentText(), "alice");  // entry 0 with its password
        EXPECT_EQ(Password(dialog)->text(), "a1");
        EXPECT_TRUE(remember->isChecked());

        users->setCurrentIndex(1);  // picking an entry gives its password
        EXPECT_EQ(Password(dialog)->text(), "b2");

        // Typing: a remembered name letter for letter fills its password and sets the box; any
        // other text (another letter case included) empties both.
        struct Typed {
            const char* text;
            const char* password;
            bool remember;
        } typed[] = {{"Bob", "", false}, {"alice", "a1", true}, {"nobody", "", false}, {"BOB", "", false}};
        for (const Typed& t : typed) {
            users->setEditText(t.text);
            EXPECT_EQ(Password(dialog)->text(), t.password) << t.text;
            EXPECT_EQ(remember->isChecked(), t.remember) << t.text;
        }
        // "BOB" matches "bob" without regard to case: its entry gets the (empty) password and
        // the list keeps its order. The first offline login makes BOB the first local user.
        Type(Password(dialog), "pw");
        QTest::keyClick(Password(dialog), Qt::Key_Return);
        checked = true;
    });
    EXPECT_EQ(code, 16);
    ASSERT_TRUE(checked);
    ASSERT_EQ(mainWindows.size(), 1u);
    EXPECT_EQ(settings.LoginUsers, (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(settings.LoginPasswords, (std::vector<std::string>{"a1", ""}));

    // A new name goes in front; a picked entry moves to the front with the name as typed.
    ui::ResetQuitRequest();
    CLoginDlg next;
    ASSERT_TRUE(next.LoadHostLayout());
    EXPECT_FALSE(next.LoadLoginSettings());  // no automatic login
    QComboBox* users = next.FindChildByName<QComboBox>("combo_username");
    users->setEditText("carol");
    Box(next, "check_remember_pwd")->setChecked(true);
    next.SaveLoginSettings("carol", "c3");
    EXPECT_EQ(settings.LoginUsers, (std::vector<std::string>{"carol", "alice", "bob"}));
    EXPECT_EQ(settings.LoginPasswords, (std::vector<std::string>{"c3", "a1", ""}));
    ASSERT_FALSE(next.LoadLoginSettings());
    users->setCurrentIndex(2);  // bob's remembered password is empty: the box is cleared
    EXPECT_FALSE(Box(next, "check_remember_pwd")->isChecked());
    Box(next, "check_remember_pwd")->setChecked(true);
    next.SaveLoginSettings("bob", "b9");
    EXPECT_EQ(settings.LoginUsers, (std::vector<std::string>{"bob", "carol", "alice"}));
    EXPECT_EQ(settings.LoginPasswords, (std::vector<std::string>{"b9", "c3", "a1"}));
}

TEST_F(LoginDialog, AutomaticLoginNeedsARememberedUser)
{
    WriteSettings(RememberedUsers({{"dave", "d4"}}, "[System]\nAutoLogin=1\n"));
    CLoginDlg dialog;
    const int code = Run(dialog, [] {});  // nobody touches the dialog
    EXPECT_EQ(code, 16);
    ASSERT_EQ(mainWindows.size(), 1u);
    EXPECT_EQ(mainWindows[0], "dave");
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(ReadFile(DataFolder() / "SystemSet.ini").find("AutoLogin=1"), std::string::npos);
}

TEST_F(LoginDialog, AutomaticLoginWithoutRememberedUsersWaits)
{
    WriteSettings(RememberedUsers({}, "[System]\nAutoLogin=1\n"));
    CLoginDlg dialog;
    bool waiting = false;
    const int code = Run(dialog, [&] {
        waiting = dialog.IsRunningModal() && Box(dialog, "check_auto_login1")->isChecked();
        Close(dialog);
    });
    EXPECT_EQ(code, 16);
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(mainWindows.empty());
}

// ---- text sweep ----

// The login window under each interface language: every text in that language (no Chinese
// source left untranslated), none blank and none wider than its control, at 96 dpi.
class TextSweep : public LoginDialog, public ::testing::WithParamInterface<int> {};

TEST_P(TextSweep, LoginWindow)
{
    const int language = GetParam();
    WriteSettings("[ModuleSet]\nLanguage=" + std::to_string(language) + "\n");
    holtertest::TextLookupRecorder texts;
    CLoginDlg dialog;
    const std::string name = ui::TranslatorNameForLanguage(language).mid(5).toStdString();
    Run(dialog, [&] {
        EXPECT_EQ(holtertest::BlankControls(dialog).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(holtertest::CutTexts(dialog).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        EXPECT_NO_TEXT_MISSES(texts);
        holtertest::SaveSweepPicture(dialog, name.c_str(), "login");
        Close(dialog);
    });
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, TextSweep, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return platform::ui::TranslatorNameForLanguage(info.param).mid(5).toStdString();
                         });

}  // namespace
}  // namespace workstation
