// The main copy of ini cards into a case folder, on the card fixtures and on small cards built
// to show one fault each.
#include "CopyFixture.h"

#include <Ec57.h>
#include <RecorderCards.h>
#include <Wfdb.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <VelmoraZip/QrsDetect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace copy_fixture;
using card_fixture::ReadBytes;
using card_fixture::WriteBytes;

namespace {

// Card frames averaged in groups of `factor` in 32-bit integers, truncating toward 0; a last
// group of fewer frames is averaged over the frames it has.
std::vector<int32_t> GroupMeans(const std::vector<int16_t>& card, int width, int factor)
{
    const int64_t frames = static_cast<int64_t>(card.size()) / width;
    std::vector<int32_t> out;
    for (int64_t first = 0; first < frames; first += factor) {
        // Only the last group can be shorter than the factor; dividing by its real size keeps it
        // from being pulled toward 0.
        const int64_t count = std::min<int64_t>(factor, frames - first);
        for (int c = 0; c < width; ++c) {
            int32_t sum = 0;
            for (int64_t k = 0; k < count; ++k)
                sum += card[static_cast<size_t>((first + k) * width + c)];
            // Integer division drops the fraction: -3 and -4 sum to -7 and give -3, where a shift
            // would give -4.
            out.push_back(sum / static_cast<int32_t>(count));
        }
    }
    return out;
}

using Case = CaseFolders;

}  // namespace

