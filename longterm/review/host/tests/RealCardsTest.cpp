// Cards built from real recordings: each is found, read into the case record, and its sample and
// side files hold what the card layout says.
#include "CardFixture.h"

#include <HolterHost/RecorderCard.h>
#include <HolterHost/Zelo3Card.h>

#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>

#include <RecorderCards.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace fs = std::filesystem;
using namespace card_fixture;

namespace {

// Builds expected times with the same conversion classes as the program, so tests can state a date
// and time in plain numbers.
int64_t RealCardTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    return CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(year, month, day, hour, minute, second));
}

// With the error code a missing file yields the largest uint64_t instead of an exception, so the
// comparison in the test fails with a message and the remaining checks still run.
uint64_t SizeOf(const fs::path& file)
{
    std::error_code error;
    return fs::file_size(file, error);
}

// The span (largest minus smallest value) of channel `c` over the first `frames` frames of
// interleaved int16 data.
int SpanOfChannel(const std::string& bytes, int channels, int c, int64_t frames)
{
    // The limits start reversed so that the first sample sets both. Without a single complete
    // frame the result is -65535, which fails a check for a minimum span.
    int high = -32768, low = 32767;
    // Stops at the requested frame count or at the last complete frame in the bytes, whichever
    // comes first, so short data is never read past its end.
    for (int64_t f = 0; f < frames && (f + 1) * channels * 2 <= static_cast<int64_t>(bytes.size()); ++f) {
        int16_t v;
        // memcpy is used because the samples lie in a character buffer, where access through an
        // int16_t pointer would break the aliasing rules.
        std::memcpy(&v, bytes.data() + (f * channels + c) * 2, 2);
        high = std::max<int>(high, v);
        low = std::min<int>(low, v);
    }
    return high - low;
}

// Every file below a folder with its bytes.
std::map<fs::path, std::string> Snapshot(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path()] = ReadBytes(entry.path());
    }
    return files;
}

// All three layouts are built first and the snapshot is taken before the first read, so that any
// file added, removed or altered by reading or scanning makes the two maps differ.
TEST(RealCards, ReadingLeavesEveryCardFileAsItWas)
{
    Scratch cards;
    ASSERT_TRUE(recorder_cards::BuildIniCard3(cards / "ini"));
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard3(cards / "setup"));
    ASSERT_TRUE(recorder_cards::BuildZelo3Card(cards / "zelo"));
    const auto before = Snapshot(cards.path());
    SDiagnosisInfo info;
    EXPECT_TRUE(ReadIniCard(cards / "ini", info));
    EXPECT_TRUE(ReadSetupFileCard(cards / "setup" / kCardSetupSamples, info));
    const std::vector<SZelo3Entry> entries = LoadZelo3RecordList(cards / "zelo" / kCardZelo3Folder);
    // Must stop the test, since the next read takes entries[0].
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(ReadZelo3InfoFile(cards / "zelo" / kCardZelo3Folder / entries[0].Name / kCardZelo3Info, entries[0], info));
    EXPECT_EQ(ScanRecorderCards({cards / "ini", cards / "setup", cards / "zelo"}).Layout, RECORDER_BRASK3);
    // Wrapped in EXPECT_TRUE, a difference fails without printing the contents of whole cards into
    // the log.
    EXPECT_TRUE(Snapshot(cards.path()) == before);
}

