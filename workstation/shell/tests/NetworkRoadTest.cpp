// The networked workstation end to end: the program from its start-up (the shell's registration of
// every handler, the shipped layouts and texts) against the loopback consultation service speaking
// the real SOAP bindings through the consultation client library, driven offscreen through its
// windows as a user would. Each test checks what the server then holds and who asked for it.
#include "DeviceSender.h"
#include "S0010Record.h"

#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/StartUp.h>

#include <WorkstationBackend/CaseTransfer.h>
#include <WorkstationBackend/FileServerSync.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationPages/AuditDlg.h>
#include <WorkstationPages/QueryAccount.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <IServerCommunication.h>

#ifdef HOLTER_RESULTS_FIXTURE
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <LoopbackFileServer.h>
#endif

#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <LoopbackConsultService.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <thread>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace ui = platform::ui;
using teleconsult::testing::Answer;
using teleconsult::testing::LoopbackConsultService;
using teleconsult::testing::RecordedRequest;

constexpr const char* kDoctorInfo =
    R"({"UserId":7,"HospitalId":3,"DepartmentId":2,"UserName":"doc","RealName":"李明","DepartmentName":"心电室"})";
constexpr const char* kAuditorInfo =
    R"({"UserId":11,"HospitalId":3,"DepartmentId":2,"UserName":"wang","RealName":"王医生","DepartmentName":"心电室"})";
constexpr const char* kQueryInfo =
    R"({"UserId":90,"HospitalId":3,"DepartmentId":2,"UserName":"query","RealName":"查询","DepartmentName":"心电室"})";

Answer TextAnswer(const std::string& text)
{
    Answer answer;
    answer.text = text;
    return answer;
}

