// Protected storage of secrets: AES-256-GCM with a per-user random key file.
//
// Protected text = base64(version 1 | 12-byte nonce | ciphertext | 16-byte tag); the version
// byte is authenticated as additional data.
#include <platform/Protect.h>

#include <platform/Folders.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// AES-256 takes exactly 32 key bytes, and LoadKey refuses a key file of any other size.
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// UnprotectSecret accepts only this value, so changing it makes all previously stored text
// unreadable.
constexpr unsigned char kVersion = 1;

// Key bytes wiped when they go out of scope.
struct Key {
    std::array<unsigned char, kKeySize> bytes{};
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

std::filesystem::path KeyPath() { return ConfigFolder() / "key"; }

bool LoadKey(const std::filesystem::path& path, Key& key)
{
    // O_NOFOLLOW refuses a symbolic link as the key file. O_NONBLOCK keeps the open from hanging
    // on a FIFO, which the S_ISREG test then rejects.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // The checks use the open descriptor, not the path, so they describe the same file that is
    // read even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              st.st_size == static_cast<off_t>(kKeySize) &&
              ReadUpTo(fd, key.bytes.data(), kKeySize) == static_cast<long long>(kKeySize);
    ::close(fd);
    return ok;
}

// Creates the key file race-free: the key is written to a private temporary file which is
// then linked to the final name; link fails when another process was first, and then its key
// is used. Readers never see a half-written key.
bool CreateKey(const std::filesystem::path& path, Key& key)
{
    if (RAND_bytes(key.bytes.data(), static_cast<int>(kKeySize)) != 1) return false;
    // Random bytes give each attempt its own temporary name, 16 hex digits long; the byte 0xA7
    // adds "a7". O_EXCL makes the open fail if that name exists.
    std::array<unsigned char, 8> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return false;
    std::string suffix;
    for (unsigned char c : random) {
        static const char kHex[] = "0123456789abcdef";
        suffix += kHex[c >> 4];
        suffix += kHex[c & 15];
    }
    // The temporary file sits in the key's own folder because a hard link cannot cross file
    // systems.
    const std::filesystem::path temp = path.parent_path() / (".key." + suffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // fchmod sets the exact mode whatever the umask removed. fsync comes before the link, so the
    // final name is not given to data that failed to reach the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.bytes.data(), kKeySize) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::link(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        // The other process's key overwrites the one generated above, so both processes protect
        // with the same key.
        if (errno == EEXIST) ok = LoadKey(path, key);
    }
    ::unlink(temp.c_str());
    return ok;
}

// With create false a missing key is simply a failure, and nothing is written to disk.
bool GetKey(bool create, Key& key)
{
    const std::filesystem::path path = KeyPath();
    if (LoadKey(path, key)) return true;
    if (!create) return false;
    // A key file that exists but cannot be used is left alone: replacing it would lose every
    // secret protected with it.
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link counts as an existing key
    // file.
    if (::lstat(path.c_str(), &st) == 0) return false;
    return CreateKey(path, key);
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<unsigned char>& data)
{
    std::string out;
    // Each started group of 3 bytes takes 4 characters: 29 bytes give 31 / 3 * 4 = 40.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    const std::size_t rest = data.size() - i;
    // One byte left fills two characters, the second padded with zero bits: 0x4D gives 19 and 16,
    // so "TQ==".
    if (rest == 1) {
        const uint32_t v = data[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict decoding: length a multiple of 4, padding only at the end.
bool Base64Decode(std::string_view text, std::vector<unsigned char>& out)
{
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Only the last two places of the last group may be padding; any other '=' reaches
            // Base64Value and is refused as -1.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return false;  // data after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return false;
        }
        // Canonical form only: the bits under the padding are zero.
        if ((padding == 1 && (v[2] & 3) != 0) || (padding == 2 && (v[1] & 15) != 0)) return false;
        // "TQ==" gives 19 << 18 | 16 << 12 = 0x4D0000, and with two paddings only the top byte
        // 0x4D is kept.
        const uint32_t word = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                              (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<unsigned char>(word >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>(word >> 8));
        if (padding < 1) out.push_back(static_cast<unsigned char>(word));
    }
    return true;
}

// Lets the unique_ptr release the OpenSSL context on every early return.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

}  // namespace

// An empty result means failure. Success is never empty, since even an empty secret yields 29
// bytes, or 40 characters.
std::string ProtectSecret(std::string_view secret)
{
    // OpenSSL takes lengths as int, and this bound keeps the casts below in range.
    if (secret.size() > (1u << 30)) return {};
    Key key;
    if (!GetKey(true, key)) return {};
    // For a 5-byte secret the blob has 34 bytes: version at 0, nonce at 1, ciphertext at 13, tag
    // at 18.
    std::vector<unsigned char> blob(1 + kNonceSize + secret.size() + kTagSize);
    blob[0] = kVersion;
    unsigned char* nonce = blob.data() + 1;
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + secret.size();
    // GCM breaks down if a nonce repeats under one key, so each call draws a new one. Protecting
    // the same secret twice therefore gives different text.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return {};

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set. The update with a null output feeds the version byte in as authenticated
    // data.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, blob.data(), 1) != 1)
        return {};
    if (!secret.empty() &&
        EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(secret.data()),
                          static_cast<int>(secret.size())) != 1)
        return {};
    // GCM writes no bytes at this step, so the pointer to the tag area is harmless. The tag can be
    // fetched only after it.
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + secret.size(), &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) != 1)
        return {};
    return Base64Encode(blob);
}

// Returns nullopt for malformed text, another version, an unusable key or a failed tag check; an
// empty string is a valid secret.
std::optional<std::string> UnprotectSecret(std::string_view protectedText)
{
    std::vector<unsigned char> blob;
    if (!Base64Decode(protectedText, blob)) return std::nullopt;
    // The minimum of 29 bytes also keeps the cipherSize subtraction below from wrapping around.
    if (blob.size() < 1 + kNonceSize + kTagSize || blob[0] != kVersion) return std::nullopt;
    Key key;
    // No key is created here, because a new one could not decrypt existing text.
    if (!GetKey(false, key)) return std::nullopt;

    const unsigned char* nonce = blob.data() + 1;
    const unsigned char* cipher = nonce + kNonceSize;
    const std::size_t cipherSize = blob.size() - 1 - kNonceSize - kTagSize;
    unsigned char* tag = blob.data() + blob.size() - kTagSize;

    std::string plain(cipherSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, blob.data(), 1) != 1)
        return std::nullopt;
    if (cipherSize > 0 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, cipher,
                          static_cast<int>(cipherSize)) != 1) {
        // These bytes have not passed the tag check, so they are wiped rather than left in freed
        // memory.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    unsigned char finalBlock[16];
    // The tag must be set before the final call, which compares it and fails if the key, nonce,
    // version byte or ciphertext differs. Until then plain must not be returned.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), finalBlock, &len) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

}  // namespace platform
