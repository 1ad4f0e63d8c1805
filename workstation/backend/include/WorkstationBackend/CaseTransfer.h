// Opening a long-term case of the network case list, and the background download of its files.
//
// OpenNetworkLongTermCase refuses a case whose files are still arriving, synchronises the case
// folder <work folder>/Holter File/<id>/ with the file server, opens the case in the long-term
// module when everything is present and otherwise, after asking, downloads the missing files in
// the background (through the FileTransfer library). The case opens on a later attempt.
//
// A download writes each file under a temporary name beside its place, checks it against the MD5
// digest the file server listed and only then puts it in place; the case's old results archive
// ("DATRst.zip") is removed only once every file of the job has arrived. A job counts as running
// (its case busy) from its start until its last file has arrived or failed.
#pragma once

#include <EcgCheckList.h>
#include <ExamFiles.h>
#include <IHolter.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace workstation {

class CItHolter;

// Transfer states of a job.
inline constexpr int kTransferQueued = 0;   // files on their way
inline constexpr int kTransferDone = 4;     // every file arrived and checked
inline constexpr int kTransferFailed = -1;  // a file failed: nothing of the job was put in place

// Long-term file type of a case file by the end of its name, without regard to case (.DAT 100,
// .Pac 101, .DATRst 102, .DATRstOrg 103, .SD 104, .Evt 105, .Act 106, .ZVlp 107, else 0).
int LongTermFileType(std::u16string_view name);
// Whether a case file is a packed archive: its name contains "zip".
bool IsCaseArchive(std::u16string_view name);

// The archives of a case folder, as entries of id -1 with the path as name and local path.
// Nothing for an id that is no plain name. Returns 1.
int ListCaseArchives(const std::filesystem::path& workFolder, const std::u16string& appId,
                     std::vector<tagFileInfo>& files);

struct CaseTransferFile {
    int id = -1;
    std::u16string name;
    int fileType = 0;
    std::u16string digest;
    std::u16string url;
    std::filesystem::path localPath;  // the file's place
    std::filesystem::path partPath;   // where it is written until checked
    int handle = 0;                   // the transfer library's
    int spare = 0;
};

struct CaseTransferJob {
    std::u16string appId;
    int hospitalId = -1;
    int doctorId = -1;
    std::u16string patientName;
    int checkItem = 9;
    int leadType = 12;
    int sampleRate = 0;
    int state = 1;  // of the application
    std::vector<CaseTransferFile> files;
    int fileCount = 0;
    int transferState = kTransferQueued;
    // Archives to remove once every file is in place (never one of the job's own files).
    std::vector<std::filesystem::path> staleArchives;
};

class CCaseTransferMgr {
public:
    // The program's manager.
    static CCaseTransferMgr& GetInstance();
    CCaseTransferMgr() = default;
    // Waits for the jobs it still watches.
    ~CCaseTransferMgr();
    CCaseTransferMgr(const CCaseTransferMgr&) = delete;
    CCaseTransferMgr& operator=(const CCaseTransferMgr&) = delete;

    // Whether a download or upload job of the case is running.
    bool IsBusy(const std::u16string& appId) const;

    // Starts every file of `job` (local and temporary paths already set); when one cannot be
    // created or started, the ones started are stopped and false is returned (nothing recorded).
    // Otherwise the job is recorded as running and watched on a thread of its own until its
    // files have arrived: each is checked against its digest and moved into place, then the
    // stale archives go and the job is done; any failure leaves the case folder as it was
    // (temporary files removed) and fails the job.
    bool StartDownload(CaseTransferJob job);

    // Copies of the jobs (for display and tests).
    std::vector<CaseTransferJob> DownloadJobs() const;
    // Waits up to `timeoutMs` until no job of the case runs; whether none does.
    bool WaitUntilIdle(const std::u16string& appId, int timeoutMs) const;

private:
    void Watch(std::size_t index);

    mutable std::mutex uploadLock_;
    std::vector<CaseTransferJob> uploads_;  // never filled here; counted by IsBusy
    mutable std::mutex downloadLock_;
    mutable std::condition_variable changed_;
    std::vector<CaseTransferJob> downloads_;
    std::list<std::thread> watchers_;
    std::atomic<bool> stopping_{false};  // the watchers give up their transfers
};

// What OpenNetworkLongTermCase did.
enum class LongTermOpen {
    Opened,          // handed to the long-term module
    Busy,            // files of the case are still arriving ("正在执行上传/下载操作...")
    VerifyFailed,    // the file server listed nothing ("校验文件失败")
    Declined,        // the user did not want the download
    DownloadStarted, // the missing files are on their way
    Refused,         // the download could not start (unsafe name or id, a transfer refused)
};

// The questions and notices of OpenNetworkLongTermCase.
enum class LongTermNotice {
    Busy,          // "正在执行上传/下载操作..." (no title, OK)
    VerifyFailed,  // "校验文件失败" (no title, error icon)
    AskDownload,   // "心电数据文件未下载，是否需要先下载数据？" (Yes/No): true for Yes
};

// The services the opening uses; empty members mean the program's.
struct LongTermCaseServices {
    CItHolter* bridge = nullptr;
    CCaseTransferMgr* manager = nullptr;
    std::filesystem::path workFolder;  // the bridge's when empty
    // Request kind 36 (the session's).
    std::function<int(const ECGCheckListEx&, int, int, const std::vector<tagFileInfo>&, std::vector<tagFileInfo>&)> sync;
    // Request kind 34 (the session's).
    std::function<int(const std::u16string&, ECGCheckListEx&, tagECGPatient&, tagDeviceSet&)> details;
    // The files the case's record names (request kinds 10 and 11, the session's): a case that
    // another program made keeps them where that program put them.
    std::function<void(const std::u16string&, HolterFileList&)> recordedFiles;
    // Shows a notice or asks; true for Yes. Required.
    std::function<bool(LongTermNotice)> notify;
    // Whether the session works online (the session's flag when empty).
    std::function<bool()> online;
};

// Opens a long-term examination of the network case list (see the top of this header). `patient`
// and `deviceSet` go to the module with the row.
LongTermOpen OpenNetworkLongTermCase(const ECGCheckListEx& row, tagECGPatient& patient, tagDeviceSet& deviceSet,
                                     const LongTermCaseServices& services);

}  // namespace workstation
