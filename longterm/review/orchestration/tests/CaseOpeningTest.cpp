// Opening a case: the workstation's opening through its records and file list (the module
// window and the analysis data dialog replaced by recorders), the file list it gets back, and
// the automatic analysis with its reuse of the unedited results.
#include "AnalysisDialogsSupport.h"
#include "RstFixture.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterHost/NetworkCase.h>
#include <HolterView/CaseOpening.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterView/ResourceStrings.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace analysistest;
using namespace holter_view;
namespace fs = std::filesystem;

namespace {

// A case folder <home>/<name> with its one-day data file <name>.DAT.
struct CaseFolder {
    // Declared before data because members are initialised in this order and data is built from
    // folder.
    fs::path folder;
    fs::path data;
    // Wipes and recreates the folder, so files from an earlier use of the same name cannot reach
    // the next test. The data file's path is only computed here; this constructor does not create
    // the file.
    explicit CaseFolder(const std::string& name) : folder(DataHome() / "cases" / name), data(folder / (name + ".DAT"))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The extension follows the folder's name, not the data file's: Touch(".Evt") on V3CASE gives
    // V3CASE.Evt, while the results sit at V3CASE.DATRst.
    void Touch(const std::string& extension, const std::string& bytes = "x") const
    {
        WriteFile(folder / (folder.filename().string() + extension), bytes);
    }
};

tagFileInfo Entry(int kind, const fs::path& path)
{
    tagFileInfo file;
    file.FileKind = kind;
    file.LocalPath = platform::Utf8ToUtf16(path.string());
    return file;
}

// Keeps order and repeated kinds, so one comparison checks both which files are listed and in what
// sequence.
std::vector<int> Kinds(const HolterFileList& files)
{
    std::vector<int> kinds;
    for (const tagFileInfo& file : files)
        kinds.push_back(file.FileKind);
    return kinds;
}

std::string Path(const tagFileInfo& file) { return platform::Utf16ToUtf8(file.LocalPath); }

// The workstation's records of an examination, with the result's diagnosis buffer.
struct Examination {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    // result.Diagnosis points into this vector, so the buffer must keep its size while the
    // examination is used, and a copied Examination would still point at the original's buffer.
    std::vector<char16_t> diagnosis = std::vector<char16_t>(kEcgDiagnosisCapacity, 0);
    uint32_t flags = 0;
    // Starts at a value no test expects, so a check for 0 passes only if the opening really wrote
    // the field.
    int16_t changes = -1;

    // The diagnosis pointer has to be set between the two conversions: SDiag2ECGRst puts the
    // formatted text into that buffer, which is what DiagnosisText reads before an opening.
    explicit Examination(SDiagnosisInfo info)
    {
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
        result.Diagnosis = diagnosis.data();
        CVelmoraDataBaseEx::SDiag2ECGRst(info, result);
    }
    // Hands over the members' own addresses, so whatever the opening writes to the result, flags
    // or changes can be read from this object afterwards. The list is passed by reference and may
    // be replaced.
    int Open(HolterFileList& files)
    {
        return OpenWorkstationCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes);
    }
    std::u16string DiagnosisText() const { return std::u16string(diagnosis.data()); }
};

// Each time packs two numbers, one in the upper 32 bits and one in the lower. The cast to int64_t
// must come before the shift, since shifting a 32-bit int by 32 is undefined. Tests of a case
// without results set AnalysisTime back to 0.
SDiagnosisInfo AnalysedCase(const fs::path& data)
{
    SDiagnosisInfo info = OpenCase(data, 3, 128);
    info.Record.BeginRecordTime = (int64_t(45000) << 32) | 3600000;
    info.Record.AnalysisTime = (int64_t(45001) << 32) | 7200000;
    return info;
}

// Records the module window's runs (the open case as the window would see it) and lets a test
// change the open case as the physician would.
struct WindowRecorder {
    std::vector<SDiagnosisInfo> shown;
    // Beat counts taken while the window callback runs. The data manager is shared, so reading it
    // after the opening could give a later state.
    std::vector<size_t> beatsAtShow;
    int analysisDialogs = 0;
    std::function<void(SDiagnosisInfo&)> edit;
    std::function<void()> analyse;
    // The windows in place before this recorder. The installed callbacks capture this, so the
    // recorder must not be copied or moved, and the destructor has to put these back before the
    // object goes away.
    CaseWindows previous;