// Drives the running program: each step waits until its condition holds, then acts. The steps
// run from a timer of the event loop, so a step that opens a modal window (the login that runs the
// main window) lets the next steps go on inside it. A step that does not become ready in time
// fails the test and ends the program.
class Script {
public:
    void Then(std::string what, std::function<bool()> ready, std::function<void()> act)
    {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void Do(std::string what, std::function<void()> act)
    {
        Then(std::move(what), [] { return true; }, std::move(act));
    }
    // Runs the program with the script; true when every step ran.
    bool Run()
    {
        QTimer timer;
        timer.setInterval(20);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (steps_.empty() || failed_)
                return;
            if (!steps_.front().ready()) {
                if (clock.elapsed() > 30000) {
                    ADD_FAILURE() << "step not reached: " << steps_.front().what;
                    failed_ = true;
                    ui::QuitModalLoops(16);
                }
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            clock.restart();
            step.act();
        });
        timer.start();
        ui::ResetQuitRequest();
        RunQuentaIn(*ui::KitApplication::Instance());
        timer.stop();
        // The end of the run may leave its quit queued: it must not end the next run's login.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ui::ResetQuitRequest();
        if (!steps_.empty() && !failed_)
            ADD_FAILURE() << "the program ended before the step: " << steps_.front().what;
        return steps_.empty() && !failed_;
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::deque<Step> steps_;
    bool failed_ = false;
};

template <class T>
T* VisibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<T*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

void SaveStep(QWidget* window, const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    artefact::SavePng(window->grab().toImage(), dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class NetworkRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        client = CItServerCommunication::GetInstance().MakeClient();
        ASSERT_TRUE(client) << "libEcgTeleconsult.so must be in the program folder";
        service.EnableStore();
        service.AddUser("doc", "secret", kDoctorInfo, "T-USER");
        service.AddUser("query", "query-pw", kQueryInfo, "T-QUERY");
        service.SetAnswer("GetVersionNumber", TextAnswer("V4.02.0021"));
        server = "127.0.0.1:" + std::to_string(service.Port());
        CItServerCommunication::PointAt(*client, platform::Utf8ToUtf16(server));
        // The site works in Chinese, as chosen under 选项 > 语言.
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.Language = kLangChinese;
        settings.WriteIniInt("ModuleSet", "Language", kLangChinese);
        boxesHook = ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back(request.text.toStdString() + " | " + request.caption.toStdString());
            return ui::IDOK;
        });
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook({});
        ui::SetMenuHook({});
        pages::SaveQueryAccount(CSystemSet::GetInstance(), {});
    }

    // Examinations registered at the server by an acquisition station: the patient names
    // 病人01.. and the check numbers P01.., collected today.
    void RegisterExaminations(int count, int checkItem = 0, int state = 1)
    {
        const QDate today = QDate::currentDate();
        for (int n = 1; n <= count; ++n) {
            tagECGCheckList check{};
            check.CheckItem = uint8_t(checkItem);
            check.State = uint8_t(state);
            check.CollectTime = (PackedDateTime(uint32_t(today.year() << 16 | today.month() << 8 | today.day())) << 32) |
                                uint32_t(9 << 16 | n << 8);
            const std::u16string number = platform::Utf8ToUtf16("P" + std::string(n < 10 ? "0" : "") + std::to_string(n));
            std::copy(number.begin(), number.end(), check.PatientNo);
            tagECGPatient patient{};
            const std::u16string name = u"病人" + number.substr(1);
            std::copy(name.begin(), name.end(), patient.FirstName);
            ASSERT_FALSE(client->AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu).empty()) << n;
        }
    }

    // The stored record of PTB s0010_re (patient Wei Zhang) as a machine sends it: with the time
    // it was taken (now). Empty when it cannot be made.
    std::vector<uint8_t> RestingRecord()
    {
        const std::filesystem::path stored = WriteS0010(folder.path().toStdString());
        EXPECT_FALSE(stored.empty()) << "PTB s0010_re from the shared data";
        CItCaseRecord record;
        if (stored.empty() || record.LoadFile(stored) != kCaseOk)
            return {};
        const QDateTime now = QDateTime::currentDateTime();
        record.Check.CollectTime =
            (PackedDateTime(uint32_t(now.date().year() << 16 | now.date().month() << 8 | now.date().day())) << 32) |
            uint32_t(now.time().hour() << 16 | now.time().minute() << 8 | now.time().second());
        if (record.SaveFile(stored) != kCaseOk)
            return {};
        std::ifstream in(stored, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A resting examination of that record registered at the server with its file.
    void RegisterRestingCase()
    {
        ASSERT_FALSE(RestingRecord().empty());
        const std::filesystem::path stored = folder.path().toStdString() + "/s0010.ECG";
        CItCaseRecord record;
        ASSERT_EQ(record.LoadFile(stored), kCaseOk);
        // Collected: the state the server holds once the acquisition is complete.
        record.Check.State = 1;
        const std::u16string appId = client->AddCheck(record.Check, record.Patient, tagDeviceSet{}, 0xFFFFFFFFu);
        ASSERT_FALSE(appId.empty());
        // The stored file carries its examination's id and the state collected (1), as the
        // workstation's own intake writes it.
        std::fill(std::begin(record.Check.ApplicationId), std::end(record.Check.ApplicationId), u'\0');
        std::copy(appId.begin(), appId.end(), record.Check.ApplicationId);
        record.Check.State = 1;
        ASSERT_EQ(record.SaveFile(stored), kCaseOk);
        ASSERT_EQ(client->SaveFile(appId, EcgRecordType_Ecg, platform::Utf8ToUtf16(stored.string())), 0);
    }

    // The login a user makes in the login dialog: user, password, the server address, online.
    void LogIn(Script& script, const char* user, const char* password)
    {
        script.Then("login dialog", [] { return VisibleTopLevel<CLoginDlg>() != nullptr; }, [=, this] {
            CLoginDlg* login = VisibleTopLevel<CLoginDlg>();
            login->FindChildByName<QComboBox>(QStringLiteral("combo_username"))->setEditText(QString::fromUtf8(user));
            login->FindChildByName<QLineEdit>(QStringLiteral("edit_password"))->setText(QString::fromUtf8(password));
            login->FindChildByName<QLineEdit>(QStringLiteral("edit_server_ipport"))
                ->setText(QString::fromStdString(server));
            login->FindChildByName<QCheckBox>(QStringLiteral("check_offline_login"))->setChecked(false);
            SaveStep(login, QStringLiteral("login"));
            // The click runs the main window: the next steps go on inside it.
            QTimer::singleShot(0, login, [login] {
                login->FindChildByName<QPushButton>(QStringLiteral("btn_login"))->click();
            });
        });
        script.Then("main window", [] { return VisibleTopLevel<CMainDlg>() != nullptr; }, [] {});
        // The navigation panel slides aside after the start; the steps and their pictures look
        // at the pages once it is there.
        script.Then("the navigation panel aside", [] { return NavigationPanelAside(); }, [] {});
    }

    static CMainDlg* Main() { return VisibleTopLevel<CMainDlg>(); }
    static bool NavigationPanelAside()
    {
        auto* panel = Main()->FindChildByName<SFlyWnd>(QStringLiteral("NavWindow"));
        return panel != nullptr && panel->FlyState() == 1 && panel->HasArrived();
    }
    // The window of the current case tab (null when none is current).
    static QWidget* CurrentCaseTab()
    {
        ECGTab* current = Main()->TabStrip()->CurrentTab();
        return current != nullptr && Main()->CaseTabPage(current->Id()) != nullptr
                   ? Main()->TabStrip()->GetPageWindow(current->Id())
                   : nullptr;
    }
    static QString EditText(QWidget* window, const char* name)
    {
        if (auto* line = ui::FindChildByName<QLineEdit>(window, QString::fromLatin1(name)))
            return line->text();
        if (auto* plain = ui::FindChildByName<QPlainTextEdit>(window, QString::fromLatin1(name)))
            return plain->toPlainText();
        return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
    static QWidget* PageOf(int entry)
    {
        CMainDlg* main = Main();
        main->SelectNavItem(QString::fromUtf16(kNavTable[size_t(entry)].text));
        return main->TabStrip()->GetPageWindow(main->NavTabId(entry));
    }
    static void Click(QWidget* page, const char* name)
    {
        auto* button = ui::FindChildByName<QPushButton>(page, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static QTableWidget* ListOf(QWidget* page)
    {
        return ui::FindChildByName<QTableWidget>(page, QStringLiteral("patient_record_list"));
    }

    // The requests of one operation from the request numbered `from` on.
    std::vector<RecordedRequest> Requests(const std::string& operation, std::size_t from = 0) const
    {
        std::vector<RecordedRequest> found;
        const std::vector<RecordedRequest> all = service.Requests();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].operation == operation)
                found.push_back(all[i]);
        return found;
    }

    LoopbackConsultService service;
    QTemporaryDir folder;
    CItServerCommunication::OwnClient client;
    std::string server;
    std::vector<std::string> boxes;
    ui::MessageBoxHook boxesHook;
};

// 1. Online login with the server address typed at login: the user's own requests carry the
// user's session and no other; the configured query account runs the consultation list on a
// client of its own, and a refused query account changes nothing for the user.
TEST_F(NetworkRoad, OnlineLoginKeepsTheUsersSessionForTheUsersOwnRequests)
{
    RegisterExaminations(3);
    Script script;
    LogIn(script, "doc", "secret");
    std::size_t mark = 0;
    for (const char* password : {"query-pw", "refused"}) {
        script.Do(std::string("consultation list under the query account, password ") + password, [&, password] {
            EXPECT_EQ(CLoginUser::GetInstance().m_user.UserId, 7);
            ASSERT_EQ(pages::SaveQueryAccount(CSystemSet::GetInstance(), {server, "query", password}), 0);
            mark = service.Requests().size();
            QWidget* page = PageOf(1);  // 会诊病历
            ASSERT_NE(page, nullptr);
            Click(page, "btn_query");
            const auto listed = Requests("GetApplicationList", mark);
            ASSERT_EQ(listed.size(), 1u);
            const bool accepted = std::string(password) == "query-pw";
            EXPECT_EQ(listed[0].token, accepted ? "T-QUERY" : "");
            if (accepted) {
                EXPECT_EQ(ListOf(page)->rowCount(), 3);
                SaveStep(Main(), QStringLiteral("step1-consultation-under-query-account"));
            }
        });
        script.Do("network cases under the user's session", [&] {
            mark = service.Requests().size();
            QWidget* page = PageOf(0);  // 网络病历
            ASSERT_NE(page, nullptr);
            Click(page, "btn_query");
            const auto listed = Requests("GetApplicationList", mark);
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_EQ(listed[0].token, "T-USER");
            EXPECT_TRUE(Requests("ValidateUser", mark).empty()) << "the user's session needs no new login";
            EXPECT_EQ(ListOf(page)->rowCount(), 3);
            SaveStep(Main(), QStringLiteral("step1-network-cases"));
        });
    }
    script.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());

    // Every request after the user's login carries the user's token, except the query account's
    // own login and list queries.
    bool loggedIn = false;
    for (const RecordedRequest& request : service.Requests()) {
        if (!loggedIn) {
            loggedIn = request.operation == "ValidateUser" && request.body.find("doc") != std::string::npos;
            continue;
        }
        const bool accountsOwn = request.operation == "ValidateUser" ||
                                 (request.operation == "GetApplicationList" && request.token != "T-USER");
        if (!accountsOwn)
            EXPECT_EQ(request.token, "T-USER") << request.operation;
    }
    EXPECT_TRUE(loggedIn);
    EXPECT_TRUE(boxes.empty() || std::all_of(boxes.begin(), boxes.end(), [](const std::string& box) {
                    return box.find("会诊病历") != std::string::npos;  // the refused account's list error
                })) << boxes.front();
}

// 2. 网络病历 and 会诊病历 fill from the server: pages of rows, the next page, a sort by the name
// column in both directions and a query by patient name, each asked of the server under the
// user's session.
TEST_F(NetworkRoad, CaseListsFillFromTheServerWithPagingSortAndQuery)
{
    constexpr int kExaminations = 60;
    RegisterExaminations(kExaminations);
    Script script;
    LogIn(script, "doc", "secret");
    const auto names = [](QTableWidget* list) {
        QStringList texts;
        for (int r = 0; r < list->rowCount(); ++r)
            texts << (list->item(r, 3) ? list->item(r, 3)->text() : QString());
        return texts;
    };
    QStringList seen;
    script.Do("网络病历, first and next page", [&] {
        QWidget* page = PageOf(0);
        QTableWidget* list = ListOf(page);
        Click(page, "btn_query");
        const int first = list->rowCount();
        ASSERT_GT(first, 0);
        ASSERT_LT(first, kExaminations) << "more than one page";
        seen = names(list);
        Click(page, "btn_page_next");
        EXPECT_EQ(first + list->rowCount(), kExaminations);
        seen += names(list);
        seen.removeDuplicates();
        EXPECT_EQ(seen.size(), kExaminations) << "no row on both pages";
        EXPECT_FALSE(seen.contains(QString()));
        SaveStep(Main(), QStringLiteral("step2-network-cases-page2"));
    });
    script.Do("网络病历, sorted by name both ways", [&] {
        QWidget* page = PageOf(0);
        QTableWidget* list = ListOf(page);
        Click(page, "btn_page_prev");
        const QStringList before = names(list);
        QStringList ascending = before;
        std::sort(ascending.begin(), ascending.end());
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        Q_EMIT list->horizontalHeader()->sectionClicked(3);
        const QStringList once = names(list);
        Q_EMIT list->horizontalHeader()->sectionClicked(3);
        const QStringList twice = names(list);
        // One direction flag serves every page: the first click sorts one way, the second the other.
        EXPECT_TRUE((once == ascending && twice == descending) || (once == descending && twice == ascending))
            << once.join(QLatin1Char(',')).toStdString();
        SaveStep(Main(), QStringLiteral("step2-network-cases-sorted"));
    });
    std::size_t mark = 0;
    script.Do("网络病历, a query by name", [&] {
        QWidget* page = PageOf(0);
        mark = service.Requests().size();
        ui::FindChildByName<QLineEdit>(page, QStringLiteral("patient_name"))->setText(QStringLiteral("病人07"));
        Click(page, "btn_query");
        EXPECT_EQ(names(ListOf(page)), QStringList{QStringLiteral("病人07")});
        const auto listed = Requests("GetApplicationList", mark);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].token, "T-USER");
        EXPECT_NE(listed[0].body.find("病人07"), std::string::npos);
        SaveStep(Main(), QStringLiteral("step2-network-cases-query"));
    });
    script.Do("会诊病历 in the user's session", [&] {
        QWidget* page = PageOf(1);
        mark = service.Requests().size();
        Click(page, "btn_query");
        const int first = ListOf(page)->rowCount();
        EXPECT_GT(first, 0);
        Click(page, "btn_page_next");
        EXPECT_EQ(first + ListOf(page)->rowCount(), kExaminations);
        for (const RecordedRequest& request : Requests("GetApplicationList", mark))
            EXPECT_EQ(request.token, "T-USER") << "no query account is set";
        SaveStep(Main(), QStringLiteral("step2-consultation-page2"));
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// 3. An ECG machine with a routable-looking address sends a resting record over TCP to the
// configured port: it becomes an examination at the server with its file, under the user's
// session; 网络病历 lists it with its patient, and opening it downloads the file and shows its
// waves on the diagnosis page of a case tab.
TEST_F(NetworkRoad, ADeviceRecordBecomesACaseAtTheServerAndOpensOnTheDiagnosisPage)
{
    const std::vector<uint8_t> bytes = RestingRecord();
    ASSERT_FALSE(bytes.empty());
    const char deviceId[33] = "MAC-1200-%s-0000000000000000042";
    const std::vector<uint8_t> frame = devicetest::FrameOf(deviceId, bytes);

    // The listener as the settings page stores it: network machine, a port, no peer list.
    CSystemSet& settings = CSystemSet::GetInstance();
    const int port = devicetest::FreeLoopbackPort();
    settings.Machine_Type = 1;
    settings.NET_PORTID = port;
    settings.NET_AllowedPeers.clear();
    settings.WriteIniInt("MachineSample", "Machine_Type", 1);
    settings.WriteIniInt("MachineSample", "NET_PORTID", port);

    Script script;
    LogIn(script, "doc", "secret");
    std::size_t mark = 0;
    std::thread device;
    script.Do("the machine sends", [&] {
        mark = service.Requests().size();
        device = std::thread([&] { devicetest::SendFrom("127.0.0.2", port, frame); });
    });
    script.Then("the examination at the server", [&] { return service.StoredExaminations() == 1; }, [&] {});
    script.Then("its file at the server", [&] { return !Requests("UploadFile", mark).empty(); }, [&] {
        device.join();
        for (const char* operation : {"AddCheck", "UploadFile"}) {
            const auto sent = Requests(operation, mark);
            ASSERT_EQ(sent.size(), 1u) << operation;
            EXPECT_EQ(sent[0].token, "T-USER") << operation;
        }
        EXPECT_TRUE(Requests("ValidateUser", mark).empty());
        EXPECT_EQ(service.StoredFile(1).size(), bytes.size()) << "the record as the machine sent it";
    });
    script.Do("网络病历 lists it", [&] {
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        QTableWidget* list = ListOf(page);
        ASSERT_EQ(list->rowCount(), 1);
        bool named = false;
        for (int c = 0; c < list->columnCount(); ++c)
            named = named || (list->item(0, c) && list->item(0, c)->text().contains(QStringLiteral("Wei")));
        EXPECT_TRUE(named) << "the row names the patient";
        SaveStep(Main(), QStringLiteral("step3-network-cases"));
    });
    script.Do("opening it", [&] {
        QTableWidget* list = ListOf(PageOf(0));
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
    });
    script.Then("a case tab", [&] { return Main()->CaseTabCount() == 1; }, [&] {
        EXPECT_FALSE(Requests("GetFile", mark).empty()) << "the file came from the server";
        ECGTab* current = Main()->TabStrip()->CurrentTab();
        ASSERT_NE(current, nullptr);
        EXPECT_NE(Main()->CaseTabPage(current->Id()), nullptr) << "the case tab is current, with its diagnosis page";
        QWidget* tab = Main()->TabStrip()->GetPageWindow(current->Id());
        ASSERT_NE(tab, nullptr);
        auto* name = ui::FindChildByName<QLineEdit>(tab, QStringLiteral("edit_name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Wei Zhang"));
        // The downloaded record's waves in the program's wave host, inside this tab.
        CDlgDrawWava& waves = CDlgDrawWava::Instance();
        EXPECT_TRUE(tab->isAncestorOf(&waves));
        ASSERT_NE(waves.Panel(), nullptr);
        ASSERT_NE(waves.Panel()->Record(), nullptr);
        EXPECT_EQ(waves.Panel()->Record()->Wave.SampleCount, 10000u);
        SaveStep(Main(), QStringLiteral("step3-diagnosis-page"));
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    const bool ran = script.Run();
    if (device.joinable())
        device.join();
    EXPECT_TRUE(ran);

    // The site narrows the peer list to 127.0.0.1: the same machine is refused, nothing reaches
    // the server, and the main window's message area says who was refused.
    settings.NET_AllowedPeers = "127.0.0.1";
    settings.WriteIniString("MachineSample", "NET_AllowedPeers", settings.NET_AllowedPeers);
    Script narrowed;
    LogIn(narrowed, "doc", "secret");
    narrowed.Do("the machine sends again", [&] {
        mark = service.Requests().size();
        device = std::thread([&] { devicetest::SendFrom("127.0.0.2", port, frame); });
    });
    const QString refusal = QStringLiteral("已拒绝来自 127.0.0.2 的设备连接");
    narrowed.Then("the refusal in the message area", [&] {
        auto* area = ui::FindChildByName<QLabel>(Main(), QStringLiteral("message"));
        return area != nullptr && area->text().contains(refusal);
    }, [&] {
        device.join();
        EXPECT_EQ(service.StoredExaminations(), 1u);
        EXPECT_TRUE(Requests("AddCheck", mark).empty());
        EXPECT_TRUE(Requests("UploadFile", mark).empty());
        SaveStep(Main(), QStringLiteral("step3-device-refused"));
    });
    narrowed.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(narrowed.Run());
    if (device.joinable())
        device.join();
    settings.NET_AllowedPeers.clear();
    settings.WriteIniString("MachineSample", "NET_AllowedPeers", "");
    settings.Machine_Type = 0;
    settings.WriteIniInt("MachineSample", "Machine_Type", 0);
}

// 4. After a query under a query account the server refuses, the doctor opens a resting case of
// the server, writes a conclusion on its diagnosis page and saves it: the server holds it, sent
// under the user's own session, and the 网络病历 preview
// shows it back from the server; 审核 then submits the case to the audit doctor the user chooses.
TEST_F(NetworkRoad, TheDoctorsConclusionReachesTheServerAndTheCaseGoesToAudit)
{
    ASSERT_NO_FATAL_FAILURE(RegisterRestingCase());
    // A query account the server refuses: its queries must leave the user's session alone.
    ASSERT_EQ(pages::SaveQueryAccount(CSystemSet::GetInstance(), {server, "query", "refused"}), 0);
    Script script;
    LogIn(script, "doc", "secret");
    std::size_t mark = 0;
    script.Do("会诊病历 under the refused query account", [&] {
        mark = service.Requests().size();
        Click(PageOf(1), "btn_query");
        const auto listed = Requests("GetApplicationList", mark);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_NE(listed[0].token, "T-USER");
    });
    script.Do("网络病历 lists it", [&] {
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        ASSERT_EQ(ListOf(page)->rowCount(), 1);
    });
    script.Do("opening it", [&] {
        QTableWidget* list = ListOf(PageOf(0));
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
    });
    script.Then("a case tab", [&] { return Main()->CaseTabCount() == 1; }, [&] {
        EXPECT_FALSE(Requests("GetFile", mark).empty()) << "the file came from the server";
        ECGTab* current = Main()->TabStrip()->CurrentTab();
        ASSERT_NE(current, nullptr);
        EXPECT_NE(Main()->CaseTabPage(current->Id()), nullptr) << "the case tab is current, with its diagnosis page";
        QWidget* tab = Main()->TabStrip()->GetPageWindow(current->Id());
        ASSERT_NE(tab, nullptr);
        auto* name = ui::FindChildByName<QLineEdit>(tab, QStringLiteral("edit_name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Wei Zhang"));
        // The downloaded record's waves in the program's wave host, inside this tab.
        CDlgDrawWava& waves = CDlgDrawWava::Instance();
        EXPECT_TRUE(tab->isAncestorOf(&waves));
        ASSERT_NE(waves.Panel(), nullptr);
        ASSERT_NE(waves.Panel()->Record(), nullptr);
        EXPECT_EQ(waves.Panel()->Record()->Wave.SampleCount, 10000u);
        
    });
    script.Do("the conclusion saved", [&] {
        mark = service.Requests().size();
        QWidget* tab = Main()->TabStrip()->GetPageWindow(Main()->TabStrip()->CurrentTab()->Id());
        ASSERT_NE(tab, nullptr);
        auto* conclusion = ui::FindChildByName<QPlainTextEdit>(tab, QStringLiteral("edit_text_result"));
        ASSERT_NE(conclusion, nullptr);
        conclusion->setPlainText(QStringLiteral("窦性心律，正常心电图"));
        Click(tab, "Tool_Btn_Sava");
        const auto saved = Requests("SaveResult", mark);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].token, "T-USER");
        EXPECT_NE(saved[0].body.find("窦性心律，正常心电图"), std::string::npos) << "the conclusion went to the server";
        SaveStep(Main(), QStringLiteral("step4-conclusion-saved"));
    });
    service.SetAnswer("GetDepartments", TextAnswer(R"([{"DepartmentId":2,"HospitalId":3,"DepartmentName":"心电室"}])"));
    service.SetAnswer("GetAuditDoctors",
                      TextAnswer(R"([{"UserId":11,"HospitalId":3,"DepartmentId":2,"RealName":"王医生"}])"));
    script.Do("审核 on 网络病历", [&] {
        mark = service.Requests().size();
        QWidget* page = PageOf(0);
        QTableWidget* list = ListOf(page);
        ASSERT_EQ(list->rowCount(), 1);
        // The row's preview shows the conclusion as the server now holds it.
        list->clearSelection();
        list->selectRow(0);
        auto* diagnosis = ui::FindChildByName<QPlainTextEdit>(page, QStringLiteral("net_case_fast_preview_diagnosis"));
        ASSERT_NE(diagnosis, nullptr);
        EXPECT_EQ(diagnosis->toPlainText(), QStringLiteral("窦性心律，正常心电图"));
        EXPECT_FALSE(Requests("GetResult", mark).empty());
        SaveStep(Main(), QStringLiteral("step4-preview-from-server"));
        list->item(0, 0)->setCheckState(Qt::Checked);
        QTimer::singleShot(0, page, [page] { Click(page, "btn_audit"); });  // runs the audit dialog
    });
    script.Then("the audit dialog", [] { return VisibleTopLevel<pages::CAuditDlg>() != nullptr; }, [&] {
        pages::CAuditDlg* dialog = VisibleTopLevel<pages::CAuditDlg>();
        QTreeWidget* doctors = dialog->Tree();
        const QList<QTreeWidgetItem*> found = doctors->findItems(QStringLiteral("王医生"), Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_EQ(found.size(), 1);
        found[0]->setCheckState(0, Qt::Checked);
        SaveStep(dialog, QStringLiteral("step4-audit-doctor"));
        ui::FindChildByName<QPushButton>(dialog->Root(), QStringLiteral("btn_ok"))->click();
    });
    script.Then("the submission at the server", [&] { return !service.Submissions().empty(); }, [&] {
        const auto submissions = service.Submissions();
        ASSERT_EQ(submissions.size(), 1u);
        EXPECT_EQ(submissions[0].second, 11);
        const auto submitted = Requests("SubmitPendingApplication", mark);
        ASSERT_EQ(submitted.size(), 1u);
        EXPECT_EQ(submitted[0].token, "T-USER");
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    ASSERT_TRUE(script.Run());
    const std::vector<std::string> held = service.HeldIds();
    ASSERT_EQ(held.size(), 1u);
    const std::string appId = held.front();
    ASSERT_EQ(service.Held(appId).state, 2) << "in auditing at the server";

    // The auditing doctor logs in on the program, opens the case from 会诊病历, reads the
    // doctor's conclusion as the server holds it, adds a remark and audits: the audit result, the
    // signature (the conclusion signed by this user) and the state audited reach the server under
    // this user's session.
    service.AddUser("wang", "audit-pw", kAuditorInfo, "T-AUDIT");
    ASSERT_EQ(pages::SaveQueryAccount(CSystemSet::GetInstance(), {}), 0);
    const QString audited = QStringLiteral("窦性心律，正常心电图。审核：同意");
    Script audit;
    LogIn(audit, "wang", "audit-pw");
    audit.Do("会诊病历 opens the case in auditing", [&] {
        QWidget* page = PageOf(1);
        Click(page, "btn_query");
        QTableWidget* list = ListOf(page);
        ASSERT_EQ(list->rowCount(), 1);
        mark = service.Requests().size();
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
    });
    audit.Then("its case tab", [&] { return Main()->CaseTabCount() == 1; }, [&] {
        QWidget* tab = CurrentCaseTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_FALSE(Requests("GetFile", mark).empty()) << "the file came from the server";
        EXPECT_EQ(EditText(tab, "edit_text_result"), QStringLiteral("窦性心律，正常心电图")) << "the doctor's conclusion";
        ui::FindChildByName<QPlainTextEdit>(tab, QStringLiteral("edit_text_result"))->setPlainText(audited);
        const std::size_t before = boxes.size();
        Click(tab, "Tool_Btn_Verify");
        ASSERT_EQ(boxes.size(), before + 2) << "the question, then the outcome";
        EXPECT_EQ(boxes[before], "是否确认审核结果 | ");
        EXPECT_EQ(boxes.back(), "审核完成 | 审核");
        EXPECT_EQ(EditText(tab, "edit_VerifyDoctor"), QStringLiteral("王医生"));
        // Nothing of the navigation panel but its toggle strip lies over the page.
        EXPECT_TRUE(NavigationPanelAside()) << "the navigation panel covers the page";
        SaveStep(Main(), QStringLiteral("step4-audited-and-signed"));
        for (const char* operation : {"SaveAuditResult", "AddESignature", "SetAppState"}) {
            const auto sent = Requests(operation, mark);
            ASSERT_EQ(sent.size(), 1u) << operation;
            EXPECT_EQ(sent[0].token, "T-AUDIT") << operation;
        }
        EXPECT_TRUE(Requests("SaveResult", mark).empty()) << "an audit is saved as the audit result";
    });
    audit.Do("end", [] { Main()->ExitMainWindow(); });
    ASSERT_TRUE(audit.Run());
    const LoopbackConsultService::HeldCase stored = service.Held(appId);
    EXPECT_EQ(stored.state, 3) << "audited";
    EXPECT_TRUE(stored.audited);
    const std::string auditedText = audited.toStdString();
    EXPECT_NE(stored.result.find(auditedText), std::string::npos) << stored.result;
    const QJsonObject signature = QJsonDocument::fromJson(QByteArray::fromStdString(stored.signature)).object();
    EXPECT_EQ(signature.value(QStringLiteral("ReportDoctorId")).toInt(), 11);
    EXPECT_EQ(signature.value(QStringLiteral("ApplicationId")).toString().toStdString(), appId);
    EXPECT_EQ(signature.value(QStringLiteral("Content")).toString().toStdString(), auditedText);
    EXPECT_FALSE(signature.value(QStringLiteral("ReportTime")).toString().isEmpty());

    // Another workstation (a work folder of its own, no file of the case) opens the case from
    // 网络病历: the page shows the audited conclusion and its signer from the server, and a save
    // of the audited case is refused without a request.
    CSystemSet& settings = CSystemSet::GetInstance();
    const std::string ownWorkPath = settings.DefaultWorkPath;
    QTemporaryDir otherWorkstation;
    settings.DefaultWorkPath = otherWorkstation.path().toStdString();
    settings.WriteIniString("System", "DefaultWorkPath", settings.DefaultWorkPath);
    Script reopen;
    LogIn(reopen, "doc", "secret");
    reopen.Do("网络病历 opens the audited case", [&] {
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        QTableWidget* list = ListOf(page);
        ASSERT_EQ(list->rowCount(), 1);
        mark = service.Requests().size();
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
    });
    reopen.Then("its case tab", [&] { return Main()->CaseTabCount() == 1; }, [&] {
        QWidget* tab = CurrentCaseTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(EditText(tab, "edit_text_result"), audited);
        EXPECT_EQ(EditText(tab, "edit_VerifyDoctor"), QStringLiteral("王医生"));
        EXPECT_FALSE(Requests("GetESignature", mark).empty());
        SaveStep(Main(), QStringLiteral("step4-reopened-on-another-workstation"));
        const std::size_t before = boxes.size();
        mark = service.Requests().size();
        Click(tab, "Tool_Btn_Sava");
        EXPECT_TRUE(Requests("SaveResult", mark).empty());
        EXPECT_TRUE(Requests("SaveAuditResult", mark).empty());
        EXPECT_EQ(boxes.size(), before + 1) << "the refusal is shown";
    });
    reopen.Do("end", [] { Main()->ExitMainWindow(); });
    const bool reopened = reopen.Run();
    settings.DefaultWorkPath = ownWorkPath;
    settings.WriteIniString("System", "DefaultWorkPath", ownWorkPath);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(service.Held(appId).result, stored.result) << "the audited result is kept";
    // The case was downloaded into the other workstation's folder.
    QDirIterator files(otherWorkstation.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(files.hasNext()) << "nothing downloaded into " << otherWorkstation.path().toStdString();
}

#ifdef HOLTER_RESULTS_FIXTURE
// A top-level window of the long-term module, by its class.
QWidget* VisibleModuleWindow(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    return nullptr;
}

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A long-term examination opened from 网络病历 arrives from the file server packed: the
// recording and both result files as "<recording>.zip", "<recording>Rst.zip" and
// "<recording>RstOrg.zip". The program downloads them (asking first), and the next opening
// shows the case in the long-term module's window with the beats its packed results hold, the
// results unpacked beside their archives. A second examination whose results archive is cut
// short gets no file made from it and opens as a case without results (its analysis is
// offered).
TEST_F(NetworkRoad, ALongTermCaseArrivesPackedAndOpensWithItsResults)
{
    // An analysed case as the long-term module writes it: one beat a second for a minute.
    const std::filesystem::path made = folder.path().toStdString() + "/made";
    QStringList arguments{QString::fromStdString(made.string()), QStringLiteral("REC")};
    std::vector<int> beats;
    for (int second = 0; second < 60; ++second) {
        beats.push_back(100 + 128 * second);
        arguments << QString::number(beats.back());
    }
    QProcess fixture;
    fixture.start(QString::fromUtf8(HOLTER_RESULTS_FIXTURE), arguments);
    ASSERT_TRUE(fixture.waitForFinished(120000));
    ASSERT_EQ(fixture.exitCode(), 0) << fixture.readAllStandardError().toStdString();
    const std::string results = Bytes(made / "REC.DATRst");
    ASSERT_FALSE(results.empty());

    // Two long-term examinations collected at the server.
    tagDeviceSet deviceSet{};
    deviceSet.LeadType = 3;
    deviceSet.SampleRate = 128;
    const std::u16string names[2] = {u"长程甲", u"长程乙"};
    std::vector<std::string> appIds;
    for (const std::u16string& name : names) {
        tagECGCheckList check{};
        check.CheckItem = 9;
        check.State = 1;
        tagECGPatient patient{};
        std::copy(name.begin(), name.end(), patient.FirstName);
        const std::u16string appId = client->AddCheck(check, patient, deviceSet, 0xFFFFFFFFu);
        ASSERT_FALSE(appId.empty());
        appIds.push_back(platform::Utf16ToUtf8(appId));
    }

    // The file server: the packed files of each examination and its list of them. The second
    // examination's results archive is cut short and it has no unedited results.
    const platform::Library packer("LzmaPack", platform::ProgramFolder());
    using PackFn = int (*)(const char*, const char*, int);
    const auto pack = packer.Function<PackFn>("Pravk_LzmaPackEncode");
    ASSERT_NE(pack, nullptr) << "libLzmaPack.so in the program folder";
    quenta::testing::LoopbackFileServer files;
    std::vector<std::string> lists;
    for (std::size_t c = 0; c < appIds.size(); ++c) {
        std::string entries;
        for (const std::string ending : {".DAT", ".DATRst", ".DATRstOrg"}) {
            if (c == 1 && ending == ".DATRstOrg")
                continue;
            const std::string name = appIds[c] + ending + ".zip";
            const std::filesystem::path archive = made / name;
            ASSERT_EQ(pack((made / ("REC" + ending)).c_str(), archive.c_str(), 6), 0) << ending;
            std::string bytes = Bytes(archive);
            if (c == 1 && ending == ".DATRst") {
                bytes.resize(bytes.size() / 2);
                std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
            }
            files.Put("/files/" + name, bytes);
            entries += std::string(entries.empty() ? "" : ",") + R"({"filename":")" + name + R"(","url":")" +
                       files.Url("/files/" + name) + R"(","md5":")" + GetFileDigest(archive) + R"("})";
        }
        lists.push_back(R"({"fileList":[)" + entries + "]}");
    }
    // The login learns the file server's address from the consultation service.
    service.SetAnswer("GetIPPort",
                      TextAnswer(R"({"IPAddress":"127.0.0.1","Port":)" + std::to_string(files.Port()) + "}"));

    // This workstation's work folder holds nothing of the cases yet.
    CSystemSet& settings = CSystemSet::GetInstance();
    const std::string ownWorkPath = settings.DefaultWorkPath;
    QTemporaryDir work;
    settings.DefaultWorkPath = work.path().toStdString();
    settings.WriteIniString("System", "DefaultWorkPath", settings.DefaultWorkPath);
    const auto caseFile = [&](std::size_t c, const std::string& ending) {
        return std::filesystem::path(settings.DefaultWorkPath) / "Holter File" / appIds[c] / (appIds[c] + ending);
    };
    // The download question is answered yes; the module's questions are kept and answered no.
    ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
        boxes.push_back(request.text.toStdString() + " | " + request.caption.toStdString());
        return request.type == ui::MB_YESNO ? ui::IDYES : ui::IDOK;
    });
    std::vector<std::string> moduleQuestions;
    const VelmoraMessageBoxHook previousHook = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& request) {
        moduleQuestions.push_back(request.text.toStdString());
        return int(ui::IDNO);
    });

    Script script;
    LogIn(script, "doc", "secret");
    for (std::size_t c = 0; c < appIds.size(); ++c) {
        const std::u16string appId = platform::Utf8ToUtf16(appIds[c]);
        // The double-click on the examination's row (through the event loop: the opening may
        // run the module's windows), with the file server listing its files.
        const auto open = [&, c] {
            files.Put("/ecg/fileListServlet", lists[c]);
            QWidget* page = PageOf(0);
            Click(page, "btn_query");
            QTableWidget* list = ListOf(page);
            ASSERT_EQ(list->rowCount(), 2);
            int row = -1;
            for (int r = 0; r < list->rowCount(); ++r)
                for (int col = 0; col < list->columnCount(); ++col)
                    if (list->item(r, col) && list->item(r, col)->text() == QString::fromStdU16String(names[c]))
                        row = r;
            ASSERT_GE(row, 0);
            QTimer::singleShot(0, list, [list, row] { Q_EMIT list->doubleClicked(list->model()->index(row, 0)); });
        };
        script.Do("网络病历 opens a long-term case whose files are not here", open);
        script.Then(
            "its files downloaded",
            [&, c, appId] {
                return !CCaseTransferMgr::GetInstance().IsBusy(appId) && std::filesystem::exists(caseFile(c, ".DAT.zip"));
            },
            [&, c] {
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes.back(), "心电数据文件未下载，是否需要先下载数据？ | ");
                EXPECT_TRUE(std::filesystem::exists(caseFile(c, ".DATRst.zip")));
                EXPECT_FALSE(std::filesystem::exists(caseFile(c, ".DATRst"))) << "the results stay packed until opened";
            });
        script.Do("opening it again", open);
        if (c == 0) {
            script.Then("the module window", [] { return VisibleModuleWindow("CModules") != nullptr; }, [&] {
                // The open case: its results unpacked beside their archive, the beats they hold.
                SDiagnosisInfo open;
                CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
                EXPECT_EQ(open.Record.DataFilePath, caseFile(0, ".DAT").string());
                EXPECT_EQ(open.Record.RstFilePath, caseFile(0, ".DATRst").string());
                EXPECT_EQ(open.Record.RstOrgFilePath, caseFile(0, ".DATRstOrg").string());
                EXPECT_EQ(Bytes(caseFile(0, ".DATRst")), results);
                std::vector<int> shown;
                CHolterMapData<tagDecResult>* qrs = CHolterDataManager::GetInstance()->GetQrsRst();
                for (int i = 0; i < qrs->GetSize(); ++i) {
                    int r = 0;
                    if (qrs->GetAt(i, &r, nullptr))
                        shown.push_back(r);
                }
                EXPECT_EQ(shown, beats);
                QWidget* window = VisibleModuleWindow("CModules");
                SaveStep(window, QStringLiteral("step3-long-term-case-with-results"));
                window->close();
            });
            script.Then("back in the main window", [] { return VisibleModuleWindow("CModules") == nullptr; }, [&] {
                EXPECT_EQ(Bytes(caseFile(0, ".DATRst")), results) << "the review changed nothing";
            });
        } else {
            script.Then("the analysis dialog", [] { return VisibleModuleWindow("CDlgAnsData") != nullptr; }, [&] {
                // No results file was made from the broken archive, nor a part of one.
                std::vector<std::string> left;
                for (const auto& entry : std::filesystem::directory_iterator(caseFile(1, "").parent_path()))
                    left.push_back(entry.path().filename().string());
                std::sort(left.begin(), left.end());
                EXPECT_EQ(left, (std::vector<std::string>{appIds[1] + ".DAT", appIds[1] + ".DAT.zip",
                                                          appIds[1] + ".DATRst.zip"}));
                SDiagnosisInfo open;
                CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
                EXPECT_EQ(open.Record.DataFilePath, caseFile(1, ".DAT").string());
                EXPECT_TRUE(open.Record.RstFilePath.empty()) << open.Record.RstFilePath;
                VisibleModuleWindow("CDlgAnsData")->close();
            });
            script.Then("back in the main window", [] { return VisibleModuleWindow("CDlgAnsData") == nullptr; }, [] {});
        }
    }
    script.Do("end", [] { Main()->ExitMainWindow(); });
    const bool ran = script.Run();
    SetVelmoraMessageBoxHook(previousHook);
    settings.DefaultWorkPath = ownWorkPath;
    settings.WriteIniString("System", "DefaultWorkPath", ownWorkPath);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(moduleQuestions.empty()) << moduleQuestions.front();
    for (const std::string& box : boxes)
        EXPECT_EQ(box, "心电数据文件未下载，是否需要先下载数据？ | ");
}

