// The whole-recording QRS runner with the real algorithm library on MIT-BIH records in the
// stored form of a card copy (128 Hz, 328 units per millivolt, three channels): the beat map
// is scored beat by beat the EC57 way (QRS Se and +P; for 208 the ventricular beats by their
// stored template types), and a 24-hour recording (100 and 208 in turn) becomes a beat map.
// The figures are printed for the record.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>

#include <HolterBase/AlgorithmLibrary.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include "PieceScores.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Scores = holtertest::PieceScores;

class QRSRunnerRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        dir = fs::path(std::getenv("XDG_DATA_HOME")) / "recordings";
        fs::create_directories(dir);
        holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    }
    void TearDown() override
    {
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        holter_base::SetAlgorithmLibraryFolder({});
    }

    // Runs the full QRS step over the recording as the case's parameters describe it.
    static void RunQrsStep(const holtertest::LongTermRecording& recording)
    {
        CHolterQRSAndTempAnalyse runner;
        runner.SetFilePath(recording.path.string());
        runner.InitParam();
        runner.SetLeadType(recording.channels);
        runner.SetSampleRate(recording.rate);
        runner.SetADGain(recording.adGain);
        runner.Analyse();
    }

    // The beat map's beats: position and whether the beat is ventricular.
    static std::vector<std::pair<int64_t, bool>> DetectedBeats()
    {
        CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
        std::vector<std::pair<int64_t, bool>> detected;
        for (int i = 0; i < beats->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            if (beats->GetAt(i, nullptr, &beat))
                detected.emplace_back(beat->R, beat->TemplateType == TEMPLATE_V || beat->TemplateType == TEMPLATE_VE);
        }
        return detected;
    }
    // Scores the beat map against the piece's reference beats (positions relative to it).
    static Scores Score(const holtertest::JoinedPiece& piece, int rate, double leadIn)
    {
        return holtertest::ScorePiece(piece, DetectedBeats(), rate, leadIn);
    }

    fs::path dir;
};

TEST_F(QRSRunnerRealData, StoredRecordsBecomeScoredBeatMaps)
{
    struct Floor {
        const char* name;
        double qrsSe, qrsP;
        double vebSe, vebP;  // 0: not checked
    };
    // The levels the algorithm library's own tests hold on these records at their recorded
    // rate; 800 (128 Hz already) has none there, its floors come from the first run here
    // (Se 100.00 %, +P 99.94 %). 208: QRS Se 99.92 %, +P 99.80 %.
    const Floor floors[] = {
        {"100", 99.0, 99.0, 0, 0},
        {"208", 99.8, 99.7, 99.5, 99.5},
        {"800", 99.5, 99.5, 0, 0},
    };
    for (const Floor& f : floors) {
        SCOPED_TRACE(f.name);
        holtertest::LongTermRecording recording;
        holtertest::JoinedPiece piece;
        ASSERT_TRUE(holtertest::MakeStoredRecording(f.name, dir / (std::string(f.name) + ".dat"), &recording, &piece));
        RunQrsStep(recording);
        const Scores s = Score(piece, recording.rate, 300.0);
        std::printf("record %s (stored form): %d beats; QRS Se %.2f %% +P %.2f %%; VEB Se %.2f %% +P %.2f %% "
                    "(TP %lld FN %lld FP %lld)\n",
                    f.name, s.beats, s.qrs.Sensitivity(), s.qrs.PositivePredictivity(), s.veb.Sensitivity(),
                    s.veb.PositivePredictivity(), static_cast<long long>(s.veb.truePositives),
                    static_cast<long long>(s.veb.falseNegatives), static_cast<long long>(s.veb.falsePositives));
        EXPECT_GE(s.qrs.Sensitivity(), f.qrsSe);
        EXPECT_GE(s.qrs.PositivePredictivity(), f.qrsP);
        if (f.vebSe > 0) {
            EXPECT_GE(s.veb.Sensitivity(), f.vebSe);
            EXPECT_GE(s.veb.PositivePredictivity(), f.vebP);
        }
        fs::remove(recording.path);
    }
}

TEST_F(QRSRunnerRealData, DayLongRecordingBecomesABeatMap)
{
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::MakeStoredDay(dir / "day.dat", &recording, &pieces));
    RunQrsStep(recording);
    fs::remove(recording.path);

    int64_t referenceBeats = 0;
    for (const holtertest::JoinedPiece& piece : pieces)
        referenceBeats += static_cast<int64_t>(piece.beats.size());
    const int found = CHolterDataManager::GetInstance()->GetQrsRst()->GetSize();
    // The day's beat map read once: every copy is scored against the same beats.
    const std::vector<std::pair<int64_t, bool>> detected = DetectedBeats();
    {
        ec57::Score q{};
        ec57::VebScore v{};
        for (const holtertest::JoinedPiece& piece : pieces) {
            const Scores s = holtertest::ScorePiece(piece, detected, recording.rate, 0.0);
            q.truePositives += s.qrs.truePositives;
            q.falseNegatives += s.qrs.falseNegatives;
            q.falsePositives += s.qrs.falsePositives;
            v.truePositives += s.veb.truePositives;
            v.falseNegatives += s.veb.falseNegatives;
            v.falsePositives += s.veb.falsePositives;
            v.trueNegatives += s.veb.trueNegatives;
        }
        std::printf("day (stored form), all copies: QRS Se %.3f %% +P %.3f %% (FN %lld FP %lld); VEB Se %.2f %% "
                    "+P %.2f %% FPR %.3f %% (TP %lld FN %lld FP %lld)\n",
                    q.Sensitivity(), q.PositivePredictivity(), static_cast<long long>(q.falseNegatives),
                    static_cast<long long>(q.falsePositives), v.Sensitivity(), v.PositivePredictivity(),
                    v.FalsePositiveRate(), static_cast<long long>(v.truePositives),
                    static_cast<long long>(v.falseNegatives), static_cast<long long>(v.falsePositives));
        // The day's ventricular beats as a whole (Se 99.40 %, +P 99.32 % when this was written):
        // a change that helps one copy of 208 can lose more over the day's later copies.
        EXPECT_GE(v.Sensitivity(), 99.3);
        EXPECT_GE(v.PositivePredictivity(), 99.3);
    }
    const Scores first208 = holtertest::ScorePiece(pieces[1], detected, recording.rate, 0.0);
    const Scores last208 = holtertest::ScorePiece(pieces.back(), detected, recording.rate, 0.0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("day (stored form, %lld frames): %d beats of %lld reference beats; 208 first copy VEB Se %.2f %% "
                "+P %.2f %%, last copy Se %.2f %% +P %.2f %%; peak memory %ld MB\n",
                static_cast<long long>(recording.frames), found, static_cast<long long>(referenceBeats),
                first208.veb.Sensitivity(), first208.veb.PositivePredictivity(), last208.veb.Sensitivity(),
                last208.veb.PositivePredictivity(), usage.ru_maxrss / 1024);
    EXPECT_GE(recording.frames, 24LL * 3600 * 128);
    EXPECT_GE(found, referenceBeats * 97 / 100);
    EXPECT_LE(found, referenceBeats * 103 / 100);
    EXPECT_NEAR(last208.veb.Sensitivity(), first208.veb.Sensitivity(), 1.0);
}

}  // namespace
