// File-server synchronisation against a loopback HTTP peer: the request the file server gets, the
// comparison of its list with the case folder, unpacking through the stand-in long-term module,
// and the file digest against md5sum.
#include <WorkstationBackend/FileServerSync.h>

#include <WorkstationBackend/ItHolter.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>

#include "BackendTestSupport.h"

#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
using test::StandIn;
using test::TempFolder;

// An HTTP peer on 127.0.0.1 that answers every request with one body and keeps what it got.
class FileListPeer {
public:
    // The constructor's steps depend on their order: the socket must listen and its port must be
    // known before the thread starts, because Serve() uses fd_ at once and the tests read Port()
    // as soon as the object exists.
    explicit FileListPeer(std::string reply) : reply_(std::move(reply))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port stays zero, so bind lets the kernel pick a free port and getsockname writes the
        // chosen one back into address. Several peers can therefore exist in one run without
        // clashing over a fixed number.
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FileListPeer()
    {
        // The order matters: raise the flag, join, then close. Closing fd_ first would leave
        // Serve() polling a descriptor that is gone, and destroying a thread that is still
        // joinable terminates the process.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    uint16_t Port() const { return port_; }
    // Returns a copy made under the lock, since the serving thread may append while a test is
    // reading.
    std::vector<std::string> Requests() const
    {
        std::lock_guard guard(lock_);
        return requests_;
    }

private:
    // Runs on thread_ and takes one connection at a time: read a request, record it, answer,
    // close. Recording comes before sending, so a client that has its reply can rely on finding
    // its request in Requests().
    void Serve()
    {
        // Bounded: the peer stops with its test.
        while (!stop_) {
            // The 50 ms limit lets the loop look at stop_ again when nobody connects; a blocking
            // accept would hang the join in the destructor.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            // A request may arrive in pieces, so reading goes on until it is complete. Silent
            // waits count as rounds too, so a client that sends nothing is dropped after about 10
            // seconds (200 times 50 ms).
            for (int rounds = 0; rounds < 200; ++rounds) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
                const auto head = request.find("\r\n\r\n");
                if (head == std::string::npos)
                    continue;
                // The header name is 15 characters long, colon included, so at + 15 is where the
                // value starts; stoul skips the blank before it and stops at the line end. Without
                // the header the body counts as empty.
                const auto at = request.find("Content-Length:");
                const std::size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 15));
                // The head ends with four bytes of CR LF CR LF. With head at 100 and a one-byte
                // body, the request is complete at 105 bytes.
                if (request.size() >= head + 4 + body)
                    break;
            }
            {
                std::lock_guard guard(lock_);
                requests_.push_back(request);
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                       std::to_string(reply_.size()) + "\r\nConnection: close\r\n\r\n" + reply_;
            // MSG_NOSIGNAL turns a write to a client that has already closed into an error return;
            // otherwise SIGPIPE would end the whole test process.
            [[maybe_unused]] ssize_t sent = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string reply_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
};

// Takes the first 32 characters of the tool's output line, which are the hex digest; the file name
// follows them. Gives an empty string when the command cannot be started or prints nothing.
std::string Md5sum(const fs::path& file)
{
    // The quotes keep a path with a blank in it, such as "Holter File", as one shell argument.
    const std::string command = "md5sum '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    return read ? std::string(line, 32) : std::string();
}

// The bridge's requests: none are made here but the rights at binding.
class NoRequests final : public IHolterRequests {
public:
    int GetResult(const std::u16string&, tagECGResult&) override { return 1; }
    int ModifyDeviceSet(const std::u16string&, const tagDeviceSet&) override { return 1; }
    int SaveFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    bool RefusesUpload(int) override { return false; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult&, uint32_t) override { return 1; }
    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        return {};
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return 1; }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult&) override { return 1; }
    int GetPermissionsList(int, std::vector<int>&) override { return 0; }
    void ShowResult(int) override {}
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return 1; }
    int GetFile(int, int, int, const std::u16string&, std::u16string&) override { return 1; }
};

// Changes the process-wide login object, so the setting outlasts the peer. Each new peer has its
// own port and needs this call before the next synchronisation.
void PointAtPeer(const FileListPeer& peer)
{
    CLoginUser& login = CLoginUser::GetInstance();
    std::memset(login.m_fileServerHost, 0, sizeof login.m_fileServerHost);
    std::strcpy(login.m_fileServerHost, "127.0.0.1");
    login.m_fileServerPort = peer.Port();
}

std::u16string SyncU(const fs::path& path)
{
    return platform::Utf8ToUtf16(path.string());
}