TEST(RecordingCopy, IniCardAt256HzBecomesPairMeansThatTheDetectorScores)
{
    Case c;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildIniCard3(c.card, &facts));
    SDiagnosisInfo info = CardInfo(0, 3, 256);
    // A nonzero switch is what makes the copy write the pacing file checked below.
    info.Record.PaceSwitch = 6;
    const CopyResult r = RunCopy(c.card / "VELMORAECG.DAT", c.target, info);
    ASSERT_EQ(r.code, kCardCopyDone);

    const std::vector<int16_t> card = ReadSamples(c.card / "VELMORAECG.DAT");
    const std::vector<int16_t> day = ReadSamples(c.target);
    // Two card frames at 256 Hz make one at the stored rate of 128 Hz.
    const std::vector<int32_t> means = GroupMeans(card, 3, 2);
    ASSERT_EQ(day.size(), means.size());
    // The means stay 32 bits wide in this comparison, so a stored value that had wrapped in int16
    // would differ.
    EXPECT_TRUE(std::equal(day.begin(), day.end(), means.begin()));
    EXPECT_EQ(r.info.Record.TimeLenth, facts.frames / 256);
    EXPECT_EQ(r.info.DayCount, 1);
    EXPECT_EQ(r.info.Record.SampleRate, 128);
    EXPECT_EQ(r.info.Record.ADGain, 328);
    EXPECT_EQ(r.progress.back(), 100);
    // Progress may repeat a value but must not go back, and it ends at 100.
    EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));

    // Side files: positions at the card rate halved, named after the case folder.
    std::vector<int32_t> events, pace;
    for (int32_t p : facts.events)
        events.push_back(p / 2);
    for (int32_t p : facts.pace)
        pace.push_back(p / 2);
    EXPECT_EQ(ReadPositions(c.folder / "P100.Evt"), events);
    EXPECT_EQ(ReadPositions(c.folder / "P100.Pac"), pace);

    // The first record of the card (MIT-BIH 100, 30 min) through the long-term QRS detector.
    wfdb::Header header;
    std::string error;
    ASSERT_TRUE(wfdb::ReadHeader(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea", &header, &error)) << error;
    std::vector<wfdb::Annotation> annotations;
    ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.atr", &annotations, &error)) << error;
    // Length of the first record at 128 Hz. The detector stops there, since the reference
    // annotations cover no more than this record.
    const int64_t frames100 = static_cast<int64_t>(header.sampleCount * 128.0 / header.frequency);
    std::vector<int64_t> reference;
    // The annotation file also holds marks that are not beats; counting those would show up as
    // missed beats. The positions are moved to 128 Hz so that they can be compared with frame
    // numbers.
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            reference.push_back(wfdb::ResampleIndex(a.sample, header.frequency, 128.0));
    SQrsDetParam p;
    p.sampleRate = 128;
    p.channels = 2;
    p.adGain = 328;
    std::vector<int64_t> detected;
    for (int64_t f = 0; f < frames100; ++f) {
        // Only the first two of the three stored channels go to the detector, matching p.channels.
        int x[2] = {day[static_cast<size_t>(f * 3)], day[static_cast<size_t>(f * 3 + 1)]};
        // The last argument is 1 for the first frame only, to start the detector afresh; after
        // that it keeps its state from call to call, so the frames must be fed in order and
        // without gaps.
        const SQrsDetResult beat = QrsdetHolter(x, &p, f == 0 ? 1 : 0);
        // A position of 0 or less means that this frame completed no beat. Positions count from 1
        // and the reference from 0, hence the subtraction.
        if (beat.rPosition > 0)
            detected.push_back(beat.rPosition - 1);
    }
    const ec57::Score score = ec57::ScoreBeats(reference, detected, 128.0);
    std::printf("MIT-BIH 100 through the card copy: Se %.2f %%, +P %.2f %% (TP %lld FN %lld FP %lld)\n",
                score.Sensitivity(), score.PositivePredictivity(), static_cast<long long>(score.truePositives),
                static_cast<long long>(score.falseNegatives), static_cast<long long>(score.falsePositives));
    EXPECT_GE(score.Sensitivity(), 99.5);
    EXPECT_GE(score.PositivePredictivity(), 99.5);
}

TEST(RecordingCopy, TwelveLeadCardAt1024HzGetsStorageOrderAndDerivedLeads)
{
    Case c;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildIniCard12(c.card, &facts));
    const CopyResult r = RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(1, 12, 1024));
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> card = ReadSamples(c.card / "VELMORAECG.DAT");
    const std::vector<int16_t> day = ReadSamples(c.target);
    // The card holds 8 channels, and 1024 Hz needs groups of 8 frames to reach 128 Hz.
    const std::vector<int32_t> means = GroupMeans(card, 8, 8);
    const int64_t outFrames = static_cast<int64_t>(means.size()) / 8;
    ASSERT_EQ(static_cast<int64_t>(day.size()), outFrames * 12);
    int64_t mismatches = 0;
    for (int64_t f = 0; f < outFrames; ++f) {
        const int32_t* m = &means[static_cast<size_t>(f * 8)];
        const int16_t* s = &day[static_cast<size_t>(f * 12)];
        const int32_t I = m[0], II = m[1];
        const int32_t expected[12] = {I, II, II - I, -((I + II) / 2), I - II / 2, II - I / 2,
                                      m[2], m[3], m[4], m[5], m[6], m[7]};
        // Counted rather than asserted one by one, so a wrong lead gives a single failure and not
        // one for each frame.
        for (int k = 0; k < 12; ++k)
            mismatches += s[k] != expected[k];
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ReadPositions(c.folder / "P100.Evt"), std::vector<int32_t>{facts.events[0] / 8});
    EXPECT_EQ(r.info.Record.TimeLenth, facts.frames / 1024);
}

