/*
 * Opens a long-term case from the files on this computer, or first starts a download when the
 * comparison with the file server returns files to fetch. OpenNetworkLongTermCase makes that
 * choice and turns the returned entries into one job; CCaseTransferMgr starts every transfer of
 * the job and gives it a watcher thread, which checks the files and moves them into place. A
 * started download does not open the case afterwards: the caller has to open it again once the job
 * has ended. Callers and watchers share the job list under downloadLock_, and a job's state
 * changes only after its files are settled.
 */
#include <WorkstationBackend/CaseTransfer.h>

#include <WorkstationBackend/FileServerSync.h>
#include <WorkstationBackend/ItHolter.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCommon/TextHelpers.h>

#include <FileTransfer/FileTransfer.h>

#include <platform/Text.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace workstation {

namespace fs = std::filesystem;

namespace {

// The watchers look at their transfers this often, so that the manager can stop them.
constexpr int kWatchSliceMs = 200;

// Folds only characters below 128, because std::tolower is defined only for unsigned char values
// and EOF; other characters must match exactly. "R1.dat" ends with ".DAT" here: the tail from
// index 2 is compared letter by letter. An empty ending matches every text.
bool CaseTransferEndsWithNoCase(std::u16string_view text, std::u16string_view end)
{
    if (text.size() < end.size())
        return false;
    const std::u16string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char16_t a = tail[i], b = end[i];
        if (a < 128) a = static_cast<char16_t>(std::tolower(a));
        if (b < 128) b = static_cast<char16_t>(std::tolower(b));
        if (a != b)
            return false;
    }
    return true;
}

