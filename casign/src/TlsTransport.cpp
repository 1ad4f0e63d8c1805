/*
 * Carries a gSOAP context's traffic over one OpenSSL connection at a time. Install makes the
 * shared SSL_CTX once and hooks four callbacks into the context, which find their State through
 * the context's user pointer. Open connects, verifies the peer and leaves the session in State;
 * Send and Receive use it until Close drops it. The SSL_CTX outlasts the single connections and
 * goes with the transport.
 */
#include "TlsTransport.h"

#include <stdsoap2.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace casign {

struct TlsTransport::State {
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    int fd = -1;

    // Can be called repeatedly, since each handle is reset once released. The session goes first
    // because SSL_shutdown still writes to the socket, and SSL_free does not close a descriptor
    // given by SSL_set_fd.
    void Close()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
};

namespace {

TlsTransport::State* StateOf(struct soap* soap)
{
    return static_cast<TlsTransport::State*>(soap->user);
}

void SetTimeout(int fd, int option, int seconds)
{
    if (seconds <= 0) return;
    timeval limit{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

// A TCP connection within the context's connect time-out; -1 on failure.
int Connect(const char* host, int port, int timeoutSeconds)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    // Tries the resolved addresses in turn until one connects; the wait starts anew for each.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        // Non-blocking, so connect returns at once and poll can bound the wait: 10 seconds become
        // 10000 ms.
        bool connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd watch{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // A failed connect also makes the socket writable, so SO_ERROR has to confirm success.
            connected = ::poll(&watch, 1, timeoutSeconds > 0 ? timeoutSeconds * 1000 : -1) == 1 &&
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (!connected) {
            ::close(fd);
            fd = -1;
            continue;
        }
        ::fcntl(fd, F_SETFL, flags);
    }
    ::freeaddrinfo(found);
    // A connected socket is back to its former flags here, as the send and receive limits set in
    // Open work on blocking calls.
    return fd;
}

SOAP_SOCKET Open(struct soap* soap, const char*, const char* host, int port)
{
    auto* state = StateOf(soap);
    state->Close();
    // Refuses before any socket is made, so nothing reaches a proxy and no connection starts
    // without a trust store.
    if (!state->ctx || soap->proxy_host) {
        soap->error = SOAP_SSL_ERROR;
        return SOAP_INVALID_SOCKET;
    }
    state->fd = Connect(host, port, soap->connect_timeout);
    if (state->fd < 0) {
        soap->error = SOAP_TCP_ERROR;
        return SOAP_INVALID_SOCKET;
    }
    // Set before the handshake, so that SSL_connect is bounded as well.
    SetTimeout(state->fd, SO_RCVTIMEO, soap->recv_timeout);
    SetTimeout(state->fd, SO_SNDTIMEO, soap->send_timeout);
    state->ssl = SSL_new(state->ctx);
    bool ok = state->ssl != nullptr && SSL_set_fd(state->ssl, state->fd) == 1;
    if (ok) {
        // The peer's certificate must name the URL's host: an address or a DNS name.
        in6_addr address{};
        // The IPv6 buffer is large enough for either form, and only the yes or no is used.
        const bool isAddress = ::inet_pton(AF_INET, host, &address) == 1 || ::inet_pton(AF_INET6, host, &address) == 1;
        if (isAddress) {
            ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(state->ssl), host) == 1;
        } else {
            // The host name goes into the handshake for the server to choose its certificate by,
            // and into the check of that certificate.
            ok = SSL_set_tlsext_host_name(state->ssl, host) == 1 && SSL_set1_host(state->ssl, host) == 1;
        }
    }
    ok = ok && SSL_connect(state->ssl) == 1 && SSL_get_verify_result(state->ssl) == X509_V_OK;
    if (!ok) {
        ERR_clear_error();
        state->Close();
        soap->error = SOAP_SSL_ERROR;
        return SOAP_INVALID_SOCKET;
    }
    return state->fd;
}

int Send(struct soap* soap, const char* data, size_t size)
{
    auto* state = StateOf(soap);
    while (size > 0) {
        if (!state->ssl) return SOAP_EOF;
        // SSL_write takes an int, so a larger block goes out in pieces of at most 1 GiB.
        const int sent = SSL_write(state->ssl, data, static_cast<int>(size > 1 << 30 ? 1 << 30 : size));
        if (sent <= 0) {
            ERR_clear_error();
            return SOAP_EOF;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return SOAP_OK;
}

// Zero tells gSOAP that no more data comes; a time-out, an error and an orderly end look the same
// here.
size_t Receive(struct soap* soap, char* data, size_t size)
{
    auto* state = StateOf(soap);
    if (!state->ssl) return 0;
    const int got = SSL_read(state->ssl, data, static_cast<int>(size > 1 << 30 ? 1 << 30 : size));
    if (got <= 0) {
        ERR_clear_error();
        return 0;
    }
    return static_cast<size_t>(got);
}

int Close(struct soap* soap)
{
    StateOf(soap)->Close();
    soap->socket = SOAP_INVALID_SOCKET;
    return SOAP_OK;
}

}  // namespace

TlsTransport::TlsTransport() : state_(std::make_unique<State>()) {}

TlsTransport::~TlsTransport()
{
    state_->Close();
    if (state_->ctx) SSL_CTX_free(state_->ctx);
}

// The TLS context (with the system's trust store, which takes a while to load) is made only for a
// call that goes over TLS; a plain http call makes none.
void TlsTransport::Install(struct soap* context)
{
    if (!state_->ctx) {
        state_->ctx = SSL_CTX_new(TLS_client_method());
        if (state_->ctx) {
            SSL_CTX_set_min_proto_version(state_->ctx, TLS1_2_VERSION);
            SSL_CTX_set_verify(state_->ctx, SSL_VERIFY_PEER, nullptr);
            if (SSL_CTX_set_default_verify_paths(state_->ctx) != 1) {
                SSL_CTX_free(state_->ctx);
                // With no context left, Open fails each connection instead of going on without
                // trusted authorities.
                state_->ctx = nullptr;
            }
        }
    }
    context->user = state_.get();
    context->fopen = Open;
    context->fsend = Send;
    context->frecv = Receive;
    context->fclose = Close;
}

}  // namespace casign
