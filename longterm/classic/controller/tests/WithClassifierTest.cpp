// The older data controller with the engine tests' stand-in library that also exports the block
// classifier and the second lead chooser, which the real library lacks.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ClassifierLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "classic-classifier-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The settings store's ini folder, so that saved settings can be read back.
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        fs::create_directories(folder / "TavrinNET");
        holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_CLASSIFIER_DIR);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};
auto* const g_classifier = static_cast<ClassifierLibraryEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new ClassifierLibraryEnvironment));

TEST(ClassicControllerWithClassifier, BindsTheClassifierAndTheLeadChooser)
{
    const classic::AlgorithmEntries& e = CFileCtrlEx::GetInstance()->GetAlgorithmEntries();
    EXPECT_NE(e.beatClassify, nullptr);
    EXPECT_NE(e.mixdmlstChooseLead, nullptr);
}

// The chooser's 1-based leads become the settings' 0-based leads, in memory and in the ini; the
// QT formula stays; without a recording nothing changes.
TEST(ClassicControllerWithClassifier, LeadChoiceStoresTheChosenLeadsAndKeepsTheQtFormula)
{
    const fs::path file = g_classifier->folder / "rec.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(256 * 3 * 2 * 10, '\0');
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    classic::SaveCfgAna(classic::SCfgAna{0, 1, 2});
    const platform::Library fake("VelmoraZip", FAKE_ZIP_CLASSIFIER_DIR);
    fake.Function<void (*)(int, int)>("FakeZipScriptLeads")(2, 1);

    controller->SetWavePath((g_classifier->folder / "missing.dat").string());
    controller->AtuoChooseLeads();
    classic::SCfgAna leads;
    classic::GetCfgAna(leads);
    EXPECT_EQ(leads.Channel1, 0) << "no recording, no choice";

    controller->SetWavePath(file.string());
    controller->AtuoChooseLeads();
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipLastArgument")("MixdmlstChooseLead"), 256 * 300)
        << "300 s of samples";
    CEnvSingleton::Instance()->InitParam();
    classic::GetCfgAna(leads);
    EXPECT_EQ(leads.Channel1, 2);
    EXPECT_EQ(leads.Channel2, 1);
    EXPECT_EQ(leads.QTFormula, 2);
}

}  // namespace
