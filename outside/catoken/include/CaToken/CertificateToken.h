// The certificate token that the signature client drives: the nine key-control calls.
//
// Texts are UTF-16. A token that has not been opened answers "no key" to everything (0, false or
// an empty text); none of its calls throws.
#pragma once

#include <CaToken/CaTokenExport.h>

#include <filesystem>
#include <memory>
#include <string>

namespace catoken {

class CATOKEN_EXPORT ICertificateToken {
public:
    virtual ~ICertificateToken() = default;

    // Non-zero: the token is ready (a certificate and its matching key are at hand).
    virtual int Init() = 0;
    virtual int Uninit() = 0;
    // Non-zero: a key is present.
    virtual int KeyPresent() = 0;
    // The key configuration text sent before every presence query.
    virtual void SetKeyConfig(const std::u16string& config) = 0;
    // The certificate as base64 of its DER form, on one line.
    virtual std::u16string CertText() = 0;
    // The value of the certificate's extension with the given dotted object identifier: the text
    // of a string value, else the hexadecimal form of the value's bytes; empty when absent.
    virtual std::u16string CertExtension(const std::u16string& oid) = 0;
    // Base64 of the SHA-256 signature over the text's legacy-code-page bytes.
    virtual std::u16string SignText(const std::u16string& text) = 0;
    // Base64 of the text's legacy-code-page bytes.
    virtual std::u16string Base64Encode(const std::u16string& text) = 0;
    // The key identity made of the kept part of the extension value: the text itself.
    virtual std::u16string ConvertKeyId(const std::u16string& text) = 0;
};

// The software token: "cert.pem" (the certificate) and "key.pem" (its private key, PEM, readable by
// its owner only) in the given folder. Null when the folder, either file or the key is unusable,
// when the key is readable by group or others, or when key and certificate do not match.
CATOKEN_EXPORT std::unique_ptr<ICertificateToken> OpenSoftwareToken(const std::filesystem::path& folder);

}  // namespace catoken
