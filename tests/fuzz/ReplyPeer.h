// A loopback HTTP peer that answers every request with the bytes a fuzz target chose, and the
// 200 reply around a body. Each reply ends its connection, so no input leaves bytes behind for the
// next one.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quenta::fuzz {

class ReplyPeer {
public:
    ReplyPeer()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listen_, 16) != 0
            || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ReplyPeer()
    {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        if (thread_.joinable())
            thread_.join();
    }
    ReplyPeer(const ReplyPeer&) = delete;
    ReplyPeer& operator=(const ReplyPeer&) = delete;

    // "http://127.0.0.1:<port>", the base a client appends its service path to.
    std::u16string BaseUrl() const
    {
        const std::string url = "http://127.0.0.1:" + std::to_string(port_);
        return std::u16string(url.begin(), url.end());
    }
    std::u16string Url() const
    {
        const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/EcgTeleconsult.asmx";
        return std::u16string(url.begin(), url.end());
    }
    bool Listening() const { return port_ != 0; }
    // The bytes every following request is answered with (HTTP head and body).
    void SetReply(std::string reply)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        reply_ = std::move(reply);
    }

private:
    void Serve()
    {
        while (!stopping_) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (stopping_)
                    return;
                continue;
            }
            if (ReadRequest(fd)) {
                std::string reply;
                {
                    std::lock_guard<std::mutex> guard(mutex_);
                    reply = reply_;
                }
                for (std::size_t sent = 0; sent < reply.size();) {
                    const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    // Reads one request: its head and the body its Content-Length states.
    static bool ReadRequest(int fd)
    {
        std::string pending;
        char buffer[8192];
        std::size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0 || pending.size() > (1u << 20))
                return false;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t bodyLength = 0;
        std::string head = pending.substr(0, headEnd);
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const auto at = head.find("content-length:"); at != std::string::npos)
            bodyLength = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        while (pending.size() < headEnd + 4 + bodyLength) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string reply_;
};

// A 200 reply with the body and its length, after which the peer closes the connection.
inline std::string HttpReply(std::string_view body, std::string_view contentType)
{
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: ";
    reply += contentType;
    reply += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    reply += body;
    return reply;
}

}  // namespace quenta::fuzz
