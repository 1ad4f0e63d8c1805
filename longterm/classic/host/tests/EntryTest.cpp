// The older module's entry object as a host reaches it: the library opened by name from the
// program folder and GetHolterDlg called; start-up, the open-case slots, the blood-pressure
// slots without the blood-pressure library and with a stand-in of it (the test tree's), and
// Release.
#include <VelmoraEcgLab/ExportHolter.h>

#include <VelmoraAbpMajor/AbpDiagnosisDlg.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterRecorderUi/LeadFigure.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterReviewKit.h>
#include <platform/ui/MessageBox.h>
#include <HolterWidgets/UiText.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The module's library opened by name, as the host opens it, and one entry object of it.
class EntryLibrary {
public:
    explicit EntryLibrary(const char* name) : m_library(name, platform::ProgramFolder())
    {
        if (const auto factory = m_library.Function<GetHolterDlgFn>("GetHolterDlg"))
            holter = factory();
    }
    ~EntryLibrary()
    {
        if (holter != nullptr)
            holter->Release();
    }
    EntryLibrary(const EntryLibrary&) = delete;
    EntryLibrary& operator=(const EntryLibrary&) = delete;
    void Release()
    {
        holter->Release();
        holter = nullptr;
    }

    platform::Library m_library;
    IHolter* holter = nullptr;
};

// The stand-in blood-pressure library of the test tree.
const platform::Library& StandInAbp()
{
    static const platform::Library library("VelmoraAbpInterface", STANDIN_ABP_DIR);
    return library;
}
int StandInCalls(int slot) { return StandInAbp().Function<int (*)(int)>("StandInAbpCalls")(slot); }
std::vector<const void*> StandInArguments(int slot)
{
    const void* out[8] = {};
    const int n = StandInAbp().Function<int (*)(int, const void**, int)>("StandInAbpArguments")(slot, out, 8);
    return std::vector<const void*>(out, out + n);
}
std::string StandInText(int slot, int packages = 0)
{
    return StandInAbp().Function<const char* (*)(int, int)>("StandInAbpText")(slot, packages);
}

class ClassicEntryObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entry starts the pool itself.
        CThreadManager::GetInstance()->QuitThreadPool();
        ASSERT_TRUE(StandInAbp().IsOpen());
        StandInAbp().Function<void (*)()>("StandInAbpReset")();
    }
    void TearDown() override
    {
        classichost::SetAbpLibraryFolder({});
        holter_base::SetPoolProcessorCount(0);
    }
};

TEST_F(ClassicEntryObject, EachModulesEntryIsItsOwnAndStartUpRunsThePool)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    const struct {
        int processors, threads;
    } cases[] = {{3, 8}, {40, 64}};
    for (const auto& c : cases) {
        holter_base::SetPoolProcessorCount(c.processors);
        CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_NONE);
        {
            EntryLibrary older("VelmoraEcgLab");
            ASSERT_NE(older.holter, nullptr);
            EXPECT_EQ(CEnvSingleton::Instance()->GetSoftwareType(), SOFTWARE_REVIEW);
            EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), c.threads);
            EntryLibrary newer("HolterView");
            ASSERT_NE(newer.holter, nullptr);
            EXPECT_NE(static_cast<void*>(older.holter), static_cast<void*>(newer.holter));
            EntryLibrary second("VelmoraEcgLab");
            EXPECT_NE(second.holter, older.holter) << "every call makes an object of its own";
            second.Release();
            newer.Release();
        }
        // The last Release stops the pool.
        EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 0);
    }
}

TEST_F(ClassicEntryObject, TheOpenCaseSlotsLandInTheOpenCase)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    EntryLibrary entry("VelmoraEcgLab");
    ASSERT_NE(entry.holter, nullptr);
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    entry.holter->SetQuentaUserID(u"用户7");
    EXPECT_EQ(open->GetQuentaUserID(), "用户7");
    entry.holter->SetClientType(1);
    EXPECT_EQ(open->GetClientType(), 1);
    EXPECT_EQ(entry.holter->SetVerifyFlag(1, u"王医生"), 0);
    EXPECT_EQ(entry.holter->Reserved21(nullptr), 0);
}