    WindowRecorder()
    {
        CaseWindows windows;
        // Ignores the case passed in and reads the one in CPatientManager, because that shared
        // state is what the window's pages work from. The case is recorded before edit runs, so
        // shown holds it unedited; the edited copy is then stored as the open case.
        windows.moduleWindow = [this](const SDiagnosisInfo&, QWidget*) {
            SDiagnosisInfo open;
            CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
            shown.push_back(open);
            beatsAtShow.push_back(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize());
            if (edit) {
                edit(open);
                CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(open);
            }
        };
        // With analyse unset this only counts, which to the opening looks like a set-up closed
        // without an analysis.
        windows.analysisDialog = [this](const SDiagnosisInfo&, QWidget*) {
            ++analysisDialogs;
            if (analyse)
                analyse();
        };
        previous = SetCaseWindows(windows);
    }
    ~WindowRecorder() { SetCaseWindows(previous); }
};

// Answers message boxes with `answer` and keeps their texts.
struct Answer {
    QStringList texts;
    VelmoraMessageBoxHook previous;
    // The hook returns the given button at once, so no box waits for input. It captures this, so
    // the destructor must restore the previous hook, and nested Answer objects unwind in reverse
    // order.
    explicit Answer(int answer)
    {
        previous = SetVelmoraMessageBoxHook([this, answer](const VelmoraMessageBoxRequest& request) {
            texts << request.text;
            return answer;
        });
    }
    ~Answer() { SetVelmoraMessageBoxHook(previous); }
};

// Writes the version low byte first, whatever the machine's byte order, then zero filler.
// VersionWord(3) gives the bytes 03 00 and 100 zeros, 102 in all.
std::string VersionWord(int16_t version, size_t rest = 100)
{
    std::string bytes(2, '\0');
    bytes[0] = static_cast<char>(version & 0xFF);
    bytes[1] = static_cast<char>((version >> 8) & 0xFF);
    return bytes + std::string(rest, '\0');
}

}  // namespace

// Covers an empty list and a list with only a result file. The result file exists on disk, so the
// refusal comes from the missing data entry and not from missing results.
TEST(WorkstationOpening, ListWithoutDataFileIsRefused)
{
    const CaseFolder c("NODATA");
    WriteFile(c.data.string() + "Rst", RstWithSettings(CurrentAnalysisSettings()));
    Examination exam(AnalysedCase(c.data));
    WindowRecorder windows;
    Answer boxes(platform::ui::IDOK);
    for (HolterFileList files : {HolterFileList{}, HolterFileList{Entry(kNetFileRst, c.data.string() + "Rst")}}) {
        // Cleared on each pass so that the comparison below proves exactly one message per
        // opening.
        boxes.texts.clear();
        EXPECT_EQ(exam.Open(files), -1);
        EXPECT_EQ(boxes.texts, QStringList{QString::fromStdString(LoadResString(131))});
    }
    EXPECT_TRUE(windows.shown.empty());
}

