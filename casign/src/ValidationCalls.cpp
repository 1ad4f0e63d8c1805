#include "ValidationCalls.h"

#include "CaNamespaces.h"
#include "CaSoapSZCASafeServiceServiceSoapBindingProxy.h"
#include "TlsTransport.h"

#include <platform/Text.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

namespace casign {
namespace {

struct SoapFree {
    void operator()(struct soap* s) const
    {
        soap_destroy(s);
        soap_end(s);
        soap_free(s);
    }
};

struct ProxyAddress {
    std::string host;
    int port = 0;
};

// "host:port": the host in the legacy code page, the port's decimal digits. No usable host or
// port: nothing (the call then answers false rather than connecting directly).
std::optional<ProxyAddress> ParseProxyAddress(std::u16string_view text, bool& usable)
{
    usable = true;
    if (text.empty()) return std::nullopt;
    const auto colon = text.find(u':');
    if (colon == std::u16string_view::npos || colon == 0) {
        usable = false;
        return std::nullopt;
    }
    ProxyAddress address;
    address.host = platform::Utf16ToLegacy(text.substr(0, colon));
    long port = 0;
    for (std::size_t i = colon + 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && port <= 65535; ++i)
        port = port * 10 + (text[i] - u'0');
    if (port <= 0 || port > 65535) {
        usable = false;
        return std::nullopt;
    }
    address.port = static_cast<int>(port);
    return address;
}

bool StartsWithNoCase(std::string_view url, std::string_view prefix)
{
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}

bool HasHttpScheme(std::string_view url)
{
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// One exchange on a context of its own. `send` fills and sends the request through the proxy and
// returns the response's "return" (null when absent).
template <class Send>
bool Exchange(std::u16string_view baseUrl, std::u16string_view proxyAddress, const CaSignSettings& settings,
              Send&& send)
{
    if (settings.serviceNamespace.empty()) return false;
    bool proxyUsable = true;
    const auto proxy = ParseProxyAddress(proxyAddress, proxyUsable);
    if (!proxyUsable) return false;
    std::u16string url(baseUrl);
    url.append(kValidationPath.begin(), kValidationPath.end());
    const std::string endpoint = platform::Utf16ToLegacy(url);
    if (!HasHttpScheme(endpoint)) return false;

    const ServiceNamespaceTable table(settings.serviceNamespace);
    // Declared before the context, which uses it until it is freed.
    TlsTransport tls;
    std::unique_ptr<struct soap, SoapFree> context(soap_new());
    if (!context) return false;
    // An https endpoint goes over TLS with a verified peer; a peer that fails the check answers false.
    if (StartsWithNoCase(endpoint, "https://")) tls.Install(context.get());
    context->connect_timeout = settings.connectTimeoutSeconds;
    context->send_timeout = settings.ioTimeoutSeconds;
    context->recv_timeout = settings.ioTimeoutSeconds;
    if (proxy) {
        context->proxy_host = proxy->host.c_str();
        context->proxy_port = proxy->port;
    }
    bool valid = false;
    {
        CaSoap::SZCASafeServiceServiceSoapBindingProxy service(context.get());
        soap_set_namespaces(context.get(), table.Rows());
        service.soap_endpoint = endpoint.c_str();
        const char* answer = send(service);
        valid = answer != nullptr && std::strcmp(answer, "MQ==") == 0;
        service.destroy();
    }
    context->proxy_host = nullptr;
    return valid;
}

}  // namespace

bool ValidateSignature(std::u16string_view certificate, std::u16string_view signedText,
                       std::u16string_view signature, std::u16string_view baseUrl,
                       std::u16string_view proxyAddress, const CaSignSettings& settings)
{
    // The signature and the signed text travel as legacy-code-page bytes, each byte above 0x7F
    // written as the character of that code point, which is what the authority's service reads.
    std::string cert = platform::Utf16ToUtf8(certificate);
    std::string signData = platform::Utf16ToLegacy(signature);
    std::string data = platform::Utf16ToLegacy(signedText);
    return Exchange(baseUrl, proxyAddress, settings, [&](CaSoap::SZCASafeServiceServiceSoapBindingProxy& service) {
        CaSoap::ns1__szcaWSSignatureValidateString request;
        request.certBase64 = cert.data();
        request.signData = signData.data();
        request.data = data.data();
        CaSoap::ns1__szcaWSSignatureValidateStringResponse response;
        if (service.szcaWSSignatureValidateString(&request, response) != SOAP_OK) return static_cast<const char*>(nullptr);
        return static_cast<const char*>(response.return_);
    });
}

bool ValidateCertificate(std::u16string_view certificate, std::u16string_view baseUrl,
                         std::u16string_view proxyAddress, const CaSignSettings& settings)
{
    std::string cert = platform::Utf16ToUtf8(certificate);
    return Exchange(baseUrl, proxyAddress, settings, [&](CaSoap::SZCASafeServiceServiceSoapBindingProxy& service) {
        CaSoap::ns1__szcaWSCertificateValidateString request;
        request.certBase64 = cert.data();
        CaSoap::ns1__szcaWSCertificateValidateStringResponse response;
        if (service.szcaWSCertificateValidateString(&request, response) != SOAP_OK) return static_cast<const char*>(nullptr);
        return static_cast<const char*>(response.return_);
    });
}

}  // namespace casign
