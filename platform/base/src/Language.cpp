/*
 * Turns the locale set in the environment into a small language index, falling back to 1 when no
 * table entry matches.
 */
#include <platform/Language.h>

#include <platform/Text.h>

#include <cstdlib>
#include <string>

namespace platform {

int SystemLanguageIndex()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the next name is tried.
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    // "pt_BR.UTF-8" becomes "pt", which gives 7.
    const std::string primary = ToLowerAscii(locale.substr(0, locale.find_first_of("_.@-")));
    struct Entry {
        const char* code;
        int index;
    };
    static const Entry kLanguages[] = {
        {"zh", 0}, {"cs", 9}, {"de", 4}, {"es", 5}, {"fr", 3}, {"it", 6}, {"pl", 8}, {"pt", 7}, {"ru", 2},
    };
    for (const Entry& entry : kLanguages) {
        if (primary == entry.code)
            return entry.index;
    }
    return 1;
}

}  // namespace platform
