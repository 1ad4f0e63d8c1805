// The routine ECG road through the program as it ships: the program's start-up registrations,
// an offline login, the main window with its real pages, the new-case dialog, the acquisition
// window on a box simulated on a pseudo-terminal, the network-case list and the diagnosis page
// of a case tab, offline on the local case store and online against a loopback consultation
// service. Each test clicks and types as a user and then reads what the store and the record file
// hold. Every test case runs in a process with an empty home of its own.
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/StartUp.h>

#include <CaseQuery.h>
#include <ExamFiles.h>
#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationLeadTools/FastCombine.h>
#include <WorkstationLeadTools/MapPickers.h>
#include <WorkstationLeadTools/RenameLeadsDlg.h>
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <AcqBoxSimulator.h>
#include <ArtefactPng.h>
#include <PdfRaster.h>
#include <LoopbackConsultService.h>
#include <PdfPages.h>

#include <platform/Text.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>
#include <platform/ui/Translator.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr int kBoxCom = 93;  // QUENTA_COM93 maps to the simulator's pseudo-terminal

// The pictures and prints of a run: those of the online road in a folder of their own.
QString& ArtefactsFolder()
{
    static QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    return folder;
}
const QString& Artefacts() { return ArtefactsFolder(); }

// Runs the event loop until `done` holds (true) or a generous limit has passed (false).
bool WaitFor(const std::function<bool()>& done, int limitMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QTest::qWait(10);
    }
    return true;
}

void Grab(QWidget* window, const QString& name)
{
    QDir().mkpath(Artefacts());
    QTest::qWait(300);  // texts set while a page was hidden are laid out once it shows
    artefact::SavePng(window->grab().toImage(), Artefacts() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

template <class Widget = QWidget>
Widget* Child(QWidget* root, const char* name)
{
    return root ? ui::FindChildByName<Widget>(root, QLatin1String(name)) : nullptr;
}

// Types as a user does: ASCII by keys, other characters committed by the input method, line
// breaks by Return.
void KeyIn(QWidget* widget, const QString& text)
{
    widget->setFocus();
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

void Type(QWidget* root, const char* name, const QString& text)
{
    auto* edit = Child<QLineEdit>(root, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    KeyIn(edit, text);
}

void Press(QWidget* root, const char* name)
{
    auto* button = Child<QAbstractButton>(root, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// The visible top-level window of a type, once it is up.
template <class Window>
Window* WaitForWindow()
{
    Window* found = nullptr;
    WaitFor([&found] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible()) found = window;
        }
        return found != nullptr;
    });
    return found;
}

// Clicks `name` under `root`, which opens a modal window of type Window; `inWindow` runs on it
// once it shows (and must end it).
template <class Window>
void PressIntoWindow(QWidget* root, const char* name, std::function<void(Window&)> inWindow)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        Window* window = WaitForWindow<Window>();
        ASSERT_NE(window, nullptr);
        ran = true;
        inWindow(*window);
        // A failed step leaves no window behind that would hold the run.
        if (window->isVisible()) window->done(ui::IDCANCEL);
    });
    Press(root, name);
    EXPECT_TRUE(ran) << name;
}

QString Cell(const QTableWidget* list, int row, int column)
{
    const QTableWidgetItem* item = list->item(row, column);
    return item ? item->text() : QString();
}

int RowOf(const QTableWidget* list, int column, const QString& text)
{
    for (int r = 0; r < list->rowCount(); ++r) {
        if (Cell(list, r, column) == text) return r;
    }
    return -1;
}