TEST(RecordingCopy, GroupSumsOfLargeSamplesDoNotWrap)
{
    // Eight card frames of 5000 sum to 40000, beyond int16: the mean must still be 5000.
    Case c;
    // The groups are 8, 4 and 2 frames. The largest sums are 8 * 32767 = 262136, 4 * -32768 =
    // -131072 and 2 * 32767 = 65534, all beyond int16, while every mean is again the frame's own
    // value.
    const std::vector<std::pair<int, std::vector<int16_t>>> cases = {
        {1024, {5000, -7000, 32767}},
        {512, {-32768, 20000, 9000}},
        {256, {32767, -32768, 1}},
    };
    for (const auto& [rate, frame] : cases) {
        std::vector<int16_t> card;
        // Two seconds at the card rate, which leaves 256 stored frames whatever the rate.
        for (int i = 0; i < rate * 2; ++i)
            card.insert(card.end(), frame.begin(), frame.end());
        WriteBytes(c.card / "VELMORAECG.DAT", Int16Bytes(card));
        const CopyResult r = RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, rate));
        ASSERT_EQ(r.code, kCardCopyDone) << rate;
        const std::vector<int16_t> day = ReadSamples(c.target);
        ASSERT_EQ(day.size(), 256u * 3) << rate;
        for (size_t i = 0; i < day.size(); ++i)
            ASSERT_EQ(day[i], frame[i % 3]) << rate << " Hz, value " << i;
    }
}

TEST(RecordingCopy, HighPassStartsEveryDayWithItsSettlingTimeZeroed)
{
    Case c;
    // 60 s of a 3-channel 256-Hz card: a 1-Hz wave over a constant offset.
    std::vector<int16_t> card;
    for (int i = 0; i < 256 * 60; ++i) {
        const int16_t v = static_cast<int16_t>(400 + std::lround(300 * std::sin(2 * M_PI * i / 256.0)));
        card.insert(card.end(), {v, static_cast<int16_t>(-v), static_cast<int16_t>(v / 2)});
    }
    WriteBytes(c.card / "VELMORAECG.DAT", Int16Bytes(card));
    const CopyResult r = RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, 256), 2, 1);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> day = ReadSamples(c.target);
    ASSERT_EQ(day.size(), 128u * 60 * 3);
    // Two seconds at 128 Hz (256 frames) are zero, the next frames carry the filtered wave.
    EXPECT_TRUE(std::all_of(day.begin(), day.begin() + 256 * 3, [](int16_t v) { return v == 0; }));
    int nonZero = 0;
    // The third and fourth second hold 768 values. Some may be 0 where the wave crosses the zero
    // line, so the bound asks for more than 600 and not for all of them.
    for (size_t i = 256 * 3; i < 512 * 3; ++i)
        nonZero += day[i] != 0;
    EXPECT_GT(nonZero, 600);
    // After settling the offset is gone: the mean of the last 10 s of channel 0 is near 0.
    double sum = 0;
    // 1280 frames are ten whole periods of the 1-Hz wave, which cancel out in the mean. What
    // remains is the offset, about 400 if no filter had run.
    for (size_t f = day.size() / 3 - 1280; f < day.size() / 3; ++f)
        sum += day[f * 3];
    EXPECT_LT(std::abs(sum / 1280), 20.0);
}

TEST(RecordingCopy, SideFilesTakeTheCardPositionsAtTheStoredRate)
{
    Case c;
    // Four seconds of silence; the samples do not matter here, but the copy needs a recording it
    // accepts.
    WriteBytes(c.card / "VELMORAECG.DAT", std::string(256 * 3 * 2 * 4, '\0'));
    // Diary: two positions and three trailing bytes; pacing: one position.
    WriteBytes(c.card / "VELMORAEVENT.DAT", Int32Bytes({512000, 1001}) + "abc");
    WriteBytes(c.card / "VELMORAPACE.DAT", Int32Bytes({-513}));
    SDiagnosisInfo info = CardInfo(0, 3, 256);
    info.Record.PaceSwitch = 1;
    ASSERT_EQ(RunCopy(c.card / "VELMORAECG.DAT", c.target, info).code, kCardCopyDone);
    // 1001 / 2 drops the half and gives 500. Bytes after the last whole position pass through
    // unchanged. The marks lie far beyond the four seconds recorded and are still kept.
    EXPECT_EQ(ReadBytes(c.folder / "P100.Evt"), Int32Bytes({256000, 500}) + "abc");
    // -513 / 2 truncates toward 0 and gives -256; a shift would give -257.
    EXPECT_EQ(ReadPositions(c.folder / "P100.Pac"), std::vector<int32_t>{-256});

    // Without the pace switch, or at 128 Hz: no pacing file; positions unchanged.
    fs::remove(c.folder / "P100.Pac");
    WriteBytes(c.card / "VELMORAECG.DAT", std::string(128 * 3 * 2 * 4, '\0'));
    ASSERT_EQ(RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, 128)).code, kCardCopyDone);
    EXPECT_EQ(ReadBytes(c.folder / "P100.Evt"), Int32Bytes({512000, 1001}) + "abc");
    // The card still has its pacing file, so its absence in the case folder is due to the switch
    // alone.
    EXPECT_FALSE(fs::exists(c.folder / "P100.Pac"));

    // A diary file that cannot be read: the recording is still copied, without a diary file.
    fs::remove(c.card / "VELMORAEVENT.DAT");
    // A folder under the file's name exists but cannot be read as a file, whatever rights the test
    // runs with.
    fs::create_directory(c.card / "VELMORAEVENT.DAT");
    // The diary file of the copy before is removed first, since otherwise it could be taken for
    // one written now.
    fs::remove(c.folder / "P100.Evt");
    ASSERT_EQ(RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, 128)).code, kCardCopyDone);
    EXPECT_EQ(FilesBelow(c.folder), std::vector<std::string>{"P100.DAT"});
}

