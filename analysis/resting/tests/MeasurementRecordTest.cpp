// Delineation and global measurements on the PTB record s0010_re (12 leads at 1000 Hz): three
// 10-second windows must give plausible adult sinus-rhythm intervals and a stable QRS axis.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "RestEcgRecord.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Stages.h"
#include "Wfdb.h"

using namespace ecginterp;

namespace {

const std::filesystem::path kMeasureData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
constexpr int kMeasureRate = 1000;
constexpr int kMeasureWindow = 10 * kMeasureRate;

bool IsDelineationStage(const std::string& name)
{
    for (const char* own : {"WaveletTransform", "DelineateLeadQrs", "DelineateLeadT", "DelineateLeadP",
                            "VoteGlobalFiducial", "FindCompositeFiducials", "LabelQrsWaves", "MeasureLeadP",
                            "MeasureLeadT", "ClampLeadFiducials", "MeasureGlobalIntervals", "BuildBeatSequence",
                            "AnalyseAtrialActivity", "FillEveryBeatPar", "FinishAtrialAnalysis"}) {
        if (name == own) return true;
    }
    return false;
}

}  // namespace

// Loads a 10-second window of s0010_re into an analysis record.
void LoadWindow(RestRecord& rec, int start)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(kMeasureData / "s0010_re.hea", &header, &samples, &error, start * kMeasureRate, kMeasureWindow)) << error;
    rec.record()->Resolution = static_cast<uint32_t>(header.signals[0].gain);
    rec.record()->PaceMode = 0;
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < kMeasureWindow; ++i) rec.lead(lead)[i] = static_cast<int16_t>(samples[lead][i]);
    }
}

// Nothing of one analysis reaches the next: X, then Y, then X again gives X's results unchanged.
TEST(RestEcgMeasurementRecords, RepeatedAnalysisGivesIdenticalResults)
{
    RestRecord x(kMeasureRate, kMeasureWindow), y(kMeasureRate, kMeasureWindow);
    LoadWindow(x, 0);
    LoadWindow(y, 20);
    RestEcgAnalysis(x.record(), nullptr);
    const GLOBALPAR first = State().global;
    int32_t fiducials[6];
    std::memcpy(fiducials, State().fiducials, sizeof fiducials);
    const DelineationState* wave = &State().wave;
    const int firstPn = wave->pn, firstCandidates = wave->pCandidateCount;
    RestEcgAnalysis(y.record(), nullptr);
    RestEcgAnalysis(x.record(), nullptr);
    EXPECT_EQ(std::memcmp(&first, &State().global, sizeof first), 0);
    EXPECT_EQ(std::memcmp(fiducials, State().fiducials, sizeof fiducials), 0);
    EXPECT_EQ(wave->pn, firstPn);
    EXPECT_EQ(wave->pCandidateCount, firstCandidates);
}

TEST(RestEcgMeasurementRecords, PtbS0010Intervals)
{
    int axes[3] = {0, 0, 0};
    int window = 0;
    for (int start : {0, 10, 20}) {
        wfdb::Header header;
        std::vector<std::vector<int32_t>> samples;
        std::string error;
        ASSERT_TRUE(wfdb::ReadSignals(kMeasureData / "s0010_re.hea", &header, &samples, &error, start * kMeasureRate, kMeasureWindow))
            << error;
        RestRecord rec(kMeasureRate, kMeasureWindow);
        rec.record()->Resolution = static_cast<uint32_t>(header.signals[0].gain);
        rec.record()->PaceMode = 0;
        for (int lead = 0; lead < 12; ++lead) {
            for (int i = 0; i < kMeasureWindow; ++i) {
                rec.lead(lead)[i] = static_cast<int16_t>(samples[lead][i]);
            }
        }
        RestEcgAnalysis(rec.record(), nullptr);
        const RestState& s = State();
        const std::string missing = s.missingStage ? s.missingStage : "";
        EXPECT_FALSE(IsDelineationStage(missing)) << "stopped at " << missing;
        const GLOBALPAR& g = s.global;
        std::printf("s0010_re %2d s: HR %d, PR %d, P %d, QRS %d, QT %d, QTc %d, axes P %d QRS %d T %d, "
                    "fiducials %d %d %d %d %d %d\n",
                    start, g.HeartRate, g.PrInterval, g.PDuration, g.QrsDuration, g.QtInterval, g.QtcInterval,
                    g.PAxis, g.QrsAxis, g.TAxis, s.fiducials[0], s.fiducials[1], s.fiducials[2], s.fiducials[3],
                    s.fiducials[4], s.fiducials[5]);
        // Sinus rhythm of an 81-year-old with an acute infero-lateral infarction: a QRS at the upper
        // end of normal and a long QTc are expected; everything must stay in what a reader accepts.
        EXPECT_GE(g.HeartRate, 50);
        EXPECT_LE(g.HeartRate, 100);
        EXPECT_GE(g.PrInterval, 100);
        EXPECT_LE(g.PrInterval, 260);
        EXPECT_GE(g.QrsDuration, 60);
        EXPECT_LE(g.QrsDuration, 140);
        EXPECT_GE(g.QtInterval, 320);
        EXPECT_LE(g.QtInterval, 480);
        EXPECT_GE(g.QtcInterval, 340);
        EXPECT_LE(g.QtcInterval, 540);
        EXPECT_GE(g.QrsAxis, -90);
        EXPECT_LE(g.QrsAxis, 180);
        axes[window++] = g.QrsAxis;
        std::printf("  dominant beats %d, P waves matched %d, sinus P %d\n", s.wave.dominantCount, s.wave.pn,
                    s.wave.sinusP);
        EXPECT_EQ(s.wave.sinusP, 1) << "sinus rhythm: the P waves of the beats match the median P wave";
    }
    // The same heart in three windows: the QRS axis holds within a few degrees.
    EXPECT_LE(std::abs(axes[0] - axes[1]), 15);
    EXPECT_LE(std::abs(axes[0] - axes[2]), 15);
}
