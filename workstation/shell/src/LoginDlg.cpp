// The login dialog.
#include <WorkstationShell/LoginDlg.h>

#include <WorkstationShell/Edit2.h>
#include <WorkstationShell/ErrorText.h>

#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LangText.h>
#include <WorkstationTexts/LanguageSetting.h>

#include <platform/Process.h>
#include <platform/ui/Application.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace workstation {

namespace {

namespace ui = platform::ui;

// Runs the login dialog, from preparing the program's services to ending the modal loops. The
// constructor sets up data folder, threads, log, database and language; OnInitDialog then fills
// the controls from CSystemSet and may log in at once. Button, Enter key and automatic login all
// lead to OnLogin, which hands the outcome to the main-window runner, the update program or a
// message box. CSystemSet holds remembered users and passwords as two parallel lists, matched by
// index, which the event handlers read and a successful login rewrites.
constexpr int kLoginEndCode = 16;
// Applied both as the field's maximum length and as a cut wherever the server text is read or set.
constexpr int kServerTextLimit = 259;
constexpr int kTextOutdatedVersion = 326;

// Turns Enter in the editable user field into the kit event "on_key_enter" of the combo box,
// instead of the combo box's own handling.
class EnterKeyFilter : public QObject {
public:
    // The combo box is the filter's QObject parent, so the filter is deleted with it and combo_
    // needs no separate cleanup.
    explicit EnterKeyFilter(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    // Returning true stops the key press here, so the line edit never gets it. Other events go on
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::FireEvent(combo_, kEventKeyEnter);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo_;
};

// Created on first use, so a runner can be set before any dialog exists. It belongs to the
// program, not to one dialog.
CLoginDlg::MainWindowRunner& Runner()
{
    static CLoginDlg::MainWindowRunner runner;
    return runner;
}

std::u16string ToU16(const QString& text)
{
    return text.toStdU16String();
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

}  // namespace

// An empty function removes the runner; OnLogin tests for that and then only reports the login.
void CLoginDlg::SetMainWindowRunner(MainWindowRunner runner)
{
    Runner() = std::move(runner);
}

// The order matters: the data folder must exist before the log is opened in it, the log before the
// first WriteLog, and the database is opened before it is prepared. Failures of the database steps
// are logged as codes and do not stop the dialog.
CLoginDlg::CLoginDlg() : HostDialog(QStringLiteral("LAYOUT:page_login"))
{
    // Data folder: made when it is not a folder (a failure shows later, where it is needed).
    const WorkstationFolders& folders = GetFolders();
    // With an error code passed in, the filesystem calls report failure without throwing.
    // create_directory makes only the last level, so the parent folder has to exist.
    std::error_code error;
    if (!std::filesystem::is_directory(folders.data, error))
        std::filesystem::create_directory(folders.data, error);

    const int workers = CThreadPool::GetInstance().Start();
    CMyLogFile& log = CMyLogFile::GetInstance();
    log.Init(folders.data);

    CItSession& session = CItSession::GetInstance();
    const int opened = OpenLocalDatabase();
    const int prepared = InitLocalDatabase();
    log.WriteLog(kLogInfo, "start-up: %d workers, local database %s: open %d, prepared %d", workers,
                 LocalDatabasePath().string().c_str(), opened, prepared);

    CSystemSet& settings = CSystemSet::GetInstance();
    // Brings any stored number into 0 to 9, negative ones included, because % keeps the sign in
    // C++: 12 gives 2, and -3 gives -3, then 7, then 7.
    const int language = ((settings.Language % 10) + 10) % 10;
    CLangText::GetInstance().SetLanguage(language);
    CLanguageSetting& languageSetting = CLanguageSetting::GetInstance();
    languageSetting.SetIndex(language);
    languageSetting.ApplyTranslator();

    settings.ReadIniInt("Login", "LOGIN_FIRSTTIME", settings.LOGIN_FIRSTTIME);
    if (settings.LOGIN_FIRSTTIME != 0)
        log.WriteLog(kLogInfo, "first start: statistics catalogue %d", session.SeedStatistics());
}

// The session keeps a bare pointer to this dialog, so it is cleared before the dialog goes, but
// only if no other object has taken the place since.
CLoginDlg::~CLoginDlg()
{
    CItSession& session = CItSession::GetInstance();
    if (session.m_progress == this)
        session.m_progress = nullptr;
}

// The progress pointer is set first because an automatic login runs right here, before the user
// has touched the dialog.
void CLoginDlg::OnInitDialog()
{
    CItSession::GetInstance().m_progress = this;
    if (LoadLoginSettings())
        OnLogin();
}

bool CLoginDlg::OnClose()
{
    CloseAndQuit();
    return true;
}

// Fills the controls from the stored login settings and returns true when an automatic login
// should follow. If a control is missing from the layout it returns false and some members may
// stay null, which is why the other methods test them before use.
bool CLoginDlg::LoadLoginSettings()
{
    CSystemSet& settings = CSystemSet::GetInstance();
    settings.LoadLogin();

    m_rememberPassword = FindChildByName<QCheckBox>(QStringLiteral("check_remember_pwd"));
    m_autoLogin = FindChildByName<QCheckBox>(QStringLiteral("check_auto_login1"));
    m_offline = FindChildByName<QCheckBox>(QStringLiteral("check_offline_login"));
    m_password = FindChildByName<QLineEdit>(QStringLiteral("edit_password"));
    m_server = FindChildByName<QLineEdit>(QStringLiteral("edit_server_ipport"));
    m_userName = FindChildByName<QComboBox>(QStringLiteral("combo_username"));
    if (!m_rememberPassword || !m_autoLogin || !m_offline || !m_password || !m_server || !m_userName) {
        CMyLogFile::GetInstance().WriteLog(kLogInfo, "login layout lacks a control");
        return false;
    }

    // Filling the combo box can raise selection and text events. While this flag is set OnEvent
    // takes them without acting, so they cannot overwrite the password or the remember box set
    // here.
    m_loading = true;
    m_password->setEchoMode(QLineEdit::Password);
    m_server->setMaxLength(kServerTextLimit);
    if (QLineEdit* edit = m_userName->lineEdit()) {
        edit->setPlaceholderText(m_userName->placeholderText());
        // The user field reports Enter like the program's edits do.
        if (!m_userEnterHooked) {
            // Stays set for the dialog's life, so loading the settings again installs no second
            // filter.
            m_userEnterHooked = true;
            edit->installEventFilter(new EnterKeyFilter(m_userName));
        }
    }
    m_rememberPassword->setChecked(settings.LOGIN_KEEPPWD != 0);
    m_autoLogin->setChecked(settings.AutoLogin != 0);
    m_offline->setChecked(settings.LOGIN_LOCAL != 0);
    m_server->setText(QString::fromStdString(settings.LOGIN_SERVICE_ADDR).left(kServerTextLimit));

    m_userName->clear();
    for (const std::string& user : settings.LoginUsers)
        m_userName->addItem(QString::fromStdString(user));
    // The first list entry is the one shown and used for an automatic login. Without stored users
    // the index is -1 and both fields are empty.
    const bool haveUsers = !settings.LoginUsers.empty();
    if (haveUsers) {
        m_password->setText(settings.LoginPasswords.empty() ? QString()
                                                            : QString::fromStdString(settings.LoginPasswords[0]));
        m_userName->setCurrentIndex(0);
    } else {
        m_userName->setCurrentIndex(-1);
        m_userName->setEditText(QString());
        m_password->clear();
    }
    m_loading = false;
    // The setting alone is not enough, as there must be a stored user as well. An empty stored
    // password still gets as far as OnLogin, which refuses it with a message.
    return settings.AutoLogin != 0 && haveUsers;
}

// Returns true for events handled here and false for the rest. Selection and text events of the
// user field count as handled even while loading, when nothing is done with them.
bool CLoginDlg::OnEvent(const ui::KitEvent& event)
{
    const QString& sender = event.senderName;
    switch (event.id) {
    case ui::EventId::Command:
        if (sender == QLatin1String("btn_close")) {
            CloseAndQuit();
            return true;
        }
        if (sender == QLatin1String("btn_min")) {
            Minimize();
            return true;
        }
        if (sender == QLatin1String("btn_login")) {
            OnLogin();
            return true;
        }
        // The two boxes are tied together because an automatic login needs a stored password:
        // clearing this one clears automatic login, and ticking automatic login ticks this one.
        if (sender == QLatin1String("check_remember_pwd")) {
            if (m_rememberPassword && m_autoLogin && !m_rememberPassword->isChecked())
                m_autoLogin->setChecked(false);
            return true;
        }
        if (sender == QLatin1String("check_auto_login1")) {
            if (m_rememberPassword && m_autoLogin && m_autoLogin->isChecked())
                m_rememberPassword->setChecked(true);
            return true;
        }
        break;
    // For the user field this event comes from EnterKeyFilter, with the combo box as sender and
    // not its inner line edit.
    case kEventKeyEnter:
        if (sender == QLatin1String("combo_username") || sender == QLatin1String("edit_password") ||
            sender == QLatin1String("edit_server_ipport")) {
            OnLogin();
            return true;
        }
        break;
    case ui::EventId::ComboSelChange:
        if (sender == QLatin1String("combo_username")) {
            if (!m_loading)
                OnUserSelected();
            return true;
        }
        break;
    case ui::EventId::EditNotify:
        if (sender == QLatin1String("combo_username")) {
            if (!m_loading)
                OnUserTextChanged();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Users and passwords share an index, but the password list may be shorter. The bound is therefore
// taken from the passwords, and an entry without one empties the field.
void CLoginDlg::OnUserSelected()
{
    if (!m_userName || !m_password)
        return;
    const CSystemSet& settings = CSystemSet::GetInstance();
    const int index = m_userName->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < settings.LoginPasswords.size())
        m_password->setText(QString::fromStdString(settings.LoginPasswords[static_cast<std::size_t>(index)]));
    else
        m_password->clear();
}

// Looks for an exact, case-sensitive match on every edit of the name. A name that is unknown or
// has no stored password empties the password field and unticks the remember box.
void CLoginDlg::OnUserTextChanged()
{
    if (!m_userName || !m_password || !m_rememberPassword)
        return;
    const CSystemSet& settings = CSystemSet::GetInstance();
    const std::string typed = ToUtf8(m_userName->currentText());
    QString password;
    for (std::size_t i = 0; i < settings.LoginUsers.size(); ++i) {
        if (settings.LoginUsers[i] == typed) {
            if (i < settings.LoginPasswords.size())
                password = QString::fromStdString(settings.LoginPasswords[i]);
            break;
        }
    }
    m_password->setText(password);
    m_rememberPassword->setChecked(!password.isEmpty());
}

// Checks the input, sets the session's address and mode, logs in and acts on the result. After a
// refused input or a failed login the dialog stays open for another try; success and an outdated
// program end it.
void CLoginDlg::OnLogin()
{
    if (!m_userName || !m_password || !m_server || !m_offline)
        return;
    const QString userName = m_userName->currentText();
    const QString password = m_password->text();
    if (userName.isEmpty() || password.isEmpty()) {
        ui::MessageBox(HostWidget(), GetStringResource(QStringLiteral("请输入正确的用户名和密码")),
                       QStringLiteral("登录"), ui::MB_ICONERROR);
        return;
    }
    CItSession& session = CItSession::GetInstance();
    const QString server = m_server->text().left(kServerTextLimit);
    session.m_serverAddress = ToU16(server);
    // Login has no parameter for the mode, so m_online is set before the call. An empty server
    // address is refused only for an online login; offline it is accepted.
    if (m_offline->isChecked()) {
        session.m_online = 0;
    } else if (server.isEmpty()) {
        ui::MessageBox(HostWidget(), GetStringResource(QStringLiteral("服务器地址错误")), QStringLiteral("登录"),
                       ui::MB_ICONERROR);
        return;
    } else {
        session.m_online = 1;
    }

    CMyLogFile& log = CMyLogFile::GetInstance();
    const int result = session.Login(session.m_serverAddress, ToU16(userName), ToU16(password));
    log.WriteLog(kLogInfo, "login of \"%s\" (%s): result %d", ToUtf8(userName).c_str(),
                 session.m_online != 0 ? "online" : "offline", result);
    const QString programCaption = QStringLiteral("Quenta5.0");
    if (result == kRequestOk) {
        // Saved before the main window runs, so the choices are stored however that run ends.
        SaveLoginSettings(userName, password);
        hide();
        if (Runner()) {
            // The hidden dialog stays alive during this call, and the modal loops are ended only
            // after the runner has returned.
            Runner()(*this);
        } else {
            log.WriteLog(kLogInfo, "logged in as \"%s\"; the main window is not part of this build",
                         ToUtf8(userName).c_str());
            std::fprintf(stderr, "Quenta5.0: logged in as \"%s\"; the main window is not part of this build\n",
                         ToUtf8(userName).c_str());
        }
        CloseAndQuit();
        return;
    }
    // The server side wants a newer program: after the message the update program is started and
    // the dialog ends as cancelled, whether or not the start succeeded.
    if (result == kRequestNewerClient) {
        ui::MessageBox(HostWidget(), QString::fromUtf8(CLangText::GetInstance().GetText(kTextOutdatedVersion)),
                       programCaption, ui::MB_ICONERROR);
        StartUpdateProgram();
        EndDialog(ui::IDCANCEL);
        return;
    }
    if (result == kRequestFailed) {
        ui::MessageBox(HostWidget(), GetStringResource(QStringLiteral("用户名或密码错误，请重新输入")), programCaption,
                       ui::MB_ICONERROR);
        return;
    }
    // Any other code gets its text from GetErrorText, which is empty for a code without a text.
    ui::MessageBox(HostWidget(), GetErrorText(result), programCaption, ui::MB_ICONERROR);
}

// The parameter goes over as a single argument, so spaces in the folder name do not split it. A
// process id above zero counts as started; a failure is only logged.
void CLoginDlg::StartUpdateProgram()
{
    // One argument "<data folder>|<server>", no shell in between.
    const WorkstationFolders& folders = GetFolders();
    const std::string parameter = DataFolderText() + "|" + ToUtf8(m_server ? m_server->text().left(kServerTextLimit) : QString());
    const std::filesystem::path program = folders.program / "update";
    const int pid = platform::SpawnDetached(program, {parameter});
    CMyLogFile::GetInstance().WriteLog(kLogInfo, "update program %s: %s", program.string().c_str(),
                                       pid > 0 ? "started" : "not started");
}

// Writes the controls' state into CSystemSet and then to storage. Called after a successful login
// only, so a mistyped name or password is not remembered.
void CLoginDlg::SaveLoginSettings(const QString& userName, const QString& password)
{
    if (!m_userName || !m_rememberPassword || !m_autoLogin || !m_offline || !m_server)
        return;
    CSystemSet& settings = CSystemSet::GetInstance();
    // An entry counts as picked only while the field shows its text; a typed name is -1.
    int selected = m_userName->currentIndex();
    if (selected >= 0 && m_userName->itemText(selected) != m_userName->currentText())
        selected = -1;

    settings.LOGIN_LOCAL = m_offline->isChecked() ? 1 : 0;
    settings.AutoLogin = m_autoLogin->isChecked() ? 1 : 0;
    settings.LOGIN_KEEPPWD = m_rememberPassword->isChecked() ? 1 : 0;
    settings.LOGIN_SERVICE_ADDR = ToUtf8(m_server->text().left(kServerTextLimit));
    settings.LOGIN_UKeyState = 0;

    const std::string user = ToUtf8(userName);
    // With the box unticked this is empty, and storing it below wipes a password remembered
    // earlier for the same user.
    const std::string remembered = m_rememberPassword->isChecked() ? ToUtf8(password) : std::string();
    std::vector<std::string>& users = settings.LoginUsers;
    std::vector<std::string>& passwords = settings.LoginPasswords;
    // Gives both lists the same length, filling up with empty passwords, so that the inserts and
    // index writes below keep each password beside its user.
    passwords.resize(users.size());
    // A typed name is searched without regard to case. A new one goes to the front of both lists;
    // a known one keeps its place and stored spelling and only gets the new password.
    if (selected < 0 || static_cast<std::size_t>(selected) >= users.size()) {
        std::size_t found = users.size();
        const QString wanted = userName;
        for (std::size_t i = 0; i < users.size(); ++i) {
            if (QString::fromStdString(users[i]).compare(wanted, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        if (found == users.size()) {
            users.insert(users.begin(), user);
            passwords.insert(passwords.begin(), remembered);
        } else {
            passwords[found] = remembered;
        }
    } else {
        // Moves the picked entry to the front and shifts those before it down by one. With users
        // A, B, C and selected = 2, the loop gives A, A, B and the write to index 0 makes it C, A,
        // B. It has to run from the back, or A would be copied over the others. For selected = 0
        // the loop does nothing.
        for (std::size_t k = static_cast<std::size_t>(selected); k >= 1; --k) {
            users[k] = users[k - 1];
            passwords[k] = passwords[k - 1];
        }
        users[0] = user;
        passwords[0] = remembered;
    }
    // The constructor seeds the statistics catalogue while this value is not zero, so it is
    // cleared only here, once a login has succeeded.
    settings.LOGIN_FIRSTTIME = 0;
    settings.SaveLogin();
    // The automatic-login choice lives in the general group, which has no writer of its own;
    // it is written here so that it holds at the next start.
    settings.WriteIniInt("System", "AutoLogin", settings.AutoLogin);
}

// The common way out for the close button, OnClose and a finished main-window run. It ends the
// modal loops with kLoginEndCode, unlike the update case, which uses EndDialog.
void CLoginDlg::CloseAndQuit()
{
    AnimateHostWindow(200, ui::AW_HIDE | ui::AW_CENTER);
    ui::QuitModalLoops(kLoginEndCode);
}

}  // namespace workstation
