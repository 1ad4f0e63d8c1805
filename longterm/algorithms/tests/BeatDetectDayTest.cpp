// A day-long recording: MIT-BIH 100 and 208 in turn, 24 times over (about 24 hours at 360 Hz),
// analysed in one call. Ventricular ectopic beats are scored the EC57 way over the whole day
// and per copy of 208: an hour's classification must not depend on how many hours came before.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/BeatDetect.h>

#include "Ec57Veb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using BeatDetectDay = holtertest::TemporaryFolderTest;

TEST_F(BeatDetectDay, VentricularBeatsHoldOverADay)
{
    holtertest::LongTermRecording rec;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::JoinRecords("wfdb", {"100", "208"}, 24LL * 3600 * 360, true, 200, dir_ / "day.dat", &rec,
                                        &pieces));
    std::vector<SBeatDetItem> beats;
    const int n = holtertest::AnalyseRecording(rec, &beats);
    std::filesystem::remove(rec.path);
    ASSERT_GT(n, 0);

    std::vector<ec57::LabelledBeat> detected;
    for (const SBeatDetItem& b : beats)
        detected.push_back({b.rPosition, b.beatClass == 1 || b.beatClass == 3, false});

    // Scores each piece on its own: the detections inside the piece against its reference, with
    // the five-minute lead-in only at the start of the day.
    auto score = [&](const holtertest::JoinedPiece& p, double leadIn) {
        std::vector<ec57::LabelledBeat> ref, det;
        for (size_t i = 0; i < p.beats.size(); ++i)
            ref.push_back({p.beats[i] - p.first, p.ventricular[i], p.excluded[i]});
        for (const ec57::LabelledBeat& d : detected)
            if (d.sample >= p.first && d.sample < p.first + p.frames)
                det.push_back({d.sample - p.first, d.ventricular, false});
        std::vector<ec57::Stretch> unreadable;
        for (const auto& [first, end] : p.unreadable)
            unreadable.emplace_back(first - p.first, end - p.first);
        return ec57::ScoreVeb(ref, det, rec.rate, 0.150, leadIn, unreadable);
    };
    // The normal beats of a bigeminy (a normal beat between two ventricular ones) are not made
    // ventricular by the template they were filed under: a drifted ventricular template takes
    // in such beats, and the rule that keeps the first beat of a ventricular pair ventricular
    // must not take a normal beat that follows a ventricular one for it.
    int64_t bigeminyNormalsAsVentricular = 0;
    for (const holtertest::JoinedPiece& p : pieces) {
        size_t k = 0;
        for (size_t j = 1; j + 1 < beats.size(); ++j) {
            const SBeatDetItem& b = beats[j];
            if (b.rPosition < p.first || b.rPosition >= p.first + p.frames)
                continue;
            while (k < p.beats.size() && p.beats[k] < b.rPosition - rec.rate * 15 / 100)
                ++k;
            const bool normalBeat = k < p.beats.size() && p.beats[k] <= b.rPosition + rec.rate * 15 / 100 &&
                                    !p.ventricular[k] && !p.excluded[k];
            if (normalBeat && b.beatClass == 1 && beats[j - 1].beatClass == 1 && beats[j + 1].beatClass == 1)
                ++bigeminyNormalsAsVentricular;
        }
    }
    EXPECT_EQ(bigeminyNormalsAsVentricular, 0);

    ec57::VebScore day;
    std::vector<ec57::VebScore> copies208;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const ec57::VebScore s = score(pieces[k], k == 0 ? 300.0 : 0.0);
        day.truePositives += s.truePositives;
        day.falseNegatives += s.falseNegatives;
        day.falsePositives += s.falsePositives;
        day.trueNegatives += s.trueNegatives;
        if (pieces[k].name == "208")
            copies208.push_back(s);
        std::printf("copy %zu (%s): VEB Se %.2f %% +P %.2f %% (FP %lld)\n", k / 2 + 1, pieces[k].name.c_str(),
                    s.Sensitivity(), s.PositivePredictivity(), static_cast<long long>(s.falsePositives));
    }
    std::printf("day: %d beats; VEB Se %.2f %% +P %.2f %% FPR %.3f %% (TP %lld FN %lld FP %lld)\n", n,
                day.Sensitivity(), day.PositivePredictivity(), day.FalsePositiveRate(),
                static_cast<long long>(day.truePositives), static_cast<long long>(day.falseNegatives),
                static_cast<long long>(day.falsePositives));
    // Day +P 99.72 %, FPR 0.073 % when this was written.
    EXPECT_GE(day.PositivePredictivity(), 99.6);
    EXPECT_LE(day.FalsePositiveRate(), 0.1);
    ASSERT_GE(copies208.size(), 2u);
    // The copies of 208 late in the day score like the early ones: no false ventricular beats
    // pile up over the day. One false beat moves a copy's +P by 0.1 % and the copies hold 1 to
    // 5 each, so the two halves of the day are compared, and no copy may fall far below: a
    // ventricular template that has drifted towards the normal shape takes in normal beats by
    // the ten (copies at 98.3 to 98.9 % before the classifier kept on-line normal calls that
    // the shape did not clearly overturn). The copies miss 4 to 11 of their 992 ventricular
    // beats, whatever their place in the day.
    double earlyHalf = 0, lateHalf = 0;
    const size_t half = copies208.size() / 2;
    for (size_t k = 0; k < copies208.size(); ++k) {
        (k < half ? earlyHalf : lateHalf) += copies208[k].PositivePredictivity();
        EXPECT_GE(copies208[k].PositivePredictivity(), 99.3) << "copy " << k + 1 << " of 208";
    }
    EXPECT_NEAR(lateHalf / static_cast<double>(copies208.size() - half), earlyHalf / static_cast<double>(half), 0.2);
    EXPECT_NEAR(copies208.back().Sensitivity(), copies208.front().Sensitivity(), 0.8);
}

}  // namespace
