// Whole-recording beat detection on MIT-BIH 208 and 100 (360 Hz), each turned into a
// long-term recording file: beats scored for detection (Se, +P) and ventricular ectopic beats
// the EC57 way (Se, +P, false-positive rate). The figures are printed for the record.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/BeatDetect.h>

#include "Ec57.h"
#include "Ec57Veb.h"
#include "Wfdb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    ec57::Score qrs;
    ec57::VebScore veb;
};

class BeatDetectRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("holtercls-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        FreeBeatMemoryHolter();
        fs::remove_all(dir_);
    }

    Result Analyse(const std::string& name)
    {
        Result out;
        holtertest::LongTermRecording rec;
        if (!holtertest::MakeLongTermRecording(name, dir_ / (name + ".dat"), &rec))
            return out;
        std::vector<wfdb::Annotation> annotations;
        std::string error;
        EXPECT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".atr"), &annotations,
                                          &error));
        std::vector<ec57::LabelledBeat> reference;
        for (const wfdb::Annotation& a : annotations)
            if (wfdb::IsBeatCode(a.code))
                reference.push_back({a.sample, wfdb::IsVentricularCode(a.code), a.code == 6 || a.code == 13});

        std::vector<SBeatDetItem> beats;
        const int n = holtertest::AnalyseRecording(rec, &beats);
        EXPECT_GT(n, 0);
        std::vector<int64_t> positions;
        std::vector<ec57::LabelledBeat> detected;
        int classes[9] = {};
        for (const SBeatDetItem& b : beats) {
            positions.push_back(b.rPosition);
            detected.push_back({b.rPosition, b.beatClass == 1 || b.beatClass == 3, false});
            if (b.beatClass >= 0 && b.beatClass <= 8)
                classes[b.beatClass] += 1;
        }
        out.qrs = ec57::ScoreBeats(rec.referenceBeats, positions, rec.rate, 0.150, 300.0, rec.unreadable);
        out.veb = ec57::ScoreVeb(reference, detected, rec.rate, 0.150, 300.0, rec.unreadable);
        std::printf("record %s: %d beats (N %d, V %d, S %d, E %d, Q %d); QRS Se %.2f %% +P %.2f %%; "
                    "VEB Se %.2f %% +P %.2f %% FPR %.2f %% (TP %lld FN %lld FP %lld)\n",
                    name.c_str(), n, classes[0], classes[1], classes[2], classes[3], classes[8],
                    out.qrs.Sensitivity(), out.qrs.PositivePredictivity(), out.veb.Sensitivity(),
                    out.veb.PositivePredictivity(), out.veb.FalsePositiveRate(),
                    static_cast<long long>(out.veb.truePositives), static_cast<long long>(out.veb.falseNegatives),
                    static_cast<long long>(out.veb.falsePositives));
        return out;
    }

    fs::path dir_;
};

TEST_F(BeatDetectRealData, MitBih208Ventricular)
{
    // 820 of the 824 scored ventricular beats found, 4 false (Se 99.51 %, +P 99.51 %); QRS Se
    // 99.67 %, +P 99.88 % (three detections without a reference beat: a ventricular beat placed
    // on its T wave and two QRS-like artefacts the reference marks as such).
    const Result r = Analyse("208");
    EXPECT_GE(r.qrs.Sensitivity(), 99.6);
    EXPECT_GE(r.qrs.PositivePredictivity(), 99.8);
    EXPECT_GE(r.veb.Sensitivity(), 99.5);
    EXPECT_GE(r.veb.PositivePredictivity(), 99.5);
}

TEST_F(BeatDetectRealData, MitBih100FewVentricular)
{
    const Result r = Analyse("100");
    EXPECT_GE(r.qrs.Sensitivity(), 99.0);
    EXPECT_GE(r.qrs.PositivePredictivity(), 99.0);
    EXPECT_LE(r.veb.FalsePositiveRate(), 2.0);
}

}  // namespace
