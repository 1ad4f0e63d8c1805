// Record utilities: check value, lead counts, Code 128, filter captions, limb leads and the
// analysis record.
#include "TestSupport.h"

#include <zlib.h>

#include <random>
#include <set>

namespace records::test {
namespace {

using RecordUtil = RecordTest;

// Checks the record utilities against values worked out by hand, against zlib for the check value,
// and by a round trip for the analysis record. The simple helpers are driven by tables of inputs
// and expected results. For the analysis record, BuildAnalysisRecord fills a buffer the caller has
// sized from the record type, and Parse then reads the same bytes into a fresh set of blocks for
// comparison with the source. The sizes 2466980 and 612968 used there are those that
// AnalysisRecordSize gives for types 1 and 2.
TEST_F(RecordUtil, Crc32IsTheComplementOfTheUsualCrc)
{
    EXPECT_EQ(signal.Crc32("abc", 3), 0xCADBBE3Du);
    // The usual CRC of no bytes is 0, so its complement has all bits set.
    EXPECT_EQ(signal.Crc32("", 0), 0xFFFFFFFFu);
    // The fixed seed gives the same data in each run, so a failing round can be repeated. Lengths
    // run from 0 to 4999 and may include the empty buffer.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> data(rng() % 5000);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        const uint32_t expected = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))) ^ 0xFFFFFFFFu;
        EXPECT_EQ(signal.Crc32(data.data(), static_cast<uint32_t>(data.size())), expected);
    }
}

TEST_F(RecordUtil, LeadCountsOfLeadSets)
{
    // A code of -1 still gives 12 leads, not zero or an error, so a caller cannot use the count to
    // detect a bad code.
    const std::pair<int, int> cases[] = {{0, 12}, {1, 15}, {2, 15}, {3, 16}, {4, 18}, {5, 15}, {6, 3},
                                         {7, 1},  {8, 12}, {9, 12}, {10, 12}, {11, 3}, {12, 12}, {-1, 12}};
    for (const auto& [code, leads] : cases) EXPECT_EQ(signal.LeadCountOfLeadSet(code), leads) << code;
}

TEST_F(RecordUtil, Code128OfAbc)
{
    char bars[100] = "";
    // Start, three letters and checksum take 11 modules each and the stop takes 13: 5 * 11 + 13 =
    // 68. The checksum therefore begins at 44 and the stop at 55.
    ASSERT_EQ(signal.EncodeCode128(u"abc", bars, sizeof bars), 68);
    const std::string s(bars);
    EXPECT_EQ(s.substr(0, 11), "11010010000");  // start B
    EXPECT_EQ(s.substr(55), "1100011101011");   // stop
    // Checksum (104 + 65 + 2*66 + 3*67) mod 103 = 90, whose widths are 214121.
    EXPECT_EQ(s.substr(44, 11), "11011110110");
    // 'a' is value 65 with widths 121124.
    EXPECT_EQ(s.substr(11, 11), "10010110000");
}

TEST_F(RecordUtil, Code128EdgeCases)
{
    char bars[64] = "";
    EXPECT_EQ(signal.EncodeCode128(u"", bars, sizeof bars), 35);  // start, checksum 1, stop
    char untouched[64] = "";
    // The first letter can be encoded and the second cannot. The whole text is refused, and the
    // destination stays empty instead of holding a partial symbol.
    EXPECT_EQ(signal.EncodeCode128(u"a\x1f", untouched, sizeof untouched), -1);
    EXPECT_EQ(signal.EncodeCode128(u"中", untouched, sizeof untouched), -1);
    EXPECT_STREQ(untouched, "");
    // The destination needs 11 (n + 3) + 3 characters: 36 for an empty text.
    char tight[36] = "";
    // The 35 modules would fit, but not the terminating zero, so the capacity has to be one more
    // than the returned length.
    EXPECT_EQ(signal.EncodeCode128(u"", tight, 35), -1);
    EXPECT_EQ(signal.EncodeCode128(u"", tight, 36), 35);
}

TEST_F(RecordUtil, Code128SymbolsAreDistinctAndWellFormed)
{
    std::set<std::string> symbols;
    // Code set B covers characters 32 to 127, and the value of a character is its code minus 32.
    // That gives 96 symbols, and a duplicated table entry would make the set smaller.
    for (int c = 32; c <= 127; ++c) {
        std::string bars;
        ASSERT_TRUE(Code128Pattern(std::string(1, static_cast<char>(c)), bars));
        // Start, character and checksum give 33 modules and the stop 13, together 46. The
        // character is the second symbol, at offset 11.
        ASSERT_EQ(bars.size(), 11u * 4 + 2);
        const std::string symbol = bars.substr(11, 11);
        // A symbol starts with a bar and ends with a space, which keeps it apart from its
        // neighbours when they are joined.
        EXPECT_EQ(symbol.front(), '1');
        EXPECT_EQ(symbol.back(), '0');
        symbols.insert(symbol);
    }
    EXPECT_EQ(symbols.size(), 96u);
    std::string space;
    Code128Pattern(" ", space);
    EXPECT_EQ(space.substr(11, 11), "11011001100");  // value 0
    std::string letterA;
    Code128Pattern("A", letterA);
    EXPECT_EQ(letterA.substr(11, 11), "10100011000");  // value 33
}

TEST_F(RecordUtil, FilterCaptions)
{
    // The model decides how the codes are read. Notch code 2 prints as 60Hz for an empty model but
    // gives H50 for "ECG", and low-pass code 0 is 250Hz for "Zubra" while the "Mirel-WQ" caption
    // says 150Hz. Codes without a caption print as a question mark in the long form. The high-pass
    // limit comes first in the text, before the low-pass one.
    struct Case {
        const char* model;
        int notch, lowPass, highPass, rate;
        std::u16string caption;
    } cases[] = {
        {"Mirel-KF", 1, 5, 0, 500, u"Notch:50Hz 0.05Hz-150Hz"},
        {"Zubra", 0, 0, 6, 500, u"Notch:OFF 0.8Hz-250Hz"},
        {"", 2, 1, 4, 500, u"Notch:60Hz 0.35Hz-25Hz"},
        {"Mirel-KF", 3, 7, 9, 500, u"Notch:? ?Hz-?Hz"},
        {"Mirel-WQ", 0, 0, 0, 800, u" 0.05-150Hz"},
        {"ECG", 2, 0, 0, 1000, u" H50 d 75Hz"},
        {"ECG", 3, 0, 0, 960, u" H60 d 35Hz"},
        {"ECG", 1, 0, 0, 800, u""},
    };
    for (const auto& c : cases) {
        SEcgWaveSettings wave{};
        wave.Notch = static_cast<uint8_t>(c.notch);
        wave.LowPass = static_cast<uint8_t>(c.lowPass);
        wave.HighPass = static_cast<uint8_t>(c.highPass);
        wave.SampleRate = static_cast<uint16_t>(c.rate);
        // Starts non-empty, so the row with an empty caption passes only if the terminator is
        // really written.
        char16_t dest[64] = u"x";
        EXPECT_EQ(signal.FormatFilterCaption(wave, c.model, dest, u"Notch", u"Hz", 64), 0);
        EXPECT_EQ(std::u16string(dest), c.caption) << c.model << " " << c.notch;
    }
    SEcgWaveSettings wave{};
    wave.Notch = 1;
    char16_t small[6];
    // Room for six characters holds five and the terminator, so the caption is cut after "Notch"
    // and still ends properly.
    signal.FormatFilterCaption(wave, "Mirel-KF", small, u"Notch", u"Hz", 6);
    EXPECT_EQ(std::u16string(small), u"Notch");
}

TEST_F(RecordUtil, LimbLeadsIn16BitArithmetic)
{
    // The rows fix the formulas, not just the results: III = II - I, aVR = III / 2 - II, aVL = I -
    // II / 2, aVF = II - I / 2. In the last row III wraps from 60000 to -5536, so aVR is -2768 -
    // 30000 = -32768, where -(I + II) / 2 would give 0. In the second row -3 / 2 is -1, so aVF is
    // 5 + 1 = 6.
    const struct {
        int16_t i, ii, iii, avr, avl, avf;
    } cases[] = {
        {100, 300, 200, -200, -50, 250},
        {-3, 5, 8, -1, -5, 6},            // divisions truncate toward zero
        {-30000, 30000, -5536, -32768, 20536, -20536},  // II - I wraps in 16 bits
    };
    for (const auto& c : cases) {
        // One sample per lead, so the six leads are neighbours. The function reads the first two
        // and fills the other four in place.
        int16_t s[6] = {c.i, c.ii, 0, 0, 0, 0};
        DeriveLimbLeads(s, 1);
        EXPECT_EQ(s[2], c.iii);
        EXPECT_EQ(s[3], c.avr);
        EXPECT_EQ(s[4], c.avl);
        EXPECT_EQ(s[5], c.avf);
    }
}

TEST_F(RecordUtil, ClassifiesModelTexts)
{
    // The text "ECG" alone is a family of its own, but as a prefix it does not decide: "ECG-KF"
    // and "ECGQJ" go by what follows. A text that matches no family gives None, as does an empty
    // one.
    const std::pair<const char*, Family> cases[] = {
        {"ECG", Family::JZ},          {"ECG-KF", Family::KF},       {"Mirel-KF", Family::KF},
        {"ECGQJ", Family::Zubra},     {"Mirel-KB", Family::Zubra},  {"Zubra", Family::Zubra},
        {"Mirel-QJ", Family::Zubra},  {"ECG-WQ", Family::WQ},       {"Mirel-WQ", Family::WQ},
        {"Sarvo", Family::Sarvo},     {"ECGSarvo", Family::Sarvo},  {"Velmora", Family::None},
        {"", Family::None},
    };
    for (const auto& [model, family] : cases) EXPECT_EQ(ClassifyModel(model), family) << model;
}

TEST_F(RecordUtil, AnalysisRecordSizes)
{
    // Type 1 has 306980 bytes before the samples and room for 18 leads of 60000: 306980 + 2 * 18 *
    // 60000 = 2466980. A type without a fixed size gives 0.
    EXPECT_EQ(signal.AnalysisRecordSize(1), 2466980);
    EXPECT_EQ(signal.AnalysisRecordSize(2), 612968);
    EXPECT_EQ(signal.AnalysisRecordSize(5), 0);
}

// A patient of the given age in days, written into a type-1 analysis record.
struct AgeCase {
    uint32_t days;
    // 0 is years, 1 is months or weeks, 3 is days. Days are stored in value16 and the other units
    // in value32, with the unused field left at 0.
    uint8_t unit;
    uint32_t value32;  // at area offset 132
    uint16_t value16;  // at area offset 130 (the record's age in days)
};

TEST_F(RecordUtil, AnalysisRecordAgeUnits)
{
    const AgeCase cases[] = {
        {20, 1, 2, 0},   // weeks under the months code, as the analysis record has it
        {6, 3, 0, 6},
        {0, 3, 0, 0},
        {8, 1, 1, 0},
        {100, 1, 4, 0},  // 2023-11-01 + 100 days = 2024-02-09: 2 - 11 + 1 + 12
        {400, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Blocks b;
        b.header.RecordType = 1;
        b.patient.Age = c.days;
        // The month count starts from this date plus the age in days. The collection time is not
        // set here, so it cannot supply the end date.
        b.patient.Birthdate = static_cast<uint64_t>(PackDate(2023, 11, 1)) << 32;
        b.wave.SampleRate = 1000;
        std::vector<uint8_t> r(2466980);
        ASSERT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient,
                                             b.wave, b.rhythm, b.results), 0);
        const Bytes in(r.data(), r.size());
        // The area starts at record offset 120, so the unit is at area offset 129.
        EXPECT_EQ(in.U8(249), c.unit) << c.days;
        EXPECT_EQ(in.U32(252), c.value32) << c.days;
        EXPECT_EQ(in.U16(250), c.value16) << c.days;
    }
}

