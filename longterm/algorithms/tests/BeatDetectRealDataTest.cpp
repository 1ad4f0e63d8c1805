// Whole-recording beat detection on MIT-BIH 208 and 100 (360 Hz), each turned into a
// long-term recording file: beats scored for detection (Se, +P) and ventricular ectopic beats
// the EC57 way (Se, +P, false-positive rate). The figures are printed for the record.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/BeatDetect.h>

#include "Ec57.h"
#include "Ec57Veb.h"
#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    ec57::Score qrs;
    ec57::VebScore veb;
    std::vector<SBeatDetItem> beats;
    std::vector<wfdb::Annotation> annotations;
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
        std::vector<wfdb::Annotation>& annotations = out.annotations;
        std::string error;
        EXPECT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".atr"), &annotations,
                                          &error));
        std::vector<ec57::LabelledBeat> reference;
        for (const wfdb::Annotation& a : annotations)
            if (wfdb::IsBeatCode(a.code))
                reference.push_back({a.sample, wfdb::IsVentricularCode(a.code), a.code == 6 || a.code == 13});

        std::vector<SBeatDetItem>& beats = out.beats;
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
    // 821 of the 824 scored ventricular beats found, 2 false (Se 99.64 %, +P 99.76 %); QRS Se
    // 99.96 %, +P 99.96 % (one beat missed inside a dropout of MLII where V1 is noisy; one
    // detection without a reference beat, a QRS-like artefact the reference marks as such; a
    // second one, within the refractory period of the beat before it, is no longer a beat).
    const Result r = Analyse("208");
    EXPECT_GE(r.qrs.Sensitivity(), 99.8);
    EXPECT_GE(r.qrs.PositivePredictivity(), 99.9);
    EXPECT_GE(r.veb.Sensitivity(), 99.5);
    EXPECT_GE(r.veb.PositivePredictivity(), 99.5);
}

// The beats of 208 that MLII, the analysed lead, misses or misplaces while V1 shows them: the
// two around a baseline jump at 20:17, three of the four in a three-second dropout of MLII at
// 23:04-23:06 (the fourth has no clean V1 detection either), one at 23:11.9 where the detection
// had moved to V1, and a ventricular beat whose QRS stays under the threshold in MLII while its
// T wave crosses it (6:24.9). The beats found only in V1 are left unclassified: MLII shows
// nothing of theirs a template could be made of. No beat stays on that T wave.
TEST_F(BeatDetectRealData, MitBih208BeatsTheAnalysedLeadMisses)
{
    const Result r = Analyse("208");
    ASSERT_FALSE(r.beats.empty());
    const int64_t window = 360 * 15 / 100;  // the scoring window, 150 ms
    auto nearest = [&](int64_t sample) {
        const SBeatDetItem* best = nullptr;
        for (const SBeatDetItem& b : r.beats)
            if (std::llabs(b.rPosition - sample) <= window &&
                (best == nullptr || std::llabs(b.rPosition - sample) < std::llabs(best->rPosition - sample)))
                best = &b;
        return best;
    };
    auto annotated = [&](double seconds) {
        int64_t best = -1;
        for (const wfdb::Annotation& a : r.annotations)
            if (wfdb::IsBeatCode(a.code) && std::abs(a.sample / 360.0 - seconds) < 0.1)
                best = a.sample;
        return best;
    };
    struct Case {
        double seconds;  // the reference beat
        int beatClass;   // the class it is given (-1: any)
    };
    const Case cases[] = {
        {384.89, 1},                                    // the ventricular beat on whose T MLII fired
        {1217.48, 8}, {1217.96, 8},                     // the baseline jump
        {1384.56, 8}, {1385.73, 8}, {1386.34, 8},       // the MLII dropout
        {1391.86, -1},                                  // found in MLII while V1 was reporting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const int64_t sample = annotated(c.seconds);
        ASSERT_GE(sample, 0);
        const SBeatDetItem* b = nearest(sample);
        ASSERT_NE(b, nullptr);
        if (c.beatClass >= 0)
            EXPECT_EQ(b->beatClass, c.beatClass);
    }
    // Nothing on the T wave of the ventricular beat at 6:24.9, 230 ms after it (the next beat
    // is 800 ms after it).
    const int64_t ventricular = annotated(384.89);
    for (const SBeatDetItem& b : r.beats)
        EXPECT_FALSE(b.rPosition > ventricular + window && b.rPosition < ventricular + 2 * window + 30)
            << "a beat at " << b.rPosition;
}

// 208 as a case stores it (128 Hz): inside the 2.7 s the reference marks unreadable (MLII drops
// out, V1 swings by millivolts, 21:11-21:13.8) the detector fires four times. The windows the
// on-line classifier could not read stay unclassified whatever their measured width: typed, the
// one at 21:12.9 became a normal beat 1.09 s after an unread one, a rate of 55 the heart did not
// make.
TEST_F(BeatDetectRealData, MitBih208StoredUnreadWindowsInTheNoiseStayUnclassified)
{
    holtertest::LongTermRecording rec;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording("208", dir_ / "208-stored.dat", &rec, &piece));
    ASSERT_EQ(piece.unreadable.size(), 1u);
    const auto [first, end] = piece.unreadable.front();
    std::vector<SBeatDetItem> beats;
    ASSERT_GT(holtertest::AnalyseRecording(rec, &beats), 0);
    std::vector<int> classes;
    const SBeatDetItem* late = nullptr;  // the detection at 21:12.9
    for (const SBeatDetItem& b : beats) {
        if (b.rPosition < first || b.rPosition >= end)
            continue;
        classes.push_back(b.beatClass);
        if (std::abs(b.rPosition - static_cast<int64_t>(1272.9 * 128)) < 13)
            late = &b;
    }
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), 8), 3);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->beatClass, 8);
}

// SVDB 800 (128 Hz, supraventricular ectopy): every beat found once.
TEST_F(BeatDetectRealData, Svdb800Beats)
{
    const Result r = Analyse("800");
    EXPECT_GE(r.qrs.Sensitivity(), 99.5);
    EXPECT_GE(r.qrs.PositivePredictivity(), 99.5);
}

TEST_F(BeatDetectRealData, MitBih100FewVentricular)
{
    const Result r = Analyse("100");
    EXPECT_GE(r.qrs.Sensitivity(), 99.0);
    EXPECT_GE(r.qrs.PositivePredictivity(), 99.0);
    EXPECT_LE(r.veb.FalsePositiveRate(), 2.0);
}

}  // namespace
