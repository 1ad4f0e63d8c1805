// The stored-record analysis: interpretation texts and verdicts of statement lists, and whole
// files through analyse and analyse_3: plain and compressed, missing, damaged and cut short.
#include <AnalysisDesk/AnalysisDesk.h>

#include "Interpretation.h"

#include <EcgStatementCatalog.h>
#include <IEcgSignal.h>
#include <RestEcgRecord.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Checks stored-record analysis at two levels. The first tests call BuildInterpretation and
// ToSystemText directly with hand-made statement lists. The DeskFiles tests build synthetic
// records in memory, write them plain or zlib-compressed into a per-process folder, and pass the
// paths to analyse and analyse_3. Refusals are provoked by patching or cutting the bytes of a good
// record, so byte offsets used here have to follow the stored layout. Output areas are filled
// beforehand, which makes unwanted writes visible.
std::string Utf8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

// Each block passes one list that ends with a code 0 pair; `count` includes that terminator, so
// two statements are passed with a count of 3.
TEST(DeskInterpretation, StatementTextsLeadListsGradeLineAndVerdict)
{
    const uint8_t noExtra[16] = {};
    {
        const EcgStatementPair pairs[] = {{8110, 0}, {2102, 0}, {0, 0}};
        const desk::Interpretation in = desk::BuildInterpretation(pairs, 3, 12, noExtra);
        const std::string text = Utf8(in.text);
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - std::strlen("==1011 ** 边缘心电图 **")), "==1011 ** 边缘心电图 **") << text;
        // Verdict 0 is a real result, here together with grade code 1011; it does not mean
        // "unset", since a list without known codes gives 1.
        EXPECT_EQ(in.verdict, 0);
        // Two statement lines, then the grade line without a break.
        int lines = 0;
        // Stepping by 2 moves past the break just found, so no break is counted twice.
        for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
        EXPECT_EQ(lines, 2);
    }
    {
        // The grade statement itself in the list: no grade line, trailing breaks removed.
        const EcgStatementPair pairs[] = {{8002, 0}, {1013, 0}, {0, 0}};
        const desk::Interpretation in = desk::BuildInterpretation(pairs, 3, 12, noExtra);
        const std::string text = Utf8(in.text);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
        EXPECT_EQ(text.find("\r\n"), text.rfind("\r\n"));  // one break: between the two statements
        EXPECT_EQ(in.verdict, 3);
    }
    {
        // 0x0C41 has bits 0, 6, 10 and 11 set. Bit 0 is the first lead, so they name I, V1, V5 and
        // V6.
        const EcgStatementPair pairs[] = {{2102, 0x0C41}, {0, 0}};
        const std::string text = Utf8(desk::BuildInterpretation(pairs, 2, 12, noExtra).text);
        EXPECT_NE(text.find("(I,V1,V5,V6)\r\n"), std::string::npos) << text;
    }
    {
        // Leads 13 and on are named by the wave settings' lead numbers.
        const uint8_t extra[16] = {15, 16, 24};
        // Bit 12 takes extra[0] = 15, named V3R, and bit 14 takes extra[2] = 24, named Z. Bit 13
        // is clear, so lead number 16 must not appear in the list.
        const EcgStatementPair pairs[] = {{2102, (1 << 12) | (1 << 14)}, {0, 0}};
        const std::string text = Utf8(desk::BuildInterpretation(pairs, 2, 15, extra).text);
        EXPECT_NE(text.find("(V3R,Z)"), std::string::npos) << text;
    }
    {
        // Empty list, unknown codes: no text, verdict normal.
        const EcgStatementPair pairs[] = {{123456, 1}, {0, 0}};
        const desk::Interpretation in = desk::BuildInterpretation(pairs, 2, 12, noExtra);
        EXPECT_TRUE(in.text.empty());
        EXPECT_EQ(in.verdict, 1);
    }
}

TEST(DeskInterpretation, SystemTextNeverExceedsItsArea)
{
    std::u16string longText;
    // 6000 characters are far more than fit. At two bytes each, 1535 characters fill 3070 of the
    // 3071 usable bytes; at three bytes each, 1023 fill 3069. The lower bound of 3000 below
    // therefore holds for both and shows that the text is cut only near the limit.
    for (int i = 0; i < 3000; ++i) longText += u"心电";
    const std::string s = desk::ToSystemText(longText, 3072);
    EXPECT_LE(s.size(), 3071u);
    EXPECT_GT(s.size(), 3000u);
    bool ok = false;
    platform::LegacyToUtf8(s, &ok);
    EXPECT_TRUE(ok);  // no character cut in half
}

