// The special-analysis plug-ins as the workstation runs them: the program from its own entry
// (start-up, offline login, the main window with its real pages), a VCG, late-potential or HRV
// examination committed by the workstation into its case store, then opened from 网络病历 with a
// double-click, which runs the special-analysis step: the plug-in file written by the
// workstation's EcgSignal library, the plug-in library loaded by name from the program folder.
// While the plug-in works the host's main window steps aside as the plug-in says (the VCG entry for
// the whole call, the other two while their preview shows); every preview comes up in front with
// its dialog hidden and closes by its close button, Esc and the window manager's close, the dialog
// coming back; the conclusion typed in the diagnosis dialog is found in the case store afterwards.
// The late-potential and HRV cases also come in as a user imports a stored record file (导入 on
// the 病历收藏 page). The QT-dispersion, high-frequency ECG, FCG and HRT plug-ins, which no page
// opens, are called through their entries while the workstation runs, and their previews checked
// the same way.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/MainPages.h>
#include <WorkstationShell/StartUp.h>

#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/SpecialReportBridge.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/TabCtrl.h>

#include <AcqBoxSimulator.h>
#include <TwelveLeadRecord.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/Library.h>
#include <VelmoraHRT/VelmoraHRT.h>

#include <ITimeConvert.h>

#include <PluginDialogTools.h>
#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::Press;

// Drives the running program: each step waits until its condition holds, then acts, from a timer
// of the event loop (a step that opens a modal window lets the next steps go on inside it).
class Script {
public:
    void Then(std::string what, std::function<bool()> ready, std::function<void()> act,
              std::function<std::string()> why = {})
    {
        steps_.push_back({std::move(what), std::move(ready), std::move(act), std::move(why)});
    }
    bool Run()
    {
        QTimer timer;
        timer.setInterval(20);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (steps_.empty() || failed_) return;
            if (!steps_.front().ready()) {
                if (clock.elapsed() > 60000) {
                    ADD_FAILURE() << "step not reached: " << steps_.front().what
                                  << (steps_.front().why ? " (" + steps_.front().why() + ")" : std::string());
                    failed_ = true;
                    ui::QuitModalLoops(16);
                }
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            clock.restart();
            step.act();
            if (::testing::Test::HasFatalFailure()) {
                failed_ = true;
                ui::QuitModalLoops(16);
            }
        });
        timer.start();
        ui::ResetQuitRequest();
        RunQuentaIn(*ui::KitApplication::Instance());
        timer.stop();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ui::ResetQuitRequest();
        if (!steps_.empty() && !failed_) ADD_FAILURE() << "the program ended before the step: " << steps_.front().what;
        return steps_.empty() && !failed_;
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        std::function<std::string()> why;
    };
    std::deque<Step> steps_;
    bool failed_ = false;
};

template <class T>
T* VisibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<T*>(widget); window && window->isVisible()) return window;
    return nullptr;
}

QMainWindow* VisiblePreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("plugin_print_frame") && w->isVisible()) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

bool UnderWindowManager() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QString ArtefactPath(const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QLatin1Char('-') + QGuiApplication::platformName() + QStringLiteral(".png");
}

// What the screen shows (under a window manager: the X server's root window).
void GrabScreen(const QString& name)
{
    QTest::qWait(200);
    artefact::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), ArtefactPath(name));
}

template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

PackedDateTime PackedNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return (PackedDateTime(uint32_t(now.date().year() << 16 | now.date().month() << 8 | now.date().day())) << 32) |
           uint32_t(now.time().hour() << 16 | now.time().minute() << 8 | now.time().second());
}

// One plug-in as the workstation opens it.
struct Kind {
    const char* name;         // test name
    int recordType;           // EcgRecordType_*
    const char* dialog;       // object name of the plug-in's dialog
    const char* patient;      // patient name of the case
    int previewButton, diagnoseButton, closeButton;
    bool hostHiddenWhileDialogRuns;
};