TEST(RecordingCopy, CardsTheCopyCannotTakeAreRefusedAndLeaveNothing)
{
    struct Refused {
        const char* what;
        int channels, rate;
        size_t bytes;
        int expected;
    };
    // The first row is 768 bytes, 128 frames of 6 bytes or half a second. The rows from 100 Hz on
    // last ten seconds, so only their rate or channel count can be the cause. 320 Hz is above 128
    // but is 2.5 times that, which allows no whole groups.
    const Refused cases[] = {
        {"half a second", 3, 256, 256 * 3, kCardCopyReadFailed},
        {"empty file", 3, 256, 0, kCardCopyReadFailed},
        {"100 Hz", 3, 100, 100 * 3 * 2 * 10, kCardCopyReadFailed},
        {"64 Hz", 3, 64, 64 * 3 * 2 * 10, kCardCopyReadFailed},
        {"320 Hz", 3, 320, 320 * 3 * 2 * 10, kCardCopyReadFailed},
        {"8 channels", 8, 256, 256 * 8 * 2 * 10, kCardCopyReadFailed},
        {"1 channel", 1, 256, 256 * 2 * 10, kCardCopyReadFailed},
    };
    for (const Refused& r : cases) {
        Case c;
        std::string bytes(r.bytes, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        WriteBytes(c.card / "VELMORAECG.DAT", bytes);
        // With a diary file on the card, the empty case folder also shows that a refused card
        // leaves no side file behind.
        WriteBytes(c.card / "VELMORAEVENT.DAT", Int32Bytes({1000}));
        const SDiagnosisInfo info = CardInfo(0, r.channels, r.rate);
        const CopyResult result = RunCopy(c.card / "VELMORAECG.DAT", c.target, info);
        EXPECT_EQ(result.code, r.expected) << r.what;
        EXPECT_TRUE(FilesBelow(c.folder).empty()) << r.what;
        EXPECT_EQ(ReadBytes(c.card / "VELMORAECG.DAT"), bytes) << r.what;
        // The rate stays that of the card: it becomes 128 only with a finished copy, so a caller
        // still holds the true value after a refusal.
        EXPECT_EQ(result.info.Record.SampleRate, r.rate) << r.what;
        EXPECT_EQ(result.info.Record.TimeLenth, 0) << r.what;
    }
}

TEST(RecordingCopy, FailuresGiveTheirCodeAndRemoveWhatWasWritten)
{
    Case c;
    // 1300 seconds of 1536 bytes, 1996800 bytes in total.
    WriteBytes(c.card / "VELMORAECG.DAT", std::string(256 * 3 * 2 * 1300, '\x01'));  // two chunks
    WriteBytes(c.card / "VELMORAEVENT.DAT", Int32Bytes({1000}));
    // Unopenable source: code 1, nothing written.
    CopyResult r = RunCopy(c.card / "missing.DAT", c.target, CardInfo(0, 3, 256));
    EXPECT_EQ(r.code, kCardCopyOpenFailed);
    EXPECT_TRUE(FilesBelow(c.folder).empty());
    // A read failing in the second chunk: code 2, the day file written so far removed.
    r = RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, 256), 0, 0, 256 * 3 * 2 * 1200);
    // The last argument of the call places the failure at 1200 * 1536 = 1843200 bytes, after day
    // data has already been written.
    EXPECT_EQ(r.code, kCardCopyReadFailed);
    EXPECT_TRUE(FilesBelow(c.folder).empty());
    // The record must still describe the card, not the stored file, or a second attempt would
    // average by the wrong factor.
    EXPECT_EQ(r.info.Record.SampleRate, 256);
    // A case folder that does not exist: the day file cannot be created, code 1.
    r = RunCopy(c.card / "VELMORAECG.DAT", c.scratch / "nowhere" / "P.DAT", CardInfo(0, 3, 256));
    EXPECT_EQ(r.code, kCardCopyOpenFailed);
    // Read again without failure: the whole recording.
    r = RunCopy(c.card / "VELMORAECG.DAT", c.target, CardInfo(0, 3, 256));
    EXPECT_EQ(r.code, kCardCopyDone);
    EXPECT_EQ(FilesBelow(c.folder), (std::vector<std::string>{"P100.DAT", "P100.Evt"}));
    // The full length shows that the failed attempts left nothing behind that shortens a later
    // copy.
    EXPECT_EQ(r.info.Record.TimeLenth, 1300);
}

