// The receiving side of the case transfer: the input is everything a peer sends over one
// connection (headers and files), served as the server serves a connection. Whatever it is, the
// connection ends, only whole files stay (no temporary file is left) and nothing lands outside
// the data folder's identifier folders.
#include "FuzzSupport.h"

#include <TransferServer.h>

#include <platform/Folders.h>

#include <sys/socket.h>

#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path home = quenta::fuzz::ScratchRoot() / ("quenta-fuzz-transfer-" + std::to_string(::getpid()));
    static const bool homeSet = ::setenv("XDG_DATA_HOME", home.c_str(), 1) == 0;
    if (!homeSet)
        quenta::fuzz::Unreachable("the data folder cannot be set");
    const fs::path dataFolder = platform::DataFolder();

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        quenta::fuzz::Unreachable("no socket pair");
    std::thread peer([&] {
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(pair[1], data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(pair[1], SHUT_WR);
    });
    const std::atomic<bool> stopping{true};
    casetransfer::ServeTransferConnection(pair[0], [] { return platform::WindowPoster{}; }, stopping);
    ::shutdown(pair[0], SHUT_RDWR);
    peer.join();
    ::close(pair[0]);
    ::close(pair[1]);

    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && !name.empty() && name[0] == '.')
            quenta::fuzz::Unreachable("a temporary file was left behind");
        if (entry.path().parent_path() != dataFolder && entry.path().parent_path().parent_path() != dataFolder)
            quenta::fuzz::Unreachable("a file outside an identifier folder");
    }
    for (const auto& entry : fs::directory_iterator(dataFolder, error))
        fs::remove_all(entry.path(), error);
    return 0;
}
