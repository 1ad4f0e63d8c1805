// The older module's opening of a workstation case (slot 7) as a host reaches it: the library
// opened by name and GetHolterDlg called, the set-up dialog and the module window answered by
// the test through the opening's windows, the progress dialogs and message boxes real (the boxes
// answered by the test).
#include "ClassicEntryTestSupport.h"

#include <FileBytes.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterTemplates/DlgStMain.h>
#include <VelmoraEcgLab/CalSTDlg.h>
#include <HolterBase/ThreadManager.h>
#include <VelmoraEcgLab/ProgressDialogs.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterReviewKit.h>
#include <HolterView/CaseOpening.h>
#include <HolterWidgets/UiText.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void OpeningWrite(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;
using classicentrytest::EntryItems;

// The module window's and the set-up dialog's runs; `analyse` stands for the user's analysis in
// the set-up dialog.
struct OpeningWindows {
    int moduleWindows = 0;
    int setUps = 0;
    std::function<void()> analyse;
    holter_view::CaseWindows previous;
    OpeningWindows()
    {
        holter_view::CaseWindows windows;
        windows.moduleWindow = [this](const SDiagnosisInfo&, QWidget*) { ++moduleWindows; };
        windows.analysisDialog = [this](const SDiagnosisInfo&, QWidget*) {
            ++setUps;
            if (analyse)
                analyse();
        };
        previous = holter_view::SetCaseWindows(windows);
    }
    ~OpeningWindows() { holter_view::SetCaseWindows(previous); }
};

class ClassicCaseOpening : public classicentrytest::EntryObjectTest {
protected:
    void SetUp() override
    {
        EntryObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        m_case = fs::path(m_cases.path().toStdString()) / "c" / "X";
        m_data = m_case / "X.DAT";
    }
    SDiagnosisInfo Case(int64_t analysisTime) const
    {
        SDiagnosisInfo info;
        info.Record.DataFilePath = m_data.string();
        info.Record.LeadType = 3;
        info.Record.SampleRate = 128;
        info.Record.PaceSwitch = 1;
        info.Record.BeginRecordTime = (int64_t(45000) << 32) | 3600000;
        info.Record.AnalysisTime = analysisTime;
        return info;
    }

    QTemporaryDir m_cases;
    fs::path m_case;
    fs::path m_data;
};

// Without a data-file item nothing opens: 131/301 and -1, no window.
TEST_F(ClassicCaseOpening, AListWithoutADataFileOpensNothing)
{
    reviewkit::MessageBoxAnswers boxes;
    OpeningWindows windows;
    OpeningWrite(m_data.string() + "Rst", std::string("\x01\x00", 2));
    const std::vector<HolterFileList> lists = {{}, {EntryItem(102, m_data.string() + "Rst")}};
    for (const HolterFileList& list : lists) {
        HolterFileList files = list;
        EntryExamination exam(Case(0));
        EXPECT_EQ(exam.Open(*m_holter, files), -1) << list.size();
        EXPECT_EQ(EntryItems(files), EntryItems(list)) << "the list is left as it came";
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const VelmoraMessageBoxRequest& box : boxes.shown) {
        EXPECT_EQ(box.text, holter_ui::LibText(131));
        EXPECT_EQ(box.caption, holter_ui::LibText(301));
    }
    EXPECT_EQ(windows.moduleWindows + windows.setUps, 0);
}

// A result file of a version the controller does not read asks first (323/301, OK and Cancel);
// Cancel opens nothing and reads nothing.
TEST_F(ClassicCaseOpening, AResultFileOfAnotherVersionIsCancelledUnread)
{
    reviewkit::MessageBoxAnswers boxes(platform::ui::IDCANCEL);
    OpeningWindows windows;
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 4, '\0'));
    OpeningWrite(m_data.string() + "Rst", std::string("\x02\x00rest", 6));
    HolterFileList files{EntryItem(100, m_data), EntryItem(102, m_data.string() + "Rst")};
    EntryExamination exam(Case((int64_t(45001) << 32) | 1));
    EXPECT_EQ(exam.Open(*m_holter, files), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(323));
    EXPECT_EQ(boxes.shown[0].caption, holter_ui::LibText(301));
    EXPECT_EQ(boxes.shown[0].layout, VELMORA_MB_OKCANCEL);
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    EXPECT_EQ(windows.moduleWindows, 0);
    EXPECT_EQ(exam.changes, -1);
}

