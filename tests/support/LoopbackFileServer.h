// An HTTP file server on 127.0.0.1 for tests: answers GET requests for the paths it was given
// with their bytes (404 for any other path) and keeps the request lines it saw. One connection
// at a time, each closed after its answer; it listens on an ephemeral port.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenta::testing {

class LoopbackFileServer {
public:
    LoopbackFileServer();
    ~LoopbackFileServer();
    LoopbackFileServer(const LoopbackFileServer&) = delete;
    LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path) const;
    // Serves `bytes` under `path` (from "/").
    void Put(const std::string& path, std::string bytes);
    // Answers requests for `path` only after Release (a transfer that is still running).
    void Hold(const std::string& path);
    void Release();
    // The request lines seen so far ("GET /a HTTP/1.1").
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int client);

    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> files_;
    std::string held_;
    bool released_ = false;
    std::vector<std::string> requests_;
};

}  // namespace quenta::testing
