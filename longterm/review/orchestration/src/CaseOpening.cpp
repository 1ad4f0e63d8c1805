// Opening a long-term case: stored results, automatic analysis, and the workstation's opening.
#include <HolterView/CaseOpening.h>
#include <HolterHostUi/EntryCaseSteps.h>

#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterView/ResourceStrings.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterPaceAnalyse.h>
#include <HolterHost/NetworkCase.h>
#include <HolterHost/NewPatientRules.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// Guards g_windows, and is held only while the handlers are copied or swapped, not while one of
// them runs.
std::mutex g_windowsLock;
CaseWindows g_windows;

// Hands out a copy so that the lock is free again before a handler is called. A handler may stay
// open for long or call SetCaseWindows itself, which would deadlock on the non-recursive mutex if
// it were still held.
CaseWindows Windows()
{
    std::lock_guard lock(g_windowsLock);
    return g_windows;
}

// True only when the file can really be opened for reading, which is stricter than a test that it
// exists.
bool Opens(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return !path.empty() && file.is_open();
}

int Ask(const QString& text, const QString& caption, int layout, int icon)
{
    return CVelmoraMessageBox(text, caption, layout, icon).DoModal();
}

// Appends a file only if it is a regular file on disk, so callers can offer every possible path
// and the list ends up with those that exist. The error_code overload turns a failed lookup into a
// skipped entry instead of an exception.
void Add(HolterFileList& files, int32_t kind, const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return;
    tagFileInfo entry;
    entry.ItemId = -1;
    entry.FileKind = kind;
    entry.LocalPath = platform::Utf8ToUtf16(path);
    files.push_back(std::move(entry));
}

}  // namespace

// Returns the handlers that were set before, so that a caller can put them back later.
CaseWindows SetCaseWindows(CaseWindows windows)
{
    std::lock_guard lock(g_windowsLock);
    CaseWindows previous = std::move(g_windows);
    g_windows = std::move(windows);
    return previous;
}

void RunModuleWindow(const SDiagnosisInfo& info, QWidget* owner)
{
    // A handler that was set replaces the module's own window completely.
    if (const CaseWindows windows = Windows(); windows.moduleWindow) {
        windows.moduleWindow(info, owner);
        return;
    }
    CModules window(owner);
    window.SetDiagnosisInfo(info);
    window.DoModal();
}

void RunAnalysisDialog(const SDiagnosisInfo& info, QWidget* parent)
{
    if (const CaseWindows windows = Windows(); windows.analysisDialog) {
        windows.analysisDialog(info, parent);
        return;
    }
    CDlgAnsData dialog(parent);
    dialog.m_diagnosisInfo = info;
    dialog.DoModal();
}

bool KnownResultFileVersion(int version)
{
    return version >= 0 && version <= 2;
}

// Tells three cases apart: no value when the path is empty or cannot be opened, kUnreadableVersion
// when the file has fewer than two bytes, else the first two bytes as a signed little-endian
// number. Bytes 02 00 give 2; FF FF give -1, which KnownResultFileVersion refuses.
std::optional<int> ResultFileVersion(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file.is_open())
        return std::nullopt;
    unsigned char word[2] = {};
    if (!file.read(reinterpret_cast<char*>(word), 2))
        return kUnreadableVersion;
    return static_cast<int16_t>(word[0] | (word[1] << 8));
}

void LoadOpenCaseResults()
{
    CHolterAnalyseManager::GetInstance()->LoadStoredResults();
}

// Whole seconds of a recording with two bytes per sample and lead. At 128 samples per second and 3
// leads a second takes 768 bytes, so a file of 1,000,000 bytes gives 1302; the unfinished second
// is dropped.
int64_t RecordingSeconds(const std::string& dataFile, int sampleRate, int leads)
{
    std::error_code error;
    const auto bytes = fs::file_size(dataFile, error);
    // Widened before multiplying, so that the product is formed in 64 bits.
    const int64_t frame = static_cast<int64_t>(sampleRate) * leads * 2;
    // Covers both a file whose size cannot be read and a zero rate or lead count, which would
    // otherwise divide by zero.
    if (error || frame <= 0)
        return 0;
    return static_cast<int64_t>(bytes) / frame;
}

// Reuses the stored results if they were made with the current settings, else runs a full
// analysis. Both failure paths return false with AnalysisTime at 0, so the case counts as not
// analysed; only success stamps the current time and calls MarkAnalysed.
bool StartAutoAnalysis(SDiagnosisInfo& info, CAnalysisCaseActions& actions)
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    bool analysed = false;
    if (actions.HasAnalysisData(info)) {
        SAnalysisSettingsSet stored;
        // Settings that cannot be read count like changed ones: control falls through to the full
        // analysis.
        if (ReadStoredAnalysisSettings(OriginalResultFilePath(record), stored) &&
            AnalysisSettingsUnchanged(stored, CurrentAnalysisSettings())) {
            // The stored results fit the settings: they become the working results. A copy
            // that cannot be written is a failure, not an analysed case.
            if (!ReplaceFileByCopy(OriginalResultFilePath(record), ResultFilePath(record))) {
                info.Record.AnalysisTime = 0;
                return false;
            }
            // The engine holds the pre-analysis beats: the copied results are what the module
            // window shows and what its close compares with.
            actions.RestoreStoredResults();
            analysed = true;
        }
    }
    if (!analysed) {
        // The old result files stay until the new analysis has written both in full.
        info.Record.AnalysisTime = 0;
        info.Record.PrintTime = 0;
        if (!actions.RunFullAnalysis())
            return false;
    }
    info.Record.AnalysisTime = CVelmoraDateTime::GetCurrentDateTime().GetDateTime();
    actions.MarkAnalysed(info);
    return true;
}

