// TLS for https endpoints of the validation service: the gSOAP runtime's socket callbacks replaced
// by an OpenSSL connection whose peer is verified against the system's trust store (and its host
// name or address against the URL's). The runtime here is built without TLS of its own.
#pragma once

#include <memory>

struct soap;

namespace casign {

class TlsTransport {
public:
    TlsTransport();
    ~TlsTransport();
    TlsTransport(const TlsTransport&) = delete;
    TlsTransport& operator=(const TlsTransport&) = delete;

    // Installs the callbacks on `context`, which must not outlive this object. An HTTP proxy is
    // not tunnelled through: the connection then fails.
    void Install(struct soap* context);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace casign
