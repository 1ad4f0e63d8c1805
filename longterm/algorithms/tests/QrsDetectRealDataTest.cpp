// The Holter QRS detector on MIT-BIH 100 and 208 (360 Hz) and SVDB 800 (128 Hz), each turned
// into a long-term recording file and scored beat by beat (150 ms window, first 5 minutes left
// out). The figures are printed for the record.
#include "LongTermRecordingFixture.h"

#include "Ec57.h"
#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class QrsDetectRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("holterqrs-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ec57::Score ScoreRecord(const std::string& name, int rate = 0, int factor = 0)
    {
        holtertest::LongTermRecording rec;
        if (!holtertest::MakeLongTermRecording(name, dir_ / (name + ".dat"), &rec, rate))
            return {};
        const std::vector<int64_t> beats = holtertest::DetectBeats(rec, factor);
        const ec57::Score s = ec57::ScoreBeats(rec.referenceBeats, beats, rec.rate, 0.150, 300.0, rec.unreadable);
        std::printf("record %s at %d Hz (averaging %d): Se %.2f %%, +P %.2f %% (TP %lld, FN %lld, FP %lld)\n",
                    name.c_str(), rec.rate, factor, s.Sensitivity(), s.PositivePredictivity(),
                    static_cast<long long>(s.truePositives), static_cast<long long>(s.falseNegatives),
                    static_cast<long long>(s.falsePositives));
        return s;
    }

    fs::path dir_;
};

TEST_F(QrsDetectRealData, MitBih100)
{
    const ec57::Score s = ScoreRecord("100");
    EXPECT_GE(s.Sensitivity(), 99.5);
    EXPECT_GE(s.PositivePredictivity(), 99.5);
}

TEST_F(QrsDetectRealData, MitBih208)
{
    // Se 99.88 %, +P 99.79 % when this was written (99.63 / 99.75 % before the beats one lead
    // missed were taken from the other lead).
    const ec57::Score s = ScoreRecord("208");
    EXPECT_GE(s.Sensitivity(), 99.8);
    EXPECT_GE(s.PositivePredictivity(), 99.7);
}

TEST_F(QrsDetectRealData, Svdb800)
{
    const ec57::Score s = ScoreRecord("800");
    EXPECT_GE(s.Sensitivity(), 99.5);
    EXPECT_GE(s.PositivePredictivity(), 99.5);
}

// A 192 Hz recording is detected at 192 Hz: averaging pairs of samples would give 96 Hz, below
// the detector's floor, and no beats at all.
TEST_F(QrsDetectRealData, Recording192HzFindsItsBeats)
{
    const ec57::Score s = ScoreRecord("100", 192);
    EXPECT_GE(s.Sensitivity(), 99.0);
    EXPECT_GE(s.PositivePredictivity(), 99.0);
    const ec57::Score halved = ScoreRecord("100", 192, 2);
    EXPECT_EQ(halved.truePositives + halved.falsePositives, 0);
}

}  // namespace

// The scoring leaves out what the reference marks unreadable: 208's annotator marks both leads
// unreadable from 21:11.06 to 21:13.80 (a noise annotation of subtype -1 up to the next noise
// annotation). A detection there is no false positive; the same detection a second later is.
TEST(Ec57Scoring, UnreadableStretchesAreNotScored)
{
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "208.atr", &annotations, &error))
        << error;
    const std::vector<ec57::Stretch> unreadable = wfdb::UnreadableStretches(annotations, 650000);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0], ec57::Stretch(457582, 458569));

    std::vector<int64_t> reference;
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            reference.push_back(a.sample);
    struct Case {
        int64_t extra;       // one detection added to the reference beats
        int64_t falsePositives;
    };
    const Case cases[] = {
        {458300, 0},  // 21:13.06, inside the stretch
        {459100, 1},  // 21:15.28, after it, between two beats
    };
    for (const Case& c : cases) {
        std::vector<int64_t> detected = reference;
        detected.insert(std::upper_bound(detected.begin(), detected.end(), c.extra), c.extra);
        const ec57::Score s = ec57::ScoreBeats(reference, detected, 360.0, 0.150, 300.0, unreadable);
        EXPECT_EQ(s.falsePositives, c.falsePositives) << c.extra;
        EXPECT_EQ(s.falseNegatives, 0);
    }
    // A reference beat inside the stretch is not scored either: missing it costs nothing.
    std::vector<int64_t> withBeat = reference;
    withBeat.insert(std::upper_bound(withBeat.begin(), withBeat.end(), int64_t{458300}), int64_t{458300});
    EXPECT_EQ(ec57::ScoreBeats(withBeat, reference, 360.0, 0.150, 300.0, unreadable).falseNegatives, 0);
}