// Collects the result and side files that exist for a case after its analysis. The recording
// itself is not in the list.
HolterFileList AnalysedCaseFiles(const SDiagnosisInfo& closing)
{
    HolterFileList files;
    const SRecordInfo& r = closing.Record;
    // A case of several days may name its data file in the day-folder form; its days and side
    // files are found from the one-day form either way.
    const std::string oneDay = closing.DayCount >= 2 ? HolterCaseFilePath(r.DataFilePath) : r.DataFilePath;
    if (closing.DayCount < 2) {
        // A list that named no result files gets the files the analysis wrote beside the data.
        Add(files, kNetFileRst, ResultFilePath(r));
        Add(files, kNetFileRstOrg, OriginalResultFilePath(r));
    } else {
        // Days count from 0 here: a DayCount of 3 looks at days 0, 1 and 2 and adds up to two
        // result files for each.
        for (int day = 0; day < closing.DayCount; ++day) {
            const std::string dayFile = HolterDayDataPath(oneDay, day);
            Add(files, kNetFileRst, dayFile + "Rst");
            Add(files, kNetFileRstOrg, dayFile + "RstOrg");
        }
    }
    // Side files belong to the case as a whole, so they are looked up once, outside the day loop.
    const auto side = [&](int32_t kind, const char* extension) {
        const fs::path file = HolterCaseSideFile(oneDay, 1, extension);
        if (!file.empty())
            Add(files, kind, file.string());
    };
    if (r.DeviceType == 2 && LatePotentialsOn(r.VlpSwitch))
        side(kNetFileVlp, ".ZVlp");
    if (r.PaceSwitch != 0)
        side(kNetFilePace, ".Pac");
    side(kNetFileEvents, ".Evt");
    side(kNetFileActivity, ".Act");
    return files;
}

// Succeeds at once if the library reports the target as already unpacked (1); otherwise decode
// must return 0. Either entry may be null: without isDecodeDone the file is simply decoded,
// without decode the call fails.
bool UnpackCaseFile(const std::string& source, const std::string& target)
{
    // The library is opened for the call and closed before returning, as for every packing call.
    const holter_base::PackingEntries entries;
    if (entries.isDecodeDone != nullptr && entries.isDecodeDone(source.c_str(), target.c_str()) == 1)
        return true;
    return entries.decode != nullptr && entries.decode(source.c_str(), target.c_str(), 0) == 0;
}

// Finds results that lie packed beside the recording: for a data file "a.DAT" the archive
// "a.DATRst.zip" is unpacked to "a.DATRst". A result file that is already named and present wins,
// and the record's path changes only after a successful unpacking, so a failure leaves it as it
// was.
void AddResultsFromArchives(SRecordInfo& record)
{
    if (record.DataFilePath.empty())
        return;
    const auto unpack = [&record](std::string& named, const char* ending) {
        std::error_code error;
        if (!named.empty() && fs::is_regular_file(named, error))
            return;
        const std::string target = record.DataFilePath + ending;
        const std::string archive = target + ".zip";
        if (!fs::is_regular_file(archive, error))
            return;
        if (UnpackCaseFile(archive, target))
            named = target;
    };
    unpack(record.RstFilePath, "Rst");
    unpack(record.RstOrgFilePath, "RstOrg");
}

// An empty CaseBackEnd makes every step below fall back to the module's own function.
int OpenWorkstationCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                        tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes)
{
    return OpenWorkstationCase(files, checkList, patient, deviceSet, result, flags, changes, CaseBackEnd{});
}