TEST(RecordingCopy, TheSameCardCopiedTwiceGivesIdenticalFilesAndTheCardStaysUnchanged)
{
    Case c;
    ASSERT_TRUE(recorder_cards::BuildPacedIniCard3(c.card));  // with pacing spikes and a diary mark
    // A snapshot of the whole card, taken before the first copy, to be compared after both.
    std::map<std::string, std::string> before;
    for (const std::string& f : FilesBelow(c.card))
        before[f] = ReadBytes(c.card / f);
    SDiagnosisInfo info = CardInfo(0, 3, 256);
    info.Record.PaceSwitch = 1;
    const fs::path second = c.scratch / "Holter File" / "P101";
    // The target folder has to exist beforehand, because the copy does not create a missing case
    // folder and ends with the open error.
    fs::create_directories(second);
    ASSERT_EQ(RunCopy(c.card / "VELMORAECG.DAT", c.target, info, 2, 1).code, kCardCopyDone);
    // Both copies run with the filter on and in one process, so filter state carried over from the
    // first would make the second differ.
    ASSERT_EQ(RunCopy(c.card / "VELMORAECG.DAT", second / "P101.DAT", info, 2, 1).code, kCardCopyDone);
    for (const char* ext : {".DAT", ".Evt", ".Pac"}) {
        const std::string a = ReadBytes(c.folder / (std::string("P100") + ext));
        // Two empty results would also be equal, so the comparison counts only if there is
        // content.
        EXPECT_FALSE(a.empty()) << ext;
        EXPECT_EQ(a, ReadBytes(second / (std::string("P101") + ext))) << ext;
    }
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(ReadBytes(c.card / name), bytes) << name;
}