// A case without results whose recording is missing: 131 with the box's own caption, 1.
TEST_F(ClassicCaseOpening, AMissingRecordingIsToldAndNotAnalysed)
{
    reviewkit::MessageBoxAnswers boxes;
    OpeningWindows windows;
    HolterFileList files{EntryItem(100, m_data)};
    EntryExamination exam(Case(0));
    EXPECT_EQ(exam.Open(*m_holter, files), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(131));
    EXPECT_EQ(boxes.shown[0].caption, CVelmoraMessageBox(QStringLiteral("t"), QString(), VELMORA_MB_OK, 1).GetCaption())
        << "the box's own caption";
    EXPECT_EQ(windows.setUps, 0);
}

// A one-day case without results: the pre-analysis dialog runs on the recording, then the set-up
// dialog. Left unanalysed it gives 1 and no module window; analysed (the set-up writes the
// result files and gives the case its analysis time) the module window opens, the mask carries
// 0x10 and the list is rebuilt from the files that exist, without empty or repeated items.
TEST_F(ClassicCaseOpening, ACaseWithoutResultsIsPreAnalysedSetUpAndListedAgain)
{
    reviewkit::MessageBoxAnswers boxes;
    OpeningWindows windows;
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 20, '\0'));
    for (const char* side : {".Pac", ".Evt", ".Act"})
        OpeningWrite(m_case / (std::string("X") + side), "x");
    HolterFileList files{EntryItem(100, m_data), EntryItem(107, m_case / "X.ZVlp")};
    {
        EntryExamination exam(Case(0));
        EXPECT_EQ(exam.Open(*m_holter, files), 1);
        EXPECT_EQ(windows.setUps, 1);
        EXPECT_EQ(windows.moduleWindows, 0);
        EXPECT_EQ(files.size(), 2u);
    }
    windows.analyse = [this] {
        OpeningWrite(m_data.string() + "Rst", std::string("\x01\x00", 2));
        OpeningWrite(m_data.string() + "RstOrg", std::string("\x01\x00", 2));
        SDiagnosisInfo open;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
        open.Record.AnalysisTime = (int64_t(45002) << 32) | 5;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(open);
    };
    fs::remove(m_data.string() + "Rst");
    EntryExamination exam(Case(0));
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    EXPECT_EQ(windows.setUps, 2);
    EXPECT_EQ(windows.moduleWindows, 1);
    EXPECT_EQ(exam.changes, 0x10);
    const std::string data = m_data.string();
    EXPECT_EQ(EntryItems(files), (std::vector<std::pair<int, std::string>>{{102, data + "Rst"},
                                                                             {103, data + "RstOrg"},
                                                                             {101, (m_case / "X.Pac").string()},
                                                                             {105, (m_case / "X.Evt").string()},
                                                                             {106, (m_case / "X.Act").string()}}));
    EXPECT_TRUE(boxes.shown.empty());
}

// A case of two days named by its first day's data file (…/c/X/day1/X_1.DAT), without results:
// analysed through the set-up, it is listed again with each day's result files that exist, once
// each and in day order, then the case's side files; no item without a code, no item twice.
TEST_F(ClassicCaseOpening, ACaseOfTwoDaysIsListedWithEachDaysResultFilesOnce)
{
    reviewkit::MessageBoxAnswers boxes;
    OpeningWindows windows;
    const fs::path day1 = m_case / "day1" / "X_1.DAT";
    const fs::path day2 = m_case / "day2" / "X_2.DAT";
    OpeningWrite(day1, std::string(128 * 3 * 2 * 20, '\0'));
    OpeningWrite(day2, std::string(128 * 3 * 2 * 20, '\0'));
    for (const char* side : {".Pac", ".Evt"})
        OpeningWrite(m_case / (std::string("X") + side), "x");
    windows.analyse = [&] {
        OpeningWrite(day1.string() + "Rst", std::string("\x01\x00", 2));
        OpeningWrite(day1.string() + "RstOrg", std::string("\x01\x00", 2));
        OpeningWrite(day2.string() + "Rst", std::string("\x01\x00", 2));  // the second day has no RstOrg
        SDiagnosisInfo open;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
        open.Record.AnalysisTime = (int64_t(45002) << 32) | 5;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(open);
    };
    SDiagnosisInfo info = Case(0);
    info.DayCount = 2;
    info.Record.DataFilePath = day1.string();
    HolterFileList files{EntryItem(100, day1)};
    EntryExamination exam(info);
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    EXPECT_EQ(windows.setUps, 1);
    EXPECT_EQ(windows.moduleWindows, 1);
    EXPECT_EQ(exam.changes, 0x10);
    EXPECT_EQ(EntryItems(files), (std::vector<std::pair<int, std::string>>{{102, day1.string() + "Rst"},
                                                                             {103, day1.string() + "RstOrg"},
                                                                             {102, day2.string() + "Rst"},
                                                                             {101, (m_case / "X.Pac").string()},
                                                                             {105, (m_case / "X.Evt").string()}}));
    EXPECT_TRUE(boxes.shown.empty());
}