TEST_F(RecordUtil, AnalysisRecordRefusesARecordThatDoesNotFit)
{
    Blocks b;
    b.header.RecordType = 1;
    b.wave.LeadSet = 4;  // 18 leads
    // One sample per lead too many: 18 leads of 2 bytes put the record 36 bytes over its size.
    b.wave.SampleCount = 60001;
    std::vector<int16_t> samples(18 * 60001);
    b.wave.Samples = samples.data();
    std::vector<uint8_t> r(2466980);
    EXPECT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient, b.wave,
                                         b.rhythm, b.results), -1);
    // The size is checked before anything is written, so a refused record leaves the buffer as it
    // was.
    EXPECT_EQ(std::count(r.begin(), r.end(), 0), static_cast<long>(r.size()));
    // The largest count that fits: the samples then end exactly at the end of the record.
    b.wave.SampleCount = 60000;
    EXPECT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient, b.wave,
                                         b.rhythm, b.results), 0);
    // Other types write only the patient and wave areas, which still need 1794 bytes.
    b.header.RecordType = 5;
    std::vector<uint8_t> small(100);
    EXPECT_EQ(signal.BuildAnalysisRecord(small.data(), 100, b.header, b.exam, b.patient, b.wave, b.rhythm,
                                         b.results), -1);
}

