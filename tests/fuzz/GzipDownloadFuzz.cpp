// The gzip files the consultation client downloads, unpacked through the client's own file
// operations (the web link's are the same gzip operations): the unpacking, then the two length
// checks between the gzip file and what it unpacked to. Input: a flag byte (bit 0: a stale target
// lies there already), then the downloaded file. An unpacking that succeeds must pass both checks
// whenever the file is gzip data and unpacked to something; one that fails leaves no target.
#include "FuzzSupport.h"

#include "EcgTeleconsult.h"

namespace {

namespace fs = std::filesystem;

// Gzip data unpacks to at most about a thousand times its size: a file of this process stops
// growing at 64 MiB (the write fails as on a full disk).
constexpr rlim_t kLargestUnpacked = 64u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("gzip");
    static teleconsult::CEcgTeleconsult client;
    static const bool bounded = quenta::fuzz::LimitFileSize(kLargestUnpacked);
    if (!bounded || !folder.Empty())
        quenta::fuzz::Unreachable("the scratch folder cannot be laid out");
    quenta::fuzz::InputReader in(data, size);
    const bool stale = (in.Take<uint8_t>() & 1) != 0;
    const fs::path gz = folder.Path() / "case.ecg.gz";
    const fs::path target = folder.Path() / "case.ecg";
    if (!quenta::fuzz::WriteFile(gz, in.RestData(), in.RestSize()) ||
        (stale && !quenta::fuzz::WriteFile(target, "stale", 5)))
        quenta::fuzz::Unreachable("the download cannot be written");

    const int result = client.UnCompress(target.c_str(), gz.c_str());
    std::error_code error;
    if (result != 0) {
        if (fs::exists(target, error))
            __builtin_trap();  // a failed unpacking left a target
        return 0;
    }
    if (!fs::is_regular_file(target, error))
        __builtin_trap();  // success without a target
    const bool gzipData = in.RestSize() >= 2 && in.RestData()[0] == 0x1f && in.RestData()[1] == 0x8b;
    if (gzipData && fs::file_size(target, error) > 0 &&
        (client.IsUnCompressFileCorrect(gz.c_str(), target.c_str()) != 0 ||
         client.IsCompressFileCorrect(gz.c_str(), target.c_str()) != 0))
        __builtin_trap();  // the checks disagree with the unpacking
    return 0;
}
