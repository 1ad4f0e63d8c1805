// The receiving side of the case transfer: the input is everything a peer sends over one
// connection (headers and files), served as the server serves a connection. Whatever it is, the
// connection ends, only whole files stay (no temporary file is left), nothing lands outside the
// received folder's identifier folders, no empty identifier folder is left and every free-space
// reservation is given back.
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
    static casetransfer::ReceiveStore store(casetransfer::LoadTransferServerSettings(), [] { return platform::WindowPoster{}; });
    const fs::path received = store.Settings().folder;
    static const bool folderMade = platform::EnsureFolder(received);
    if (!folderMade)
        quenta::fuzz::Unreachable("the received folder cannot be made");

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
    casetransfer::ServeTransferConnection(pair[0], store);
    ::shutdown(pair[0], SHUT_RDWR);
    peer.join();
    ::close(pair[0]);
    ::close(pair[1]);

    std::error_code error;
    if (store.Reserved() != 0)
        __builtin_trap();  // a reservation was not given back
    for (const auto& entry : fs::recursive_directory_iterator(platform::DataFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && !name.empty() && name[0] == '.')
            __builtin_trap();  // a temporary file was left behind
        if (entry.is_regular_file(error) && entry.path().parent_path().parent_path() != received)
            __builtin_trap();  // a file outside an identifier folder of the received folder
        if (entry.is_directory(error) && entry.path().parent_path() == received && fs::is_empty(entry.path(), error))
            __builtin_trap();  // an identifier folder left empty
    }
    for (const auto& entry : fs::directory_iterator(received, error))
        fs::remove_all(entry.path(), error);
    return 0;
}
