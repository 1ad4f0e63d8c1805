/*
 * Turns the calls of a host window into calls on a certificate token or on the validation service.
 * The key and signing calls go to the token that InitSZCAOcx makes; before that, or when none
 * could be opened, they answer with false or an empty text. The two validation calls need no token
 * and read the settings afresh each time. The text conversions stand apart and hand the caller a
 * buffer of its own.
 */
#include <CaSignPort/SZCACwnd.h>

#include "CaSignSettings.h"
#include "ValidationCalls.h"

#include <platform/Text.h>

#include <cstring>
#include <string_view>

namespace {

constexpr std::u16string_view kKeyConfig = u"sc;szca;#;#;#;";
constexpr std::u16string_view kKeyIdExtension = u"1.2.156.1002";
constexpr std::u16string_view kKeyIdMark = u"SF1";

std::u16string_view Terminated(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

CSZCACwnd::CSZCACwnd(QWidget* parent) : QWidget(parent) {}

CSZCACwnd::~CSZCACwnd() = default;

std::unique_ptr<catoken::ICertificateToken> CSZCACwnd::CreateToken()
{
    return catoken::OpenSoftwareToken(casign::LoadCaSignSettings().tokenFolder);
}

// Answers -1 without a token, 0 when the token's Init fails to confirm and 1 when it does. After a
// 0 the token stays in place, so the other calls still reach it.
int CSZCACwnd::InitSZCAOcx()
{
    token_ = CreateToken();
    if (!token_) return -1;
    return token_->Init() != 0 ? 1 : 0;
}

bool CSZCACwnd::UninitSZCAOcx()
{
    if (token_) token_->Uninit();
    return true;
}

bool CSZCACwnd::GetUKeyState()
{
    if (!token_) return false;
    token_->SetKeyConfig(std::u16string(kKeyConfig));
    return token_->KeyPresent() != 0;
}

// Takes what follows the first mark: "abcSF1XYZSF1Q" has it at 3, so the text from 6 on,
// "XYZSF1Q", is converted.
std::u16string CSZCACwnd::GetUKeyID()
{
    if (!token_) return {};
    const std::u16string value = token_->CertExtension(std::u16string(kKeyIdExtension));
    const auto at = value.find(kKeyIdMark);
    // Without the mark there is no identity to hand on.
    if (at == std::u16string::npos) return {};
    return token_->ConvertKeyId(value.substr(at + kKeyIdMark.size()));
}

std::u16string CSZCACwnd::GetCertData()
{
    return token_ ? token_->CertText() : std::u16string();
}

std::u16string CSZCACwnd::GetLocalSignWord(const std::u16string& text)
{
    return token_ ? token_->SignText(text) : std::u16string();
}

std::u16string CSZCACwnd::GetBase64Encode(const std::u16string& text)
{
    return token_ ? token_->Base64Encode(text) : std::u16string();
}

bool CSZCACwnd::GetWebSignResult(std::u16string certificate, std::u16string signedText, std::u16string signature,
                                 std::u16string baseUrl, std::u16string proxyAddress)
{
    return casign::ValidateSignature(certificate, signedText, signature, baseUrl, proxyAddress,
                                     casign::LoadCaSignSettings());
}

bool CSZCACwnd::Certificate(std::u16string certificate, std::u16string baseUrl, std::u16string proxyAddress)
{
    return casign::ValidateCertificate(certificate, baseUrl, proxyAddress, casign::LoadCaSignSettings());
}

char* CSZCACwnd::UnicodeToANSI(const char16_t* text)
{
    // One spare byte beyond the terminator, as callers of the older form expect.
    const std::string bytes = platform::Utf16ToLegacy(Terminated(text));
    // The empty parentheses zero the array, which supplies the terminator that memcpy does not
    // copy. The caller releases it with delete[].
    auto* buffer = new char[bytes.size() + 2]();
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

char* CSZCACwnd::unicodeToUtf8(const char16_t* text)
{
    bool ok = true;
    const std::string bytes = platform::Utf16ToUtf8(Terminated(text), &ok);
    // Null means a failed conversion; a null or empty input gives an empty string instead.
    if (!ok) return nullptr;
    auto* buffer = new char[bytes.size() + 1]();
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}
