// An ECG machine on the loopback interface for the tests of the device listener: frames a stored
// record as the machines send it and sends it from a chosen local address.
#pragma once

#include <LoopbackPort.h>
#include <WorkstationBackend/DevicePackets.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace devicetest {

// A TCP port for the workstation's listener that no other test process is handed meanwhile (a
// port bound as 0 and released is soon handed out again: see LoopbackPort.h).
inline int FreeLoopbackPort() { return quentatest::UnusedLoopbackPort(); }

// A stored record file's bytes after the device's 32-byte id, framed as "ECG0".
inline std::vector<uint8_t> FrameOf(const char (&deviceId)[33], const std::vector<uint8_t>& stored)
{
    std::vector<uint8_t> frame;
    const uint32_t words[2] = {uint32_t(32 + stored.size()), workstation::kTypeEcg0};
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(word >> (8 * i)));
    frame.insert(frame.end(), deviceId, deviceId + 32);
    frame.insert(frame.end(), stored.begin(), stored.end());
    return frame;
}

// A machine at `source` (an address of the loopback interface, e.g. 127.0.0.2) sends `frame` to
// the workstation's port and hangs up after a while.
inline void SendFrom(const char* source, int port, const std::vector<uint8_t>& frame)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0)
        for (size_t done = 0; done < frame.size();) {
            const ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += size_t(n);
        }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::close(fd);
}

}  // namespace devicetest
