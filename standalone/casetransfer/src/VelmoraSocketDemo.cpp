// The case transfer object: the sending side (patient file, data, pace and result files over one
// connection per send, on the long-term pool) and the receiving server.
#include <VelmoraSocket/VelmoraSocketDemo.h>

#include "PatientFile.h"
#include "TransferServer.h"
#include "TransferSocket.h"

#include <HolterBase/ThreadManager.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kSendChunkBytes = 2097152;
constexpr int kSendConnectTimeoutMs = 10000;
constexpr auto kSendPause = std::chrono::milliseconds(200);
constexpr std::size_t kSendMaxAddressBytes = 19;
constexpr std::size_t kSendMaxIdBytes = 31;
constexpr char kPatientFileName[] = "PatientInfo.DAT";
constexpr char kPaceFileName[] = "VELMORAPACE.DAT";

// A queued send: its own copy of the case.
struct SendJob {
    CVelmoraSocketDemo* owner = nullptr;
    SDiagnosisInfo info;
};

std::filesystem::path SendFolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path();
}

}  // namespace

void FreeReceivedFileMessage(uintptr_t wParam)
{
    delete reinterpret_cast<SReceivedFileMessage*>(wParam);
}

struct CVelmoraSocketDemo::Impl {
    std::mutex lock;  // the fields below
    std::string ip;
    platform::WindowPoster progressWnd;
    platform::WindowPoster mainWnd;
    casetransfer::TransferServer server{[this] {
        std::lock_guard guard(lock);
        return mainWnd;
    }};

    platform::WindowPoster Progress()
    {
        std::lock_guard guard(lock);
        return progressWnd;
    }
    std::string Address()
    {
        std::lock_guard guard(lock);
        return ip;
    }
    void Post(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        if (const platform::WindowPoster post = Progress()) post(message, wParam, lParam, nullptr);
    }
    // A connection for one send; invalid without a progress window or a reachable peer.
    casetransfer::UniqueFd Connect()
    {
        if (!Progress()) return {};
        return casetransfer::ConnectTo(Address(), kCaseTransferPort, kSendConnectTimeoutMs);
    }
    bool SendFile(int socket, const std::string& path, int32_t kind, const char (&caseId)[32]);
    int SendCase(CVelmoraSocketDemo& self, SDiagnosisInfo& info, int32_t secondKind);
};

CVelmoraSocketDemo* CVelmoraSocketDemo::GetInstance()
{
    static CVelmoraSocketDemo instance;
    return &instance;
}

CVelmoraSocketDemo::CVelmoraSocketDemo() : d(std::make_unique<Impl>()) {}

CVelmoraSocketDemo::~CVelmoraSocketDemo()
{
    d->server.Stop();
}

void CVelmoraSocketDemo::SetWndHandle(platform::WindowPoster window)
{
    std::lock_guard guard(d->lock);
    d->progressWnd = std::move(window);
}

void CVelmoraSocketDemo::SetMainWndHandle(platform::WindowPoster window)
{
    std::lock_guard guard(d->lock);
    d->mainWnd = std::move(window);
}

void CVelmoraSocketDemo::SetIP(const std::string& ip)
{
    std::lock_guard guard(d->lock);
    d->ip = ip.size() <= kSendMaxAddressBytes ? ip : std::string();
}

int CVelmoraSocketDemo::InitClient()
{
    return d->Connect().Valid() ? 1 : 0;
}

int CVelmoraSocketDemo::StartServer()
{
    return d->server.Start(kCaseTransferPort, casetransfer::LoadTransferServerSettings()) ? 1 : 0;
}

int CVelmoraSocketDemo::StopServer()
{
    d->server.Stop();
    return 1;
}

// One file: the header, then 2 MB blocks, with 1335 each time the percent has grown by more than
// 10. A file that cannot be opened, is 2 GiB or larger, yields fewer bytes than it had at the
// start or does not go out whole is reported with 1337 and its kind.
bool CVelmoraSocketDemo::Impl::SendFile(int socket, const std::string& path, int32_t kind, const char (&caseId)[32])
{
    casetransfer::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > std::numeric_limits<int32_t>::max()) {
        Post(kCaseTransferFailedMessage, 0, kind);
        return false;
    }
    CaseTransferHeader header;
    header.Length = static_cast<int32_t>(info.st_size);
    header.Kind = kind;
    std::memcpy(header.CaseId, caseId, sizeof header.CaseId);
    if (casetransfer::SendAll(socket, &header, sizeof header) != sizeof header) {
        Post(kCaseTransferFailedMessage, 0, kind);
        return false;
    }
    const auto length = static_cast<std::size_t>(header.Length);
    std::vector<char> buffer(std::min(length, kSendChunkBytes));
    std::size_t sent = 0;
    int64_t reported = 0;
    while (sent < length) {
        const std::size_t want = std::min(length - sent, kSendChunkBytes);
        const long long got = platform::ReadUpTo(file.Get(), buffer.data(), want);
        if (got != static_cast<long long>(want) || casetransfer::SendAll(socket, buffer.data(), want) != want) {
            Post(kCaseTransferFailedMessage, 0, kind);
            return false;
        }
        sent += want;
        const int64_t percent = static_cast<int64_t>(sent) * 100 / static_cast<int64_t>(length);
        if (percent - reported > 10) {
            Post(kCaseTransferProgressMessage, static_cast<uintptr_t>(percent), kind);
            reported = percent;
        }
    }
    return true;
}

