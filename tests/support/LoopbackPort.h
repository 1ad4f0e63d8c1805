// A TCP port for a test's own server on this machine. Tests run side by side in many processes,
// so a port taken by binding to port 0 and released again is soon handed to another process's
// bind or outgoing connection. The port is drawn at random below the kernel's range for such
// ports, where neither of those lands, and is checked free by a bind as the servers bind.
// Header only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace quentatest {

inline int UnusedLoopbackPort()
{
    int firstKernelPort = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> firstKernelPort;
    const int low = 10000;
    const int high = firstKernelPort - 1 > low + 1000 ? firstKernelPort - 1 : 30000;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(low, high);
    for (int tries = 0; tries < 200; ++tries) {
        const int port = pick(random);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const int reuse = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    return 0;
}

}  // namespace quentatest
