/*
 * Reads the client's settings from the ini file anew at each call and keeps nothing between calls,
 * so a changed file counts from the next load on.
 */
#include "CaSignSettings.h"

#include <platform/Folders.h>
#include <platform/Ini.h>

namespace casign {

std::filesystem::path CaSignSettingsFile()
{
    return platform::ConfigFolder() / "CaSign.ini";
}

CaSignSettings LoadCaSignSettings()
{
    const auto file = CaSignSettingsFile();
    CaSignSettings settings;
    settings.serviceNamespace = platform::IniGetString(file, "CaSign", "ServiceNamespace", "");
    settings.tokenFolder = platform::IniGetString(file, "CaSign", "TokenFolder", "");
    // A time-out of 0 or less would wait without end: keep the defaults then.
    const int connect = platform::IniGetInt(file, "CaSign", "ConnectTimeout", settings.connectTimeoutSeconds);
    const int io = platform::IniGetInt(file, "CaSign", "IoTimeout", settings.ioTimeoutSeconds);
    // Each value is judged alone: ConnectTimeout=0 with IoTimeout=5 gives 10 and 5 seconds.
    if (connect > 0) settings.connectTimeoutSeconds = connect;
    if (io > 0) settings.ioTimeoutSeconds = io;
    return settings;
}

}  // namespace casign
