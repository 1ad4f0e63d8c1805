/*
 * Runs two kinds of test server inside the test process, both reachable only on the loopback
 * address: a gSOAP service that checks signatures and certificates with OpenSSL, and a plain
 * socket server that records requests and sends one fixed reply. Each constructor starts its
 * server thread as the last step, and each thread handles one connection at a time. The
 * destructors set an atomic stop flag, join the thread and only then release what the thread was
 * using. What the servers record is shared with the test's thread, so it is written and copied
 * under a mutex.
 */
#include "LoopbackCaService.h"

#include "CaNamespaces.h"
#include "CaSoapSZCASafeServiceServiceSoapBindingService.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace casign::testing {
namespace {

// Null or malformed text gives an empty string. "MQ==" has length 4, so the buffer gets 6 bytes,
// the decoder reports 3, and dropping one byte per padding sign leaves the single byte "1".
std::string Unbase64(const char* text)
{
    if (!text) return {};
    const std::size_t length = std::strlen(text);
    std::string out(length / 4 * 3 + 3, '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text), static_cast<int>(length));
    if (size < 0) return {};
    out.resize(static_cast<std::size_t>(size));
    // EVP_DecodeBlock keeps the padding's zero bytes.
    if (length >= 1 && text[length - 1] == '=') out.pop_back();
    if (length >= 2 && text[length - 2] == '=') out.pop_back();
    return out;
}

// Returns null when the text does not decode to a certificate; otherwise the caller must release
// the result with X509_free.
X509* CertFromBase64(const char* text)
{
    const std::string der = Unbase64(text);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    return d2i_X509(nullptr, &p, static_cast<long>(der.size()));
}

int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
        throw std::runtime_error("cannot listen");
    // The address was bound with port 0, so the kernel chose a free port and getsockname is the
    // way to learn it.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// Holds the real answers for two operations; the macro below turns each listed operation into an
// override that answers SOAP_NO_METHOD. The ca pointer is filled in by the
// LoopbackValidationService constructor and freed by its destructor.
class ValidationService final : public CaSoap::SZCASafeServiceServiceSoapBindingService {
public:
    X509* ca = nullptr;
    // Guards received, which the server thread appends to while a test may be copying it.
    std::mutex mutex;
    std::vector<std::string> received;

    // One service object serves every connection in turn: no copies.
    SZCASafeServiceServiceSoapBindingService* copy() override { return nullptr; }

#define CA_OPERATION(op) \
    int op(CaSoap::ns1__##op*, CaSoap::ns1__##op##Response&) override { return SOAP_NO_METHOD; }
#include "CaOperationStubs.inc"
#undef CA_OPERATION

    // The data is recorded before any check, so rejected requests show up in ReceivedData too. A
    // failed check is still a successful SOAP call: the verdict is in the returned text, not in
    // the return code.
    int szcaWSSignatureValidateString(CaSoap::ns1__szcaWSSignatureValidateString* request,
                                      CaSoap::ns1__szcaWSSignatureValidateStringResponse& response) override
    {
        bool valid = false;
        const std::string data = request && request->data ? request->data : "";
        {
            std::lock_guard lock(mutex);
            received.push_back(data);
        }
        if (X509* cert = request ? CertFromBase64(request->certBase64) : nullptr) {
            EVP_PKEY* caKey = X509_get0_pubkey(ca);
            const std::string signature = Unbase64(request->signData);
            EVP_MD_CTX* context = EVP_MD_CTX_new();
            // The steps stop at the first failure: the certificate must be signed with the
            // authority's key, then the SHA-256 signature over the exact data bytes must match the
            // certificate's key. Comparing with 1 matters because OpenSSL can also report errors
            // as negative numbers, which would otherwise count as true.
            valid = X509_verify(cert, caKey) == 1 &&
                    EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(cert)) == 1 &&
                    EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                                     signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                     data.size()) == 1;
            EVP_MD_CTX_free(context);
            X509_free(cert);
        }
        // The text is allocated in the soap context because the response is serialized after this
        // method returns; destroy() in the server loop releases it.
        response.return_ = soap_strdup(soap, valid ? "MQ==" : "MA==");
        return SOAP_OK;
    }

    // Looks only at whether the authority's key signed the certificate; validity dates and names
    // play no part, and nothing is recorded.
    int szcaWSCertificateValidateString(CaSoap::ns1__szcaWSCertificateValidateString* request,
                                        CaSoap::ns1__szcaWSCertificateValidateStringResponse& response) override
    {
        bool valid = false;
        if (X509* cert = request ? CertFromBase64(request->certBase64) : nullptr) {
            valid = X509_verify(cert, X509_get0_pubkey(ca)) == 1;
            X509_free(cert);
        }
        response.return_ = soap_strdup(soap, valid ? "MQ==" : "MA==");
        return SOAP_OK;
    }
};

// The table is declared before the service whose soap context is given its rows, so it is
// destroyed after the service.
struct LoopbackValidationService::Impl {
    ServiceNamespaceTable table{kTestServiceNamespace};
    ValidationService service;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};

LoopbackValidationService::LoopbackValidationService(const std::string& caCertPem) : d(new Impl)
{
    BIO* bio = BIO_new_mem_buf(caCertPem.data(), static_cast<int>(caCertPem.size()));
    d->service.ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    soap_set_namespaces(d->service.soap, d->table.Rows());
    d->service.soap->bind_flags = SO_REUSEADDR;
    d->service.soap->accept_timeout = -100000;  // 100 ms, to look at the stop flag
    // Positive gSOAP timeouts are in seconds and negative ones in microseconds, so these two are 5
    // s while the accept timeout above is 0.1 s.
    d->service.soap->recv_timeout = 5;
    d->service.soap->send_timeout = 5;
    if (!soap_valid_socket(d->service.bind("127.0.0.1", 0, 8))) throw std::runtime_error("cannot bind");
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(d->service.soap->master, reinterpret_cast<sockaddr*>(&address), &size);
    d->port = ntohs(address.sin_port);
    // Started last, since the thread uses the certificate, the namespaces and the bound socket
    // without further synchronization.
    d->thread = std::thread([this] {
        while (!d->stop) {
            // A timed-out accept also lands here, which leads back to the test of the stop flag.
            if (!soap_valid_socket(d->service.accept())) continue;
            d->service.serve();
            // Frees the data of the finished request, because the same service object goes on to
            // the next connection.
            d->service.destroy();
        }
    });
}

LoopbackValidationService::~LoopbackValidationService()
{
    d->stop = true;
    // The thread works through d, so it must have ended before the certificate and d are freed.
    // When idle it notices the flag within about 100 ms.
    d->thread.join();
    X509_free(d->service.ca);
    delete d;
}

std::string LoopbackValidationService::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(d->port);
}

