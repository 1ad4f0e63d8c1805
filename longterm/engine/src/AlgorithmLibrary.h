// Where the runners load the long-term algorithm library from: the program folder, or the
// folder a test chose for its scripted stand-in.
#pragma once

#include <platform/Library.h>

#include <filesystem>

namespace holter_engine {

// Opens the algorithm library (an empty handle when it is missing).
platform::Library OpenAlgorithmLibrary();

// Tests only: load the library from this folder instead of the program folder (empty: the
// program folder again).
void SetAlgorithmLibraryFolder(const std::filesystem::path& folder);

}  // namespace holter_engine
