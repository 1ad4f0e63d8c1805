// The library loaded by name as the workstation loads it: factories, and the Sarvo files.
#include "TestSupport.h"

#include <platform/Library.h>

#include <filesystem>
#include <fstream>

namespace records::test {
namespace {

// Checks the library from outside: one test loads it by name and calls its two factories, the
// others write Sarvo files and compare the bytes at fixed offsets. In the fixture, Case fills a
// set of blocks, Write passes them to WriteSarvoFile, Read loads the finished file, and Bytes
// picks values out of it. Case leaves the wave pointing into the fixture's sample vector, so a
// second Case call replaces the samples that earlier blocks refer to.
TEST(EcgSignalLibrary, FactoriesByName)
{
    platform::Library library("EcgSignal");
    ASSERT_TRUE(library) << library.LastError();
    const auto getSignal = library.Function<GetEcgSignalFn>("GetEcgSignal");
    const auto getTime = library.Function<GetTimeConvertFn>("GetTimeConvert");
    ASSERT_NE(getSignal, nullptr);
    ASSERT_NE(getTime, nullptr);
    // Without an allocator the factory returns null instead of an object, so a caller has to test
    // the result.
    EXPECT_EQ(getSignal(nullptr), nullptr);
    IEcgSignal* signal = getSignal(&CountingAllocator);
    ASSERT_NE(signal, nullptr);
    // This is the bitwise complement of the usual CRC-32 of "abc", 0x352441C2.
    EXPECT_EQ(signal->Crc32("abc", 3), 0xCADBBE3Du);
    EXPECT_EQ(signal->LeadCountOfLeadSet(4), 18);
    // Garbage is not recognised and allocates nothing.
    Blocks b(0x11), before(0x11);
    const uint8_t junk[40] = {1, 2, 3};
    EXPECT_EQ(signal->ParseRecord(junk, sizeof junk, b.header, b.exam, b.patient, b.wave, b.rhythm, b.results), 0);
    EXPECT_EQ(signal->ParseRecord(nullptr, 0, b.header, b.exam, b.patient, b.wave, b.rhythm, b.results), 0);
    EXPECT_TRUE(b.SameAs(before));
    // Covers both rejected calls above: neither the junk nor the null input leaves a block for the
    // caller to free.
    EXPECT_TRUE(Allocations().empty());
    signal->Release();
    ITimeConvert* time = getTime();
    ASSERT_NE(time, nullptr);
    // Repeated calls return the same converter, so callers share one object. The test releases the
    // signal object but not this one.
    EXPECT_EQ(time, getTime());
    // 1899-12-30 is day zero of OLE Automation dates, so the result is the serial number of
    // 2024-03-01: 45292 for 2024-01-01, plus 31 and 29 days.
    EXPECT_EQ(time->DaysBetween(Date(1899, 12, 30), Date(2024, 3, 1)), 45352);
}

class SarvoFile : public RecordTest {
protected:
    // Creating the directory also succeeds when it already exists. The names are fixed, so writing
    // to the same name again replaces the earlier file.
    std::filesystem::path Path(const char* name)
    {
        const auto dir = std::filesystem::temp_directory_path() / "ecgsignal-tests";
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    // Binary mode and stream buffer iterators keep each byte, including zeros and those that look
    // like white space. A file that cannot be opened gives an empty vector, so the tests assert
    // the result of Write before reading.
    static std::vector<uint8_t> Read(const std::filesystem::path& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    Blocks Case(int leadSet, int32_t n)
    {
        Blocks b;
        // The packed date goes in the high 32 bits and the packed time in the low 32. The birth
        // date below has the same form with a zero time.
        b.exam.CollectTime = (static_cast<uint64_t>(PackDate(2024, 3, 1)) << 32) | PackTime(12, 34, 56);
        b.exam.Pacemaker = 1;
        platform::Utf8ToField("OP-9", b.exam.OutpatientNo, 32);
        platform::Utf8ToField("20240301123456", b.exam.PatientNo, 32);
        platform::Utf8ToField("Ward 3", b.exam.Ward, 32);
        platform::Utf8ToField("Dr Who", b.exam.ReportDoctor, 32);
        platform::Utf8ToField("Zhang", b.patient.FirstName, 32);
        platform::Utf8ToField("San", b.patient.LastName, 32);
        b.patient.Sex = 1;
        // 14640 days from 1984-02-01 reach 2024-03-02, one day past the collection date, so the
        // day count and the two dates both give 40 whole years.
        b.patient.Age = 366 * 40;
        b.patient.Birthdate = static_cast<uint64_t>(PackDate(1984, 2, 1)) << 32;
        b.wave.Resolution = 405;
        b.wave.SampleRate = 1000;
        b.wave.Notch = 1;
        b.wave.LowPass = 5;
        b.wave.HighPass = 4;
        b.wave.LeadSet = static_cast<uint16_t>(leadSet);
        b.wave.SampleCount = n;
        samples.resize(static_cast<std::size_t>(LeadCountOfLeadSet(leadSet)) * static_cast<std::size_t>(n));
        // Samples lie lead after lead: sample s of lead index k is at k * n + s. With 15 leads of
        // 1000 the values run from 0 to 14999 without a repeat, so a value found in a file tells
        // where it came from. The modulo keeps larger cases within int16_t.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 30000);
        b.wave.Samples = samples.data();
        return b;
    }
    int Write(const std::filesystem::path& path, const Blocks& b, uint32_t kind)
    {
        return signal.WriteSarvoFile(path.c_str(), b.exam, b.patient, b.wave, b.rhythm, b.results, kind);
    }
    std::vector<int16_t> samples;
};

TEST_F(SarvoFile, EcgAndVcgImages)
{
    const Blocks b = Case(2, 1000);
    const auto path = Path("Tmp.ecg");
    ASSERT_EQ(Write(path, b, kEcgMarkEcg), 1);
    const auto f = Read(path);
    ASSERT_EQ(f.size(), 10870740u);
    const Bytes in(f.data(), f.size());
    EXPECT_EQ(in.U32(0), kEcgMarkEcg);
    EXPECT_EQ(in.U32(4), 10870740u);
    EXPECT_EQ(in.Text(8, 16), "Sarvo");
    EXPECT_EQ(in.U32(24), PackDate(2024, 3, 1));
    EXPECT_EQ(in.U32(28), PackTime(12, 34, 56));
    EXPECT_EQ(in.Text(32, 24), "Velmora");
    EXPECT_EQ(in.Text(104, 32), "20240301123456");  // record number
    // The name field joins FirstName and LastName with a space, in that order.
    EXPECT_EQ(in.Text(136, 64), "Zhang San");
    EXPECT_EQ(in.U8(200), 1);                  // male
    EXPECT_EQ(in.U8(201), 40);                 // years from birth date and age
    EXPECT_EQ(in.U8(202), 89);
    EXPECT_EQ(in.U16(260), (366 * 40) & 0xFFFF);
    EXPECT_EQ(in.U8(262), 1);
    EXPECT_EQ(in.U32(280), 405u);
    EXPECT_EQ(in.U16(284), 24);
    EXPECT_EQ(in.U16(286), 1000);
    // The three filter codes share one byte: notch from bit 0, low-pass from bit 2, high-pass from
    // bit 5. Here that is 1 + 20 + 32 = 53.
    EXPECT_EQ(in.U8(288), 1 | (5 << 2) | (1 << 5));  // high-pass 4 is the older program's 1
    EXPECT_EQ(in.U16(290), 10);
    EXPECT_EQ(in.U32(292), 1000u);
    EXPECT_EQ(in.Text(10869716, 32), "OP-9");
    EXPECT_EQ(in.Text(10869716 + 64, 16), "Ward 3");
    EXPECT_EQ(in.Text(10869716 + 336, 32), "Dr Who");
    // Frame 7, channel 11 is lead 12 (index 11).
    EXPECT_EQ(in.I16(41636 + 24 * 7 + 22), samples[11 * 1000 + 7]);

    ASSERT_EQ(Write(path, b, kEcgMarkVcg), 1);
    const auto v = Read(path);
    const Bytes vin(v.data(), v.size());
    // In the VCG image the first channels keep their leads, but channel indexes 9 and 11 take lead
    // indexes 12 and 14. The expected values here are 8007, 12007 and 14007, so a plain copy of
    // the first 12 leads would fail.
    EXPECT_EQ(vin.I16(41636 + 24 * 7 + 2 * 8), samples[8 * 1000 + 7]);    // lead 9
    EXPECT_EQ(vin.I16(41636 + 24 * 7 + 2 * 9), samples[12 * 1000 + 7]);   // lead 13 (X)
    EXPECT_EQ(vin.I16(41636 + 24 * 7 + 2 * 11), samples[14 * 1000 + 7]);  // lead 15 (Z)
}

// The patient block of a plug-in file: the age the case lists show (whole years), also for an age
// typed without a birth date (the new-case form keeps the days alone), and the record's sex codes
// (1 male, 0 female, 2 not given).
TEST_F(SarvoFile, PatientAgeAndSexAsTheCaseHoldsThem)
{
    struct Row {
        const char* what;
        uint8_t sex;
        uint32_t ageDays;
        // Packed like the other dates, with the day in the high half. Zero means no birth date,
        // and the years must then come from ageDays alone.
        uint64_t birthdate;
        int sexByte, years;
    } cases[] = {
        {"typed 1 year, male", 1, uint32_t(time.DaysInLastYears(1)), 0, 1, 1},
        {"typed 46 years, female", 2, uint32_t(time.DaysInLastYears(46)), 0, 0, 46},
        {"typed 47 years, sex not given", 0, uint32_t(time.DaysInLastYears(47)), 0, 2, 47},
        {"typed 52 years, sex value 3", 3, uint32_t(time.DaysInLastYears(52)), 0, 2, 52},
        {"typed 64 years", 1, uint32_t(time.DaysInLastYears(64)), 0, 1, 64},
        {"typed 90 years", 2, uint32_t(time.DaysInLastYears(90)), 0, 0, 90},
        {"from the birth date", 1, 366 * 40, static_cast<uint64_t>(PackDate(1984, 2, 1)) << 32, 1, 40},
        {"no age", 0, 0, 0, 2, 0},
    };
    for (const Row& c : cases) {
        Blocks b = Case(2, 100);
        b.patient.Sex = c.sex;
        b.patient.Age = c.ageDays;
        b.patient.Birthdate = c.birthdate;
        // Both kinds keep sex and years at offsets 200 and 201, so one set of checks serves for
        // the two files.
        for (uint32_t kind : {kEcgMarkHrv, kEcgMarkVlp}) {  // the VCG image has the same block
            const auto path = Path("Patient.tmp");
            ASSERT_EQ(Write(path, b, kind), 1) << c.what;
            const auto f = Read(path);
            const Bytes in(f.data(), f.size());
            EXPECT_EQ(in.U8(200), c.sexByte) << c.what << ", kind " << kind;
            EXPECT_EQ(in.U8(201), c.years) << c.what << ", kind " << kind;
            EXPECT_EQ(in.U8(202), 89) << c.what;
        }
    }
}

TEST_F(SarvoFile, HrvAndVlpFiles)
{
    Blocks b = Case(0, 500);
    const auto hrv = Path("Tmp.hrv");
    ASSERT_EQ(Write(hrv, b, kEcgMarkHrv), 1);
    const auto h = Read(hrv);
    ASSERT_EQ(h.size(), 605836u);
    const Bytes hin(h.data(), h.size());
    EXPECT_EQ(hin.Text(280, 32), "OP-9");
    EXPECT_EQ(hin.Text(104, 32), "20240301123456");  // the record number the report and barcode read
    EXPECT_EQ(hin.U32(728 + 12), 500u);
    // The samples start at 4812 as 16-bit values, and this is the last of the 500 in the first
    // lead.
    EXPECT_EQ(hin.I16(4812 + 2 * 499), samples[499]);

    const auto vlp = Path("Tmp.vlp");
    ASSERT_EQ(Write(vlp, b, kEcgMarkVlp), 1);
    const auto l = Read(vlp);
    ASSERT_EQ(l.size(), 56432u + 12 * 500);
    const Bytes lin(l.data(), l.size());
    EXPECT_EQ(lin.Text(104, 32), "20240301123456");
    EXPECT_EQ(lin.U32(56416), 56432u);
    // Three leads follow the 56432-byte head, each with 500 samples of 4 bytes, so they start at
    // 56432, 58432 and 60432. The fourth offset stays zero.
    EXPECT_EQ(lin.U32(56420), 56432u + 4 * 500);
    EXPECT_EQ(lin.U32(56424), 56432u + 8 * 500);
    EXPECT_EQ(lin.U32(56428), 0u);
    // The 16-bit samples are widened to 32 bits. Index 1499 is the last sample of the third lead
    // and ends the file.
    EXPECT_EQ(lin.I32(56432 + 4 * 1499), samples[1499]);

    const auto other = Path("Tmp.xyz");
    // An unknown kind still returns 1 and leaves an empty file, so success alone does not show
    // that anything was written.
    ASSERT_EQ(Write(other, b, 0x12345678), 1);
    EXPECT_EQ(std::filesystem::file_size(other), 0u);
    // Path creates just the test directory, not "missing" below it, so the file cannot be opened
    // and the result is 0.
    EXPECT_EQ(Write(Path("Tmp.xyz").parent_path() / "missing" / "Tmp.ecg", b, kEcgMarkEcg), 0);
}

}  // namespace
}  // namespace records::test
