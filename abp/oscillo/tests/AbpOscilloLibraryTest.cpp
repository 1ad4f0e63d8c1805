// The stand-alone library as a program binds it: loaded by file, its one function found by its
// plain name, answering as the long-term algorithm library's function of the same name does.
#include <AbpOscilloSearch/AbpOscillo.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using AbpOscilloFn = int32_t (*)(int32_t*, const SAbpOscilloInput*);

// The defined dynamic symbols of a library that are functions (nm type T or W).
std::set<std::string> ExportedFunctions(const char* library)
{
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + library + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char type = 0;
        char name[400] = {};
        if (std::sscanf(line, "%*s %c %399s", &type, name) == 2 && (type == 'T' || type == 'W' || type == 'i'))
            names.insert(name);
    }
    ::pclose(pipe);
    return names;
}

TEST(AbpOscilloLibrary, ExportsOnlyAbpOscillo)
{
    EXPECT_EQ(ExportedFunctions(ABPOSCILLO_LIBRARY), std::set<std::string>{"AbpOscillo"});
}

TEST(AbpOscilloLibrary, LoadedByFileAnswersTheReading)
{
    void* handle = ::dlopen(ABPOSCILLO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    const auto fn = reinterpret_cast<AbpOscilloFn>(::dlsym(handle, "AbpOscillo"));
    ASSERT_NE(fn, nullptr);

    // Pulses at 60 bpm under a Gaussian envelope centred at 400 on a falling cuff pressure.
    std::vector<int16_t> w(800);
    for (int i = 0; i < 800; ++i) {
        const double envelope = std::exp(-0.5 * std::pow((i - 400) / 120.0, 2));
        const double pulse = std::exp(-0.5 * std::pow((std::fmod(799 - i, 32.0) - 6) / 2.0, 2));
        w[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(2400 + 2.0 * i + 300 * envelope * pulse));
    }
    SAbpOscilloInput in;
    in.samples = w.data();
    in.count = 800;
    in.pulseRate = 60;
    in.peakIndex = 390;
    in.sampleRate = 32;
    in.diaRatio = 0.5f;
    in.sysRatio = 0.55f;
    int32_t out[3] = {-7, -7, -7};
    ASSERT_EQ(fn(out, &in), kAbpDone);
    EXPECT_NEAR(out[kAbpMean], 400, 16);
    EXPECT_LT(out[kAbpDiastolic], out[kAbpMean]);
    EXPECT_GT(out[kAbpSystolic], out[kAbpMean]);

    // Refusals leave the output as it was.
    int32_t kept[3] = {-7, -7, -7};
    in.pulseRate = 301;
    EXPECT_EQ(fn(kept, &in), kAbpBadArgument);
    EXPECT_EQ(kept[0], -7);
    EXPECT_EQ(fn(nullptr, &in), kAbpNullArgument);
    ::dlclose(handle);
}

}  // namespace
