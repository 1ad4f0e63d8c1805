// The receiving side of the case transfer: listens on a TCP port, serves each peer on a thread
// of its own and stores each file a peer sends in the received folder, then posts 1338.
//
// The listener takes connections from anyone, so everything a peer can make it hold is bounded:
// the number of peers served at once (the others are closed at once), the time a header may take
// and the rate a file must arrive at, the memory per peer (it grows with the bytes that actually
// arrived, never with the length a header announces) and the disk (every running transfer holds
// a reservation of the bytes it still has to write, and a header that does not fit the free space
// left beside them is refused). Received files go into a folder of their own, never beside the
// case database, the settings or the logs.
#pragma once

#include <VelmoraSocket/CaseTransferHeader.h>
#include <VelmoraSocket/VelmoraSocketExport.h>

#include <platform/WindowPoster.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace casetransfer {

// The server's settings: CaseTransfer.ini of the configuration folder, section [Server].
struct TransferServerSettings {
    int maxPeers = 16;             // "MaxPeers": peers served at once
    int headerTimeoutMs = 30000;   // "HeaderTimeout" (s): a whole header, from the connection or the previous file
    int receiveTimeoutMs = 10000;  // "ReceiveTimeout" (s): the longest wait for a byte within a file
    long long minimumRate = 1024;  // "MinimumRate" (bytes/s): a file's average from its header, after ReceiveTimeout
    std::filesystem::path folder;  // "Folder": the received folder (default <data folder>/Received)
};

// The settings file and the settings it holds (defaults for missing or unusable values: counts
// and times of 0 or less; a relative folder lies under the data folder).
std::filesystem::path TransferSettingsFile();
TransferServerSettings LoadTransferServerSettings();

// Free bytes of the file system holding a folder (-1 when unknown). Tests replace the probe to
// announce more than a test machine's disk holds; an empty function restores the real one.
using FreeSpaceProbe = std::function<long long(const std::filesystem::path& folder)>;
VELMORASOCKET_EXPORT void SetFreeSpaceProbe(FreeSpaceProbe probe);

// What the connections of one server share: the settings, the window for 1338, the free-space
// reservations of the running transfers and the lock under which identifier folders are made
// and removed again.
class ReceiveStore {
public:
    ReceiveStore(TransferServerSettings settings, std::function<platform::WindowPoster()> mainWindow);

    const TransferServerSettings& Settings() const { return settings_; }
    platform::WindowPoster MainWindow() const { return mainWindow_ ? mainWindow_() : platform::WindowPoster{}; }

    // Reserves `bytes` when the free space of the received folder's file system, less what the
    // running transfers still have to write, holds them. False (nothing reserved) otherwise.
    bool Reserve(long long bytes);
    // Gives back bytes written or no longer needed.
    void Release(long long bytes);
    long long Reserved() const;

    std::mutex& FolderLock() { return folderLock_; }

private:
    TransferServerSettings settings_;
    std::function<platform::WindowPoster()> mainWindow_;
    mutable std::mutex spaceLock_;
    long long reserved_ = 0;
    std::mutex folderLock_;
};

// Serves one peer connection on `fd` until it closes, fails, misses a deadline or sends something
// refused: reads headers and files, stores each whole file in the received folder and posts 1338.
// Leaves `fd` open.
void ServeTransferConnection(int fd, ReceiveStore& store);

class TransferServer {
public:
    // `mainWindow` gives the window for 1338 at the moment a file is stored (empty: none).
    explicit TransferServer(std::function<platform::WindowPoster()> mainWindow);
    ~TransferServer();

    // Listens with the given settings; false when already listening or the port or the received
    // folder cannot be opened.
    bool Start(uint16_t port, const TransferServerSettings& settings);
    // Ends the listening socket and every peer connection and joins all threads.
    void Stop();

    TransferServer(const TransferServer&) = delete;
    TransferServer& operator=(const TransferServer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace casetransfer