// Reads one card of each lead count and checks file sizes against the frame counts that the
// builder reports. The 3-lead card stores 3 channels, the 12-lead card 8, each sample in two
// bytes.
TEST(RealCards, IniCardsReadBack)
{
    Scratch cards;
    recorder_cards::CardFacts three, twelve;
    ASSERT_TRUE(recorder_cards::BuildIniCard3(cards / "E", &three));
    ASSERT_TRUE(recorder_cards::BuildIniCard12(cards / "F", &twelve));

    SDiagnosisInfo info;
    ASSERT_TRUE(ReadIniCard(cards / "E", info));
    EXPECT_EQ(info.Record.LeadType, 3);
    EXPECT_EQ(info.Record.SampleRate, 256);
    EXPECT_EQ(info.Record.PaceSwitch, 2);  // pacing channel 1, stored + 5 on a 3-lead card
    EXPECT_EQ(info.Record.BeginRecordTime, RealCardTimeOf(2024, 5, 1, 9, 5, 0));
    EXPECT_EQ(info.Patient.Name, "Li Si");
    EXPECT_EQ(SizeOf(cards / "E" / kCardIniSamples), static_cast<uint64_t>(three.frames) * 3 * 2);
    // 650000 samples at 360 Hz become 462222 frames at 256 Hz, truncated before the doubling, so
    // the card holds 924444 frames.
    EXPECT_EQ(three.frames, 2 * static_cast<int64_t>(650000 / 360.0 * 256));
    EXPECT_EQ(SizeOf(cards / "E" / kCardIniEvents), three.events.size() * 4);
    // The space needed is the size of the stored recording, here 6 bytes a frame, plus a fixed
    // reserve of 10485760 bytes.
    EXPECT_EQ(CardCopySpaceNeeded(info, cards / "E" / kCardIniSamples), three.frames * 6 + 10485760);
    // 328 units a millivolt: the QRS complexes of record 100 (MLII) span 1 to 3 mV.
    const std::string samples = ReadBytes(cards / "E" / kCardIniSamples);
    // Looks at the first ten seconds of channel 0, long enough to contain several heartbeats.
    const int span = SpanOfChannel(samples, 3, 0, 10 * 256);
    EXPECT_GT(span, 328);
    EXPECT_LT(span, 3 * 328);

    SDiagnosisInfo info12;
    ASSERT_TRUE(ReadIniCard(cards / "F", info12));
    EXPECT_EQ(info12.Record.LeadType, 12);
    EXPECT_EQ(info12.Record.SampleRate, 1024);
    EXPECT_EQ(info12.Record.PaceSwitch, 0);
    EXPECT_EQ(twelve.frames, static_cast<int64_t>(38.4 * 1024));
    EXPECT_EQ(SizeOf(cards / "F" / kCardIniSamples), static_cast<uint64_t>(twelve.frames) * 8 * 2);
    // The copy grows from 8 card channels to 12 stored slots: 16 bytes a frame x 3 / 2 = 24 bytes,
    // plus the same reserve as for three leads.
    EXPECT_EQ(CardCopySpaceNeeded(info12, cards / "F" / kCardIniSamples), twelve.frames * 16 * 3 / 2 + 10485760);
}

// Decodes the 10-bit blocks of ECGBP.DAT from byte 1024 up to the all-0xFF end block: the
// channel samples of every frame and the diary marks (frame count after the marked block).
void DecodeBlocks(const std::string& bytes, int channels, std::vector<std::vector<int>>& samples,
                  std::vector<int32_t>& marks)
{
    // A frame of 8 channels takes 10 bytes, so 51 frames fill 510 of 512 bytes. A frame of 3
    // channels takes 4 bytes, so 128 frames fill the block completely.
    const size_t perBlock = channels == 8 ? 51 : 128;
    samples.assign(static_cast<size_t>(channels), {});
    int32_t total = 0;
    for (size_t at = 1024; at + 512 <= bytes.size(); at += 512) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        // The end block is tested before anything is counted, so it adds neither frames nor a
        // mark.
        if (std::all_of(b, b + 512, [](uint8_t x) { return x == 0xFF; }))
            break;
        total += static_cast<int32_t>(perBlock);
        // The total already includes this block, so a mark on the first block of a 3-channel card
        // is 128, not 0. On such a card byte 511 is also the last frame's byte of low bits; the
        // value 1 means that those bits are all zero there.
        if (b[511] == 1)
            marks.push_back(total);
        for (size_t f = 0; f < perBlock; ++f) {
            if (channels == 8) {
                const uint8_t* fr = b + f * 10;
                // The frame is two groups of five bytes: four upper parts and then one byte with
                // the two low bits of each, topmost first. Channels 0 to 3 come from the first
                // group and 4 to 7 from the second.
                for (int k = 0; k < 4; ++k) {
                    samples[static_cast<size_t>(k)].push_back((fr[k] << 2) | ((fr[4] >> (6 - 2 * k)) & 3));
                    samples[static_cast<size_t>(4 + k)].push_back((fr[5 + k] << 2) | ((fr[9] >> (6 - 2 * k)) & 3));
                }
            } else {
                const uint8_t* fr = b + f * 4;
                for (int k = 0; k < 3; ++k)
                    samples[static_cast<size_t>(k)].push_back((fr[k] << 2) | ((fr[3] >> (6 - 2 * k)) & 3));
            }
        }
    }
}