// While the module is loaded, the blood-pressure report page's data-file hook (the one its PDF
// button calls) sets the data controller's recording; Release gives the page its former hook back.
TEST_F(ClassicEntryObject, TheBloodPressureReportPagesDataFileReachesTheController)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    QTemporaryDir folder;
    const std::string recording = folder.filePath(QStringLiteral("rec.dat")).toStdString();
    std::ofstream(recording, std::ios::binary) << std::string(4321, 'x');
    std::vector<std::string> heardBefore;
    const auto outside = CAbpDiagnosisDlg::SetWavePathSetter(
        [&](const std::string& path) { heardBefore.push_back(path); });
    {
        EntryLibrary entry("VelmoraEcgLab");
        ASSERT_NE(entry.holter, nullptr);
        CFileCtrlEx::GetInstance()->SetWavePath("");
        ASSERT_EQ(CFileCtrlEx::GetInstance()->GetFileLen(), 0u);
        // The hook the page finds is the module's: take it out, call it as the page does, put it back.
        const auto installed = CAbpDiagnosisDlg::SetWavePathSetter({});
        ASSERT_TRUE(installed);
        installed(recording);
        CAbpDiagnosisDlg::SetWavePathSetter(installed);
        EXPECT_EQ(CFileCtrlEx::GetInstance()->GetFileLen(), 4321u);
        EXPECT_TRUE(heardBefore.empty());
        CFileCtrlEx::GetInstance()->SetWavePath("");
    }
    // After Release the page calls what it had before the module came.
    const auto restored = CAbpDiagnosisDlg::SetWavePathSetter(outside);
    ASSERT_TRUE(restored);
    restored("after");
    EXPECT_EQ(heardBefore, std::vector<std::string>{"after"});
    EXPECT_EQ(CFileCtrlEx::GetInstance()->GetFileLen(), 0u);
    CAbpDiagnosisDlg::SetWavePathSetter({});
}

// A start time the patient page corrects reaches the controller through the module's case
// actions (the page's own call after the case is stored): the controller's begin time, its
// per-minute heart rates (three beats of 60, 80 and 120 per minute, 1, 1.75 and 2.25 s after a
// begin of 10:00:58, fall into one minute from 10:00:00) and the hourly table's first label.
// Without the module the actions do nothing to the controller.
TEST_F(ClassicEntryObject, ACorrectedStartTimeRebuildsTheControllersMinutesAndHours)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = 256;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        beats[256] = classic::tagDecResult{256, 256, classic::TEMPLATE_N, 0, 0, 0};
        beats[448] = classic::tagDecResult{448, 192, classic::TEMPLATE_N, 0, 0, 0};
        beats[576] = classic::tagDecResult{576, 128, classic::TEMPLATE_N, 0, 0, 0};
    }
    const int64_t day = reviewkit::BeginTime();
    const int64_t midnight = CVelmoraDateTime::AddMilliSecond(day, -CVelmoraDateTime::MsOf(day));
    const int64_t late = CVelmoraDateTime::AddMilliSecond(midnight, 36058000);
    const int64_t corrected = CVelmoraDateTime::AddMilliSecond(midnight, 36000000);
    controller->SetBeginTime(CVelmoraDateTime(late, 0));
    controller->CalcHR();
    ASSERT_EQ(controller->GetHR().size(), 2u);
    {
        EntryLibrary entry("VelmoraEcgLab");
        ASSERT_NE(entry.holter, nullptr);
        CAnalysisCaseActions* module = ModuleCaseActions();
        ASSERT_NE(module, nullptr);
        module->BeginTimeChanged(corrected);
        CVelmoraDateTime begin;
        controller->GetBeginTime(begin);
        EXPECT_EQ(begin.GetDateTime(), corrected);
        const std::vector<classic::SHRInfo> minutes = controller->GetHR();
        ASSERT_EQ(minutes.size(), 1u);
        EXPECT_EQ(minutes[0].nCount, 3);
        EXPECT_EQ(minutes[0].nMeanHR, 86);
        const std::vector<classic::SHourHRInfo> hours = controller->GetHourHRInfo();
        ASSERT_FALSE(hours.empty());
        EXPECT_EQ(hours[0].strTime.substr(0, 8), "10:00:00") << hours[0].strTime;
    }
    EXPECT_EQ(ModuleCaseActions(), nullptr);
    {
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult().clear();
    }
    controller->CalcHR();
}