const Kind kKinds[] = {
    {"Vcg", EcgRecordType_Vcg, "VelmoraVcgEx", "向量病人", 4005, 4003, 4029, true},
    {"Vlp", EcgRecordType_Vlp, "VelmoraVLP", "晚电位病人", 1016, 1015, 1010, false},
    {"Hrv", EcgRecordType_Hrv, "VelmoraHRV", "变异病人", 1025, 1027, 1002, false},
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// Fills the current case with a recording of the kind: VCG the fifteen leads of PTB s0010_re
// (the twelve and Frank X, Y, Z), late potentials its Frank leads, HRV five minutes of lead MLII of
// MIT-BIH 100; the patient 52 years old (in days, as the new-case form stores an age), sex not
// given. False when the records cannot be read.
bool FillCase(CItCaseRecord& record, const Kind& kind, int ageDays)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const bool hrv = kind.recordType == EcgRecordType_Hrv;
    const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / (hrv ? "100.hea" : "s0010_re.hea");
    const int frames = hrv ? 300 * 360 : kind.recordType == EcgRecordType_Vlp ? 38400 : 30000;
    if (!wfdb::ReadSignals(hea, &header, &signals, &error, 0, frames)) {
        ADD_FAILURE() << error;
        return false;
    }
    record.FreeBuffers();
    record.Reset();
    record.Header.RecordType = uint32_t(kind.recordType);
    const int leads = kind.recordType == EcgRecordType_Vcg ? 15 : kind.recordType == EcgRecordType_Vlp ? 3 : 1;
    const int first = kind.recordType == EcgRecordType_Vlp ? 12 : 0;
    const int n = static_cast<int>(std::min<std::size_t>(signals[0].size(), std::size_t(frames)));
    record.Wave.Resolution = hrv ? 200 : 2000;
    record.Wave.SampleRate = hrv ? 360 : 1000;
    record.Wave.LeadSet = kind.recordType == EcgRecordType_Vcg ? 1 : 7;
    record.Wave.SampleCount = n;
    record.Wave.Samples = AllocRecordSamples(static_cast<uint32_t>(leads * n));
    for (int lead = 0; lead < leads; ++lead) {
        const int source = first + lead;
        for (int i = 0; i < n; ++i)
            record.Wave.Samples[lead * n + i] = static_cast<int16_t>(
                std::clamp(signals[source][i] - header.signals[source].baseline, -32768, 32767));
    }
    SetField(record.Patient.FirstName, platform::Utf8ToUtf16(kind.patient));
    record.Patient.Sex = 0;  // 未知
    record.Patient.Age = uint32_t(ageDays);
    SetField(record.Check.PatientNo, platform::Utf8ToUtf16(std::string("P-") + kind.name));
    record.Check.CheckItem = uint8_t(kind.recordType);
    record.Check.CollectTime = PackedNow();
    return record.Codec != nullptr;
}

// The conclusion the store holds for an examination.
std::optional<std::u16string> StoredConclusion(const std::u16string& id)
{
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
    tagECGResult stored{};
    stored.Diagnosis = diagnosis.data();
    stored.Feature = feature.data();
    if (CItSession::GetInstance().GetResult(id, stored) != kRequestOk) return std::nullopt;
    return std::u16string(stored.Diagnosis, size_t(std::max(stored.DiagnosisLength, 0)));
}

// The offline login of a new user (the first one on an empty store makes the local user).
void Login(Script& script)
{
    script.Then("login", [] { return VisibleTopLevel<CLoginDlg>() != nullptr; }, [] {
        CLoginDlg* login = VisibleTopLevel<CLoginDlg>();
        QLineEdit* user = login->FindChildByName<QComboBox>("combo_username")->lineEdit();
        user->setText(QStringLiteral("doctor"));
        login->FindChildByName<QLineEdit>("edit_password")->setText(QStringLiteral("secret"));
        login->FindChildByName<QLineEdit>("edit_server_ipport")->clear();
        login->FindChildByName<QCheckBox>("check_offline_login")->setChecked(true);
        // Queued: the login runs the main window modally, and the script goes on inside it.
        QLineEdit* password = login->FindChildByName<QLineEdit>("edit_password");
        QTimer::singleShot(0, password, [password] { QTest::keyClick(password, Qt::Key_Return); });
    });
}

