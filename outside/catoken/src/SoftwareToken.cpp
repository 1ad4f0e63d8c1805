/*
 * Serves the token interface from a certificate and private key held in memory, using OpenSSL.
 * OpenSoftwareToken reads and checks both files before it builds a SoftwareToken, so the methods
 * take both objects as present and no call changes them. Incoming UTF-16 text becomes UTF-8 for
 * identifiers or legacy-code-page bytes for signing and encoding, and results are widened back to
 * UTF-16. OpenSSL failures surface as an empty text, or as a null token while opening.
 */
#include <CaToken/CertificateToken.h>

#include <platform/Text.h>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace catoken {
namespace {

// These deleters let unique_ptr release the OpenSSL objects on each early return.
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
// unique_ptr does not call its deleter for null, so fclose is not reached after a failed fopen.
struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};

std::string Base64(const unsigned char* data, std::size_t size)
{
    if (size == 0) return {};
    // Four characters for each started group of three bytes, plus the zero byte EVP_EncodeBlock
    // appends. Five bytes need 9 places; the call returns 8, and the resize drops the zero.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return out;
}

// Widens byte by byte, which is right only for characters below 128; base64 text meets that.
std::u16string Ascii16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Owns the certificate and its matching key. Matching is checked before construction, so the
// readiness calls can answer 1 without looking again.
class SoftwareToken final : public ICertificateToken {
public:
    SoftwareToken(std::unique_ptr<X509, X509Free> cert, std::unique_ptr<EVP_PKEY, KeyFree> key)
        : cert_(std::move(cert)), key_(std::move(key)) {}

    int Init() override { return 1; }
    int Uninit() override { return 1; }
    int KeyPresent() override { return 1; }
    // The configuration has no effect, since the key is already loaded.
    void SetKeyConfig(const std::u16string&) override {}

    std::u16string CertText() override
    {
        // With a null pointer i2d_X509 allocates the buffer itself, and the caller must give it
        // back with OPENSSL_free.
        unsigned char* der = nullptr;
        const int size = i2d_X509(cert_.get(), &der);
        if (size <= 0) return {};
        std::string text = Base64(der, static_cast<std::size_t>(size));
        OPENSSL_free(der);
        return Ascii16(text);
    }

    std::u16string CertExtension(const std::u16string& oid16) override
    {
        const std::string oid = platform::Utf16ToUtf8(oid16);
        // The 1 accepts the dotted number form only; a name such as subjectAltName yields no
        // object and so an empty text.
        std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> object(OBJ_txt2obj(oid.c_str(), 1),
                                                                           ASN1_OBJECT_free);
        if (!object) return {};
        // Starting from -1 searches from the first extension, and the first match is used.
        const int index = X509_get_ext_by_OBJ(cert_.get(), object.get(), -1);
        if (index < 0) return {};
        // The extension and its data still belong to the certificate and must not be freed here.
        X509_EXTENSION* extension = X509_get_ext(cert_.get(), index);
        const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(extension);
        const unsigned char* bytes = ASN1_STRING_get0_data(value);
        const int length = ASN1_STRING_length(value);
        // A string value gives its text; anything else its bytes in hexadecimal.
        const unsigned char* cursor = bytes;
        std::unique_ptr<ASN1_TYPE, decltype(&ASN1_TYPE_free)> parsed(d2i_ASN1_TYPE(nullptr, &cursor, length),
                                                                     ASN1_TYPE_free);
        // Parsing moves cursor, and a string counts only if it fills the whole value. Bytes 0C 02
        // 41 42 give "AB"; with a further 00 behind them the result is the hexadecimal
        // "0C02414200".
        if (parsed && cursor == bytes + length) {
            switch (parsed->type) {
            case V_ASN1_UTF8STRING: case V_ASN1_PRINTABLESTRING: case V_ASN1_IA5STRING:
            case V_ASN1_BMPSTRING: case V_ASN1_T61STRING: case V_ASN1_VISIBLESTRING:
            case V_ASN1_UNIVERSALSTRING: {
                unsigned char* utf8 = nullptr;
                // Brings the different string encodings, such as two-byte BMPString, to UTF-8. It
                // allocates the buffer freed below.
                const int size = ASN1_STRING_to_UTF8(&utf8, parsed->value.asn1_string);
                if (size < 0) return {};
                std::u16string text = platform::Utf8ToUtf16(
                    std::string_view(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(size)));
                OPENSSL_free(utf8);
                return text;
            }
            default:
                break;
            }
        }
        static const char digits[] = "0123456789ABCDEF";
        std::u16string hex;
        hex.reserve(static_cast<std::size_t>(length) * 2);
        for (int i = 0; i < length; ++i) {
            // High half first, so the byte 3F becomes "3F".
            hex.push_back(static_cast<char16_t>(digits[bytes[i] >> 4]));
            hex.push_back(static_cast<char16_t>(digits[bytes[i] & 15]));
        }
        return hex;
    }

    std::u16string SignText(const std::u16string& text) override
    {
        // The signature covers these bytes, not the UTF-16 text, so a verifier has to convert the
        // text the same way.
        const std::string bytes = platform::Utf16ToLegacy(text);
        std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
        if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1)
            return {};
        std::size_t size = 0;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        // The first call, without a buffer, gives the largest possible size. The second signs and
        // sets size to the real length, which can be shorter for some key types, so size and not
        // the vector's length is encoded.
        if (EVP_DigestSign(context.get(), nullptr, &size, data, bytes.size()) != 1) return {};
        std::vector<unsigned char> signature(size);
        if (EVP_DigestSign(context.get(), signature.data(), &size, data, bytes.size()) != 1) return {};
        return Ascii16(Base64(signature.data(), size));
    }

    std::u16string Base64Encode(const std::u16string& text) override
    {
        const std::string bytes = platform::Utf16ToLegacy(text);
        return Ascii16(Base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    }

    std::u16string ConvertKeyId(const std::u16string& text) override { return text; }

private:
    std::unique_ptr<X509, X509Free> cert_;
    std::unique_ptr<EVP_PKEY, KeyFree> key_;
};

// Checks the opened file through its descriptor, not the path, so the file examined is the one
// later read. Directories and other non-regular files give null. With ownerOnly, mode 0600 passes
// and 0640 is refused.
std::unique_ptr<FILE, FileClose> OpenRegular(const std::filesystem::path& path, bool ownerOnly)
{
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    struct stat info {};
    if (::fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (ownerOnly && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return nullptr;
    return file;
}

}  // namespace

std::unique_ptr<ICertificateToken> OpenSoftwareToken(const std::filesystem::path& folder)
{
    if (folder.empty()) return nullptr;
    auto certFile = OpenRegular(folder / "cert.pem", false);
    auto keyFile = OpenRegular(folder / "key.pem", true);
    if (!certFile || !keyFile) return nullptr;
    std::unique_ptr<X509, X509Free> cert(PEM_read_X509(certFile.get(), nullptr, nullptr, nullptr));
    // No passphrase: a key that asks for one is not usable here.
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        PEM_read_PrivateKey(keyFile.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
    // Parsing alone does not show that the two belong together; this compares the key with the
    // certificate's public key.
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return nullptr;
    return std::make_unique<SoftwareToken>(std::move(cert), std::move(key));
}

}  // namespace catoken
