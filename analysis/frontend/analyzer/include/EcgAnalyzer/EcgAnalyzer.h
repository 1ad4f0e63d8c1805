// Export of the analysis front end EcgAnalyzer.
#pragma once

#include <IEcgAnalyzer.h>
#include <QuentaExport.h>

#include <filesystem>

#define ECGANALYZER_C_EXPORT QUENTA_C_EXPORT
#define ECGANALYZER_EXPORT QUENTA_DECL_EXPORT

// A new analyzer bound to EcgInterp and ArrhythmiaWatch of the program folder; the caller
// releases it through Release. Null only when memory runs out.
ECGANALYZER_C_EXPORT IEcgAnalyzer* GetEcgAnalyzer();

namespace ecganalyzer {
// The same, binding the two libraries of `folder` instead (tests use libraries of their own).
ECGANALYZER_EXPORT IEcgAnalyzer* MakeEcgAnalyzer(const std::filesystem::path& folder);
}  // namespace ecganalyzer