// Takes the field by array reference so that its size N is deduced and limits the length search; a
// plain pointer would not compile.
template <std::size_t N>
std::u16string FieldOf(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// Compares hex digests without regard to case. An empty digest on either side never matches, so a
// file that the server lists without a digest fails its check.
bool SameDigest(const std::string& file, const std::u16string& listed)
{
    const std::string wanted = platform::Utf16ToUtf8(listed);
    if (file.empty() || file.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < file.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(file[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
            return false;
    return true;
}

fs::path CaseTransferPathOf(const std::u16string& text)
{
    return fs::path(platform::Utf16ToUtf8(text));
}

}  // namespace

// Gives 0 for a name with none of these endings. "r.datrst" gives 102: ".DATRstOrg" is longer than
// the name, ".DATRst" matches without regard to case.
int LongTermFileType(std::u16string_view name)
{
    // Longer endings first: ".DATRstOrg" also ends in "Org", ".DATRst" would not match it.
    static const std::pair<std::u16string_view, int> kTypes[] = {
        {u".DATRstOrg", 103}, {u".DATRst", 102}, {u".DAT", 100}, {u".Pac", 101},
        {u".SD", 104},        {u".Evt", 105},    {u".Act", 106}, {u".ZVlp", 107},
    };
    for (const auto& [ending, type] : kTypes)
        if (CaseTransferEndsWithNoCase(name, ending))
            return type;
    return 0;
}

bool IsCaseArchive(std::u16string_view name)
{
    return name.find(u"zip") != std::u16string_view::npos;
}

// Appends to `files` without clearing it. An id that is not a plain file name adds nothing, since
// it would become part of the folder path.
int ListCaseArchives(const fs::path& workFolder, const std::u16string& appId, std::vector<tagFileInfo>& files)
{
    if (!IsPlainFileName(appId))
        return 1;
    const fs::path folder = workFolder / "Holter File" / CaseTransferPathOf(appId);
    std::vector<std::u16string> paths;
    ListFolderFiles(platform::Utf8ToUtf16(folder.string()), paths);
    // These entries have no server id, hence -1; the listed path serves both as the name and as
    // the local path, which is later used to find old result archives.
    for (const std::u16string& path : paths)
        if (IsCaseArchive(path))
            files.push_back({-1, path, 0, u"", u"", path});
    return 1;
}

// ---- the manager ----

CCaseTransferMgr& CCaseTransferMgr::GetInstance()
{
    static CCaseTransferMgr manager;
    return manager;
}

// Watchers use the job list and the locks, so they must be joined before the members are
// destroyed. Each sees the flag after its current wait of at most 200 ms, then treats unfinished
// transfers as failed and removes their part files.
CCaseTransferMgr::~CCaseTransferMgr()
{
    stopping_ = true;
    for (std::thread& watcher : watchers_)
        if (watcher.joinable())
            watcher.join();
}

// Every state other than failed or done counts as running. The two locks are taken one after the
// other and never held together, so no lock order between them arises.
bool CCaseTransferMgr::IsBusy(const std::u16string& appId) const
{
    const auto running = [&](const std::vector<CaseTransferJob>& jobs) {
        return std::any_of(jobs.begin(), jobs.end(), [&](const CaseTransferJob& job) {
            return job.appId == appId && job.transferState != kTransferFailed && job.transferState != kTransferDone;
        });
    };
    bool busy;
    {
        std::lock_guard guard(downloadLock_);
        busy = running(downloads_);
    }
    std::lock_guard guard(uploadLock_);
    return busy || running(uploads_);
}

// Starts all transfers of the job or none: when one file fails, the handles opened so far are
// closed and their part files removed, and no job is recorded. Handle 0 means that no transfer was
// created.
bool CCaseTransferMgr::StartDownload(CaseTransferJob job)
{
    for (CaseTransferFile& file : job.files) {
        const std::string url = platform::Utf16ToUtf8(file.url);
        int error = 0;
        file.handle = AspCreateDownFile(url.c_str(), file.partPath.c_str(), &error);
        if (file.handle == 0 || AspDownStart(file.handle, &error) != 0) {
            // Nothing of a job that cannot start in full is kept.
            for (const CaseTransferFile& started : job.files) {
                if (started.handle == 0)
                    continue;
                AspDownClose(started.handle);
                std::error_code ignored;
                fs::remove(started.partPath, ignored);
                if (&started == &file)
                    break;
            }
            return false;
        }
    }
    job.fileCount = static_cast<int>(job.files.size());
    job.transferState = kTransferQueued;
    std::size_t index;
    {
        std::lock_guard guard(downloadLock_);
        downloads_.push_back(std::move(job));
        // The watcher is given the position and not a reference, because a later push_back may
        // move the jobs in memory. Jobs must therefore keep their place in the list.
        index = downloads_.size() - 1;
    }
    // The lock also guards the thread list. The new watcher begins by taking the same lock, so it
    // waits until its thread is registered.
    std::lock_guard guard(downloadLock_);
    watchers_.emplace_back([this, index] { Watch(index); });
    return true;
}

// Runs on the job's own thread and works on copies of the file lists, so the lock is not held
// during the long waits and other callers can still query the jobs.
void CCaseTransferMgr::Watch(std::size_t index)
{
    std::vector<CaseTransferFile> files;
    std::vector<fs::path> stale;
    {
        std::lock_guard guard(downloadLock_);
        files = downloads_[index].files;
        stale = downloads_[index].staleArchives;
    }
    bool ok = true;
    for (const CaseTransferFile& file : files) {
        int state = ASP_DOWN_RUNNING;
        // Each wait ends after one slice even while the transfer is running, which lets the loop
        // notice stopping_.
        while ((state = AspDownWait(file.handle, kWatchSliceMs)) == ASP_DOWN_RUNNING && !stopping_) {
        }
        AspDownClose(file.handle);
        // After one failure the later files are still waited for and closed, but no longer hashed,
        // because `ok` stops the evaluation. With three files and a bad second one, the third
        // handle is closed all the same.
        ok = ok && state == ASP_DOWN_DONE && SameDigest(GetFileDigest(file.partPath), file.digest);
    }
    // The error-code forms of the file calls are used because an exception leaving a thread
    // function would end the program.
    std::error_code error;
    // Renaming starts only after every file has passed its digest check, so a bad download leaves
    // the existing files untouched. A failed rename makes the job fail, which also keeps the stale
    // archives.
    if (ok) {
        for (const CaseTransferFile& file : files) {
            fs::rename(file.partPath, file.localPath, error);
            if (error)
                ok = false;
        }
    }
    if (ok) {
        for (const fs::path& archive : stale)
            fs::remove(archive, error);
    } else {
        for (const CaseTransferFile& file : files)
            fs::remove(file.partPath, error);
    }
    {
        // The state is set last, so whoever reads done finds the files already under their final
        // names. Waiters are woken after the lock is released and test the state again themselves.
        std::lock_guard guard(downloadLock_);
        downloads_[index].transferState = ok ? kTransferDone : kTransferFailed;
    }
    changed_.notify_all();
}

std::vector<CaseTransferJob> CCaseTransferMgr::DownloadJobs() const
{
    std::lock_guard guard(downloadLock_);
    return downloads_;
}

// True once no download of this case is queued, which includes a case that never had one; false
// when the time runs out first. A failed job also counts as idle, so the outcome must be read from
// DownloadJobs.
bool CCaseTransferMgr::WaitUntilIdle(const std::u16string& appId, int timeoutMs) const
{
    std::unique_lock guard(downloadLock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return std::none_of(downloads_.begin(), downloads_.end(), [&](const CaseTransferJob& job) {
            return job.appId == appId && job.transferState == kTransferQueued;
        });
    });
}

// ---- opening ----

namespace {

// Uses the caller's own comparison when one is set, otherwise the session's request, which blocks
// this thread until a worker has answered.
int Sync(const LongTermCaseServices& services, const ECGCheckListEx& row, const std::vector<tagFileInfo>& archives,
         std::vector<tagFileInfo>& downloads)
{
    const int hospital = static_cast<int>(row.HospitalId);
    const int doctor = static_cast<int>(row.AdviceDoctorID);
    if (services.sync)
        return services.sync(row, hospital, doctor, archives, downloads);
    return CItSession::GetInstance().SyncFileServer(row, hospital, doctor, archives, downloads);
}

// Only kind 100 counts as a recording; result files of kinds 102 and 103 alone do not.
bool HasRecording(const HolterFileList& files)
{
    return std::any_of(files.begin(), files.end(), [](const tagFileInfo& file) { return file.FileKind == 100; });
}

// The recording and result files that the case's record names and that are on this computer:
// the stand-alone case list keeps its cases in its own case folders (<data folder>/<case id>/)
// and names their files in the case's file entries.
void RecordedCaseFiles(const std::u16string& appId, HolterFileList& files)
{
    CItSession& session = CItSession::GetInstance();
    std::vector<tagFileList> entries;
    if (session.GetFileList(appId, entries) != 0)
        return;
    for (const tagFileList& entry : entries) {
        if (entry.FileType != 100 && entry.FileType != 102 && entry.FileType != 103)
            continue;
        std::u16string path;
        if (session.GetFile(entry.EcgRecordId, 9, entry.FileType, appId, path) != 0 || path.empty())
            continue;
        files.push_back({entry.EcgRecordId, entry.FileName, entry.FileType, u"", u"", path});
    }
}

// The record's file list replaces the folder's list only when it holds a recording that exists on
// disk; otherwise the folder's list is kept, even if empty. Opened is returned in either case.
LongTermOpen OpenWithLocalFiles(CItHolter& bridge, const fs::path& workFolder, const ECGCheckListEx& row,
                                tagECGPatient& patient, tagDeviceSet& deviceSet, const LongTermCaseServices& services)
{
    const std::u16string appId = FieldOf(row.ApplicationId);
    HolterFileList files;
    ListHolterCaseFiles(workFolder, appId, files);
    if (!HasRecording(files)) {
        // Not in the workstation's case folder: where the case's record says its files are.
        HolterFileList recorded;
        if (services.recordedFiles)
            services.recordedFiles(appId, recorded);
        else
            RecordedCaseFiles(appId, recorded);
        std::erase_if(recorded, [](const tagFileInfo& file) {
            std::error_code error;
            return !fs::is_regular_file(fs::path(platform::Utf16ToUtf8(file.LocalPath)), error);
        });
        if (HasRecording(recorded))
            files = std::move(recorded);
    }
    tagECGCheckList checkList;
    // Copies only the leading part of the row, so ECGCheckListEx must begin with the exact layout
    // of tagECGCheckList and both must stay trivially copyable.
    std::memcpy(&checkList, &row, sizeof checkList);
    bridge.OpenHolterCase(&checkList, &patient, &deviceSet, files);
    return LongTermOpen::Opened;
}

}  // namespace

// Runs on the caller's thread up to the start of the transfers. `notify` has no fallback here and
// must be set, whereas the other services fall back to the shared objects when left empty.
LongTermOpen OpenNetworkLongTermCase(const ECGCheckListEx& row, tagECGPatient& patient, tagDeviceSet& deviceSet,
                                     const LongTermCaseServices& services)
{
    CCaseTransferMgr& manager = services.manager ? *services.manager : CCaseTransferMgr::GetInstance();
    CItHolter& bridge = services.bridge ? *services.bridge : CItHolter::GetInstance();
    const fs::path workFolder = services.workFolder.empty() ? bridge.WorkFolder() : services.workFolder;
    const std::u16string appId = FieldOf(row.ApplicationId);

    // Tested before anything else, because a second job for the same case would write to the same
    // part files.
    if (manager.IsBusy(appId)) {
        services.notify(LongTermNotice::Busy);
        return LongTermOpen::Busy;
    }
    // A case in state 0 exists only here. Offline, every listed case is a case of the local store
    // (one the stand-alone list analysed and reported among them): its files are here or nowhere,
    // and there is no file server to ask.
    const bool online = services.online ? services.online() : CItSession::GetInstance().m_online != 0;
    if (row.State == 0 || !online)
        return OpenWithLocalFiles(bridge, workFolder, row, patient, deviceSet, services);

    std::vector<tagFileInfo> archives;
    ListCaseArchives(workFolder, appId, archives);
    std::vector<tagFileInfo> downloads;
    if (Sync(services, row, archives, downloads) == kSyncNoList) {
        services.notify(LongTermNotice::VerifyFailed);
        return LongTermOpen::VerifyFailed;
    }
    if (downloads.empty())
        return OpenWithLocalFiles(bridge, workFolder, row, patient, deviceSet, services);
    if (!services.notify(LongTermNotice::AskDownload))
        return LongTermOpen::Declined;

    // Names from the file server become file names in the case folder only when they are plain
    // names; one that is not refuses the whole download.
    if (!IsPlainFileName(appId))
        return LongTermOpen::Refused;
    for (const tagFileInfo& entry : downloads)
        if (!IsPlainFileName(entry.filename))
            return LongTermOpen::Refused;

    // Zeroed first, so that a value the look-up does not fill reaches the job as 0 or as empty
    // text.
    ECGCheckListEx fresh{};
    tagECGPatient freshPatient{};
    tagDeviceSet freshSet{};
    if (services.details)
        services.details(appId, fresh, freshPatient, freshSet);
    else
        CItSession::GetInstance().GetDetailsAppInfo(appId, fresh, freshPatient, freshSet);

    CaseTransferJob job;
    job.appId = appId.substr(0, 63);
    job.hospitalId = static_cast<int>(fresh.HospitalId);
    job.doctorId = static_cast<int>(fresh.AdviceDoctorID);
    job.patientName = FieldOf(fresh.PatientName);
    job.checkItem = fresh.CheckItem;
    job.leadType = freshSet.LeadType;
    job.sampleRate = freshSet.SampleRate;
    job.state = static_cast<int>(fresh.State);
    const fs::path folder = workFolder / "Holter File" / CaseTransferPathOf(appId);
    std::error_code error;
    fs::create_directories(folder, error);
    for (const tagFileInfo& entry : downloads) {
        CaseTransferFile file;
        file.id = entry.ItemId;
        file.name = entry.filename;
        file.fileType = entry.FileKind;
        file.digest = entry.md5;
        file.url = entry.url;
        file.localPath = folder / CaseTransferPathOf(entry.filename);
        // The part file lies in the same folder as its target, so the final rename stays within
        // one file system. "a.zip" is received as "a.zip.part".
        file.partPath = folder / CaseTransferPathOf(entry.filename + u".part");
        job.files.push_back(std::move(file));
    }
    // The old results archive goes once the new files are in place (unless a new file replaces it).
    for (const tagFileInfo& archive : archives) {
        const fs::path path = CaseTransferPathOf(archive.LocalPath);
        if (archive.LocalPath.find(u"DATRst.zip") == std::u16string::npos || !fs::exists(path))
            continue;
        // An archive whose path equals a new file's target must not be listed as stale: the
        // watcher removes stale archives after the renames and would delete the file it has just
        // put in place.
        const bool replaced = std::any_of(job.files.begin(), job.files.end(),
                                          [&](const CaseTransferFile& f) { return f.localPath == path; });
        if (!replaced)
            job.staleArchives.push_back(path);
    }
    return manager.StartDownload(std::move(job)) ? LongTermOpen::DownloadStarted : LongTermOpen::Refused;
}

}  // namespace workstation
