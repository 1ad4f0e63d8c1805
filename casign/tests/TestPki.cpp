/*
 * Makes the certificates and keys the tests use: an authority, two certificates and a server
 * certificate signed by it, and a self-signed one that bears the authority's name. Pki() hands out
 * one set per process, read from a cache file when that is usable and otherwise generated and
 * written there for later processes. Reading and writing walk the same field list, which fixes the
 * file's layout. WriteTokenFolder puts one certificate and its key on disk as PEM files.
 */
#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace casign::testing {
namespace {

EVP_PKEY* NewKey()
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) throw std::runtime_error("key generation failed");
    return key;
}

// Takes the PEM writer as a function pointer so that certificates and keys share this code. The
// memory BIO owns the bytes, so they are copied before it is freed.
std::string Pem(int (*write)(BIO*, void*), void* object)
{
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio, object);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

// Without an issuer the certificate names itself as issuer and is signed with its own key; issuer
// and issuerKey belong together. The keys stay the caller's, and with out set the caller also
// takes over the X509 object.
TestCertificate Make(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, const char* keyIdValue,
                     X509** out = nullptr, const char* subjectAltName = nullptr, bool authority = false)
{
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 version 3, the one that allows
    // extensions.
    X509_set_version(cert, 2);
    // Static, so certificates made in one process get different serial numbers.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Starts an hour in the past, so small clock differences do not make a new certificate look
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    if (keyIdValue) {
        ASN1_OBJECT* oid = OBJ_txt2obj("1.2.156.1002", 1);
        ASN1_UTF8STRING* text = ASN1_UTF8STRING_new();
        ASN1_STRING_set(text, keyIdValue, -1);
        unsigned char* der = nullptr;
        // The extension's octet string wraps a DER-encoded UTF8String, not the bare text: the 13
        // characters of "abcSF1XYZSF1Q" become 15 bytes, with tag 0C and length 0D in front.
        const int size = i2d_ASN1_UTF8STRING(text, &der);
        ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
        ASN1_OCTET_STRING_set(value, der, size);
        X509_EXTENSION* extension = X509_EXTENSION_create_by_OBJ(nullptr, oid, 0, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
        ASN1_OCTET_STRING_free(value);
        OPENSSL_free(der);
        ASN1_UTF8STRING_free(text);
        ASN1_OBJECT_free(oid);
    }
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    };
    if (subjectAltName) add(NID_subject_alt_name, subjectAltName);
    if (authority) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // The signature covers the names, dates, key and extensions, so it has to come after all of
    // them are set.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());

    TestCertificate made;
    made.certPem = Pem([](BIO* b, void* o) { return PEM_write_bio_X509(b, static_cast<X509*>(o)); }, cert);
    made.keyPem = Pem([](BIO* b, void* o) {
        return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(o), nullptr, nullptr, 0, nullptr, nullptr);
    }, key);
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    // Base64 needs 4 characters per started group of 3 bytes, and EVP_EncodeBlock adds a
    // terminating zero. For 800 bytes that is 4 * 267 + 1 = 1069, and the resize then trims it to
    // 1068.
    std::string b64(4 * ((static_cast<std::size_t>(size) + 2) / 3) + 1, '\0');
    b64.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der, size)));
    OPENSSL_free(der);
    made.certBase64 = b64;
    if (out) *out = cert; else X509_free(cert);
    return made;
}

