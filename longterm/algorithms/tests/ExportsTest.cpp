// The library is bound by name at run time: its exports must be found under their plain names.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Loads the library as a host program would and looks up each entry by string. A function exported
// with C++ name mangling would not be found here, even though code linked against the header still
// builds.
TEST(VelmoraZipExports, BoundByPlainNames)
{
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // The path starts from the executable, so the library must lie beside it and the working
    // directory does not matter.
    const auto library = std::filesystem::path(self).parent_path() / "libVelmoraZip.so";
    // RTLD_NOW resolves undefined functions here, so a missing dependency fails the load and not a
    // later call.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // The library's 45 entries, each found by its plain name.
    for (const char* name : {"QrsdetHolter", "FreeQrsMemory", "AzIIRNotchFilter", "initAllFilter",
                             "PowerLinefilterHolter", "High_pass_filterHolter", "low_pass_filterHolter",
                             "BeatDetAnalyHolter", "BeatDetAnalyHolterDLL", "FreeBeatMemoryHolter",
                             "BeatReClassify", "PVCDetect", "UpdateBeatPara", "GetAlgVersion", "GetPVCVersion",
                             "GetRyhmVersion", "Az_AFdetect", "Mycodeout", "rhymthout",
                             "HCCHRVAnalyse", "HHRVAnalyse", "HPaceClass", "holter_hrt", "holter_single_hrt",
                             "hrt_algorithm", "dc", "ac", "single_dc", "single_ac", "calST", "QTSynDetect",
                             "GetQTSynDetectVersion", "TWAProcInterface", "CalExtremam", "ChooseLeadPravk",
                             "AbpOscillo", "SAECG_Detect", "GetBeatAccFlag", "GetSaecgCalcVersion",
                             "PowerSpectrum", "AutoPowerSpectrum", "RF", "PhaseFrequency", "PIH", "Xcorr"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    using Free = int (*)();
    using Init = unsigned char (*)();
    // dlsym returns an untyped pointer, so these signatures must be kept in step with the library
    // by hand.
    EXPECT_EQ(reinterpret_cast<Free>(::dlsym(handle, "FreeQrsMemory"))(), 1);
    EXPECT_EQ(reinterpret_cast<Init>(::dlsym(handle, "initAllFilter"))(), 15);
    ::dlclose(handle);
}

} // namespace
