// The two calls of the authority's validation service that the signature client makes.
#pragma once

#include "CaSignSettings.h"

#include <string>
#include <string_view>

namespace casign {

// The path the client appends to the caller's service base URL.
inline constexpr std::string_view kValidationPath = "/SZCAJavaCAS/services/szcaCAValidate.asmx?wsdl";

// True when the service answers "MQ==" to szcaWSSignatureValidateString: the certificate in UTF-8,
// the signature and the signed text as legacy-code-page bytes. `proxyAddress` is "host:port" or
// empty for a direct connection. Every failure (no namespace setting, unusable URL or proxy
// address, no connection, time-out, HTTP error, fault, foreign answer) answers false.
bool ValidateSignature(std::u16string_view certificate, std::u16string_view signedText,
                       std::u16string_view signature, std::u16string_view baseUrl,
                       std::u16string_view proxyAddress, const CaSignSettings& settings);

// True when the service answers "MQ==" to szcaWSCertificateValidateString.
bool ValidateCertificate(std::u16string_view certificate, std::u16string_view baseUrl,
                         std::u16string_view proxyAddress, const CaSignSettings& settings);

}  // namespace casign
