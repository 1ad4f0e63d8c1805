// DICOM import: hand-made element streams (tags acted on, cuts, lying lengths, nesting, short
// waveforms), a randomised mutation run over an exported file, and PTB s0010_re written by the
// record exporter, checked by dcmdump and imported back.
#include <WorkstationCases/ItCaseRecord.h>

#include <platform/Text.h>

#include <Wfdb.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace workstation;

namespace {

namespace fs = std::filesystem;

// The buffer holds 12 * 10000 = 120000 16-bit samples, lead after lead: sample k of lead j stands
// at j * kSamplesPerLead + k. A DICOM waveform is interleaved by frame instead, so the tests below
// index the two differently.
constexpr std::size_t kLeads = 12;
constexpr std::size_t kSamplesPerLead = 10000;

// An explicit-VR little-endian element stream after a 132-byte preamble.
class DicomStream {
public:
    // 128 zero bytes and the four letters make 132, so the first element starts at offset 132. The
    // mutation run relies on that number.
    DicomStream() : bytes_(128, '\0') { bytes_ += "DICM"; }

    // The length is the plain byte count and no padding is added. Callers that want DICOM's even
    // length write the trailing blank themselves, as in "M ".
    DicomStream& Element(uint16_t group, uint16_t element, const char* vr, std::string_view value)
    {
        return Header(group, element, vr, uint32_t(value.size())).Bytes(value);
    }
    // Tag, VR and a length field (16 or 32 bits by the VR) that may say anything.
    DicomStream& Header(uint16_t group, uint16_t element, const char* vr, uint32_t length)
    {
        U16(group).U16(element);
        bytes_.append(vr, 2);
        // A long VR takes two reserved zero bytes and a 32-bit length, 12 header bytes in all; a
        // short VR takes a 16-bit length, 8 in all. In the short form the cast drops the upper
        // half of a larger length.
        if (IsLong(vr))
            U16(0).U32(length);
        else
            U16(uint16_t(length));
        return *this;
    }
    // The length 0xFFFFFFFF means undefined: the content runs until a delimiter, so a well-formed
    // stream pairs Sequence with SequenceEnd and Item with ItemEnd. Items and delimiters carry no
    // VR, only a tag and a 32-bit length, and therefore bypass Header.
    DicomStream& Sequence(uint16_t group, uint16_t element) { return Header(group, element, "SQ", 0xFFFFFFFFu); }
    DicomStream& Item() { return U16(0xFFFE).U16(0xE000).U32(0xFFFFFFFFu); }
    DicomStream& ItemEnd() { return U16(0xFFFE).U16(0xE00D).U32(0); }
    DicomStream& SequenceEnd() { return U16(0xFFFE).U16(0xE0DD).U32(0); }
    DicomStream& Numeric(std::string_view value) { return Element(0x0040, 0xA30A, "DS", value); }
    // Frames of 12 interleaved samples: frame k, channel j holds Sample(j, k).
    DicomStream& Waveform(uint16_t group, uint16_t element, std::size_t frames, int offset)
    {
        // Each frame takes 12 * 2 = 24 bytes, so the full 10000 frames declare 240000.
        Header(group, element, "OW", uint32_t(frames * kLeads * 2));
        for (std::size_t k = 0; k < frames; ++k)
            for (std::size_t j = 0; j < kLeads; ++j)
                U16(uint16_t(Sample(j, k, offset)));
        return *this;
    }
    // Lead j covers j * 1000 - 500 to j * 1000 + 496 before the offset, so no two leads share a
    // value and a swapped channel shows. The sum is unsigned and wraps below zero; the cast brings
    // it back, so j = 0, k = 0 gives -500. The largest value used, 11503 with offset 7, fits 16
    // bits.
    static int16_t Sample(std::size_t j, std::size_t k, int offset) { return int16_t(j * 1000 + k % 997 - 500 + offset); }