TEST(FileDigest, EqualsMd5sum)
{
    TempFolder folder;
    std::string large(100000, '\0');
    // A fixed pattern, the same on every run: index 1 gives 7919 >> 3 = 989, whose low byte is
    // 0xDD. The size is no multiple of MD5's 64-byte block, so 32 bytes are left for the last one.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919u) >> 3);
    const std::vector<std::pair<const char*, std::string>> files = {{"empty", ""}, {"abc", "abc"}, {"large", large}};
    for (const auto& [name, bytes] : files) {
        const fs::path file = folder.Path() / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before either digest reads them.
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_EQ(GetFileDigest(file), Md5sum(file)) << name;
    }
    // A fixed value beside the comparison: if both functions returned an empty string, the loop
    // above would still pass, but this line would not.
    EXPECT_EQ(GetFileDigest(folder.Path() / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GetFileDigest(folder.Path() / "missing"), "");
}

TEST(FileServerSync, ComparesTheServerListWithTheCaseFolder)
{
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
    TempFolder folder;
    const fs::path caseFolder = folder.Path() / "Holter File" / "APP1";
    fs::create_directories(caseFolder);
    const fs::path card = caseFolder / "APP1.SD.zip";
    const fs::path results = caseFolder / "APP1.DATRst.zip";
    const fs::path changed = caseFolder / "APP1.Pac.zip";
    std::ofstream(card, std::ios::binary) << "card image archive";
    std::ofstream(results, std::ios::binary) << "results archive";
    std::ofstream(changed, std::ios::binary) << "an older pacing archive";
    // The first two digests are computed from the files just written, so they match; the third
    // differs from the file's content, and the fourth names a file that does not exist locally.
    const std::string list = R"({"fileList":[)"
                             R"({"filename":"APP1.SD.zip","url":"http://files/1","md5":")" + Md5sum(card) + R"("},)"
                             R"({"filename":"APP1.DATRst.zip","url":"http://files/2","md5":")" + Md5sum(results) + R"("},)"
                             R"({"filename":"APP1.Pac.zip","url":"http://files/3","md5":"00000000000000000000000000000000"},)"
                             R"({"filename":"APP1.Evt","url":"http://files/4","md5":"11111111111111111111111111111111"}]})";
    FileListPeer peer(list);
    PointAtPeer(peer);

    NoRequests requests;
    CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
    ASSERT_NE(bridge.Module(), nullptr);
    bridge.SetWorkFolder(folder.Path());
    StandIn().unpacked.clear();
    StandIn().unpackedAlready = false;

    ECGCheckListEx row{};
    // row is zero-initialised, so the four copied characters stay terminated.
    std::copy_n(u"APP1", 4, row.ApplicationId);
    std::vector<tagFileInfo> local;
    for (const fs::path& file : {card, results, changed})
        local.push_back(tagFileInfo{-1, u"", 0, u"", u"", SyncU(file)});
    std::vector<tagFileInfo> downloads;
    EXPECT_EQ(SyncFileServer(row, 12, 34, local, downloads, &bridge), kSyncFetch);

    // The request: a POST of one zero byte with the three identity headers.
    const auto seen = peer.Requests();
    // An ASSERT, because seen[0] below needs an element.
    ASSERT_EQ(seen.size(), 1u);
    const std::string& request = seen[0];
    EXPECT_EQ(request.rfind("POST /ecg/fileListServlet HTTP/1.1\r\n", 0), 0u) << request;
    // The line breaks on both sides pin the whole header line, so a value such as 123 would not
    // pass for 12.
    EXPECT_NE(request.find("\r\nORGID:12\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nDCTID:34\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nPATID:APP1\r\n"), std::string::npos) << request;
    // Built by count, since a "\0" literal would convert to an empty string.
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), std::string(1, '\0'));

    // The changed archive and the missing file are fetched; the changed one to its own path.
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].filename, u"APP1.Pac.zip");
    EXPECT_EQ(downloads[0].LocalPath, SyncU(changed));
    EXPECT_EQ(downloads[0].url, u"http://files/3");
    EXPECT_EQ(downloads[1].filename, u"APP1.Evt");
    EXPECT_EQ(downloads[1].md5, u"11111111111111111111111111111111");
    // Only the card image was unpacked: the results archive is left alone.
    EXPECT_EQ(StandIn().unpacked, std::vector<std::u16string>{SyncU(card) + u"|" + SyncU(caseFolder / "APP1.SD")});
    StandIn() = StandInHolterState{};
}

TEST(FileServerSync, MatchingAndMissingGiveOneDownloadAndAnEmptyListGivesOne)
{
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr);
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    TempFolder folder;
    const fs::path present = folder.Path() / "APP2.DAT.zip";
    std::ofstream(present, std::ios::binary) << "recording";
    const std::vector<tagFileInfo> local{tagFileInfo{-1, u"", 0, u"", u"", SyncU(present)}};
    ECGCheckListEx row{};
    std::copy_n(u"APP2", 4, row.ApplicationId);
    NoRequests requests;
    CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
    StandIn().unpackedAlready = true;  // nothing to unpack

    struct Case {
        const char* what;
        std::string list;
        int result;
        std::size_t downloads;
    };
    // The last three cases all expect no downloads; the result code alone separates a list that is
    // fully matched from one that is empty or unreadable.
    const Case cases[] = {
        {"one matching, one missing",
         R"({"fileList":[{"filename":"APP2.DAT.zip","url":"u1","md5":")" + Md5sum(present) +
             R"("},{"filename":"APP2.Evt","url":"u2","md5":"ab"}]})",
         kSyncFetch, 1},
        {"all present", R"({"fileList":[{"filename":"APP2.DAT.zip","url":"u1","md5":")" + Md5sum(present) + R"("}]})",
         kSyncNothingToFetch, 0},
        {"empty list", R"({"fileList":[]})", kSyncNoList, 0},
        {"no list at all", "not json", kSyncNoList, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own peer, which is stopped and joined at the end of the iteration.
        FileListPeer peer(c.list);
        PointAtPeer(peer);
        std::vector<tagFileInfo> downloads;
        EXPECT_EQ(SyncFileServer(row, 1, 2, local, downloads, &bridge), c.result);
        EXPECT_EQ(downloads.size(), c.downloads);
    }

    // Through the session's request kind as well, whatever the online flag.
    FileListPeer peer(R"({"fileList":[]})");
    PointAtPeer(peer);
    CItSession session;
    // With the flag at zero the request must still go out, which the count of one below confirms.
    session.m_online = 0;
    std::vector<tagFileInfo> downloads;
    EXPECT_EQ(session.SyncFileServer(row, 1, 2, local, downloads), kSyncNoList);
    EXPECT_EQ(peer.Requests().size(), 1u);
    StandIn() = StandInHolterState{};
}

}  // namespace
}  // namespace workstation
