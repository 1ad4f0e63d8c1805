// The ini engine: the input is an ini file, read through the document and the free functions
// (every section and key it lists), then written to.
#include "FuzzSupport.h"

#include <platform/Ini.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("settings.ini");
    if (!file.Write(data, size))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    platform::IniDocument document;
    document.Load(file.Path());
    const auto sections = platform::IniSectionNames(file.Path());
    for (const std::string& section : sections) {
        platform::IniGetSection(file.Path(), section);
        for (const std::string& key : document.KeyNames(section)) {
            platform::IniGetString(file.Path(), section, key, "");
            platform::IniGetInt(file.Path(), section, key, 0);
        }
    }
    platform::IniDocument again;
    again.Parse(document.ToText());
    again.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    platform::IniWriteString(file.Path(), sections.empty() ? "S" : sections.front(), "k", "v");
    platform::IniWriteString(file.Path(), sections.empty() ? "S" : sections.back(), std::nullopt, std::nullopt);
    return 0;
}