std::vector<std::string> LoopbackValidationService::ReceivedData() const
{
    std::lock_guard lock(d->service.mutex);
    return d->service.received;
}

// An empty certPem means plain HTTP. When silent, no thread runs: the kernel still completes
// connections into the listen backlog, but the client waits for a reply that does not come.
RawHttpServer::RawHttpServer(std::string reply, bool silent, std::string certPem, std::string keyPem)
    : reply_(std::move(reply))
{
    if (!certPem.empty()) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()));
        BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        // The context holds its own references to the certificate and key, so the local ones can
        // go.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        tls_ = ctx;
    }
    listener_ = Listen(port_);
    if (!silent) thread_ = std::thread([this] { Loop(); });
}

RawHttpServer::~RawHttpServer()
{
    stop_ = true;
    // A silent server has no thread to join. Otherwise the join has to come before the listener
    // and the TLS context are released, as Loop uses both.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

// Serves one request per connection: read the head and the announced body, record them, send the
// reply, close.
void RawHttpServer::Loop()
{
    while (!stop_) {
        pollfd watch{listener_, POLLIN, 0};
        if (::poll(&watch, 1, 100) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        // A client that stalls for 5 seconds makes the read fail, which ends the reading; whatever
        // arrived until then is still recorded and answered.
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        SSL* ssl = nullptr;
        if (tls_) {
            ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
            // The SSL object does not take ownership of the descriptor, so fd is closed separately
            // after SSL_free.
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                ::close(fd);
                continue;
            }
        }
        auto receive = [&](char* to, std::size_t size) -> ssize_t {
            return ssl ? SSL_read(ssl, to, static_cast<int>(size)) : ::recv(fd, to, size, 0);
        };
        std::string in;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t want = std::string::npos;
        while (true) {
            const ssize_t got = receive(buffer, sizeof buffer);
            if (got <= 0) break;
            in.append(buffer, static_cast<std::size_t>(got));
            // Searches everything received so far, so a blank line split across two reads is still
            // found. With a head of 100 bytes and Content-Length 20, want becomes 100 + 4 + 20 =
            // 124.
            if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
                std::size_t length = 0;
                std::string lower(in, 0, headEnd);
                // Header names are case-insensitive; only this copy is lowered, and the recorded
                // head keeps its original spelling.
                for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const auto at = lower.find("content-length:");
                // 15 is the length of "content-length:"; stoul skips the blank after it and stops
                // at the line end. Without the header the body length counts as 0.
                if (at != std::string::npos) length = std::stoul(lower.substr(at + 15));
                want = headEnd + 4 + length;
            }
            if (want != std::string::npos && in.size() >= want) break;
        }
        RawRequest request;
        const auto lineEnd = in.find("\r\n");
        request.requestLine = in.substr(0, lineEnd);
        if (headEnd != std::string::npos) {
            // The head begins with the request line and leaves out the blank line that ends it.
            request.head = in.substr(0, headEnd);
            request.body = in.substr(headEnd + 4);
        }
        {
            // Recorded before the reply goes out, so a client that has its reply can count on
            // finding the request in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        if (ssl) {
            SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size()));
            SSL_shutdown(ssl);
            SSL_free(ssl);
        } else {
            ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}

std::vector<RawRequest> RawHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// bodyXml is inserted unescaped and must be well-formed; it can use the ns1 and xsi prefixes
// declared here. Any status other than 200 gets the reason "Internal Server Error". The length is
// counted in bytes from the finished envelope.
std::string RawHttpServer::SoapReply(const std::string& bodyXml, int status, bool soap12)
{
    const std::string envelope = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
        (soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/") +
        "\" xmlns:ns1=\"" + kTestServiceNamespace + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
        "<SOAP-ENV:Body>" + bodyXml + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Internal Server Error") +
           "\r\nContent-Type: " + (soap12 ? "application/soap+xml" : "text/xml") + "; charset=utf-8" +
           "\r\nContent-Length: " + std::to_string(envelope.size()) + "\r\nConnection: close\r\n\r\n" + envelope;
}

// Lets the kernel pick a free port, then closes the listener at once, so the number comes from a
// port that was just available.
int ClosedPort()
{
    int port = 0;
    const int fd = Listen(port);
    ::close(fd);
    return port;
}

}  // namespace casign::testing
