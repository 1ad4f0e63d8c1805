// The ini read path: a settings store reads hundreds of keys, each through a free function
// that reads the file anew.
#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kKeys = 300;

std::string KeyName(int i) { return "SettingKey" + std::to_string(i); }
// Thirty keys to a section: key 65 is SettingKey65 in Group2. The writer and the readers derive
// both names from the same index, so lookups hit existing keys.
std::string SectionName(int i) { return "Group" + std::to_string(i / 30); }

// A 300-key file in ten sections, written once per process.
const std::filesystem::path& SampleFile(platform::IniEncoding encoding)
{
    // One slot for each IniEncoding value, used as the index; a new encoding needs a larger array.
    // An empty path means the file is not made yet.
    static std::filesystem::path files[4];
    auto& file = files[static_cast<int>(encoding)];
    if (file.empty()) {
        // mkdtemp fills in the X characters in place, so the pattern must be a writable string.
        std::string pattern = (platform::TempFolder() / "ini-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        file = std::filesystem::path(pattern) / "Settings.ini";
        platform::IniDocument document;
        document.SetEncoding(encoding);
        for (int i = 0; i < kKeys; ++i)
            document.Set(SectionName(i), KeyName(i), "value " + std::to_string(i * 7) + " 心电");
        document.Save(file);
    }
    return file;
}

void ReadAllKeysFreeFunctions(benchmark::State& state)
{
    // Fetched before the timed loop, so creating the sample is not measured.
    const auto& file = SampleFile(static_cast<platform::IniEncoding>(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i)
            benchmark::DoNotOptimize(platform::IniGetString(file, SectionName(i), KeyName(i), "ERROR"));
    }
    // Counts keys, not passes, so the rate compares directly with the one-document benchmark.
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(ReadAllKeysFreeFunctions)
    ->Arg(static_cast<int>(platform::IniEncoding::Utf8))
    ->Arg(static_cast<int>(platform::IniEncoding::Utf16LE))
    ->Arg(static_cast<int>(platform::IniEncoding::Legacy));

void ReadAllKeysOneDocument(benchmark::State& state)
{
    const auto& file = SampleFile(platform::IniEncoding::Utf8);
    for (auto _ : state) {
        platform::IniDocument document;
        // Loading inside the loop charges each pass with one read and parse, shared by 300
        // lookups.
        document.Load(file);
        for (int i = 0; i < kKeys; ++i) benchmark::DoNotOptimize(document.GetInt(SectionName(i), KeyName(i), -1));
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(ReadAllKeysOneDocument);

}  // namespace

namespace {

// One key written through the free function: read, change, write beside, flush, rename.
void WriteOneKey(benchmark::State& state)
{
    std::string pattern = (platform::TempFolder() / "ini-bench-XXXXXX").string();
    ::mkdtemp(pattern.data());
    const auto file = std::filesystem::path(pattern) / "Settings.ini";
    // Writes go to a private copy; changing the shared sample would alter what the read benchmarks
    // measure.
    std::filesystem::copy_file(SampleFile(platform::IniEncoding::Utf8), file);
    int i = 0;
    for (auto _ : state) {
        // Keys cycle while the value keeps growing: pass 300 returns to SettingKey0 and writes
        // "300" over "0", so a write always changes the text.
        platform::IniWriteString(file, SectionName(i % kKeys), KeyName(i % kKeys), std::to_string(i));
        ++i;
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(WriteOneKey);

}  // namespace