// The analysis record read back by the Zubra reader gives the same examination, patient,
// wave settings, results and samples.
TEST_F(RecordUtil, AnalysisRecordReadsBackThroughTheZubraReader)
{
    Blocks b;
    b.header.RecordType = 1;
    b.exam.CollectTime = (static_cast<uint64_t>(PackDate(2024, 1, 2)) << 32) | PackTime(3, 4, 5);
    b.exam.Pacemaker = 1;
    platform::Utf8ToField("MR-1", b.exam.MedicalRecordNo, 32);
    platform::Utf8ToField("P-7", b.exam.PatientNo, 32);
    platform::Utf8ToField("医院", b.exam.HospitalName, 64);
    platform::Utf8ToField("Cardio", b.exam.AdviceDept, 32);
    platform::Utf8ToField("Dr Advice", b.exam.AdviceDoctor, 32);
    platform::Utf8ToField("Dr Ref", b.exam.RefPhysician, 32);
    platform::Utf8ToField("Nurse", b.exam.CollectDoctor, 32);
    platform::Utf8ToField("Dr Report", b.exam.ReportDoctor, 32);
    platform::Utf8ToField("张", b.patient.FirstName, 32);
    platform::Utf8ToField("三", b.patient.LastName, 32);
    b.patient.Sex = 2;
    // Six days are stored as a day count and come back exactly. An age of 20 days would be stored
    // as 2 weeks, which loses the remaining 6 days.
    b.patient.Age = 6;
    b.patient.Birthdate = static_cast<uint64_t>(PackDate(2024, 2, 23)) << 32;
    b.patient.Height = 500;
    b.wave.Resolution = 1000;
    b.wave.SampleRate = 1000;
    b.wave.LeadSet = 0;
    b.wave.SampleCount = 2000;
    b.wave.TemplateCount = 1500;
    b.wave.Notch = 1;
    b.wave.LowPass = 5;
    std::vector<int16_t> samples(12 * 2000), templates(12 * 1500);
    // The values pass 32767 and wrap, so negative samples are compared as well.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7);
    for (std::size_t i = 0; i < templates.size(); ++i) templates[i] = static_cast<int16_t>(i * 3);
    b.wave.Samples = samples.data();
    b.wave.Templates = templates.data();
    b.results.Measurements.Rate = 72;
    b.results.Statements[0] = {1101, 0};
    b.results.MinnesotaCodes[0] = 11;
    std::vector<uint8_t> r(2466980);
    ASSERT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient, b.wave,
                                         b.rhythm, b.results), 0);
    // Cuts off the unused sample space, leaving 12 leads of 2000 samples after the 306980 bytes
    // before them, 354980 bytes in all.
    r.resize(306980 + 2 * 12 * 2000);

    Blocks out;
    ASSERT_EQ(Parse(r, out), 1);
    // The source blocks set no model, so this text comes from the record or its reader. The same
    // holds for State and CheckItem at the end.
    EXPECT_EQ(std::string(out.header.Model), "Mirel-QJ");
    EXPECT_EQ(out.exam.CollectTime, b.exam.CollectTime);
    EXPECT_EQ(out.exam.Pacemaker, 1);
    EXPECT_EQ(Utf8(out.exam.MedicalRecordNo), "MR-1");
    EXPECT_EQ(Utf8(out.exam.PatientNo), "P-7");
    EXPECT_EQ(Utf8(out.exam.HospitalName), "医院");
    EXPECT_EQ(Utf8(out.exam.AdviceDept), "Cardio");
    EXPECT_EQ(Utf8(out.exam.AdviceDoctor), "Dr Advice");
    EXPECT_EQ(Utf8(out.exam.RefPhysician), "Dr Ref");
    EXPECT_EQ(Utf8(out.exam.CollectDoctor), "Nurse");
    EXPECT_EQ(Utf8(out.exam.ReportDoctor), "Dr Report");
    EXPECT_EQ(Utf8(out.patient.FirstName), "张");
    EXPECT_EQ(Utf8(out.patient.LastName), "三");
    EXPECT_EQ(out.patient.Sex, 2);
    EXPECT_EQ(out.patient.Age, 6u);
    EXPECT_EQ(out.patient.Birthdate, b.patient.Birthdate);
    EXPECT_EQ(out.patient.Height, 500);
    EXPECT_EQ(out.wave.Resolution, 1000u);
    EXPECT_EQ(out.wave.Notch, 1);
    EXPECT_EQ(out.wave.LowPass, 5);
    EXPECT_EQ(out.wave.SampleCount, 2000);
    EXPECT_EQ(out.results.Measurements.Rate, 72);
    EXPECT_EQ(out.results.Statements[0].Code, 1101);
    EXPECT_EQ(out.results.MinnesotaCodes[0], 11);
    ASSERT_NE(out.wave.Samples, nullptr);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.wave.Samples));
    ASSERT_NE(out.wave.Templates, nullptr);
    EXPECT_TRUE(std::equal(templates.begin(), templates.end(), out.wave.Templates));
    EXPECT_EQ(out.exam.State, 1u);
    EXPECT_EQ(out.exam.CheckItem, 0);
}