    DicomStream& Bytes(std::string_view raw)
    {
        bytes_ += raw;
        return *this;
    }
    DicomStream& U16(uint16_t v)
    {
        bytes_ += char(v & 0xFF);
        bytes_ += char(v >> 8);
        return *this;
    }
    // Low half first, and U16 puts the low byte first, so the whole number is little-endian
    // whatever the host is.
    DicomStream& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    const std::string& Data() const { return bytes_; }

private:
    static bool IsLong(const char* vr)
    {
        for (const char* code : {"OB", "OW", "OF", "SQ", "UT", "UN"})
            if (std::strncmp(vr, code, 2) == 0)
                return true;
        return false;
    }
    std::string bytes_;
};

// Owns a fresh temporary folder for the life of one test and removes it with everything written
// into it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "dicomimport-XXXXXX").string();
        // mkdtemp replaces the six X in the string's own buffer, so the pattern becomes the real
        // path. A constructor cannot use the ASSERT macros, which return, hence ADD_FAILURE.
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }
    fs::path Write(const std::string& name, std::string_view bytes) const
    {
        const fs::path file = path_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the caller loads the path. Truncation lets rows reuse one name without keeping
        // the tail of a longer predecessor.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }

private:
    fs::path path_;
};

std::string DicomReadAll(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, so callers check the content or its
    // size.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <std::size_t N>
std::u16string Text(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

std::u16string Diagnosis(const CItCaseRecord& record)
{
    // DiagnosisLength is no measure of the text: the import is expected to report 512 for "Sinus
    // rhythm". The text has to be taken out of the buffer by its content.
    return platform::BufferText(record.Result.Diagnosis, record.Result.DiagnosisLength, kEcgDiagnosisCapacity);
}

// Every sample of the record's buffer, so that a buffer shorter than the record's geometry is
// caught by the address checker.
long long SampleSum(const CItCaseRecord& record)
{
    // 120000 samples of 32767 add up to about 3.9 billion, too much for a 32-bit sum.
    long long sum = 0;
    for (std::size_t i = 0; i < kLeads * kSamplesPerLead; ++i)
        sum += record.Wave.Samples[i];
    return sum;
}

// One record serves every load within a test, so a value left over from an earlier import would
// show in a later one. The folder is declared first and is destroyed after the record.
class DicomImport : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on the
    // signal library being loaded.
    void SetUp() override { ASSERT_NE(record.Codec, nullptr) << "libEcgSignal.so beside the test"; }
    int Load(const DicomStream& stream) { return record.LoadDicomFile(folder.Write("case.dcm", stream.Data())); }

    ScratchFolder folder;
    CItCaseRecord record;
};

// Each row builds its own stream, loads it into the shared record and checks the outcome. The
// order of the rows adds to the test: sex O must give 0 right after M gave 1.
TEST_F(DicomImport, TagsActedOn)
{
    struct Case {
        const char* what;
        std::function<void(DicomStream&)> build;
        std::function<void(const CItCaseRecord&)> check;
    };
    const Case cases[] = {
        {"twelve numeric values fill Rate to SV1 from the first eleven",
         [](DicomStream& s) {
             s.Sequence(0x0040, 0xB020);
             // The position of a value decides its field, not any label beside it. Outer blanks
             // are tolerated, and the twelfth value, 9.99, reaches no field but still counts, so
             // NumericCount is 12.
             for (const char* v : {"72", " 98 ", "160", " 88 ", "380", "402", "45", "-30", "60", "1.25", "0.75", "9.99"})
                 s.Item().Numeric(v).ItemEnd();
             s.SequenceEnd();
         },
         [](const CItCaseRecord& r) {
             const tagECGMeasurements& m = r.Result.Measurements;
             EXPECT_EQ(m.Rate, 72);
             EXPECT_EQ(m.PDuration, 98);
             EXPECT_EQ(m.PRInterval, 160);
             EXPECT_EQ(m.QRSDuration, 88);
             EXPECT_EQ(m.QTInterval, 380);
             EXPECT_EQ(m.QTcInterval, 402);
             EXPECT_EQ(m.PAxes, 45);
             EXPECT_EQ(m.QRSAxes, -30);
             EXPECT_EQ(m.TAxes, 60);
             EXPECT_FLOAT_EQ(m.RV5, 1.25f);
             EXPECT_FLOAT_EQ(m.SV1, 0.75f);
             EXPECT_EQ(r.NumericCount, 12u);
         }},
        {"numeric values and text before the annotation sequence are ignored",
         [](DicomStream& s) {
             s.Numeric("77").Element(0x0070, 0x0006, "ST", "early text ");
             s.Sequence(0x0040, 0xB020).Item().Numeric("64").ItemEnd().SequenceEnd();
             // After it they count wherever they stand.
             s.Numeric("99");
         },
         [](const CItCaseRecord& r) {
             // 64 takes the first place and 99 the second. Had 77 been counted, Rate would be 77
             // and 64 would have moved to PDuration.
             EXPECT_EQ(r.Result.Measurements.Rate, 64);
             EXPECT_EQ(r.Result.Measurements.PDuration, 99);
             // A null pointer, not an empty text: the row before this one leaves no diagnosis
             // behind either.
             EXPECT_EQ(r.Result.Diagnosis, nullptr);
         }},
        {"the annotation text becomes the diagnosis, the last one wins",
         [](DicomStream& s) {
             s.Sequence(0x0040, 0xB020);
             s.Item().Element(0x0070, 0x0006, "ST", "first").ItemEnd();
             s.Item().Element(0x0070, 0x0006, "ST", "Sinus rhythm ").ItemEnd();
             s.SequenceEnd();
         },
         [](const CItCaseRecord& r) {
             // The padding blank of the annotation text is dropped, and the earlier "first" is
             // gone rather than joined to it.
             EXPECT_EQ(Diagnosis(r), u"Sinus rhythm");
             EXPECT_EQ(r.Result.DiagnosisLength, 512);
         }},
        {"sex f gives 2, age 045Y gives 45, name and id as written",
         [](DicomStream& s) {
             // The blanks at the ends of these values only pad them to an even length, and the
             // expected texts come without them.
             s.Element(0x0010, 0x0010, "PN", "Zhang^Wei ").Element(0x0010, 0x0020, "LO", "MR-0042 ");
             s.Element(0x0010, 0x0040, "CS", "f ").Element(0x0010, 0x1010, "AS", "045Y");
         },
         [](const CItCaseRecord& r) {
             EXPECT_EQ(Text(r.Patient.FirstName), u"Zhang^Wei");
             EXPECT_EQ(Text(r.Check.MedicalRecordNo), u"MR-0042");
             EXPECT_EQ(r.Patient.Sex, 2);
             EXPECT_EQ(r.Patient.Age, 45u);
         }},
        {"sex M gives 1", [](DicomStream& s) { s.Element(0x0010, 0x0040, "CS", "M "); },
         [](const CItCaseRecord& r) { EXPECT_EQ(r.Patient.Sex, 1); }},
        {"sex O gives 0", [](DicomStream& s) { s.Element(0x0010, 0x0040, "CS", "O "); },
         [](const CItCaseRecord& r) { EXPECT_EQ(r.Patient.Sex, 0); }},
        {"UTF-8 texts when the file says so",
         [](DicomStream& s) { s.Element(0x0008, 0x0005, "CS", "ISO_IR 192").Element(0x0010, 0x0010, "PN", "张伟"); },
         [](const CItCaseRecord& r) { EXPECT_EQ(Text(r.Patient.FirstName), u"张伟"); }},
        {"of two OW waveforms the second wins",
         [](DicomStream& s) { s.Waveform(0x5400, 0x1010, kSamplesPerLead, 0).Waveform(0x5400, 0x1010, kSamplesPerLead, 7); },
         [](const CItCaseRecord& r) {
             // Frames 0, 1, 4321 and 9999 stand for the whole waveform. The second waveform
             // carries offset 7, so a sample kept from the first would be off by exactly 7.
             for (std::size_t j = 0; j < kLeads; ++j)
                 for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(4321), kSamplesPerLead - 1})
                     EXPECT_EQ(r.Wave.Samples[j * kSamplesPerLead + k], DicomStream::Sample(j, k, 7)) << j << "," << k;
         }},
        {"a private OW text is the diagnosis",
         [](DicomStream& s) { s.Header(0x1455, 0x1006, "OW", 6).Bytes("ST-T  "); },
         [](const CItCaseRecord& r) {
             // Both trailing blanks stay here, unlike in the annotation text. The VR is the same
             // OW as a waveform's, so the tag must decide what the bytes are.
             EXPECT_EQ(Diagnosis(r), u"ST-T  ");
             EXPECT_EQ(SampleSum(r), 0) << "the private text is no waveform";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DicomStream stream;
        c.build(stream);
        // A failed load stops the whole test, since the checks would otherwise look at a record in
        // an unknown state.
        ASSERT_EQ(Load(stream), kCaseOk);
        c.check(record);
        // Whatever the file says, the case has the fixed geometry.
        EXPECT_EQ(record.Header.RecordType, 1u);
        EXPECT_EQ(record.Wave.SampleRate, 1000);
        EXPECT_EQ(record.Wave.SampleCount, 10000);
        EXPECT_EQ(record.Check.State, 1u);
    }
}

TEST_F(DicomImport, HeaderTemplateCarriesAValidCheckValue)
{
    // The stream has no elements at all, so everything checked below comes from the importer
    // itself and not from the file.
    ASSERT_EQ(Load(DicomStream()), kCaseOk);
    uint8_t header[sizeof(SEcgRecordHeader)];
    std::memcpy(header, &record.Header, sizeof header);
    EXPECT_EQ(std::vector<uint8_t>(header, header + 4), (std::vector<uint8_t>{0, 0, 0, 4}));
    EXPECT_EQ(record.Header.RecordSize, 298304u);
    EXPECT_EQ(header[8], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 24), "MirelQJ");
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 40), "Velmora");
    // The check value is computed with its own four bytes, at offset 12, set to zero; they must be
    // cleared before the sum is taken again.
    std::memset(header + 12, 0, 4);
    // zlib inverts its result at the end. The second inversion undoes that, because the header
    // stores the value without the final step.
    const uint32_t crc = uint32_t(::crc32(0, header, sizeof header)) ^ 0xFFFFFFFFu;
    EXPECT_EQ(record.Header.Crc, crc);
    EXPECT_EQ(record.Wave.Resolution, 437u);
    EXPECT_EQ(record.Wave.LeadSet, 0);
    EXPECT_EQ(record.Wave.DeviceWord, 24);
    EXPECT_EQ(SampleSum(record), 0) << "a file without a waveform gives a silent case";
}

