// Local user passwords.
#include "Password.h"

#include <platform/Text.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace localstore {

namespace {

constexpr int kRounds = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

bool Derive(const std::u16string& password, const std::vector<uint8_t>& salt, int rounds,
            std::vector<uint8_t>& out)
{
    const std::string utf8 = platform::Utf16ToUtf8(password);
    out.assign(kHashBytes, 0);
    const bool ok = PKCS5_PBKDF2_HMAC(utf8.data(), static_cast<int>(utf8.size()), salt.data(),
                                      static_cast<int>(salt.size()), rounds, EVP_sha256(), kHashBytes, out.data()) == 1;
    // Logins run on pool workers that live until the process ends; the library's per-thread
    // state is given back at once rather than left to the thread's end.
    OPENSSL_thread_stop();
    return ok;
}

}  // namespace

PasswordHash HashPassword(const std::u16string& password)
{
    PasswordHash result;
    result.salt.assign(kSaltBytes, 0);
    if (RAND_bytes(result.salt.data(), kSaltBytes) != 1)
        return {};
    result.rounds = kRounds;
    if (!Derive(password, result.salt, result.rounds, result.hash))
        return {};
    return result;
}

bool CheckPassword(const std::u16string& password, const PasswordHash& stored)
{
    if (stored.hash.size() != static_cast<std::size_t>(kHashBytes) || stored.salt.empty() || stored.rounds <= 0)
        return false;
    std::vector<uint8_t> derived;
    if (!Derive(password, stored.salt, stored.rounds, derived))
        return false;
    return CRYPTO_memcmp(derived.data(), stored.hash.data(), derived.size()) == 0;
}

}  // namespace localstore
