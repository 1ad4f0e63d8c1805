// The signature client's host window: the certificate token (key presence, key identity,
// certificate, local signature, base64) and the authority's validation service (signature and
// certificate checks).
//
// The host creates the window, calls InitSZCAOcx, then the key calls, and UninitSZCAOcx when done.
// Key calls before a successful InitSZCAOcx answer "no key" (false or an empty text). The
// validation calls and the two conversions need no token.
#pragma once

#include <CaSignPort/CaSignPortExport.h>
#include <CaToken/CertificateToken.h>

#include <QWidget>

#include <memory>
#include <string>

class CASIGNPORT_EXPORT CSZCACwnd : public QWidget {
    Q_OBJECT
public:
    explicit CSZCACwnd(QWidget* parent = nullptr);
    ~CSZCACwnd() override;

    // -1: no token can be opened; 1: the token is ready; 0: it is there but not ready. A second
    // call replaces the token of the first.
    int InitSZCAOcx();
    // Always true.
    bool UninitSZCAOcx();
    // A key is present (the key configuration is sent before every query).
    bool GetUKeyState();
    // The key identity: what follows the first "SF1" in the key certificate's extension
    // 1.2.156.1002, through the token's key-id conversion; empty when the value holds no "SF1".
    std::u16string GetUKeyID();
    std::u16string GetCertData();
    std::u16string GetLocalSignWord(const std::u16string& text);
    std::u16string GetBase64Encode(const std::u16string& text);

    // The authority's service calls the signature (of the signed text) valid. The base URL is an
    // absolute http(s) URL without trailing slash; the proxy address "host:port" or empty.
    bool GetWebSignResult(std::u16string certificate, std::u16string signedText, std::u16string signature,
                          std::u16string baseUrl, std::u16string proxyAddress);
    // The authority's service calls the certificate valid.
    bool Certificate(std::u16string certificate, std::u16string baseUrl, std::u16string proxyAddress);

    // New terminated legacy-code-page text (at least two bytes), released with delete[].
    static char* UnicodeToANSI(const char16_t* text);
    // New terminated UTF-8 text, released with delete[]; null when the text cannot be converted.
    static char* unicodeToUtf8(const char16_t* text);

protected:
    // The token InitSZCAOcx opens: the software token of the "TokenFolder" setting.
    virtual std::unique_ptr<catoken::ICertificateToken> CreateToken();

private:
    std::unique_ptr<catoken::ICertificateToken> token_;
};
