// The interface language that every program of the system takes while the shared setting holds
// none (a fresh installation): one index for all of them, in the one order of the language
// setting (0 Chinese, 1 English, 2 Russian, 3 French, 4 German, 5 Spanish, 6 Italian,
// 7 Portuguese, 8 Polish, 9 Czech).
#pragma once

namespace platform {

// Chinese, the language the long-term modules have always taken for a missing setting: the
// workstation takes the same, so that neither program's first start decides the other's
// language.
inline constexpr int kDefaultLanguageIndex = 0;

}  // namespace platform