// Both data entries have the same kind, and only the second has results beside it. The shown path
// must therefore be SECOND's, and the untouched changes marker of -1 must have become 0.
TEST(WorkstationOpening, LaterDataFileWinsAndUnchangedCaseReportsNothing)
{
    const CaseFolder first("FIRST");
    const CaseFolder second("SECOND");
    WriteFile(second.data.string() + "Rst", RstWithSettings(CurrentAnalysisSettings()));
    Examination exam(AnalysedCase(second.data));
    WindowRecorder windows;
    Answer boxes(platform::ui::IDOK);
    HolterFileList files{Entry(kNetFileData, first.data), Entry(kNetFileData, second.data),
                         Entry(kNetFileRst, second.data.string() + "Rst")};
    const HolterFileList before = files;
    ASSERT_EQ(exam.Open(files), 0);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].Record.DataFilePath, second.data.string());
    EXPECT_EQ(exam.changes, 0);
    EXPECT_EQ(files.size(), before.size());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(WorkstationOpening, UnknownResultVersionAsksAndRebuildsTheListWhenConfirmed)
{
    const CaseFolder c("V3CASE");
    // The three files give a list that looks complete, so the question about the result must come
    // from version 3 in Rst; RstOrg carries version 2, which is the version the result-file
    // service writes.
    WriteFile(c.data, std::string(128 * 6, '\0'));
    WriteFile(c.data.string() + "Rst", VersionWord(3));
    WriteFile(c.data.string() + "RstOrg", VersionWord(2));
    c.Touch(".Evt");
    c.Touch(".Act");
    c.Touch(".Pac");  // no pacemaker: not listed
    const SDiagnosisInfo info = AnalysedCase(c.data);
    {
        // This block ends the first recorder and box hook before the second pair is installed.
        // Cancelling must return 1, show no window and leave the caller's three entries alone.
        Examination exam(info);
        WindowRecorder windows;
        Answer boxes(platform::ui::IDCANCEL);
        HolterFileList files{Entry(kNetFileData, c.data), Entry(kNetFileRst, c.data.string() + "Rst"),
                             Entry(kNetFileRstOrg, c.data.string() + "RstOrg")};
        EXPECT_EQ(exam.Open(files), 1);
        EXPECT_EQ(boxes.texts, QStringList{QString::fromStdString(LoadResString(323))});
        EXPECT_TRUE(windows.shown.empty());
        EXPECT_EQ(files.size(), 3u);
    }
    // The previous case's beats must not be shown under this case (the file reads as nothing).
    SetBeats({100, 228, 356});
    Examination exam(info);
    WindowRecorder windows;
    Answer boxes(platform::ui::IDOK);
    HolterFileList files{Entry(kNetFileData, c.data), Entry(kNetFileRst, c.data.string() + "Rst"),
                         Entry(kNetFileRstOrg, c.data.string() + "RstOrg")};
    ASSERT_EQ(exam.Open(files), 0);
    ASSERT_EQ(windows.beatsAtShow.size(), 1u);
    EXPECT_EQ(windows.beatsAtShow[0], 0u);
    // Confirming reports 0x10 and replaces the list. The data entry is gone, the two result files
    // come first and the side files found on disk follow, so index 2 below is the event file.
    EXPECT_EQ(exam.changes, 0x10);
    EXPECT_EQ(Kinds(files), (std::vector<int>{kNetFileRst, kNetFileRstOrg, kNetFileEvents, kNetFileActivity}));
    EXPECT_EQ(Path(files[0]), c.data.string() + "Rst");
    EXPECT_EQ(Path(files[2]), (c.folder / "V3CASE.Evt").string());
    for (const tagFileInfo& file : files)
        EXPECT_EQ(file.ItemId, -1);
}

// The edit travels from the window callback into CPatientManager, and the opening has to fetch it
// from there and format it again into the caller's result buffer, while changes still reads 0.
TEST(WorkstationOpening, DiagnosisEditRewritesTheResultWithoutChanges)
{
    const CaseFolder c("DIAG");
    WriteFile(c.data.string() + "Rst", RstWithSettings(CurrentAnalysisSettings()));
    Examination exam(AnalysedCase(c.data));
    // A copy is needed because the opening rewrites the same buffer in place.
    const std::u16string before = exam.DiagnosisText();
    WindowRecorder windows;
    windows.edit = [](SDiagnosisInfo& open) { open.Diagnosis1 = "sinus rhythm"; };
    HolterFileList files{Entry(kNetFileData, c.data), Entry(kNetFileRst, c.data.string() + "Rst")};
    ASSERT_EQ(exam.Open(files), 0);
    EXPECT_EQ(exam.changes, 0);
    const std::u16string after = exam.DiagnosisText();
    EXPECT_NE(after, before);
    // "<length 1>,<length 2>,<length 3>,<texts>" (a one-day case has the first text only)
    EXPECT_EQ(platform::Utf16ToUtf8(before), "3,0,0,one");
    // "sinus rhythm" has 12 characters, so the first length goes from 3 to 12 along with the text;
    // the other two lengths stay 0.
    EXPECT_EQ(platform::Utf16ToUtf8(after), "12,0,0,sinus rhythm");
}

