// The receiving side of the case transfer: listens on a TCP port, serves every peer on a thread
// of its own and stores each file a peer sends under the data folder, then posts 1338.
#pragma once

#include <platform/WindowPoster.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace casetransfer {

// Serves one peer connection on `fd` until it closes, fails or sends something refused: reads
// headers and files, stores each whole file under the data folder and posts 1338. Leaves `fd`
// open. `stopping` ends the wait for a next header.
void ServeTransferConnection(int fd, const std::function<platform::WindowPoster()>& mainWindow,
                             const std::atomic<bool>& stopping);

class TransferServer {
public:
    // `mainWindow` gives the window for 1338 at the moment a file is stored (empty: none).
    explicit TransferServer(std::function<platform::WindowPoster()> mainWindow);
    ~TransferServer();

    // False when already listening or the port cannot be opened.
    bool Start(uint16_t port);
    // Ends the listening socket and every peer connection and joins all threads.
    void Stop();

    TransferServer(const TransferServer&) = delete;
    TransferServer& operator=(const TransferServer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace casetransfer