TEST_F(DicomImport, ValuesAreCutToTheirFields)
{
    DicomStream stream;
    stream.Element(0x0010, 0x0020, "LO", std::string(1000, 'x'));  // over the 404-byte value field
    stream.Element(0x0010, 0x0010, "PN", std::string(300, 'n'));   // over the 32-character field
    stream.Sequence(0x0040, 0xB020).Item().Element(0x0070, 0x0006, "UT", std::string(5000, 'd')).ItemEnd().SequenceEnd();
    stream.Header(0x1455, 0x1006, "OW", 2000).Bytes(std::string(2000, 'p'));
    stream.Element(0x0010, 0x0040, "CS", "F");  // read after every cut value: each was passed whole
    ASSERT_EQ(Load(stream), kCaseOk);
    // 31 characters remain of 1000, one short of the 32-character field, which leaves room for the
    // terminator.
    EXPECT_EQ(Text(record.Check.MedicalRecordNo), std::u16string(31, u'x'));
    EXPECT_EQ(Text(record.Patient.FirstName), std::u16string(31, u'n'));
    // The private text comes later in the stream and replaces the 5000 letters d. Of its 2000
    // letters 511 remain, again one less than the 512 of the buffer.
    EXPECT_EQ(Diagnosis(record), std::u16string(511, u'p'));
    EXPECT_EQ(record.Patient.Sex, 2);
}

