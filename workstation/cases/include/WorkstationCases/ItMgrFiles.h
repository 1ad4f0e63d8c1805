// The case-file manager: the process-wide object that binds the record libraries EcgRecord and
// EcgSignal for the whole program, keeps the current case and turns a case into a stored file and
// an examination on the server (or in the local database offline) through the case requests.
// It offers the time converter (ITimeConvert) of EcgSignal and the date, time and age operations
// built on it; without the library every time operation answers "not available" (0) and ages are
// told in days.
//
// Record files live under the work folder (DefaultWorkPath; the data folder when that is empty or
// missing), one folder per file type. Names that come from outside (application ids, file names of
// the server's list, patient numbers and names) name a file only when they are plain names
// (IsPlainFileName); any other is refused.
#pragma once

#include <WorkstationCases/DeviceIntake.h>

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <IEcgRecord.h>
#include <IEcgSignal.h>
#include <ITimeConvert.h>
#include <platform/Library.h>
#include <platform/Time.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace workstation {

class CItCaseRecord;
class CSpecialReportBridge;

// File type of a custom file: an attachment of any kind, kept under its uploaded name.
inline constexpr int kCustomFileType = 99;
// Results of the folder and name operations.
inline constexpr int kFilesOk = 0;
inline constexpr int kFilesRefused = -1;
// CItMgrFiles::SaveCase when the case's record file was not named or not written.
inline constexpr int kSaveCaseNotWritten = -1;
// CItMgrFiles::DownloadCaseFiles: a record file of the check item's type was asked for (whether it
// arrived is told by the file at the returned path), or there was none to ask for: a custom file
// was downloaded instead, the examination has no record file or its file list could not be had.
inline constexpr int kDownloadRecordFile = 1;
inline constexpr int kDownloadNoRecordFile = 0;

class CItMgrFiles {
public:
    // The program's manager, made on first use from the program folder.
    static CItMgrFiles& GetInstance();

    // Binds EcgRecord and EcgSignal from `folder` (the program folder when empty).
    explicit CItMgrFiles(const std::filesystem::path& folder = {});
    // Serves `timeConvert` (not owned) instead of a loaded library's converter; null leaves the
    // manager without one.
    explicit CItMgrFiles(ITimeConvert* timeConvert);
    virtual ~CItMgrFiles();
    CItMgrFiles(const CItMgrFiles&) = delete;
    CItMgrFiles& operator=(const CItMgrFiles&) = delete;

    // The library's time converter, or null.
    ITimeConvert* TimeConvert() const { return timeConvert_; }
    // New library objects for a case record (the caller releases them); null when missing.
    IEcgRecord* NewExporter() const;
    IEcgSignal* NewCodec() const;

    // The current case.
    CItCaseRecord& CurrentCase();
    // Replaces the current case (the previous one is freed); null is ignored.
    void ReplaceCurrentCase(std::unique_ptr<CItCaseRecord> record);

    // The work folder: DefaultWorkPath, or the data folder when that is empty or missing.
    static std::filesystem::path WorkFolder();
    // Folder and extension of a record file type (table of the file types: 1 ECG File/.ECG,
    // 2 RR File/.RR, 5 VCG File/.VCG, 6 VLP File/.VLP, 7 HRV File/.HRV, 99 Custom File/none).
    // 0, or -1 with nothing written for another type. `extension` may be null.
    static int GetFileTypeInfo(int fileType, std::filesystem::path& folder, std::u16string* extension);
    // Path of an export file of `kind` ("IMAGE/BMP" ... "PDF", "XML", "WORD", "DICOM", "Holter
    // File") named by `mode` (0 id, 1 patient number, 2 record number, 3 record number and
    // collection time, 4 full name and id, other: the folder alone); creates the folder. 0, or -1
    // for a missing record, an unknown kind or a name that is no plain file name.
    int MakeExportFileName(const tagECGCheckList* checkList, const tagECGPatient* patient, const std::u16string& kind,
                           int mode, std::filesystem::path& path) const;

    // Registers a new examination (kind 2, every field) and writes its id into the check. 0, or 1
    // (logged) when no id came back.
    int DBFile_Insert(const tagECGPatient& patient, tagECGCheckList& checkList);
    // Kind 6 with the check's id, `doctor` and its check item.
    [[nodiscard]] int CollectComplete(const tagECGCheckList& checkList, const std::u16string& doctor);
    // Uploads a diagnosis result (kind 7) and frees its diagnosis text, which must be a case
    // record's (a 16-bit array, see CItCaseRecord). 1 when it has none.
    [[nodiscard]] int SaveCaseResult(const tagECGCheckList& checkList, tagECGResult& result);
    // Writes the current case to its record file and uploads it (kind 9 when `newFile`, else 12
    // with the check's id). The request's result, or kSaveCaseNotWritten.
    [[nodiscard]] int SaveCase(const tagECGCheckList& checkList, bool newFile);
    // Kind 4 with the check's id, an empty recorder set-up and no optional fields.
    int ModifyCheck(const tagECGPatient& patient, const tagECGCheckList& checkList);
    // Registers or reuses the examination of the current case, reports it collected, sets it
    // checked and saves and uploads its record file. The first failing request's result.
    [[nodiscard]] int CommitCase(const tagECGCheckList& callerCheck);
    // Downloads the newest custom file of an examination (flag 1, renamed to its own name; result
    // 0) or else its first record file of the check item's type (flag 0, result 1; 0 when there
    // is none or the list cannot be had: kDownloadRecordFile, kDownloadNoRecordFile). `path`
    // receives the downloaded file's path.
    [[nodiscard]] int DownloadCaseFiles(const tagECGCheckList& checkList, std::u16string& path, int& customFile);
    // Real name of the logged-in user.
    static std::u16string GetUserRealName();