TEST(WorkstationOpening, CaseWithoutResultsIsAnalysedOrNotShown)
{
    const CaseFolder c("FRESH");
    WriteRecording(c.data, 3, 128, 128 * 20);
    c.Touch(".Evt");
    SDiagnosisInfo info = AnalysedCase(c.data);
    // Zero stands for not analysed. Together with a list that has no result file, this sends the
    // opening to the analysis dialog.
    info.Record.AnalysisTime = 0;
    {
        // The set-up ends without an analysis: not shown.
        Examination exam(info);
        WindowRecorder windows;
        HolterFileList files{Entry(kNetFileData, c.data)};
        EXPECT_EQ(exam.Open(files), 1);
        EXPECT_EQ(windows.analysisDialogs, 1);
        EXPECT_TRUE(windows.shown.empty());
    }
    Examination exam(info);
    WindowRecorder windows;
    // Plays a finished analysis: it leaves a version 2 result file on disk and a new analysis time
    // in the open case. No RstOrg is written, so the rebuilt list below holds only Rst and the
    // event file.
    windows.analyse = [&] {
        WriteFile(c.data.string() + "Rst", VersionWord(2));
        SDiagnosisInfo open;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
        open.Record.AnalysisTime = (int64_t(46000) << 32) | 1000;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(open);
    };
    HolterFileList files{Entry(kNetFileData, c.data)};
    ASSERT_EQ(exam.Open(files), 0);
    EXPECT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(exam.changes, 0x10);
    EXPECT_EQ(Kinds(files), (std::vector<int>{kNetFileRst, kNetFileEvents}));
    // A data file that does not open: the language text, not shown.
    const CaseFolder gone("GONE");
    SDiagnosisInfo missing = AnalysedCase(gone.data);
    Examination missingExam(missing);
    Answer boxes(platform::ui::IDOK);
    HolterFileList missingFiles{Entry(kNetFileData, gone.data)};
    // The list does name a data file here, so the answer is 1 and not the -1 given for a list
    // without one, although the message text is the same.
    EXPECT_EQ(missingExam.Open(missingFiles), 1);
    EXPECT_EQ(boxes.texts, QStringList{T(131)});
}

// What the pages of the module window find after an opening: the open case, the stored results
// read in, the result file's version and the hub's window and analysis states.
struct OpenedState {
    std::string dataFile, rstFile, patient;
    int rate = 0, leads = 0;
    int64_t begin = 0, analysed = 0, beginTime = 0;
    std::vector<int> beats;
    // Starts at -2 so that a snapshot whose version was never filled in is not taken for a real
    // one.
    int version = -2;
    // Window states first, then analysis states, in one vector; a mismatch at an index of
    // kHolterUpdateWnds or above is an analysis state.
    std::vector<int> hub;

    // Gathers everything from the shared singletons, so it has to run at the moment of interest:
    // inside the window callback for the product, right after the call for a test opening.
    static OpenedState Now()
    {
        OpenedState s;
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        open->GetDiagnosisInfo(info);
        s.dataFile = info.Record.DataFilePath;
        s.rstFile = info.Record.RstFilePath;
        s.patient = info.Patient.Name;
        s.rate = info.Record.SampleRate;
        s.leads = info.Record.LeadType;
        s.begin = info.Record.BeginRecordTime;
        s.analysed = info.Record.AnalysisTime;
        CVelmoraDateTime begin;
        open->GetBeginTime(begin);
        s.beginTime = begin.GetDateTime();
        CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
        for (int i = 0; i < beats->GetSize(); ++i) {
            int r = 0;
            if (beats->GetAt(i, &r, nullptr))
                s.beats.push_back(r);
        }
        s.version = static_cast<int>(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion());
        const CHolterUpdate* hub = CHolterUpdate::GetInstance();
        for (int w = 0; w < kHolterUpdateWnds; ++w)
            s.hub.push_back(hub->GetWndState(static_cast<EUpdateWnd>(w)));
        // The upper bound is included, and the loop relies on the enum values from ANALYSIS_NONE
        // to ANALYSIS_HRV_SHORT being consecutive.
        for (int a = ANALYSIS_NONE; a <= ANALYSIS_HRV_SHORT; ++a)
            s.hub.push_back(hub->GetAnalysisState(static_cast<EAnalysisType>(a)));
        return s;
    }
    // Defaulted, so a field added later is compared without further work, provided Now fills it
    // in.
    bool operator==(const OpenedState&) const = default;
};

// The previous case's leftovers: other beats, every window marked for refresh, every analysis
// marked done.
void LeaveAnotherCaseBehind()
{
    // These beats differ from the 100, 228, 356 of the case under test, so beats that were not
    // replaced show up at once.
    SetBeats({999, 1999});
    CHolterUpdate::GetInstance()->OnTemplateChanged(ANALYSIS_EVENT, 1);
}

