// The result-file service of the long-term review: reads and writes the result files of the
// open case's current day ("Rst", every result and correction, and "RstOrg", the state of the
// last save), tells whether the results differ from the last save, throws edits away, exports
// a case day into a case package and imports one, and runs these as jobs of the long-term
// thread pool behind a progress dialog.
//
// Result files are named after the day's recording data file: <data file>Rst and
// <data file>RstOrg. Writing builds the whole file in memory and replaces "Rst" (and with it
// "RstOrg" from the same bytes) only once every file has been written whole. Reading bounds every
// block by the real file length: a file that is short of its counts, states an impossible
// count or name table, carries an unknown version word or holds no results leaves the result
// containers empty, never with the previous case's results.
//
// Progress goes to the callback set with SetProgressFnCallBack as SHolterProgress records
// {owner, state, percent}; every file operation and job ends with one report {owner, 1, 100}.
// No lock is taken: the engine's containers must not change while an operation runs (the
// module runs them behind a modal progress dialog).
#pragma once

#include <string_view>

#include <filesystem>

#include <functional>

#include <HolterServices/HolterServicesExport.h>

#include <HolterBase/Kinds.h>
#include <HolterBase/OleDateTime.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterProgress.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CHolterRecordingBase;
struct SDiagnosisInfo;

// Results of the readers and of ReadRstFromFile.
inline constexpr int kRstReadDone = 0;      // the file's results are in the containers
inline constexpr int kRstReadNothing = -1;  // nothing read: missing, unknown, empty or refused file; containers emptied

// Words of the job records handed to the job starters (an array of void*).
inline constexpr int kRstJobService = 0;   // the CHolterRstFileReadAndWrite
inline constexpr int kRstJobOwner = 1;     // the progress owner, filled by the progress dialog
inline constexpr int kRstJobRecord = 2;    // import/export: SDiagnosisInfo*; template load: EWaveType*
inline constexpr int kRstJobPositions = 3; // template load: std::vector<int>*
inline constexpr int kRstJobLength = 4;    // template load: int*

class HOLTERVIEW_EXPORT CHolterRstFileReadAndWrite {
public:
    // The instance, created on first use (race-free); null only when it cannot be allocated.
    static CHolterRstFileReadAndWrite* GetInstance();
    // Destroys the instance; a later GetInstance creates a new one.
    static void ReleaseThis();

    ~CHolterRstFileReadAndWrite();
    CHolterRstFileReadAndWrite(const CHolterRstFileReadAndWrite&) = delete;
    CHolterRstFileReadAndWrite& operator=(const CHolterRstFileReadAndWrite&) = delete;

    // Refreshes the data-file path from the open case and takes the engine's containers.
    void InitData();
    void SetProgressFnCallBack(HolterProgressFn callback);
    // The value that comes back as the first word of every progress record (the jobs set it
    // from word 1 of their record).
    void SetProgressOwner(void* owner);
    // Folder the export writes packages into.
    void SetExpAndImpPath(const std::string& folder);
    // The time stamp shared by the packages of a multi-day export.
    void SetExpTime(const COleDateTime& time);
    // The index (0 .. day count - 1) of the next day of a multi-day export or import.
    int GetDayCountIndex() const;

    // ---- jobs: each starter posts its job to the long-term pool with the record and returns
    // 0 at once; when the pool takes no job, the completion is reported at once ----
    static long ExecuteWriteCallBackProgress(void* job);
    static long ExecuteReadCallBackProgress(void* job);
    static long ExecuteExportCallBackProgress(void* job);
    static long ExecuteImportCallBackProgress(void* job);
    static long ExecuteLoadTemplateCallBackProgress(void* job);
    static long ExecuteClearTemplateDataCallBackProgress(void* job);
    static long ThreadExectuteWriteRst(void* job);    // WriteRstToFileV2_1(true)
    static long ThreadExectuteReadRst(void* job);     // ReadRstFromFile
    static long ThreadExecuteExport(void* job);       // ExportCase(word 2)
    static long ThreadExectuteImport(void* job);      // ImportCase(word 2)
    static long ThreadLoadTemplateWaveData(void* job);
    static long ThreadClearTemplateWaveData(void* job);

    // ---- result files ----
    // Reads the result file named in the open case's recording record, by its version word
    // (0, 1 or 2; the remembered version is set for 1 and 2, and to none for a missing file
    // or an unknown version word). kRstReadDone or kRstReadNothing.
    int ReadRstFromFile();
    // Writes "Rst" of the current day from the containers and the current settings; with
    // copyToOrg also "RstOrg" (only once "Rst" is whole). False when the day has no data
    // file or a file cannot be written (the old files then stay as they were).
    bool WriteRstToFileV2_1(bool copyToOrg);
    // Whether the last write of the result files (a write job or WriteRstToFileV2_1) wrote
    // them whole.
    bool LastWriteSucceeded() const;
    // How the result files are written: a whole file under a name, true when it was written
    // (default: platform::WriteFileAtomically). Tests set a writer that fails as a full disk
    // does; an empty one restores the default. Returns the previous writer.
    using FileWriter = std::function<bool(const std::filesystem::path& file, std::string_view bytes)>;
    static FileWriter SetFileWriter(FileWriter writer);
    // The readers of the three versions over an open result file (the version word is at its
    // start). kRstReadDone or kRstReadNothing.
    int ReadRstVersionV2_1(CHolterRecordingBase* file);
    int ReadRstVersion1(CHolterRecordingBase* file);
    int ReadRstVersion0(CHolterRecordingBase* file);

    // True when the current results, written to "Rst", equal "RstOrg" byte for byte. A
    // missing "RstOrg" gives false and is not created.
    bool CheckRstFileSame();
    bool CheckRstFileSameFileNormal();
    bool CheckRstFileSameFileMap();
    // Replaces "Rst" by a copy of "RstOrg". Refuses (false, "Rst" untouched) a missing or
    // empty "RstOrg".
    bool CopyOrg2Rst();

    // ---- case packages ----
    // Writes one package of the case day into the export folder. False (no package left
    // behind) when the data file is missing, a part exceeds 32 bits or a write fails.
    bool ExportCase(SDiagnosisInfo* info);
    // Unpacks the package named by the record's result-file path into the files of the
    // destination data file (the record's data-file path), the recording averaged down to
    // 128 samples per second, and every position of the result file converted with it (a result
    // file the reader refuses is copied as it came); sets the record's result-file paths (and,
    // for a recording that was converted, its sample rate 128). False when the package is refused (short, lengths beyond its size, a sample rate
    // below 128, an impossible lead count) or a write fails.
    bool ImportCase(SDiagnosisInfo* info);
    // Whether the last ExportCase or ImportCase finished whole, and the package the last
    // ExportCase wrote (empty when it wrote none): the callers check a transfer before they
    // delete anything it copied.
    bool LastTransferDone() const;
    std::string LastPackagePath() const;

    // Forwards to CHolterDataGetSingleton::ReadMultiWaveData.
    void ReadMultiWaveData(HolterOverlayMap& out, EWaveType lead, const std::vector<int>& positions, int length,
                           void* owner, HolterProgressFn callback, float fraction);

    struct Impl;

private:
    CHolterRstFileReadAndWrite();
    // The custom names the case uses: template classes of 18 and more (key class - 18) and
    // event types of 200 and more (key type - 200) that the settings name.
    void GetUserDefCustomTemplate(std::map<int, std::string>& names);
    void GetUserDefCustomEvent(std::map<int, std::string>& names);

    static CHolterRstFileReadAndWrite* s_instance;
    static std::mutex s_lock;
    std::unique_ptr<Impl> d;
};