void DoubleClickRow(QTableWidget* list, int row)
{
    list->scrollToItem(list->item(row, 0));
    const QRect cell = list->visualItemRect(list->item(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void ClickHeader(QTableWidget* list, int column)
{
    QHeaderView* header = list->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

std::u16string Field(const char16_t* field, size_t capacity)
{
    return std::u16string(field, std::find(field, field + capacity, u'\0'));
}

// Frames of the first `seconds` of a PTB record (2000 units per millivolt) at the box's scale.
std::vector<acqbox::FrameValues> PtbFrames(const char* name, double seconds)
{
    std::vector<acqbox::FrameValues> frames;
    std::string error;
    const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / (std::string(name) + ".hea");
    EXPECT_TRUE(acqbox::FramesFromRecord(hea, seconds, &frames, &error)) << error;
    const double scale = kAcqUnitsPerMv / 2000.0;
    const auto box = [scale](int16_t& v) { v = int16_t(std::lround(std::clamp(v * scale, -32768.0, 32767.0))); };
    for (auto& f : frames) {
        std::for_each(f.leads.begin(), f.leads.end(), box);
        std::for_each(f.extra.begin(), f.extra.end(), box);
    }
    return frames;
}

// Chooses `item` in the popup menu that `button` opens on the page.
void ChooseMenuItem(QWidget* tab, const char* button, int item)
{
    const ui::MenuHook previous = ui::SetMenuHook([item](const ui::KitMenu&, const QPoint&) { return item; });
    Press(tab, button);
    ui::SetMenuHook(previous);
}

// What a page list row shows and the store holds for one appointment.
struct Appointment {
    QString name;
    QString age;
    int sex = 0;  // item of "patient_sex": 0 未知, 1 男, 2 女
};

// Each test runs twice: offline on the local case store, and online against a loopback
// consultation service that stores what the program sends (the parameter: online).
class RoutineRoad : public ::testing::TestWithParam<bool> {
protected:
    bool Online() const { return GetParam(); }

    void SetUp() override
    {
        ArtefactsFolder() = QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + (Online() ? QStringLiteral("/online") : QString());
        if (Online()) {
            service = std::make_unique<teleconsult::testing::LoopbackConsultService>();
            service->AddUser("doc", "secret",
                             R"({"UserId":7,"HospitalId":3,"DepartmentId":2,"UserName":"doc","RealName":"李明","DepartmentName":"心电室"})",
                             "T1");
            teleconsult::testing::Answer version;
            version.text = "V4.02.0020";
            service->SetAnswer("GetVersionNumber", version);
            service->EnableStore();
            server = QStringLiteral("127.0.0.1:%1").arg(service->Port());
        }
        ui::ResetQuitRequest();
        setup = std::make_unique<CProgramSetup>(qApp);
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back(request.text);
            const auto it = answers.find(request.text);
            return it != answers.end() ? it->second : ui::IDOK;
        });
        // The recording stops when the user says no more is to be recorded.
        answers[QStringLiteral("是否继续采集")] = ui::IDNO;
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook({});
        setup.reset();
        ui::ResetQuitRequest();
    }

    // Starts the program's login, logs in (offline, or online at the service) and runs `steps`
    // in the main window; the main window is ended afterwards unless the steps ended it.
    void RunProgram(const std::function<void(CMainDlg&)>& steps)
    {
        RunProgramOn(server, steps);
        // Online, the checks after a run ask the service under the session the run opened.
        if (Online()) EXPECT_EQ(CItSession::GetInstance().m_online, 1) << "the online login did not take";
    }

    // The same with a login against the consultation service at `address` (empty: offline).
    void RunProgramOn(const QString& address, const std::function<void(CMainDlg&)>& steps)
    {
        ui::ResetQuitRequest();
        CLoginDlg login;
        bool ran = false;
        QTimer::singleShot(0, qApp, [&] {
            // A later start shows the last user already: the fields are typed anew.
            QLineEdit* user = login.FindChildByName<QComboBox>("combo_username")->lineEdit();
            user->selectAll();
            QTest::keyClick(user, Qt::Key_Delete);
            QTest::keyClicks(user, address.isEmpty() ? "doctor" : "doc");
            QLineEdit* password = login.FindChildByName<QLineEdit>("edit_password");
            password->selectAll();
            QTest::keyClick(password, Qt::Key_Delete);
            QTest::keyClicks(password, "secret");
            QLineEdit* serverEdit = login.FindChildByName<QLineEdit>("edit_server_ipport");
            serverEdit->selectAll();
            QTest::keyClick(serverEdit, Qt::Key_Delete);
            QTest::keyClicks(serverEdit, address);
            login.FindChildByName<QCheckBox>("check_offline_login")->setChecked(address.isEmpty());
            QTimer::singleShot(0, qApp, [&] {
                CMainDlg* main = WaitForWindow<CMainDlg>();
                ASSERT_NE(main, nullptr);
                ran = true;
                main->resize(1400, 900);
                steps(*main);
                if (main->isVisible()) main->ExitMainWindow();
            });
            QTest::keyClick(login.FindChildByName<QLineEdit>("edit_password"), Qt::Key_Return);
        });
        login.RunModal(nullptr);
        EXPECT_TRUE(ran) << "no main window after the login";
    }

    static QWidget* ShowPage(CMainDlg& main, const QString& item, ListPage page)
    {
        EXPECT_TRUE(main.SelectNavItem(item));
        QTest::qWait(20);
        return main.TabStrip()->GetPageWindow(main.NavTabId(static_cast<int>(page)));
    }

    // "新建" on the routine-ECG page, the form typed and saved.
    static void NewAppointment(QWidget* page, const Appointment& a, const QString& grab = {})
    {
        PressIntoWindow<CNewCaseDlg>(page, "btn_new", [&](CNewCaseDlg& dialog) {
            Type(&dialog, "patient_first_name", a.name);
            Type(&dialog, "patient_age", a.age);
            if (auto* sex = dialog.FindChildByName<QComboBox>(QStringLiteral("patient_sex"))) sex->setCurrentIndex(a.sex);
            if (!grab.isEmpty()) Grab(&dialog, grab);
            Press(&dialog, "btn_save_new_case");
        });
    }

    // "检查" on the highlighted appointment: the acquisition window records 12 s of a PTB record
    // from the box as an examination of `checkType` (12, 15 or 18 leads: 0, 1, 4) and saves it;
    // returns the record file the live view wrote.
    fs::path RecordHighlighted(QWidget* page, const char* ptbRecord, const QString& grab = {}, int checkType = 0)
    {
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.Machine_Type = 0;
        settings.DefCheckType = checkType;
        *SampleTimeOfCheckType(settings, checkType) = 12;
        acqbox::Box box(kBoxCom);
        EXPECT_TRUE(box.Ready());
        box.Stream(acqbox::FrameStream(PtbFrames(ptbRecord, 30.0)), 40000);  // 1000 frames a second
        fs::path saved;
        PressIntoWindow<CSampleDlg>(page, "btn_checking", [&](CSampleDlg& window) {
            CSampleChildDlg* view = window.LiveView();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(WaitFor([view] { return view->PortOpen() && view->BlocksRead() > 50; }))
                << "the box was not found as the acquisition port";
            Press(&window, "btn_start");
            ASSERT_TRUE(WaitFor([view] { return view->RecordedSamples() >= 12000; }, 30000));
            // The recording is full: reading stops at the recording length, the traces stand still
            // and nothing is asked until the user stops.
            const int blocks = view->BlocksRead();
            const size_t asked = boxes.size();
            QTest::qWait(1500);
            EXPECT_EQ(view->RecordedSamples(), 12000);
            EXPECT_EQ(view->BlocksRead(), blocks) << "the box is still read after the recording is full";
            EXPECT_EQ(boxes.size(), asked);
            // The trend holds one rate a second, each that of the latest beat interval: a steady
            // sinus record gives steady rates, none from the detector's start-up.
            const std::vector<int> trend = view->HeartRateTrend();
            EXPECT_GE(trend.size(), 3u);  // the detector learns for its first eight seconds
            if (!trend.empty()) {
                std::vector<int> sorted = trend;
                std::sort(sorted.begin(), sorted.end());
                const int median = sorted[sorted.size() / 2];
                EXPECT_GE(median, 40);
                EXPECT_LE(median, 150);
                for (size_t i = 0; i < trend.size(); ++i)
                    EXPECT_NEAR(trend[i], median, 15) << "trend place " << i << " of " << trend.size();
                EXPECT_EQ(view->HeartRate(), trend.front());
            }
            if (!grab.isEmpty()) {
                artefact::SavePng(view->HeartRatePanelImage(), Artefacts() + QLatin1Char('/') + grab + QStringLiteral("_heart_rate.png"));
                artefact::SavePng(view->InfoPanelImage(), Artefacts() + QLatin1Char('/') + grab + QStringLiteral("_information.png"));
                Grab(&window, grab);
            }
            Press(&window, "btn_start");  // 停止
            ASSERT_TRUE(WaitFor([view] { return view->LastSaveResult() >= 0; }));
            // A full recording asks only whether to go on; it is saved without asking.
            const std::vector<QString> stopBoxes(boxes.begin() + static_cast<std::ptrdiff_t>(asked), boxes.end());
            EXPECT_EQ(stopBoxes, std::vector<QString>{QStringLiteral("是否继续采集")});
            EXPECT_EQ(view->LastSaveResult(), 0);
            saved = view->CaseRecord().FilePath;
            Press(&window, "btn_close");
        });
        return saved;
    }

    // Every examination the store holds, newest first.
    struct StoreRows {
        std::vector<ECGCheckListEx> rows;
        std::vector<tagECGPatient> patients;
    };
    static StoreRows StoredApplications()
    {
        constexpr int kPage = 50;
        tagQueryConditon all{};
        all.PageSize = kPage;
        all.CheckBeginTime.Year = 1900;
        all.CheckBeginTime.Month = 1;
        all.CheckBeginTime.Day = 1;
        all.CheckEndTime.Year = 2100;
        all.CheckEndTime.Month = 12;
        all.CheckEndTime.Day = 31;
        std::copy_n(u"AdviceTime", 10, all.OrderField);
        std::copy_n(u"DESC", 4, all.Order);
        all.CheckItem = 0xFFF;
        all.State = 0xFFF;
        StoreRows out;
        out.rows.resize(kPage);
        out.patients.resize(kPage);
        std::vector<tagDeviceSet> devices(kPage);
        std::vector<char16_t> diagnoses(size_t(kPage) * 3072);
        tagQueryResult result{};
        result.CheckLists = out.rows.data();
        result.Patients = out.patients.data();
        result.DeviceSets = devices.data();
        result.Diagnoses = diagnoses.data();
        EXPECT_EQ(CItSession::GetInstance().GetApplicationList(all, result), kRequestOk);
        out.rows.resize(size_t(std::max(result.Count, 0)));
        out.patients.resize(out.rows.size());
        return out;
    }

    // The network-case page queried; the row of a patient's name, -1 when it is not listed.
    static int NetCaseRow(CMainDlg& main, const QString& name, QTableWidget** list)
    {
        QWidget* page = ShowPage(main, QStringLiteral("网络病历"), ListPage::NetCase);
        *list = Child<QTableWidget>(page, "patient_record_list");
        if (*list == nullptr) return -1;
        Press(page, "btn_query");
        for (int r = 0; r < (*list)->rowCount(); ++r) {
            for (int c = 0; c < (*list)->columnCount(); ++c) {
                if (Cell(*list, r, c) == name) return r;
            }
        }
        return -1;
    }

    // Double-clicks a patient's row on the network-case page; returns the case tab's page
    // window (null when none opened).
    static QWidget* OpenCaseFromNetList(CMainDlg& main, const QString& name)
    {
        QTableWidget* list = nullptr;
        const int row = NetCaseRow(main, name, &list);
        EXPECT_GE(row, 0) << name.toStdString() << " is not in the network-case list";
        if (row < 0) return nullptr;
        const int tabsBefore = main.CaseTabCount();
        DoubleClickRow(list, row);
        if (!WaitFor([&] { return main.CaseTabCount() > tabsBefore; }, 5000)) return nullptr;
        ECGTabCtrl* tabs = main.TabStrip();
        QWidget* tab = tabs->GetPageWindow(tabs->TabAt(tabs->GetCurSel())->Id());
        return tab;
    }

    static void CloseCurrentTab(CMainDlg& main)
    {
        ECGTabCtrl* tabs = main.TabStrip();
        auto* button = qobject_cast<QAbstractButton*>(tabs->TabAt(tabs->GetCurSel())->CloseButton());
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // A new appointment recorded on the routine-ECG page; its application id.
    std::u16string RegisterAndRecord(CMainDlg& main, const Appointment& a, const char* ptbRecord, int checkType = 0)
    {
        QWidget* page = ShowPage(main, QStringLiteral("常规心电"), ListPage::GeneralEcg);
        auto* list = Child<QTableWidget>(page, "patient_record_list");
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return {};
        NewAppointment(page, a);
        const int row = RowOf(list, 1, a.name);
        EXPECT_GE(row, 0);
        if (row < 0) return {};
        list->selectRow(row);
        const fs::path file = RecordHighlighted(page, ptbRecord, {}, checkType);
        CItCaseRecord record;
        EXPECT_EQ(record.LoadFile(file), kCaseOk);
        return Field(record.Check.ApplicationId, 64);
    }

    // The examination the store holds under an application id.
    static bool Stored(const std::u16string& id, ECGCheckListEx& row, tagECGPatient& patient)
    {
        tagDeviceSet device{};
        return CItSession::GetInstance().GetDetailsAppInfo(id, row, patient, device) == kRequestOk;
    }

    // The record file the store lists last for an examination (empty when there is none).
    static fs::path StoredRecordFile(const std::u16string& id)
    {
        std::vector<tagFileList> files;
        std::u16string path;
        if (CItSession::GetInstance().GetFileList(id, files) != kRequestOk || files.empty() ||
            CItSession::GetInstance().GetFile(files.back().EcgRecordId, 0, files.back().FileType, id, path) != kRequestOk)
            return {};
        return fs::path(std::string(QString::fromStdU16String(path).toUtf8()));
    }

    // The conclusion the store holds for an examination; nullopt without a stored result.
    static std::optional<std::u16string> StoredConclusion(const std::u16string& id)
    {
        std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
        tagECGResult stored{};
        stored.Diagnosis = diagnosis.data();
        stored.Feature = feature.data();
        if (CItSession::GetInstance().GetResult(id, stored) != kRequestOk) return std::nullopt;
        return std::u16string(stored.Diagnosis, size_t(std::max(stored.DiagnosisLength, 0)));
    }

    std::unique_ptr<teleconsult::testing::LoopbackConsultService> service;
    QString server;  // empty offline
    std::unique_ptr<CProgramSetup> setup;
    std::vector<QString> boxes;
    std::map<QString, int> answers;
};

// 新建 stores the appointment and the list shows it at once; 修改 changes it in place; 检查 opens
// the acquisition window on it, and the saved recording carries the typed patient.
TEST_P(RoutineRoad, NewAppointmentIsStoredListedChangedAndRecordedWithItsPatient)
{
    std::u16string id;
    fs::path file;
    RunProgram([&](CMainDlg& main) {
        QWidget* page = ShowPage(main, QStringLiteral("常规心电"), ListPage::GeneralEcg);
        ASSERT_NE(page, nullptr);
        auto* list = Child<QTableWidget>(page, "patient_record_list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 0);

        NewAppointment(page, {QStringLiteral("Zhang"), QStringLiteral("56"), 1}, QStringLiteral("01_new_case_form"));
        // At once, without "查询": one row, the new patient, highlighted.
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(Cell(list, 0, 1), QStringLiteral("Zhang"));
        EXPECT_TRUE(Cell(list, 0, 2).startsWith(QStringLiteral("56"))) << Cell(list, 0, 2).toStdString();
        ASSERT_FALSE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->selectedItems().first()->row(), 0);
        Grab(&main, QStringLiteral("02_routine_list_after_new"));

        // The store holds patient and application (online: the service holds them).
        if (Online()) EXPECT_EQ(service->StoredExaminations(), 1u);
        const StoreRows stored = StoredApplications();
        ASSERT_EQ(stored.rows.size(), 1u);
        id = Field(stored.rows[0].ApplicationId, 64);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(Field(stored.patients[0].FirstName, 32), u"Zhang");
        EXPECT_EQ(stored.patients[0].Sex, 1);
        EXPECT_NEAR(double(stored.patients[0].Age) / 365.25, 56.0, 0.1);

        // 修改: the age and the ward change, in the store and in the same row.
        list->selectRow(0);
        PressIntoWindow<CNewCaseDlg>(page, "btn_modify", [&](CNewCaseDlg& dialog) {
            EXPECT_EQ(dialog.FindChildByName<QLineEdit>(QStringLiteral("patient_first_name"))->text(), QStringLiteral("Zhang"));
            Type(&dialog, "patient_age", QStringLiteral("57"));
            if (auto* units = dialog.FindChildByName<QComboBox>(QStringLiteral("patient_age_type"))) units->setCurrentIndex(0);
            Type(&dialog, "ward", QStringLiteral("三病区"));
            Press(&dialog, "btn_save_new_case");
        });
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_TRUE(Cell(list, 0, 2).startsWith(QStringLiteral("57"))) << Cell(list, 0, 2).toStdString();
        ECGCheckListEx row{};
        tagECGPatient patient{};
        ASSERT_TRUE(Stored(id, row, patient));
        EXPECT_NEAR(double(patient.Age) / 365.25, 57.0, 0.1);
        EXPECT_EQ(Field(row.Ward, 32), u"三病区");
        EXPECT_EQ(Field(patient.FirstName, 32), u"Zhang");

        // 检查 on the highlighted row: the recording is the appointment's.
        ASSERT_FALSE(list->selectedItems().isEmpty());
        file = RecordHighlighted(page, "s0010_re", QStringLiteral("03_acquisition_recording"));
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(Stored(id, row, patient));
        EXPECT_EQ(row.State, 1u);  // collected
        std::vector<tagFileList> files;
        ASSERT_EQ(CItSession::GetInstance().GetFileList(id, files), kRequestOk);
        EXPECT_EQ(files.size(), 1u);
        ASSERT_EQ(list->rowCount(), 1);  // still one examination: the recording is the appointment's
        Grab(&main, QStringLiteral("04_routine_list_after_recording"));
    });
    // The record file carries the patient typed into the form.
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(file), kCaseOk);
    EXPECT_EQ(Field(record.Patient.FirstName, 32), u"Zhang");
    EXPECT_EQ(record.Patient.Sex, 1);
    EXPECT_NEAR(double(record.Patient.Age) / 365.25, 57.0, 0.1);
    EXPECT_EQ(Field(record.Check.ApplicationId, 64), id);
    EXPECT_EQ(record.Wave.SampleCount, 12000);
    EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), QStringLiteral("是否继续采集")) != boxes.end());
}


