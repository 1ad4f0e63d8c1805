// Lead correction of recording files, alone and through the parameter page's progress job.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisDialogs/LeadCorrection.h>

#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace analysistest;
namespace fs = std::filesystem;

namespace {

// Rewrites whole recordings on disk and compares them sample by sample with copies read
// beforehand. RewriteRecordingLeads works through the recording in chunks of 30 seconds, reports
// progress after a chunk, and collects its output in a temporary file that replaces the recording
// only on success. The file tests call it directly, including runs that must fail. The page tests
// reach it through CDlgParameter, where an open case supplies the recording and a MessageSpy
// stands in for the dialog that is told about the change.
constexpr int kLeads = 12;

// The files of a folder other than `keep`.
std::vector<std::string> OtherFiles(const fs::path& folder, const fs::path& keep)
{
    std::vector<std::string> names;
    // The iteration order of a directory is unspecified; the results are compared only where at
    // most one name is expected.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != keep)
            names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(LeadCorrectionFile, ArmCorrectionRewritesEveryFrameAndDropsAStaleTemporaryFile)
{
    const fs::path folder = DataHome() / "case";
    fs::create_directories(folder);
    const fs::path data = folder / "VELMORAECG.DAT";
    const int64_t frames = 128 * 40;  // one whole 30-second chunk and a shorter one
    WriteRecording(data, kLeads, 128, frames, [](int64_t, int16_t* f) {
        f[0] = 100;
        f[1] = 300;
        f[2] = 200;
    });
    const auto before = ReadSamples(data);
    // The temporary file is named after the recording with "temp" appended. Planting one checks
    // that old bytes neither get into the result, where the size or the samples would differ, nor
    // stay behind in the folder.
    WriteFile(folder / "VELMORAECG.DATtemp", "stale bytes of an earlier run");

    std::vector<int> reports;
    ASSERT_EQ(RewriteRecordingLeads(data.string(), kLeads, 128, 12, 12, [&](int p) { reports.push_back(p); }),
              kLeadCorrectionDone);

    const auto after = ReadSamples(data);
    ASSERT_EQ(after.size(), before.size());
    for (int64_t f = 0; f < frames; ++f) {
        // Samples are interleaved by frame, so lead c of frame f is at f * kLeads + c.
        const int16_t* row = &after[static_cast<size_t>(f * kLeads)];
        ASSERT_EQ(row[0], -100) << f;
        ASSERT_EQ(row[1], 200) << f;
        ASSERT_EQ(row[2], 300) << f;
        ASSERT_EQ(row[3], -50) << f;
        ASSERT_EQ(row[4], -200) << f;
        // From column 5 on, the arm correction must leave the samples untouched.
        for (int c = 5; c < kLeads; ++c)
            ASSERT_EQ(row[c], before[static_cast<size_t>(f * kLeads + c)]) << f << " " << c;
    }
    EXPECT_TRUE(OtherFiles(folder, data).empty());
    // One report for each chunk: 40 s are split into 30 s and 10 s.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back(), 100);
}

TEST(LeadCorrectionFile, ChestExchangeSwapsOnlyItsTwoColumnsUpToTheLastShortChunk)
{
    const fs::path data = DataHome() / "swap.DAT";
    const int64_t frames = 95 * 128;  // 95 s at 128 Hz: chunks of 30, 30, 30 and 5 seconds
    WriteRecording(data, kLeads, 128, frames);
    const auto before = ReadSamples(data);
    int first = 0;
    int second = 0;
    ASSERT_TRUE(LeadCorrectionNumbers(34551, first, second));
    // An empty progress function is allowed; the job then runs without reporting.
    ASSERT_EQ(RewriteRecordingLeads(data.string(), kLeads, 128, first, second, {}), kLeadCorrectionDone);
    const auto after = ReadSamples(data);
    ASSERT_EQ(after.size(), before.size());
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < kLeads; ++c) {
            // Column 6 must now hold what 9 held and the reverse; every other column is its own
            // source.
            const int source = c == 6 ? 9 : c == 9 ? 6 : c;
            ASSERT_EQ(after[static_cast<size_t>(f * kLeads + c)], before[static_cast<size_t>(f * kLeads + source)])
                << "frame " << f << " lead " << c;
        }
    }
}

