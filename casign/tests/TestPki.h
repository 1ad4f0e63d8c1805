// Keys and certificates for the signature client's tests, made with OpenSSL at run time: a test
// certificate authority, a key certificate it issues (extension 1.2.156.1002 = "abcSF1XYZSF1Q"),
// a second key certificate of another key, and a self-signed certificate.
#pragma once

#include <filesystem>
#include <string>

namespace casign::testing {

struct TestCertificate {
    std::string certPem;
    std::string keyPem;
    std::string certBase64;  // DER, base64 on one line
};

struct TestPki {
    TestCertificate ca;
    TestCertificate key;       // issued by ca, with the key-identity extension
    TestCertificate otherKey;  // issued by ca, another key, no extension
    TestCertificate selfSigned;
    TestCertificate server;    // issued by ca for the address 127.0.0.1
};

// Made once per process.
const TestPki& Pki();

// Writes cert.pem and key.pem (mode `keyMode`) into `folder`.
void WriteTokenFolder(const std::filesystem::path& folder, const TestCertificate& certificate,
                      unsigned keyMode = 0600);

}  // namespace casign::testing
