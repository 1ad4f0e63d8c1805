// The whole resting analysis through restcore on every 10-second window of real recordings: the
// PTB record s0010_re (12 leads at 1000 Hz) and MIT-BIH records 100 and 208 (resampled from 360 to
// 1000 Hz; the first signal fills the limb leads, the second the chest leads). Each window must
// come back either analysed or in the clean failure form; run under the sanitizers this is the
// check that no window makes the analysis read or write outside its arrays. The statements and
// Minnesota codes of s0010_re are printed.
#include "restcore/RestCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Wfdb.h"

namespace {

// Signal headers and annotations are looked up below this folder; QUENTA_SHARED_DATA has to be a
// string supplied by the build.
const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
constexpr int kRate = 1000;

// The offset counts bytes, not values: heart rate at 0 and PR at 2 are neighbours. Copying the two
// bytes avoids any alignment requirement, and the caller keeps the offset inside the block.
int16_t Measurement(const ECGRECORD& r, std::size_t offset)
{
    int16_t v;
    std::memcpy(&v, r.measurements + offset, sizeof v);
    return v;
}

// Zeroes the whole record, then sets only the fields that describe the recording, with sex and age
// as defaults a test may replace. The samples stay zero until the caller fills them, and the frame
// count must fit the record's sample array.
std::unique_ptr<ECGRECORD> EmptyRecord(uint32_t countsPerMillivolt, uint32_t frames)
{
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    record->kind = kEcgRecordKindEcg;
    record->recordSize = kEcgRecordSize;
    record->countsPerMillivolt = countsPerMillivolt;
    record->sampleRate = kRate;
    record->frameCount = frames;
    record->sex = 1;
    record->ageDays = 50 * 365;
    return record;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and put
// a false steep edge into the signal.
int16_t Clip(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

// Checks the outcome of one call; returns a line describing it.
std::string CheckOutcome(const ECGRECORD& r, int result, const std::string& where)
{
    std::string line = where + ": ";
    // A refusal must carry both signs, statement 982 in first place and 9999 in the measurements.
    // The expectations are non-fatal, so a sweep goes on to its next window after a mismatch.
    if (result == 0) {
        EXPECT_EQ(r.statements[0].code, 982) << where;
        EXPECT_EQ(Measurement(r, kEcgMeasPr), 9999) << where;
        EXPECT_EQ(Measurement(r, kEcgMeasPAxis), 9999) << where;
        return line + "not analysed (982)";
    }
    EXPECT_EQ(result, 1) << where;
    EXPECT_NE(r.statements[0].code, 0) << where;
    char buffer[96];
    // The fixed text takes 39 characters and six 16-bit values at most 36, so the line fits the
    // buffer; recount when adding a field.
    std::snprintf(buffer, sizeof buffer, "HR %d PR %d QRS %d QT %d QTc %d axis %d; statements", Measurement(r, 0),
                  Measurement(r, 2), Measurement(r, 6), Measurement(r, 8), Measurement(r, 10),
                  Measurement(r, kEcgMeasQrsAxis));
    line += buffer;
    // The first zero code ends the list; a completely filled list has no terminator and ends with
    // the array.
    for (const ECGRECORD_STATEMENT& st : r.statements) {
        if (st.code == 0) {
            break;
        }
        line += " " + std::to_string(st.code);
        if (st.value != 0) {
            line += "/" + std::to_string(st.value);
        }
    }
    line += "; Minnesota";
    // Zero entries are skipped rather than taken as the end, so codes behind a gap are still
    // printed.
    for (uint16_t code : r.analysisFlags) {
        if (code != 0) {
            line += " " + std::to_string(code);
        }
    }
    return line;
}

TEST(RestCoreSweep, PtbS0010ReEveryWindow)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(kData / "s0010_re.hea", &header, &samples, &error)) << error;
    ASSERT_GE(samples.size(), 12u);
    const uint32_t frames = static_cast<uint32_t>(samples[0].size());
    // The first signal's gain serves as the scale of all twelve leads.
    auto record = EmptyRecord(static_cast<uint32_t>(header.signals[0].gain), frames);
    record->sex = 0;          // the header: female, 81 years
    record->ageDays = 81 * 365;
    for (uint32_t f = 0; f < frames; ++f) {
        for (int lead = 0; lead < 12; ++lead) {
            // Turns lead-by-frame data into frame-by-lead order and removes each lead's baseline,
            // so that zero counts mean zero voltage.
            record->samples[f][lead] = Clip(samples[lead][f] - header.signals[lead].baseline);
        }
    }
    // Only whole windows are run: 25000 frames would give starts 0 and 10000 and leave the last
    // 5000 out. The same record is reused, so each call has to replace the previous window's
    // results before they are checked.
    for (int start = 0; start + kRestCoreWindowFrames <= static_cast<int>(frames); start += kRestCoreWindowFrames) {
        const int result = RestEcgAnalysis(record.get(), start);
        const std::string line = CheckOutcome(*record, result, "s0010_re at " + std::to_string(start / kRate) + " s");
        std::printf("%s\n", line.c_str());
    }
}

// Windows at 0, 7000 and 14000 frames of the long record give what a record holding only that
// window gives from frame 0: results depend on the window alone, positions count from its start.
TEST(RestCoreSweep, WindowsAreIndependentOfTheirPlaceInTheRecord)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(kData / "s0010_re.hea", &header, &samples, &error)) << error;
    const uint32_t frames = static_cast<uint32_t>(samples[0].size());
    const uint32_t gain = static_cast<uint32_t>(header.signals[0].gain);
    auto whole = EmptyRecord(gain, frames);
    for (uint32_t f = 0; f < frames; ++f) {
        for (int lead = 0; lead < 12; ++lead) {
            whole->samples[f][lead] = Clip(samples[lead][f] - header.signals[lead].baseline);
        }
    }
    // Sex, age and gain equal those of the long record, leaving position and frame count as the
    // only differences.
    auto alone = EmptyRecord(gain, kRestCoreWindowFrames);
    for (int start : {0, 7000, 14000}) {
        // Frames lie one after another in the sample array, so one copy moves the whole window.
        std::memcpy(alone->samples, whole->samples[start], sizeof(alone->samples[0]) * kRestCoreWindowFrames);
        // Both records go through the same sequence of windows, so a field that a call leaves
        // untouched holds the same earlier result in each and still compares equal.
        const int a = RestEcgAnalysis(whole.get(), start);
        const int b = RestEcgAnalysis(alone.get(), 0);
        EXPECT_EQ(a, b) << start;
        EXPECT_EQ(std::memcmp(whole->measurements, alone->measurements, sizeof whole->measurements), 0) << start;
        EXPECT_EQ(std::memcmp(whole->statements, alone->statements, sizeof whole->statements), 0) << start;
        EXPECT_EQ(std::memcmp(whole->analysisFlags, alone->analysisFlags, sizeof whole->analysisFlags), 0) << start;
        EXPECT_EQ(std::memcmp(whole->beatTable, alone->beatTable, sizeof whole->beatTable), 0) << start;
        EXPECT_EQ(std::memcmp(whole->medianBeats, alone->medianBeats, sizeof whole->medianBeats), 0) << start;
    }
}