// 网络病历, queried; the row of the case's patient double-clicked as a user does.
void OpenListedCase(Script& script, const Kind& kind, CMainDlg*& main)
{
    script.Then("the case listed", [&main] { return main != nullptr; }, [&kind, &main] {
        ASSERT_TRUE(main->SelectNavItem(QStringLiteral("网络病历")));
        QTest::qWait(50);
        QWidget* page = main->TabStrip()->GetPageWindow(main->NavTabId(static_cast<int>(ListPage::NetCase)));
        ASSERT_NE(page, nullptr);
        auto* query = ui::FindChildByName<QAbstractButton>(page, QStringLiteral("btn_query"));
        ASSERT_NE(query, nullptr);
        query->click();
        auto* list = ui::FindChildByName<QTableWidget>(page, QStringLiteral("patient_record_list"));
        ASSERT_NE(list, nullptr);
        int row = -1;
        for (int r = 0; r < list->rowCount() && row < 0; ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->item(r, c) && list->item(r, c)->text() == QString::fromUtf8(kind.patient)) row = r;
        ASSERT_GE(row, 0) << "the stored case is not in the network-case list";
        // Queued: the double-click runs the plug-in modally, and the script goes on inside it.
        QTimer::singleShot(0, list, [list, row] {
            const QRect cell = list->visualItemRect(list->item(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        });
    });
}

// The steps that bring a case of `kind` to its plug-in as a user does: the offline login, the case
// committed by the workstation into its store (a 52-year-old patient whose sex is not given, as the
// device intake commits a received record), then opened from the network-case list. `main` and
// `appId` are set on the way.
void OpenStoredCase(Script& script, const Kind& kind, CMainDlg*& main, std::u16string& appId)
{
    Login(script);
    script.Then("main window and a stored case", [&main] { return (main = VisibleTopLevel<CMainDlg>()) != nullptr; },
                [&kind, &main, &appId] {
                    ASSERT_EQ(ui::ApplicationMainWindow(), main);
                    CItMgrFiles& files = CItMgrFiles::GetInstance();
                    ASSERT_NE(files.TimeConvert(), nullptr);
                    const int days = files.TimeConvert()->DaysInLastYears(52);
                    ASSERT_TRUE(FillCase(files.CurrentCase(), kind, days)) << "EcgSignal beside the program";
                    ASSERT_EQ(files.CommitCase(tagECGCheckList{}), 0);
                    appId = platform::BufferText(files.CurrentCase().Check.ApplicationId, -1,
                                                 int32_t(std::size(files.CurrentCase().Check.ApplicationId)));
                    ASSERT_FALSE(appId.empty());
                });
    OpenListedCase(script, kind, main);
}

// What the PDF printer standing in for the default printer writes.
fs::path PrintedPdf() { return fs::temp_directory_path() / "plugin-hosted.pdf"; }

// Every run: the workstation in Chinese unless a test says otherwise, a PDF printer standing in for
// the default one (the machine has none, as a workstation set up without one), message boxes
// answered Yes.
class HostedRun {
protected:
    void SetUpRun(int language)
    {
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.Language = language;
        settings.WriteIniInt("ModuleSet", "Language", language);
        ::setenv("QUENTA_PRINTER_PDF", PrintedPdf().c_str(), 1);
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back(request.text.toStdString());
            const auto it = boxAnswers.find(request.text);
            return it != boxAnswers.end() ? it->second : ui::IDYES;
        });
    }
    void TearDownRun() { ui::SetMessageBoxHook({}); }

    std::vector<std::string> boxes;
    std::map<QString, int> boxAnswers;
};

class PluginHosted : public HostedRun, public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { SetUpRun(0); }
    void TearDown() override { TearDownRun(); }
};

// The three ways out of a preview: its close button, Esc, and the window's own close (the window
// manager's close, Alt+F4, under a real one).
enum class Way { CloseButton, Escape, WindowClose };
const char* const kWayNames[] = {"close button", "Esc", "window close"};

