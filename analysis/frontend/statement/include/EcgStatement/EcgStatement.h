// Export of EcgStatement, the statement catalogue: texts and grades of the resting
// interpretation's statement codes in ten languages, and the arrhythmia monitor's bit texts.
#pragma once

#include "EcgStatementCatalog.h"

#define ECGSTATEMENT_EXPORT QUENTA_C_EXPORT

// The library's one catalogue object, created with its ten language tables on the first call and
// destroyed when the library unloads. Never null.
ECGSTATEMENT_EXPORT IECGResult* GetInstance();