TEST(WorkstationOpening, ProductAndTestOpeningsLeaveTheSameState)
{
    const CaseFolder c("SAME");
    WriteRecording(c.data, 3, 128, 128 * 60);
    const SDiagnosisInfo info = AnalysedCase(c.data);
    // The case's result files, written by the result-file service with three beats.
    holter_view::OpenCaseForReview(info, ECaseResults::Leave);
    // The writer is given neither path nor beats, only a flag, so it works from shared state: the
    // case is opened first, then the beats are set, then the files are written. Both later
    // openings read these files.
    SetBeats({100, 228, 356});
    ASSERT_TRUE(CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true));

    // The product: the workstation hands the case over; the module window sees the state.
    LeaveAnotherCaseBehind();
    // Stays empty if the window never runs, which the ASSERT below catches before the value is
    // used.
    std::optional<OpenedState> product;
    CaseWindows windows;
    windows.moduleWindow = [&](const SDiagnosisInfo&, QWidget*) { product = OpenedState::Now(); };
    const CaseWindows previous = SetCaseWindows(windows);
    Examination exam(info);
    HolterFileList files{Entry(kNetFileData, c.data), Entry(kNetFileRst, c.data.string() + "Rst"),
                         Entry(kNetFileRstOrg, c.data.string() + "RstOrg")};
    EXPECT_EQ(exam.Open(files), 0);
    // Restored before any ASSERT can leave the test, because the callback refers to the local
    // product and must not outlive it.
    SetCaseWindows(previous);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->beats, (std::vector<int>{100, 228, 356}));
    EXPECT_EQ(product->version, 2);
    EXPECT_EQ(product->dataFile, c.data.string());

    // A test recipe: the recording written, the one opening called.
    LeaveAnotherCaseBehind();
    holter_view::OpenCaseForReview(info, ECaseResults::Read);
    const OpenedState test = OpenedState::Now();
    // Beats and hub are compared on their own first, since these checks print the differing values
    // while the full comparison below only says true or false.
    EXPECT_EQ(test.beats, product->beats);
    EXPECT_EQ(test.hub, product->hub);
    EXPECT_TRUE(test == *product);
}

TEST(AnalysedCaseFiles, SeveralDaysAndSideFilesByRecorder)
{
    const CaseFolder c("THREE");
    SDiagnosisInfo info;
    info.DayCount = 3;
    info.Record.DataFilePath = HolterDayDataPath(c.data.string(), 0);  // stored as the day-1 file
    for (int day = 0; day < 3; ++day) {
        const std::string file = HolterDayDataPath(c.data.string(), day);
        // The path of a day's file may lie in a folder of its own, so that folder is created
        // before writing.
        fs::create_directories(fs::path(file).parent_path());
        WriteFile(file + "Rst", "r");
        // Day index 1 gets no RstOrg, so the expected list starts Rst, RstOrg, Rst, Rst, RstOrg:
        // each day's files together, with a missing one skipped and not listed as a gap.
        if (day != 1)
            WriteFile(file + "RstOrg", "o");
    }
    // All four side files exist in every case below, so one that is absent from the list was left
    // out because of the device type or a switch.
    for (const char* extension : {".ZVlp", ".Pac", ".Evt", ".Act"})
        c.Touch(extension);
    struct Case {
        const char* what;
        int device;
        int vlp;
        int pace;
        std::vector<int> sideKinds;
    };
    const Case cases[] = {
        {"type 2 with late potentials, no pacemaker", 2, 1, 0, {kNetFileVlp, kNetFileEvents, kNetFileActivity}},
        {"type 2 with them off, pacemaker", 2, 0x10, 1, {kNetFilePace, kNetFileEvents, kNetFileActivity}},
        {"type 0 with the switch on", 0, 1, 0, {kNetFileEvents, kNetFileActivity}},
    };
    for (const Case& k : cases) {
        info.Record.DeviceType = k.device;
        info.Record.VlpSwitch = static_cast<int16_t>(k.vlp);
        info.Record.PaceSwitch = static_cast<int16_t>(k.pace);
        const HolterFileList files = AnalysedCaseFiles(info);
        std::vector<int> expected{kNetFileRst, kNetFileRstOrg, kNetFileRst, kNetFileRst, kNetFileRstOrg};
        expected.insert(expected.end(), k.sideKinds.begin(), k.sideKinds.end());
        EXPECT_EQ(Kinds(files), expected) << k.what;
        // Guards the index 2 and back() accesses that follow.
        ASSERT_GE(files.size(), 5u);
        EXPECT_EQ(Path(files[2]), HolterDayDataPath(c.data.string(), 1) + "Rst") << k.what;
        EXPECT_EQ(fs::path(Path(files.back())), c.folder / "THREE.Act") << k.what;
    }
}

