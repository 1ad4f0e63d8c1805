// The HTTP server-communication client: file-list parsing, gzip file operations, the test
// download against a loopback HTTP server, and the operations that do nothing.
#include <IServerCommunication.h>
#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests the HTTP client through its public interface, loaded at run time from the EcgWebLink
// library by its "CreateInstance" export. The fixture gives each test its own client and its own
// temporary folder, and stops a test in SetUp when no client could be made. Return codes follow
// one convention throughout: 0 for success, 1 for refused input. The download test plays both
// sides, writing the client's ini file and answering its request from a server thread in this
// process.
struct WebLink {
    platform::Library library{"EcgWebLink"};
    IServerCommunication* client = nullptr;
    WebLink() {
        auto factory = library.Function<CreateServerCommunicationFn>("CreateInstance");
        if (factory) client = factory();
    }
    ~WebLink() {
        // A destructor's body runs before the members are destroyed, so the client is released
        // while the library object that supplied its code still exists.
        if (client) client->Release();
    }
};

class WebLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(link.client, nullptr) << link.library.LastError();
        // Process id plus test name keeps the folders of different tests, and of test processes
        // running side by side, apart.
        folder = fs::temp_directory_path() / ("weblink-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    // The framework calls this after a fatal assertion too, so a failed test also loses its
    // folder.
    void TearDown() override { fs::remove_all(folder); }
    std::string PathOf(const char* name) const { return (folder / name).string(); }
    void WriteFile(const char* name, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the next step opens it. An existing file is truncated.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        // A file that is missing or empty comes back as an empty string, not as an error.
        s << in.rdbuf();
        return s.str();
    }
    WebLink link;
    fs::path folder;
};

TEST_F(WebLinkTest, FileListAppendsOneRecordPerEntry) {
    std::vector<tagFileInfo> files(1);
    // This record is there before the call: 1 kept + 3 parsed = 4 shows that the client appends
    // and does not clear the vector.
    files[0].filename = u"kept";
    const char* json =
        R"({"fileList":[{"filename":"a.ecg","url":"http://h/a","md5":"x"},)"
        R"({"filename":"b","url":"u"},{"filename":"c","url":"v","md5":"y"}]})";
    ASSERT_EQ(link.client->GetFileListFromFileServer(json, files), 0);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].filename, u"kept");
    EXPECT_EQ(files[1].filename, u"a.ecg");
    EXPECT_EQ(files[1].url, u"http://h/a");
    EXPECT_EQ(files[1].md5, u"x");
    // Entry "b" carries no md5, so its text stays empty. ItemId -1 and FileKind 0 are what a
    // record holds when the JSON names neither.
    EXPECT_EQ(files[2].md5, u"");
    EXPECT_EQ(files[2].ItemId, -1);
    EXPECT_EQ(files[2].FileKind, 0);
    EXPECT_EQ(files[3].md5, u"y");
}

