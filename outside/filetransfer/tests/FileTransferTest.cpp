// Background downloads against a loopback HTTP file server.
#include <FileTransfer/FileTransfer.h>

#include <LoopbackFileServer.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drives the AspCreateDownFile and AspDown* calls with integer handles: create, start, wait, read
// the state, close. Downloads come from a LoopbackFileServer and land in a Folder, a fresh
// temporary directory removed with all its contents when the test's scope ends. The first test
// compares delivered bytes and error codes, the second feeds arguments and handles that must be
// refused, and the third closes a transfer that is still running.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "transfer-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        path = pattern;
    }
    ~Folder() { fs::remove_all(path); }
};

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FileTransfer, DownloadsInTheBackgroundAndFailsWithoutLeavingAFile)
{
    quenta::testing::LoopbackFileServer server;
    std::string large(300000, '\0');
    // The bytes vary with their position, so a block that is lost, repeated or moved changes the
    // comparison; index 1, for example, gives a low byte of 187.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 13);
    server.Put("/files/a.DAT", large);
    server.Put("/files/empty.Evt", "");
    Folder folder;

    struct Case {
        const char* what;
        std::string path;
        int state;
        const std::string* bytes;
    };
    const std::string nothing;
    // A null bytes pointer marks the case that must fail; the empty file points at an empty string
    // instead, so it still has to exist after the download.
    const Case cases[] = {
        {"a large file", "/files/a.DAT", ASP_DOWN_DONE, &large},
        {"an empty file", "/files/empty.Evt", ASP_DOWN_DONE, &nothing},
        {"a missing file (404)", "/files/missing", ASP_DOWN_FAILED, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path local = folder.path / ("file" + std::to_string(n++));
        int error = -1;
        const int handle = AspCreateDownFile(server.Url(c.path).c_str(), local.c_str(), &error);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(error, ASP_ERR_NONE);
        // A created transfer already reports running before AspDownStart, so this state alone does
        // not show that it was started.
        EXPECT_EQ(AspDownState(handle, nullptr), ASP_DOWN_RUNNING);
        ASSERT_EQ(AspDownStart(handle, &error), 0);
        EXPECT_EQ(AspDownStart(handle, &error), -1) << "a transfer starts once";
        EXPECT_EQ(error, ASP_ERR_HANDLE);
        EXPECT_EQ(AspDownWait(handle, -1), c.state);
        if (c.bytes) {
            EXPECT_EQ(ReadAll(local), *c.bytes);
            struct stat info {};
            ASSERT_EQ(::stat(local.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0111, 0u) << "never executable";
        } else {
            EXPECT_FALSE(fs::exists(local));
            // The wait yields a state; the reason for a failure is fetched separately through the
            // error argument of AspDownState.
            AspDownState(handle, &error);
            EXPECT_EQ(error, ASP_ERR_NETWORK);
        }
        AspDownClose(handle);
        EXPECT_EQ(AspDownState(handle, nullptr), ASP_DOWN_UNKNOWN);
    }
}

TEST(FileTransfer, RefusesOtherProtocolsAndUnknownHandles)
{
    Folder folder;
    const std::string target = (folder.path / "x").string();
    // Two foreign schemes, an empty string and an http address without a host must each give
    // handle 0 and the argument error.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://"}) {
        int error = 0;
        EXPECT_EQ(AspCreateDownFile(url, target.c_str(), &error), 0) << url;
        EXPECT_EQ(error, ASP_ERR_ARGUMENT) << url;
    }
    EXPECT_EQ(AspCreateDownFile(nullptr, target.c_str(), nullptr), 0);
    EXPECT_EQ(AspCreateDownFile("http://127.0.0.1/", "", nullptr), 0);
    int error = 0;
    EXPECT_EQ(AspDownStart(987654, &error), -1);
    EXPECT_EQ(error, ASP_ERR_HANDLE);
    EXPECT_EQ(AspDownWait(987654, 0), ASP_DOWN_UNKNOWN);
    AspDownClose(987654);
}

TEST(FileTransfer, ClosingARunningTransferStopsItAndRemovesItsFile)
{
    quenta::testing::LoopbackFileServer server;
    server.Put("/slow", "data");
    server.Hold("/slow");
    Folder folder;
    const fs::path local = folder.path / "slow";
    const int handle = AspCreateDownFile(server.Url("/slow").c_str(), local.c_str(), nullptr);
    ASSERT_EQ(AspDownStart(handle, nullptr), 0);
    EXPECT_EQ(AspDownWait(handle, 100), ASP_DOWN_RUNNING);
    AspDownClose(handle);
    // Checked before the server's Release call, so the file has to be gone as soon as the close
    // returns.
    EXPECT_FALSE(fs::exists(local));
    server.Release();
}

}  // namespace