// The network new patient: more than a day is refused before the dialog (332/301, not
// accepted); at 1024 Hz late potentials are switched off and the real dialog opens (closed here
// as the user would cancel it), which accepts nothing and moves nothing.
TEST_F(ClassicCaseOpening, ANetworkPatientIsOneDayAndWithoutLatePotentialsAt1024Hz)
{
    reviewkit::MessageBoxAnswers boxes;
    const struct {
        int32_t seconds;
        int16_t days;
    } refused[] = {{86401, 1}, {3600, 2}};
    for (const auto& c : refused) {
        EntryExamination exam(Case(0));
        exam.deviceSet.RecordLength = c.seconds;
        exam.deviceSet.DayCount = c.days;
        bool accepted = true;
        bool changed = false;
        std::u16string id = u"CL1";
        HolterFileList files;
        EXPECT_EQ(m_holter->NewQuentaPatient(&id, &exam.checkList, &exam.patient, &exam.deviceSet, &accepted, &files,
                                             &exam.flags, &exam.result, &changed),
                  0);
        EXPECT_FALSE(accepted) << c.seconds;
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const VelmoraMessageBoxRequest& box : boxes.shown) {
        EXPECT_EQ(box.text, holter_ui::LibText(332));
        EXPECT_EQ(box.caption, holter_ui::LibText(301));
        EXPECT_FALSE(box.text.isEmpty());
    }

    EntryExamination exam(Case(0));
    exam.deviceSet.RecordLength = 3600;
    exam.deviceSet.DayCount = 1;
    exam.deviceSet.SampleRate = 1024;
    exam.deviceSet.VlpSwitch = 1;
    const tagDeviceSet before = exam.deviceSet;
    bool accepted = true;
    bool changed = true;
    std::u16string id = u"CL2";
    HolterFileList files;
    int dialogs = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    closer.start(20);
    EXPECT_EQ(m_holter->NewQuentaPatient(&id, &exam.checkList, &exam.patient, &exam.deviceSet, &accepted, &files,
                                         &exam.flags, &exam.result, &changed),
              0);
    closer.stop();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(changed);
    EXPECT_EQ(exam.deviceSet.VlpSwitch, 0);
    EXPECT_EQ(exam.deviceSet.SampleRate, before.SampleRate);
    EXPECT_EQ(exam.deviceSet.BeginTime, before.BeginTime);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// Under the older module the analysis set-up's analysis is the data controller's full run under
// the analysis dialog: the set-up dialog opened by the opening (real), its analysis asked for,
// the analysis dialog appears; the run finds no beats in a flat recording, so the set-up stays
// open, is closed by the user, and the case is not analysed (1, no module window).
TEST_F(ClassicCaseOpening, TheSetUpsAnalysisIsTheControllersFullRun)
{
    reviewkit::MessageBoxAnswers boxes;
    OpeningWindows windows;
    holter_view::CaseWindows real;
    real.moduleWindow = [&windows](const SDiagnosisInfo&, QWidget*) { ++windows.moduleWindows; };
    holter_view::SetCaseWindows(real);  // the set-up dialog is the real one
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 20, '\0'));
    // What the user sees open, in order (each dialog when it is shown).
    struct ShownDialogs : QObject {
        std::vector<std::string> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                if (qobject_cast<CDlgAnsData*>(watched) != nullptr)
                    seen.push_back("set-up");
                else if (qobject_cast<CDlgAnsProgress*>(watched) != nullptr)
                    seen.push_back("analysis");
            }
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    std::vector<std::string>& seen = shown.seen;
    bool asked = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* setUp = qobject_cast<CDlgAnsData*>(QApplication::activeModalWidget())) {
            if (!asked) {
                asked = true;
                setUp->ParameterPage()->OnCommand(IDC_PARAM_ANALYSE);
            } else {
                static_cast<QDialog*>(setUp)->reject();
            }
        }
    });
    driver.start(10);
    HolterFileList files{EntryItem(100, m_data)};
    EntryExamination exam(Case(0));
    EXPECT_EQ(exam.Open(*m_holter, files), 1);
    driver.stop();
    qApp->removeEventFilter(&shown);
    EXPECT_EQ(seen, (std::vector<std::string>{"analysis", "set-up", "analysis"}))
        << "the pre-analysis, the set-up, its full run";
    EXPECT_EQ(windows.moduleWindows, 0);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetAnalysisTime(), 0);
}