// The patient file, then the data file (with the pace file when the pace switch is set) or the
// result file, over one connection.
int CVelmoraSocketDemo::Impl::SendCase(CVelmoraSocketDemo& self, SDiagnosisInfo& info, int32_t secondKind)
{
    casetransfer::UniqueFd socket = Connect();
    if (!socket.Valid()) return kSendNoConnection;
    // The header carries the identifier in the legacy code page, NUL-terminated in 32 bytes; one
    // that does not convert or does not fit is refused rather than cut (a cut could end inside a
    // character and name another folder).
    char caseId[32] = {};
    bool converted = false;
    const std::string legacy = platform::Utf8ToLegacy(info.PatientNo, &converted);
    std::string patientFile;
    if (!converted || legacy.empty() || legacy.size() > kSendMaxIdBytes || !self.CreatePatientFile(info, patientFile)) {
        Post(kCaseTransferFailedMessage, 0, kCaseFilePatient);
        return kSendNotComplete;
    }
    std::memcpy(caseId, legacy.data(), legacy.size());
    if (!SendFile(socket.Get(), patientFile, kCaseFilePatient, caseId)) return kSendNotComplete;
    std::this_thread::sleep_for(kSendPause);
    if (secondKind == kCaseFileResult)
        return SendFile(socket.Get(), info.Record.RstFilePath, kCaseFileResult, caseId) ? kSendDone : kSendNotComplete;
    if (!SendFile(socket.Get(), info.Record.DataFilePath, kCaseFileData, caseId)) return kSendNotComplete;
    if (info.Record.PaceSwitch != 0) {
        std::this_thread::sleep_for(kSendPause);
        const std::string pace = (SendFolderOf(info.Record.DataFilePath) / kPaceFileName).string();
        if (!SendFile(socket.Get(), pace, kCaseFilePace, caseId)) return kSendNotComplete;
    }
    return kSendDone;
}

int CVelmoraSocketDemo::SendData(SDiagnosisInfo& info)
{
    return d->SendCase(*this, info, kCaseFileData);
}

int CVelmoraSocketDemo::SendReport(SDiagnosisInfo& info)
{
    return d->SendCase(*this, info, kCaseFileResult);
}

namespace {

void QueueSend(CVelmoraSocketDemo* self, SDiagnosisInfo& info, ThreadPoolJob proc, const std::function<void()>& refused)
{
    auto job = std::make_unique<SendJob>();
    job->owner = self;
    job->info = info;
    if (CThreadManager::GetInstance()->PostThreadPool(proc, job.get()) == 0)
        job.release();
    else
        refused();
}

}  // namespace

void CVelmoraSocketDemo::BeginSendData(SDiagnosisInfo& info)
{
    QueueSend(this, info, &SendDataThreadProc, [this] { d->Post(kCaseTransferFailedMessage, 0, -1); });
}

void CVelmoraSocketDemo::BeginSendAnaRst(SDiagnosisInfo& info)
{
    QueueSend(this, info, &SendAnaRstThreadProc, [this] { d->Post(kCaseTransferFailedMessage, 0, -1); });
}

// A queued send: runs it on the job's copy of the case, reports no connection (1337, -1) or done
// (1336 with `doneKind`), and frees the job.
long CVelmoraSocketDemo::RunSendJob(void* argument, int (CVelmoraSocketDemo::*send)(SDiagnosisInfo&), int32_t doneKind)
{
    const std::unique_ptr<SendJob> job(static_cast<SendJob*>(argument));
    CVelmoraSocketDemo& self = *job->owner;
    const int result = (self.*send)(job->info);
    if (result == kSendNoConnection)
        self.d->Post(kCaseTransferFailedMessage, 0, -1);
    else if (result == kSendDone)
        self.d->Post(kCaseTransferDoneMessage, 0, doneKind);
    return 0;
}

long CVelmoraSocketDemo::SendDataThreadProc(void* argument)
{
    return RunSendJob(argument, &CVelmoraSocketDemo::SendData, kCaseFilePatient);
}

long CVelmoraSocketDemo::SendAnaRstThreadProc(void* argument)
{
    return RunSendJob(argument, &CVelmoraSocketDemo::SendReport, kCaseFileResult);
}

int CVelmoraSocketDemo::CreatePatientFile(SDiagnosisInfo& info, std::string& path)
{
    const std::filesystem::path folder = SendFolderOf(info.Record.DataFilePath);
    std::string bytes;
    if (folder.empty() || !casetransfer::BuildPatientFile(info, bytes)) return 0;
    const std::filesystem::path target = folder / kPatientFileName;
    if (!platform::WriteFileAtomically(target, bytes)) return 0;
    path = target.string();
    return 1;
}

int CVelmoraSocketDemo::GetPatientInfo(const std::string& path, SDiagnosisInfo& info)
{
    // A patient file is small: its fourteen strings are names, numbers and paths.
    constexpr long long kMaxPatientFileBytes = 16 * 1024 * 1024;
    casetransfer::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxPatientFileBytes)
        return 0;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    if (platform::ReadUpTo(file.Get(), bytes.data(), bytes.size()) != static_cast<long long>(bytes.size())) return 0;
    return casetransfer::ParsePatientFile(bytes, info) ? 1 : 0;
}
