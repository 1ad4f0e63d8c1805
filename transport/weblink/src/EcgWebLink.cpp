// A second implementation of the consultation-server interface in which only the file
// operations are real: the file server's list parser, the four gzip file operations and a test
// download. Every operation that would talk to the consultation server does nothing and
// reports success or an empty result, so a host can load this library in place of the SOAP
// client by the same factory name.
#include <IServerCommunication.h>
#include <QuentaExport.h>

#include <FileServerList/FileServerList.h>
#include <GzFileOps/GzFileOps.h>
#include <platform/Folders.h>
#include <platform/Ini.h>

#include <curl/curl.h>

#include <cstdio>
#include <mutex>
#include <new>
#include <string>

namespace weblink {
namespace {

// Where the test download comes from and goes to: keys of the section "TestDownload" of
// EcgWebLink.ini in the data folder. There are no built-in values; without them GetFile
// downloads nothing.
struct TestDownloadSettings {
    std::string address;
    int port = 0;
    std::string file;
    std::string target;
    // All four values are needed, and the port must lie between 1 and 65535. Port 0, the default
    // for a missing key, fails like an empty text does.
    bool Complete() const { return !address.empty() && port > 0 && port < 65536 && !file.empty() && !target.empty(); }
};

// Reads the file anew on each call, so a changed setting takes effect at the next GetFile. Each
// default given here makes Complete() false, so one absent key is enough to switch the download
// off.
TestDownloadSettings ReadTestDownloadSettings() {
    platform::IniDocument ini;
    ini.Load(platform::DataFolder() / "EcgWebLink.ini");
    TestDownloadSettings s;
    s.address = ini.GetString("TestDownload", "Address", "");
    s.port = ini.GetInt("TestDownload", "Port", 0);
    s.file = ini.GetString("TestDownload", "File", "");
    s.target = ini.GetString("TestDownload", "Target", "");
    return s;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    // libcurl expects the number of bytes taken and ends the transfer when it differs from what it
    // handed over. fwrite counts items, hence the multiplication: with size 1 and count 1000, a
    // full disk after 600 gives 600 and stops the download.
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

int ReportProgress(void*, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    // The total is 0 while the length is unknown, and the check avoids dividing by it. With 512 of
    // 2048 bytes it prints 25.00%.
    if (total > 0) std::printf("下载进度：%0.2lf%%\n", 100.0 * static_cast<double>(now) / static_cast<double>(total));
    // Any other value would make libcurl abort the transfer.
    return 0;
}

// Downloads the configured test file into the configured target; the outcome is not reported.
void RunTestDownload() {
    const TestDownloadSettings settings = ReadTestDownloadSettings();
    // Returns before the target is touched, so incomplete settings do not delete an existing file.
    if (!settings.Complete()) return;
    CURL* curl = curl_easy_init();
    if (!curl) return;
    const std::string url = "http://" + settings.address + ":" + std::to_string(settings.port) + "/" + settings.file;
    // The old file goes first, so if the new one cannot be opened no earlier download is left to
    // be taken for this one.
    std::remove(settings.target.c_str());
    FILE* target = std::fopen(settings.target.c_str(), "wb");
    if (!target) {
        // The handle exists already at this point, so this early return has to free it.
        curl_easy_cleanup(curl);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT,
                     "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                     "Chrome/46.0.2490.86 Safari/537.36");
    // The two seconds cover connecting, not the transfer that follows.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a host with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, target);
    // Progress reporting is off by default in libcurl; without this zero ReportProgress would not
    // be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
    // Blocks until the transfer ends, and so does GetFile, which calls this function directly.
    curl_easy_perform(curl);
    // The handle goes before the file is closed, so the stream given to WriteToFile stays valid
    // for as long as the handle exists.
    curl_easy_cleanup(curl);
    std::fclose(target);
}

class CEcgWebLink final : public IServerCommunication {
public:
    // There is no reference count: one call destroys the object, and the pointer must not be used
    // afterwards. The destructor is private, so code outside the class can neither delete the
    // object nor create one on the stack.
    void Release() override { delete this; }
    // Takes memory from new[] only. Null is allowed, as delete[] ignores it, so the null results
    // of GetFile, TSGetFile and GetSignatureFile may be passed here.
    void FreeMemory(const unsigned char* buffer) override { delete[] buffer; }
    void SetWebServiceURL(const char16_t*) override {}
    void SetReLogon() override {}
    void DoCheckLogon() override {}
    // Success here does not mean that the user data was filled in. Like the other operations
    // without effect, this one leaves its output parameters as they were, so the caller reads back
    // its own initial values.
    int ValidateUser(const std::u16string&, const std::u16string&, tagUserInfo&) override { return 0; }
    int GetESignature(const std::u16string&, tagUkeyinfo&) override { return Idle(); }
    // The flag is not written although the result is 0, so the caller's initial value decides.
    int GetModifyReportPermission(const int32_t&, const int32_t&, bool&) override { return 0; }
    int DoESignature(const tagUkeyinfo&, const int&) override { return Idle(); }
    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override {
        return IdleText();
    }
    std::u16string AddLocalCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t,
                                 int*) override {
        return IdleText();
    }
    int ModifyCheck(const std::u16string&, const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&,
                    uint32_t) override {
        return Idle();
    }
    int DeleteCheck(const std::u16string&) override { return Idle(); }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return Idle(); }
    int SaveResult(const std::u16string&, int, int, const tagECGResult&) override { return Idle(); }
    int GetResult(const std::u16string&, tagECGResult&) override { return Idle(); }
    int SaveFile(const std::u16string&, EcgRecordType, const std::u16string&) override { return Idle(); }
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return Idle(); }
    // Both arguments are ignored: the settings file decides what is fetched, and the data goes to
    // the target file, not to the caller. The result is null even after a good download, and the
    // size is not written.
    unsigned char* GetFile(int, uint64_t*) override {
        RunTestDownload();
        return nullptr;
    }
    int UpdateFile(const std::u16string&, EcgRecordType, const std::u16string&) override { return Idle(); }
    int GetApplicationList(int, int, const tagQueryConditon&, tagQueryResult&) override { return Idle(); }
    // Passes through the virtual SetAppState, which ignores both arguments here, so the state
    // number has no effect.
    int PrintReport(const std::u16string& appId) override { return SetAppState(appId, 7); }
    int SetAppState(const std::u16string&, int) override { return Idle(); }
    int GetConsultationHospitals(int, std::vector<HospitalInfo>&) override { return Idle(); }
    int GetDepartmentList(int, std::vector<tagDepartmentInfo>&) override { return Idle(); }
    int GetDoctorList(int, std::vector<std::u16string>&) override { return Idle(); }
    int GetAuditDoctors(int, std::vector<tagUserInfo>&) override { return Idle(); }
    int GetPatientBpBgList(const std::u16string&, std::vector<ECGCheckListEx>&) override { return Idle(); }
    int GetMessgaes(int, const std::vector<int>&, int, std::vector<WebMessage>&) override { return 0; }
    int SetMessageRead(int, const std::vector<int>&) override { return 0; }
    int GetPermissionsList(int, std::vector<int>&) override { return Idle(); }
    // Unlike the operations that report success, this one refuses: whatever user and permission
    // are asked for, the answer is no.
    bool HasPermission(int, int) override {
        std::lock_guard<std::recursive_mutex> g(lock_);
        return false;
    }
    int SubmitPendingApplication(std::u16string&, int) override { return Idle(); }
    int SubmitConsultationApplication(std::u16string&, std::vector<int>&) override { return Idle(); }
    int SaveAuditResult(const std::u16string&, int, const tagECGResult&) override { return Idle(); }
    int SaveConsultationResult(const std::u16string&, int, const tagECGResult&) override { return Idle(); }
    int GetIpPort(std::u16string&, int*) override { return Idle(); }
    unsigned char* GetSignatureFile(const std::u16string&, int*, std::u16string&) override { return nullptr; }
    std::u16string GetVersionNumber() override { return {}; }
    int ModifyDeviceSet(const std::u16string&, const tagDeviceSet&) override { return Idle(); }
    int GetExternalPatientInfo(const std::u16string&, const std::u16string&, tagECGCheckList&,
                               tagECGPatient&) override {
        return 0;
    }
    int IsGetHisInfoByDeviceNo(const std::u16string&, int&, std::u16string&) override { return Idle(); }
    int GetDetailsAppInfo(const std::u16string&, int, ECGCheckListEx&, tagECGPatient&, tagDeviceSet&) override {
        return Idle();
    }
    int Referral(const char16_t*, const char16_t*) override { return Idle(); }
    int UploadPicFile(const std::u16string&, int, const std::u16string&) override { return Idle(); }
    int UploadCustomFile(const std::u16string&, const std::u16string&) override { return Idle(); }
    int SaveResultToHis(std::u16string&, std::u16string) override { return Idle(); }
    int ValidateAdvancedSettingPassword(int, const std::u16string&) override { return Idle(); }
    int GetLockState(const std::u16string&, int, int&) override { return Idle(); }
    int LockApplication(const std::u16string&, int) override { return Idle(); }
    int UnLockApplication(const std::u16string&, int) override { return Idle(); }
    // The file to be written comes first, then the one to be read. The result of the gzip function
    // is passed on unchanged unless it throws.
    int Compress(const char* gzipPath, const char* sourcePath) override {
        return Guarded([&] { return gzfile::GzCompressFile(gzipPath, sourcePath); });
    }
    // The written file is first here too, so the gzip path is now the second argument, the reverse
    // of Compress.
    int UnCompress(const char* targetPath, const char* gzipPath) override {
        return Guarded([&] { return gzfile::GzUncompressFile(targetPath, gzipPath); });
    }
    int GetFileListFromFileServer(const char* jsonText, std::vector<tagFileInfo>& files) override {
        return fileserver::ParseFileServerList(jsonText, files);
    }
    // Both checks take the gzip file first and the raw file second, whichever of the two was
    // produced from the other.
    int IsUnCompressFileCorrect(const char* gzipPath, const char* rawPath) override {
        return Guarded([&] { return gzfile::GzCheckUncompressed(gzipPath, rawPath); });
    }
    int IsCompressFileCorrect(const char* gzipPath, const char* rawPath) override {
        return Guarded([&] { return gzfile::GzCheckCompressed(gzipPath, rawPath); });
    }
    std::u16string TSAddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t,
                              const std::u16string&, int*) override {
        return IdleText();
    }
    int TSCollectComplete(const std::u16string&, const std::u16string&, int) override { return Idle(); }
    int TSGetApplicationList(const std::u16string&, int, const tagQueryConditon&, tagQueryResult&) override {
        return Idle();
    }
    int TSUploadFile(const std::u16string&, const std::u16string&, EcgRecordType, unsigned char*, int32_t) override {
        return Idle();
    }
    int TSGetFileList(const std::u16string&, std::vector<tagFileList>&) override { return Idle(); }
    unsigned char* TSGetFile(int, uint64_t*) override { return nullptr; }
    int UpdateESignature(const tagUkeyinfo&) override { return 0; }