// Writes stored ECG record files with the record library.
class DeskFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib_ = platform::Library("EcgSignal");
        auto get = lib_.Function<GetEcgSignalFn>("GetEcgSignal");
        ASSERT_NE(get, nullptr) << lib_.LastError();
        // The unary plus turns the lambda into a plain function pointer. The allocator takes a
        // count of 16-bit samples, returns them zeroed, and asks for one sample when n is 0 so
        // that the result does not depend on how calloc treats a zero size.
        signal_ = get(+[](uint32_t n) -> int16_t* { return static_cast<int16_t*>(std::calloc(n ? n : 1, 2)); });
        ASSERT_NE(signal_, nullptr);
        // The process number keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("desk-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when signal_ may still be null.
        // The release happens while lib_, which supplied the object, is still alive.
        if (signal_) signal_->Release();
        std::filesystem::remove_all(dir_);
    }

    // Returns the bytes of one complete record with n samples for each lead, stored lead after
    // lead. The samples repeat every 800, which at the 1000 per second set below is a beat every
    // 0.8 s, or 75 per minute.
    std::vector<uint8_t> Record(int leadSet, int leads, int32_t n)
    {
        samples_.assign(static_cast<std::size_t>(leads) * n, 0);
        for (int l = 0; l < leads; ++l)
            for (int32_t i = 0; i < n; ++i) {
                const int k = (i % 800) - 400;
                // A triangle around k = 0: 400 at the centre, 200 at k = 20 or -20, and 0 from 40
                // on. The smaller bell curve below is centred 250 samples later.
                const int qrs = std::abs(k) < 40 ? 400 * (40 - std::abs(k)) / 40 : 0;
                const int tWave = static_cast<int>(100 * std::exp(-std::pow((k - 250) / 60.0, 2)));
                // The factor cycles through 1/2, 1 and 3/2 by lead, so the peaks of the first
                // three leads are 200, 400 and 600.
                samples_[static_cast<std::size_t>(l) * n + i] = static_cast<int16_t>((qrs + tWave) * (l % 3 + 1) / 2);
            }
        SEcgRecordHeader header{};
        header.RecordType = EcgRecordType_Ecg;
        tagECGCheckList exam{};
        tagECGPatient patient{};
        patient.Sex = 2;
        // The age is in days: 365 * 40 = 14600.
        patient.Age = 365 * 40;
        SEcgWaveSettings wave{};
        wave.Resolution = 400;
        wave.LeadSet = static_cast<uint16_t>(leadSet);
        wave.SampleRate = 1000;
        for (int j = 0; j < 6; ++j) wave.ExtraLeads[j] = static_cast<uint8_t>(12 + j);
        wave.SampleCount = n;
        wave.Samples = samples_.data();
        SEcgRhythmBlock rhythm{};
        tagECGResult results{};
        results.MoreStatements[0] = {2102, 0};
        // The size has to be in the header before the check value is computed. That value covers
        // the header with Crc itself at 0, so a header field changed after these lines would no
        // longer match.
        header.RecordSize = signal_->StoredRecordSize(header, wave, results);
        header.Crc = 0;
        header.Crc = signal_->Crc32(&header, sizeof header);
        std::vector<uint8_t> out(header.RecordSize);
        const int written = signal_->WriteRecord(out.data(), static_cast<uint32_t>(out.size()), header, exam, patient,
                                                 wave, rhythm, results);
        out.resize(static_cast<std::size_t>(written));
        return out;
    }

    std::string File(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& in)
    {
        // compressBound gives the largest size the output can need. compress then replaces `size`
        // with the length really used, and the vector is trimmed to it.
        uLongf size = compressBound(static_cast<uLong>(in.size()));
        std::vector<uint8_t> out(size);
        compress(out.data(), &size, in.data(), static_cast<uLong>(in.size()));
        out.resize(size);
        return out;
    }

    platform::Library lib_;
    IEcgSignal* signal_ = nullptr;
    std::filesystem::path dir_;
    // Backs wave.Samples while a record is being written; each Record call overwrites it.
    std::vector<int16_t> samples_;
};

