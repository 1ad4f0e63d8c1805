// The headless parts of the analysis dialogs: the stored-settings check of the analysis
// command, the range arithmetic of the time strip and the lead-correction commands.
#include "AnalysisDialogsSupport.h"
#include "RstFixture.h"

#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>
#include <HolterAnalysisDialogs/AnalysisTimeRange.h>
#include <HolterAnalysisDialogs/LeadCorrection.h>

#include <gtest/gtest.h>

using namespace analysistest;

// Checks pure functions with hand-worked values, with no dialog or event loop involved. The
// settings tests send a settings set through a real file: RstWithSettings serialises it,
// ReadStoredAnalysisSettings parses it back, and AnalysisSettingsUnchanged compares the result
// with the current set to decide whether an analysis can be reused. The time-range tests convert
// between samples and minutes, where the direction of rounding matters. The lead tests map menu
// commands to lead pairs and apply the arm correction to a single frame in memory.
TEST(AnalysisSettingsCheck, StoredBlockEqualToDefaultsCountsAsUnchanged)
{
    const auto file = DataHome() / "caseRstOrg";
    const SAnalysisSettingsSet current = CurrentAnalysisSettings();
    WriteFile(file, RstWithSettings(current));
    SAnalysisSettingsSet stored;
    ASSERT_TRUE(ReadStoredAnalysisSettings(file.string(), stored));
    EXPECT_TRUE(AnalysisSettingsUnchanged(stored, current));
}

TEST(AnalysisSettingsCheck, EachComparedDifferenceForcesAnalysis)
{
    const auto file = DataHome() / "caseRstOrg";
    const SAnalysisSettingsSet base = CurrentAnalysisSettings();
    WriteFile(file, RstWithSettings(base));
    SAnalysisSettingsSet stored;
    ASSERT_TRUE(ReadStoredAnalysisSettings(file.string(), stored));

    struct Case {
        const char* what;
        std::function<void(SAnalysisSettingsSet&)> change;
        bool unchanged;
    };
    // The stored set stays fixed and only the current one is altered. The float rows pin the
    // tolerance from both sides: a shift of 0.001 forces a new analysis, one of 0.000001 does not.
    // Setting BeginSample to 0 counts as a change, so 0 must not be treated as the unset value.
    const Case cases[] = {
        {"J point 120", [](SAnalysisSettingsSet& s) { s.st.ThirdPoint = 120; }, false},
        {"range begin set", [](SAnalysisSettingsSet& s) { s.ana.BeginSample = 0; }, false},
        {"range end set", [](SAnalysisSettingsSet& s) { s.ana.EndSample = 1000; }, false},
        {"QT formula", [](SAnalysisSettingsSet& s) { s.ana.QTFormula = 2; }, false},
        {"maximum heart rate", [](SAnalysisSettingsSet& s) { s.ana.MaxHrThreshold = 301; }, false},
        {"APB auto edit", [](SAnalysisSettingsSet& s) { s.ana.ApbAutoEdit = 1; }, false},
        {"base point", [](SAnalysisSettingsSet& s) { s.st.BasePoint += 1; }, false},
        {"measuring point", [](SAnalysisSettingsSet& s) { s.st.MeasuerPoint -= 1; }, false},
        {"arrest beyond tolerance", [](SAnalysisSettingsSet& s) { s.arrhythmia.Arrest += 0.001f; }, false},
        {"bradycardia beat count", [](SAnalysisSettingsSet& s) { s.arrhythmia.BradBeatCnt = 9; }, false},
        {"HF within tolerance", [](SAnalysisSettingsSet& s) { s.hrv.HF += 0.000001f; }, true},
        {"pacing switch", [](SAnalysisSettingsSet& s) { s.pace.OpenQbAlys = 0; }, false},
        {"HRV begin", [](SAnalysisSettingsSet& s) { s.hrv.BeginTime += 1000; }, false},
    };
    for (const Case& c : cases) {
        // Every row starts from a new copy of the base, so a difference from one row cannot hide
        // the effect of the next.
        SAnalysisSettingsSet current = base;
        c.change(current);
        EXPECT_EQ(AnalysisSettingsUnchanged(stored, current), c.unchanged) << c.what;
    }
}

TEST(AnalysisSettingsCheck, DepressionStoredInHundredthsEqualsCurrentValue)
{
    SAnalysisSettingsSet current = CurrentAnalysisSettings();
    current.st.Down = -1.0f;
    const auto file = DataHome() / "caseRstOrg";
    WriteFile(file, RstWithSettings(current));
    // The file form is checked on its own: if writer and reader both left out the factor of 100,
    // the round trip would still give -1.0 and the comparison below would pass.
    ASSERT_EQ(StoredSTDown(file), -100);
    SAnalysisSettingsSet stored;
    ASSERT_TRUE(ReadStoredAnalysisSettings(file.string(), stored));
    EXPECT_FLOAT_EQ(stored.st.Down, -1.0f);
    EXPECT_TRUE(AnalysisSettingsUnchanged(stored, current));
}

