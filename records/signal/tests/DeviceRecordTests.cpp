// Device records of the KF, JZ, WQ, Zubra and Sarvo families, built from their offset tables:
// conversion into the workstation's blocks, and refusal of records cut short or with counts
// beyond their length (run under AddressSanitizer to show that nothing is read past the end).
#include "TestSupport.h"

#include <platform/Library.h>

#include <cmath>
#include <random>

namespace records::test {
namespace {

// The same packing as PackDate and PackTime, written out: 2024-01-15 and 09:30:05.
constexpr uint32_t kCollectDate = (2024u << 16) | (1u << 8) | 15u;
constexpr uint32_t kCollectTime = (9u << 16) | (30u << 8) | 5u;

// Mirrors the layout of PackSystemTime, date above time, so that parsed times can be compared as
// one number. A birth date is expected with a time half of 0.
uint64_t Packed(uint32_t date, uint32_t time) { return (static_cast<uint64_t>(date) << 32) | time; }

// Common head of the KF, JZ, Zubra and Sarvo records.
void Head(Record& r, uint32_t mark, const std::string& model)
{
    // The mark selects the record type and the text at 8 names the model. Date and time are stored
    // in packed form, and the KF, JZ and Zubra parses are expected to take them over or, as with
    // Sarvo, to pass over them.
    r.Set<uint32_t>(0, mark);
    r.Text(8, model);
    r.Set<uint32_t>(24, kCollectDate);
    r.Set<uint32_t>(28, kCollectTime);
}

// Adds to the shared record fixture what the families have in common: the header check, access to
// one sample, the refusal of a cut record and a parse with another VCG calculation. The Make
// functions below build the bytes that these helpers and the tests feed to the parser.
class DeviceRecord : public RecordTest {
protected:
    void ExpectCommonHeader(const Blocks& b, uint32_t type, const std::string& model)
    {
        EXPECT_EQ(b.header.FormatWord, 0x04000000u);
        EXPECT_EQ(b.header.RecordType, type);
        EXPECT_EQ(std::string(b.header.Model), model);
        EXPECT_EQ(std::string(b.header.Maker), "Velmora");
        // Size and check value are computed again from the parsed blocks, so the header must
        // describe the record as it would be stored and not the length of the device's bytes. No
        // builder writes a maker; that text has to come from the parser.
        EXPECT_EQ(b.header.RecordSize, signal.StoredRecordSize(b.header, b.wave, b.results));
        EXPECT_EQ(b.header.Crc, HeaderCheckValue(Crc32Table(), b.header));
    }
    static int16_t SampleAt(const Blocks& b, int lead, int i)
    {
        // Parsed samples lie lead after lead, with the parsed SampleCount as the stride: lead 11,
        // sample 9999 of 10000 is element 119999. There is no bounds check, so lead and i must lie
        // within what the parse allocated.
        return b.wave.Samples[static_cast<std::size_t>(lead) * static_cast<std::size_t>(b.wave.SampleCount) + static_cast<std::size_t>(i)];
    }
    // Refused when cut by one byte, and when one byte longer where the length must be exact.
    void ExpectCutRefused(const std::vector<uint8_t>& bytes) { ExpectRefused(bytes, bytes.size() - 1); }
    // Parses with `vcg` as the VCG calculation in place of the fixture's.
    int ParseWithVcg(VcgCalcFn vcg, const std::vector<uint8_t>& bytes, Blocks& b)
    {
        // Only the VCG calculation differs from the fixture's setup. The time converter is shared,
        // so ages and dates still follow the fixed clock.
        CEcgSignal withVcg(&CountingAllocator, Environment{&time, vcg});
        return withVcg.ParseRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), b.header, b.exam, b.patient,
                                   b.wave, b.rhythm, b.results);
    }
};

// ---- KF ----

Record MakeKF(uint32_t mark, std::size_t length, uint8_t leadSet, uint32_t n)
{
    // The length and the mark are chosen separately, so a test can pair a type with a length that
    // does not belong to it. The mark decides which body is written, and the VCG part is added
    // only at the one length that includes it.
    Record r(length);
    Head(r, mark, "Mirel-KF");
    r.Text(72, "MR001");
    r.Text(104, "PN42");
    r.Text(136, "Li Lei");
    r.Set<uint8_t>(200, 1);
    // An age in years. The parser is expected to store days: 30 years back from the fixed date
    // 2024-02-29 make 10958.
    r.Set<uint8_t>(201, 30);
    r.Set<uint32_t>(204, PackDate(1994, 1, 1));
    r.Set<int16_t>(208, 170);
    r.Set<int16_t>(210, 65);
    r.Set<uint32_t>(212, (120u << 16) | 80u);
    r.Set<uint8_t>(216, 3);
    r.Text(220, "ABCDEFGHIJKLMNOPQRST");
    r.Set<uint32_t>(280, 405);
    r.Set<uint16_t>(284, 77);
    r.Set<uint16_t>(286, 1000);
    // Three filter codes share one byte: notch 1 from bit 0, low pass 5 from bit 2 and high pass 2
    // from bit 5, together 1 + 20 + 64 = 85.
    r.Set<uint8_t>(288, 1 | (5 << 2) | (2 << 5));
    r.Set<uint32_t>(292, n);
    r.Set<uint8_t>(302, leadSet);
    // The lead tables follow each other without a gap: six extra leads at 303, three rhythm leads
    // at 309 and 18 lead bytes at 312. Different start values (12, 1, 40) show when a table is
    // read from the wrong place.
    for (int i = 0; i < 6; ++i) r.Set<uint8_t>(303 + i, static_cast<uint8_t>(12 + i));
    for (int i = 0; i < 3; ++i) r.Set<uint8_t>(309 + i, static_cast<uint8_t>(1 + i));
    for (int i = 0; i < 18; ++i) r.Set<uint8_t>(312 + i, static_cast<uint8_t>(40 + i));
    if (mark == kEcgMarkEcg) {
        // In the order rate, PR, RR, QRS, QT and QTc. P duration has no place in this list, and
        // the tests expect 9999 for it.
        const int16_t m[] = {72, 160, 833, 90, 400, 420};
        for (int i = 0; i < 6; ++i) r.Set<int16_t>(360 + 2 * i, m[i]);
        for (int i = 0; i < 100; ++i) r.Set<uint16_t>(372 + 2 * i, static_cast<uint16_t>(100 + i));
        r.Set<uint16_t>(732, 9);
        r.Set<int16_t>(734, 60);
        r.Set<int16_t>(736, 45);
        r.Set<int16_t>(738, 30);
        r.Set<float>(740, 1.5f);
        r.Set<float>(744, 0.75f);
        // Sixteen pairs of code and value, 8 bytes each. In the parsed results the first ten fill
        // Statements and the other six MoreStatements, so pair 15 is expected at
        // MoreStatements[5].
        for (int i = 0; i < 16; ++i) {
            r.Set<int32_t>(752 + 8 * i, 1000 + i);
            r.Set<int32_t>(756 + 8 * i, i);
        }
        for (int i = 0; i < 10; ++i) r.Set<uint16_t>(1152 + 2 * i, static_cast<uint16_t>(i + 1));
        // Templates are stored frame by frame, 12 leads to a frame. 1500 frames of 24 bytes take
        // 36000 bytes, so the samples begin at 3908 + 36000 = 39908.
        for (int f = 0; f < 1500; ++f)
            for (int c = 0; c < 12; ++c) r.Set<int16_t>(3908 + 24 * f + 2 * c, static_cast<int16_t>(c * 100 + f % 100));
        // The file has room for 12000 frames whatever n says. The 12 leads take 288000 bytes up to
        // 327908, where a second block holds the six extra leads. Each value names its lead and
        // frame: lead 11, frame 9999 is 12000 + 999 = 12999.
        for (int f = 0; f < 12000; ++f) {
            for (int c = 0; c < 12; ++c)
                r.Set<int16_t>(39908 + 24 * f + 2 * c, static_cast<int16_t>((c + 1) * 1000 + f % 1000));
            for (int c = 0; c < 6; ++c)
                r.Set<int16_t>(327908 + 12 * f + 2 * c, static_cast<int16_t>(20000 + c * 1000 + f % 1000));
        }
        if (length == 479528) {
            // The VCG part has 316 bytes of its own head and 3000 samples of 2 bytes, which end
            // exactly at 473212 + 316 + 6000 = 479528.
            const std::size_t v = 473212;
            r.Set<int16_t>(v, 500);
            const int16_t fid[] = {100, 180, 250, 350, 400, 700};
            for (int i = 0; i < 6; ++i) r.Set<int16_t>(v + 18 + 2 * i, fid[i]);
            // X, Y and Z lie one after the other, 1000 samples each, unlike the frames above. The
            // running number tells the axes apart: X ends with 999 and Z with 2999.
            for (int i = 0; i < 3000; ++i) r.Set<int16_t>(v + 316 + 2 * i, static_cast<int16_t>(i));
        }
    } else if (mark == kEcgMarkRr) {
        // The product wraps at one byte, so the last entry, 3719 * 7 = 26033, is stored as 177.
        for (int i = 0; i < 3720; ++i) r.Set<uint8_t>(360 + i, static_cast<uint8_t>(i * 7));
        r.Set<int16_t>(4360, -11);
        r.Set<int16_t>(4362, 22);
        // 300000 samples from 4364 end exactly at 604364, the length of a rhythm record. The
        // remainder keeps the values within 16 bits.
        for (uint32_t i = 0; i < 300000; ++i) r.Set<int16_t>(4364 + 2 * i, static_cast<int16_t>(i % 20000));
    }
    return r;
}

