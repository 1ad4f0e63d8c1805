/*
 * Serves stored bytes over HTTP from one background thread that the constructor starts. Serve
 * accepts a connection and hands it to Answer, which reads the request head, logs its first line,
 * looks the path up and sends the reply. The test's thread and the server thread share the files,
 * the held path and the request log under lock_. Hold has to be called before the request it
 * should delay, because the path is compared once, when the request arrives.
 */
#include "LoopbackFileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace quenta::testing {

LoopbackFileServer::LoopbackFileServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is left at 0, so the system picks the port at bind and getsockname reads it back.
    // port_ is set before the thread starts and stays 0 when a step fails.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackFileServer::~LoopbackFileServer()
{
    Release();
    stop_ = true;
    // Joined before fd_ is closed, because Serve still polls it; the 50 ms poll time-out lets an
    // idle thread notice stop_.
    thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

std::string LoopbackFileServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackFileServer::Put(const std::string& path, std::string bytes)
{
    std::lock_guard guard(lock_);
    files_[path] = std::move(bytes);
}

void LoopbackFileServer::Hold(const std::string& path)
{
    std::lock_guard guard(lock_);
    held_ = path;
    released_ = false;
}

void LoopbackFileServer::Release()
{
    std::lock_guard guard(lock_);
    released_ = true;
}

std::vector<std::string> LoopbackFileServer::Requests() const
{
    std::lock_guard guard(lock_);
    return requests_;
}

void LoopbackFileServer::Serve()
{
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Answer(client);
        ::close(client);
    }
}

void LoopbackFileServer::Answer(int client)
{
    std::string request;
    char buffer[4096];
    // Reads the head (bounded: a peer that sends nothing is given up after about 5 s).
    for (int rounds = 0; rounds < 100 && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536;
         ++rounds) {
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const auto first = line.find(' ');
    // For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the path is the 2 characters from 4,
    // "/a".
    const auto second = line.find(' ', first == std::string::npos ? first : first + 1);
    const std::string path =
        first == std::string::npos || second == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
    bool found = false;
    std::string body;
    bool hold = false;
    {
        std::lock_guard guard(lock_);
        // Logged before any hold, so a test can see that a held request has arrived.
        requests_.push_back(line);
        auto it = files_.find(path);
        found = it != files_.end();
        if (found)
            body = it->second;
        hold = path == held_;
    }
    while (hold && !stop_) {
        {
            // Taken anew each round and dropped before the sleep, or Release could never get the
            // lock.
            std::lock_guard guard(lock_);
            if (released_)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    if (!found)
        body = "not found";
    const std::string answer = head + "Content-Type: application/octet-stream\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    // send may take only part of a large body. MSG_NOSIGNAL turns a client that hung up into an
    // error return instead of a SIGPIPE.
    while (sent < answer.size()) {
        const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace quenta::testing