#endif

// 5. The right-click menu of the list offers 导入 (310) on a row the server sent, and the main
// window answers it.
TEST_F(NetworkRoad, TheRowMenuOffersImportOnAServerCase)
{
    ASSERT_NO_FATAL_FAILURE(RegisterRestingCase());
    Script script;
    LogIn(script, "doc", "secret");
    script.Do("网络病历 lists it", [&] {
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        ASSERT_EQ(ListOf(page)->rowCount(), 1);
    });
    std::vector<std::pair<int, QString>> menu;
    script.Do("the row menu offers 导入", [&] {
        ui::SetMenuHook([&](const ui::KitMenu& shown, const QPoint&) {
            for (const ui::MenuItem& item : shown.Items())
                menu.emplace_back(item.id, item.text);
            return menu.empty() ? 0 : menu.front().first;
        });
        QTableWidget* list = ListOf(PageOf(0));
        const std::size_t before = boxes.size();
        Q_EMIT list->customContextMenuRequested(list->visualItemRect(list->item(0, 0)).center());
        ui::SetMenuHook({});
        const std::vector<std::pair<int, QString>> expected{{310, QStringLiteral("导入")}};
        EXPECT_EQ(menu, expected);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), "病历导入 | 右键菜单");
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());
}

// 1. The server address comes from the settings page: typed once under 系统设置 > 网络 in an
// offline session (where 审核 is refused with its reason), it is what the login dialog offers
// next time, and the online login needs nothing more than the user and password.
TEST_F(NetworkRoad, TheSettingsPageGivesTheServerAddressTheLoginUses)
{
    RegisterExaminations(2);
    CSystemSet& settings = CSystemSet::GetInstance();
    settings.LOGIN_SERVICE_ADDR.clear();
    settings.WriteIniString("Login", "LOGIN_SERVICE_ADDR", "");
    Script offline;
    offline.Then("login dialog", [] { return VisibleTopLevel<CLoginDlg>() != nullptr; }, [] {
        CLoginDlg* login = VisibleTopLevel<CLoginDlg>();
        login->FindChildByName<QComboBox>(QStringLiteral("combo_username"))->setEditText(QStringLiteral("doc"));
        login->FindChildByName<QLineEdit>(QStringLiteral("edit_password"))->setText(QStringLiteral("secret"));
        login->FindChildByName<QLineEdit>(QStringLiteral("edit_server_ipport"))->clear();
        login->FindChildByName<QCheckBox>(QStringLiteral("check_offline_login"))->setChecked(true);
        QTimer::singleShot(0, login, [login] {
            login->FindChildByName<QPushButton>(QStringLiteral("btn_login"))->click();
        });
    });
    offline.Then("main window", [] { return VisibleTopLevel<CMainDlg>() != nullptr; }, [] {});
    offline.Do("系统设置 > 网络: the server address", [&] {
        QWidget* page = PageOf(kNavSettings);
        ASSERT_NE(page, nullptr);
        auto* bar = ui::FindChildByName<ECGTabCtrl>(page, QStringLiteral("SysSetting_TabNav"));
        ASSERT_NE(bar, nullptr);
        constexpr int kNetworkSubPage = 2;
        bar->SetCurSel(kNetworkSubPage, true);
        QWidget* network = bar->TabAt(kNetworkSubPage)->PageWindow();
        auto* address = ui::FindChildByName<QLineEdit>(network, QStringLiteral("edt_server_addr"));
        ASSERT_NE(address, nullptr);
        EXPECT_TRUE(address->text().isEmpty());
        address->setText(QString::fromStdString(server));
        SaveStep(Main(), QStringLiteral("step1-settings-server-address"));
        Click(network, "btn_save");
        EXPECT_EQ(settings.LOGIN_SERVICE_ADDR, server);
        std::string stored;
        settings.ReadIniString("Login", "LOGIN_SERVICE_ADDR", stored);
        EXPECT_EQ(stored, server) << "written to the settings file";
    });
    offline.Do("审核 offline is refused with its reason", [&] {
        QWidget* page = PageOf(kNavDiagnosis);
        ASSERT_NE(page, nullptr);
        const std::size_t before = boxes.size();
        Click(page, "Tool_Btn_Verify");
        ASSERT_EQ(boxes.size(), before + 2) << "the question, then the refusal";
        EXPECT_EQ(boxes.back(), "脱机登录时不能审核，请联网登录后再审核 | 审核");
        SaveStep(Main(), QStringLiteral("step1-offline-audit-refused"));
    });
    offline.Do("end", [] { Main()->ExitMainWindow(); });
    const std::size_t before = service.Requests().size();
    ASSERT_TRUE(offline.Run());
    EXPECT_EQ(service.Requests().size(), before) << "nothing was asked of the server offline";

    Script online;
    online.Then("login dialog", [] { return VisibleTopLevel<CLoginDlg>() != nullptr; }, [&] {
        CLoginDlg* login = VisibleTopLevel<CLoginDlg>();
        EXPECT_EQ(login->FindChildByName<QLineEdit>(QStringLiteral("edit_server_ipport"))->text().toStdString(), server)
            << "the address of the settings page";
        login->FindChildByName<QComboBox>(QStringLiteral("combo_username"))->setEditText(QStringLiteral("doc"));
        login->FindChildByName<QLineEdit>(QStringLiteral("edit_password"))->setText(QStringLiteral("secret"));
        login->FindChildByName<QCheckBox>(QStringLiteral("check_offline_login"))->setChecked(false);
        SaveStep(login, QStringLiteral("step1-login-with-settings-address"));
        QTimer::singleShot(0, login, [login] {
            login->FindChildByName<QPushButton>(QStringLiteral("btn_login"))->click();
        });
    });
    online.Then("main window", [] { return VisibleTopLevel<CMainDlg>() != nullptr; }, [&] {
        const auto logins = Requests("ValidateUser", before);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_NE(logins[0].body.find("doc"), std::string::npos);
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        EXPECT_EQ(ListOf(page)->rowCount(), 2);
        EXPECT_EQ(Requests("GetApplicationList").back().token, "T-USER");
    });
    online.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(online.Run());
    settings.LOGIN_SERVICE_ADDR.clear();
    settings.WriteIniString("Login", "LOGIN_SERVICE_ADDR", "");
}