TEST_F(WebLinkTest, FileListOfOtherShapesNeverThrows) {
    struct Case {
        const char* text;
        int result;
        size_t added;
    };
    // Only text that is not JSON gives 1. Valid JSON without a usable list gives 0 and adds
    // nothing, while each element of a list adds a record even when it is a number or null.
    const Case cases[] = {
        {"not json", 1, 0},
        {"[1]", 0, 0},
        {R"({"fileList":5})", 0, 0},
        {R"({"other":[]})", 0, 0},
        {R"({"fileList":[]})", 0, 0},
        {R"({"fileList":[{"filename":{}}, 7, null]})", 0, 3},
        {R"({"fileList":[{"filename":12,"url":["x"],"md5":null}]})", 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<tagFileInfo> files(2);
        EXPECT_EQ(link.client->GetFileListFromFileServer(c.text, files), c.result) << c.text;
        // Fatal, since the loop below relies on the size. For the list of three odd elements it is
        // 2 + 3 = 5.
        ASSERT_EQ(files.size(), 2 + c.added) << c.text;
        // A filename of the wrong type, such as {} or 12, is left empty and not converted to text.
        for (size_t i = 2; i < files.size(); ++i) EXPECT_EQ(files[i].filename, u"") << c.text;
    }
    std::vector<tagFileInfo> files;
    EXPECT_EQ(link.client->GetFileListFromFileServer(nullptr, files), 1);
}

TEST_F(WebLinkTest, GzipFilesAreStandardAndTheLengthChecksHold) {
    std::string raw;
    // The fixed seed makes every run compress the same bytes.
    std::mt19937 random(5);
    // Each seventh byte, starting with byte 0, is random and the rest follow the alphabet (i = 1
    // gives 'B'), so the data mixes parts that compress well with parts that do not.
    for (int i = 0; i < 200000; ++i) raw.push_back(static_cast<char>(i % 7 == 0 ? random() : 'A' + i % 26));
    WriteFile("raw.bin", raw);
    // One byte less and one byte more than the 200000 of the source, the smallest differences a
    // length check can meet.
    WriteFile("shorter.bin", raw.substr(0, raw.size() - 1));
    WriteFile("longer.bin", raw + "!");
    WriteFile("empty.bin", "");
    // The target path comes first and the source second, here and in UnCompress.
    ASSERT_EQ(link.client->Compress(PathOf("raw.gz").c_str(), PathOf("raw.bin").c_str()), 0);
    // Outside readers accept the file and inflate it to the source bytes.
    EXPECT_EQ(std::system(("gzip -t '" + PathOf("raw.gz") + "'").c_str()), 0);
    // A pipeline's exit status is that of its last command, so 0 means that cmp found the inflated
    // bytes equal to the source.
    EXPECT_EQ(std::system(("zcat '" + PathOf("raw.gz") + "' | cmp -s - '" + PathOf("raw.bin") + "'").c_str()), 0);

    ASSERT_EQ(link.client->UnCompress(PathOf("back.bin").c_str(), PathOf("raw.gz").c_str()), 0);
    EXPECT_EQ(ReadFile(PathOf("back.bin")), raw);

    const std::string gz = PathOf("raw.gz");
    EXPECT_EQ(link.client->IsUnCompressFileCorrect(gz.c_str(), PathOf("raw.bin").c_str()), 0);
    // 199999 bytes against the 200000 that were compressed: a single missing byte is enough for a
    // refusal.
    EXPECT_EQ(link.client->IsUnCompressFileCorrect(gz.c_str(), PathOf("shorter.bin").c_str()), 1);
    EXPECT_EQ(link.client->IsCompressFileCorrect(gz.c_str(), PathOf("raw.bin").c_str()), 0);
    EXPECT_EQ(link.client->IsCompressFileCorrect(gz.c_str(), PathOf("longer.bin").c_str()), 1);
    EXPECT_EQ(link.client->IsCompressFileCorrect(gz.c_str(), PathOf("empty.bin").c_str()), 1);
    // A file that cannot be opened gives 1, the same result as a wrong length.
    EXPECT_EQ(link.client->IsUnCompressFileCorrect(gz.c_str(), PathOf("missing.bin").c_str()), 1);
    EXPECT_EQ(link.client->Compress(PathOf("x.gz").c_str(), PathOf("missing.bin").c_str()), 1);
}

TEST_F(WebLinkTest, ServerOperationsDoNothingAndReportSuccess) {
    tagUserInfo user;
    // A recognisable value set beforehand shows that the call leaves the caller's record alone;
    // size and permissions below serve the same purpose.
    user.UserId = 77;
    EXPECT_EQ(link.client->ValidateUser(u"doctor", u"secret", user), 0);
    EXPECT_EQ(user.UserId, 77);
    EXPECT_EQ(link.client->PrintReport(u"A1"), 0);
    EXPECT_FALSE(link.client->HasPermission(1, 2));
    EXPECT_EQ(link.client->AddCheck(tagECGCheckList{}, tagECGPatient{}, tagDeviceSet{}, 0), u"");
    EXPECT_EQ(link.client->GetVersionNumber(), u"");
    uint64_t size = 99;
    EXPECT_EQ(link.client->TSGetFile(1, &size), nullptr);
    EXPECT_EQ(size, 99u);
    std::vector<int> permissions{5};
    EXPECT_EQ(link.client->GetPermissionsList(1, permissions), 0);
    EXPECT_EQ(permissions.size(), 1u);
    // Passes when it returns without crashing; there is no result to compare.
    link.client->FreeMemory(nullptr);
}

// Serves one HTTP GET with a fixed body on 127.0.0.1 and remembers the request line.
struct OneShotHttpServer {
    int listener = -1;
    int port = 0;
    std::string body;
    std::string requestLine;
    std::thread thread;
    explicit OneShotHttpServer(std::string content) : body(std::move(content)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, so the system picks a free one, and getsockname
        // then reads which.
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Listening starts before the constructor returns, so a client that connects before the
        // thread reaches accept waits in the queue and is not refused.
        listen(listener, 1);
        // The thread works on this object's members through `this`, so the object must stay in
        // place until the destructor has joined it.
        thread = std::thread([this] {
            int fd = accept(listener, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buffer[1024];
            // The request may arrive in several pieces; the blank line ends the headers, and a GET
            // has no body to wait for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // Stored before the reply is sent, because the test reads it after GetFile returns,
            // while the thread has not yet been joined.
            requestLine = request.substr(0, request.find("\r\n"));
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            // With MSG_NOSIGNAL a client that has already hung up causes an error return here, not
            // a SIGPIPE that would end the test process.
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(fd);
        });
    }
    ~OneShotHttpServer() {
        // On Linux this wakes a thread still blocked in accept, which then gets an error and
        // returns; without it the join would hang when no client ever connected.
        shutdown(listener, SHUT_RDWR);
        close(listener);
        if (thread.joinable()) thread.join();
    }
};

TEST_F(WebLinkTest, GetFileRunsTheConfiguredTestDownloadAndReturnsNull) {
    const std::string content(100000, 'E');
    // Created before the ini file is written, because the port is known only once the server is
    // bound.
    OneShotHttpServer server(content);
    const fs::path ini = platform::DataFolder() / "EcgWebLink.ini";
    ASSERT_TRUE(platform::IniWriteString(ini, "TestDownload", "Address", std::string_view("127.0.0.1")));
    ASSERT_TRUE(platform::IniWriteString(ini, "TestDownload", "Port", std::to_string(server.port)));
    ASSERT_TRUE(platform::IniWriteString(ini, "TestDownload", "File", std::string_view("test.dat")));
    ASSERT_TRUE(platform::IniWriteString(ini, "TestDownload", "Target", PathOf("test.dat")));
    // The target already exists, so the comparison below also shows that a download replaces old
    // content.
    WriteFile("test.dat", "old content");
    uint64_t size = 5;
    // Null and an untouched size are expected even though the download succeeds; its effect shows
    // in the target file alone.
    EXPECT_EQ(link.client->GetFile(1, &size), nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(server.requestLine, "GET /test.dat HTTP/1.1");
    EXPECT_EQ(ReadFile(PathOf("test.dat")), content);
    // The ini file lies in the data folder, not in the test's own, so TearDown does not remove it.
    fs::remove(ini);
}

}  // namespace