// A conclusion typed on the diagnosis page and saved ("保存结论") is there when the case is
// opened again, in the same run and after the program was started anew; the store keeps it.
TEST_P(RoutineRoad, SavedConclusionSurvivesReopeningAndARestart)
{
    const QString conclusion = QStringLiteral("窦性心律\n完全性右束支传导阻滞");
    std::u16string id;
    RunProgram([&](CMainDlg& main) {
        id = RegisterAndRecord(main, {QStringLiteral("Li"), QStringLiteral("64"), 2}, "s0010_re");
        ASSERT_FALSE(id.empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Li"));
        ASSERT_NE(tab, nullptr) << "no case tab";
        ASSERT_NE(Child(tab, "page_diagnose"), nullptr);
        EXPECT_EQ(Child<QLineEdit>(tab, "edit_name")->text().trimmed(), QStringLiteral("Li"));
        auto* result = Child<QPlainTextEdit>(tab, "edit_text_result");
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->toPlainText().isEmpty());
        KeyIn(result, conclusion);
        EXPECT_EQ(result->toPlainText(), conclusion);
        boxes.clear();
        Press(tab, "Tool_Btn_Sava");
        EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), QStringLiteral("保存结论")) != boxes.end());
        Grab(&main, QStringLiteral("05_conclusion_saved"));
        CloseCurrentTab(main);
        EXPECT_EQ(main.CaseTabCount(), 0);

        QWidget* again = OpenCaseFromNetList(main, QStringLiteral("Li"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Child<QPlainTextEdit>(again, "edit_text_result")->toPlainText(), conclusion);
        Grab(&main, QStringLiteral("06_case_reopened"));
    });
    // The store holds the conclusion.
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
    tagECGResult stored{};
    stored.Diagnosis = diagnosis.data();
    stored.Feature = feature.data();
    ASSERT_EQ(CItSession::GetInstance().GetResult(id, stored), kRequestOk);
    EXPECT_EQ(std::u16string(stored.Diagnosis, size_t(std::max(stored.DiagnosisLength, 0))),
              u"窦性心律\r\n完全性右束支传导阻滞");
    // The report doctor is the logged-in user, not a folder: offline the store holds the name;
    // online the result goes to the service under the user's id, and the server names the
    // report doctor by it.
    if (Online()) {
        int saves = 0;
        for (const auto& request : service->Requests()) {
            if (request.operation != "SaveResult") continue;
            ++saves;
            EXPECT_NE(request.body.find("reportDoctorId>7<"), std::string::npos) << request.body;
            EXPECT_EQ(request.token, "T1");
        }
        EXPECT_GE(saves, 1);
    } else {
        ECGCheckListEx row{};
        tagECGPatient patient{};
        ASSERT_TRUE(Stored(id, row, patient));
        EXPECT_EQ(Field(row.ReportDoctor, 32), CLoginUser::GetInstance().m_user.RealName);
        EXPECT_FALSE(Field(row.ReportDoctor, 32).empty());
    }

    // The program started anew: login, list, open.
    RunProgram([&](CMainDlg& main) {
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Li"));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText(), conclusion);
        Grab(&main, QStringLiteral("07_case_after_restart"));
    });
}

// After a header sort, the fast-case page's double click opens the examination of the row the
// user sees, and the appointment page's step text names the patient of the highlighted row.
TEST_P(RoutineRoad, AfterAHeaderSortRowsActOnTheirOwnExamination)
{
    RunProgram([&](CMainDlg& main) {
        ASSERT_FALSE(RegisterAndRecord(main, {QStringLiteral("Adams"), QStringLiteral("40"), 1}, "s0010_re").empty());
        ASSERT_FALSE(RegisterAndRecord(main, {QStringLiteral("Young"), QStringLiteral("70"), 2}, "s0010_re").empty());

        // 快速病历: newest first (Young, Adams); sorted by name, Adams comes first.
        QWidget* fast = ShowPage(main, QStringLiteral("快速病历"), ListPage::FastCase);
        ASSERT_NE(fast, nullptr);
        Press(fast, "btn_query");
        auto* list = Child<QTableWidget>(fast, "patient_record_list");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(Cell(list, 0, 1), QStringLiteral("Young"));
        ClickHeader(list, 1);
        if (Cell(list, 0, 1) != QStringLiteral("Adams")) ClickHeader(list, 1);  // the other order first
        ASSERT_EQ(Cell(list, 0, 1), QStringLiteral("Adams"));
        DoubleClickRow(list, 0);
        auto* name = Child<QLabel>(fast, "txt_patient_name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Adams"));
        Grab(&main, QStringLiteral("08_fast_case_sorted_open"));

        // 预约关联: the step text of the highlighted row after a sort.
        QWidget* appointments = ShowPage(main, QStringLiteral("预约关联"), ListPage::AppointmentCorrelative);
        ASSERT_NE(appointments, nullptr);
        Press(appointments, "btn_query_1");
        auto* rows = Child<QTableWidget>(appointments, "appointment_correlative_listctrl1");
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->rowCount(), 2);
        int nameColumn = -1;
        for (int c = 0; c < rows->columnCount(); ++c) {
            if (Cell(rows, 0, c) == QStringLiteral("Young") || Cell(rows, 0, c) == QStringLiteral("Adams")) nameColumn = c;
        }
        ASSERT_GE(nameColumn, 0);
        const QString firstBefore = Cell(rows, 0, nameColumn);
        ClickHeader(rows, nameColumn);
        if (Cell(rows, 0, nameColumn) == firstBefore) ClickHeader(rows, nameColumn);
        const QString first = Cell(rows, 0, nameColumn);
        ASSERT_NE(first, firstBefore);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0, nameColumn)).center());
        auto* step = Child<QLabel>(appointments, "txt_appointment_info");
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(step->text().startsWith(first)) << step->text().toStdString();
        Grab(&main, QStringLiteral("09_appointments_sorted_step"));
    });
}

// Esc never ends the program; × asks when a conclusion is unsaved, and "No" keeps the window
// and the text; the diagnosis page's save with no case loaded claims nothing.
TEST_P(RoutineRoad, EscAndCloseNeverLoseAnUnsavedConclusion)
{
    RunProgram([&](CMainDlg& main) {
        // The save without a case.
        ASSERT_TRUE(main.SelectNavItem(QStringLiteral("诊断分析")));
        QWidget* diagnosis = main.TabStrip()->GetPageWindow(main.NavTabId(kNavDiagnosis));
        ASSERT_NE(diagnosis, nullptr);
        boxes.clear();
        Press(diagnosis, "Tool_Btn_Sava");
        EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();

        // Esc on the main window.
        main.activateWindow();
        main.setFocus();
        QTest::keyClick(&main, Qt::Key_Escape);
        QTest::keyClick(main.TabStrip(), Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(ui::QuitRequested());

        ASSERT_FALSE(RegisterAndRecord(main, {QStringLiteral("Wang"), QStringLiteral("50"), 1}, "s0010_re").empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Wang"));
        ASSERT_NE(tab, nullptr);
        auto* result = Child<QPlainTextEdit>(tab, "edit_text_result");
        ASSERT_NE(result, nullptr);
        // Nothing changed yet: × would not ask. A typed conclusion makes it ask.
        EXPECT_FALSE(main.HasUnsavedCase());
        KeyIn(result, QStringLiteral("左心室肥大"));
        EXPECT_TRUE(main.HasUnsavedCase());
        QTest::keyClick(result, Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_TRUE(main.isVisible());

        const QString question = QStringLiteral("病历的诊断结论尚未保存，是否退出？");
        answers[question] = ui::IDNO;
        boxes.clear();
        Press(&main, "btn_close");
        EXPECT_EQ(boxes, std::vector<QString>{question});
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(ui::QuitRequested());
        EXPECT_EQ(result->toPlainText(), QStringLiteral("左心室肥大"));
        // The window's own close (the window manager's ×) asks the same.
        boxes.clear();
        main.close();
        EXPECT_EQ(boxes, std::vector<QString>{question});
        EXPECT_FALSE(ui::QuitRequested());
        // 重新登录 ends the window too: the same question, and "No" keeps the window and the text.
        boxes.clear();
        Press(&main, "menu_login");
        EXPECT_EQ(boxes, std::vector<QString>{question});
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(ui::QuitRequested());
        EXPECT_EQ(result->toPlainText(), QStringLiteral("左心室肥大"));

        // The case tab's × asks too; "No" keeps the tab with its text.
        const QString tabQuestion = QStringLiteral("病历的诊断结论尚未保存，是否关闭？");
        answers[tabQuestion] = ui::IDNO;
        boxes.clear();
        const int tabs = main.TabStrip()->TabCount();
        CloseCurrentTab(main);
        QTest::qWait(50);
        EXPECT_EQ(boxes, std::vector<QString>{tabQuestion});
        EXPECT_EQ(main.TabStrip()->TabCount(), tabs);
        EXPECT_EQ(main.CaseTabCount(), 1);
        EXPECT_EQ(result->toPlainText(), QStringLiteral("左心室肥大"));

        // Saved, the window closes without a question.
        Press(tab, "Tool_Btn_Sava");
        EXPECT_FALSE(main.HasUnsavedCase());
        boxes.clear();
        Press(&main, "btn_close");
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(ui::QuitRequested());
    });
}

// The additional-lead rename ("附加导联") is saved with the case: reopened, and after the program
// started anew, the chest channels carry the names chosen, read from the record file.
TEST_P(RoutineRoad, RenamedChestLeadsSurviveReopeningAndARestart)
{
    // Stepping through the presets with the keyboard applies each in turn: the right chest
    // (V1-V3 as V3R-V5R) and then the posterior wall (V4-V6 as V7-V9) stay chosen.
    const std::vector<std::u16string> renamed = {u"V3R", u"V4R", u"V5R", u"V7", u"V8", u"V9"};
    const QString conclusion = QStringLiteral("后壁导联未见异常");
    std::u16string id;
    // The examination's record file carries a beat list, as a record analysed by an
    // electrocardiograph or another workstation does.
    std::vector<int16_t> beats;
    for (int16_t at = 400; at < 12000; at += 830) beats.push_back(at);
    RunProgram([&](CMainDlg& main) {
        id = RegisterAndRecord(main, {QStringLiteral("Chen"), QStringLiteral("45"), 1}, "s0010_re");
        ASSERT_FALSE(id.empty());
        {
            const fs::path file = StoredRecordFile(id);
            CItCaseRecord record;
            ASSERT_EQ(record.LoadFile(file), kCaseOk);
            record.BeatList = beats;
            ASSERT_EQ(record.SaveFile(file), kCaseOk);
            // Online the file the case opens with is the service's: the copy goes back there.
            if (Online())
                ASSERT_EQ(CItSession::GetInstance().UpdateFile(id, int(record.Header.RecordType),
                                                               QString::fromStdString(file.string()).toStdU16String()),
                          kRequestOk);
        }
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Chen"));
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames,
                  (std::vector<std::u16string>{u"V1", u"V2", u"V3", u"V4", u"V5", u"V6"}));
        EXPECT_TRUE(Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText().isEmpty());
        // A rename confirmed before any conclusion was saved stores no conclusion: the beat list
        // of the file is not one.
        EXPECT_EQ(StoredConclusion(id), std::nullopt);
        PressIntoWindow<CQorDlg_NR_RegECG_ReName>(tab, "AdditionalLead", [&](CQorDlg_NR_RegECG_ReName& dialog) {
            ASSERT_NE(dialog.Button(1), nullptr);
            dialog.Button(1)->click();
        });
        EXPECT_EQ(StoredConclusion(id).value_or(u"(none)"), u"");
        // A conclusion saved first: the rename's own save must keep it.
        KeyIn(Child<QPlainTextEdit>(tab, "edit_text_result"), conclusion);
        Press(tab, "Tool_Btn_Sava");
        // Down to the fourth preset (posterior wall: V4-V7, V5-V8, V6-V9).
        PressIntoWindow<CQorDlg_NR_RegECG_ReName>(tab, "AdditionalLead", [&](CQorDlg_NR_RegECG_ReName& dialog) {
            QComboBox* presets = dialog.PresetBox();
            ASSERT_NE(presets, nullptr);
            presets->setFocus();
            for (int i = 0; i < 3; ++i) QTest::keyClick(presets, Qt::Key_Down);
            EXPECT_EQ(dialog.CurrentPreset(), 3);
            for (int i = 0; i < 6; ++i) {
                ASSERT_NE(dialog.ChannelBox(i), nullptr);
                EXPECT_EQ(dialog.ChannelBox(i)->currentText().toStdU16String(), renamed[size_t(i)]) << i;
            }
            Grab(&dialog, QStringLiteral("10_rename_dialog"));
            ASSERT_NE(dialog.Button(1), nullptr);
            dialog.Button(1)->click();
        });
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        CloseCurrentTab(main);
        QWidget* again = OpenCaseFromNetList(main, QStringLiteral("Chen"));
        ASSERT_NE(again, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        EXPECT_EQ(Child<QPlainTextEdit>(again, "edit_text_result")->toPlainText(), conclusion);
        Grab(&main, QStringLiteral("11_renamed_leads_reopened"));
    });
    // The store still holds the conclusion saved before the rename.
    EXPECT_EQ(StoredConclusion(id), conclusion.toStdU16String());
    // The record file the examination lists carries the codes, and still its beat list.
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(StoredRecordFile(id)), kCaseOk);
    EXPECT_EQ(std::vector<int>(std::begin(record.ChestLeadCodes), std::end(record.ChestLeadCodes)),
              (std::vector<int>{15, 16, 17, 12, 13, 14}));
    EXPECT_EQ(record.BeatList, beats);

    // After the restart: the names are there; another rename is confirmed, and 还原 brings the
    // names before it back. What 还原 chose is saved with the case as a rename is: the case
    // opened again shows it, its record file carries its codes and the conclusion stays.
    std::vector<std::u16string> other;
    RunProgram([&](CMainDlg& main) {
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Chen"));
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        EXPECT_EQ(Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText(), conclusion);
        PressIntoWindow<CQorDlg_NR_RegECG_ReName>(tab, "AdditionalLead", [&](CQorDlg_NR_RegECG_ReName& dialog) {
            // The first two chest channels back to their own names (each box's first entry).
            for (int i = 0; i < 2; ++i) {
                ASSERT_NE(dialog.ChannelBox(i), nullptr);
                dialog.ChannelBox(i)->setFocus();
                QTest::keyClick(dialog.ChannelBox(i), Qt::Key_Home);
            }
            for (int i = 0; i < 6; ++i) other.push_back(dialog.ChannelBox(i)->currentText().toStdU16String());
            dialog.Button(1)->click();
        });
        ASSERT_EQ(other, (std::vector<std::u16string>{u"V1", u"V2", u"V5R", u"V7", u"V8", u"V9"}));
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, other);
        PressIntoWindow<CQorDlg_NR_RegECG_ReName>(tab, "AdditionalLead", [&](CQorDlg_NR_RegECG_ReName& dialog) {
            ASSERT_NE(dialog.Button(3), nullptr);
            EXPECT_EQ(dialog.Button(3)->text(), ui::Translate(QStringLiteral("还原")));
            dialog.Button(3)->click();
        });
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        CloseCurrentTab(main);
        QWidget* again = OpenCaseFromNetList(main, QStringLiteral("Chen"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        EXPECT_EQ(Child<QPlainTextEdit>(again, "edit_text_result")->toPlainText(), conclusion);
    });
    ASSERT_EQ(record.LoadFile(StoredRecordFile(id)), kCaseOk);
    EXPECT_EQ(std::vector<int>(std::begin(record.ChestLeadCodes), std::end(record.ChestLeadCodes)),
              (std::vector<int>{15, 16, 17, 12, 13, 14}));
    EXPECT_EQ(StoredConclusion(id), conclusion.toStdU16String());
}

// Runs an outside tool; its exit code (-1 when it did not run) and its output.
int RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return -1;
    if (output != nullptr) *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The first page of a PDF drawn by pdftoppm at `dpi`, kept as <stem>.png; pdftoppm's exit code.
int KeepPdfPage(const QString& pdf, int dpi, const QString& stem)
{
    int code = -1;
    artefact::PdfPageRaster(pdf, {QStringLiteral("-r"), QString::number(dpi)}, stem, &code);
    return code;
}

// The words of a PDF page with their positions in points (pdftotext -bbox).
struct PdfWord {
    QString text;
    double x = 0, y = 0;
};
std::vector<PdfWord> PdfWords(const QString& pdf)
{
    QString html;
    EXPECT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &html), 0) << html.toStdString();
    std::vector<PdfWord> words;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        const int start = line.indexOf(QStringLiteral("<word "));
        if (start < 0) continue;
        const auto attribute = [&line](const char* name) {
            const QString key = QLatin1String(name) + QStringLiteral("=\"");
            const int at = line.indexOf(key);
            return at < 0 ? 0.0 : line.mid(at + key.size(), line.indexOf(QLatin1Char('"'), at + key.size()) - at - key.size()).toDouble();
        };
        const int open = line.indexOf(QLatin1Char('>'), start);
        const int close = line.indexOf(QStringLiteral("</word>"), open);
        if (open < 0 || close < 0) continue;
        words.push_back({line.mid(open + 1, close - open - 1), attribute("xMin"), attribute("yMin")});
    }
    return words;
}