TEST_F(DicomImport, ShortWaveformIsPaddedWithZeros)
{
    DicomStream stream;
    // Waveform declares 3 * 24 = 72 bytes, so the three extra bytes stand outside the element and
    // are too few for another four-byte tag.
    stream.Waveform(0x5400, 0x1010, 3, 0).Bytes("\x11\x22\x33");  // and a torn frame after the third
    ASSERT_EQ(Load(stream), kCaseOk);
    for (std::size_t j = 0; j < kLeads; ++j) {
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(record.Wave.Samples[j * kSamplesPerLead + k], DicomStream::Sample(j, k, 0));
        // ASSERT stops at the first wrong sample; EXPECT could report up to 12 * 9997 = 119964 of
        // them.
        for (std::size_t k = 3; k < kSamplesPerLead; ++k)
            ASSERT_EQ(record.Wave.Samples[j * kSamplesPerLead + k], 0) << j << "," << k;
    }
}

// Damage inside a file is no failure of the import: the result is kCaseOk with whatever was read
// before the damage. A file that cannot be found is reported as kCaseFailed.
TEST_F(DicomImport, BadStreamsEndCleanly)
{
    struct Case {
        const char* what;
        std::function<void(DicomStream&)> build;
    };
    const Case cases[] = {
        {"OW length beyond the file", [](DicomStream& s) { s.Header(0x5400, 0x1010, "OW", 0xFFFFFFF0u).Bytes("abcdefgh"); }},
        {"text length beyond the file", [](DicomStream& s) { s.Header(0x0010, 0x0010, "PN", 0xFFFF).Bytes("abc"); }},
        {"private text length beyond the file", [](DicomStream& s) { s.Header(0x1455, 0x1006, "OW", 0x7FFFFFFF).Bytes("x"); }},
        {"defined-length sequence beyond the file",
         [](DicomStream& s) { s.Header(0x0040, 0xB020, "SQ", 0x10000).Bytes("\xFE\xFF\x00\xE0"); }},
        {"header cut in the length", [](DicomStream& s) { s.U16(0x0010).U16(0x0010).Bytes("PN").Bytes("\x05"); }},
        {"header cut in a long length", [](DicomStream& s) { s.U16(0x5400).U16(0x1010).Bytes("OW").U16(0).U16(0x40); }},
        {"item cut in its length", [](DicomStream& s) { s.U16(0xFFFE).U16(0xE000).U16(1); }},
        {"sequences nested without end",
         [](DicomStream& s) {
             // 100000 levels of 20 bytes each make about two million bytes. An import whose call
             // depth followed the nesting would run out of stack here.
             for (int i = 0; i < 100000; ++i)
                 s.Sequence(0x0040, 0xB020).Item();
         }},
        {"annotation numbers in deep nesting",
         [](DicomStream& s) {
             // Forty values are far more than the eleven measurement fields, so storing them has
             // to stop at the last field.
             for (int i = 0; i < 40; ++i)
                 s.Sequence(0x0040, 0xB020).Item().Numeric("70");
         }},
        {"a lone delimiter ends the walk", [](DicomStream& s) { s.SequenceEnd().Element(0x0010, 0x0040, "CS", "F"); }},
        {"an empty file after the preamble", [](DicomStream&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DicomStream stream;
        c.build(stream);
        EXPECT_EQ(Load(stream), kCaseOk);
        // The sum is thrown away; reading all 120000 samples is the check.
        SampleSum(record);
        // Zero also proves the delimiter row: its sex F stands after the stray delimiter and must
        // not be reached.
        EXPECT_EQ(record.Patient.Sex, 0);
    }
    // A file shorter than its preamble, and one that does not exist.
    EXPECT_EQ(record.LoadDicomFile(folder.Write("short.dcm", "DICM")), kCaseOk);
    EXPECT_EQ(record.LoadDicomFile(folder.Path() / "missing.dcm"), kCaseFailed);
}

// Cuts one stream after every possible byte count, from the empty file to the whole. The stream
// mixes short and long headers, undefined-length sequences, a private text and a nested waveform,
// so the cuts fall inside each of these.
TEST_F(DicomImport, EveryTruncationEndsCleanly)
{
    DicomStream stream;
    stream.Element(0x0008, 0x0005, "CS", "ISO_IR 192").Element(0x0010, 0x0010, "PN", "Li^Na ");
    stream.Sequence(0x0040, 0xB020).Item().Element(0x0070, 0x0006, "ST", "Normal ECG").ItemEnd();
    stream.Item().Numeric("81").ItemEnd().SequenceEnd();
    stream.Header(0x1455, 0x1006, "OW", 4).Bytes("abcd");
    stream.Sequence(0x5400, 0x0100).Item().Waveform(0x5400, 0x1010, 20, 0).ItemEnd().SequenceEnd();
    const std::string& whole = stream.Data();
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        ASSERT_EQ(record.LoadDicomFile(folder.Write("cut.dcm", std::string_view(whole).substr(0, n))), kCaseOk) << n;
        SampleSum(record);
    }
    // The last round, with n equal to the size, loaded the uncut stream, so the record now holds
    // its full content. The private "abcd" has replaced "Normal ECG".
    EXPECT_EQ(record.Result.Measurements.Rate, 81);
    EXPECT_EQ(Diagnosis(record), u"abcd");
}

// ---- the record exporter's files ----

// PTB s0010_re, its twelve standard leads for 10 s at 1000 Hz, as a case.
void MakePtbCase(CItCaseRecord& record)
{
    // The ASSERT macros below return from this helper alone, so the caller has to ask
    // HasFatalFailure before it uses the record.
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0,
                                  kSamplesPerLead))
        << error;
    ASSERT_GE(signals.size(), kLeads);
    ASSERT_EQ(header.frequency, 1000.0);
    record.FreeBuffers();
    record.Reset();
    record.Header.RecordType = EcgRecordType_Ecg;
    // The record has one resolution for all leads, so the gain of the first signal stands for the
    // twelve; the cast drops any fraction.
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = 1000;
    record.Wave.SampleCount = int32_t(kSamplesPerLead);
    record.Wave.Samples = AllocRecordSamples(kLeads * kSamplesPerLead);
    // The 32-bit samples are limited to the 16-bit range rather than wrapped: 40000 becomes 32767,
    // where a bare cast would give -25536.
    for (std::size_t lead = 0; lead < kLeads; ++lead)
        for (std::size_t i = 0; i < kSamplesPerLead; ++i)
            record.Wave.Samples[lead * kSamplesPerLead + i] = int16_t(std::clamp(signals[lead][i], -32768, 32767));
    const std::u16string first = u"Wei", last = u"Zhang";
    // std::copy writes no terminator, so the name fields must already hold zeros at this point.
    std::copy(first.begin(), first.end(), record.Patient.FirstName);
    std::copy(last.begin(), last.end(), record.Patient.LastName);
    record.Patient.Sex = 2;
    // 45 * 366 = 16470 on this side; the exported file is expected to show it as 045Y.
    record.Patient.Age = 45 * 366;
    record.Result.Measurements.Rate = 71;
    record.Result.Measurements.QRSDuration = 92;
    // 1.5 and 0.75 are exact in binary and short in decimal, so the trip through decimal text
    // loses nothing.
    record.Result.Measurements.RV5 = 1.5f;
    record.Result.Measurements.SV1 = 0.75f;
}