TEST(LeadCorrectionFile, ARecordingThatEndsEarlyIsLeftAsItIs)
{
    const fs::path folder = DataHome() / "short";
    fs::create_directories(folder);
    const fs::path data = folder / "rec.DAT";
    // 70 seconds make chunks of 30, 30 and 10 seconds.
    WriteRecording(data, kLeads, 128, 128 * 70);
    // The file loses its tail while the job runs: the read ends before the length it had.
    const auto cut = static_cast<uintmax_t>(128 * 40 * kLeads * 2);
    int reports = 0;
    const int result = RewriteRecordingLeads(data.string(), kLeads, 128, 6, 7, [&](int) {
        // Cuts the file to 40 s right after the first report. The first 30 s have been read by
        // then, and the second chunk finds only 10 s of its 30. Later reports must not cut again,
        // hence the counter.
        if (++reports == 1)
            fs::resize_file(data, cut);
    });
    EXPECT_EQ(result, kLeadCorrectionShortRead);
    const auto kept = ReadSamples(data);
    ASSERT_EQ(kept.size() * 2, cut);
    std::vector<int16_t> original;
    // Comparing with a shorter recording works because the default samples do not depend on the
    // total length: the first 40 s of a 70 s recording equal a 40 s one.
    WriteRecording(folder / "reference", kLeads, 128, 128 * 40);
    EXPECT_EQ(kept, ReadSamples(folder / "reference"));  // untransformed: the temporary file never replaced it
    // Only the reference is left besides the recording, so a failed job also removes its temporary
    // file.
    EXPECT_EQ(OtherFiles(folder, data), std::vector<std::string>{"reference"});
}

TEST(LeadCorrectionFile, MissingRecordingOrBadShapeIsRefused)
{
    EXPECT_EQ(RewriteRecordingLeads((DataHome() / "none.DAT").string(), kLeads, 128, 6, 7, {}),
              kLeadCorrectionNoRecording);
    const fs::path data = DataHome() / "x.DAT";
    WriteRecording(data, kLeads, 128, 10);
    // The recording exists here, but a sampling rate of 0 gives no usable chunk length; it is
    // refused with the same code as a missing file.
    EXPECT_EQ(RewriteRecordingLeads(data.string(), kLeads, 0, 6, 7, {}), kLeadCorrectionNoRecording);
    // The refusal must not create the missing recording as a side effect.
    EXPECT_FALSE(fs::exists(DataHome() / "none.DAT"));
}

TEST(LeadCorrectionPage, CommandRewritesBehindTheProgressDialogAndTellsTheDialog)
{
    const fs::path data = DataHome() / "page.DAT";
    WriteRecording(data, kLeads, 128, 128 * 35);
    const auto before = ReadSamples(data);
    OpenCase(data, kLeads, 128);
    MessageSpy dialog;
    CDlgParameter page(&dialog);
    page.OnInitDialog();
    page.OnCommand(34551);
    // Read straight after the command without processing events, so OnCommand may return only when
    // the job has finished.
    EXPECT_EQ(page.LastLeadCorrection(), kLeadCorrectionDone);
    const auto after = ReadSamples(data);
    ASSERT_EQ(after.size(), before.size());
    // The first frame is enough to show that 34551 reached the job as the pair 6 and 9.
    EXPECT_EQ(after[6], before[9]);
    EXPECT_EQ(after[9], before[6]);
    EXPECT_EQ(dialog.Count(WM_HOLTER_RECORDING_REWRITTEN), 1);
}

TEST(LeadCorrectionPage, ACaseThatMayNotBeEditedKeepsItsRecording)
{
    const fs::path data = DataHome() / "locked.DAT";
    WriteRecording(data, kLeads, 128, 128 * 5);
    const std::string before = ReadFile(data);
    OpenCase(data, kLeads, 128);
    // Client type 0 makes the case read-only for this purpose. It is set after the case is opened
    // and before the page is created.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    MessageSpy dialog;
    CDlgParameter page(&dialog);
    page.OnInitDialog();
    // Calls the handler directly, so the refusal has to hold there and not just in the command
    // dispatch.
    page.OnLeadCorrection(34548);
    // Gives a message that was posted late the chance to arrive before the count is checked.
    ProcessEvents();
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_EQ(page.LastLeadCorrection(), 1);  // no job ran
    EXPECT_EQ(dialog.Count(WM_HOLTER_RECORDING_REWRITTEN), 0);
}