// The words that are exactly `text`, top to bottom.
std::vector<PdfWord> WordsOf(const std::vector<PdfWord>& words, const QString& text)
{
    std::vector<PdfWord> found;
    std::copy_if(words.begin(), words.end(), std::back_inserter(found), [&text](const PdfWord& w) { return w.text == text; });
    return found;
}

// A printed examination of more than twelve leads: who, which check type, how many extra leads,
// the picture's name; what the print showed.
struct ManyLeads {
    QString patient;
    int checkType = 0;
    int extra = 0;
    QString png;
    mutable QStringList leads;  // the record's lead names, standard first
    mutable std::vector<PdfWord> words;
};

// Each lead of the printed page has its label (the rhythm strip repeats one lead's), and its trace
// in a row of its own: the picture (100 dpi) has trace ink right of every label at the label's
// height, and between two labels one above the other a line without ink across the column (where
// the traces of neighbouring rows would cross if they ran into each other).
void CheckLeadRows(const ManyLeads& many)
{
    SCOPED_TRACE(many.png.toStdString());
    const QImage page(Artefacts() + QLatin1Char('/') + many.png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const double scale = 100.0 / 72.0;  // points to pixels
    std::vector<PdfWord> labels;
    for (const QString& lead : many.leads) {
        const auto found = WordsOf(many.words, lead);
        EXPECT_GE(found.size(), 1u) << lead.toStdString() << " is not printed";
        EXPECT_LE(found.size(), 2u) << lead.toStdString();
        if (!found.empty()) labels.push_back(found.front());
    }
    ASSERT_EQ(labels.size(), size_t(many.leads.size()));
    const auto dark = [&page](int x, int y) {
        const QColor c = page.pixelColor(std::clamp(x, 0, page.width() - 1), std::clamp(y, 0, page.height() - 1));
        return c.red() < 90 && c.green() < 90 && c.blue() < 90;
    };
    for (const PdfWord& label : labels) {
        const int y = int(label.y * scale);
        const int left = int(label.x * scale) + 20;
        int ink = 0;
        for (int x = left; x < left + 200; ++x)
            for (int dy = -30; dy <= 30; ++dy) ink += dark(x, y + dy) ? 1 : 0;
        EXPECT_GT(ink, 150) << "no trace beside " << label.text.toStdString();
    }
    int pairs = 0;
    for (const PdfWord& upper : labels) {
        // The label straight below in the same column, and the column's width.
        const PdfWord* lower = nullptr;
        double right = page.width() / scale;
        for (const PdfWord& other : labels) {
            if (std::abs(other.x - upper.x) < 20 && other.y > upper.y + 5 && (lower == nullptr || other.y < lower->y))
                lower = &other;
            if (other.x > upper.x + 20) right = std::min(right, other.x);
        }
        if (lower == nullptr) continue;
        ++pairs;
        const int from = int(upper.x * scale) + 30, to = int(right * scale) - 5;
        bool apart = false;
        for (int y = int(upper.y * scale) + 15; y < int(lower->y * scale) && !apart; ++y) {
            int crossing = 0;
            for (int x = from; x < to; ++x) crossing += dark(x, y) ? 1 : 0;
            apart = crossing == 0;
        }
        EXPECT_TRUE(apart) << "the traces of " << upper.text.toStdString() << " and " << lower->text.toStdString()
                           << " run into each other";
    }
    EXPECT_GE(pairs, many.leads.size() / 2);
}

// 打印 → 直接打印 on a case tab with the PDF printer that stands in for the default printer: the
// printed words, and the page as a picture of 100 dpi under `png` in the artefacts.
std::vector<PdfWord> PrintDirectly(QWidget* tab, const QString& png)
{
    QDir().mkpath(Artefacts());
    const QString pdf = Artefacts() + QLatin1Char('/') + png + QStringLiteral(".pdf");
    QFile::remove(pdf);
    const QByteArray savedPrinter = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    ChooseMenuItem(tab, "Tool_Btn_Print", 420);
    qputenv("QUENTA_PRINTER_PDF", savedPrinter);
    EXPECT_TRUE(QFile::exists(pdf)) << "nothing printed";
    if (!QFile::exists(pdf)) return {};
    EXPECT_EQ(KeepPdfPage(pdf, 100, Artefacts() + QLatin1Char('/') + png), 0);
    return PdfWords(pdf);
}

// 快速15导 on a case with a second map: the map strip's "+" picks the patient's other examination
// in the map picker, the fast 15-lead combination shows its renamed chest leads as leads 13-15
// (names kept when the view is drawn again), and the renamed map keeps its new chest-lead codes
// in its own examination: there when that examination is opened again and after a restart, with
// its conclusion untouched. 快速18导 then shows all eighteen leads and renames the other map the
// same way.
TEST_P(RoutineRoad, FastFifteenAndEighteenKeepTheRenamedMapsAcrossReopeningAndARestart)
{
    const QString secondConclusion = QStringLiteral("窦性心律 右胸导联未见异常");
    // Preset 4: V1 and V2 exchanged, V3-V6 as V3R-V6R.
    const std::vector<std::u16string> renamed = {u"V2", u"V1", u"V3R", u"V4R", u"V5R", u"V6R"};
    // 快速18导's first preset keeps the shown map and renames the second: V4R-V6R, V7-V9.
    const std::vector<std::u16string> fast18 = {u"V4R", u"V5R", u"V6R", u"V7", u"V8", u"V9"};
    std::u16string firstId, secondId;
    // The map strip's "+" on a case tab: the picker lists the examinations, a double click on the
    // patient's adds that map.
    const auto addMap = [](QWidget* tab, const QString& patient, const QString& grab) {
        const QList<ECGTabCtrl*> strips = tab->findChildren<ECGTabCtrl*>();
        ASSERT_EQ(strips.size(), 1);
        ECGTabCtrl* maps = strips.front();
        ASSERT_EQ(maps->TabCount(), 1);
        bool picked = false;
        QTimer::singleShot(0, qApp, [&] {
            CSelectMapDlg* picker = WaitForWindow<CSelectMapDlg>();
            ASSERT_NE(picker, nullptr);
            Press(picker, "SelectMapQueryBtn");
            QTableWidget* list = picker->List();
            ASSERT_NE(list, nullptr);
            const int row = RowOf(list, 1, patient);
            ASSERT_GE(row, 0) << patient.toStdString() << " is not in the map picker";
            if (!grab.isEmpty()) Grab(picker, grab);
            picked = true;
            DoubleClickRow(list, row);
            if (picker->isVisible()) picker->done(ui::IDCANCEL);
        });
        ASSERT_NE(maps->NewTabButton(), nullptr);
        QTest::mouseClick(maps->NewTabButton(), Qt::LeftButton);
        ASSERT_TRUE(picked);
        ASSERT_TRUE(WaitFor([maps] { return maps->TabCount() == 2; }, 5000));
    };
    RunProgram([&](CMainDlg& main) {
        firstId = RegisterAndRecord(main, {QStringLiteral("Gao"), QStringLiteral("48"), 1}, "s0010_re");
        ASSERT_FALSE(firstId.empty());
        secondId = RegisterAndRecord(main, {QStringLiteral("Hu"), QStringLiteral("52"), 2}, "s0010_re");
        ASSERT_FALSE(secondId.empty());
        // The second examination has a conclusion of its own.
        QWidget* second = OpenCaseFromNetList(main, QStringLiteral("Hu"));
        ASSERT_NE(second, nullptr);
        KeyIn(Child<QPlainTextEdit>(second, "edit_text_result"), secondConclusion);
        Press(second, "Tool_Btn_Sava");
        CloseCurrentTab(main);

        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Gao"));
        ASSERT_NE(tab, nullptr);
        addMap(tab, QStringLiteral("Hu"), QStringLiteral("19_map_picker"));
        if (HasFatalFailure()) return;

        // 快速15导 with the fourth preset.
        bool chosen = false;
        QTimer::singleShot(0, qApp, [&] {
            CCombineLeadFast15* dialog = WaitForWindow<CCombineLeadFast15>();
            ASSERT_NE(dialog, nullptr);
            Press(dialog, "Fast15RenameBatch4");
            Grab(dialog, QStringLiteral("20_fast15_dialog"));
            chosen = true;
            Press(dialog, "CombineLeadFast15OkBtn");
        });
        Press(tab, "CombineLeadFast15");
        ASSERT_TRUE(chosen);
        CEcgWavePanel* panel = CDlgDrawWava::Instance().Panel();
        ASSERT_NE(panel, nullptr);
        const auto extraNames = [](CEcgWavePanel* shown, int last = 15) {
            std::vector<std::u16string> names;
            for (int i = 12; i < last; ++i) names.push_back(Field(shown->Cells[size_t(i)].Name, 32));
            return names;
        };
        const std::vector<std::u16string> extra(renamed.begin(), renamed.begin() + 3);
        EXPECT_EQ(extraNames(panel), extra);
        Grab(&main, QStringLiteral("21_fast15_combined"));
        // Drawn again at another speed and another gain: the names stay.
        ChooseMenuItem(tab, "Tool_Btn_WavaSpeed", 458);
        EXPECT_EQ(extraNames(panel), extra);
        ChooseMenuItem(tab, "Tool_Btn_WavaGain", 463);
        EXPECT_EQ(extraNames(panel), extra);
        // At 20 mm/mV the fifteen rows do not fit the view at their traces' heights: they stand
        // evenly spaced, one below the other, each tall enough for its label.
        {
            ASSERT_FLOAT_EQ(panel->Gain, 20.0f);
            std::vector<float> baselines;
            for (int i = 0; i < 15; ++i) baselines.push_back(panel->Cells[size_t(i)].Baseline);
            EXPECT_TRUE(std::is_sorted(baselines.begin(), baselines.end()));
            std::vector<float> steps;
            for (size_t i = 1; i < baselines.size(); ++i) steps.push_back(baselines[i] - baselines[i - 1]);
            const auto [fewest, most] = std::minmax_element(steps.begin(), steps.end());
            EXPECT_LE(*most - *fewest, 1.5f) << "rows from " << *fewest << " to " << *most << " px apart";
            EXPECT_GE(*fewest, 14.0f) << "a row too low for its label";
            EXPECT_GE(panel->Cells[0].Top, 0.0f);
            EXPECT_LE(panel->Cells[14].Bottom, float(panel->WaveRect().height()) + 1.0f);
        }
        Grab(&main, QStringLiteral("22_fast15_redrawn"));
        // Printed while the combination is shown: the fifteen leads in the fifteen-lead print
        // layout (3×5+1, as the lead set's print menu first offers it), not in one column: I, aVR,
        // V1, V4 and lead 13 side by side, leads 13-15 in the fifth column, lead I again as the
        // strip below, each lead in a row of its own with its name.
        {
            ManyLeads printed{QStringLiteral("Gao"), 0, 3, QStringLiteral("26_printed_fast15"), {}, {}};
            printed.words = PrintDirectly(tab, printed.png);
            if (HasFatalFailure()) return;
            for (const char* lead : {"I", "II", "III", "aVR", "aVL", "aVF", "V3", "V4", "V5", "V6"})
                printed.leads.push_back(QLatin1String(lead));
            printed.leads.push_back(QStringLiteral("V3R"));
            CheckLeadRows(printed);
            const auto at = [&printed](const char* lead) {
                const auto found = WordsOf(printed.words, QString::fromUtf8(lead));
                return found.empty() ? PdfWord{QString(), -1000.0, -1000.0} : found.front();
            };
            EXPECT_NEAR(at("aVR").y, at("I").y, 3.0);
            EXPECT_NEAR(at("V4").y, at("I").y, 3.0);
            EXPECT_NEAR(at("V3R").y, at("III").y, 3.0) << "lead 15 is not in the third row";
            EXPECT_GT(at("V3R").x, at("V4").x + 20.0) << "leads 13-15 are not in a column of their own";
            EXPECT_EQ(WordsOf(printed.words, QStringLiteral("I")).size(), 2u) << "the lead and its rhythm strip";
            EXPECT_EQ(WordsOf(printed.words, QStringLiteral("V1")).size(), 2u);  // leads 8 and 14
            QString text;
            for (const PdfWord& w : printed.words) text += w.text + QLatin1Char(' ');
            EXPECT_TRUE(text.contains(QStringLiteral("Gao"))) << text.toStdString();
        }
        CloseCurrentTab(main);

        // Hu's examination opened again: the renamed chest leads and its own conclusion.
        QWidget* again = OpenCaseFromNetList(main, QStringLiteral("Hu"));
        ASSERT_NE(again, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        EXPECT_EQ(Child<QPlainTextEdit>(again, "edit_text_result")->toPlainText(), secondConclusion);

        // 快速18导 on Hu's case with Gao's map beside it, first preset: Hu's map as it is, Gao's
        // renamed as leads 13-18 of the combination; Gao's examination keeps the new codes and,
        // never concluded, still no conclusion.
        addMap(again, QStringLiteral("Gao"), {});
        if (HasFatalFailure()) return;
        chosen = false;
        QTimer::singleShot(0, qApp, [&] {
            CCombineLeadFast18* dialog = WaitForWindow<CCombineLeadFast18>();
            ASSERT_NE(dialog, nullptr);
            Press(dialog, "Fast18RenameBatch1");
            Grab(dialog, QStringLiteral("24_fast18_dialog"));
            chosen = true;
            Press(dialog, "CombineLeadFast18OkBtn");
        });
        Press(again, "CombineLeadFast18");
        ASSERT_TRUE(chosen);
        CEcgWavePanel* combined = CDlgDrawWava::Instance().Panel();
        ASSERT_NE(combined, nullptr);
        EXPECT_EQ(extraNames(combined, 18), fast18);
        EXPECT_EQ(LayoutCells(combined->LayoutWordValue) + LayoutRhythm(combined->LayoutWordValue), 18)
            << "leads 13-18 are not drawn";
        Grab(&main, QStringLiteral("25_fast18_combined"));
        // Printed, the eighteen leads take the eighteen-lead print layout (3×6+1): the limb leads,
        // the chest leads and leads 13-18 each a column, each lead in a row of its own.
        {
            ManyLeads printed{QStringLiteral("Hu"), 0, 6, QStringLiteral("27_printed_fast18"), {}, {}};
            printed.words = PrintDirectly(again, printed.png);
            if (HasFatalFailure()) return;
            for (int lead = 0; lead < 12; ++lead) printed.leads.push_back(QString::fromStdString(GetLeadName(lead)));
            for (const std::u16string& name : fast18) printed.leads.push_back(QString::fromStdU16String(name));
            CheckLeadRows(printed);
            const auto y = [&printed](const QString& lead) {
                const auto found = WordsOf(printed.words, lead);
                return found.empty() ? -1000.0 : found.front().y;
            };
            for (const QString& top : {QStringLiteral("V1"), QString::fromStdU16String(fast18.front())})
                EXPECT_NEAR(y(top), y(QStringLiteral("I")), 3.0) << top.toStdString() << " does not head a column";
            EXPECT_NEAR(y(QString::fromStdU16String(fast18.back())), y(QStringLiteral("aVF")), 3.0);
        }
        EXPECT_EQ(Child<QPlainTextEdit>(again, "edit_text_result")->toPlainText(), secondConclusion);
        CloseCurrentTab(main);
        QWidget* first = OpenCaseFromNetList(main, QStringLiteral("Gao"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, fast18);
        EXPECT_TRUE(Child<QPlainTextEdit>(first, "edit_text_result")->toPlainText().isEmpty());
        EXPECT_EQ(StoredConclusion(firstId).value_or(u""), u"");
    });
    // The record files the examinations list carry the codes.
    {
        CItCaseRecord record;
        ASSERT_EQ(record.LoadFile(StoredRecordFile(firstId)), kCaseOk);
        EXPECT_EQ(std::vector<int>(std::begin(record.ChestLeadCodes), std::end(record.ChestLeadCodes)),
                  (std::vector<int>{16, 17, 18, 12, 13, 14}));
    }
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(StoredRecordFile(secondId)), kCaseOk);
    EXPECT_EQ(std::vector<int>(std::begin(record.ChestLeadCodes), std::end(record.ChestLeadCodes)),
              (std::vector<int>{7, 6, 15, 16, 17, 18}));

    RunProgram([&](CMainDlg& main) {
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Hu"));
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, renamed);
        EXPECT_EQ(Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText(), secondConclusion);
        Grab(&main, QStringLiteral("23_fast15_map_after_restart"));
        CloseCurrentTab(main);
        QWidget* first = OpenCaseFromNetList(main, QStringLiteral("Gao"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(CDlgDrawWava::Instance().Panel(), nullptr);
        EXPECT_EQ(CDlgDrawWava::Instance().Panel()->ChestNames, fast18);
    });
}

// "自动诊断" on the diagnosis page: the measurement fields show the analysis's values at once,
// and the statements fill the feature and conclusion edits.
TEST_P(RoutineRoad, AutomaticDiagnosisShowsItsMeasurementsAtOnce)
{
    RunProgram([&](CMainDlg& main) {
        ASSERT_FALSE(RegisterAndRecord(main, {QStringLiteral("Zhao"), QStringLiteral("60"), 1}, "s0010_re").empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Zhao"));
        ASSERT_NE(tab, nullptr);
        const auto number = [tab](const char* name) { return Child<QLineEdit>(tab, name)->text().toDouble(); };
        EXPECT_EQ(number("edit_HR"), 0);  // a recording not yet analysed
        Press(tab, "AutoDiagnosis");
        // s0010_re: sinus rhythm of about 70 beats a minute.
        EXPECT_GT(number("edit_HR"), 40);
        EXPECT_LT(number("edit_HR"), 120);
        EXPECT_GT(number("edit_QRStime"), 60);
        EXPECT_GT(number("edit_QT"), number("edit_QRStime"));
        EXPECT_GT(number("edit_PR"), 80);
        // The P duration is the analysis's, as for the other intervals (it read 0 before).
        EXPECT_GT(number("edit_Pdur"), 40);
        EXPECT_LT(number("edit_Pdur"), number("edit_PR"));
        const QString conclusion = Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText();
        EXPECT_FALSE(conclusion.isEmpty());
        std::printf("automatic conclusion: %s\n", qPrintable(conclusion));
        // The statements are texts for the reader: no catalogue code in front of any line.
        const QString statements = conclusion + QLatin1Char('\n') +
                                   Child<QPlainTextEdit>(tab, "edit_text_feature")->toPlainText();
        for (const QString& line : statements.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(line.front().isDigit() || line.startsWith(QLatin1Char('='))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("**"))) << line.toStdString();
        }
        Grab(&main, QStringLiteral("12_automatic_diagnosis"));

        // 分析: the superposition view shows every lead's median beat.
        PressIntoWindow<CDlgAnalysis>(tab, "Tool_Btn_Analysis", [&](CDlgAnalysis& window) {
            ASSERT_NE(window.Panel(), nullptr);
            ASSERT_NE(window.WaveWindow(), nullptr);
            const CItCaseRecord* shown = window.Panel()->Record();
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(shown->Wave.Templates, nullptr);
            ASSERT_GT(shown->Wave.TemplateCount, 0u);
            // Each of the twelve median beats has a QRS: a swing of well over 0.3 mV.
            const int perLead = int(shown->Wave.TemplateCount);
            for (int lead = 0; lead < 12; ++lead) {
                const int16_t* beat = shown->Wave.Templates + size_t(lead) * size_t(perLead);
                const auto [low, high] = std::minmax_element(beat, beat + perLead);
                EXPECT_GT(*high - *low, int(0.3 * kAcqUnitsPerMv)) << "lead " << lead;
            }
            // The consultation tabs beside it have nothing of a local case to show: their titles
            // are there, a click on one leaves the superposition shown.
            auto* tabs = window.FindChildByName<QTabWidget>(QStringLiteral("tab_change_page"));
            ASSERT_NE(tabs, nullptr);
            ASSERT_EQ(tabs->count(), 4);
            EXPECT_EQ(tabs->currentIndex(), 0);
            for (int i = 1; i < tabs->count(); ++i) {
                EXPECT_FALSE(tabs->tabText(i).isEmpty()) << i;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                EXPECT_EQ(tabs->currentIndex(), 0) << "tab " << tabs->tabText(i).toStdString() << " opened blank";
            }
            QTest::qWait(300);
            const QImage view = window.WaveWindow()->grab().toImage();
            view.save(Artefacts() + QStringLiteral("/18_analysis_superposition.png"));
            Grab(&window, QStringLiteral("18_analysis_window"));
            window.done(ui::IDCANCEL);
        });
    });
}

// 打印 prints the case: 直接打印 on the PDF printer that stands in for the default printer gives
// the ECG page of the print layout chosen under 打印格式, with the patient, the measurements, the
// conclusion and the lead names; 打印预览 shows the page in the print frame; each export item of
// 更多 writes its file for the case, and the file passes its validator.
TEST_P(RoutineRoad, TheCasePrintsInTheChosenLayoutAndExportsItsFiles)
{
    QDir().mkpath(Artefacts());
    const QString pdf = Artefacts() + QStringLiteral("/printed.pdf");
    QFile::remove(pdf);
    const QByteArray savedPrinter = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    const QString conclusion = QStringLiteral("窦性心律 正常心电图");
    std::map<int, QString> exported;  // export item -> the file the notice names
    std::vector<PdfWord> sixByTwo, threeByFour, threeStrips;
    std::vector<ManyLeads> manyLeads = {{QStringLiteral("Qian"), 1, 3, QStringLiteral("24_printed_15_leads"), {}, {}},
                                        {QStringLiteral("Sun"), 4, 6, QStringLiteral("25_printed_18_leads"), {}, {}}};
    QString pDuration, heartRate, sex, doctor;
    // The practice system's request waits in the GDT exchange folder (GDT 2.10 lines).
    QTemporaryDir exchange;
    ASSERT_TRUE(exchange.isValid());
    {
        CSystemSet& settings = CSystemSet::GetInstance();
        // The site's rhythm leads of twelve-lead prints (II, V1, V5), from its settings file; the
        // program's own default is lead I for all three.
        EXPECT_EQ(std::vector<int>(std::begin(settings.Rhythm12), std::end(settings.Rhythm12)), (std::vector<int>{0, 0, 0}));
        std::filesystem::path ini;
        ASSERT_EQ(settings.GetIniPath(ini), 0);
        {
            QFile file(QString::fromStdString(ini.string()));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("\r\n[ECG3Rhythm]\r\nRhythm12_1=1\r\nRhythm12_2=6\r\nRhythm12_3=10\r\n");
        }
        settings.LoadRhythmLeads();
        ASSERT_EQ(std::vector<int>(std::begin(settings.Rhythm12), std::end(settings.Rhythm12)), (std::vector<int>{1, 6, 10}));
        settings.UseGDT = 1;
        settings.GDTPath = exchange.path().toStdString();
        settings.ReportPath = exchange.path().toStdString();  // a GDT site keeps its reports there
        const auto line = [](const std::string& field, const std::string& content) {
            char length[8];
            std::snprintf(length, sizeof length, "%03d", int(field.size() + content.size() + 5));
            return length + field + content + "\r\n";
        };
        std::string body;
        for (auto [field, content] : std::initializer_list<std::pair<std::string, std::string>>{
                 {"8315", "EKG"}, {"8316", "EDP"}, {"9206", "2"}, {"9218", "02.10"}, {"3000", "4711"},
                 {"3101", "Schmidt"}, {"3102", "Anna"}})
            body += line(field, content);
        char total[8];
        std::snprintf(total, sizeof total, "%05d", int(body.size() + 13 + 14));
        QFile request(exchange.filePath(QString::fromStdString(settings.GDTImport)));
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        request.write(QByteArray::fromStdString(line("8000", "6302") + line("8100", total) + body));
    }
    RunProgram([&](CMainDlg& main) {
        ASSERT_FALSE(RegisterAndRecord(main, {QStringLiteral("Wang"), QStringLiteral("45"), 1}, "s0010_re").empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Wang"));
        ASSERT_NE(tab, nullptr);
        Press(tab, "AutoDiagnosis");
        auto* result = Child<QPlainTextEdit>(tab, "edit_text_result");
        result->clear();
        KeyIn(result, conclusion);
        const QString rate = Child<QLineEdit>(tab, "edit_HR")->text();
        ASSERT_GT(rate.toInt(), 0);
        pDuration = Child<QLineEdit>(tab, "edit_Pdur")->text();
        heartRate = rate;
        sex = Child<QComboBox>(tab, "cmb_sex")->currentText();
        // Saved: the report is the logged-in user's, and the page says so.
        Press(tab, "Tool_Btn_Sava");
        doctor = QString::fromStdU16String(CLoginUser::GetInstance().m_user.RealName);
        EXPECT_FALSE(doctor.isEmpty());
        EXPECT_EQ(Child<QLineEdit>(tab, "edit_ReportDoctor")->text(), doctor);

        // 打印格式 → 6×2 同步, 直接打印.
        ChooseMenuItem(tab, "Tool_Btn_PrintEcg", 425);
        ChooseMenuItem(tab, "Tool_Btn_Print", 420);
        ASSERT_TRUE(QFile::exists(pdf)) << "nothing printed";
        sixByTwo = PdfWords(pdf);
        QFile::copy(pdf, Artefacts() + QStringLiteral("/printed_6x2.pdf"));
        QFile::remove(pdf);
        // 打印格式 → 3×4+1, 直接打印.
        ChooseMenuItem(tab, "Tool_Btn_PrintEcg", 428);
        ChooseMenuItem(tab, "Tool_Btn_Print", 420);
        ASSERT_TRUE(QFile::exists(pdf)) << "nothing printed";
        threeByFour = PdfWords(pdf);
        const std::vector<QSizeF> pages = holtertest::PdfPageSizes(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(pages[0].width(), pages[0].height()) << "an ECG page is printed landscape";
        EXPECT_EQ(KeepPdfPage(pdf, 80, Artefacts() + QStringLiteral("/14_printed_3x4")), 0);
        KeepPdfPage(Artefacts() + QStringLiteral("/printed_6x2.pdf"), 80, Artefacts() + QStringLiteral("/14_printed_6x2"));
        const QString text = [&] {
            QString all;
            for (const PdfWord& w : threeByFour) all += w.text + QLatin1Char(' ');
            return all;
        }();
        EXPECT_TRUE(text.contains(QStringLiteral("Wang"))) << text.toStdString();
        EXPECT_TRUE(text.contains(conclusion.section(QLatin1Char(' '), 0, 0))) << text.toStdString();
        EXPECT_TRUE(text.contains(rate)) << text.toStdString();
        // The report doctor after the save; the P duration the analysis measured; the sex after a
        // label of the same language as its value.
        EXPECT_TRUE(text.contains(doctor)) << text.toStdString();
        const auto followedBy = [&](const char* label, const QString& value) {
            return text.contains(ui::Translate(QString::fromUtf8(label)) + QStringLiteral(": ") + value + QLatin1Char(' '));
        };
        EXPECT_GT(pDuration.toInt(), 40);
        EXPECT_LT(pDuration.toInt(), 9999);
        EXPECT_TRUE(followedBy("P时限", pDuration)) << text.toStdString();
        EXPECT_TRUE(followedBy("报告医生", doctor)) << text.toStdString();
        EXPECT_TRUE(followedBy("性别", sex)) << text.toStdString();
        EXPECT_TRUE(followedBy("类型", ui::Translate(QStringLiteral("门诊")))) << text.toStdString();
        EXPECT_EQ(ui::Translate(QStringLiteral("男")) == QStringLiteral("男"),
                  ui::Translate(QStringLiteral("性别")) == QStringLiteral("性别"))
            << "label and value in different languages";

        // 打印格式 → 3×4+3: the three configured rhythm leads as the strips below the grid.
        ChooseMenuItem(tab, "Tool_Btn_PrintEcg", 429);
        threeStrips = PrintDirectly(tab, QStringLiteral("14_printed_3x4_3"));

        // 打印预览: the print frame shows the one page and closes.
        bool previewed = false;
        QTimer::singleShot(0, qApp, [&] {
            QPrintPreviewDialog* frame = nullptr;
            WaitFor([&frame] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) frame = d;
                return frame != nullptr;
            });
            ASSERT_NE(frame, nullptr) << "no print preview";
            auto* view = frame->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(view, nullptr);
            WaitFor([view] { return view->pageCount() > 0; }, 5000);
            EXPECT_EQ(view->pageCount(), 1);
            view->setCurrentPage(1);
            EXPECT_EQ(view->currentPage(), 1);
            EXPECT_EQ(view->orientation(), QPageLayout::Landscape);
            Grab(frame, QStringLiteral("15_print_preview"));
            previewed = true;
            frame->close();
        });
        ChooseMenuItem(tab, "Tool_Btn_Print", 421);
        EXPECT_TRUE(previewed);

        // Without a default printer neither prints nor shows anything; the user is told.
        {
            const ui::PrinterSource previous = ui::SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
            QFile::remove(pdf);
            for (int item : {420, 421}) {
                boxes.clear();
                ChooseMenuItem(tab, "Tool_Btn_Print", item);
                EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("print error")}) << item;
            }
            EXPECT_FALSE(QFile::exists(pdf));
            ui::SetPrinterSource(previous);
        }

        // 更多 → 导出图片, 导出PDF, 导出XML, 导出DICOM, 导出GDT.
        for (int item : {515, 516, 517, 518, 519}) {
            boxes.clear();
            ChooseMenuItem(tab, "Tool_Btn_More", item);
            const QString prefix = ui::Translate(QStringLiteral("导出成功: "));
            for (const QString& box : boxes)
                if (box.startsWith(prefix)) exported[item] = box.mid(prefix.size());
            EXPECT_TRUE(exported.count(item)) << item << " gave no file: " << (boxes.empty() ? "" : boxes.back().toStdString());
        }

        // A 15- and an 18-lead examination print in their own lead set's layout, at the gain the
        // user chose on the page: 20 mm/mV.
        for (const ManyLeads& many : manyLeads) {
            const Appointment patient{many.patient, QStringLiteral("50"), 1};
            ASSERT_FALSE(RegisterAndRecord(main, patient, "s0010_re", many.checkType).empty());
            QWidget* shown = OpenCaseFromNetList(main, many.patient);
            ASSERT_NE(shown, nullptr);
            const CEcgWavePanel* panel = CDlgDrawWava::Instance().Panel();
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(panel->Record(), nullptr);
            for (int lead = 0; lead < 12; ++lead) many.leads.push_back(QString::fromStdString(GetLeadName(lead)));
            for (int k = 0; k < many.extra; ++k)
                many.leads.push_back(QString::fromStdString(GetLeadName(ExtraLeadOf(panel->Record()->Wave.ExtraLeads, k))));
            ChooseMenuItem(shown, "Tool_Btn_WavaGain", 463);
            EXPECT_FLOAT_EQ(panel->Gain, 20.0f);
            QFile::remove(pdf);
            ChooseMenuItem(shown, "Tool_Btn_Print", 420);
            ASSERT_TRUE(QFile::exists(pdf)) << "nothing printed";
            many.words = PdfWords(pdf);
            EXPECT_EQ(KeepPdfPage(pdf, 100, Artefacts() + QLatin1Char('/') + many.png), 0);
            CloseCurrentTab(main);
        }
    });
    qputenv("QUENTA_PRINTER_PDF", savedPrinter);

    for (const ManyLeads& many : manyLeads) CheckLeadRows(many);

    // The chosen layout decides where the leads are: 6×2 puts I above aVR in one column, 3×4+1
    // puts I, aVR, V1 and V4 side by side in one row, with the first configured rhythm lead (II)
    // again as the strip below.
    static const char* const kLeads[] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    for (const char* lead : kLeads) {
        EXPECT_FALSE(WordsOf(sixByTwo, QLatin1String(lead)).empty()) << "6×2 lacks " << lead;
        EXPECT_FALSE(WordsOf(threeByFour, QLatin1String(lead)).empty()) << "3×4 lacks " << lead;
    }
    const auto y = [](const std::vector<PdfWord>& words, const char* lead) {
        const auto found = WordsOf(words, QLatin1String(lead));
        return found.empty() ? -1000.0 : found.front().y;
    };
    EXPECT_GT(y(sixByTwo, "aVR") - y(sixByTwo, "I"), 20.0);
    EXPECT_NEAR(y(sixByTwo, "V1"), y(sixByTwo, "I"), 3.0);
    EXPECT_NEAR(y(threeByFour, "aVR"), y(threeByFour, "I"), 3.0);
    EXPECT_NEAR(y(threeByFour, "V4"), y(threeByFour, "I"), 3.0);
    const QString rhythm = QLatin1String(kLeads[std::clamp(CSystemSet::GetInstance().Rhythm12[0], 0, 11)]);
    EXPECT_EQ(WordsOf(threeByFour, rhythm).size(), 2u) << "the lead and its rhythm strip";
    EXPECT_EQ(WordsOf(sixByTwo, rhythm).size(), 1u);
    double lowest = -1000.0;
    for (const PdfWord& w : WordsOf(threeByFour, rhythm)) lowest = std::max(lowest, w.y);
    EXPECT_GT(lowest - y(threeByFour, "III"), 20.0) << "the strip is below the grid";
    // 3×4+3: II, V1 and V5 each in the grid and again as a strip, the strips one below the other
    // in the configured order.
    std::vector<double> strips;
    for (const char* lead : {"II", "V1", "V5"}) {
        const auto found = WordsOf(threeStrips, QLatin1String(lead));
        ASSERT_EQ(found.size(), 2u) << lead << ": the lead and its rhythm strip";
        strips.push_back(std::max(found[0].y, found[1].y));
        EXPECT_GT(strips.back() - y(threeStrips, "III"), 20.0) << lead << "'s strip is not below the grid";
    }
    EXPECT_TRUE(std::is_sorted(strips.begin(), strips.end()));
    EXPECT_EQ(WordsOf(threeStrips, QStringLiteral("I")).size(), 1u);

    // Each export passes its validator.
    ASSERT_EQ(exported.size(), 5u);
    // The GDT answer lies where the practice system collects it and answers its request with the
    // open case: its patient (not the request's), its measurements, its conclusion and report.
    EXPECT_EQ(QFileInfo(exported[519]).absoluteFilePath(),
              QFileInfo(exchange.filePath(QString::fromStdString(CSystemSet::GetInstance().GDTExport))).absoluteFilePath());
    {
        QFile gdt(exported[519]);
        ASSERT_TRUE(gdt.open(QIODevice::ReadOnly));
        std::map<QString, QStringList> fields;  // field id -> contents in order
        for (const QByteArray& raw : gdt.readAll().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            if (line.size() >= 7) fields[line.mid(3, 4)].append(line.mid(7));
        }
        EXPECT_EQ(fields["8000"], QStringList{QStringLiteral("6310")});
        EXPECT_EQ(fields["8315"].value(0).trimmed(), QStringLiteral("EDP"));
        EXPECT_EQ(fields["3102"], QStringList{QStringLiteral("Wang")});
        EXPECT_TRUE(fields["3101"].isEmpty() || fields["3101"] != QStringList{QStringLiteral("Schmidt")});
        const auto measured = [&fields](const char* id) {
            const int at = int(fields["8410"].indexOf(QLatin1String(id)));
            return at >= 0 ? fields["8420"].value(at) : QString();
        };
        EXPECT_EQ(measured("HR"), heartRate);
        EXPECT_EQ(measured("Pdur"), pDuration);
        EXPECT_FALSE(fields["6228"].isEmpty());
    }
    const QImage picture(exported[515]);
    EXPECT_FALSE(picture.isNull()) << exported[515].toStdString();
    EXPECT_GT(picture.width(), picture.height());
    if (!picture.isNull()) artefact::SavePng(picture, Artefacts() + QStringLiteral("/16_exported_picture.png"));
    QString out;
    EXPECT_EQ(RunTool(QStringLiteral("pdfinfo"), {exported[516]}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Pages:           1"))) << out.toStdString();
    KeepPdfPage(exported[516], 40, Artefacts() + QStringLiteral("/17_exported_pdf"));
    const QString schema = QString::fromUtf8(QUENTA_SHARED_DATA) + QStringLiteral("/aecg/schema/schema/PORT_MT020001.xsd");
    EXPECT_EQ(RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, exported[517]}, &out), 0)
        << out.toStdString();
    // The XML carries the patient and the conclusion in the code page it declares.
    QFile xml(exported[517]);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray document = xml.readAll();
    EXPECT_TRUE(document.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"")) << document.left(80).toStdString();
    EXPECT_TRUE(document.contains("Wang"));
    EXPECT_TRUE(document.contains(QByteArray::fromStdString(platform::Utf8ToLegacy(conclusion.toStdString()))));
    RunTool(QStringLiteral("dciodvfy"), {exported[518]}, &out);
    EXPECT_FALSE(out.contains(QStringLiteral("Error"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ECG"))) << out.toStdString();
}


// The road of a new installation: a fresh home without any configuration, the program's own
// start-up and login, nothing chosen in the settings; the first login records examinations from
// the simulated box and the automatic diagnosis analyses them at once.
class FirstRunRoad : public RoutineRoad {
protected:
    // The whole run as the program makes it (start-up, login, main window), logged in offline;
    // `steps` run in the main window, which is ended afterwards unless they ended it.
    void RunRealProgram(const std::function<void(CMainDlg&)>& steps)
    {
        setup.reset();  // the program's start-up installs its own
        ui::ResetQuitRequest();
        bool ran = false;
        QTimer::singleShot(0, qApp, [&] {
            CLoginDlg* login = WaitForWindow<CLoginDlg>();
            ASSERT_NE(login, nullptr);
            QLineEdit* user = login->FindChildByName<QComboBox>("combo_username")->lineEdit();
            user->selectAll();
            QTest::keyClick(user, Qt::Key_Delete);
            QTest::keyClicks(user, "doctor");
            QTest::keyClicks(login->FindChildByName<QLineEdit>("edit_password"), "secret");
            login->FindChildByName<QCheckBox>("check_offline_login")->setChecked(true);
            QTimer::singleShot(0, qApp, [&] {
                CMainDlg* main = WaitForWindow<CMainDlg>();
                ASSERT_NE(main, nullptr);
                ran = true;
                main->resize(1400, 900);
                steps(*main);
                if (main->isVisible()) main->ExitMainWindow();
            });
            QTest::keyClick(login->FindChildByName<QLineEdit>("edit_password"), Qt::Key_Return);
        });
        RunQuentaIn(*ui::KitApplication::Instance());
        // The end of the run may leave its quit queued.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ui::ResetQuitRequest();
        EXPECT_TRUE(ran) << "no main window after the login";
    }

    // "检查" on the highlighted appointment with the settings the program started with: the box
    // streams `frames`, the recording runs its configured length and is saved.
    fs::path RecordAsConfigured(QWidget* page, const std::vector<acqbox::FrameValues>& frames)
    {
        acqbox::Box box(kBoxCom);
        EXPECT_TRUE(box.Ready());
        box.Stream(acqbox::FrameStream(frames), 40000);  // 1000 frames a second
        fs::path saved;
        PressIntoWindow<CSampleDlg>(page, "btn_checking", [&](CSampleDlg& window) {
            CSampleChildDlg* view = window.LiveView();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(WaitFor([view] { return view->PortOpen() && view->BlocksRead() > 50; }))
                << "the box was not found as the acquisition port";
            const int samples = view->DurationSeconds() * 1000;
            Press(&window, "btn_start");
            ASSERT_TRUE(WaitFor([view, samples] { return view->RecordedSamples() >= samples; }, 60000));
            Press(&window, "btn_start");  // 停止
            ASSERT_TRUE(WaitFor([view] { return view->LastSaveResult() >= 0; }));
            EXPECT_EQ(view->LastSaveResult(), 0);
            saved = view->CaseRecord().FilePath;
            Press(&window, "btn_close");
        });
        return saved;
    }

    // A new appointment on the routine-ECG page, recorded as configured.
    fs::path RegisterAndRecordAsConfigured(CMainDlg& main, const Appointment& a,
                                           const std::vector<acqbox::FrameValues>& frames)
    {
        QWidget* page = ShowPage(main, QStringLiteral("常规心电"), ListPage::GeneralEcg);
        auto* list = Child<QTableWidget>(page, "patient_record_list");
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return {};
        NewAppointment(page, a);
        const int row = RowOf(list, 1, a.name);
        EXPECT_GE(row, 0);
        if (row < 0) return {};
        list->selectRow(row);
        return RecordAsConfigured(page, frames);
    }

    static QString FieldOf(QWidget* tab, const char* name)
    {
        auto* edit = Child<QLineEdit>(tab, name);
        return edit ? edit->text() : QStringLiteral("<no field>");
    }
};

// The measurement fields of the diagnosis page.
constexpr const char* kMeasurementFields[] = {"edit_HR", "edit_Pdur", "edit_PR", "edit_Paxis", "edit_QRStime",
                                              "edit_QT", "edit_QTC", "edit_RV5", "edit_SV1", "edit_RandS"};

// On a new installation the first examination recorded is analysed by "自动诊断" at once: before
// it the measurement fields are empty (not 0), after it they hold the analysis's values and the
// conclusion its statements, without a notice.
TEST_P(FirstRunRoad, TheFirstRecordingOfANewInstallationIsAnalysedAtOnce)
{
    const fs::path ini = GetFolders().data / "SystemSet.ini";
    ASSERT_FALSE(fs::exists(ini)) << "the home is not fresh";
    fs::path file;
    RunRealProgram([&](CMainDlg& main) {
        file = RegisterAndRecordAsConfigured(main, {QStringLiteral("Qian"), QStringLiteral("61"), 2},
                                             PtbFrames("s0010_re", 30.0));
        ASSERT_FALSE(file.empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Qian"));
        ASSERT_NE(tab, nullptr);
        for (const char* field : kMeasurementFields) EXPECT_EQ(FieldOf(tab, field), QString()) << field;
        const size_t asked = boxes.size();
        Press(tab, "AutoDiagnosis");
        EXPECT_EQ(boxes.size(), asked) << "a notice: " << (boxes.empty() ? "" : boxes.back().toStdString());
        // s0010_re: sinus rhythm of about 80 beats a minute with a wide QRS.
        const auto number = [tab](const char* name) { return FieldOf(tab, name).toDouble(); };
        EXPECT_GT(number("edit_HR"), 60);
        EXPECT_LT(number("edit_HR"), 100);
        EXPECT_GT(number("edit_PR"), 120);
        EXPECT_LT(number("edit_PR"), 220);
        EXPECT_GT(number("edit_QRStime"), 100);
        EXPECT_GT(number("edit_QT"), number("edit_QRStime"));
        EXPECT_GT(number("edit_QTC"), 0);
        const QString conclusion = Child<QPlainTextEdit>(tab, "edit_text_result")->toPlainText();
        EXPECT_FALSE(conclusion.isEmpty());
        Grab(&main, QStringLiteral("first_run_automatic_diagnosis"));
    });
    // The record of the first run is the program's own, made under the settings it started with.
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(file), kCaseOk);
    EXPECT_EQ(record.Check.CheckItem, 0);
    EXPECT_EQ(record.Wave.SampleRate, 1000);
    EXPECT_EQ(record.Wave.SampleCount, 12000);
    EXPECT_TRUE(fs::exists(ini)) << "the first run kept no configuration";
}

// A recording in which the analysis finds no beat (the box sends a flat line) says so at
// "自动诊断"; its measurement fields stay empty on the page and on the printed page.
TEST_P(FirstRunRoad, AnAnalysisThatFindsNothingSaysSoAndPrintsNoZeros)
{
    RunRealProgram([&](CMainDlg& main) {
        const std::vector<acqbox::FrameValues> flat(30000);
        ASSERT_FALSE(RegisterAndRecordAsConfigured(main, {QStringLiteral("Li"), QStringLiteral("40"), 1}, flat).empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Li"));
        ASSERT_NE(tab, nullptr);
        const size_t asked = boxes.size();
        Press(tab, "AutoDiagnosis");
        ASSERT_EQ(boxes.size(), asked + 1) << "no notice";
        EXPECT_EQ(boxes.back(), QStringLiteral("分析未得到结果"));
        for (const char* field : kMeasurementFields) EXPECT_EQ(FieldOf(tab, field), QString()) << field;
        // The printed page: no label of a measurement is followed by a 0.
        const std::vector<PdfWord> words = PrintDirectly(tab, QStringLiteral("first_run_unanalysed_print"));
        ASSERT_FALSE(words.empty());
        int labels = 0;
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            if (!words[i].text.endsWith(QLatin1Char(':'))) continue;
            ++labels;
            EXPECT_NE(words[i + 1].text, QStringLiteral("0")) << "after " << words[i].text.toStdString();
            EXPECT_NE(words[i + 1].text, QStringLiteral("0.00")) << "after " << words[i].text.toStdString();
        }
        EXPECT_GE(labels, 10);
    });
}

// A second recording on an appointment that holds a 12-lead ECG, of a type chosen in the
// recording settings while the acquisition window is open: the live view takes the type and its
// length at once (late potentials: 120 s), and a vectorcardiogram becomes an examination of its
// own beside the 12-lead, whose file stays as it was.
TEST_P(FirstRunRoad, ARecordingOfAnotherTypeBecomesAnExaminationOfItsOwn)
{
    RunRealProgram([&](CMainDlg& main) {
        const fs::path first = RegisterAndRecordAsConfigured(main, {QStringLiteral("Wu"), QStringLiteral("52"), 1},
                                                             PtbFrames("s0010_re", 30.0));
        ASSERT_FALSE(first.empty());
        CItCaseRecord twelve;
        ASSERT_EQ(twelve.LoadFile(first), kCaseOk);
        const std::u16string firstId = Field(twelve.Check.ApplicationId, 64);
        ASSERT_EQ(StoredApplications().rows.size(), 1u);

        QWidget* page = ShowPage(main, QStringLiteral("常规心电"), ListPage::GeneralEcg);
        auto* list = Child<QTableWidget>(page, "patient_record_list");
        ASSERT_NE(list, nullptr);
        const int row = RowOf(list, 1, QStringLiteral("Wu"));
        ASSERT_GE(row, 0);
        list->selectRow(row);
        acqbox::Box box(kBoxCom);
        ASSERT_TRUE(box.Ready());
        box.Stream(acqbox::FrameStream(PtbFrames("s0010_re", 30.0)), 40000);
        fs::path second;
        PressIntoWindow<CSampleDlg>(page, "btn_checking", [&](CSampleDlg& window) {
            CSampleChildDlg* view = window.LiveView();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(WaitFor([view] { return view->PortOpen() && view->BlocksRead() > 50; }));
            // The recording settings, chosen while the window is open: type and length follow.
            const auto choose = [&](int checkType) {
                PressIntoWindow<CSampleSettingDlg>(&window, "btn_setting", [&](CSampleSettingDlg& dialog) {
                    auto* radio = dialog.FindChildById<QRadioButton>(kCheckTypeRadioFirst + checkType);
                    ASSERT_NE(radio, nullptr);
                    radio->click();
                    Press(&dialog, "btn_save");
                });
                ASSERT_TRUE(WaitFor([view, checkType] { return view->CheckType() == checkType; }, 5000))
                    << "the view kept type " << view->CheckType() << " after choosing " << checkType;
            };
            choose(6);  // late potentials
            EXPECT_EQ(view->DurationSeconds(), 120);
            choose(5);  // vectorcardiogram, 12 s
            EXPECT_EQ(view->DurationSeconds(), 12);
            ASSERT_TRUE(WaitFor([view] { return view->PortOpen() && view->BlocksRead() > 50; }));
            Press(&window, "btn_start");
            ASSERT_TRUE(WaitFor([view] { return view->RecordedSamples() >= 12000; }, 30000));
            Press(&window, "btn_start");  // 停止
            ASSERT_TRUE(WaitFor([view] { return view->LastSaveResult() >= 0; }));
            EXPECT_EQ(view->LastSaveResult(), 0);
            second = view->CaseRecord().FilePath;
            Press(&window, "btn_close");
        });
        ASSERT_FALSE(second.empty());
        EXPECT_NE(second, first);
        CItCaseRecord vcg;
        ASSERT_EQ(vcg.LoadFile(second), kCaseOk);
        EXPECT_EQ(vcg.Check.CheckItem, 5);
        const std::u16string secondId = Field(vcg.Check.ApplicationId, 64);
        EXPECT_NE(secondId, firstId) << "the vectorcardiogram replaced the 12-lead ECG's examination";
        // Two examinations, each of its own type with its own file; the 12-lead's file is intact.
        const StoreRows stored = StoredApplications();
        ASSERT_EQ(stored.rows.size(), 2u);
        ECGCheckListEx row12{}, rowVcg{};
        tagECGPatient patient{};
        ASSERT_TRUE(Stored(firstId, row12, patient));
        ASSERT_TRUE(Stored(secondId, rowVcg, patient));
        EXPECT_EQ(row12.CheckItem, 0);
        EXPECT_EQ(rowVcg.CheckItem, 5);
        EXPECT_EQ(StoredRecordFile(firstId), first);
        CItCaseRecord again;
        ASSERT_EQ(again.LoadFile(first), kCaseOk);
        EXPECT_EQ(again.Check.CheckItem, 0);
        EXPECT_EQ(again.Wave.LeadSet, 0);
    });
}

// "导出GDT" that cannot answer says why: on a new installation no request of the practice system
// waits (the request file is named); with a request but a receiver ID that GDT cannot carry, the
// field is named. Nothing is left under the answer's name.
TEST_P(FirstRunRoad, AFailedGdtExportNamesItsCause)
{
    RunRealProgram([&](CMainDlg& main) {
        ASSERT_FALSE(RegisterAndRecordAsConfigured(main, {QStringLiteral("Zhu"), QStringLiteral("47"), 1},
                                                   PtbFrames("s0010_re", 30.0)).empty());
        QWidget* tab = OpenCaseFromNetList(main, QStringLiteral("Zhu"));
        ASSERT_NE(tab, nullptr);
        CSystemSet& settings = CSystemSet::GetInstance();
        const fs::path answer = fs::path(settings.GDTPath) / settings.GDTExport;
        const fs::path request = fs::path(settings.GDTPath) / settings.GDTImport;
        const QString failed = ui::Translate(QStringLiteral("导出失败")) + QStringLiteral(": ");
        boxes.clear();
        ChooseMenuItem(tab, "Tool_Btn_More", 519);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].toStdString(), (failed + ui::Translate(QStringLiteral("未读到GDT请求文件")) +
                                           QLatin1Char(' ') + QString::fromStdString(request.string())).toStdString());
        EXPECT_FALSE(fs::exists(answer));

        // A request waits, but the receiver ID of the settings is longer than GDT's eight characters.
        {
            const auto line = [](const std::string& field, const std::string& content) {
                char length[8];
                std::snprintf(length, sizeof length, "%03d", int(field.size() + content.size() + 5));
                return length + field + content + "\r\n";
            };
            const std::string body = line("8315", "EKG") + line("8316", "EDP") + line("3000", "4711");
            char total[8];
            std::snprintf(total, sizeof total, "%05d", int(body.size() + 13 + 14));
            QFile file(QString::fromStdString(request.string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(line("8000", "6302") + line("8100", total) + body));
        }
        settings.UseGDT = 1;
        settings.GDTRecvID = "PRACTICE-SYSTEM";
        boxes.clear();
        ChooseMenuItem(tab, "Tool_Btn_More", 519);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].toStdString(),
                  (failed + ui::Translate(QStringLiteral("GDT接收方ID(8315)为空或超过8个字符"))).toStdString());
        EXPECT_FALSE(fs::exists(answer));
    });
}

INSTANTIATE_TEST_SUITE_P(, FirstRunRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Offline"; });

INSTANTIATE_TEST_SUITE_P(, RoutineRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace workstation