    // The test download behind GetFile, under its own name.
    virtual unsigned char* get_test_file() { return nullptr; }

private:
    ~CEcgWebLink() override = default;

    // The operations that would reach the server enter the lock for no work and report success.
    int Idle() {
        // Waits for a thread that is inside the lock, then leaves again; no member is read or
        // changed under it.
        std::lock_guard<std::recursive_mutex> g(lock_);
        return 0;
    }
    std::u16string IdleText() {
        std::lock_guard<std::recursive_mutex> g(lock_);
        return {};
    }
    // Runs one file operation and turns an exception of any type into the result 1, so that none
    // passes through the interface into the host. A normal result is returned as it is.
    template <typename Fn>
    static int Guarded(Fn fn) {
        try {
            return fn();
        } catch (...) {
            return 1;
        }
    }

    std::u16string userName_;  // kept empty: this client never logs in
    std::u16string password_;
    // Recursive, so a thread that already holds it can call another operation of this object
    // without blocking itself.
    std::recursive_mutex lock_;
};

}  // namespace
}  // namespace weblink

// Failure has one form for the host, a null pointer. The nothrow new returns null when memory runs
// out, and the catch covers a constructor that throws, as that of the mutex may. The caller owns
// the object and ends it with Release.
QUENTA_C_EXPORT IServerCommunication* CreateInstance() {
    try {
        return new (std::nothrow) weblink::CEcgWebLink();
    } catch (...) {
        return nullptr;
    }
}