// Returns an empty path when the case could not be built or the exporter is not loaded; callers
// test for that first. It uses EXPECT because ASSERT does not compile in a function that returns a
// value.
fs::path ExportPtb(const ScratchFolder& folder, CItCaseRecord& record)
{
    MakePtbCase(record);
    if (::testing::Test::HasFatalFailure())
        return {};
    const fs::path file = folder.Path() / "s0010.dcm";
    EXPECT_NE(record.Exporter, nullptr) << "libEcgRecord.so beside the test";
    if (record.Exporter == nullptr)
        return {};
    EXPECT_EQ(record.Exporter->SaveDicomFile(file.u16string().c_str(), 12, 0, &record.Header, &record.Check,
                                             &record.Patient, &record.Wave, &record.Result),
              0);
    return file;
}

std::string Dump(const fs::path& file, int* status)
{
    // Error output is merged into the text so that a failing assertion can show it, and +L makes
    // dcmdump print long values in full. If the command cannot be started, the caller's initial
    // status of -1 stays and fails its check.
    const std::string command = "dcmdump +L '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
        *status = ::pclose(pipe);
    }
    return out;
}

std::string DumpedValue(const std::string& dump, const std::string& tag)
{
    std::smatch match;
    // Takes the text between the brackets of the first line with that tag: "(0010,0040) CS [F]"
    // gives "F". The fallback "<missing>" equals none of the expected values.
    const std::regex line("\\(" + tag + "\\) [A-Z][A-Z] \\[([^\\]]*)\\]");
    return std::regex_search(dump, match, line) ? match[1].str() : std::string("<missing>");
}