TEST_F(RecordUtil, RhythmAnalysisRecordReadsBackThroughTheZubraReader)
{
    Blocks b;
    b.header.RecordType = 2;
    b.wave.SampleRate = 500;
    b.wave.LeadSet = 1;  // three leads in slots of 100000 samples
    b.wave.SampleCount = 4000;
    // Lead set 1 counts as 15 leads elsewhere, but a type 2 record takes three, so the buffer
    // holds three leads of 4000 samples without gaps.
    std::vector<int16_t> samples(3 * 4000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i - 6000);
    b.wave.Samples = samples.data();
    // A period of 251 does not line up with powers of two, so bytes shifted by such a distance
    // would not match.
    for (int i = 0; i < 3720; ++i) b.rhythm.Data[i] = static_cast<uint8_t>(i % 251);
    std::vector<uint8_t> r(612968);
    ASSERT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient, b.wave,
                                         b.rhythm, b.results), 0);
    EXPECT_EQ(Bytes(r.data(), r.size()).U32(0), kEcgMarkRr);
    EXPECT_EQ(Bytes(r.data(), r.size()).U32(4), 612968u);
    Blocks out;
    // Unlike the type 1 round trip, the record is passed at its full size, with the unused part of
    // each slot still in it.
    ASSERT_EQ(Parse(r, out), 1);
    EXPECT_EQ(out.header.RecordType, 2u);
    EXPECT_EQ(out.exam.CheckItem, 8);
    EXPECT_EQ(out.rhythm.Data[3719], 3719 % 251);
    // The slots are 100000 samples apart in the record, but the leads must come back directly
    // after one another, 4000 samples each, as in the source.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.wave.Samples));
    // A lead longer than its slot does not fit the record.
    b.wave.SampleCount = 100001;
    std::vector<int16_t> longer(3 * 100001);
    b.wave.Samples = longer.data();
    EXPECT_EQ(signal.BuildAnalysisRecord(r.data(), static_cast<int>(r.size()), b.header, b.exam, b.patient, b.wave,
                                         b.rhythm, b.results), -1);
}

}  // namespace
}  // namespace records::test