// OK on the question reads the file all the same (the reading dialog, the controller's read
// job) and opens the module window; the case then counts as analysed anew: 0x10 and the list
// rebuilt from the files there.
TEST_F(ClassicCaseOpening, AResultFileOfAnotherVersionIsReadOnOk)
{
    reviewkit::MessageBoxAnswers boxes(platform::ui::IDOK);
    OpeningWindows windows;
    struct ShownReading : QObject {
        int readings = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<CDlgReadPercent*>(watched) != nullptr)
                ++readings;
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 4, '\0'));
    OpeningWrite(m_data.string() + "Rst", std::string("\x02\x00rest", 6));
    HolterFileList files{EntryItem(100, m_data), EntryItem(102, m_data.string() + "Rst")};
    EntryExamination exam(Case((int64_t(45001) << 32) | 1));
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    qApp->removeEventFilter(&shown);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(323));
    EXPECT_EQ(shown.readings, 1);
    EXPECT_EQ(windows.moduleWindows, 1);
    EXPECT_EQ(exam.changes, 0x10);
    EXPECT_EQ(EntryItems(files), (std::vector<std::pair<int, std::string>>{{102, m_data.string() + "Rst"}}));
}

// The module window (real, opened by slot 7 after the case is read) saves the user's edits
// through the data controller: "Yes" on its close question runs the controller's write job
// under the analysis dialog with the analysis-data flag already set, and the recording's
// temporary beat file is gone afterwards.
TEST_F(ClassicCaseOpening, TheModuleWindowSavesThroughTheControllersWriteJob)
{
    std::vector<QString> texts;
    const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([&texts](const VelmoraMessageBoxRequest& box) {
        texts.push_back(box.text);
        return texts.size() == 1 ? platform::ui::IDOK : platform::ui::IDYES;  // read it; save the edits
    });
    struct ShownWriting : QObject {
        std::vector<bool> flags;  // the analysis-data flag as each analysis dialog appears
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<CDlgAnsProgress*>(watched) != nullptr)
                flags.push_back(CFileCtrlEx::GetInstance()->GetAnalDataFlag());
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    const fs::path temp = m_case / "X.QRS";
    bool returned = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<CModules*>(QApplication::activeModalWidget()); window != nullptr && !returned) {
            returned = true;
            CFileCtrlEx::GetInstance()->SetAnalDataFlag(false);
            OpeningWrite(temp, "beats");  // as the template pages park edited beats
            window->OnReturn();
        }
    });
    driver.start(10);
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 4, '\0'));
    OpeningWrite(m_data.string() + "Rst", std::string("\x02\x00rest", 6));
    HolterFileList files{EntryItem(100, m_data), EntryItem(102, m_data.string() + "Rst")};
    EntryExamination exam(Case((int64_t(45001) << 32) | 1));
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    driver.stop();
    qApp->removeEventFilter(&shown);
    SetVelmoraMessageBoxHook(previous);
    EXPECT_TRUE(returned) << "the module window was shown";
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], holter_ui::Text(IDS_MODULES_CLOSE_QUESTION));
    EXPECT_EQ(shown.flags, std::vector<bool>{true}) << "one write job, flagged as analysis data";
    EXPECT_FALSE(fs::exists(temp));
}