TestPki MakePki()
{
    TestPki pki;
    EVP_PKEY* caKey = NewKey();
    X509* caCert = nullptr;
    pki.ca = Make("Test CA", caKey, nullptr, nullptr, nullptr, &caCert, nullptr, true);
    EVP_PKEY* key = NewKey();
    pki.key = Make("签名钥匙", key, caCert, caKey, "abcSF1XYZSF1Q");
    EVP_PKEY* other = NewKey();
    pki.otherKey = Make("Other key", other, caCert, caKey, nullptr);
    EVP_PKEY* self = NewKey();
    // Same name as the authority but a different key: comparing names alone would accept it,
    // checking the signature with the authority's key does not.
    pki.selfSigned = Make("Test CA", self, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    EVP_PKEY* server = NewKey();
    pki.server = Make("127.0.0.1", server, caCert, caKey, nullptr, nullptr, "IP:127.0.0.1");
    EVP_PKEY_free(server);
    X509_free(caCert);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(key);
    EVP_PKEY_free(other);
    EVP_PKEY_free(self);
    return pki;
}

// The five keys take about a second of processor time to make, and every test case runs in a
// process of its own: the first process of a build tree keeps what it made in a file there
// (written whole under a temporary name, then renamed), the later ones read it back. A file that
// is missing, cut short, of another layout or holding certificates no longer valid is made anew.
constexpr char kTestPkiCacheTag[] = "casign-test-pki 1";

// Points into pki, so the list is usable only while pki lives. The order is the order in the cache
// file, 5 certificates with 3 texts each; changing it calls for a new tag, or old files would be
// read into the wrong fields.
std::vector<std::string*> TestPkiFields(TestPki& pki)
{
    std::vector<std::string*> fields;
    for (TestCertificate* c : {&pki.ca, &pki.key, &pki.otherKey, &pki.selfSigned, &pki.server}) {
        fields.push_back(&c->certPem);
        fields.push_back(&c->keyPem);
        fields.push_back(&c->certBase64);
    }
    return fields;
}

// True when every certificate of `pki` is valid from an hour ago until a day from now.
bool TestPkiStillValid(TestPki& pki)
{
    for (TestCertificate* c : {&pki.ca, &pki.key, &pki.otherKey, &pki.selfSigned, &pki.server}) {
        BIO* bio = BIO_new_mem_buf(c->certPem.data(), static_cast<int>(c->certPem.size()));
        X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        if (!cert) return false;
        const time_t now = std::time(nullptr);
        time_t later = now + 24 * 3600;
        // A null time means now. X509_cmp_time returns 0 on error, which fails both comparisons,
        // so an unreadable date counts as not valid.
        const bool valid = X509_cmp_time(X509_get0_notBefore(cert), nullptr) < 0 &&
                           X509_cmp_time(X509_get0_notAfter(cert), &later) > 0;
        X509_free(cert);
        if (!valid) return false;
    }
    return true;
}

// After the tag line, each field is its size in decimal, a newline, that many bytes and another
// newline; PEM text has line breaks of its own, so the size marks its end. On false, pki may be
// partly filled.
bool ReadTestPki(const std::filesystem::path& file, TestPki& pki)
{
    std::ifstream in(file, std::ios::binary);
    std::string tag;
    if (!std::getline(in, tag) || tag != kTestPkiCacheTag) return false;
    for (std::string* field : TestPkiFields(pki)) {
        std::size_t size = 0;
        // Exactly one newline is consumed, as the field's bytes start right after it. The limit of
        // 65536 keeps a damaged size from causing a huge allocation.
        if (!(in >> size) || in.get() != '\n' || size > (1u << 16)) return false;
        field->assign(size, '\0');
        if (!in.read(field->data(), static_cast<std::streamsize>(size)) || in.get() != '\n') return false;
    }
    return TestPkiStillValid(pki);
}

// Failure is not reported: the caller already has its set, and a later process just generates one
// again.
void WriteTestPki(const std::filesystem::path& file, TestPki& pki)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The process id keeps processes that write at the same time apart, and staying in the same
    // folder lets the rename replace the file in one step.
    const std::filesystem::path temporary = file.string() + "." + std::to_string(::getpid());
    {
        // The enclosing block closes the stream before the file gets its mode and final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kTestPkiCacheTag << '\n';
        for (std::string* field : TestPkiFields(pki)) out << field->size() << '\n' << *field << '\n';
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    ::chmod(temporary.c_str(), 0600);
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
}

TestPki CachedPki()
{
    const std::filesystem::path file = CASIGN_TEST_PKI_CACHE;
    TestPki pki;
    if (ReadTestPki(file, pki)) return pki;
    // Replaces the whole set, including fields a failed read left behind.
    pki = MakePki();
    WriteTestPki(file, pki);
    return pki;
}

}  // namespace

const TestPki& Pki()
{
    // Initialized once, on the first call, even if several threads call together; the reference
    // stays good until static objects are destroyed at exit.
    static const TestPki pki = CachedPki();
    return pki;
}

// The mode is applied after the key is written, so a keyMode without write permission works too.
// Each temporary stream closes at the end of its statement, so the content is out before chmod.
void WriteTokenFolder(const std::filesystem::path& folder, const TestCertificate& certificate, unsigned keyMode)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "cert.pem") << certificate.certPem;
    std::ofstream(folder / "key.pem") << certificate.keyPem;
    ::chmod((folder / "key.pem").c_str(), keyMode);
}

}  // namespace casign::testing