// The recorder queries take the newer entry object's steps: a recording copied into a folder.
TEST_F(ClassicEntryObject, ARecordingFolderIsRecognisedAsTheNewerModuleDoes)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    EntryLibrary entry("VelmoraEcgLab");
    ASSERT_NE(entry.holter, nullptr);
    QTemporaryDir card;
    const std::string folder = card.path().toStdString();
    int kind = 9;
    std::u16string path = u"untouched";
    EXPECT_FALSE(entry.holter->CheckRecordFolder(platform::Utf8ToUtf16(folder), &kind, &path));
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(path, u"untouched");
    std::ofstream(folder + "/ECGBP.DAT") << "x";
    EXPECT_TRUE(entry.holter->CheckRecordFolder(platform::Utf8ToUtf16(folder), &kind, &path));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(path, platform::Utf8ToUtf16(folder + "/"));
}

// Slots 5 and 6 show the newer module's lead picture and recorder preparation dialog modally and
// return 0.
template <class Dialog>
bool ClassicEntryShows(const std::function<int()>& slot)
{
    bool shown = false;
    std::function<void()> look;
    look = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(w); dialog != nullptr && dialog->isVisible()) {
                shown = true;
                dialog->EndDialog(platform::ui::IDCANCEL);
                return;
            }
        QTimer::singleShot(10, look);
    };
    QTimer::singleShot(0, look);
    EXPECT_EQ(slot(), 0);
    return shown;
}

TEST_F(ClassicEntryObject, TheLeadPictureAndTheRecorderPreparationAreTheNewerModules)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    EntryLibrary entry("VelmoraEcgLab");
    ASSERT_NE(entry.holter, nullptr);
    EXPECT_TRUE(ClassicEntryShows<CLeadFigure>([&] { return entry.holter->ShowLeadFigure(); }));
    EXPECT_TRUE(ClassicEntryShows<CRecorderRegDlg>([&] { return entry.holter->ShowRecorderReg(); }));
}

// Without the library every blood-pressure slot answers 0 and changes nothing.
TEST_F(ClassicEntryObject, WithoutTheBloodPressureLibraryItsSlotsAnswerZero)
{
    QTemporaryDir noAbp;
    classichost::SetAbpLibraryFolder(noAbp.path().toStdString());
    EntryLibrary entry("VelmoraEcgLab");
    ASSERT_NE(entry.holter, nullptr);
    CPatientManager::GetPatientInInstance()->SetQuentaUserID("before");
    HolterFileList files;
    tagECGCheckList checkList{};
    std::memcpy(checkList.MedicalRecordNo, u"M1", 6);
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    uint32_t flags = 7;
    int16_t changes = 3;
    std::u16string path = u"/nowhere/x.DAT";
    int dummy = 0;
    EXPECT_EQ(entry.holter->NewAbpCase(&checkList, &patient, &deviceSet, &flags, &path), 0);
    EXPECT_EQ(entry.holter->OpenAbpCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes), 0);
    EXPECT_EQ(entry.holter->ExportAbpCases(&dummy, &dummy, &dummy, &dummy, &dummy, &dummy), 0);
    EXPECT_EQ(entry.holter->ImportAbpCases(&dummy, &dummy, &dummy, &dummy, &dummy, &dummy, &dummy, &dummy), 0);
    EXPECT_EQ(entry.holter->ShowAbpSettings(), 0);
    EXPECT_EQ(entry.holter->PrintAbpNotice(&dummy, &dummy), 0);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetQuentaUserID(), "before");
    EXPECT_EQ(flags, 7u);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(StandInCalls(1) + StandInCalls(2), 0);
}

