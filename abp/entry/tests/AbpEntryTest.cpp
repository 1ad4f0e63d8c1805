// The ABP module entry as the older long-term host uses it: the library opened by name from the
// program folder, GetAbpDlg looked up by name, and the six operations run on cases written into
// temporary folders, with the review module's real dialogs offscreen, closed by the test as a
// user closes them.
#include "AbpReviewSupport.h"
#include "AbpTestCase.h"

#include <ItAbp.h>
#include <VelmoraAbpInterface/AbpShucks.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpPrintMgr.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include <HolterWidgets/VelmoraBTN.h>

#include <AbpDayCase.h>
#include <PdfPages.h>
#include <RecordingPaintDevice.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterReport/PrintFrame.h>

#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QCoreApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace abpreviewtest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// The diagnosis text of a result record.
std::u16string ResultText(const tagECGResult& result)
{
    if (result.Diagnosis == nullptr)
        return {};
    return std::u16string(result.Diagnosis, static_cast<std::size_t>(std::clamp(result.DiagnosisLength, 0, kEcgDiagnosisCapacity)));
}

// The host's records of one case, with the result's diagnosis buffer the host provides.
struct AbpHost {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    std::vector<char16_t> diagnosis = std::vector<char16_t>(kEcgDiagnosisCapacity, 0);
    tagECGResult result{};
    uint32_t flags = 0;
    int16_t changes = 0x7777;  // untouched unless the review writes it

    AbpHost() { result.Diagnosis = diagnosis.data(); }
    AbpHost(const AbpHost&) = delete;
    AbpHost& operator=(const AbpHost&) = delete;

    std::u16string Diagnosis() const { return ResultText(result); }
    // The conclusion as the host's result record carries it.
    void SetConclusion(const std::string& text)
    {
        SDiagnosisInfo info;
        info.Diagnosis1 = text;
        CVelmoraDataBaseEx::SDiag2ECGRst(info, result);
    }
};

SCaseFileItem Item(int code, const fs::path& path)
{
    SCaseFileItem item;
    item.ItemId = 7;
    item.FileKind = code;
    item.LocalPath = platform::Utf8ToUtf16(path.string());
    return item;
}

std::vector<int> Codes(const AbpCaseFiles& files)
{
    std::vector<int> codes;
    for (const SCaseFileItem& item : files)
        codes.push_back(item.FileKind);
    return codes;
}

std::string PathOf(const SCaseFileItem& item) { return platform::Utf16ToUtf8(item.LocalPath); }

// Runs `act` on the first shown top-level window of class T, looked for every 20 ms while the
// returned timer lives. A window that never comes leaves `act` unrun; a modal window still open
// after 20 s is ended with -1, so that a failing test does not hang.
template <class T>
std::unique_ptr<QTimer> WhenShown(std::function<void(T&)> act, bool* shown = nullptr)
{
    auto timer = std::make_unique<QTimer>();
    auto started = std::chrono::steady_clock::now();
    auto done = std::make_shared<bool>(false);
    QObject::connect(timer.get(), &QTimer::timeout, [act = std::move(act), shown, started, done] {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<CVelmoraModalBaseDlg*>(w); d != nullptr && d->isVisible())
                    d->EndDialog(-1);
            return;
        }
        if (*done)
            return;
        if (T* window = ShownDialog<T>()) {
            *done = true;
            if (shown != nullptr)
                *shown = true;
            act(*window);
        }
    });
    timer->start(20);
    return timer;
}

