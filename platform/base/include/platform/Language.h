// The interface language of a fresh installation: the system's language as one index for every
// program that reads the shared setting (0 Chinese, 1 English, 2 Russian, 3 French, 4 German,
// 5 Spanish, 6 Italian, 7 Portuguese, 8 Polish, 9 Czech).
#pragma once

#include <platform/Export.h>

namespace platform {

// The primary language of the locale (LC_ALL, LC_MESSAGES or LANG, the first that is set) as an
// index of the order above; English for any other language and for no locale at all.
PLATFORM_BASE_EXPORT int SystemLanguageIndex();

}  // namespace platform
