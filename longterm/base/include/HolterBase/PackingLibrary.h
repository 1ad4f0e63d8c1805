// The outside packing library LzmaPack as the long-term libraries bind it: its four C entries by
// name, from the program folder (or the folder a test chose). The newer review module opens it
// for each packing call; the older data controller once, for its whole life. A missing library or
// entry leaves that pointer null, and the caller answers -1.
#pragma once

#include <HolterBase/Export.h>

#include <platform/Library.h>

#include <filesystem>
#include <string>

namespace holter_base {

// The library's name: libLzmaPack.so in the folder below.
inline constexpr char kPackingLibraryName[] = "LzmaPack";

// The packers take (source path, target path, flag), the completion queries (source, target);
// paths are the file system's own names (UTF-8). All answer the library's long result.
using PackFn = int (*)(const char*, const char*, int);
using PackDoneFn = int (*)(const char*, const char*);

// The library opened and its entries bound (each null when missing); closed with the object.
struct HOLTERBASE_EXPORT PackingEntries {
    PackingEntries();
    platform::Library library;
    PackDoneFn isEncodeDone = nullptr;  // "Pravk_IsEncodeDone"
    PackDoneFn isDecodeDone = nullptr;  // "Pravk_IsDecodeDone"
    PackFn encode = nullptr;            // "Pravk_LzmaPackEncode"
    PackFn decode = nullptr;            // "Pravk_LzmaPackDecode"
};

// One packer or completion query of `entries` called with the two paths (UTF-16, handed to the
// library as the file system's UTF-8 names): the library's result, or kPackingEntryMissing when
// the entry is missing (no file is touched then).
inline constexpr int kPackingEntryMissing = -1;
HOLTERBASE_EXPORT int CallPacker(const PackingEntries& entries, PackFn PackingEntries::*packer,
                                 const std::u16string& source, const std::u16string& target, int flag);
HOLTERBASE_EXPORT int CallPackDone(const PackingEntries& entries, PackDoneFn PackingEntries::*query,
                                   const std::u16string& source, const std::u16string& target);

// Tests only: open the library from this folder instead of the program folder (empty: the
// program folder again). Libraries bound before the call keep what they bound.
HOLTERBASE_EXPORT void SetPackingLibraryFolder(const std::filesystem::path& folder);
HOLTERBASE_EXPORT std::filesystem::path PackingLibraryFolder();

}  // namespace holter_base
