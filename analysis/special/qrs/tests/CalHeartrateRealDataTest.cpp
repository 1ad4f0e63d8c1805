// CalHeartrate over MIT-BIH records: beat positions scored against the reference annotations
// (150 ms window, first five minutes left out). The lead is fed as the whole-record callers do:
// the first eight seconds once to learn, then the whole lead from its start.
#include <QRS/CalHeartrate.h>

#include <Ec57.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Measures detection quality on recorded ECGs at two sampling rates. ScoreRecord loads a record,
// resamples the lead if needed, runs it through CalHeartrate and compares the backdated beat
// positions with the annotated ones. The tests then require minimum sensitivity and positive
// predictivity.
const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

ec57::Score ScoreRecord(const char* record, double rate)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    EXPECT_TRUE(wfdb::ReadSignals(kData / (std::string(record) + ".hea"), &header, &signals, &error)) << error;
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(kData / (std::string(record) + ".atr"), &annotations, &error)) << error;
    // The EXPECT checks above do not stop the function, so a failed read can get here with no
    // signal to index.
    if (signals.empty()) return {};
    std::vector<int32_t> lead = signals[0];
    if (rate != header.frequency) lead = wfdb::Resample(lead, header.frequency, rate);
    const int r = static_cast<int>(rate);

    QRSINFO info{};
    // The detector is shared by the process, so the refused rate of 99 clears what an earlier run
    // left behind.
    CalHeartrate(0, 99, &info);  // start afresh
    // Learning takes 8 * r calls, so detection is active when the lead starts again from index 0.
    for (int i = 0; i < 8 * r && i < static_cast<int>(lead.size()); ++i) CalHeartrate(lead[i], r, &info);
    std::vector<int64_t> detected;
    for (std::size_t i = 0; i < lead.size(); ++i) {
        CalHeartrate(lead[i], r, &info);
        // A beat from the learning feed can give a negative index here; it falls in the first 300
        // seconds, which scoring leaves out.
        if (info.beatDetected) detected.push_back(static_cast<int64_t>(i) - info.detectionDelay);
    }
    std::vector<int64_t> reference;
    // Reference positions move to the target rate as well, so both lists count in the same
    // samples.
    for (const auto& a : annotations)
        if (wfdb::IsBeatCode(a.code)) reference.push_back(wfdb::ResampleIndex(a.sample, header.frequency, rate));
    std::vector<ec57::Stretch> unreadable;
    for (const auto& [from, to] : wfdb::UnreadableStretches(annotations, static_cast<int64_t>(signals[0].size())))
        unreadable.emplace_back(wfdb::ResampleIndex(from, header.frequency, rate), wfdb::ResampleIndex(to, header.frequency, rate));
    const ec57::Score score = ec57::ScoreBeats(reference, detected, rate, 0.150, 300.0, unreadable);
    std::printf("CalHeartrate record %s at %d Hz: Se %.2f %%, +P %.2f %% (TP %lld, FN %lld, FP %lld)\n", record, r,
                score.Sensitivity(), score.PositivePredictivity(), static_cast<long long>(score.truePositives),
                static_cast<long long>(score.falseNegatives), static_cast<long long>(score.falsePositives));
    return score;
}

TEST(CalHeartrateRealData, Record100)
{
    // Each rate derives its own filter lengths: the low-pass spans 18 samples at 360 Hz and 50 at
    // 1000 Hz.
    for (double rate : {360.0, 1000.0}) {
        const ec57::Score s = ScoreRecord("100", rate);
        EXPECT_GT(s.Sensitivity(), 99.0);
        EXPECT_GT(s.PositivePredictivity(), 99.0);
    }
}

TEST(CalHeartrateRealData, Record208)
{
    for (double rate : {360.0, 1000.0}) {
        const ec57::Score s = ScoreRecord("208", rate);
        EXPECT_GT(s.Sensitivity(), 90.0);
        EXPECT_GT(s.PositivePredictivity(), 90.0);
    }
}

}  // namespace
