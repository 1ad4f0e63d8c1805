// Each peer connection carries any number of files, each a 40-byte header and the file's bytes.
// The header is gathered whole across receives within its deadline; a file is written to a
// private temporary name beside its target and linked to its final name only when every byte has
// arrived, so a transfer that breaks off leaves nothing under a final name and a second file of
// the same name never replaces the first. A header that is refused (its identifier, its length,
// the free space) makes no folder and no file.
#include "TransferServer.h"

#include "TransferSocket.h"

#include <VelmoraSocket/VelmoraSocketDemo.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace casetransfer {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kServerChunkBytes = 2097152;
// A peer's buffer starts at this size and doubles as its bytes arrive, up to one chunk.
constexpr std::size_t kServerFirstBufferBytes = 65536;
constexpr int kServerAcceptWaitMs = 1001;
constexpr std::size_t kServerMaxPathUnits = 259;
constexpr char kSettingsSection[] = "Server";

std::mutex gProbeLock;
FreeSpaceProbe gProbe;

long long ProbeFreeSpace(const fs::path& folder)
{
    FreeSpaceProbe probe;
    {
        std::lock_guard lock(gProbeLock);
        probe = gProbe;
    }
    return probe ? probe(folder) : platform::FreeSpace(folder);
}

struct ServerPeer {
    std::thread thread;
    int fd = -1;  // guarded by the server's peer lock
    std::atomic<bool> done{false};
};

// Local time of receipt as "%Y%m%d%H%M%S" (empty when it cannot be formatted).
std::string ServerTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (!::localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local) == 0) return {};
    return text;
}

int MsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Whether the stored path (with the longest suffix a free name may take) fits message 1338.
bool ServerPathFits(const fs::path& folder, const std::string& base)
{
    bool ok = false;
    const std::size_t units = platform::Utf8ToUtf16((folder / (base + "_9999")).string(), &ok).size();
    return ok && units <= kServerMaxPathUnits;
}

