/*
 * Loads a packing library, looks up its four functions once and calls them with UTF-16 paths
 * converted to UTF-8. The folder is read while a PackingEntries is constructed, so
 * SetPackingLibraryFolder must run before that to have an effect. A call through a null entry
 * returns kPackingEntryMissing.
 */
#include <HolterBase/PackingLibrary.h>

#include <platform/Text.h>

#include <mutex>

namespace holter_base {

namespace {

std::mutex g_packingFolderLock;
std::filesystem::path g_packingFolder;  // empty: the program folder

}  // namespace

PackingEntries::PackingEntries() : library(kPackingLibraryName, PackingLibraryFolder())
{
    if (!library.IsOpen())
        return;
    isEncodeDone = library.Function<PackDoneFn>("Pravk_IsEncodeDone");
    isDecodeDone = library.Function<PackDoneFn>("Pravk_IsDecodeDone");
    encode = library.Function<PackFn>("Pravk_LzmaPackEncode");
    decode = library.Function<PackFn>("Pravk_LzmaPackDecode");
}

// The member pointer selects the entry, so encode and decode share this path; the packer's own
// result is passed through unchanged.
int CallPacker(const PackingEntries& entries, PackFn PackingEntries::*packer, const std::u16string& source,
               const std::u16string& target, int flag)
{
    const PackFn fn = entries.*packer;
    if (fn == nullptr)
        return kPackingEntryMissing;
    // Named strings keep the character pointers valid until the packer returns.
    const std::string from = platform::Utf16ToUtf8(source);
    const std::string to = platform::Utf16ToUtf8(target);
    return fn(from.c_str(), to.c_str(), flag);
}

int CallPackDone(const PackingEntries& entries, PackDoneFn PackingEntries::*query, const std::u16string& source,
                 const std::u16string& target)
{
    const PackDoneFn fn = entries.*query;
    if (fn == nullptr)
        return kPackingEntryMissing;
    const std::string from = platform::Utf16ToUtf8(source);
    const std::string to = platform::Utf16ToUtf8(target);
    return fn(from.c_str(), to.c_str());
}

void SetPackingLibraryFolder(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(g_packingFolderLock);
    g_packingFolder = folder;
}

// Returns a copy made under the lock, so a later change cannot disturb the caller.
std::filesystem::path PackingLibraryFolder()
{
    std::lock_guard<std::mutex> lock(g_packingFolderLock);
    return g_packingFolder;
}

}  // namespace holter_base