// Decodes the card with this file's own decoder and compares it with the source record, so an
// error in the builder isn't hidden by the reader under test.
TEST(RealCards, SetupFileCardsReadBack)
{
    struct Row {
        const char* record;
        bool twelve;
        int rate;
        std::vector<int> signals;
    } rows[] = {
        {"800", false, 128, {0, 1, -1}},
        {"s0010_re", true, 256, {0, 1, 6, 7, 8, 9, 10, 11}},
    };
    for (const Row& r : rows) {
        Scratch card;
        recorder_cards::CardFacts facts;
        ASSERT_TRUE(r.twelve ? recorder_cards::BuildSetupFileCard12(card.path(), &facts)
                             : recorder_cards::BuildSetupFileCard3(card.path(), &facts));
        EXPECT_EQ(RecognizeRecordingFolder(card.path()), RECORDER_SETUP_FILE);
        SDiagnosisInfo info;
        ASSERT_TRUE(ReadSetupFileCard(card / kCardSetupSamples, info)) << r.record;
        EXPECT_EQ(info.Record.LeadType, r.twelve ? 12 : 3);
        EXPECT_EQ(info.Record.SampleRate, r.rate);
        EXPECT_EQ(info.Record.ADGain, recorder_cards::kSetupGainCode);
        EXPECT_EQ(info.Record.PaceSwitch, r.twelve ? 0 : 1);
        EXPECT_EQ(info.DayCount, 1);
        EXPECT_EQ(info.Record.BeginRecordTime, RealCardTimeOf(2024, 5, 1, 8, 30, 0));
        EXPECT_EQ(info.Patient.Name, "WANG WU");
        EXPECT_EQ(info.Patient.Birthdate, RealCardTimeOf(1966, 11, 23, 0, 0, 0));

        std::vector<std::vector<int>> samples;
        std::vector<int32_t> marks;
        DecodeBlocks(ReadBytes(card / kCardSetupSamples), r.twelve ? 8 : 3, samples, marks);
        EXPECT_EQ(marks, facts.events) << r.record;
        // Has to stop the test on a mismatch, because the loops below use the sample positions to
        // index the millivolt values.
        ASSERT_EQ(static_cast<int64_t>(samples[0].size()), facts.frames) << r.record;
        // The decoded samples are the record's millivolts at 2 x 0x33 units around 512.
        std::vector<std::vector<double>> mv;
        ASSERT_TRUE(recorder_cards::RecordMillivolts(r.record, r.signals, r.rate, &mv));
        int worst = 0;
        for (size_t c = 0; c < samples.size(); ++c) {
            for (size_t i = 0; i < samples[c].size(); ++i) {
                // Zero millivolts lie at 512 and one millivolt is 102 units, so 1 mV is expected
                // at 614. The clamp keeps the expectation within what 10 bits can hold.
                const int expected = std::clamp(static_cast<int>(std::lround(512 + mv[c][i] * 102)), 0, 1023);
                // Only the largest deviation is kept and checked once, which avoids a separate
                // failure for each of the many samples.
                worst = std::max(worst, std::abs(samples[c][i] - expected));
            }
        }
        EXPECT_LE(worst, 3) << r.record;  // a diary mark clears the low bits of its block's last frame
    }
}