// Links the finished temporary file to the first free name of base, base_2, base_3, ...; the
// chosen path goes to `stored`. Never replaces an existing file.
bool ServerPublish(const fs::path& temporary, const fs::path& folder, const std::string& base, fs::path& stored)
{
    for (int n = 1; n < 10000; ++n) {
        const fs::path target = folder / (n == 1 ? base : base + "_" + std::to_string(n));
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            stored = target;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Gathers the 40 header bytes over as many receives as they take, all before `deadline`.
bool ServerReadHeader(int fd, CaseTransferHeader& header, Clock::time_point deadline)
{
    char bytes[sizeof(CaseTransferHeader)];
    std::size_t have = 0;
    while (have < sizeof bytes) {
        const int wait = MsUntil(deadline);
        if (wait <= 0) return false;
        std::size_t got = 0;
        if (ReceiveSome(fd, bytes + have, sizeof bytes - have, wait, got) != ReceiveResult::kData) return false;
        have += got;
    }
    std::memcpy(&header, bytes, sizeof header);
    return true;
}

void ServerPostReceived(const fs::path& stored, const CaseTransferHeader& header, const ReceiveStore& store)
{
    const platform::WindowPoster post = store.MainWindow();
    if (!post) return;
    auto message = std::make_unique<SReceivedFileMessage>();
    const std::u16string path = platform::Utf8ToUtf16(stored.string());
    std::memcpy(message->Path, path.data(), std::min(path.size(), kServerMaxPathUnits) * sizeof(char16_t));
    message->Record.Kind = header.Kind;
    std::memcpy(message->Record.CaseId, header.CaseId, sizeof header.CaseId);
    SReceivedFileMessage* raw = message.release();
    post(kCaseTransferReceivedMessage, reinterpret_cast<uintptr_t>(raw->Path), reinterpret_cast<intptr_t>(&raw->Record),
         &FreeReceivedFileMessage);
}

// The reservation of one transfer: what it still has to write, given back as it writes and at
// its end whatever happened.
class Reservation {
public:
    explicit Reservation(ReceiveStore& store) : store_(store) {}
    ~Reservation() { store_.Release(held_); }
    bool Take(long long bytes)
    {
        if (!store_.Reserve(bytes)) return false;
        held_ = bytes;
        return true;
    }
    void Written(long long bytes)
    {
        bytes = std::min(bytes, held_);
        store_.Release(bytes);
        held_ -= bytes;
    }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

private:
    ReceiveStore& store_;
    long long held_ = 0;
};

// The identifier folder and the temporary file of one transfer, made under the store's folder
// lock; on failure the temporary file goes, and so does the folder when this transfer made it
// and it stayed empty.
class TransferTarget {
public:
    TransferTarget(ReceiveStore& store, fs::path folder) : store_(store), folder_(std::move(folder)) {}
    ~TransferTarget()
    {
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        if (madeFolder_ && !kept_) {
            std::lock_guard lock(store_.FolderLock());
            ::rmdir(folder_.c_str());  // only when empty: another transfer's files stay
        }
    }
    // The open temporary file, invalid when the folder or the file cannot be made.
    UniqueFd Open(const std::string& base)
    {
        std::lock_guard lock(store_.FolderLock());
        std::error_code error;
        madeFolder_ = fs::create_directory(folder_, error);
        if (error || !fs::is_directory(folder_, error)) return {};
        std::string pattern = (folder_ / ("." + base + ".XXXXXX")).string();
        UniqueFd file(::mkostemp(pattern.data(), O_CLOEXEC));
        if (file.Valid()) temporary_ = pattern;
        return file;
    }
    bool Publish(const std::string& base, fs::path& stored)
    {
        kept_ = ServerPublish(temporary_, folder_, base, stored);
        return kept_;
    }
    TransferTarget(const TransferTarget&) = delete;
    TransferTarget& operator=(const TransferTarget&) = delete;

private:
    ReceiveStore& store_;
    fs::path folder_;
    fs::path temporary_;
    bool madeFolder_ = false;
    bool kept_ = false;
};

// Receives the file of a header into the identifier folder. The bytes must keep coming (no wait
// longer than the receive time-out) and keep up the minimum rate: from the header on, once the
// receive time-out has passed, the file must have brought at least rate x time.
bool ServerReceiveFile(int fd, const CaseTransferHeader& header, const std::string& folderName,
                       std::vector<char>& buffer, ReceiveStore& store)
{
    const TransferServerSettings& settings = store.Settings();
    const fs::path folder = settings.folder / folderName;
    const std::string base = ServerTimeStamp() + std::to_string(header.Kind);
    // The received folder is made again should something have removed it since the start.
    if (!ServerPathFits(folder, base) || !platform::EnsureFolder(settings.folder)) return false;
    Reservation reservation(store);
    if (!reservation.Take(header.Length)) return false;
    TransferTarget target(store, folder);
    UniqueFd file = target.Open(base);
    if (!file.Valid()) return false;

    const Clock::time_point start = Clock::now();
    const auto receiveTimeout = std::chrono::milliseconds(settings.receiveTimeoutMs);
    const double msPerByte = 1000.0 / static_cast<double>(settings.minimumRate);
    long long received = 0;
    std::size_t remaining = static_cast<std::size_t>(header.Length);
    while (remaining > 0) {
        const std::size_t chunk = std::min(remaining, kServerChunkBytes);
        std::size_t filled = 0;
        while (filled < chunk) {
            if (buffer.size() <= filled)
                buffer.resize(std::min(chunk, std::max(kServerFirstBufferBytes, buffer.size() * 2)));
            const Clock::time_point rateDeadline =
                start + receiveTimeout + std::chrono::milliseconds(static_cast<long long>(received * msPerByte));
            const int wait = std::min(MsUntil(Clock::now() + receiveTimeout), MsUntil(rateDeadline));
            std::size_t got = 0;
            const std::size_t room = std::min(buffer.size(), chunk) - filled;
            if (wait <= 0 || ReceiveSome(fd, buffer.data() + filled, room, wait, got) != ReceiveResult::kData)
                return false;
            filled += got;
            received += static_cast<long long>(got);
        }
        if (!platform::WriteAll(file.Get(), buffer.data(), chunk)) return false;
        reservation.Written(static_cast<long long>(chunk));
        remaining -= chunk;
    }
    if (::close(file.Release()) != 0) return false;
    fs::path stored;
    if (!target.Publish(base, stored)) return false;
    ServerPostReceived(stored, header, store);
    return true;
}

int SettingMs(const fs::path& file, const char* key, int fallbackMs)
{
    const int seconds = platform::IniGetInt(file, kSettingsSection, key, 0);
    return seconds > 0 && seconds <= 86400 ? seconds * 1000 : fallbackMs;
}

}  // namespace

fs::path TransferSettingsFile()
{
    return platform::ConfigFolder() / "CaseTransfer.ini";
}

TransferServerSettings LoadTransferServerSettings()
{
    const fs::path file = TransferSettingsFile();
    TransferServerSettings settings;
    const int peers = platform::IniGetInt(file, kSettingsSection, "MaxPeers", 0);
    if (peers > 0 && peers <= 4096) settings.maxPeers = peers;
    settings.headerTimeoutMs = SettingMs(file, "HeaderTimeout", settings.headerTimeoutMs);
    settings.receiveTimeoutMs = SettingMs(file, "ReceiveTimeout", settings.receiveTimeoutMs);
    const int rate = platform::IniGetInt(file, kSettingsSection, "MinimumRate", 0);
    if (rate > 0) settings.minimumRate = rate;
    const fs::path folder = platform::IniGetString(file, kSettingsSection, "Folder", "");
    if (folder.empty())
        settings.folder = platform::DataFolder() / "Received";
    else
        settings.folder = folder.is_absolute() ? folder : platform::DataFolder() / folder;
    return settings;
}

void SetFreeSpaceProbe(FreeSpaceProbe probe)
{
    std::lock_guard lock(gProbeLock);
    gProbe = std::move(probe);
}

ReceiveStore::ReceiveStore(TransferServerSettings settings, std::function<platform::WindowPoster()> mainWindow)
    : settings_(std::move(settings)), mainWindow_(std::move(mainWindow))
{
}

bool ReceiveStore::Reserve(long long bytes)
{
    std::lock_guard lock(spaceLock_);
    const long long space = ProbeFreeSpace(settings_.folder);
    if (space < 0 || space - reserved_ < bytes) return false;
    reserved_ += bytes;
    return true;
}

void ReceiveStore::Release(long long bytes)
{
    std::lock_guard lock(spaceLock_);
    reserved_ -= bytes;
}

long long ReceiveStore::Reserved() const
{
    std::lock_guard lock(spaceLock_);
    return reserved_;
}

void ServeTransferConnection(int fd, ReceiveStore& store)
{
    std::vector<char> buffer;  // grows with what arrives, kept for the connection's next files
    for (;;) {
        CaseTransferHeader header;
        const auto deadline = Clock::now() + std::chrono::milliseconds(store.Settings().headerTimeoutMs);
        if (!ServerReadHeader(fd, header, deadline)) return;
        std::string folderName;
        if (header.Length < 0 || !TransferFolderName(header, folderName)) return;
        if (!ServerReceiveFile(fd, header, folderName, buffer, store)) return;
    }
}

struct TransferServer::Impl {
    std::function<platform::WindowPoster()> mainWindow;
    std::mutex startLock;  // Start and Stop
    int listenFd = -1;
    std::atomic<bool> stopping{false};
    std::unique_ptr<ReceiveStore> store;
    std::thread acceptThread;
    std::mutex peerLock;
    std::list<std::unique_ptr<ServerPeer>> peers;  // changed by the accept thread and by Stop

    void AcceptLoop();
    void ReapFinishedPeers();
    void PeerLoop(ServerPeer* peer);
};

TransferServer::TransferServer(std::function<platform::WindowPoster()> mainWindow) : d(std::make_unique<Impl>())
{
    d->mainWindow = std::move(mainWindow);
}

TransferServer::~TransferServer()
{
    Stop();
}

bool TransferServer::Start(uint16_t port, const TransferServerSettings& settings)
{
    std::lock_guard lock(d->startLock);
    if (d->listenFd != -1 || !platform::EnsureFolder(settings.folder)) return false;
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return false;
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.Get(), SOMAXCONN) != 0)
        return false;
    d->stopping = false;
    d->store = std::make_unique<ReceiveStore>(settings, d->mainWindow);
    d->listenFd = fd.Get();
    try {
        d->acceptThread = std::thread([this] { d->AcceptLoop(); });
    } catch (const std::system_error&) {
        d->listenFd = -1;
        return false;
    }
    fd.Release();
    return true;
}