TEST_F(DicomImport, ExportedPtbRecordComesBack)
{
    const fs::path file = ExportPtb(folder, record);
    ASSERT_FALSE(file.empty());
    // ExportPtb still returns the path when the exporter reports an error, so the failure flag is
    // checked besides the path.
    ASSERT_FALSE(HasFailure());
    int status = -1;
    const std::string dump = Dump(file, &status);
    ASSERT_EQ(status, 0) << dump;

    // The waveform as the file holds it: the one OW element (5400,1010), found by its bytes.
    const std::string bytes = DicomReadAll(file);
    // The explicit size 8 is needed because the literal contains zero bytes. The eight bytes are
    // the little-endian tag, the VR and the two reserved bytes; the length follows at +8 and the
    // samples at +12.
    const std::string marker("\x00\x54\x10\x10OW\x00\x00", 8);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 8, 4);
    ASSERT_EQ(length, kLeads * kSamplesPerLead * 2);
    // Without this bound the comparison below could read past the end of the file's bytes.
    ASSERT_LE(at + 12 + length, bytes.size());
    const char* wave = bytes.data() + at + 12;

    CItCaseRecord imported;
    ASSERT_EQ(imported.LoadDicomFile(file), kCaseOk);
    std::size_t differences = 0;
    for (std::size_t j = 0; j < kLeads; ++j)
        for (std::size_t k = 0; k < kSamplesPerLead; ++k) {
            int16_t sample;
            // The samples may start at an odd address, so they are copied out instead of read
            // through an int16_t pointer. For lead 2, sample 1 the file index is 1 * 12 + 2 = 14,
            // while the record index is 20001.
            std::memcpy(&sample, wave + (k * kLeads + j) * 2, 2);
            differences += imported.Wave.Samples[j * kSamplesPerLead + k] != sample;
        }
    EXPECT_EQ(differences, 0u);
    EXPECT_NE(SampleSum(imported), 0);

    // dcmdump serves as an independent reader: the import has to agree with it, not just with the
    // exporter.
    EXPECT_EQ(platform::Utf16ToUtf8(Text(imported.Patient.FirstName)), DumpedValue(dump, "0010,0010"));
    EXPECT_EQ(DumpedValue(dump, "0010,0040"), "F");
    EXPECT_EQ(imported.Patient.Sex, 2);
    EXPECT_EQ(DumpedValue(dump, "0010,1010"), "045Y");
    EXPECT_EQ(imported.Patient.Age, 45u);
    EXPECT_EQ(imported.Result.Measurements.Rate, 71);
    EXPECT_EQ(imported.Result.Measurements.QRSDuration, 92);
    EXPECT_FLOAT_EQ(imported.Result.Measurements.RV5, 1.5f);
    EXPECT_FLOAT_EQ(imported.Result.Measurements.SV1, 0.75f);

    // The header template is one the stored-record rule accepts: the case saves and parses back.
    const fs::path stored = folder.Path() / "back.ECG";
    ASSERT_EQ(imported.SaveFile(stored), kCaseOk);
    CItCaseRecord reread;
    ASSERT_EQ(reread.LoadFile(stored), kCaseOk);
    EXPECT_TRUE(std::equal(imported.Wave.Samples, imported.Wave.Samples + kLeads * kSamplesPerLead,
                           reread.Wave.Samples));
}