std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& ending)
{
    std::vector<fs::path> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file() && it->path().string().size() >= ending.size() &&
            it->path().string().compare(it->path().string().size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

class AbpEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library = new platform::Library("VelmoraAbpInterface");
        ASSERT_TRUE(library->IsOpen()) << library->LastError();
        getAbpDlg = library->Function<GetAbpDlgFn>("GetAbpDlg");
        ASSERT_NE(getAbpDlg, nullptr) << library->LastError();
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(getAbpDlg, nullptr);
        CEnvSingleton::Instance()->SetLanguage(LANGUAGE_CHINESE);
        CEnvSingleton::Instance()->SaveCfgABPAna(SAbpAnalysisArgu{});
        CEnvSingleton::Instance()->SetCfgABPSys(SAbpSystemSetting{});
        CPatientManager::GetPatientInInstance()->SetClientType(1);
        entry = getAbpDlg();
        ASSERT_NE(entry, nullptr);
        folder = abpday::NewAbpCaseFolder("entry");
        ASSERT_FALSE(folder.empty()) << "the tests run with a private data folder";
        day = abpday::WriteAbpDay(folder);
    }
    void TearDown() override
    {
        delete entry;  // slot 0
        CAbpDataMgr::GetInstance()->ReleaseData();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The host's records of the day as the host has them after reading its recorder file.
    void ReadDay(AbpHost& host, const abpday::AbpDayCase& from)
    {
        ASSERT_EQ(entry->ReadRecorderFile(host.checkList, host.patient, host.deviceSet, host.flags,
                                          from.dataPath.string()),
                  1);
    }
    int Review(AbpHost& host, AbpCaseFiles& files)
    {
        return entry->ShowAbpReview(files, host.checkList, host.patient, host.deviceSet, host.result, host.flags,
                                    host.changes);
    }

    static platform::Library* library;
    static GetAbpDlgFn getAbpDlg;
    ItAbp* entry = nullptr;
    fs::path folder;
    abpday::AbpDayCase day;
};

platform::Library* AbpEntryTest::library = nullptr;
GetAbpDlgFn AbpEntryTest::getAbpDlg = nullptr;

// Closes the review as the user does: the return button.
void CloseReview(CVelmoraAbpMainDlg& review) { ClickId(review, IDC_ABP_BTN_RETURN); }

}  // namespace

