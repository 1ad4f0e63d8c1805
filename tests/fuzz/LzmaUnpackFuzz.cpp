// The packed case files of the long-term module: an archive of the file server or a network case
// file, unpacked as the file-server synchronisation and the case opening unpack them: the
// completion check first, then the unpacking, through the packing library opened by name from the
// program folder for each call. Input: a flag byte (bit 0: a stale target lies there already),
// then the packed file. A stream that unpacks leaves a target the completion check finds complete;
// one that does not leaves the stale target as it was (or none) and no temporary file.
#include "FuzzSupport.h"

#include <HolterBase/PackingLibrary.h>

#include <platform/Text.h>


namespace {

namespace fs = std::filesystem;
using holter_base::PackingEntries;

// A few bytes may unpack to gigabytes: a file of this process stops growing at 64 MiB (the write
// fails as on a full disk), which is far beyond any seed's recording.
constexpr rlim_t kLargestUnpacked = 64u << 20;
constexpr char kStale[] = "stale target";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("lzma");
    // Kept open for the whole run: the calls below open and close the library once more each, as
    // the product does, and the library must stay mapped while the fuzzer counts its coverage.
    static const PackingEntries held;
    static const bool bounded = quenta::fuzz::LimitFileSize(kLargestUnpacked);
    if (held.decode == nullptr || held.isDecodeDone == nullptr)
        quenta::fuzz::Unreachable("LzmaPack or its unpacking entries do not load from the program folder");
    if (!bounded || !folder.Empty())
        quenta::fuzz::Unreachable("the scratch folder cannot be laid out");
    quenta::fuzz::InputReader in(data, size);
    const bool stale = (in.Take<uint8_t>() & 1) != 0;
    const fs::path archive = folder.Path() / "case.DAT.zip";
    const fs::path target = folder.Path() / "case.DAT";
    if (!quenta::fuzz::WriteFile(archive, in.RestData(), in.RestSize()) ||
        (stale && !quenta::fuzz::WriteFile(target, kStale, sizeof kStale - 1)))
        quenta::fuzz::Unreachable("the archive cannot be written");
    const std::u16string source16 = platform::Utf8ToUtf16(archive.string());
    const std::u16string target16 = platform::Utf8ToUtf16(target.string());

    if (holter_base::CallPackDone(PackingEntries(), &PackingEntries::isDecodeDone, source16, target16) == 1)
        return 0;  // the stale target is what the archive unpacks to: nothing to do
    const int result = holter_base::CallPacker(PackingEntries(), &PackingEntries::decode, source16, target16, 0);
    std::error_code error;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path(), error))
        files += entry.is_regular_file(error) ? 1 : 0;
    if (result == 0) {
        if (files != 2 || holter_base::CallPackDone(PackingEntries(), &PackingEntries::isDecodeDone, source16, target16) != 1)
            __builtin_trap();  // unpacked, but the target is missing or not what the archive holds
    } else {
        if (files != (stale ? 2u : 1u) || (stale && quenta::fuzz::ReadAll(target) != kStale))
            __builtin_trap();  // a failed unpacking left a partial file or spoilt the stale target
    }
    return 0;
}