TEST(RecordingCopy, ZeloThreeSamplesAreBroughtToTheStoredGain)
{
    Case c;
    // 3495 units per mV on the card: 3495 becomes 328, -1000 becomes trunc(-93.8) = -93. The
    // Zelo 3 frames are not filtered; with the high-pass on, the first 256 card frames of the day
    // are blanked all the same.
    std::vector<int16_t> card;
    // Constant values over two seconds: a high-pass would draw them to 0, which makes it visible
    // whether one ran.
    for (int i = 0; i < 256 * 2; ++i)
        card.insert(card.end(), {3495, -1000, 0});
    fs::create_directories(c.card / "ECG" / "0001");
    WriteBytes(c.card / "ECG" / "0001" / "ECG.bin", Int16Bytes(card));
    WriteBytes(c.card / "ECG" / "0001" / "PMRK.bin", Int32Bytes({2560}));
    SDiagnosisInfo info = CardInfo(4, 3, 256, 3495);
    info.Record.PaceSwitch = 1;
    const CopyResult r = RunCopy(c.card / "ECG" / "0001" / "ECG.bin", c.target, info, 2, 1);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> day = ReadSamples(c.target);
    ASSERT_EQ(day.size(), 256u * 3);
    // 256 card frames become 128 stored ones, so one second is blanked here, against two seconds
    // on the ini cards.
    EXPECT_TRUE(std::all_of(day.begin(), day.begin() + 128 * 3, [](int16_t v) { return v == 0; }));
    // The constants come out at full height right after the blanked part, which shows that only
    // the gain was changed: -1000 * 328 / 3495 is about -93.8 and is cut to -93.
    for (size_t f = 128; f < 256; ++f) {
        ASSERT_EQ(day[f * 3], 328);
        ASSERT_EQ(day[f * 3 + 1], -93);
    }
    // Marks are halved like those of the ini cards: 2560 / 2 = 1280.
    EXPECT_EQ(ReadPositions(c.folder / "P100.Pac"), std::vector<int32_t>{1280});
    EXPECT_EQ(r.info.Record.ADGain, 328);
}

TEST(RecordingCopy, SingleFileCopyKeepsTheCardRateAndTakesThreeChannels)
{
    Case c;
    // Four channels at 256 Hz, gain 116: 58 / 116 halves every value, truncating toward 0.
    std::vector<int16_t> card;
    // The fourth value is unlike the others, so it would be noticed if the extra channel slipped
    // into the stored frames.
    for (int i = 0; i < 256 * 3; ++i)
        card.insert(card.end(), {100, -101, 7, 999});
    WriteBytes(c.card / "VELMORAECG.DAT", Int16Bytes(card));
    WriteBytes(c.card / "VELMORAPACE.DAT", Int32Bytes({300}));
    WriteBytes(c.card / "VELMORAEVENT.DAT", Int32Bytes({400}));
    SDiagnosisInfo info = CardInfo(0, 4, 256, 116);
    info.Record.PaceSwitch = 1;
    // This test drives the copy object itself, so it has to name the library folder, then the
    // paths and the record, before the run.
    holter_base::SetAlgorithmLibraryFolder(ALGORITHM_LIBRARY_DIR);
    CRecordingCopy copy;
    copy.SetFilePath(c.card / "VELMORAECG.DAT", c.target);
    copy.SetDiagnosisInfo(info);
    ASSERT_EQ(copy.RunSingleFile(), kCardCopyDone);
    const std::vector<int16_t> day = ReadSamples(c.target);
    // Three seconds at the unchanged 256 Hz with three of the four channels.
    ASSERT_EQ(day.size(), 256u * 3 * 3);
    EXPECT_EQ(std::vector<int16_t>(day.end() - 3, day.end()), (std::vector<int16_t>{50, -50, 3}));
    // The rate is kept, so the pacing position is not divided either.
    EXPECT_EQ(ReadPositions(c.folder / "P100.Pac"), std::vector<int32_t>{300});
    // The card has a diary file, but this way of copying writes none.
    EXPECT_FALSE(fs::exists(c.folder / "P100.Evt"));
    const SDiagnosisInfo& out = copy.GetDiagnosisInfo();
    EXPECT_EQ(out.Record.LeadType, 3);
    EXPECT_EQ(out.Record.SampleRate, 256);
    EXPECT_EQ(out.Record.ADGain, 116);
    EXPECT_EQ(out.Record.TimeLenth, 3);
}