// Finds the pulses again from the raw sectors and compares their sample indexes, counted from 0,
// with those the builder reports.
TEST(RealCards, SetupFilePaceSectorsMarkThePulses)
{
    Scratch card;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard3(card.path(), &facts));
    const std::string pace = ReadBytes(card / kCardSetupPace);
    std::vector<int32_t> pulses;
    for (size_t at = 0; at + 512 <= pace.size(); at += 512) {
        const auto* s = reinterpret_cast<const uint8_t*>(pace.data() + at);
        if (std::all_of(s, s + 512, [](uint8_t x) { return x == 0xFF; }))
            break;
        for (int i = 0; i < 256; ++i) {
            // Anything below 85 or above 185 counts as a pulse. A sample takes two bytes, so the
            // index is at / 2 + i: entry 3 of the second sector is 256 + 3 = 259.
            if (std::abs(s[2 * i] - 135) > 50)
                pulses.push_back(static_cast<int32_t>(at / 2 + i));
        }
    }
    EXPECT_EQ(pulses, facts.pace);
    // Without this check a card with no pulses would pass, since two empty lists are equal.
    EXPECT_FALSE(facts.pace.empty());
}

// The second recording is the one read in full, so a reader that always took the first folder or
// entry would be noticed by name, number and start time.
TEST(RealCards, Zelo3CardOffersBothRecordings)
{
    Scratch card;
    recorder_cards::CardFacts first, second;
    ASSERT_TRUE(recorder_cards::BuildZelo3Card(card.path(), &first, &second));
    EXPECT_EQ(ScanRecorderCards({card.path()}).Layout, RECORDER_ZELO3);
    const std::vector<SZelo3Entry> entries = LoadZelo3RecordList(card / kCardZelo3Folder);
    // Stops the test unless there are exactly two entries, as both are indexed below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "0001");
    EXPECT_EQ(entries[0].LengthText, "00:30:05");
    EXPECT_EQ(entries[1].Name, "0002");
    EXPECT_EQ(entries[1].LengthText, "00:30:05");

    SDiagnosisInfo info;
    ASSERT_TRUE(ReadZelo3InfoFile(card / kCardZelo3Folder / "0002" / kCardZelo3Info, entries[1], info));
    EXPECT_EQ(info.Patient.Name, "李四");
    EXPECT_EQ(info.PatientNo, "Z0002");
    EXPECT_EQ(info.Patient.Sex, 1);
    EXPECT_EQ(info.Patient.Age, 70);
    EXPECT_EQ(info.Record.SampleRate, 256);
    EXPECT_EQ(info.Record.BeginRecordTime, RealCardTimeOf(2024, 5, 1, 23, 45, 0));
    // The same length as the list's text 00:30:05, now in seconds: 1805. Starting at 23:45:00 the
    // recording ends at 00:15:05 the next day, yet the day count follows the length and not the
    // calendar.
    EXPECT_EQ(info.Record.TimeLenth, 30 * 60 + 5);
    EXPECT_EQ(info.DayCount, 1);  // over midnight, but half an hour
    const fs::path samples = card / kCardZelo3Folder / "0002" / kCardZelo3Samples;
    EXPECT_EQ(SizeOf(samples), static_cast<uint64_t>(second.frames) * 6);
    EXPECT_EQ(CardCopySpaceNeeded(info, samples), second.frames * 6 + 10485760);
    EXPECT_EQ(SizeOf(card / kCardZelo3Folder / "0001" / kCardZelo3Pace), first.pace.size() * 4);
}

}  // namespace
