// The stored-record analysis desk: a record file (plain or zlib data) through analyse or
// analyse_3. Input: one selector byte (bit 0: analyse_3, bit 1: compressed), then the file.
#include "FuzzSupport.h"

#include <AnalysisDesk/AnalysisDesk.h>

#include <dlfcn.h>

#include <vector>

namespace {

// The desk loads the record library from the program folder for each file and unloads it again.
// Its coverage counters must outlive that, so the library stays loaded for the whole run; without
// it (or its factory) the desk refuses every file, and the run ends.
void KeepRecordLibraryLoaded()
{
    const std::filesystem::path library =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libEcgSignal.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        quenta::fuzz::Unreachable(library.string() + " does not load");
    if (!dlsym(handle, "GetEcgSignal"))
        quenta::fuzz::Unreachable(library.string() + " has no entry GetEcgSignal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("record.ecg");
    static const bool kept = (KeepRecordLibraryLoaded(), true);
    (void)kept;
    quenta::fuzz::InputReader in(data, size);
    const uint8_t selector = in.Take<uint8_t>();
    if (!file.Write(in.RestData(), in.RestSize()))
        quenta::fuzz::Unreachable("the scratch file cannot be written");
    const int compressed = (selector & 2) ? 1 : 0;
    if (selector & 1) {
        SDeskRhythmResult result{};
        analyse_3(file.Path().c_str(), &result, compressed);
    } else {
        std::vector<char> output(kDeskOutputSize);
        analyse(file.Path().c_str(), output.data(), compressed);
    }
    return 0;
}
