// Settings of the signature client, from "CaSign.ini" in the configuration folder, section [CaSign].
#pragma once

#include <filesystem>
#include <string>

namespace casign {

struct CaSignSettings {
    // "ServiceNamespace": the authority's service namespace URI; empty: validation answers false.
    std::string serviceNamespace;
    // "TokenFolder": the software token's folder (cert.pem, key.pem); empty: no token.
    std::filesystem::path tokenFolder;
    // "ConnectTimeout", "IoTimeout": seconds to connect, and to send or receive.
    int connectTimeoutSeconds = 10;
    int ioTimeoutSeconds = 30;
};

std::filesystem::path CaSignSettingsFile();
CaSignSettings LoadCaSignSettings();

}  // namespace casign