void TransferServer::Stop()
{
    std::lock_guard lock(d->startLock);
    if (d->listenFd == -1) return;
    d->stopping = true;
    ::shutdown(d->listenFd, SHUT_RDWR);
    if (d->acceptThread.joinable()) d->acceptThread.join();
    ::close(d->listenFd);
    d->listenFd = -1;
    {
        std::lock_guard peerLock(d->peerLock);
        for (const auto& peer : d->peers) {
            if (peer->fd >= 0) ::shutdown(peer->fd, SHUT_RDWR);
        }
    }
    for (const auto& peer : d->peers)
        peer->thread.join();
    d->peers.clear();
    d->store.reset();
}

// The server's threads carry names of their own, which a thread list or a debugger shows.
constexpr const char* kAcceptThreadName = "transfer-accept";
constexpr const char* kPeerThreadName = "transfer-peer";

// Accepts every connection; one beyond the number of peers served at once is closed at once,
// before it can hold a thread or a byte of memory.
void TransferServer::Impl::AcceptLoop()
{
    ::pthread_setname_np(::pthread_self(), kAcceptThreadName);
    const std::size_t maxPeers = static_cast<std::size_t>(store->Settings().maxPeers);
    while (!stopping) {
        ReapFinishedPeers();
        pollfd p{listenFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kServerAcceptWaitMs);
        if (stopping) break;
        if (ready <= 0 || !(p.revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ReapFinishedPeers();
        std::lock_guard lock(peerLock);
        if (peers.size() >= maxPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<ServerPeer>();
        peer->fd = fd;
        ServerPeer* raw = peer.get();
        try {
            peer->thread = std::thread([this, raw] { PeerLoop(raw); });
        } catch (const std::system_error&) {
            ::close(fd);
            continue;
        }
        peers.push_back(std::move(peer));
    }
}

void TransferServer::Impl::ReapFinishedPeers()
{
    std::list<std::unique_ptr<ServerPeer>> finished;
    {
        std::lock_guard lock(peerLock);
        for (auto it = peers.begin(); it != peers.end();) {
            if ((*it)->done) {
                finished.push_back(std::move(*it));
                it = peers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& peer : finished)
        peer->thread.join();
}

void TransferServer::Impl::PeerLoop(ServerPeer* peer)
{
    ::pthread_setname_np(::pthread_self(), kPeerThreadName);
    const int fd = peer->fd;  // only this thread closes it, under the peer lock
    ServeTransferConnection(fd, *store);
    {
        std::lock_guard lock(peerLock);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        peer->fd = -1;
    }
    peer->done = true;
}

}  // namespace casetransfer