void ClosePreview(QMainWindow* preview, Way way)
{
    switch (way) {
    case Way::CloseButton: {
        auto* button = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case Way::Escape: QTest::keyClick(preview, Qt::Key_Escape); break;
    case Way::WindowClose:
        if (UnderWindowManager()) {
            // The window manager's close of the active window, as a user's Alt+F4 asks it.
            EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
        } else {
            preview->close();
        }
        break;
    }
}

// The patient as the workstation stored it (52 years, no sex) in what the plug-in's dialog shows:
// its labels and the text its painted patient lines keep beside the picture.
void ExpectStoredPatientShown(QDialog* dialog)
{
    QString shown;
    for (QLabel* label : dialog->findChildren<QLabel*>()) shown += label->text() + QLatin1Char('\n');
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (child->property("patientLine").isValid()) shown += child->property("patientLine").toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("52Y"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("女"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Female"))) << shown.toStdString();
}

// " Reviewed" added to the conclusion in the diagnosis dialog, then the plug-in closed.
void ReviewAndClose(QDialog* dialog, const Kind& kind)
{
    QTimer::singleShot(0, [] { plugintest::AppendToConclusion(QStringLiteral(" Reviewed"), true); });
    Press(dialog, kind.diagnoseButton);
    Press(dialog, kind.closeButton);
}

// The last step: once the plug-in has gone and the host's main window is back, the reviewed
// conclusion is in the store for the examination `appId`, and the program ends.
void ExpectReviewedConclusionKept(Script& script, const Kind& kind, CMainDlg*& main, const std::u16string& appId)
{
    script.Then("host back", [&kind, &main] { return FindDialog(kind.dialog) == nullptr && main->isVisible(); },
                [&main, &appId] {
                    EXPECT_EQ(ui::ApplicationMainWindow(), main);
                    const std::optional<std::u16string> stored = StoredConclusion(appId);
                    ASSERT_TRUE(stored.has_value());
                    EXPECT_NE(stored->find(u" Reviewed"), std::u16string::npos) << platform::Utf16ToUtf8(*stored);
                    main->ExitMainWindow();
                });
}

// The three rounds of a preview, one for each way out: opened by the dialog's `previewButton`, in
// front (exposed, the active window) with the dialog and the program's main window hidden and the
// preview standing in as the main window, closed, and the dialog back in front; `back` checks more
// once the dialog is back. The picture of the first round is kept as hosted-<name>-preview.
void PreviewRounds(Script& script, QPointer<QDialog>& dialog, CMainDlg*& main, int previewButton, const char* name,
                   std::function<void(const std::string&)> back)
{
    for (Way way : {Way::CloseButton, Way::Escape, Way::WindowClose}) {
        const std::string wayName = kWayNames[int(way)];
        script.Then("preview opened (" + wayName + ")", [&dialog] { return dialog && dialog->isVisible(); },
                    [&dialog, previewButton] { Press(dialog, previewButton); });
        script.Then("preview in front (" + wayName + ")",
                    [] {
                        QMainWindow* preview = VisiblePreview();
                        return preview && preview->windowHandle() && preview->windowHandle()->isExposed() &&
                               QApplication::activeWindow() == preview;
                    },
                    [&dialog, &main, way, wayName, name] {
                        QMainWindow* preview = VisiblePreview();
                        EXPECT_FALSE(dialog->isVisible()) << wayName;
                        EXPECT_FALSE(main->isVisible()) << wayName;
                        EXPECT_EQ(ui::ApplicationMainWindow(), preview) << wayName;
                        if (way == Way::CloseButton)
                            GrabScreen(QStringLiteral("hosted-%1-preview").arg(QLatin1String(name)));
                        ClosePreview(preview, way);
                    },
                    [&dialog] {
                        QMainWindow* preview = VisiblePreview();
                        QWidget* active = QApplication::activeWindow();
                        return std::string(preview ? "preview shown" : "no preview") +
                               (preview && preview->windowHandle() && preview->windowHandle()->isExposed() ? ", exposed" : "") +
                               ", active window " + (active ? active->objectName().toStdString() : "none") +
                               ", dialog " + (dialog && dialog->isVisible() ? "shown" : "hidden");
                    });
        script.Then("dialog back (" + wayName + ")",
                    // Back in front: the window that takes the keys again.
                    [&dialog] {
                        return VisiblePreview() == nullptr && dialog && dialog->isVisible() &&
                               (dialog->isActiveWindow() || !UnderWindowManager());
                    },
                    [back, wayName] { back(wayName); });
    }
}

TEST_P(PluginHosted, AStoredCaseOpensFromTheNetworkListWithTheHostSteppingAsideAndItsConclusionIsKept)
{
    const Kind kind = GetParam();
    Script script;
    CMainDlg* main = nullptr;
    QPointer<QDialog> dialog;
    std::u16string appId;
    bool hostHiddenUnderDialog = false;
    std::vector<std::string> previewFacts;

    OpenStoredCase(script, kind, main, appId);
    script.Then("the plug-in's dialog", [&] { return (dialog = FindDialog(kind.dialog)) != nullptr; }, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        hostHiddenUnderDialog = !main->isVisible();
        GrabScreen(QStringLiteral("hosted-%1-dialog").arg(QLatin1String(kind.name)));
        ExpectStoredPatientShown(dialog);
    });
    PreviewRounds(script, dialog, main, kind.previewButton, kind.name,
                  [&](const std::string& wayName) { EXPECT_EQ(main->isVisible(), !kind.hostHiddenWhileDialogRuns) << wayName; });
    script.Then("diagnosis saved, dialog closed", [&] { return dialog && dialog->isVisible(); },
                [&] { ReviewAndClose(dialog, kind); });
    ExpectReviewedConclusionKept(script, kind, main, appId);
    EXPECT_TRUE(script.Run());
    EXPECT_EQ(hostHiddenUnderDialog, kind.hostHiddenWhileDialogRuns);
}

// Frames of the first `seconds` of a PTB record (2000 units per millivolt) at the box's scale.
std::vector<acqbox::FrameValues> PtbBoxFrames(const char* name, double seconds)
{
    std::vector<acqbox::FrameValues> frames;
    std::string error;
    EXPECT_TRUE(acqbox::FramesFromRecord(fs::path(QUENTA_SHARED_DATA) / "wfdb" / (std::string(name) + ".hea"), seconds,
                                         &frames, &error))
        << error;
    const double scale = kAcqUnitsPerMv / 2000.0;
    const auto box = [scale](int16_t& v) { v = int16_t(std::lround(std::clamp(v * scale, -32768.0, 32767.0))); };
    for (auto& f : frames) {
        std::for_each(f.leads.begin(), f.leads.end(), box);
        std::for_each(f.extra.begin(), f.extra.end(), box);
    }
    return frames;
}

// A VCG examination recorded as a new user records one: an appointment made on the routine-ECG
// page (52 years, sex left 未知), 检查 with the VCG recording type, twelve seconds of PTB s0010_re
// with its Frank leads from the acquisition box (simulated on a pseudo-terminal), stopped and saved;
// then opened from 网络病历 into the VCG plug-in behind the hidden main window, and its conclusion
// found in the store afterwards.
TEST_F(PluginHosted, AVcgRecordedFromTheBoxOpensInThePluginAndItsConclusionIsKept)
{
    const Kind& kind = kKinds[0];
    constexpr int kBoxCom = 93;
    CSystemSet& settings = CSystemSet::GetInstance();
    settings.Machine_Type = 0;
    settings.DefCheckType = 5;  // VCG
    *SampleTimeOfCheckType(settings, 5) = 12;
    boxAnswers[QStringLiteral("是否继续采集")] = ui::IDNO;
    acqbox::Box box(kBoxCom);
    ASSERT_TRUE(box.Ready());
    box.Stream(acqbox::FrameStream(PtbBoxFrames("s0010_re", 30.0)), 40000);
    Script script;
    CMainDlg* main = nullptr;
    QPointer<QDialog> dialog;
    QPointer<CSampleDlg> sampling;
    std::u16string appId;
    const auto page = [&](ListPage which) {
        return main->TabStrip()->GetPageWindow(main->NavTabId(static_cast<int>(which)));
    };
    const auto pressLater = [](QWidget* root, const char* name) {
        auto* button = ui::FindChildByName<QAbstractButton>(root, QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTimer::singleShot(0, button, [button] { button->click(); });
    };
    Login(script);
    script.Then("新建", [&] { return (main = VisibleTopLevel<CMainDlg>()) != nullptr; }, [&] {
        ASSERT_TRUE(main->SelectNavItem(QStringLiteral("常规心电")));
        pressLater(page(ListPage::GeneralEcg), "btn_new");
    });
    script.Then("the appointment", [] { return VisibleTopLevel<CNewCaseDlg>() != nullptr; }, [&] {
        CNewCaseDlg* form = VisibleTopLevel<CNewCaseDlg>();
        form->FindChildByName<QLineEdit>(QStringLiteral("patient_first_name"))->setText(QString::fromUtf8(kind.patient));
        form->FindChildByName<QLineEdit>(QStringLiteral("patient_age"))->setText(QStringLiteral("52"));
        form->FindChildByName<QAbstractButton>(QStringLiteral("btn_save_new_case"))->click();
    });
    script.Then("检查", [] { return VisibleTopLevel<CNewCaseDlg>() == nullptr; }, [&] {
        auto* list = ui::FindChildByName<QTableWidget>(page(ListPage::GeneralEcg), QStringLiteral("patient_record_list"));
        ASSERT_NE(list, nullptr);
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 1) && list->item(r, 1)->text() == QString::fromUtf8(kind.patient)) row = r;
        ASSERT_GE(row, 0);
        list->selectRow(row);
        pressLater(page(ListPage::GeneralEcg), "btn_checking");
    });
    script.Then("the box found",
                [&] {
                    sampling = VisibleTopLevel<CSampleDlg>();
                    return sampling && sampling->LiveView() && sampling->LiveView()->PortOpen() &&
                           sampling->LiveView()->BlocksRead() > 50;
                },
                [&] { pressLater(sampling, "btn_start"); });
    script.Then("twelve seconds recorded", [&] { return sampling->LiveView()->RecordedSamples() >= 12000; },
                [&] { pressLater(sampling, "btn_start"); });
    script.Then("saved", [&] { return sampling->LiveView()->LastSaveResult() >= 0; }, [&] {
        EXPECT_EQ(sampling->LiveView()->LastSaveResult(), 0);
        appId = platform::BufferText(sampling->LiveView()->CaseRecord().Check.ApplicationId, -1, 64);
        EXPECT_EQ(int(sampling->LiveView()->CaseRecord().Header.RecordType), EcgRecordType_Vcg);
        pressLater(sampling, "btn_close");
    });
    OpenListedCase(script, kind, main);
    script.Then("the plug-in's dialog", [&] { return (dialog = FindDialog(kind.dialog)) != nullptr; }, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_FALSE(main->isVisible());
        GrabScreen(QStringLiteral("hosted-Vcg-recorded-dialog"));
        const QString line = Control<QLabel>(dialog, 4002)->text();
        EXPECT_TRUE(line.contains(QStringLiteral("52Y"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("女"))) << line.toStdString();
        // And on paper: the first report printed (the print dialog's OK as a user gives it).
        QFile::remove(QString::fromStdString(PrintedPdf().string()));
        Control<QComboBox>(dialog, 4004)->setCurrentIndex(0);
        QPointer<QWidget> printButton = Control<QWidget>(dialog, 4006);
        QTimer::singleShot(0, [printButton] { if (printButton) Press(printButton->window(), 4006); });
    });
    script.Then("the print dialog", [] { return VisibleTopLevel<QPrintDialog>() != nullptr; },
                [] { VisibleTopLevel<QPrintDialog>()->accept(); });
    script.Then("printed", [&] { return fs::exists(PrintedPdf()) && dialog && dialog->isVisible(); }, [&] {
        QTest::qWait(300);
        const QString text = plugintest::RunTool(QStringLiteral("pdftotext"),
                                                 {QString::fromStdString(PrintedPdf().string()), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("52Y"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(kind.patient))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("女"))) << text.toStdString();
        ReviewAndClose(dialog, kind);
    });
    ExpectReviewedConclusionKept(script, kind, main, appId);
    EXPECT_TRUE(script.Run());
    EXPECT_FALSE(appId.empty());
}

// A late-potential or HRV examination imported as a user imports one: a stored record file of the
// kind (PTB s0010_re's Frank leads, or five minutes of MIT-BIH 100, in the workstation's own record
// file form, as another workstation exports it; a 52-year-old patient whose sex is not given) chosen
// in the file dialog of 导入 on the 病历收藏 page, which registers it as a new examination and stores
// it; then opened from 网络病历 into its plug-in, and the conclusion typed in the diagnosis dialog
// found in the store for the imported examination afterwards.
class PluginHostedImported : public PluginHosted {};

TEST_P(PluginHostedImported, AnImportedCaseOpensInThePluginAndItsConclusionIsKept)
{
    const Kind kind = GetParam();
    const fs::path file = fs::temp_directory_path() /
                          (std::string("plugin-hosted-import") + (kind.recordType == EcgRecordType_Hrv ? ".hrv" : ".vlp"));
    fs::remove(file);
    Script script;
    CMainDlg* main = nullptr;
    QPointer<QDialog> dialog;
    std::u16string appId;
    const auto page = [&](ListPage which) {
        return main->TabStrip()->GetPageWindow(main->NavTabId(static_cast<int>(which)));
    };
    Login(script);
    script.Then("导入", [&] { return (main = VisibleTopLevel<CMainDlg>()) != nullptr; }, [&] {
        CItMgrFiles& files = CItMgrFiles::GetInstance();
        ASSERT_NE(files.TimeConvert(), nullptr);
        ASSERT_TRUE(FillCase(files.CurrentCase(), kind, files.TimeConvert()->DaysInLastYears(52)));
        ASSERT_EQ(files.CurrentCase().SaveFile(file), 0);
        files.CurrentCase().FreeBuffers();
        files.CurrentCase().Reset();
        ASSERT_TRUE(main->SelectNavItem(QStringLiteral("病历收藏")));
        auto* import = ui::FindChildByName<QAbstractButton>(page(ListPage::FavouriteCase), QStringLiteral("btn_import"));
        ASSERT_NE(import, nullptr);
        // Queued: the file dialog runs modally, and the script goes on inside it.
        QTimer::singleShot(0, import, [import] { import->click(); });
    });
    script.Then("the file chosen", [] { return VisibleTopLevel<QFileDialog>() != nullptr; }, [&] {
        // The file's path typed into the name field, and Enter.
        auto* name = VisibleTopLevel<QFileDialog>()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(file.string()));
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    // The import ends with its box (导入 was the first).
    script.Then("imported", [&] { return VisibleTopLevel<QFileDialog>() == nullptr && boxes.size() >= 2; }, [&] {
        // The imported examination is the current case, registered under a new id.
        appId = platform::BufferText(CItMgrFiles::GetInstance().CurrentCase().Check.ApplicationId, -1,
                                     int32_t(std::size(CItMgrFiles::GetInstance().CurrentCase().Check.ApplicationId)));
        std::string said;
        for (const std::string& box : boxes) said += box + " | ";
        ASSERT_FALSE(appId.empty()) << said;
    });
    OpenListedCase(script, kind, main);
    script.Then("the plug-in's dialog", [&] { return (dialog = FindDialog(kind.dialog)) != nullptr; }, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        GrabScreen(QStringLiteral("hosted-%1-imported-dialog").arg(QLatin1String(kind.name)));
        ExpectStoredPatientShown(dialog);
        ReviewAndClose(dialog, kind);
    });
    ExpectReviewedConclusionKept(script, kind, main, appId);
    EXPECT_TRUE(script.Run());
    const auto failed = std::find_if(boxes.begin(), boxes.end(),
                                     [](const std::string& box) { return box.find("操作失败") != std::string::npos; });
    EXPECT_EQ(failed, boxes.end()) << *failed;
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(, PluginHostedImported, ::testing::Values(kKinds[1], kKinds[2]),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// The QT-dispersion, high-frequency ECG, FCG and HRT plug-ins, which no page of the workstation opens:
// their C entry loaded by name from the program folder (the HRT plug-in's exported class, which a
// host links) and called as an outside host calls it, with the
// workstation running (started from its entry, logged in, its main window up) on PTB s0010_re
// written as a packed record file. Each preview comes up in front with the dialog and the
// workstation's main window hidden, closes by its close button, Esc and the window's close, and the
// dialog comes back in front; after the dialog the workstation is back as the program's main window.
struct OutsideKind {
    const char* name;     // test name
    const char* library;  // loaded by name (C entry), or null: the HRT plug-in's class entry, linked
    const char* entry;    // its C entry
    const char* dialog;   // object name of the dialog
    int previewButton, closeButton;
};

const OutsideKind kOutsideKinds[] = {
    {"Qtd", "VelmoraQTd", "ShowQtdDlg", "VelmoraQTd", 1011, 1008},
    {"HfEcg", "VelmoraHFECG", "ShowHfEcgDlg", "VelmoraHFECG", 1005, 1002},
    {"Fcg", "VelmoraFCG", "ShowFcgDlg", "VelmoraFCG", 1014, 1004},
    {"Hrt", nullptr, nullptr, "VelmoraHRT", 1004, 1000},
};

void PrintTo(const OutsideKind& kind, std::ostream* os) { *os << kind.name; }

// A plug-in library loaded by name from the program folder, kept loaded to the end of the process
// as a host keeps its plug-ins (the window kit holds the factories of their controls).
platform::Library& KeptLibrary(const char* name)
{
    static auto* kept = new std::map<std::string, platform::Library>();
    auto it = kept->find(name);
    if (it == kept->end()) it = kept->emplace(name, platform::Library(name, platform::ProgramFolder())).first;
    return it->second;
}

// The plug-in's entry on a record file as an outside host calls it: the C entry of the library
// loaded by name, or the HRT plug-in's exported class. Its result, or -1 when the entry is missing.
std::function<int(const fs::path&)> OutsideEntry(const OutsideKind& kind)
{
    if (kind.library == nullptr) {
        return [](const fs::path& record) {
            CExportVelmoraHRTDlg entry;
            return entry.ShowDlg(record.u16string().c_str(), u"TavrinNET",
                                 platform::Utf8ToUtf16(PluginLanguageName(0)).c_str());
        };
    }
    platform::Library& library = KeptLibrary(kind.library);
    EXPECT_TRUE(library) << library.LastError();
    const auto entry = library ? library.Function<ShowSpecialDlgFn>(kind.entry) : nullptr;
    EXPECT_NE(entry, nullptr) << kind.entry;
    return [entry](const fs::path& record) {
        if (entry == nullptr) return -1;
        std::vector<char16_t> feature(kSpecialTextCapacity, 0), diagnosis(kSpecialTextCapacity, 0);
        return int(entry(record.c_str(), feature.data(), diagnosis.data(), "TavrinNET", PluginLanguageName(0)));
    };
}

class PluginHostedByEntry : public HostedRun, public ::testing::TestWithParam<OutsideKind> {
protected:
    void SetUp() override { SetUpRun(0); }
    void TearDown() override { TearDownRun(); }
};

TEST_P(PluginHostedByEntry, EachPreviewComesUpInFrontAndClosesBackToItsDialog)
{
    const OutsideKind kind = GetParam();
    std::string error;
    std::unique_ptr<ECGRECORD> ptb = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    ASSERT_TRUE(ptb) << error;
    std::strncpy(ptb->recordNumber, "s0010_re", sizeof ptb->recordNumber - 1);
    std::strncpy(ptb->patientName, "PTB s0010", sizeof ptb->patientName - 1);
    ptb->sex = 2;  // not given
    ptb->age = 52;
    ptb->ageUnit = 'Y';
    const fs::path record = fs::temp_directory_path() / (std::string("plugin-hosted-") + kind.name + ".ecg");
    ASSERT_EQ(WritePackedEcgRecord(record.c_str(), ptb.get()), 0);
    const std::function<int(const fs::path&)> entry = OutsideEntry(kind);
    ASSERT_FALSE(HasFailure());

    Script script;
    CMainDlg* main = nullptr;
    QPointer<QDialog> dialog;
    int entryResult = -1;
    bool returned = false;
    Login(script);
    script.Then("main window", [&main] { return (main = VisibleTopLevel<CMainDlg>()) != nullptr; }, [&] {
        ASSERT_EQ(ui::ApplicationMainWindow(), main);
        // Queued: the entry runs the dialog modally, and the script goes on inside it.
        QTimer::singleShot(0, main, [&] {
            entryResult = entry(record);
            returned = true;
        });
    });
    script.Then("the plug-in's dialog", [&] { return (dialog = FindDialog(kind.dialog)) != nullptr; }, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        GrabScreen(QStringLiteral("hosted-%1-dialog").arg(QLatin1String(kind.name)));
    });
    PreviewRounds(script, dialog, main, kind.previewButton, kind.name, [&](const std::string& wayName) {
        EXPECT_TRUE(main->isVisible()) << wayName;
        EXPECT_EQ(ui::ApplicationMainWindow(), main) << wayName;
        EXPECT_FALSE(returned) << wayName << ": the dialog's loop ended under the preview";
    });
    script.Then("dialog closed", [&] { return dialog && dialog->isVisible(); }, [&] { Press(dialog, kind.closeButton); });
    script.Then("host back", [&] { return returned && FindDialog(kind.dialog) == nullptr && main->isVisible(); }, [&] {
        EXPECT_EQ(entryResult, 1);
        EXPECT_EQ(ui::ApplicationMainWindow(), main);
        main->ExitMainWindow();
    });
    EXPECT_TRUE(script.Run());
    fs::remove(record);
}

INSTANTIATE_TEST_SUITE_P(, PluginHostedByEntry, ::testing::ValuesIn(kOutsideKinds),
                         [](const ::testing::TestParamInfo<OutsideKind>& info) { return std::string(info.param.name); });

// The texts of a plug-in and of its diagnosis dialog in the workstation's language, for every
// language it ships: the plug-in's title and buttons are texts of its own language section (none
// left over from another language), the diagnosis dialog's title and buttons those of its section
// of DiagnoseSet.ini. The workstation's language is the one its settings hold when it starts.
struct LanguageCase {
    Kind kind;
    int language;  // the workstation's language index
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.kind.name << " " << c.language; }

std::string IniText(const char* shipped, const QString& section, const char* key)
{
    return platform::IniGetString(platform::ProgramFolder() / shipped, section.toStdString(), key, "");
}

// The values of a section of a shipped text file.
std::set<QString> SectionTexts(const char* shipped, const QString& section)
{
    std::set<QString> texts;
    std::ifstream in(platform::ProgramFolder() / shipped);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section.toStdString() + "]";
        } else if (inside && line.find('=') != std::string::npos) {
            texts.insert(QString::fromStdString(line.substr(line.find('=') + 1)).trimmed());
        }
    }
    return texts;
}