TEST_F(DeviceRecord, KfRestingEcg)
{
    // Asks for 10000 of the 12000 frames the file holds, so a parser that took its stride from the
    // file instead of the count would put later leads in the wrong place.
    const Record r = MakeKF(kEcgMarkEcg, 472932, 0, 10000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    ExpectCommonHeader(b, 1, "Mirel-KF");
    EXPECT_EQ(b.header.VcgFlag, 0);
    EXPECT_EQ(b.exam.CollectTime, Packed(kCollectDate, kCollectTime));
    EXPECT_EQ(Utf8(b.exam.MedicalRecordNo), "MR001");
    EXPECT_EQ(Utf8(b.exam.PatientNo), "PN42");
    EXPECT_EQ(b.exam.CheckItem, 0);
    EXPECT_EQ(Utf8(b.patient.FirstName), "Li Lei");
    // The device's code 1 is expected as 2 here, and the JZ record's 0 as 1. The Zubra and Sarvo
    // tests expect their 2 unchanged.
    EXPECT_EQ(b.patient.Sex, 2);
    EXPECT_EQ(b.patient.Age, static_cast<uint32_t>(time.DaysInLastYears(30)));
    EXPECT_EQ(b.patient.Birthdate, Packed(PackDate(1994, 1, 1), 0));
    // Height and weight are kept in tenths: 170 becomes 1700 and 65 becomes 650.
    EXPECT_EQ(b.patient.Height, 1700);
    EXPECT_EQ(b.patient.Weight, 650);
    EXPECT_EQ(b.patient.BloodPressure, (120u << 16) | 80u);
    EXPECT_EQ(b.patient.Race, 3);
    EXPECT_EQ(std::memcmp(b.patient.DrugTherapy, "ABCDEFGHIJKLMNOPQRST", 20), 0);
    EXPECT_EQ(b.wave.Resolution, 405u);
    EXPECT_EQ(b.wave.DeviceWord, 77);
    EXPECT_EQ(b.wave.SampleRate, 1000);
    EXPECT_EQ(b.wave.Notch, 1);
    EXPECT_EQ(b.wave.LowPass, 5);
    EXPECT_EQ(b.wave.HighPass, 2);
    EXPECT_EQ(b.wave.SampleCount, 10000);
    EXPECT_EQ(b.wave.TemplateCount, 1500u);
    EXPECT_EQ(b.wave.ExtraLeads[5], 17);
    EXPECT_EQ(b.wave.RhythmLeads[2], 3);
    EXPECT_EQ(b.wave.LeadBytes[17], 57);
    const auto& g = b.results.Measurements;
    EXPECT_EQ(g.Rate, 72);
    EXPECT_EQ(g.PRInterval, 160);
    EXPECT_EQ(g.RRInterval, 833);
    EXPECT_EQ(g.PDuration, 9999);
    EXPECT_EQ(g.QRSDuration, 90);
    EXPECT_EQ(g.QTInterval, 400);
    EXPECT_EQ(g.QTcInterval, 420);
    EXPECT_EQ(g.QrsPositions[58], 158);
    EXPECT_EQ(g.QrsCount, 9);
    EXPECT_EQ(g.PAxes, 60);
    EXPECT_EQ(g.TAxes, 30);
    EXPECT_EQ(g.RV5, 1.5f);
    EXPECT_EQ(g.SV1, 0.75f);
    EXPECT_EQ(b.results.Statements[0].Code, 1000);
    EXPECT_EQ(b.results.MoreStatements[5].Code, 1015);
    EXPECT_EQ(b.results.MoreStatements[5].Value, 15);
    EXPECT_EQ(b.results.MinnesotaCodes[9], 10);
    ASSERT_NE(b.wave.Samples, nullptr);
    EXPECT_EQ(SampleAt(b, 0, 0), 1000);
    EXPECT_EQ(SampleAt(b, 11, 9999), 12999);
    ASSERT_NE(b.wave.Templates, nullptr);
    EXPECT_EQ(b.wave.Templates[11 * 1500 + 1499], 1199);
    EXPECT_EQ(b.wave.Templates[12 * 1500], 0);  // room for 15 template leads
}

TEST_F(DeviceRecord, KfFifteenLeadsAndCutSampleCount)
{
    // The count 20000 exceeds the 12000 frames in the file and is cut. Lead set 1 adds three leads
    // from the extra block, so lead 12 is that block's first channel (20000 + 5) and lead 14 its
    // third (22000 + 999).
    const Record r = MakeKF(kEcgMarkEcg, 472932, 1, 20000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    EXPECT_EQ(b.wave.SampleCount, 12000);
    EXPECT_EQ(b.exam.CheckItem, 1);
    EXPECT_EQ(SampleAt(b, 12, 5), 20005);
    EXPECT_EQ(SampleAt(b, 14, 11999), 22999);
}

TEST_F(DeviceRecord, KfWithVcgPart)
{
    const Record r = MakeKF(kEcgMarkEcg, 479528, 0, 10000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    EXPECT_EQ(b.header.VcgFlag, 5);
    // The record itself carries 405 at offset 280; with a VCG part the parse is expected to report
    // 3495 instead.
    EXPECT_EQ(b.wave.Resolution, 3495u);
    EXPECT_EQ(b.results.Measurements.Fiducials[0], 100);
    EXPECT_EQ(b.results.Measurements.Fiducials[5], 700);
    // The loops go into template leads 12 to 14. The template stride stays 1500 although a loop
    // has 1000 samples, so the rest of each of these leads must be 0.
    EXPECT_EQ(b.wave.Templates[12 * 1500 + 999], 999);    // X
    EXPECT_EQ(b.wave.Templates[14 * 1500 + 999], 2999);   // Z
    EXPECT_EQ(b.wave.Templates[14 * 1500 + 1000], 0);
    VCGPARA_OUT out;
    // The block is an array of bytes, so it is copied into the structure before its fields are
    // read. The expected numbers come from the VCG part: 500 is its first word, 250 its third
    // fiducial and 2999 its last sample.
    std::memcpy(&out, b.results.VcgResult, sizeof out);
    EXPECT_EQ(out.planes[0][0], 1000);
    EXPECT_EQ(out.planes[0][1], 500);
    EXPECT_EQ(out.planes[0][2], 3495);
    EXPECT_EQ(out.planes[0][3], 250);
    EXPECT_EQ(out.planes[0][4], 0);
    EXPECT_EQ(out.planes[0][5], 2999);
    EXPECT_EQ(out.tQrsRatio, 1.5f);

    // When the VCG calculation cannot be loaded the parse still succeeds and the VCG block
    // keeps what it held.
    Blocks c(0x5A);
    ASSERT_EQ(ParseWithVcg(&MissingVcg, r.bytes, c), 1);
    EXPECT_EQ(c.header.VcgFlag, 5);
    // The first and the last byte of the block are checked for the fill pattern, so a partial
    // write from either end would be noticed.
    EXPECT_EQ(c.results.VcgResult[0], 0x5A);
    EXPECT_EQ(c.results.VcgResult[431], 0x5A);
}

TEST_F(DeviceRecord, KfVcgPartMeasuredByTheLoadedLibrary)
{
    platform::Library library("VcgCalc");
    // Without the library there is nothing to measure and the test is skipped. A library that
    // loads but lacks the function is a failure.
    if (!library) GTEST_SKIP() << "VcgCalc is not in the program folder: " << library.LastError();
    const auto calc = library.Function<CalVCGParaFn>("CalVCGPara");
    ASSERT_NE(calc, nullptr);

    // The VCG part: 1000 Hz, fiducials P 100-180, QRS 245-350, T 400-700 (the baseline window
    // before the QRS onset is zero), and X/Y/Z loops at 3495 units per mV. Each loop is an ellipse that turns counter-clockwise in the frontal
    // plane (X right, Y up) and clockwise in the horizontal plane (X right, Z up).
    Record r = MakeKF(kEcgMarkEcg, 479528, 0, 10000);
    const std::size_t v = 473212;
    r.Set<int16_t>(v, 1000);
    // Moves the third fiducial, at 18 + 2 * 2, from 250 to 245. The QRS loop still begins at
    // sample 250, which leaves the onset itself and the samples just before it at zero.
    r.Set<int16_t>(v + 22, 245);
    std::vector<int16_t> xyz(3000, 0);
    // Writes one full turn into samples start to end - 1 of all three axes, with mv as the X
    // amplitude. At start the angle is 0, so X is at its peak and Y is 0: for 1.2 mV that is 3495
    // * 1.2 = 4194 units.
    const auto loop = [&](int start, int end, double mv) {
        for (int i = start; i < end; ++i) {
            const double t = 6.283185307179586 * (i - start) / (end - start);
            xyz[static_cast<std::size_t>(i)] = static_cast<int16_t>(std::lround(3495 * mv * std::cos(t)));
            xyz[static_cast<std::size_t>(1000 + i)] = static_cast<int16_t>(std::lround(3495 * mv * 0.8 * std::sin(t)));
            xyz[static_cast<std::size_t>(2000 + i)] = static_cast<int16_t>(std::lround(3495 * mv * 0.6 * std::sin(t + 2.1)));
        }
    };
    loop(100, 180, 0.1);
    loop(250, 350, 1.2);
    // The T loop has a quarter of the QRS amplitude, 0.3 against 1.2 mV, hence the expected T to
    // QRS ratio between 0.2 and 0.3. It starts right after the QRS loop, ahead of the T fiducial
    // at 400.
    loop(350, 700, 0.3);
    // Replaces the running numbers from MakeKF by the loops, zeros included, before the record is
    // parsed.
    for (int i = 0; i < 3000; ++i) r.Set<int16_t>(v + 316 + 2 * static_cast<std::size_t>(i), xyz[static_cast<std::size_t>(i)]);

    Blocks b(0x5A);
    ASSERT_EQ(ParseWithVcg(&CallVcgCalcLibrary, r.bytes, b), 1);
    VCGPARA_OUT out;
    std::memcpy(&out, b.results.VcgResult, sizeof out);
    for (int plane = 0; plane < 3; ++plane) {
        // Plane 1 is the frontal plane, so -1 stands for the counter-clockwise turn the loops were
        // built with.
        EXPECT_EQ(out.planes[plane][1], plane == 2 ? 1 : -1) << plane;  // QRS rotation
        // 0x5A5A is the fill pattern seen through a 16-bit field: the library leaves this field as
        // it found it, and the parse must not clear it.
        EXPECT_EQ(out.planes[plane][4], 0x5A5A) << plane;               // not the function's field
    }
    EXPECT_EQ(b.results.Measurements.Fiducials[2], 245);
    EXPECT_EQ(out.planes[1][38], 1200);  // frontal QRS maximum at sample 250: (1200, 0) µV
    EXPECT_EQ(out.planes[1][39], 0);
    // At sample 250 Z is not 0: 1.2 * 0.6 * sin(2.1) is about 0.62 mV. The spatial length there is
    // already near 1350 µV, above the frontal 1200.
    EXPECT_GT(out.qrsSpatialMax, 1200);
    EXPECT_GT(out.tQrsRatio, 0.2f);
    EXPECT_LT(out.tQrsRatio, 0.3f);
    EXPECT_EQ(b.results.VcgResult[sizeof out], 0x5A);  // the block beyond the parameters keeps its bytes
    EXPECT_EQ(b.results.VcgResult[431], 0x5A);

    // The block holds exactly what the library computes from the record's VCG part.
    VCGPARA_IN in{xyz.data(), 1000, 100, 180, 245, 350, 400, 700, 1000, 3495};
    VCGPARA_OUT direct;
    // The same fill as in the parsed blocks. Without it the comparison of whole structures would
    // fail on the fields the library does not write.
    std::memset(&direct, 0x5A, sizeof direct);
    calc(&in, &direct);
    EXPECT_EQ(std::memcmp(&direct, &out, sizeof out), 0);
}

TEST_F(DeviceRecord, KfRhythmRecord)
{
    // Lead set 1 gives the result three rhythm leads, but the KF file holds a single run of
    // samples. It lands in lead 0 and the others are expected to be 0.
    const Record r = MakeKF(kEcgMarkRr, 604364, 1, 5000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    ExpectCommonHeader(b, 2, "Mirel-KF");
    EXPECT_EQ(b.exam.CheckItem, 8);
    EXPECT_EQ(b.rhythm.Data[3719], static_cast<uint8_t>(3719 * 7));
    EXPECT_EQ(b.rhythm.Word3720, -11);
    EXPECT_EQ(b.rhythm.Word3722, 22);
    EXPECT_EQ(SampleAt(b, 0, 4999), 4999);
    EXPECT_EQ(SampleAt(b, 2, 4999), 0);  // lead set 1 has room for three rhythm leads
    Record big = MakeKF(kEcgMarkRr, 604364, 0, 400000);
    Blocks c;
    ASSERT_EQ(Parse(big.bytes, c), 1);
    EXPECT_EQ(c.wave.SampleCount, 12000);  // KF cuts N to 12000 for every type
}

TEST_F(DeviceRecord, KfRefusesAnyOtherLength)
{
    const Record r = MakeKF(kEcgMarkEcg, 472932, 0, 10000);
    ExpectCutRefused(r.bytes);
    // The KF length must match exactly, so one byte too many is refused just like one too few.
    std::vector<uint8_t> longer = r.bytes;
    longer.push_back(0);
    ExpectRefused(longer);
    // MakeKF still addresses the full layout when given a smaller length, so these lines rely on
    // Record accepting writes beyond its end without harm to the test.
    ExpectRefused(MakeKF(kEcgMarkRr, 604363, 0, 10).bytes);
    ExpectRefused(MakeKF(kEcgMarkEcg, 360, 0, 10).bytes);
    Record rate0 = MakeKF(kEcgMarkEcg, 472932, 0, 10000);
    // Length and type are right in this record and the next, so only the rate of 0, or the sample
    // count of 0, can be the reason for the refusal.
    rate0.Set<uint16_t>(286, 0);
    ExpectRefused(rate0.bytes);
    Record n0 = MakeKF(kEcgMarkEcg, 472932, 0, 0);
    ExpectRefused(n0.bytes);
}

// ---- JZ ----

Record MakeJZ(uint32_t mark, std::size_t length, uint32_t n, uint16_t m, uint32_t birth)
{
    Record r(length);
    Head(r, mark, "ECG");
    r.Text(72, "JZ-MR");
    r.Text(104, "JZ-PN");
    r.Text(136, "Han Meimei");
    r.Set<uint8_t>(168, 0);
    r.Set<uint8_t>(169, 40);
    // A birth date of 0 means none is given; the parser then has to work one out from the age of
    // 40 in the byte at 169.
    r.Set<uint32_t>(172, birth);
    r.Set<int16_t>(176, 160);
    r.Set<int16_t>(178, 50);
    r.Set<uint16_t>(208, 33);
    r.Set<uint16_t>(210, 500);
    r.Set<uint8_t>(212, 2);
    // Both counts are taken as given, so a test can ask for more than the file holds. The expected
    // limits are 12000 samples and 1000 template frames.
    r.Set<uint32_t>(216, n);
    r.Set<uint16_t>(220, m);
    r.Set<uint8_t>(228, 7);
    if (mark == kEcgMarkEcg) {
        r.Set<int16_t>(244, 66);
        r.Set<int16_t>(246, 150);
        r.Set<int16_t>(248, 88);
        r.Set<uint16_t>(614, 11);
        r.Set<int16_t>(620, -20);
        r.Set<float>(624, 2.5f);
        // Codes and values are two separate arrays here: eight 4-byte codes from 632 end at 664,
        // where the 2-byte values begin. The KF record stores them as pairs.
        for (int i = 0; i < 8; ++i) {
            r.Set<uint32_t>(632 + 4 * i, 3000u + static_cast<uint32_t>(i));
            r.Set<int16_t>(664 + 2 * i, static_cast<int16_t>(-i));
        }
        // Only eight leads are stored: I, II and the six chest leads, 16 bytes a frame. 12000
        // frames take 192000 bytes, so the templates begin at 195420.
        for (int f = 0; f < 12000; ++f) {
            r.Set<int16_t>(3420 + 16 * f, static_cast<int16_t>(f % 100));         // I
            r.Set<int16_t>(3420 + 16 * f + 2, static_cast<int16_t>(300 + f % 50));  // II
            // Channels 2 to 7 are expected in leads 6 to 11, after the limb leads. Channel 7 at
            // frame 11999 gives 7000 + 9 for lead 11.
            for (int c = 2; c < 8; ++c) r.Set<int16_t>(3420 + 16 * f + 2 * c, static_cast<int16_t>(1000 * c + f % 10));
        }
        // The templates hold all 12 leads, so nothing is derived for them. 1000 frames of 24 bytes
        // end exactly at 219420.
        for (int f = 0; f < 1000; ++f)
            for (int c = 0; c < 12; ++c) r.Set<int16_t>(195420 + 24 * f + 2 * c, static_cast<int16_t>(c * 10 + f % 7));
    }
    return r;
}

TEST_F(DeviceRecord, JzRestingEcg)
{
    const Record r = MakeJZ(kEcgMarkEcg, 219420, 15000, 1200, 0);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    ExpectCommonHeader(b, 1, "ECG");
    EXPECT_EQ(b.exam.CollectTime, Packed(kCollectDate, kCollectTime));
    EXPECT_EQ(Utf8(b.patient.FirstName), "Han Meimei");
    EXPECT_EQ(b.patient.Sex, 1);
    EXPECT_EQ(b.patient.Height, 1600);
    // No birth date: today (2024-02-29) minus the age of 40 years.
    EXPECT_EQ(b.patient.Birthdate, Packed(PackDate(1984, 2, 29), 0));
    // No resolution is written by MakeJZ. The parser supplies 419 for the resting record and 405
    // for the rhythm record in the next test.
    EXPECT_EQ(b.wave.Resolution, 419u);
    EXPECT_EQ(b.wave.LeadSet, 0);
    EXPECT_EQ(b.wave.SampleRate, 500);
    EXPECT_EQ(b.wave.Notch, 2);
    EXPECT_EQ(b.wave.DeviceWord, 33);
    EXPECT_EQ(b.wave.SampleCount, 12000);
    EXPECT_EQ(b.wave.TemplateCount, 1000u);
    EXPECT_EQ(b.results.Measurements.Rate, 66);
    EXPECT_EQ(b.results.Measurements.PDuration, 9999);
    EXPECT_EQ(b.results.Measurements.QrsCount, 11);
    EXPECT_EQ(b.results.Measurements.TAxes, -20);
    EXPECT_EQ(b.results.Measurements.RV5, 2.5f);
    EXPECT_EQ(b.results.Statements[7].Code, 3007);
    EXPECT_EQ(b.results.Statements[7].Value, -7);
    // The record carries eight statements, so the ninth must read as empty.
    EXPECT_EQ(b.results.Statements[8].Code, 0);
    // Frame 123: I = 23, II = 323; the limb leads are derived.
    EXPECT_EQ(SampleAt(b, 0, 123), 23);
    // III is II - I = 300, aVR is III / 2 - II = -173, aVL is I - II / 2 = -138 and aVF is II - I
    // / 2 = 312. The halves are whole numbers cut toward zero, 323 / 2 = 161 and 23 / 2 = 11;
    // rounding them would change the results by one.
    EXPECT_EQ(SampleAt(b, 1, 123), 323);
    EXPECT_EQ(SampleAt(b, 2, 123), 300);
    EXPECT_EQ(SampleAt(b, 3, 123), 150 - 323);
    EXPECT_EQ(SampleAt(b, 4, 123), 23 - 161);
    EXPECT_EQ(SampleAt(b, 5, 123), 323 - 11);
    EXPECT_EQ(SampleAt(b, 11, 11999), 7009);
    EXPECT_EQ(b.wave.Templates[11 * 1000 + 999], 110 + 999 % 7);
}

TEST_F(DeviceRecord, JzTemplateCountAndRhythm)
{
    const Record r = MakeJZ(kEcgMarkEcg, 219420, 1000, 500, PackDate(1980, 5, 6));
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    // A count below the limit also sets the stride: lead 11 now begins at 11 * 500, although each
    // frame is still read from the file's full table.
    EXPECT_EQ(b.wave.TemplateCount, 500u);
    EXPECT_EQ(b.wave.Templates[11 * 500 + 499], 110 + 499 % 7);
    EXPECT_EQ(b.patient.Birthdate, Packed(PackDate(1980, 5, 6), 0));

    // The rhythm part has 604004 bytes, as in the KF record (604364 - 360) and the Sarvo HRV
    // record; only the head in front of it differs in length.
    const Record rr = MakeJZ(kEcgMarkRr, 244 + 604004, 2000, 0, 0);
    Blocks c;
    ASSERT_EQ(Parse(rr.bytes, c), 1);
    EXPECT_EQ(c.wave.Resolution, 405u);
    EXPECT_EQ(c.wave.RhythmLeads[0], 7);
    // One rhythm lead is stored in the record, and the slot after it is marked with 255.
    EXPECT_EQ(c.wave.RhythmLeads[1], 255);
    EXPECT_EQ(c.exam.CheckItem, 8);
    ExpectCutRefused(rr.bytes);
}

TEST_F(DeviceRecord, JzRefusesAShortRecord) { ExpectCutRefused(MakeJZ(kEcgMarkEcg, 219420, 100, 100, 0).bytes); }

// ---- WQ ----

Record MakeWQ(uint8_t flags, uint16_t rateWord)
{
    // The length ends with the rate word: 191350 + 2. This family has no common head; mark, flags
    // and samples start right at the beginning.
    Record r(191352);
    // Stored with the low byte first, as FF 00 AA 55, followed by the letters OK.
    r.Set<uint32_t>(0, 0x55AA00FF);
    r.Text(4, "OK");
    r.Text(8, "Mirel-KF");  // the mark decides before the model text
    r.Set<uint8_t>(7, flags);
    for (int i = 0; i < 10240; ++i) {
        r.Set<int16_t>(8 + 2 * i, 100);
        r.Set<int16_t>(8 + 20480 + 2 * i, 300);
        for (int v = 0; v < 6; ++v) r.Set<int16_t>(40968 + 20480 * v + 2 * i, static_cast<int16_t>(v * 1000 + i % 1000));
    }
    for (int i = 0; i < 12 * 1024; ++i) r.Set<int16_t>(163848 + 2 * i, static_cast<int16_t>(i));
    r.Set<uint8_t>(189772, 50);
    r.Set<uint8_t>(189773, 1);
    r.Text(189774, "WQ-PN");
    r.Text(189806, "Wang");
    r.Text(189838, "WQ-INS");
    // The words from the third to the ninth are tenths: 600, 450 and 300 are the P, QRS and T
    // axes, 4000 and 4200 QT and QTc, 900 QRS and 1600 PR. The last one, 72, is the rate as it
    // stands.
    const int16_t m[] = {155, 99, 600, 450, 300, 4000, 4200, 900, 1600, 72};
    for (int i = 0; i < 10; ++i) r.Set<int16_t>(190696 + 2 * i, m[i]);
    for (int i = 0; i < 32; ++i) r.Set<int16_t>(190824 + 2 * i, static_cast<int16_t>(200 + i));
    r.Text(191336, "WQ-MR");
    r.Set<uint16_t>(191350, rateWord);
    return r;
}

TEST_F(DeviceRecord, WqRecord)
{
    const Record r = MakeWQ(0x01 | 0x04 | 0x40, 1000);
    Blocks b;
    // Marks two places before the parse. The record brings codes without values and no Minnesota
    // codes, so both numbers must still be there afterwards.
    b.results.MinnesotaCodes[0] = 4242;
    b.results.Statements[3].Value = 77;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    EXPECT_EQ(std::string(b.header.Model), "Mirel-WQ");
    EXPECT_EQ(b.header.RecordType, 1u);
    EXPECT_EQ(b.header.FormatWord, 0x04000000u);
    // The record has no collection time, so the current time of the fixed clock is used.
    EXPECT_EQ(b.exam.CollectTime, time.PackSystemTime(FixedNow()));
    EXPECT_EQ(b.wave.SampleRate, 1000);
    EXPECT_EQ(b.wave.DeviceFlags, 0x45);
    EXPECT_EQ(b.wave.Notch, 1);
    EXPECT_EQ(b.wave.LowPass, 0);
    EXPECT_EQ(b.wave.HighPass, 1);
    EXPECT_EQ(b.wave.Resolution, 405u);
    EXPECT_EQ(b.wave.SampleCount, 10240);
    EXPECT_EQ(b.wave.TemplateCount, 1024u);
    EXPECT_EQ(b.patient.Sex, 2);
    // 50 years before 2024-02-29 falls in a year without that day, so 28 February is expected. The
    // JZ test goes back 40 years to 1984, a leap year, and keeps the 29th.
    EXPECT_EQ(b.patient.Birthdate, Packed(PackDate(1974, 2, 28), 0));
    EXPECT_EQ(Utf8(b.exam.PatientNo), "WQ-PN");
    EXPECT_EQ(Utf8(b.patient.FirstName), "Wang");
    EXPECT_EQ(Utf8(b.exam.MedicareNo), "WQ-INS");
    EXPECT_EQ(Utf8(b.exam.MedicalRecordNo), "WQ-MR");
    const auto& g = b.results.Measurements;
    EXPECT_EQ(g.Rate, 72);
    EXPECT_EQ(g.PRInterval, 160);
    EXPECT_EQ(g.QRSDuration, 90);
    EXPECT_EQ(g.QTInterval, 400);
    EXPECT_EQ(g.QTcInterval, 420);
    EXPECT_EQ(g.PAxes, 60);
    EXPECT_EQ(g.QRSAxes, 45);
    EXPECT_EQ(g.TAxes, 30);
    EXPECT_EQ(g.RV5, 1.0f);
    EXPECT_EQ(g.SV1, 0.0f);
    // 32 codes arrive for a table of 16 pairs: the first 16 are kept, nothing after it changes.
    EXPECT_EQ(b.results.Statements[0].Code, 200);
    EXPECT_EQ(b.results.Statements[3].Value, 77);
    EXPECT_EQ(b.results.MoreStatements[5].Code, 215);
    EXPECT_EQ(b.results.MinnesotaCodes[0], 4242);
    // The limb leads are derived as for JZ, here from I = 100 and II = 300: III 200, aVR 100 -
    // 300, aVL 100 - 150 and aVF 300 - 50.
    EXPECT_EQ(SampleAt(b, 2, 10), 200);
    EXPECT_EQ(SampleAt(b, 3, 10), -200);
    EXPECT_EQ(SampleAt(b, 4, 10), -50);
    EXPECT_EQ(SampleAt(b, 5, 10), 250);
    EXPECT_EQ(SampleAt(b, 11, 10239), 5239);
    EXPECT_EQ(b.wave.Templates[12 * 1024 - 1], 12 * 1024 - 1);
    EXPECT_EQ(b.exam.CheckItem, 0);
}

TEST_F(DeviceRecord, WqRateWord)
{
    // The words 800, 960 and 1000 are taken as the rate. For 500 the flag 0x40 decides: 960 when
    // it is set and 800 when it is not.
    const struct {
        uint8_t flags;
        uint16_t word;
        uint16_t rate;
    } cases[] = {{0x40, 1000, 1000}, {0x40, 500, 960}, {0x00, 500, 800}, {0x00, 960, 960}, {0x40, 800, 800}};
    for (const auto& c : cases) {
        Blocks b;
        ASSERT_EQ(Parse(MakeWQ(c.flags, c.word).bytes, b), 1);
        EXPECT_EQ(b.wave.SampleRate, c.rate);
    }
}

TEST_F(DeviceRecord, WqRefusesAShortRecord) { ExpectCutRefused(MakeWQ(0, 0).bytes); }

// ---- Zubra ----

Record MakeZubra(uint32_t mark, uint8_t leadSet, uint32_t n, std::size_t length)
{
    Record r(length);
    Head(r, mark, "Zubra");
    // Patient and examination fields are counted from this base; the wave and result fields
    // further down use offsets from the start of the record.
    const std::size_t a = 120;
    r.Text(a + 0, "Z-MR");
    r.Text(a + 32, "Z-PN");
    r.Text(a + 64, "First");
    r.Text(a + 96, "Last");
    r.Set<uint8_t>(a + 128, 2);
    // The age unit, followed by the value it applies to. Unit 2 means days, so 17 is expected
    // unchanged; ZubraAgeUnits overwrites both fields.
    r.Set<uint8_t>(a + 129, 2);
    r.Set<uint16_t>(a + 130, 17);
    r.Set<uint32_t>(a + 136, PackDate(2024, 2, 12));
    r.Set<uint16_t>(a + 140, 520);
    r.Text(a + 152, "Digoxin");
    r.Text(a + 664, "Palpitations");
    r.Set<uint8_t>(a + 684, 1);
    r.Text(a + 688, "City Hospital");
    r.Text(a + 752, "Dept");
    r.Text(a + 784, "RefDoc");
    r.Text(a + 816, "AdvDoc");
    r.Text(a + 848, "Nurse");
    r.Text(a + 880, "DEV-1");
    r.Text(a + 912, "Bed 4");
    r.Text(a + 976, "ID-9");
    r.Text(a + 1008, "Ins-2");
    r.Text(a + 1072, "RepDoc");
    r.Text(a + 1104, "U1");
    r.Text(a + 1232, "U3");
    r.Set<uint8_t>(a + 1298, 5);
    r.Text(a + 1300, "H-1");
    r.Set<uint32_t>(1736, 1000);
    r.Set<int16_t>(1740, 24);
    r.Set<uint16_t>(1742, 1000);
    r.Set<uint8_t>(1744, 1);
    r.Set<uint8_t>(1746, 5);
    r.Set<uint8_t>(1748, 4);
    r.Set<uint8_t>(1750, 9);
    r.Set<int16_t>(1754, -3);
    r.Set<uint32_t>(1756, n);
    r.Set<uint8_t>(1766, leadSet);
    if (mark == kEcgMarkEcg) {
        r.Set<int16_t>(1812, 61);
        // The last byte of the 432-byte VCG block that starts at 2072. Finding it at index 431
        // shows that the block is copied in full.
        r.Set<uint8_t>(2072 + 431, 99);
        r.Set<int32_t>(2536, 1101);
        r.Set<uint16_t>(2616 + 18, 8);
        const std::size_t leads = static_cast<std::size_t>(LeadCountOfLeadSet(leadSet));
        // Leads follow one another, 1500 values each. The area has room for 18 leads, 54000 bytes,
        // so the samples begin at 306980 whatever the lead set is.
        for (std::size_t i = 0; i < leads * 1500; ++i) r.Set<int16_t>(252980 + 2 * i, static_cast<int16_t>(i % 1000));
        // Samples are packed with n as the stride, and the record must be long enough for all its
        // leads. The length test stops the loop at the end of the bytes, which matters for the
        // refusal cases where n is far larger than the record.
        for (std::size_t i = 0; i < leads * n && 306980 + 2 * i + 2 <= length; ++i)
            r.Set<int16_t>(306980 + 2 * i, static_cast<int16_t>(i % 30000));
    } else {
        // Rhythm samples fill 300000 places from 12968, which end at 612968. The running number
        // shows from which place a parsed sample was taken.
        for (int i = 0; i < 3720; ++i) r.Set<uint8_t>(1796 + i, 1);
        for (std::size_t i = 0; i < 300000 && 12968 + 2 * i + 2 <= length; ++i)
            r.Set<int16_t>(12968 + 2 * i, static_cast<int16_t>(i % 30000));
    }
    return r;
}

TEST_F(DeviceRecord, ZubraRestingEcg)
{
    // Lead set 2 stands for 15 leads here, and the length leaves no spare byte behind their 1000
    // samples.
    const Record r = MakeZubra(kEcgMarkEcg, 2, 1000, 306980 + 2 * 15 * 1000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    ExpectCommonHeader(b, 1, "Zubra");
    EXPECT_EQ(b.header.VcgFlag, 5);
    EXPECT_EQ(b.exam.CheckItem, 2);
    EXPECT_EQ(b.exam.State, 1u);
    EXPECT_EQ(b.exam.Pacemaker, 1);
    EXPECT_EQ(b.exam.ApplicationType, 1);
    EXPECT_EQ(Utf8(b.exam.MedicalRecordNo), "Z-MR");
    EXPECT_EQ(Utf8(b.exam.HospitalName), "City Hospital");
    EXPECT_EQ(Utf8(b.exam.RefPhysician), "RefDoc");
    EXPECT_EQ(Utf8(b.exam.AdviceDoctor), "AdvDoc");
    EXPECT_EQ(Utf8(b.exam.DeviceId), "DEV-1");
    EXPECT_EQ(Utf8(b.exam.UserDef3), "U3");
    EXPECT_EQ(Utf8(b.exam.HospitalizedNo), "H-1");
    EXPECT_EQ(Utf8(b.patient.LastName), "Last");
    EXPECT_EQ(Utf8(b.patient.IDNo), "ID-9");
    EXPECT_EQ(Utf8(b.patient.DrugTherapy), "Digoxin");
    EXPECT_EQ(Utf8(b.patient.Symptom), "Palpitations");
    EXPECT_EQ(b.patient.Sex, 2);
    EXPECT_EQ(b.patient.Age, 17u);
    // The height is stored in tenths already, so it is not multiplied as in the KF, JZ and Sarvo
    // records.
    EXPECT_EQ(b.patient.Height, 520);
    EXPECT_EQ(b.wave.FilterCode4, 9);
    EXPECT_EQ(b.wave.DeviceWord2, -3);
    EXPECT_EQ(b.wave.TemplateCount, 1500u);
    EXPECT_EQ(b.results.Measurements.Rate, 61);
    EXPECT_EQ(b.results.VcgResult[431], 99);
    EXPECT_EQ(b.results.Statements[0].Code, 1101);
    EXPECT_EQ(b.results.MinnesotaCodes[9], 8);
    EXPECT_EQ(SampleAt(b, 14, 999), static_cast<int16_t>((15 * 1000 - 1) % 30000));
    EXPECT_EQ(b.wave.Templates[15 * 1500 - 1], (15 * 1500 - 1) % 1000);
}

TEST_F(DeviceRecord, ZubraRhythmFromLeadSlots)
{
    const Record r = MakeZubra(kEcgMarkRr, 1, 5000, 612968);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    EXPECT_EQ(b.exam.CheckItem, 8);
    EXPECT_EQ(b.rhythm.Data[0], 1);
    EXPECT_EQ(SampleAt(b, 0, 4999), 4999);
    // With three leads each one owns a fixed slot of 100000 samples, however few are used. Lead 1
    // starts at place 100000, which holds 10000, and sample 4999 of lead 2 is place 204999, which
    // holds 24999.
    EXPECT_EQ(SampleAt(b, 1, 0), static_cast<int16_t>(100000 % 30000));
    EXPECT_EQ(SampleAt(b, 2, 4999), static_cast<int16_t>((204999) % 30000));
}

TEST_F(DeviceRecord, ZubraAgeUnits)
{
    // Unit 0 counts years as 12 * 31 = 372 and unit 1 months as 31, so 11160 stands for 30 years
    // and 155 for 5 months. Both are then turned into days on the calendar; unit 2 is days
    // already.
    const struct {
        uint8_t unit;
        uint16_t value;
        int expected;
    } cases[] = {{0, 372 * 30, time.DaysInLastYears(30)}, {1, 31 * 5, time.DaysInLastMonths(5)}, {2, 17, 17}};
    for (const auto& c : cases) {
        Record r = MakeZubra(kEcgMarkEcg, 0, 10, 306980 + 2 * 12 * 10);
        r.Set<uint8_t>(120 + 129, c.unit);
        r.Set<uint16_t>(120 + 130, c.value);
        Blocks b;
        ASSERT_EQ(Parse(r.bytes, b), 1);
        EXPECT_EQ(b.patient.Age, static_cast<uint32_t>(c.expected));
    }
}

TEST_F(DeviceRecord, ZubraRefusals)
{
    const Record r = MakeZubra(kEcgMarkEcg, 0, 1000, 306980 + 2 * 12 * 1000);
    ExpectCutRefused(r.bytes);
    ExpectRefused(MakeZubra(kEcgMarkEcg, 0, 1001, 306980 + 2 * 12 * 1000).bytes);         // N beyond the samples
    // The largest possible count: the size worked out from it must be refused and must not wrap
    // round to one that seems to fit.
    ExpectRefused(MakeZubra(kEcgMarkEcg, 0, 0xFFFFFFFF, 306980 + 2 * 12 * 1000).bytes);
    ExpectRefused(MakeZubra(kEcgMarkRr, 1, 100001, 612968).bytes);                       // N beyond its slot
    ExpectCutRefused(MakeZubra(kEcgMarkRr, 0, 300000, 12968 + 600000).bytes);
    // The record is long enough for its ten samples, so the type is what refuses it. The next one
    // ends inside its own head fields.
    ExpectRefused(MakeZubra(kEcgMarkVcg, 0, 10, 400000).bytes);                          // type 5
    ExpectRefused(MakeZubra(kEcgMarkEcg, 0, 10, 1000).bytes);
}

// ---- Sarvo ----

Record MakeSarvoEcg(uint8_t leadSet, uint32_t n)
{
    // The position of the tail depends on n: templates from 5636, 36 bytes of samples for each
    // frame from 41636, and the extra templates from 51716 + 36 * n, which take 18000 bytes. A
    // wrong count therefore moves everything behind the samples.
    const std::size_t t = 69716 + 36 * static_cast<std::size_t>(n);
    Record r(t + 1024);
    Head(r, kEcgMarkEcg, "Sarvo");
    // Leading and repeated spaces separate the name: the first word is the first name, the second
    // the last name, and anything after that is dropped.
    r.Text(136, "  Zhang   San  extra");
    r.Set<uint8_t>(200, 2);
    r.Set<int16_t>(208, 170);
    // This age is in days already and must arrive as 9000.
    r.Set<uint16_t>(260, 9000);
    r.Text(218, "Aspirin");
    r.Text(238, "Chest pain");
    r.Set<uint8_t>(262, 1);
    r.Set<uint32_t>(280, 405);
    r.Set<uint16_t>(286, 500);
    // Packed as in the KF record: notch 2, low pass 3 and high pass 1, together 46. The high pass
    // code is translated by the parser, which is why the test expects 4.
    r.Set<uint8_t>(288, static_cast<uint8_t>(2 | (3 << 2) | (1 << 5)));
    r.Set<uint32_t>(292, n);
    r.Set<uint8_t>(302, leadSet);
    r.Text(t + 0, "OP-1");
    r.Text(t + 64, "W2");
    r.Text(t + 96, "Main Street 1");
    r.Text(t + 368, "Collector");
    r.Text(t + 400, "Extra text");
    for (uint32_t f = 0; f < n; ++f) {
        for (int c = 0; c < 12; ++c) r.Set<int16_t>(41636 + 24 * f + 2 * c, static_cast<int16_t>(c * 1000 + f));
        // The six extra leads follow all frames of the first twelve. Their values are negative, so
        // a sample read from the wrong block is noticed: channel 0 at frame 99 is -1099.
        for (int c = 0; c < 6; ++c) r.Set<int16_t>(41636 + 24 * n + 12 * f + 2 * c, static_cast<int16_t>(-(c + 1) * 1000 - static_cast<int>(f)));
    }
    for (int f = 0; f < 1500; ++f) {
        for (int c = 0; c < 12; ++c) r.Set<int16_t>(5636 + 24 * f + 2 * c, static_cast<int16_t>(c));
        for (int c = 0; c < 6; ++c) r.Set<int16_t>(51716 + 36 * n + 12 * f + 2 * c, static_cast<int16_t>(100 + c));
    }
    return r;
}

TEST_F(DeviceRecord, SarvoRestingEcg)
{
    const Record r = MakeSarvoEcg(1, 100);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    ExpectCommonHeader(b, 1, "Sarvo");
    // The head does carry a date in January, but for this type the collection time and the advice
    // time are both expected to be the present time of the fixed clock.
    const uint64_t now = time.PackSystemTime(FixedNow());
    EXPECT_EQ(b.exam.CollectTime, now);
    EXPECT_EQ(b.exam.AdviceTime, now);
    EXPECT_EQ(b.exam.State, 1u);
    EXPECT_EQ(b.exam.Pacemaker, 1);
    EXPECT_EQ(Utf8(b.patient.FirstName), "Zhang");
    EXPECT_EQ(Utf8(b.patient.LastName), "San");
    EXPECT_EQ(b.patient.Sex, 2);
    EXPECT_EQ(b.patient.Birthdate, now);  // none in the file
    EXPECT_EQ(b.patient.Age, 9000u);
    EXPECT_EQ(b.patient.Height, 1700);
    EXPECT_EQ(Utf8(b.patient.DrugTherapy), "Aspirin");
    EXPECT_EQ(Utf8(b.patient.Symptom), "Chest pain");
    EXPECT_EQ(Utf8(b.patient.Address), "Main Street 1");
    EXPECT_EQ(Utf8(b.exam.OutpatientNo), "OP-1");
    EXPECT_EQ(Utf8(b.exam.Ward), "W2");
    EXPECT_EQ(Utf8(b.exam.CollectDoctor), "Collector");
    EXPECT_EQ(Utf8(b.exam.ExtraText), "Extra text");
    EXPECT_EQ(b.wave.Notch, 2);
    EXPECT_EQ(b.wave.LowPass, 3);
    EXPECT_EQ(b.wave.HighPass, 4);  // older code 1
    EXPECT_EQ(b.wave.SampleCount, 100);
    EXPECT_EQ(SampleAt(b, 11, 99), 11099);
    EXPECT_EQ(SampleAt(b, 12, 99), -1099);
    EXPECT_EQ(SampleAt(b, 14, 0), -3000);
    EXPECT_EQ(b.wave.Templates[11 * 1500 + 1499], 11);
    EXPECT_EQ(b.wave.Templates[14 * 1500], 102);
}

TEST_F(DeviceRecord, SarvoHrvAndRefusals)
{
    Record hrv(808 + 604004);
    Head(hrv, kEcgMarkHrv, "Sarvo");
    // The wave fields have the same inner layout as in KF, only at 728 instead of 280: the rate 6
    // bytes in and the count 12 bytes in.
    hrv.Set<uint16_t>(728 + 6, 250);
    hrv.Set<uint32_t>(728 + 12, 3000);
    hrv.Text(280 + 32, "HOSP-1");
    // The samples start 4004 bytes into the rhythm part, as in KF where 360 + 4004 = 4364.
    for (int i = 0; i < 3000; ++i) hrv.Set<int16_t>(808 + 4004 + 2 * i, static_cast<int16_t>(i));
    Blocks b;
    ASSERT_EQ(Parse(hrv.bytes, b), 1);
    EXPECT_EQ(b.header.RecordType, 7u);
    EXPECT_EQ(b.exam.CheckItem, 7);
    EXPECT_EQ(Utf8(b.exam.HospitalizedNo), "HOSP-1");
    EXPECT_EQ(SampleAt(b, 0, 2999), 2999);
    ExpectCutRefused(hrv.bytes);

    const Record ecg = MakeSarvoEcg(0, 50);
    ExpectCutRefused(ecg.bytes);
    Record more = ecg;
    more.Set<uint32_t>(292, 51);  // one frame more than the file holds
    ExpectRefused(more.bytes);
    more.Set<uint32_t>(292, 0xFFFFFFFF);
    ExpectRefused(more.bytes);
    Record vcg = ecg;
    // Length and counts stay valid for a resting record; only the type is changed to one this
    // family is expected to refuse.
    vcg.Set<uint32_t>(0, kEcgMarkVcg);
    ExpectRefused(vcg.bytes);
}

// ---- Classification ----

TEST_F(DeviceRecord, UnrecognisedRecordsLeaveTheBlocksUntouched)
{
    Record r(500000);
    r.Text(8, "Velmora");
    ExpectRefused(r.bytes);
    ExpectRefused(std::vector<uint8_t>{0xFF, 0x00, 0xAA, 0x55, 'O'});  // WQ mark cut short
    ExpectRefused(std::vector<uint8_t>(3, 0));
}

TEST_F(DeviceRecord, AStoredRecordWinsOverItsModelText)
{
    // Parse a KF record, write it as a stored record and read that back.
    const Record r = MakeKF(kEcgMarkEcg, 472932, 0, 2000);
    Blocks b;
    ASSERT_EQ(Parse(r.bytes, b), 1);
    // StoredRecordSize gives the room needed, and WriteRecord returns the bytes it used. The
    // vector is then cut to that number, so the second parse sees the exact length.
    std::vector<uint8_t> stored(signal.StoredRecordSize(b.header, b.wave, b.results));
    const int written = signal.WriteRecord(stored.data(), static_cast<uint32_t>(stored.size()), b.header, b.exam,
                                           b.patient, b.wave, b.rhythm, b.results);
    ASSERT_GT(written, 0);
    stored.resize(static_cast<std::size_t>(written));
    Blocks again;
    ASSERT_EQ(Parse(stored, again), 1);
    // The stored record still names the KF model, although its length and layout are not those of
    // a KF record. The reader must recognise the stored form before it looks at the model.
    EXPECT_EQ(std::string(again.header.Model), "Mirel-KF");
    EXPECT_EQ(std::memcmp(&again.header, &b.header, sizeof b.header), 0);
    EXPECT_TRUE(std::equal(b.wave.Samples, b.wave.Samples + 12 * 2000, again.wave.Samples));
}

// Every family, cut at many lengths and with random bytes in its head and count fields: a
// record is either read or refused with the blocks untouched, and (under AddressSanitizer)
// nothing is read past the given length.
// Each refused record says on stderr which check refused it.
TEST_F(DeviceRecord, RefusalsNameTheCheckThatRefused)
{
    std::vector<uint8_t> kfLonger = MakeKF(kEcgMarkEcg, 472932, 0, 10000).bytes;
    kfLonger.push_back(0);
    Record rate0 = MakeKF(kEcgMarkEcg, 472932, 0, 10000);
    rate0.Set<uint16_t>(286, 0);
    const std::vector<uint8_t> jz = MakeJZ(kEcgMarkEcg, 219420, 100, 100, 0).bytes;
    Record unknown(500000);
    unknown.Text(8, "Velmora");
    // SIZE_MAX as the length means the bytes are passed uncut. Each case breaks one thing only, so
    // that the check named in its line is the one that refuses.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::size_t length;
        const char* line;
    } cases[] = {
        {"KF length", kfLonger, SIZE_MAX,
         "EcgSignal: ParseRecord refused (0): KF record length not one the model writes for its type"},
        {"JZ cut", jz, jz.size() - 1, "EcgSignal: ParseRecord refused (0): JZ record shorter than its layout needs"},
        {"Zubra type", MakeZubra(kEcgMarkVcg, 0, 10, 400000).bytes, SIZE_MAX,
         "EcgSignal: ParseRecord refused (0): Zubra record type not one the family writes"},
        {"Zubra count", MakeZubra(kEcgMarkRr, 1, 100001, 612968).bytes, SIZE_MAX,
         "EcgSignal: ParseRecord refused (0): Zubra record lead, sample or beat count out of range"},
        {"KF rate", rate0.bytes, SIZE_MAX, "EcgSignal: ParseRecord refused (0): KF record has no sampling rate"},
        {"KF samples", MakeKF(kEcgMarkEcg, 472932, 0, 0).bytes, SIZE_MAX,
         "EcgSignal: ParseRecord refused (0): KF record has no samples"},
        {"unknown", unknown.bytes, SIZE_MAX,
         "EcgSignal: ParseRecord refused (0): not a stored record nor a known device model"},
    };
    for (const auto& c : cases) {
        // Stderr is captured anew for each case, so a line left over from an earlier refusal
        // cannot satisfy a later one.
        testing::internal::CaptureStderr();
        ExpectRefused(c.bytes, c.length);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    }
    // Eight bytes cannot hold the bars for three characters, which triggers the refusal for lack
    // of room.
    char bars[8] = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(signal.EncodeCode128(u"ABC", bars, sizeof bars), kCode128Refused);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("EncodeCode128 refused (-1): destination too small"),
              std::string::npos);
    Blocks b;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Parse(MakeKF(kEcgMarkEcg, 472932, 0, 10000).bytes, b), kEcgParseRead);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // a record read says nothing
}

TEST_F(DeviceRecord, CutAndMutatedRecordsNeverReadPastTheEnd)
{
    std::vector<std::vector<uint8_t>> records = {
        MakeKF(kEcgMarkEcg, 472932, 1, 12000).bytes,
        MakeKF(kEcgMarkEcg, 479528, 0, 100).bytes,
        MakeKF(kEcgMarkRr, 604364, 1, 5000).bytes,
        MakeJZ(kEcgMarkEcg, 219420, 12000, 1000, 0).bytes,
        MakeWQ(0x40, 1000).bytes,
        MakeZubra(kEcgMarkEcg, 4, 200, 306980 + 2 * 18 * 200).bytes,
        MakeZubra(kEcgMarkRr, 1, 5000, 612968).bytes,
        MakeSarvoEcg(4, 300).bytes,
    };
    {  // a stored record with every part
        Blocks b;
        const Record kf = MakeKF(kEcgMarkEcg, 472932, 2, 500);
        ASSERT_EQ(Parse(kf.bytes, b), 1);
        // Flag and length are set before the size is asked for, since both blocks go into it. The
        // check value is computed after the flag has changed, because it is derived from the
        // header.
        b.header.VcgFlag = 5;
        b.results.DiagnosisLength = 0;
        std::vector<uint8_t> stored(signal.StoredRecordSize(b.header, b.wave, b.results));
        b.header.Crc = HeaderCheckValue(Crc32Table(), b.header);
        stored.resize(static_cast<std::size_t>(signal.WriteRecord(stored.data(), static_cast<uint32_t>(stored.size()),
                                                                  b.header, b.exam, b.patient, b.wave, b.rhythm, b.results)));
        records.push_back(stored);
    }
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 rng(2024);
    for (const auto& bytes : records) {
        // Very short lengths and lengths around head and field boundaries come first, together
        // with the cut by one byte; the loop below adds about 23 evenly spaced ones.
        std::vector<std::size_t> lengths = {0, 1, 5, 6, 8, 16, 87, 88, 360, 1794, 5335, 5336, bytes.size() - 1};
        for (std::size_t l = 0; l < bytes.size(); l += bytes.size() / 23 + 1) lengths.push_back(l);
        for (std::size_t length : lengths) {
            // Both sets start with the same fill, so a refused parse that wrote anything shows up
            // as a difference. A record that is read gets no further check here.
            Blocks b(0x3C), before(0x3C);
            if (Parse(bytes, b, length) == 0) {
                EXPECT_TRUE(b.SameAs(before)) << length;
            }
        }
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> mutated = bytes;
            for (int k = 0; k < 4; ++k) {
                // Mostly the head, the wave area and the count fields.
                const std::size_t limit = std::min<std::size_t>(mutated.size(), 6000);
                // A changed byte may hit a mark, a type or a count, so the parser meets values
                // that contradict the length it is given.
                mutated[rng() % limit] = static_cast<uint8_t>(rng());
            }
            Blocks b(0x3C), before(0x3C);
            if (Parse(mutated, b) == 0) {
                EXPECT_TRUE(b.SameAs(before));
            }
        }
        // Called once for each record so that buffers do not pile up over dozens of parses. The
        // test framework calls it again at the end, so it must tolerate being repeated.
        TearDown();  // free what the parses handed out
    }
}

}  // namespace
}  // namespace records::test