// The module window's "were the results changed" on closing, in the older module: the working
// results are compared with the last save ("Rst") through the data controller, which writes
// nothing; "RstOrg" holds the automatic results and is never put back. Unchanged results close
// the window without a question; edited ones ask, and No (or Cancel, then No) leaves the saved
// "Rst" and the automatic "RstOrg" exactly as they were.
TEST_F(ClassicCaseOpening, TheModuleWindowComparesWithTheLastSaveAndLeavesBothFiles)
{
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 8, '\0'));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const auto setBeats = [controller](std::initializer_list<int> positions) {
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult().clear();
        for (const int r : positions) {
            classic::tagDecResult beat;
            beat.R = r;
            beat.RR = 128;
            controller->GetMapDecResult()[r] = beat;
        }
    };
    const auto bytes = [](const std::string& path) {
        return quentatest::FileBytes(path);
    };
    const std::string rst = m_data.string() + "Rst";
    const std::string org = m_data.string() + "RstOrg";
    const struct {
        const char* what;
        bool edit;
        std::vector<int> answers;  // to the close question, in turn
        size_t asked;
    } cases[] = {{"unchanged", false, {}, 0}, {"edited, No", true, {platform::ui::IDNO}, 1},
                 {"edited, Cancel then No", true, {platform::ui::IDCANCEL, platform::ui::IDNO}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The automatic results (three beats), then the user's saved edit (two beats).
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(Case((int64_t(45001) << 32) | 1));
        SWaveInfo wave;
        wave.SampleRate = 128;
        wave.LeadType = 3;
        controller->SetWaveInfo(wave);
        controller->SetWavePath(m_data.string());
        setBeats({256, 384, 512});
        controller->SetAnalDataFlag(false);
        controller->SaveResultToFile();
        setBeats({256, 512});
        controller->SaveResultToFile();
        const std::string saved = bytes(rst);
        const std::string automatic = bytes(org);
        ASSERT_NE(saved, automatic);
        setBeats({});

        std::vector<QString> texts;
        size_t answered = 0;
        const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& box) {
            texts.push_back(box.text);
            return answered < c.answers.size() ? c.answers[answered++] : platform::ui::IDNO;
        });
        int returns = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* window = qobject_cast<CModules*>(QApplication::activeModalWidget());
            if (window == nullptr || returns > static_cast<int>(c.answers.size()))
                return;
            if (returns++ == 0 && c.edit) {
                CAutoLock lock(controller->GetDecResultLock());
                classic::tagDecResult beat;
                beat.R = 640;
                beat.RR = 128;
                controller->GetMapDecResult()[640] = beat;  // as a template page adds a beat
            }
            window->OnReturn();
        });
        driver.start(10);
        HolterFileList files{EntryItem(100, m_data), EntryItem(102, rst), EntryItem(103, org)};
        EntryExamination exam(Case((int64_t(45001) << 32) | 1));
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        driver.stop();
        SetVelmoraMessageBoxHook(previous);
        EXPECT_GE(returns, 1) << "the module window was shown";
        EXPECT_EQ(texts.size(), c.asked);
        for (const QString& text : texts)
            EXPECT_EQ(text, holter_ui::Text(IDS_MODULES_CLOSE_QUESTION));
        EXPECT_TRUE(bytes(rst) == saved) << "the last save stands";
        EXPECT_TRUE(bytes(org) == automatic) << "the automatic results stay";
    }
}

// Module 1 of the analysis-module panel in a process with both review modules loaded: the newer
// module's ST page while no window of the older module is up, the older module's ST page while
// its module window runs (opened by slot 7), and the newer one again once that window is closed.
TEST_F(ClassicCaseOpening, TheOlderSTPageIsPanelModuleOneOnlyWhileTheOlderModuleWindowIsUp)
{
    const auto panelSTPage = [] {
        QWidget host;
        const ModulePageFactory factory = GetPanelPageFactory(PANEL_ST);
        if (!factory)
            return std::string("none");
        const std::unique_ptr<IModulePage> page = factory(&host);
        QWidget* window = page != nullptr ? page->Window() : nullptr;
        if (qobject_cast<CCalSTDlg*>(window) != nullptr)
            return std::string("older");
        if (qobject_cast<CDlgStMain*>(window) != nullptr)
            return std::string("newer");
        return std::string("another");
    };
    EXPECT_EQ(panelSTPage(), "newer");

    reviewkit::MessageBoxAnswers boxes(platform::ui::IDOK);
    std::vector<std::string> shown;
    holter_view::CaseWindows windows;
    windows.moduleWindow = [&](const SDiagnosisInfo&, QWidget*) { shown.push_back(panelSTPage()); };
    const holter_view::CaseWindows previous = holter_view::SetCaseWindows(windows);
    OpeningWrite(m_data, std::string(128 * 3 * 2 * 4, '\0'));
    OpeningWrite(m_data.string() + "Rst", std::string("\x02\x00rest", 6));
    HolterFileList files{EntryItem(100, m_data), EntryItem(102, m_data.string() + "Rst")};
    EntryExamination exam(Case((int64_t(45001) << 32) | 1));
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    holter_view::SetCaseWindows(previous);
    EXPECT_EQ(shown, std::vector<std::string>{"older"});
    EXPECT_EQ(panelSTPage(), "newer");
}

}  // namespace

