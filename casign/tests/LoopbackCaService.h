// Test servers on 127.0.0.1 for the signature client.
//
// LoopbackValidationService: the validation service built from the client's own interface header,
// checking signatures and certificates with OpenSSL against the test authority and answering
// "MQ==" (valid) or "MA==" (not valid). RawHttpServer: answers every request with one canned HTTP
// reply and records what it got (also as an HTTP proxy); or, when silent, accepts nothing.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace casign::testing {

// The namespace the generated service installs on every request it dispatches.
inline constexpr const char* kTestServiceNamespace = "urn:casign-service-namespace-setting";

class LoopbackValidationService {
public:
    // `caCertPem`: the authority whose certificates are valid.
    explicit LoopbackValidationService(const std::string& caCertPem);
    ~LoopbackValidationService();
    LoopbackValidationService(const LoopbackValidationService&) = delete;
    LoopbackValidationService& operator=(const LoopbackValidationService&) = delete;

    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"
    // The "data" texts the service received, as bytes.
    std::vector<std::string> ReceivedData() const;

    struct Impl;

private:
    Impl* d;
};

struct RawRequest {
    std::string requestLine;
    std::string head;  // header lines, as received
    std::string body;
};

class RawHttpServer {
public:
    // `reply`: the whole HTTP reply; silent: listen and never accept. With a certificate and key
    // (PEM) it speaks TLS.
    explicit RawHttpServer(std::string reply, bool silent = false, std::string certPem = {}, std::string keyPem = {});
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<RawRequest> Requests() const;

    // An HTTP 200 reply with a SOAP 1.1 (or 1.2) envelope around `bodyXml`.
    static std::string SoapReply(const std::string& bodyXml, int status = 200, bool soap12 = false);

private:
    void Loop();
    std::string reply_;
    void* tls_ = nullptr;  // SSL_CTX
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<RawRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 on which nothing listens.
int ClosedPort();

}  // namespace casign::testing
