// The older controller's beat detection with the real algorithm library on MIT-BIH records in
// the stored form of a card copy (128 Hz, 328 units per millivolt, three channels): its beats
// are exactly those of the engine's streaming runner over the same file, and the combined
// detector classifies 208's ventricular beats as class 1. Both detections are scored beat by
// beat against the reference annotations (EC57 manner) on MIT-BIH 100, 208 and SVDB 800.
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermRecording.h>
#include <PieceScores.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;


namespace {

// The open case describes the stored recording; the analysis reads leads I and II.
void DetectionOpenStoredRecording(const holtertest::LongTermRecording& recording)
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

// The R positions an engine runner (the streaming or the combined one) finds over the recording.
template <typename Runner>
std::vector<int> EngineBeats(const holtertest::LongTermRecording& recording)
{
    Runner runner;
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
    DetectionOpenStoredRecording(recording);
    const std::vector<int> engine = EngineBeats<CHolterQRSAnalyse>(recording);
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
    DetectionOpenStoredRecording(recording);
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

// QRS and ventricular-beat figures of the beat map against the piece's reference beats.
holtertest::PieceScores ScoreBeatMap(const classic::BeatMap& beats, const holtertest::JoinedPiece& piece, int rate)
{
    std::vector<std::pair<int64_t, bool>> detected;
    for (const auto& [r, beat] : beats)
        detected.emplace_back(r, beat.TemplateType == classic::TEMPLATE_V);
    return holtertest::ScorePiece(piece, detected, rate, 300.0);
}

// The figures of the streaming detection and of the combined detector with its classes.
TEST_P(ClassicDetectionRealData, DetectionsScoreAgainstTheReferenceBeats)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording(GetParam(), dir / "rec.dat", &recording, &piece));
    DetectionOpenStoredRecording(recording);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->AnalysisQRS(), 1);
    const holtertest::PieceScores streaming = ScoreBeatMap(controller->GetMapDecResult(), piece, recording.rate);
    ASSERT_EQ(controller->QrsAndTemplateAnalyseV2(false), 1);
    std::vector<int> older;
    for (const auto& [r, beat] : controller->GetMapDecResult())
        older.push_back(r);
    const holtertest::PieceScores combined = ScoreBeatMap(controller->GetMapDecResult(), piece, recording.rate);
    EXPECT_EQ(older, EngineBeats<CHolterQRSAndTempAnalyse>(recording)) << "the combined detection is the engine's combined runner's";
    std::printf("record %s (stored form): streaming QRS Se %.2f %% +P %.2f %%; combined QRS Se %.2f %% +P %.2f %%, "
                "VEB Se %.2f %% +P %.2f %% (TP %lld FN %lld FP %lld)\n",
                GetParam(), streaming.qrs.Sensitivity(), streaming.qrs.PositivePredictivity(),
                combined.qrs.Sensitivity(), combined.qrs.PositivePredictivity(), combined.veb.Sensitivity(),
                combined.veb.PositivePredictivity(), static_cast<long long>(combined.veb.truePositives),
                static_cast<long long>(combined.veb.falseNegatives),
                static_cast<long long>(combined.veb.falsePositives));
    // Floors a little under the first run's figures (100: 99.89/100.00 and 100.00/100.00; 208:
    // 99.63/99.88 and 99.75/99.79, VEB 99.64/99.88; 800: 99.94/99.94 and 100.00/99.94).
    const double floor = 99.5;
    EXPECT_GE(streaming.qrs.Sensitivity(), floor);
    EXPECT_GE(streaming.qrs.PositivePredictivity(), floor);
    EXPECT_GE(combined.qrs.Sensitivity(), floor);
    EXPECT_GE(combined.qrs.PositivePredictivity(), floor);
    if (std::string(GetParam()) == "208") {
        EXPECT_GE(combined.veb.Sensitivity(), 99.0);
        EXPECT_GE(combined.veb.PositivePredictivity(), 99.0);
    }
}

INSTANTIATE_TEST_SUITE_P(MitBih, ClassicDetectionRealData, ::testing::Values("100", "208", "800"));

}  // namespace
