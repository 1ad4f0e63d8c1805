/*
 * Looks up interface texts by number in the language's ini file: id 57 reads key IDS57.
 */
#include <HolterView/ResourceStrings.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/Ini.h>

std::string LoadResString(unsigned id)
{
    const std::string file = CLanguageLocale::FileName();
    if (file.empty())
        return {};
    return platform::IniGetString(file, "ResString", "IDS" + std::to_string(id), "");
}