// With the stand-in every slot reaches its ItAbp operation with the host's own records.
TEST_F(ClassicEntryObject, TheBloodPressureSlotsHandTheirArgumentsOn)
{
    classichost::SetAbpLibraryFolder(STANDIN_ABP_DIR);
    reviewkit::MessageBoxAnswers boxes;
    EntryLibrary entry("VelmoraEcgLab");
    ASSERT_NE(entry.holter, nullptr);
    HolterFileList files;
    tagECGCheckList checkList{};
    std::memcpy(checkList.MedicalRecordNo, u"M1", 6);
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    uint32_t flags = 0;
    int16_t changes = 0;
    std::u16string path = u"/data/血压/x.DAT";
    StandInAbp().Function<void (*)(int, int)>("StandInAbpAnswer")(1, 1);
    EXPECT_EQ(entry.holter->NewAbpCase(&checkList, &patient, &deviceSet, &flags, &path), 1);
    EXPECT_EQ(StandInArguments(1), (std::vector<const void*>{&checkList, &patient, &deviceSet, &flags}));
    EXPECT_EQ(StandInText(1), "/data/血压/x.DAT");

    // The review: the records handed on, the user id taken from the check list; a refused case
    // brings the message 131/301 and -1.
    const std::vector<const void*> review{&files, &checkList, &patient, &deviceSet, &result, &flags, &changes};
    EXPECT_EQ(entry.holter->OpenAbpCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes), 0);
    EXPECT_EQ(StandInArguments(2), review);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetQuentaUserID(), "M1");
    EXPECT_TRUE(boxes.shown.empty());
    StandInAbp().Function<void (*)(int, int)>("StandInAbpAnswer")(2, -1);
    EXPECT_EQ(entry.holter->OpenAbpCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes), -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(131));
    EXPECT_EQ(boxes.shown[0].caption, holter_ui::LibText(301));
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());

    std::u16string folder = u"/out/导出";
    std::vector<HolterFileList> caseFiles(1);
    std::vector<tagECGCheckList> checkLists(1);
    std::vector<tagECGPatient> patients(1);
    std::vector<tagDeviceSet> deviceSets(1);
    std::vector<tagECGResult> results(1);
    StandInAbp().Function<void (*)(int, int)>("StandInAbpAnswer")(3, -1);
    EXPECT_EQ(entry.holter->ExportAbpCases(&folder, &caseFiles, &checkLists, &patients, &deviceSets, &results), -1);
    EXPECT_EQ(StandInArguments(3), (std::vector<const void*>{&caseFiles, &checkLists, &patients, &deviceSets, &results}));
    EXPECT_EQ(StandInText(3), "/out/导出");

    std::vector<std::u16string> packages{u"/in/a.abpback", u"/in/b.abpback"};
    std::vector<uint32_t> flagWords;
    EXPECT_EQ(entry.holter->ImportAbpCases(&folder, &packages, &checkLists, &patients, &deviceSets, &results,
                                           &flagWords, &caseFiles),
              0);
    EXPECT_EQ(StandInArguments(4),
              (std::vector<const void*>{&checkLists, &patients, &deviceSets, &results, &flagWords, &caseFiles}));
    EXPECT_EQ(StandInText(4, 1), "/in/a.abpback|/in/b.abpback|");

    EXPECT_EQ(entry.holter->ShowAbpSettings(), 0);
    EXPECT_EQ(StandInCalls(5), 1);
    int dc = 0;
    int info = 0;
    EXPECT_EQ(entry.holter->PrintAbpNotice(&dc, &info), 0);
    EXPECT_EQ(StandInArguments(6), (std::vector<const void*>{&dc, &info}));

    // Release ends the ItAbp object once.
    EXPECT_EQ(StandInCalls(-1), 0);
    entry.Release();
    EXPECT_EQ(StandInCalls(-1), 1);
}

}  // namespace
