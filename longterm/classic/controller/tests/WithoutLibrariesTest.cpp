// The older data controller when neither the algorithm library nor the packing library can be
// found: every entry is null and the compression wrappers answer -1 touching no file.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/PackingLibrary.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both libraries are looked for in an empty folder before the controller is made.
class NoLibrariesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "classic-nolib-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        holter_base::SetAlgorithmLibraryFolder(m_folder);
        holter_base::SetPackingLibraryFolder(m_folder);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    fs::path m_folder;
};
auto* const g_noLibraries = static_cast<NoLibrariesEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new NoLibrariesEnvironment));

TEST(ClassicControllerWithoutLibraries, EveryEntryIsNull)
{
    const classic::AlgorithmEntries& e = CFileCtrlEx::GetInstance()->GetAlgorithmEntries();
    const void* entries[] = {
        reinterpret_cast<const void*>(e.autoPowerSpectrum), reinterpret_cast<const void*>(e.rf),
        reinterpret_cast<const void*>(e.phaseFrequency),    reinterpret_cast<const void*>(e.xcorr),
        reinterpret_cast<const void*>(e.pih),               reinterpret_cast<const void*>(e.holterHrt),
        reinterpret_cast<const void*>(e.holterSingleHrt),   reinterpret_cast<const void*>(e.hrtAlgorithm),
        reinterpret_cast<const void*>(e.beatClassify),      reinterpret_cast<const void*>(e.beatReClassify),
        reinterpret_cast<const void*>(e.reClassPVC),        reinterpret_cast<const void*>(e.calST),
        reinterpret_cast<const void*>(e.qrsdetHolter),      reinterpret_cast<const void*>(e.freeQrsMemory),
        reinterpret_cast<const void*>(e.hcchrvAnalyse),     reinterpret_cast<const void*>(e.hhrvAnalyse),
        reinterpret_cast<const void*>(e.hPaceClass),        reinterpret_cast<const void*>(e.qtSynDetect),
        reinterpret_cast<const void*>(e.rhymthout),         reinterpret_cast<const void*>(e.mixdmlstChooseLead),
        reinterpret_cast<const void*>(e.highPassFilterHolter), reinterpret_cast<const void*>(e.beatDetAnalyHolterDLL),
        reinterpret_cast<const void*>(e.freeQrsMemoryV2),
    };
    for (size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(entries[i], nullptr) << "entry " << i;
    const holter_base::PackingEntries& p = CFileCtrlEx::GetInstance()->GetPackingEntries();
    EXPECT_EQ(p.encode, nullptr);
    EXPECT_EQ(p.decode, nullptr);
    EXPECT_EQ(p.isEncodeDone, nullptr);
    EXPECT_EQ(p.isDecodeDone, nullptr);
}

TEST(ClassicControllerWithoutLibraries, CompressionAnswersMinusOneAndTouchesNoFile)
{
    const fs::path source = g_noLibraries->m_folder / "rec.dat";
    const fs::path target = g_noLibraries->m_folder / "rec.dat.zip";
    {
        std::ofstream out(source, std::ios::binary);
        out << "recording";
    }
    const auto before = fs::last_write_time(source);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::u16string s = source.u16string(), t = target.u16string();
    EXPECT_EQ(controller->HolterCompression(s, t, 0), -1);
    EXPECT_EQ(controller->HolterDecompression(t, s, 0), -1);
    EXPECT_EQ(controller->HolterIsCompressComplete(s, t), -1);
    EXPECT_EQ(controller->HolterIsDecompressComplete(t, s), -1);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(fs::last_write_time(source), before);
    EXPECT_EQ(fs::file_size(source), 9u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(g_noLibraries->m_folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