class PluginHostedTexts : public HostedRun, public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override { SetUpRun(GetParam().language); }
    void TearDown() override { TearDownRun(); }
};

// The shipped text file of a plug-in and the section it reads for a workstation language name (the
// section of that name in both).
struct TextFile {
    const char* shipped;
    QString section;
};
TextFile PluginTexts(const Kind& kind, const QString& name)
{
    return {kind.recordType == EcgRecordType_Vlp ? "VelmoraVLP/Vlp.ini" : "VelmoraHRV/HrvSet.ini", name};
}

TEST_P(PluginHostedTexts, ThePluginAndItsDiagnosisDialogSpeakTheWorkstationsLanguage)
{
    const Kind kind = GetParam().kind;
    const QString name = QString::fromLatin1(PluginLanguageName(GetParam().language));
    Script script;
    CMainDlg* main = nullptr;
    QPointer<QDialog> dialog;
    std::u16string appId;
    OpenStoredCase(script, kind, main, appId);
    script.Then("the plug-in's dialog", [&] { return (dialog = FindDialog(kind.dialog)) != nullptr; }, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(100);
        artefact::SavePng(dialog->grab().toImage(),
                          ArtefactPath(QStringLiteral("hosted-%1-%2").arg(QLatin1String(kind.name), name)));
        if (kind.recordType != EcgRecordType_Vcg) {
            const TextFile file = PluginTexts(kind, name);
            const std::set<QString> own = SectionTexts(file.shipped, file.section);
            ASSERT_FALSE(own.empty()) << file.shipped << " [" << file.section.toStdString() << "]";
            EXPECT_EQ(dialog->windowTitle(), QString::fromStdString(IniText(file.shipped, file.section, "ID_DLG_Title")));
            // The HRV detrending boxes carry their fixed captions in every language.
            const std::set<QString> fixed = {QStringLiteral("none"), QStringLiteral("1st order"),
                                             QStringLiteral("2nd order"), QStringLiteral("3rd order")};
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->text().isEmpty() || fixed.count(button->text())) continue;
                EXPECT_TRUE(own.count(button->text().trimmed())) << "button " << button->text().toStdString();
            }
        }
        // The diagnosis dialog, in its own texts of the language.
        QTimer::singleShot(0, [&] {
            QDialog* diagnose = FindDialog("VelmoraDiagnose");
            ASSERT_NE(diagnose, nullptr);
            artefact::SavePng(diagnose->grab().toImage(),
                              ArtefactPath(QStringLiteral("hosted-%1-%2-diagnosis").arg(QLatin1String(kind.name), name)));
            const char* ini = "VelmoraDiagnose/DiagnoseSet.ini";
            EXPECT_EQ(diagnose->windowTitle(), QString::fromStdString(IniText(ini, name, "ID_DLG_Title")));
            EXPECT_EQ(Control<QAbstractButton>(diagnose, 1038)->text(), QString::fromStdString(IniText(ini, name, "IDC_BTN_Save")));
            EXPECT_EQ(Control<QAbstractButton>(diagnose, 1039)->text(), QString::fromStdString(IniText(ini, name, "IDC_BTN_JS")));
            Press(diagnose, 1039);
        });
        Press(dialog, kind.diagnoseButton);
        Press(dialog, kind.closeButton);
    });
    script.Then("host back", [&] { return FindDialog(kind.dialog) == nullptr && main->isVisible(); },
                [&] { main->ExitMainWindow(); });
    EXPECT_TRUE(script.Run());
}

std::vector<LanguageCase> EveryLanguageOfEachPlugin()
{
    std::vector<LanguageCase> cases;
    for (const Kind& kind : kKinds)
        for (int language = 0; language < 10; ++language) cases.push_back({kind, language});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, PluginHostedTexts, ::testing::ValuesIn(EveryLanguageOfEachPlugin()),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.kind.name) + PluginLanguageName(info.param.language);
                         });

INSTANTIATE_TEST_SUITE_P(, PluginHosted, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace workstation