// 2. A blood-pressure examination opened from 网络病历 says that its module is not available,
// rather than leaving the double-click unanswered.
TEST_F(NetworkRoad, AnAbpCaseFromTheNetworkListSaysItsModuleIsNotAvailable)
{
    constexpr int kAbp = 10;
    RegisterExaminations(1, kAbp);
    Script script;
    LogIn(script, "doc", "secret");
    script.Do("网络病历 opens the ABP case", [&] {
        QWidget* page = PageOf(0);
        Click(page, "btn_query");
        QTableWidget* list = ListOf(page);
        ASSERT_EQ(list->rowCount(), 1);
        const std::size_t before = boxes.size();
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), "动态血压模块不可用 | 网络病历");
        EXPECT_EQ(Main()->CaseTabCount(), 0);
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());
}

// The favourites page hands blood-pressure packages and examinations to the long-term bridge,
// whose blood-pressure module this program does not have: the page says so and names what was
// neither imported nor exported, and reports no success.
TEST_F(NetworkRoad, TheFavouritesPageSaysItsAbpTransfersAreNotAvailable)
{
    constexpr int kAbp = 10;
    constexpr int kReported = 4;
    RegisterExaminations(1, kAbp, kReported);
    const QString package = folder.filePath(QStringLiteral("血压病历.abpback"));
    {
        std::ofstream out(package.toStdString(), std::ios::binary);
        const char mark[4] = {29, 0, 0, 0};
        out.write(mark, sizeof mark);
    }
    Script script;
    LogIn(script, "doc", "secret");
    std::size_t before = 0;
    script.Do("病历收藏 exports the checked ABP examination", [&] {
        QWidget* page = PageOf(4);
        Click(page, "btn_query");
        QTableWidget* list = ListOf(page);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 1);
        list->item(0, 0)->setCheckState(Qt::Checked);
        list->setCurrentCell(0, 1);
        before = boxes.size();
        Click(page, "btn_export");
        ASSERT_EQ(boxes.size(), before + 2);
        EXPECT_EQ(boxes[before], "导出 | 病历收藏");
        EXPECT_EQ(boxes.back(), "动态血压模块不可用，未导出：\r\n病人01\r\n操作失败 | 病历收藏");
        before = boxes.size();
        // The file dialog is modal: the click returns to the script, which chooses the package in it.
        QTimer::singleShot(0, page, [page] { Click(page, "btn_import"); });
    });
    script.Then("the file dialog of 导入", [] { return VisibleTopLevel<QFileDialog>() != nullptr; }, [&] {
        QFileDialog* chooser = VisibleTopLevel<QFileDialog>();
        chooser->selectFile(package);
        static_cast<QDialog*>(chooser)->accept();
    });
    script.Then("the answer of 导入", [&] { return boxes.size() >= before + 2; }, [&] {
        EXPECT_EQ(boxes[before], "导入 | 病历收藏");
        EXPECT_EQ(boxes.back(), "动态血压模块不可用，未导入：\r\n" + package.toStdString() + "\r\n操作失败！ | 病历收藏");
    });
    script.Do("end", [] { Main()->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());
}

}  // namespace
}  // namespace workstation
