// The older controller's beat detection with the real algorithm library on MIT-BIH records in
// the stored form of a card copy (128 Hz, 328 units per millivolt, three channels): its beats
// are exactly those of the engine's streaming runner over the same file, and the combined
// detector classifies 208's ventricular beats as class 1.
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermRecording.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The open case describes the stored recording; the analysis reads leads I and II.
void OpenStoredRecording(const holtertest::LongTermRecording& recording)
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    record.DataFilePath = recording.path.string();
    record.SampleRate = recording.rate;
    record.LeadType = static_cast<int16_t>(recording.channels);
    record.ADGain = recording.adGain;
    record.PaceSwitch = 0;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    classic::SetCfgAna(classic::SCfgAna{0, 1, 0});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(recording.path.string());
}

std::vector<int> EngineStreamingBeats(const holtertest::LongTermRecording& recording)
{
    CHolterQRSAnalyse runner;
    runner.SetFilePath(recording.path.string());
    runner.InitParam();
    runner.SetLeadType(recording.channels);
    runner.SetSampleRate(recording.rate);
    runner.SetADGain(recording.adGain);
    runner.Analyse();
    std::vector<int> positions;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat))
            positions.push_back(beat->R);
    }
    return positions;
}

class ClassicDetectionRealData : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        dir = fs::path(std::getenv("XDG_DATA_HOME")) / "recordings";
        fs::create_directories(dir);
    }
    fs::path dir;
};

TEST_P(ClassicDetectionRealData, StreamingBeatsAreTheEnginesRunners)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording(GetParam(), dir / "rec.dat", &recording, &piece));
    OpenStoredRecording(recording);
    const std::vector<int> engine = EngineStreamingBeats(recording);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->AnalysisQRS(), 1);
    std::vector<int> older;
    for (const auto& [r, beat] : controller->GetMapDecResult())
        older.push_back(r);
    EXPECT_GT(older.size(), piece.beats.size() * 9 / 10);
    EXPECT_EQ(older, engine);
    std::printf("%s: %zu beats of %zu reference beats, the engine's streaming runner %zu\n", GetParam(), older.size(),
                piece.beats.size(), engine.size());
}

TEST_P(ClassicDetectionRealData, CombinedDetectorFindsTheVentricularBeatsAsClassOne)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording(GetParam(), dir / "rec.dat", &recording, &piece));
    OpenStoredRecording(recording);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->QrsAndTemplateAnalyseV2(false), 1);
    size_t referenceVentricular = 0;
    for (bool v : piece.ventricular)
        referenceVentricular += v ? 1 : 0;
    size_t ventricular = 0;
    for (const auto& [r, beat] : controller->GetMapDecResult())
        ventricular += beat.TemplateType == 1 ? 1 : 0;
    std::printf("%s: %zu beats, %zu of class 1; %zu reference ventricular beats\n", GetParam(),
                controller->GetMapDecResult().size(), ventricular, referenceVentricular);
    EXPECT_GT(controller->GetMapDecResult().size(), piece.beats.size() * 9 / 10);
    if (referenceVentricular > 100)
        EXPECT_GT(ventricular, referenceVentricular / 2);
}

INSTANTIATE_TEST_SUITE_P(MitBih, ClassicDetectionRealData, ::testing::Values("100", "208"));

}  // namespace