// A failed ASSERT returns from this helper only, which is why it is void and each test does
// nothing after calling it.
void SweepMitRecord(const std::string& name)
{
    wfdb::Header header;
    std::string error;
    ASSERT_TRUE(wfdb::ReadHeader(kData / (name + ".hea"), &header, &error)) << error;
    auto record = EmptyRecord(static_cast<uint32_t>(header.signals[0].gain), kRestCoreWindowFrames);
    int analysed = 0, refused = 0;
    // Ten seconds are 3600 source frames and must lie wholly inside the record. The read asks for
    // 3610, about 10027 frames after resampling, so the window's end has input to spare.
    for (int64_t second = 0; (second + 10) * 360 <= header.sampleCount; second += 10) {
        std::vector<std::vector<int32_t>> samples;
        ASSERT_TRUE(wfdb::ReadSignals(kData / (name + ".hea"), &header, &samples, &error, second * 360, 3610))
            << error;
        ASSERT_GE(samples.size(), 2u);
        const std::vector<int32_t> limb = wfdb::Resample(samples[0], 360.0, kRate);
        const std::vector<int32_t> chest = wfdb::Resample(samples[1], 360.0, kRate);
        for (int f = 0; f < kRestCoreWindowFrames; ++f) {
            // If resampling yields fewer frames than the window, the rest is filled with zero, the
            // level of the baseline, instead of reading past the vector.
            const int16_t a = Clip(f < static_cast<int>(limb.size()) ? limb[f] - header.signals[0].baseline : 0);
            const int16_t b = Clip(f < static_cast<int>(chest.size()) ? chest[f] - header.signals[1].baseline : 0);
            for (int lead = 0; lead < 6; ++lead) {
                record->samples[f][lead] = a;
                record->samples[f][lead + 6] = b;
            }
        }
        const int result = RestEcgAnalysis(record.get(), 0);
        // The returned line is dropped here; the call is made for its expectations.
        CheckOutcome(*record, result, name + " at " + std::to_string(second) + " s");
        (result == 1 ? analysed : refused) += 1;
    }
    std::printf("record %s: %d windows analysed, %d not analysed\n", name.c_str(), analysed, refused);
}

TEST(RestCoreSweep, MitBih100EveryWindow) { SweepMitRecord("100"); }

TEST(RestCoreSweep, MitBih208EveryWindow) { SweepMitRecord("208"); }

}  // namespace