TEST_F(DeskFiles, AnalysesPlainAndCompressedFilesAlike)
{
    const std::vector<uint8_t> record = Record(0, 12, 10000);
    ASSERT_GT(record.size(), 5336u);
    const std::string plain = File("a.ecg", record);
    const std::string packed = File("a.ecz", Compress(record));

    // Both areas start with the same filler, so comparing them whole also works for bytes that
    // analyse does not write.
    std::vector<char> out1(kDeskOutputSize, 0x55), out2(kDeskOutputSize, 0x55);
    ASSERT_EQ(analyse(plain.c_str(), out1.data(), 0), kDeskDone);
    ASSERT_EQ(analyse(packed.c_str(), out2.data(), 1), kDeskDone);
    EXPECT_EQ(out1, out2);
    EXPECT_NE(std::memchr(out1.data(), 0, kDeskTextCapacity), nullptr);
    int32_t verdict = -9;
    // Copied out because a char buffer promises no int32_t alignment at this offset.
    std::memcpy(&verdict, out1.data() + kDeskVerdictOffset, 4);
    EXPECT_GE(verdict, 0);
    EXPECT_LE(verdict, 4);
    std::printf("analyse verdict %d, text: %s\n", verdict, platform::LegacyToUtf8(out1.data()).c_str());

    SDeskRhythmResult r1{}, r2{};
    ASSERT_EQ(analyse_3(plain.c_str(), &r1, 0), kDeskDone);
    ASSERT_EQ(analyse_3(packed.c_str(), &r2, 1), kDeskDone);
    // A byte comparison would also accept two identical NaN results, which is why the finite
    // checks follow.
    EXPECT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0);
    std::printf("analyse_3: rate %d, beats %d, mean RR %.3f s\n", r1.HeartRate, r1.BeatCount, r1.MeanRrS);
    EXPECT_TRUE(std::isfinite(r1.MeanRrS));
    EXPECT_TRUE(std::isfinite(r1.RrSdPercent));
}

TEST_F(DeskFiles, BadFilesGiveTheFailureCodesAndLeaveTheOutputAlone)
{
    const std::vector<uint8_t> record = Record(0, 12, 6000);
    std::vector<uint8_t> badCrc = record;
    badCrc[4] ^= 0x01;  // record size field: the check value no longer fits
    // The header of this copy stays as written, so the record size it states is larger than the
    // file.
    std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(record.size() / 2));
    std::vector<uint8_t> tiny(record.begin(), record.begin() + 40);
    std::vector<uint8_t> hugeCount = record;
    // Still positive as a signed number, so a sign check alone would not catch it. Multiplied by
    // the lead count and two bytes it no longer fits 32 bits, so the length test has to be done in
    // a wider type.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(hugeCount.data() + 5216 + 104, &huge, 4);  // sample count far beyond the file

    std::vector<uint8_t> packed = Compress(record);
    // Keeps only the beginning of the zlib stream, so inflating starts normally but never reaches
    // the end.
    packed.resize(100);
    struct Case { std::string path; int compressed; int expected; const char* note; };
    const Case cases[] = {
        {(dir_ / "missing.ecg").string(), 0, kDeskUnreadable, "missing file"},
        {dir_.string(), 0, kDeskUnreadable, "a folder"},
        {File("crc.ecg", badCrc), 0, kDeskUnreadable, "header check value"},
        {File("cut.ecg", cut), 0, kDeskUnreadable, "cut short"},
        {File("tiny.ecg", tiny), 0, kDeskUnreadable, "shorter than the header"},
        {File("count.ecg", hugeCount), 0, kDeskUnreadable, "sample count beyond the length"},
        {File("plain.ecg", record), 1, kDeskInflateFailed, "plain data flagged compressed"},
        {File("cutz.ecz", packed), 1,
         kDeskInflateFailed, "cut compressed data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Every failure must leave all of these bytes at 0x55; for analyse_3 the preset heart rate
        // of 4321 plays the same part.
        std::vector<char> out(kDeskOutputSize, 0x55);
        EXPECT_EQ(analyse(c.path.c_str(), out.data(), c.compressed), c.expected);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char ch) { return ch == 0x55; }));
        SDeskRhythmResult r{};
        r.HeartRate = 4321;
        EXPECT_EQ(analyse_3(c.path.c_str(), &r, c.compressed), c.expected);
        EXPECT_EQ(r.HeartRate, 4321);
    }
}

TEST_F(DeskFiles, LeadNumbersBeyondTheNameTableAreRefused)
{
    std::vector<uint8_t> record = Record(1, 15, 3000);  // 15 leads: 13..15 named by lead numbers
    ASSERT_GT(record.size(), 5336u);
    // Byte 5225 is the second extra lead number, that of lead 14, which Record set to 13. One
    // above the highest accepted number must refuse the whole file.
    record[5216 + 8 + 1] = 25;
    const std::string path = File("leads.ecg", record);
    std::vector<char> out(kDeskOutputSize, 0x55);
    EXPECT_EQ(analyse(path.c_str(), out.data(), 0), kDeskUnreadable);
    // The highest accepted number. The header check value is not recomputed, yet the file is
    // expected to pass, so that value does not cover this byte.
    record[5216 + 8 + 1] = 24;
    const std::string good = File("leads2.ecg", record);
    EXPECT_EQ(analyse(good.c_str(), out.data(), 0), kDeskDone);
}

}  // namespace