TEST(AnalysisSettingsCheck, ShortOrMissingFileCannotBeReused)
{
    SAnalysisSettingsSet stored;
    EXPECT_FALSE(ReadStoredAnalysisSettings((DataHome() / "missing").string(), stored));
    const std::string whole = RstWithSettings(CurrentAnalysisSettings());
    const auto file = DataHome() / "short";
    // Keeps the two-byte version number and 163 bytes after it, so the file exists and starts
    // correctly but is too short to be read.
    WriteFile(file, whole.substr(0, 2 + 163));
    EXPECT_FALSE(ReadStoredAnalysisSettings(file.string(), stored));
}

TEST(AnalysisTimeRange, MinutesAndSamples)
{
    // 10 h 30 min 1 s of 3 leads at 128 Hz.
    const uint64_t bytes = uint64_t{37801} * 128 * 3 * 2;
    // 37800 s are exactly 630 minutes; the one extra second opens minute 631.
    EXPECT_EQ(RecordingLengthMinutes(bytes, 3, 128), 631);
    EXPECT_EQ(RecordingLengthMinutes(bytes - 6, 3, 128), 631);      // one frame short still reaches 10:30:01
    EXPECT_EQ(RecordingLengthMinutes(uint64_t{37800} * 128 * 6, 3, 128), 630);
    // 30 hours would be 1800 minutes, but the length is capped at the 1440 minutes of one day.
    EXPECT_EQ(RecordingLengthMinutes(uint64_t{30} * 3600 * 128 * 6, 3, 128), 1440);  // past a day
    // No leads means no frame size to divide by; the answer is 0.
    EXPECT_EQ(RecordingLengthMinutes(1000, 0, 128), 0);

    // The cursor rounds seconds up and minutes down. At 256 Hz sample 15359 lies at 59.996 s,
    // becomes 60 s and so minute 1; sample 15104 is exactly 59 s and stays in minute 0.
    struct {
        int sample;
        int minute;
    } const cursor[] = {{15359, 1}, {15104, 0}, {15360, 1}, {0, 0}, {1843200, 120}};
    for (const auto& c : cursor)
        EXPECT_EQ(CursorMinuteFromSample(c.sample, 256), c.minute) << c.sample;
    EXPECT_EQ(SampleOfMinute(120, 256), 1843200);
    // Range edges round the minute up as well, so only an exact minute such as 7200 s gives its
    // own number back.
    EXPECT_EQ(RangeMinuteFromSample(1843200, 256), 120);
    EXPECT_EQ(RangeMinuteFromSample(1843201, 256), 121);  // a second begun is a minute begun
}

TEST(LeadCorrection, MenuCommandsGiveTheirLeadPairs)
{
    // The rows follow one order: after the arm correction at 34548, the second index climbs to 11
    // before the first moves on, so 34553 is (6, 11) and 34554 is (7, 8). Indices count from zero.
    struct {
        int command;
        int first;
        int second;
    } const table[] = {{34548, 12, 12}, {34549, 6, 7}, {34553, 6, 11}, {34554, 7, 8},
                       {34551, 6, 9},   {34558, 8, 9}, {34561, 9, 10}, {34563, 10, 11}};
    for (const auto& row : table) {
        // No valid pair contains -1, so an output left unwritten shows up as a mismatch.
        int a = -1;
        int b = -1;
        ASSERT_TRUE(LeadCorrectionNumbers(row.command, a, b)) << row.command;
        EXPECT_EQ(a, row.first) << row.command;
        EXPECT_EQ(b, row.second) << row.command;
    }
    int a = 0;
    int b = 0;
    // These are the numbers directly below and above the accepted commands 34548 to 34563.
    EXPECT_FALSE(LeadCorrectionNumbers(34547, a, b));
    EXPECT_FALSE(LeadCorrectionNumbers(34564, a, b));
}

TEST(LeadCorrection, ArmCorrectionOfOneFrame)
{
    int16_t frame[12] = {100, 300, 200, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    CorrectLeadFrame(frame, 12, 3);
    const int16_t expected[12] = {-100, 200, 300, -50, -200, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(frame[i], expected[i]) << i;
    // Division truncates toward zero: I' = -3, II' = 4 gives aVR' = -(1) / 2 = 0 and aVL' = -3 - 2.
    int16_t odd[12] = {3, 0, 4};
    CorrectLeadFrame(odd, 12, 12);
    // Rounding down, as an arithmetic shift would, gives -1 here instead of 0.
    EXPECT_EQ(odd[3], 0);
    EXPECT_EQ(odd[4], -5);
}
