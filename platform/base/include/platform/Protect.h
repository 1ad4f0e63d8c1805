// Protected storage of secrets for the current user (what the platform's per-user data
// protection did for remembered passwords).
//
// AES-256-GCM with a random per-user key kept in ConfigFolder()/key (mode 0600, created on
// first use). The protected form is printable text (base64 of version byte, nonce,
// ciphertext and tag) that can be stored in an ini file.
#pragma once

#include <platform/Export.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Protects `secret`; empty result when no key can be made or stored.
PLATFORM_BASE_EXPORT std::string ProtectSecret(std::string_view secret);
// Recovers a secret; nullopt when the text is not ours, was changed, or the key differs.
PLATFORM_BASE_EXPORT std::optional<std::string> UnprotectSecret(std::string_view protectedText);

}  // namespace platform
