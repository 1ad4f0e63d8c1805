// The module's own string table: texts the message boxes of the case opening, export and network
// new patient take by string id. They live in the chosen language file as a table of their own,
// section "ResString" (keys IDS<id>), apart from the language texts of the same numbers.
#pragma once

#include <HolterView/HolterViewExport.h>

#include <string>

// The text of string `id` of the chosen language file; empty when it has none.
HOLTERVIEW_EXPORT std::string LoadResString(unsigned id);