    // Imports DICOM files (ImportCaseList) or stored record files (ImportCaseFiles) in order,
    // each through the current case as a new examination: registered (a stored record's own id is
    // dropped) and reported collected, its diagnosis uploaded, its record file saved and uploaded.
    // A failed registration or result upload does not stop the list; a file that cannot be read
    // or saved and uploaded does. The number of files imported before the first failure.
    int ImportCaseList(const std::vector<std::filesystem::path>& paths);
    int ImportCaseFiles(const std::vector<std::filesystem::path>& paths);
    // Writes an examination's downloaded record file, filled from the examination and its result,
    // into the export folder under its own name. 0, or -1 when the examination has a custom file,
    // its record file could not be had or read, or the file was not written.
    int ExportCaseFile(const tagECGPatient& patient, const tagECGCheckList& checkList);
    // The folder of exported case files: the setting CaseExportPath, or <work folder>/Export when
    // it is empty; created when missing.
    static std::filesystem::path ExportFolder();

    // Packed date-time of a calendar time (date in the high half); 0 without the converter.
    uint64_t PackSystemTime(const platform::SystemTime& time) const;
    // Calendar time of a packed value given as its two halves, the time first. 1, or 0 without
    // the converter (`out` untouched then).
    int UnpackSystemTime(uint32_t time, uint32_t date, platform::SystemTime& out) const;
    // The date `days` days back from now (time of day kept) into `out`, which first holds the
    // local time now. The converter's result, or 0 without it.
    int DateDaysAgo(int days, platform::SystemTime& out) const;
    // Age text "%d%s" of an age of `days` days from the packed birth date: whole years with the
    // word for years (0 years when the converter cannot tell), else whole months with the word
    // for months, else the days with the word for days; in the current interface language.
    std::string AgeText(uint32_t birthTime, uint32_t birthDate, int days) const;

    // ---- device records ----
    // Takes the program's device inputs (the request layer's); the manager releases them when it
    // goes or when others are set (null releases them). The program releases them before exit.
    void SetDeviceReceivers(std::unique_ptr<IDeviceReceivers> receivers);
    // Starts the inputs with the window that receives their complete records (IDeviceReceivers);
    // -1 while no inputs were set.
    [[nodiscard]] int StartNetReceiver(platform::WindowPoster window);
    [[nodiscard]] int StartComReceiver(platform::WindowPoster window);
    // Takes a received packet (the 32-byte device id, then the record), on the user-interface
    // thread: parses it into the current case without the device's measurements, marks the
    // device, the urgency and the logged-in user as advising doctor, merges a waiting GDT request,
    // commits the case and runs the special-analysis step (OpenCase with 0). 0 when the case was
    // processed; 1 when the record was not recognised (the current case is left empty, nothing
    // is sent).
    [[nodiscard]] int OnDeviceRecordReceived(const uint8_t* data, uint32_t length);
    // Urgency 0..4 of a result by the built-in statement grades (see DeviceIntake.h).
    uint32_t EmergencyLevelOf(const tagECGResult& result) const;

    // ---- the special-analysis step ----
    // With `alwaysRun` 0 the step runs only in direct mode (Machine_Direct, or UseGDT with
    // GDTGenerateType 0); otherwise it returns 1 and changes nothing. The current case record
    // is taken out and an empty one installed; a VCG, VLP or HRV record is written as the
    // plug-in's input file and shown by its plug-in (`bridge`, the program's when null). Texts
    // that came back changed are stored in the record (diagnosis at most 3071 units, feature at
    // most 1023) and saved as the examination's result (kind 7, the logged-in user reporting);
    // when that fails they are kept in the local case store and the error is shown. The old
    // record is then freed. 0 when the step ran.
    [[nodiscard]] int OpenCase(int alwaysRun, CSpecialReportBridge* bridge = nullptr);
    // Shows a failed request's result code to the user (the program's windows set how; without
    // one the code goes to the workstation log).
    static void SetRequestErrorShower(std::function<void(int code)> shower);
    static void ShowRequestError(int code);

private:
    void SaveEditedResult(CItCaseRecord& record);
    using CaseLoader = std::function<int(CItCaseRecord&, const std::filesystem::path&)>;
    int ImportCases(const std::vector<std::filesystem::path>& paths, const CaseLoader& load);
    int ImportOne(const std::filesystem::path& path, const CaseLoader& load);

    platform::Library exportLibrary_;
    platform::Library recordLibrary_;
    ITimeConvert* timeConvert_ = nullptr;
    std::unique_ptr<CItCaseRecord> currentCase_;
    std::map<int32_t, int32_t> statementGrades_ = MakeStatementGrades(BuiltInStatementGrades());
    std::unique_ptr<IDeviceReceivers> receivers_;
};

}  // namespace workstation
