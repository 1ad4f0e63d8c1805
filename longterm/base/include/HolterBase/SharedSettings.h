// The settings the long-term modules share with the workstation in its SystemSet.ini, which they
// only read (a missing key is never written there).
//
// The language: [ModuleSet] "Language" carries the
// workstation's language index (0 Chinese, 1 English, 2 Russian, 3 French, 4 German, 5 Spanish,
// 6 Italian, 7 Portuguese, 8 Polish, 9 Czech); the long-term modules number their languages
// otherwise (ELanguage: 0 Chinese, 1 English, 2 Italian, 6 German, 9 Czech, 10 Turkish). These
// are the one conversion between the two codings.
#pragma once

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Export.h>

#include <string>

namespace holterbase {

// The long-term language of a workstation index; a language the long-term modules have no texts
// for (and any index outside 0..9) gives English.
HOLTERBASE_EXPORT ELanguage LongTermLanguageOf(int workstationIndex);

// The workstation index of a long-term language; one the workstation has no texts for (Turkish,
// the unused codes) gives English.
HOLTERBASE_EXPORT int WorkstationLanguageOf(int longTermLanguage);

// The long-term language that the shared setting gives: the stored workstation index converted;
// when the key is missing or out of range, the one default both programs read alike (Chinese).
// Nothing is written.
HOLTERBASE_EXPORT ELanguage SharedLanguageSetting();

// The data folder that [System] "DefaultWorkPath" gives, read as the workstation reads its work
// folder: empty, or naming nothing that exists, it is the per-user data folder (<data
// home>/TavrinNET) for both programs.
HOLTERBASE_EXPORT std::string SharedWorkFolder();

}  // namespace holterbase
