// Each peer connection carries any number of files, each a 40-byte header and the file's bytes.
// The header is gathered whole across receives; a file is written to a private temporary name
// beside its target and linked to its final name only when every byte has arrived, so a transfer
// that breaks off leaves nothing under a final name and a second file of the same name never
// replaces the first.
#include "TransferServer.h"

#include "TransferSocket.h"

#include <VelmoraSocket/VelmoraSocketDemo.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

constexpr std::size_t kServerChunkBytes = 2097152;
constexpr int kServerAcceptWaitMs = 1001;
constexpr int kServerReceiveWaitMs = 10000;
constexpr std::size_t kServerMaxPathUnits = 259;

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

// Fills `size` bytes from the socket, each receive after a wait of at most 10 s.
bool ServerReceiveExactly(int fd, char* to, std::size_t size)
{
    while (size > 0) {
        std::size_t got = 0;
        if (ReceiveSome(fd, to, size, kServerReceiveWaitMs, got) != ReceiveResult::kData) return false;
        to += got;
        size -= got;
    }
    return true;
}

// Links the finished temporary file to the first free name of base, base_2, base_3, ...; the
// chosen path goes to `stored`. Never replaces an existing file.
bool ServerPublish(const std::filesystem::path& temporary, const std::filesystem::path& folder, const std::string& base,
                   std::filesystem::path& stored)
{
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path target = folder / (n == 1 ? base : base + "_" + std::to_string(n));
        bool ok = false;
        if (platform::Utf8ToUtf16(target.string(), &ok).size() > kServerMaxPathUnits || !ok) return false;
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            stored = target;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Gathers the 40 header bytes over as many receives as they take; a peer may pause between
// files for as long as it likes (the wait repeats in 10 s steps until the server stops).
bool ServerReadHeader(int fd, CaseTransferHeader& header, const std::atomic<bool>& stopping)
{
    char bytes[sizeof(CaseTransferHeader)];
    std::size_t have = 0;
    while (have < sizeof bytes) {
        std::size_t got = 0;
        const ReceiveResult result = ReceiveSome(fd, bytes + have, sizeof bytes - have, kServerReceiveWaitMs, got);
        if (result == ReceiveResult::kTimeout && !stopping) continue;
        if (result != ReceiveResult::kData) return false;
        have += got;
    }
    std::memcpy(&header, bytes, sizeof header);
    return true;
}

void ServerPostReceived(const std::filesystem::path& stored, const CaseTransferHeader& header,
                        const std::function<platform::WindowPoster()>& mainWindow)
{
    const platform::WindowPoster post = mainWindow ? mainWindow() : platform::WindowPoster{};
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

bool ServerReceiveFile(int fd, const CaseTransferHeader& header, const std::string& folderName,
                       std::vector<char>& buffer, const std::function<platform::WindowPoster()>& mainWindow)
{
    const std::filesystem::path folder = platform::DataFolder() / folderName;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return false;
    const long long space = platform::FreeSpace(folder);
    if (space >= 0 && space < header.Length) return false;

    const std::string base = ServerTimeStamp() + std::to_string(header.Kind);
    std::string pattern = (folder / ("." + base + ".XXXXXX")).string();
    UniqueFd file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.Valid()) return false;
    const std::filesystem::path temporary = pattern;
    bool whole = true;
    std::size_t remaining = static_cast<std::size_t>(header.Length);
    if (remaining > 0 && buffer.empty()) buffer.resize(kServerChunkBytes);
    while (whole && remaining > 0) {
        const std::size_t chunk = std::min(remaining, kServerChunkBytes);
        whole = ServerReceiveExactly(fd, buffer.data(), chunk) && platform::WriteAll(file.Get(), buffer.data(), chunk);
        remaining -= chunk;
    }
    whole = ::close(file.Release()) == 0 && whole;
    std::filesystem::path stored;
    whole = whole && ServerPublish(temporary, folder, base, stored);
    ::unlink(temporary.c_str());
    if (whole) ServerPostReceived(stored, header, mainWindow);
    return whole;
}

}  // namespace

void ServeTransferConnection(int fd, const std::function<platform::WindowPoster()>& mainWindow,
                             const std::atomic<bool>& stopping)
{
    std::vector<char> buffer;
    for (;;) {
        CaseTransferHeader header;
        if (!ServerReadHeader(fd, header, stopping)) return;
        std::string folderName;
        if (header.Length < 0 || !TransferFolderName(header, folderName)) return;
        if (!ServerReceiveFile(fd, header, folderName, buffer, mainWindow)) return;
    }
}

struct TransferServer::Impl {
    std::function<platform::WindowPoster()> mainWindow;
    std::mutex startLock;  // Start and Stop
    int listenFd = -1;
    std::atomic<bool> stopping{false};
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

bool TransferServer::Start(uint16_t port)
{
    std::lock_guard lock(d->startLock);
    if (d->listenFd != -1) return false;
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
}

// The server's threads carry names of their own, which a thread list or a debugger shows.
constexpr const char* kAcceptThreadName = "transfer-accept";
constexpr const char* kPeerThreadName = "transfer-peer";

void TransferServer::Impl::AcceptLoop()
{
    ::pthread_setname_np(::pthread_self(), kAcceptThreadName);
    while (!stopping) {
        ReapFinishedPeers();
        pollfd p{listenFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kServerAcceptWaitMs);
        if (stopping) break;
        if (ready <= 0 || !(p.revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto peer = std::make_unique<ServerPeer>();
        peer->fd = fd;
        ServerPeer* raw = peer.get();
        std::lock_guard lock(peerLock);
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
    ServeTransferConnection(fd, mainWindow, stopping);
    {
        std::lock_guard lock(peerLock);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        peer->fd = -1;
    }
    peer->done = true;
}

}  // namespace casetransfer
