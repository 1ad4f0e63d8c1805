// Local user passwords: salted PBKDF2-HMAC-SHA256, never stored in clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace localstore {

struct PasswordHash {
    std::vector<uint8_t> salt;
    std::vector<uint8_t> hash;
    int rounds = 0;
};

// A new salted hash of the password; empty hash when no random salt could be made.
PasswordHash HashPassword(const std::u16string& password);
// Whether the password gives the stored hash (constant-time comparison).
bool CheckPassword(const std::u16string& password, const PasswordHash& stored);

}  // namespace localstore