// ---- automatic analysis ----

namespace {

// The case database and the full analysis as the automatic analysis sees them.
class FakeActions : public CAnalysisCaseActions {
public:
    bool analysedInDatabase = true;
    bool analysisSucceeds = true;
    int fullRuns = 0;
    int marked = 0;
    std::string writeOnSuccess;  // bytes the "analysis" writes as Rst and RstOrg
    fs::path rst, rstOrg;

    bool HasAnalysisData(const SDiagnosisInfo&) override { return analysedInDatabase; }
    void SaveDiagnosis(const SDiagnosisInfo&) override {}
    // Storing the record as the open case lets a test check that the analysis time reached
    // CPatientManager as well as the caller's copy.
    void MarkAnalysed(const SDiagnosisInfo& record) override
    {
        ++marked;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(record);
    }
    // Counts the attempt before deciding the outcome, so a failed run is visible too. Failure
    // returns before either file is touched, so any change to them would come from the caller.
    bool RunFullAnalysis() override
    {
        ++fullRuns;
        if (!analysisSucceeds)
            return false;
        WriteFile(rst, writeOnSuccess);
        WriteFile(rstOrg, writeOnSuccess);
        return true;
    }
};

struct AutoCase {
    // Building an AutoCase wipes the AUTO folder again, so each loop pass starts with fresh files,
    // and two of these objects must not be in use together.
    CaseFolder c{"AUTO"};
    SDiagnosisInfo info;
    FakeActions actions;
    AutoCase(const SAnalysisSettingsSet& stored)
    {
        info = OpenCase(c.data, 3, 128);
        actions.rst = info.Record.RstFilePath;
        actions.rstOrg = info.Record.RstOrgFilePath;
        actions.writeOnSuccess = "new results";
        // Both files carry the same settings but different markers, O for unedited and E for
        // edited, so a copy of one over the other can be recognised.
        WriteFile(actions.rstOrg, RstWithSettings(stored, 'O'));
        WriteFile(actions.rst, RstWithSettings(stored, 'E'));  // edited results
    }
};

// Sets the arrhythmia and ST groups in memory for a test and restores them after.
struct SettingsScope {
    SCfgArrhythmia arrhythmia;
    SCfgST st;
    // The settings live in a process-wide singleton. Restoring them in the destructor also covers
    // a test that leaves early through an ASSERT, which would otherwise change the outcome of
    // later tests.
    SettingsScope()
    {
        CEnvSingleton::Instance()->GetCfgArrhythmia(arrhythmia);
        CEnvSingleton::Instance()->GetCfgST(st);
    }
    ~SettingsScope()
    {
        CEnvSingleton::Instance()->SetCfgArrhythmia(arrhythmia);
        CEnvSingleton::Instance()->SetCfgST(st);
    }
};

}  // namespace

TEST(AutoAnalysis, EqualSettingsCopyTheUneditedResults)
{
    AutoCase a(CurrentAnalysisSettings());
    ASSERT_TRUE(StartAutoAnalysis(a.info, a.actions));
    EXPECT_EQ(a.actions.fullRuns, 0);
    // Rst began with the E marker, so equality here means the edits were overwritten; the next
    // check rules out the reverse copy, from Rst over RstOrg.
    EXPECT_EQ(ReadFile(a.actions.rst), ReadFile(a.actions.rstOrg));
    EXPECT_EQ(ReadFile(a.actions.rstOrg), RstWithSettings(CurrentAnalysisSettings(), 'O'));
    EXPECT_NE(a.info.Record.AnalysisTime, 0);
    EXPECT_EQ(a.actions.marked, 1);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetAnalysisTime(), a.info.Record.AnalysisTime);
}