// Builds the case record from the caller's structures and file list, shows the case, and writes
// what changed back into the same structures. A readable result file leads straight to the module
// window; without one the analysis dialog comes first. `opened` is kept as the state before the
// windows ran, and the closing state is compared with it. `result`, `flags` and `changes` may be
// null; the other pointers may not.
int OpenWorkstationCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                        tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes,
                        const CaseBackEnd& backEnd)
{
    const auto text = [&backEnd](unsigned id) {
        return backEnd.text ? backEnd.text(id) : QString::fromStdString(LoadResString(id));
    };
    const auto close = [&backEnd] {
        if (backEnd.close)
            backEnd.close();
    };
    // The user id is set before the arguments are checked, so a call that ends in noDataFile has
    // already changed it.
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    if (checkList != nullptr)
        manager->SetQuentaUserID(platform::FieldToUtf8(checkList->MedicalRecordNo, std::size(checkList->MedicalRecordNo)));
    const auto noDataFile = [&text] {
        Ask(text(131), text(301), VELMORA_MB_OK, 1);
        return kCaseNoDataFile;
    };
    if (files.empty() || checkList == nullptr || patient == nullptr || deviceSet == nullptr)
        return noDataFile();

    SDiagnosisInfo opened;
    CVelmoraDataBaseEx::TransStructB(*checkList, *patient, *deviceSet, opened);
    if (result != nullptr)
        CVelmoraDataBaseEx::ECGRst2SDiag(*result, opened);
    // Other kinds are ignored, and of two entries of the same kind the later one counts.
    for (const tagFileInfo& file : files) {
        const std::string path = platform::Utf16ToUtf8(file.LocalPath);
        switch (file.FileKind) {
        case kNetFileData: opened.Record.DataFilePath = path; break;
        case kNetFileRst: opened.Record.RstFilePath = path; break;
        case kNetFileRstOrg: opened.Record.RstOrgFilePath = path; break;
        default: break;
        }
    }
    if (opened.Record.DataFilePath.empty())
        return noDataFile();
    // Must come before the version check, which would otherwise find no result file and send a
    // case with packed results to a new analysis.
    AddResultsFromArchives(opened.Record);

    // No value means there is no result file to open. A file that is too short still has a value,
    // kUnreadableVersion, and so stays in the review branch.
    const std::optional<int> version = ResultFileVersion(opened.Record.RstFilePath);
    if (version) {
        const bool known = backEnd.readsVersion ? backEnd.readsVersion(*version) : KnownResultFileVersion(*version);
        // The question comes before the results are read, so declining leaves the case unopened.
        if (!known && Ask(text(323), text(301), VELMORA_MB_OKCANCEL, 1) != platform::ui::IDOK)
            return kCaseNotShown;
        if (backEnd.readResults)
            backEnd.readResults(opened);
        else
            OpenCaseForReview(opened, ECaseResults::Read);
        // Only the record kept for the comparison loses its analysis time: the open case
        // keeps it, so that the closing reports the results as made anew.
        if (!known)
            opened.Record.AnalysisTime = 0;
        RunModuleWindow(opened, nullptr);
    } else {
        // With the baseline at 0, the time set by the analysis shows up as a change in the
        // comparison at the end.
        opened.Record.AnalysisTime = 0;
        if (backEnd.openUnanalysed)
            backEnd.openUnanalysed(opened);
        else
            OpenCaseForReview(opened, ECaseResults::Leave);
        if (!Opens(opened.Record.DataFilePath)) {
            // The module's own table names no caption for it: the box's default one.
            if (backEnd.text)
                Ask(backEnd.text(131), QString(), VELMORA_MB_OK, 1);
            else
                Ask(holter_ui::Text(131), holter_ui::Text(126), VELMORA_MB_OK, 1);
            close();
            return kCaseNotShown;
        }
        if (backEnd.preAnalyse) {
            backEnd.preAnalyse(opened);
        } else {
            CEnvSingleton::Instance()->ResetConfihInfo();
            CHolterAnalyseManager::GetInstance()->PrevQRSAnalyse();
        }
        RunAnalysisDialog(opened, nullptr);
        // An analysis time of 0 after the dialog means there are no results to show, so the module
        // window is skipped and the caller's structures stay as they were.
        if (manager->GetAnalysisTime() == 0) {
            close();
            return kCaseNotShown;
        }
        // Fetched anew into a second record, because `opened` has to stay the baseline.
        SDiagnosisInfo analysed;
        manager->GetDiagnosisInfo(analysed);
        RunModuleWindow(analysed, nullptr);
    }

    SDiagnosisInfo closing;
    manager->GetDiagnosisInfo(closing);
    // The caller's flag bits go in as the starting value and come back updated; without flags they
    // start at 0 and are dropped.
    uint32_t mask = flags != nullptr ? *flags : 0;
    CVelmoraDataBaseEx::TransStructA(closing, *checkList, *patient, *deviceSet, mask);
    if (flags != nullptr)
        *flags = mask;
    // The caller's result is rewritten only if one of the three diagnosis texts differs; otherwise
    // it is left untouched.
    const bool diagnosisChanged = closing.Diagnosis1 != opened.Diagnosis1 || closing.Diagnosis2 != opened.Diagnosis2 ||
                                  closing.Diagnosis3 != opened.Diagnosis3;
    if (diagnosisChanged && result != nullptr)
        CVelmoraDataBaseEx::SDiag2ECGRst(closing, *result);
    // Bit 0x01 reports a changed start of recording, bit 0x10 a new analysis; both together give
    // 0x11. Only a new analysis replaces the caller's file list.
    int16_t changed = 0;
    if (closing.Record.BeginRecordTime != opened.Record.BeginRecordTime)
        changed |= 0x01;
    if (closing.Record.AnalysisTime != opened.Record.AnalysisTime) {
        changed |= 0x10;
        files = AnalysedCaseFiles(closing);
    }
    if (changes != nullptr)
        *changes = changed;
    close();
    return kCaseShown;
}

}  // namespace holter_view