// The two shells are exported classes of the library: a caller that opens it by name finds their
// members under their C++ names and gets what they promise (a copy of the work path, IDOK at once).
TEST_F(AbpEntryTest, TheShellClassesAreExportedByTheLibrary)
{
    using Construct = void (*)(void*);
    using CopyConstruct = void (*)(void*, const void*);
    using Assign = void* (*)(void*, const void*);
    using Destroy = void (*)(void*);
    using SetPath = void (*)(void*, const std::string&);
    using GetPath = std::string (*)(const void*);
    using Modal = int (*)(void*);
    using Nothing = void (*)(void*);
    const auto find = [](const char* name) {
        void* symbol = library->Function<void*>(name);
        EXPECT_NE(symbol, nullptr) << name << ": " << library->LastError();
        return symbol;
    };
    const auto construct = reinterpret_cast<Construct>(find("_ZN17CAbpRecvProcShuckC1Ev"));
    const auto copy = reinterpret_cast<CopyConstruct>(find("_ZN17CAbpRecvProcShuckC1ERKS_"));
    const auto assign = reinterpret_cast<Assign>(find("_ZN17CAbpRecvProcShuckaSERKS_"));
    const auto destroy = reinterpret_cast<Destroy>(find("_ZN17CAbpRecvProcShuckD1Ev"));
    const auto setPath = reinterpret_cast<SetPath>(
        find("_ZN17CAbpRecvProcShuck11SetWorkPathERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
    const auto getPath = reinterpret_cast<GetPath>(find("_ZNK17CAbpRecvProcShuck14GetAbpFilePathB5cxx11Ev"));
    const auto modal = reinterpret_cast<Modal>(find("_ZN17CAbpRecvProcShuck7DoModalEv"));
    const auto setConstruct = reinterpret_cast<Construct>(find("_ZN20CAbpRecorderSetShuckC1Ev"));
    const auto setAssign = reinterpret_cast<Assign>(find("_ZN20CAbpRecorderSetShuckaSERKS_"));
    const auto setModal = reinterpret_cast<Nothing>(find("_ZN20CAbpRecorderSetShuck7DoModalEv"));
    ASSERT_FALSE(HasFailure());

    alignas(CAbpRecvProcShuck) unsigned char first[sizeof(CAbpRecvProcShuck)];
    alignas(CAbpRecvProcShuck) unsigned char second[sizeof(CAbpRecvProcShuck)];
    alignas(CAbpRecvProcShuck) unsigned char third[sizeof(CAbpRecvProcShuck)];
    construct(first);
    setPath(first, "/work/abp");
    EXPECT_EQ(getPath(first), "/work/abp");
    EXPECT_EQ(modal(first), ui::IDOK);
    copy(second, first);
    EXPECT_EQ(getPath(second), "/work/abp");
    construct(third);
    EXPECT_EQ(getPath(third), "");
    EXPECT_EQ(assign(third, first), static_cast<void*>(third));
    EXPECT_EQ(getPath(third), "/work/abp");
    for (unsigned char* shell : {first, second, third})
        destroy(shell);

    alignas(CAbpRecorderSetShuck) unsigned char setter[sizeof(CAbpRecorderSetShuck)];
    alignas(CAbpRecorderSetShuck) unsigned char other[sizeof(CAbpRecorderSetShuck)];
    setConstruct(setter);
    setConstruct(other);
    setModal(setter);
    EXPECT_EQ(setAssign(setter, other), static_cast<void*>(setter));
}

TEST_F(AbpEntryTest, ReadRecorderFileFillsTheHostRecordsOrLeavesThemAlone)
{
    AbpHost host;
    ASSERT_EQ(entry->ReadRecorderFile(host.checkList, host.patient, host.deviceSet, host.flags,
                                      day.dataPath.string()),
              1);
    EXPECT_EQ(platform::FieldToUtf8(host.patient.FirstName, std::size(host.patient.FirstName)), "张三");
    EXPECT_EQ(host.patient.Height, 172);
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    EXPECT_EQ(host.deviceSet.DayTimeInterval, record.DayTimeInterval);
    EXPECT_EQ(host.deviceSet.NightTimeInterval, record.NightTimeInterval);
    EXPECT_EQ(record.DayTimeInterval, 2);    // the recorder's 15-minute day interval
    EXPECT_EQ(record.NightTimeInterval, 3);  // and its 30-minute night interval
    EXPECT_NE(host.deviceSet.BeginTime, 0u);
    EXPECT_NE(host.flags, 0u);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetDataFilePath(), day.dataPath.string());

    // A data file without its recorder file: nothing of the host's records changes.
    AbpHost untouched;
    std::memset(&untouched.checkList, 0x5A, sizeof untouched.checkList);
    std::memset(&untouched.patient, 0x5A, sizeof untouched.patient);
    std::memset(&untouched.deviceSet, 0x5A, sizeof untouched.deviceSet);
    untouched.flags = 0x12345678u;
    AbpHost expected;
    std::memcpy(&expected.checkList, &untouched.checkList, sizeof expected.checkList);
    std::memcpy(&expected.patient, &untouched.patient, sizeof expected.patient);
    std::memcpy(&expected.deviceSet, &untouched.deviceSet, sizeof expected.deviceSet);
    EXPECT_EQ(entry->ReadRecorderFile(untouched.checkList, untouched.patient, untouched.deviceSet, untouched.flags,
                                      (folder / "missing.abp").string()),
              0);
    EXPECT_EQ(std::memcmp(&untouched.checkList, &expected.checkList, sizeof expected.checkList), 0);
    EXPECT_EQ(std::memcmp(&untouched.patient, &expected.patient, sizeof expected.patient), 0);
    EXPECT_EQ(std::memcmp(&untouched.deviceSet, &expected.deviceSet, sizeof expected.deviceSet), 0);
    EXPECT_EQ(untouched.flags, 0x12345678u);
}

// The review slot: which file is reviewed, what the change word says and which result file the
// host is told of, for what the user did while the review was open.
TEST_F(AbpEntryTest, ReviewReportsWhatChangedTable)
{
    struct Row {
        const char* name;
        bool withResult;  // the case has its result file from an earlier review
        std::function<AbpCaseFiles(const abpday::AbpDayCase&)> files;
        std::function<void()> during;  // with the review open, before it is closed
        int expectedReturn;
        int16_t expectedChanges;
        std::vector<int> expectedCodes;
    };
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    std::string reviewed;  // the data file the open review holds
    const Row rows[] = {
        {"only a result item", true,
         [](const abpday::AbpDayCase& d) { return AbpCaseFiles{Item(kAbpFileResult, d.resultPath)}; }, {}, -1,
         0x7777, {kAbpFileResult}},
        {"unchanged, with result", true,
         [](const abpday::AbpDayCase& d) {
             return AbpCaseFiles{Item(kAbpFileRecording, d.dataPath), Item(kAbpFileResult, d.resultPath)};
         },
         {}, 0, 0, {kAbpFileRecording, kAbpFileResult}},
        {"two data items: the later one", true,
         [](const abpday::AbpDayCase& d) {
             return AbpCaseFiles{Item(kAbpFileRecording, d.folder / "other.abp"), Item(kAbpFileReport, d.repPath),
                                 Item(kAbpFileRecording, d.dataPath), Item(kAbpFileResult, d.resultPath)};
         },
         {}, 0, 0, {kAbpFileRecording, kAbpFileReport, kAbpFileRecording, kAbpFileResult}},
        {"edited conclusion", true,
         [](const abpday::AbpDayCase& d) {
             return AbpCaseFiles{Item(kAbpFileRecording, d.dataPath), Item(kAbpFileResult, d.resultPath)};
         },
         [patients] {
             SDiagnosisInfo info;
             patients->GetDiagnosisInfo(info);
             info.Diagnosis1 = "血压正常";
             patients->SetDiagnosisInfo(info);
         },
         0, 0x100, {kAbpFileRecording, kAbpFileResult}},
        {"moved start, recomputed", true,
         [](const abpday::AbpDayCase& d) {
             return AbpCaseFiles{Item(kAbpFileRecording, d.dataPath), Item(kAbpFileResult, d.folder / "old.result"),
                                 Item(kAbpFileResult, d.resultPath)};
         },
         [patients] {
             SRecordInfo record;
             patients->GetRecordInfo(record);
             record.BeginRecordTime += 3600;
             patients->SetRecordInfo(record);
             EXPECT_EQ(CAbpDataMgr::GetInstance()->ReCalcAll(), 0);
         },
         0, 0x11, {kAbpFileRecording, kAbpFileResult, kAbpFileResult}},
        {"data file that cannot be read", false,
         [](const abpday::AbpDayCase& d) { return AbpCaseFiles{Item(kAbpFileRecording, d.folder / "gone.abp")}; },
         {}, 0, 0, {kAbpFileRecording}},
        {"no result file yet", false,
         [](const abpday::AbpDayCase& d) { return AbpCaseFiles{Item(kAbpFileRecording, d.dataPath)}; }, {}, 0, 0x10,
         {kAbpFileRecording, kAbpFileResult}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code ignored;
        fs::remove(day.resultPath, ignored);
        AbpHost host;
        ReadDay(host, day);
        if (row.withResult) {
            ASSERT_EQ(abpday::OpenAbpDay(day), 0);  // writes the result file
            ASSERT_TRUE(fs::exists(day.resultPath));
        }
        host.SetConclusion("原结论");
        host.checkList.State = 4;  // the report page reads the examination's state as the case's
        patients->SetDiagnoseStatus(0);
        const std::u16string conclusionBefore = host.Diagnosis();
        // A marker open case: a refused review leaves it.
        SDiagnosisInfo marker;
        marker.Record.DataFilePath = "marker.abp";
        patients->SetDiagnosisInfo(marker);

        AbpCaseFiles files = row.files(day);
        MessageRecorder boxes;
        bool shown = false;
        auto closer = WhenShown<CVelmoraAbpMainDlg>(
            [&](CVelmoraAbpMainDlg& review) {
                reviewed = CVelmoraAbpMainDlg::ReviewedCasePath();
                EXPECT_TRUE(review.CaseLoaded());
                if (row.during)
                    row.during();  // a failed assertion in it returns here: the review is closed all the same
                CloseReview(review);
            },
            &shown);
        EXPECT_EQ(Review(host, files), row.expectedReturn);
        closer.reset();
        EXPECT_EQ(host.changes, row.expectedChanges);
        EXPECT_EQ(Codes(files), row.expectedCodes);
        if (row.expectedReturn != 0) {
            EXPECT_FALSE(shown);
            EXPECT_EQ(patients->GetDataFilePath(), "marker.abp");
            continue;
        }
        if (files[0].LocalPath.find(u"gone.abp") != std::u16string::npos) {
            // The review says so and ends before any page; nothing of the case is written.
            EXPECT_EQ(boxes.Texts(), QStringList{T(IDS_ABP_CASE_UNREADABLE)});
            EXPECT_EQ(host.Diagnosis(), conclusionBefore);
            continue;
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(reviewed, day.dataPath.string());
        // A written result file is named by the first result item (appended when there was none).
        if (row.expectedChanges & 0x10) {
            const auto first = std::find_if(files.begin(), files.end(),
                                            [](const SCaseFileItem& i) { return i.FileKind == kAbpFileResult; });
            ASSERT_NE(first, files.end());
            EXPECT_EQ(PathOf(*first), day.resultPath.string());
            EXPECT_TRUE(fs::exists(day.resultPath));
        }
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(u'|').toStdString();
        if (!row.withResult)
            EXPECT_EQ(files.back().ItemId, -1);
        else
            EXPECT_EQ(files.back().ItemId, 7);
        // The conclusion reaches the host's result only when it changed.
        if (row.expectedChanges & 0x100)
            EXPECT_EQ(host.Diagnosis(), u"4,0,0,血压正常");
        else
            EXPECT_EQ(host.Diagnosis(), conclusionBefore);
        // The host's records come back from the reviewed case.
        EXPECT_EQ(platform::FieldToUtf8(host.patient.FirstName, std::size(host.patient.FirstName)), "张三");
        EXPECT_EQ(host.deviceSet.DayTimeInterval, 2);  // the recorder's 15-minute day interval
        EXPECT_EQ(patients->GetDiagnoseStatus(), 4);
    }
}

// The recorder's sex character, read through the entry, is the one value the patient page and
// the printed patient block show: female, male, or (a character the recorder does not define)
// unknown on the page and the label alone on paper. The host gets the code in its own coding.
TEST_F(AbpEntryTest, TheRecordersSexShowsOnThePageAndOnPaperTable)
{
    const struct {
        char character;
        const char* page;
        const char* printed;
        uint8_t hostSex;  // the workstation's coding: 2 female, 1 male, 0 unspecified
    } rows[] = {{'M', "男", "性别：男", 1}, {'0', "女", "性别：女", 2}, {'?', "未知", "性别：", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.character);
        std::string rep = abpday::AbpFileBytes(day.repPath);
        rep[551] = row.character;
        abpday::WriteAbpFileBytes(day.repPath, rep);
        std::error_code ignored;
        fs::remove(day.resultPath, ignored);
        AbpHost host;
        ReadDay(host, day);
        EXPECT_EQ(host.patient.Sex, row.hostSex);
        AbpCaseFiles files{Item(kAbpFileRecording, day.dataPath)};
        QString shown;
        QStringList printed;
        auto closer = WhenShown<CVelmoraAbpMainDlg>([&](CVelmoraAbpMainDlg& review) {
            review.SwitchPage(CVelmoraAbpMainDlg::eWndPatientInfo);
            if (auto* page = dynamic_cast<CAbpPatientInfoDlg*>(review.Page(CVelmoraAbpMainDlg::eWndPatientInfo)))
                shown = page->ControlText(IDC_ABP_PI_SEX);
            RecordingPaintDevice device(4961, 7016, 600);
            ui::DeviceContext dc(&device);
            CPrintInfo info;
            info.m_rectDraw = RECT{0, 0, device.width(), device.height()};
            info.m_nCurPage = 1;
            info.SetMaxPage(1);
            CAbpPrintMgr::GetInstance()->PrintSummaryReport(&dc, &info);
            printed = RecordedTexts(device);
            CloseReview(review);
        });
        EXPECT_EQ(Review(host, files), 0);
        EXPECT_EQ(shown.toStdString(), row.page);
        EXPECT_TRUE(printed.contains(QString::fromUtf8(row.printed))) << printed.join(u'|').toStdString();
        EXPECT_EQ(host.patient.Sex, row.hostSex);
    }
}

// A missing folder is the one input the transfer slots test up front; vectors too short for the
// cases are refused too, before any dialog runs.
TEST_F(AbpEntryTest, TransferSlotsRefuseABadFolderOrShortVectorsTable)
{
    const fs::path missing = folder / "no such folder";
    const fs::path notAFolder = day.repPath;
    AbpHost host;
    ReadDay(host, day);
    const std::vector<AbpCaseFiles> oneFileList{{Item(kAbpFileRecording, day.dataPath)}};
    const std::vector<tagECGCheckList> oneCheckList{host.checkList};
    const std::vector<tagECGPatient> onePatient{host.patient};
    const std::vector<tagDeviceSet> oneDeviceSet{host.deviceSet};
    const std::vector<tagECGResult> oneResult{host.result};
    const std::vector<std::string> onePackage{(folder / "a.abpback").string()};

    struct Row {
        const char* name;
        std::function<int()> call;
        bool boxShown;
    };
    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patientsOut;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<tagECGResult> noResults;
    std::vector<uint32_t> flags;
    std::vector<AbpCaseFiles> filesOut;
    const Row rows[] = {
        {"export, missing folder",
         [&] { return entry->ExportAbpCases(missing.string(), oneFileList, oneCheckList, onePatient, oneDeviceSet,
                                            oneResult); },
         true},
        {"export, a file for a folder",
         [&] { return entry->ExportAbpCases(notAFolder.string(), oneFileList, oneCheckList, onePatient,
                                            oneDeviceSet, oneResult); },
         true},
        {"import, missing folder",
         [&] { return entry->ImportAbpCases(missing.string(), onePackage, checkLists, patientsOut, deviceSets,
                                            noResults, flags, filesOut); },
         true},
        {"export, fewer patients than check lists",
         [&] { return entry->ExportAbpCases(folder.string(), oneFileList, oneCheckList, {}, oneDeviceSet,
                                            oneResult); },
         false},
        {"export, fewer file lists than check lists",
         [&] { return entry->ExportAbpCases(folder.string(), {}, oneCheckList, onePatient, oneDeviceSet,
                                            oneResult); },
         false},
        {"import, fewer results than packages",
         [&] { return entry->ImportAbpCases(folder.string(), onePackage, checkLists, patientsOut, deviceSets,
                                            noResults, flags, filesOut); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageRecorder boxes;
        bool transferShown = false;
        auto guard = WhenShown<CAbpImExport>([](CAbpImExport& d) { d.EndDialog(-1); }, &transferShown);
        EXPECT_EQ(row.call(), -1);
        guard.reset();
        EXPECT_FALSE(transferShown);
        if (row.boxShown) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, T(51661));
            EXPECT_EQ(boxes.boxes[0].caption, T(51662));
            EXPECT_EQ(boxes.boxes[0].layout, VELMORA_MB_OK);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_TRUE(checkLists.empty() && patientsOut.empty() && deviceSets.empty() && flags.empty() &&
                    filesOut.empty());
        EXPECT_TRUE(FilesEndingIn(folder, ".abpback").empty());
    }
}

// Two cases, one with a result and a conclusion and one without, exported as packages and
// imported again into another work folder, through the real transfer dialog and worker pool.
TEST_F(AbpEntryTest, ExportedCasesImportWithTheirFilesAndConclusion)
{
    // Case 1 has its result file and a conclusion; case 2 (another recorder download) has neither.
    AbpHost first;
    ReadDay(first, day);
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    first.SetConclusion("血压正常");
    const abpday::AbpDayCase second = abpday::WriteAbpDay(folder / "second", "night");
    AbpHost secondHost;
    ReadDay(secondHost, second);

    const fs::path exportFolder = folder / "export";
    const fs::path workFolder = folder / "work";
    fs::create_directories(exportFolder);
    fs::create_directories(workFolder);
    const std::vector<AbpCaseFiles> files{
        {Item(kAbpFileRecording, day.dataPath), Item(kAbpFileResult, day.resultPath)},
        {Item(kAbpFileReport, second.repPath), Item(kAbpFileRecording, second.dataPath)}};
    MessageRecorder boxes;
    EXPECT_EQ(entry->ExportAbpCases(exportFolder.string(), files, {first.checkList, secondHost.checkList},
                                    {first.patient, secondHost.patient}, {first.deviceSet, secondHost.deviceSet},
                                    {first.result, secondHost.result}),
              0);
    const std::vector<fs::path> packages = FilesEndingIn(exportFolder, ".abpback");
    ASSERT_EQ(packages.size(), 2u);

    // The host hands in one result record (with its buffer) per package.
    AbpHost resultHosts[2];
    std::vector<tagECGResult> results{resultHosts[0].result, resultHosts[1].result};
    std::vector<tagECGCheckList> checkLists(1);  // a row the host already has stays first
    std::vector<tagECGPatient> patients(1);
    std::vector<tagDeviceSet> deviceSets(1);
    std::vector<uint32_t> flags{5};
    std::vector<AbpCaseFiles> imported{{}};
    EXPECT_EQ(entry->ImportAbpCases(workFolder.string(), {packages[0].string(), packages[1].string()}, checkLists,
                                    patients, deviceSets, results, flags, imported),
              0);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(checkLists.size(), 3u);
    ASSERT_EQ(patients.size(), 3u);
    ASSERT_EQ(deviceSets.size(), 3u);
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(flags, (std::vector<uint32_t>{5, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(Codes(imported[1]), (std::vector<int>{kAbpFileRecording, kAbpFileReport, kAbpFileResult}));
    EXPECT_EQ(Codes(imported[2]), (std::vector<int>{kAbpFileRecording, kAbpFileReport}));
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const SCaseFileItem& item : imported[i]) {
            EXPECT_EQ(item.ItemId, -1);
            EXPECT_TRUE(fs::exists(PathOf(item))) << PathOf(item);
            EXPECT_EQ(PathOf(item).rfind(workFolder.string(), 0), 0u) << PathOf(item);
        }
        const std::string data = PathOf(imported[i][0]);
        EXPECT_EQ(PathOf(imported[i][1]), data.substr(0, data.rfind('.')) + ".rep");
        EXPECT_EQ(platform::FieldToUtf8(patients[i].FirstName, std::size(patients[i].FirstName)), "张三");
    }
    EXPECT_EQ(deviceSets[1].DayTimeInterval, 2);  // the recorder's 15-minute day interval
    // Result record i holds case i's conclusion; the case without one leaves its record empty.
    EXPECT_EQ(ResultText(results[0]), u"4,0,0,血压正常");
    EXPECT_EQ(ResultText(results[1]), u"");
}

// The transfer window's answer decides: a window that holds an imported case but ends without
// OK (closed before its run reported its end) adds nothing to the host's records.
TEST_F(AbpEntryTest, AnImportWindowEndedWithoutOkAddsNothing)
{
    AbpHost host;
    ReadDay(host, day);
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    const fs::path exportFolder = folder / "export";
    const fs::path workFolder = folder / "work";
    fs::create_directories(exportFolder);
    fs::create_directories(workFolder);
    EXPECT_EQ(entry->ExportAbpCases(exportFolder.string(),
                                    {{Item(kAbpFileRecording, day.dataPath), Item(kAbpFileResult, day.resultPath)}},
                                    {host.checkList}, {host.patient}, {host.deviceSet}, {host.result}),
              0);
    const std::vector<fs::path> packages = FilesEndingIn(exportFolder, ".abpback");
    ASSERT_EQ(packages.size(), 1u);

    AbpHost resultHost;
    std::vector<tagECGResult> results{resultHost.result};
    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<uint32_t> flags;
    std::vector<AbpCaseFiles> files;
    std::size_t held = 0;
    {
        PoolGate gate;  // the window's own run cannot start before the window is ended
        auto ender = WhenShown<CAbpImExport>([&](CAbpImExport& d) {
            EXPECT_TRUE(d.IsRunning());
            d.ImportData();  // the window's import, on its own thread: the package's case is in it
            std::vector<SDiagnosisInfo> cases;
            d.GetDiaInfo(cases);
            held = cases.size();
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(entry->ImportAbpCases(workFolder.string(), {packages[0].string()}, checkLists, patients,
                                        deviceSets, results, flags, files),
                  0);
    }
    EXPECT_EQ(held, 1u) << "the window held the imported case when it ended";
    EXPECT_TRUE(checkLists.empty() && patients.empty() && deviceSets.empty() && flags.empty() && files.empty());
    EXPECT_EQ(ResultText(results[0]), u"");
}

// The language of the module's texts follows the settings store: English for 1, Chinese for any
// other value, from the installed language files; ending the entry gives the previous choice back.
TEST_F(AbpEntryTest, LanguageOfTheSettingsChoosesTheTextsTable)
{
    const struct {
        ELanguage language;
        const char* text;
        const char* caption;
    } rows[] = {
        {LANGUAGE_ENGLISH, "The save path is not valid. Please set it again.", "Error"},
        {LANGUAGE_CHINESE, "文件保存路径无效，请重新设置！", "错误"},
        {LANGUAGE_GERMAN, "文件保存路径无效，请重新设置！", "错误"},
    };
    const std::string before = CLanguageLocale::FileName();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        ASSERT_EQ(CEnvSingleton::Instance()->SetLanguage(row.language), 0);
        ItAbp* other = getAbpDlg();
        ASSERT_NE(other, nullptr);
        MessageRecorder boxes;
        EXPECT_EQ(other->ExportAbpCases((folder / "missing").string(), {}, {}, {}, {}, {}), -1);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.toStdString(), row.text);
        EXPECT_EQ(boxes.boxes[0].caption.toStdString(), row.caption);
        // The review window's own texts come from the same choice.
        if (row.language == LANGUAGE_ENGLISH) {
            AbpHost host;
            ReadDay(host, day);
            AbpCaseFiles files{Item(kAbpFileRecording, day.dataPath)};
            QString returnText;
            auto closer = WhenShown<CVelmoraAbpMainDlg>([&](CVelmoraAbpMainDlg& review) {
                if (auto* button = review.PageButton(IDC_ABP_BTN_RETURN))
                    returnText = button->GetCaption();
                EXPECT_TRUE(SaveArtefact(review, QStringLiteral("entry-review-english")));
                CloseReview(review);
            });
            EXPECT_EQ(other->ShowAbpReview(files, host.checkList, host.patient, host.deviceSet, host.result,
                                           host.flags, host.changes),
                      0);
            EXPECT_EQ(returnText.toStdString(), "Return");
        }
        delete other;
        EXPECT_EQ(CLanguageLocale::FileName(), before);
    }
    CEnvSingleton::Instance()->SetLanguage(LANGUAGE_CHINESE);
}

TEST_F(AbpEntryTest, SystemSettingsRunTheRealDialog)
{
    bool shown = false;
    QString title;
    auto closer = WhenShown<CAbpSystemSetDlg>(
        [&](CAbpSystemSetDlg& settings) {
            title = settings.GetTitle();
            ClickId(settings, IDC_ABP_SYSTEM_CANCEL);
        },
        &shown);
    EXPECT_EQ(entry->ShowSystemSet(), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, T(51668));
}

namespace {

// The host's print job: a print frame whose one page is the entry's notice.
class NoticeOwner : public QWidget, public ui::WindowMessageTarget {
public:
    explicit NoticeOwner(ItAbp* abp) : entry(abp) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        switch (message) {
        case WM_HOLTER_PRINT_PREPARE: result = 1; return true;
        case WM_HOLTER_PRINT_PREPAREDC: result = DMORIENT_PORTRAIT; return true;
        case WM_HOLTER_PRINT_PAGE:
            result = entry->PrintNotice(reinterpret_cast<ui::DeviceContext*>(wParam),
                                        reinterpret_cast<CPrintInfo*>(lParam));
            ++pages;
            return true;
        default: return false;
        }
    }
    ItAbp* entry;
    int pages = 0;
};

}  // namespace

TEST_F(AbpEntryTest, NoticePrintsOnePageOnThePdfPrinter)
{
    ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("notice.pdf"));
    const ui::PrinterSource previousSource =
        ui::SetPrinterSource([&pdf] { return ui::PdfPrinter(pdf.toUtf8().constData()); });
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    NoticeOwner owner(entry);
    auto* frame = new CPrintFrame;
    ASSERT_EQ(frame->CreateFrame(&owner), 1);
    frame->DoPrint();
    frame->DestroyWindow();
    ui::SetPrinterSource(previousSource);
    CPrintFrame::SetPrintDialogHook(previousHook);

    EXPECT_EQ(owner.pages, 1);
    const auto sizes = holtertest::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(printed.count(QStringLiteral("动态血压测量注意事项：")), 4);

    // Without a device context nothing is drawn, and the slot still answers 0.
    EXPECT_EQ(entry->PrintNotice(nullptr, nullptr), 0);
}