TEST(AutoAnalysis, WhichChangesForceAFullRun)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        bool full;
    };
    const Case cases[] = {
        {"J point away from 100",
         [] {
             SCfgST st;
             CEnvSingleton::Instance()->GetCfgST(st);
             st.ThirdPoint = 120;
             CEnvSingleton::Instance()->SetCfgST(st);
         },
         true},
        {"arrhythmia float by 2e-5",
         [] {
             SCfgArrhythmia arrhythmia;
             CEnvSingleton::Instance()->GetCfgArrhythmia(arrhythmia);
             // Together with the next case this brackets the tolerance for floats: a difference of
             // 2e-5 counts as a change, 0.5e-5 does not.
             arrhythmia.Arrest += 2e-5f;
             CEnvSingleton::Instance()->SetCfgArrhythmia(arrhythmia);
         },
         true},
        {"arrhythmia float by 0.5e-5",
         [] {
             SCfgArrhythmia arrhythmia;
             CEnvSingleton::Instance()->GetCfgArrhythmia(arrhythmia);
             arrhythmia.Arrest += 0.5e-5f;
             CEnvSingleton::Instance()->SetCfgArrhythmia(arrhythmia);
         },
         false},
    };
    for (const Case& k : cases) {
        // Must sit inside the loop so that one change is undone before the next case. The change
        // itself comes after AutoCase has stored the settings, or stored and current values would
        // agree.
        SettingsScope scope;
        AutoCase a(CurrentAnalysisSettings());
        k.change();
        ASSERT_TRUE(StartAutoAnalysis(a.info, a.actions)) << k.what;
        EXPECT_EQ(a.actions.fullRuns, k.full ? 1 : 0) << k.what;
        // Compares two truth values: Rst must hold the fake's bytes exactly when a full run is
        // expected, and must not hold them when the copy was used.
        EXPECT_EQ(ReadFile(a.actions.rst) == "new results", k.full) << k.what;
    }
    // A case the database does not mark as analysed is analysed in full.
    AutoCase a(CurrentAnalysisSettings());
    // The settings are equal again at this point, so the copy would be possible; only the
    // database's answer forces the full run.
    a.actions.analysedInDatabase = false;
    ASSERT_TRUE(StartAutoAnalysis(a.info, a.actions));
    EXPECT_EQ(a.actions.fullRuns, 1);
}

TEST(AutoAnalysis, FailuresLeaveTheCaseUnanalysedAndTheUneditedResultsInPlace)
{
    {
        // Rst cannot be written (its folder does not exist).
        AutoCase a(CurrentAnalysisSettings());
        const std::string org = ReadFile(a.actions.rstOrg);
        // The settings are unchanged, so the copy is tried and fails at its target. The path is
        // changed in the caller's record and in the open case, so both agree.
        a.info.Record.RstFilePath = (a.c.folder / "missing" / "AUTO.DATRst").string();
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(a.info);
        EXPECT_FALSE(StartAutoAnalysis(a.info, a.actions));
        EXPECT_EQ(a.info.Record.AnalysisTime, 0);
        EXPECT_EQ(a.actions.marked, 0);
        EXPECT_EQ(ReadFile(a.actions.rstOrg), org);
    }
    {
        // The settings changed and the new analysis fails: both old files stay.
        SettingsScope scope;
        AutoCase a(CurrentAnalysisSettings());
        SCfgST st;
        CEnvSingleton::Instance()->GetCfgST(st);
        st.ThirdPoint = 90;
        CEnvSingleton::Instance()->SetCfgST(st);
        a.actions.analysisSucceeds = false;
        const std::string org = ReadFile(a.actions.rstOrg);
        const std::string edited = ReadFile(a.actions.rst);
        // Old results may only be replaced once the new analysis has succeeded. The run is
        // attempted once and fails, after which both files must match the bytes read before, with
        // nothing marked as analysed.
        EXPECT_FALSE(StartAutoAnalysis(a.info, a.actions));
        EXPECT_EQ(a.actions.fullRuns, 1);
        EXPECT_EQ(a.actions.marked, 0);
        EXPECT_EQ(a.info.Record.AnalysisTime, 0);
        EXPECT_EQ(ReadFile(a.actions.rstOrg), org);
        EXPECT_EQ(ReadFile(a.actions.rst), edited);
    }
}

// This program has its own entry point, so it cannot be linked together with another source that
// defines main.
int main(int argc, char** argv) { return RunWindowTests(argc, argv); }
