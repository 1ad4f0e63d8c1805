// Where the long-term libraries load the long-term algorithm library VelmoraZip from: the
// program folder, or the folder a test chose for its stand-in. The runners of the analysis
// engine and the recording reader bind its entries by name; a missing library or entry leaves
// the feature off.
#pragma once

#include <HolterBase/Export.h>

#include <platform/Library.h>

#include <filesystem>

namespace holter_base {

// The library's name: libVelmoraZip.so in the folder below.
inline constexpr char kAlgorithmLibraryName[] = "VelmoraZip";

// Opens the algorithm library (an empty handle when it is missing).
HOLTERBASE_EXPORT platform::Library OpenAlgorithmLibrary();

// The same, then the load trace "========load holter error:%d========" (0 when it loaded, else
// the error number) to the system log at debug level, whatever the outcome.
HOLTERBASE_EXPORT platform::Library OpenAlgorithmLibraryWithTrace();

// Tests only: load the library from this folder instead of the program folder (empty: the
// program folder again).
HOLTERBASE_EXPORT void SetAlgorithmLibraryFolder(const std::filesystem::path& folder);

}  // namespace holter_base