TEST_F(DicomImport, MutatedExportsEndCleanly)
{
    const fs::path file = ExportPtb(folder, record);
    ASSERT_FALSE(file.empty());
    const std::string original = DicomReadAll(file);
    // The waveform alone takes 240000 bytes, so a smaller file would mean the export lacks it.
    ASSERT_GT(original.size(), 200000u);
    // The fixed seed makes the edits repeatable, so the run number printed on failure identifies
    // the same damaged bytes again.
    std::mt19937 random(20240305);
    for (int run = 0; run < 300; ++run) {
        std::string bytes = original;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position lies between 132 and size - 5, so the preamble stays whole and a
            // four-byte replacement ends inside the string.
            const std::size_t at = 132 + random() % (bytes.size() - 136);
            switch (random() % 4) {
            case 0: bytes[at] = char(random()); break;
            case 1: bytes.replace(at, 4, "\xFF\xFF\xFF\x7F", 4); break;        // a huge length
            case 2: bytes.replace(at, 4, "\xFE\xFF\xDD\xE0", 4); break;        // a stray delimiter
            default: bytes.resize(std::max<std::size_t>(132, at)); break;     // cut short
            }
            // Another round needs more than 136 bytes: at exactly 136 the remainder above would
            // divide by zero, and below that the unsigned difference would wrap.
            if (bytes.size() <= 140)
                break;
        }
        ASSERT_EQ(record.LoadDicomFile(folder.Write("mutated.dcm", bytes)), kCaseOk) << run;
        SampleSum(record);
        // Called for its reads alone, so that a wrong length or pointer for the text comes to
        // light.
        Diagnosis(record);
    }
}

}  // namespace
