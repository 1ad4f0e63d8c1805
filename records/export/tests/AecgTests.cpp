// Annotated-ECG XML: the writer's output against the HL7 schema, the reader on files of other
// writers, and the round trip.
#include "AecgReader.h"
#include "ExportFixture.h"

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

using namespace exporttest;

namespace {

const std::string kSchema = std::string(QUENTA_SHARED_DATA) + "/aecg/schema/schema/PORT_MT020001.xsd";

// Saves through the library's SaveXmlFile and returns the path for validating or reading. The
// check on the result is non-fatal, so the caller gets the path after a failed save too.
// StartTimeBorrowsAcrossMonthsAndYears saves twice under the default name and relies on the second
// save replacing the first.
std::filesystem::path WriteXml(const TempFolder& folder, Examination& exam, int language = 0,
                               const char* name = "ecg.xml")
{
    EcgRecordLibrary lib;
    EXPECT_TRUE(lib.record);
    const auto file = folder / name;
    EXPECT_EQ(lib.record->SaveXmlFile(file.u16string().c_str(), exam.leads, language, &exam.header, &exam.check,
                                      &exam.patient, &exam.wave, &exam.result),
              0);
    return file;
}

// xmllint reports "validates" on stderr, which RunTool merges into the output, so the exit code
// and the message can both be checked. Call it only after HaveTool("xmllint"); otherwise the
// shell's own failure code fails the test.
void ExpectValid(const std::filesystem::path& file)
{
    std::string out;
    EXPECT_EQ(RunTool("xmllint --noout --schema " + Quote(kSchema) + " " + Quote(file), out), 0) << out;
    EXPECT_NE(out.find("validates"), std::string::npos) << out;
}

// Receives one read and owns the buffers the reader hands out, which are released with free. The
// zeroed members matter: after a refused read the pointers are still null, and free accepts null.
// Use a new object for each read and don't copy it, since two copies would free the same buffers.
struct ReadBack {
    SEcgRecordHeader header{};
    tagECGCheckList check{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    tagECGResult result{};
    ~ReadBack()
    {
        std::free(wave.Samples);
        std::free(wave.Templates);
        std::free(result.Diagnosis);
        std::free(result.Feature);
    }
};

}  // namespace

TEST(AecgExport, WrittenFilesValidateAgainstTheSchema)
{
    // The skip leaves the whole test, including the text checks further down that need no tool.
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint missing";
    TempFolder folder;
    Examination twelve;
    ExpectValid(WriteXml(folder, twelve, 0, "twelve.xml"));

    Examination eighteen(18);
    // The names must be set before the save with language 1, whose output is expected in GB2312
    // below.
    platform::Utf8ToField("张", eighteen.patient.LastName, 32);
    platform::Utf8ToField("三", eighteen.patient.FirstName, 32);
    const auto file18 = WriteXml(folder, eighteen, 1, "eighteen.xml");
    ExpectValid(file18);
    const std::string text = ReadFile(file18);
    for (const char* lead : {"MDC_ECG_LEAD_V7", "MDC_ECG_LEAD_V8", "MDC_ECG_LEAD_V9", "MDC_ECG_LEAD_V3R",
                             "MDC_ECG_LEAD_V4R", "MDC_ECG_LEAD_V5R"})
        EXPECT_NE(text.find(lead), std::string::npos) << lead;
    EXPECT_NE(text.find("encoding=\"GB2312\""), std::string::npos);
    // ReadFile returns raw bytes, so the expected name has to be converted to the legacy encoding
    // first; the UTF-8 literal would not match.
    EXPECT_NE(text.find("<family>" + platform::Utf8ToLegacy("张") + "</family>"), std::string::npos);
    ReadBack back;
    // ReadAecgXml takes the result before the wave settings, while SaveXmlFile and LoadXmlFile
    // take the wave settings first.
    ASSERT_EQ(ecgrecord::ReadAecgXml(file18, &back.header, &back.check, &back.patient, &back.result, &back.wave), 0);
    EXPECT_EQ(platform::FieldToUtf8(back.patient.LastName, 32), "张");
    EXPECT_EQ(back.wave.SampleCount, eighteen.wave.SampleCount);  // twelve leads come back

    // No measurements, no diagnosis, no birth date, unknown filters: still valid.
    Examination bare;
    // Rate 0 alone marks the measurements as absent. RV5 and SV1 keep 1.5 and 0.75 in the record,
    // yet the bare file is expected to carry 9999.00 mV beside 9999 bpm.
    bare.result.Measurements.Rate = 0;
    // A hex escape runs on through every following hex digit. It ends after 01 here because "o" is
    // not one; a letter from a to f in that place would become part of the character.
    bare.diagnosis = u"Line\x01one\r\nSum\x02";  // control characters XML cannot carry
    // Assigning a new text may move the string's buffer, so pointer and length are both set again
    // after the assignment.
    bare.result.Diagnosis = bare.diagnosis.data();
    bare.result.DiagnosisLength = int32_t(bare.diagnosis.size());
    platform::Utf8ToField("Ann\x03", bare.patient.FirstName, 32);
    const auto fileControl = WriteXml(folder, bare, 0, "control.xml");
    ExpectValid(fileControl);
    // Only the length is cleared and the pointer still leads to the old text, so this also checks
    // that the length decides whether there is an interpretation. The summary code must then be
    // absent from the file.
    bare.result.DiagnosisLength = 0;
    bare.patient.Birthdate = 0;
    bare.wave.LowPass = 9;
    const auto fileBare = WriteXml(folder, bare, 0, "bare.xml");
    ExpectValid(fileBare);
    const std::string bareText = ReadFile(fileBare);
    EXPECT_NE(bareText.find("value=\"9999\" unit=\"bpm\""), std::string::npos);
    EXPECT_NE(bareText.find("value=\"9999.00\" unit=\"mV\""), std::string::npos);
    EXPECT_EQ(bareText.find("MDC_ECG_INTERPRETATION_SUMMARY"), std::string::npos);
}

TEST(AecgExport, DocumentCarriesTheRecord)
{
    TempFolder folder;
    Examination exam;
    exam.diagnosis = u"Sinus rhythm\r\nLeft axis\r\nNormal ECG";
    exam.result.Diagnosis = exam.diagnosis.data();
    exam.result.DiagnosisLength = int32_t(exam.diagnosis.size());
    const std::string text = ReadFile(WriteXml(folder, exam));
    // Several values are derived. The recording ends at CollectTime, 00:00:05 on 1 March 2024, and
    // lasts 5000 / 500 = 10 s, so it starts at 23:59:55 on 29 February. The sample step is 1 / 500
    // = 0.002 s, the scale 1000 / 400 = 2.5 uV, and 2.25 mV is RV5 + SV1 = 1.5 + 0.75. The three
    // diagnosis lines must come out as three separate values, without their line ends.
    for (const char* expected :
         {"<low value=\"20240229235955\"", "<high value=\"20240301000005\"", "<family>Schmidt</family>",
          "<given>Anna</given>", "extension=\"MR-4711\"", "<birthTime value=\"19780923\"", "code=\"F\"",
          "value=\"0.002\" unit=\"s\"", "<scale value=\"2.500\" unit=\"uV\"", "value=\"150\" unit=\"Hz\"",
          "value=\"0.35\" unit=\"Hz\"", "value=\"50\" unit=\"Hz\"", "value=\"72\" unit=\"bpm\"",
          "value=\"416\" unit=\"ms\"", "code=\"Velmora_RV5\"", "value=\"1.50\" unit=\"mV\"",
          "value=\"2.25\" unit=\"mV\"", "value=\"10\" unit=\"mm/mV\"", "<value xsi:type=\"ST\">Sinus rhythm</value>",
          "<value xsi:type=\"ST\">Left axis</value>", "<value xsi:type=\"ST\">Normal ECG</value>",
          "<name>Chase</name>", "<manufacturerModelName>RX-12</manufacturerModelName>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Every id is new.
    std::vector<std::string> ids;
    // The searched text is 7 characters long, so the id starts at at + 7; 36 is the length of a
    // UUID in text form. The ++at steps past the match just found, without which the loop would
    // find it again forever.
    for (std::size_t at = 0; (at = text.find(" root=\"", at)) != std::string::npos; ++at)
        ids.push_back(text.substr(at + 7, 36));
    EXPECT_EQ(ids.size(), 9u);
    std::sort(ids.begin(), ids.end());
    // unique only compares neighbours, hence the sort before it. It returns the end when nothing
    // was repeated.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST(AecgExport, StartTimeBorrowsAcrossMonthsAndYears)
{
    TempFolder folder;
    Examination exam;
    // Dates are packed as year, month and day in the upper 32 bits of CollectTime, and the time of
    // day in the lower 32 bits, where 5 means 00:00:05. Going back ten seconds from 1 March 2023
    // must give 28 February, as that is no leap year, and from 1 January 2024 the last day of
    // 2023.
    const struct {
        uint32_t date;
        const char* start;
    } cases[] = {{2023u << 16 | 3 << 8 | 1, "20230228235955"}, {2024u << 16 | 1 << 8 | 1, "20231231235955"}};
    for (const auto& c : cases) {
        exam.check.CollectTime = uint64_t(c.date) << 32 | 5;
        const std::string text = ReadFile(WriteXml(folder, exam));
        EXPECT_NE(text.find(std::string("<low value=\"") + c.start), std::string::npos) << c.start;
    }
}

// Writes and reads through the library object, so both directions of its interface are covered.
// Fields are compared with the fixture where the file carries them exactly, and with literals
// where the reader derives them.
TEST(AecgExport, RoundTripGivesBackTheRecord)
{
    TempFolder folder;
    Examination exam;
    const auto file = WriteXml(folder, exam);
    EcgRecordLibrary lib;
    ReadBack back;
    ASSERT_EQ(lib.record->LoadXmlFile(file.u16string().c_str(), &back.header, &back.check, &back.patient, &back.wave,
                                      &back.result),
              0);
    EXPECT_EQ(back.header.RecordType, uint32_t(EcgRecordType_Ecg));
    EXPECT_STREQ(back.header.Maker, "Velmora");
    EXPECT_EQ(back.check.CollectTime, exam.check.CollectTime);
    EXPECT_EQ(platform::FieldToUtf8(back.check.MedicalRecordNo, 32), "MR-4711");
    EXPECT_EQ(platform::FieldToUtf8(back.check.CollectDoctor, 32), "Chase");
    EXPECT_EQ(platform::FieldToUtf8(back.patient.FirstName, 32), "Anna");
    EXPECT_EQ(platform::FieldToUtf8(back.patient.LastName, 32), "Schmidt");
    EXPECT_EQ(back.patient.Birthdate, exam.patient.Birthdate);
    const tagECGMeasurements& m = back.result.Measurements;
    const tagECGMeasurements& e = exam.result.Measurements;
    EXPECT_EQ(m.Rate, e.Rate);
    EXPECT_EQ(m.PRInterval, e.PRInterval);
    EXPECT_EQ(m.RRInterval, e.RRInterval);
    EXPECT_EQ(m.PDuration, e.PDuration);
    EXPECT_EQ(m.QRSDuration, e.QRSDuration);
    EXPECT_EQ(m.QTInterval, e.QTInterval);
    EXPECT_EQ(m.QTcInterval, e.QTcInterval);
    EXPECT_EQ(m.PAxes, e.PAxes);
    EXPECT_EQ(m.QRSAxes, e.QRSAxes);
    EXPECT_EQ(m.TAxes, e.TAxes);
    // RV5 is written with two decimals, as "1.50". The fixture's 1.5 and 0.75 need no more than
    // that; a value with more decimals would not come back equal.
    EXPECT_FLOAT_EQ(m.RV5, e.RV5);
    EXPECT_FLOAT_EQ(m.SV1, e.SV1);
    EXPECT_EQ(back.wave.SampleRate, 500);
    // Comes back from the written scale: 1000 / 2.5 uV = 400 units per mV.
    EXPECT_EQ(back.wave.Resolution, 400u);
    EXPECT_EQ(back.wave.LeadSet, 0);
    // These have to be fatal checks. The comparison below reads 12 x 5000 values from the returned
    // buffer, so a null pointer or a smaller count would make it read outside the buffer.
    ASSERT_EQ(back.wave.SampleCount, exam.wave.SampleCount);
    ASSERT_TRUE(back.wave.Samples);
    EXPECT_TRUE(std::equal(exam.samples.begin(), exam.samples.end(), back.wave.Samples));
    ASSERT_EQ(back.wave.TemplateCount, exam.wave.TemplateCount);
    EXPECT_TRUE(std::equal(exam.beats.begin(), exam.beats.end(), back.wave.Templates));
    ASSERT_TRUE(back.result.Diagnosis);
    // The text is built from pointer and length, so the test does not depend on a terminator after
    // it.
    EXPECT_EQ(std::u16string(back.result.Diagnosis, back.result.DiagnosisLength), exam.diagnosis);
    ASSERT_TRUE(back.result.Feature);
    // The fixture never sets Feature. The expected text equals the last line of the diagnosis.
    EXPECT_EQ(std::u16string(back.result.Feature, back.result.FeatureLength), u"Normal ECG");
}

TEST(AecgImport, ReadsFilesOfOtherWriters)
{
    const std::string data = std::string(QUENTA_SHARED_DATA) + "/aecg/";
    const struct {
        const char* file;
        bool hasLeadII;
    } files[] = {{"fda_minimum_aecg.xml", true}, {"ecgkit_example.xml", true}, {"fda_subject1_0.xml", true},
                 {"schema/example/Example aECG.xml", true}};
    // The ReadBack lives inside the loop, so each file starts from zeroed records and its buffers
    // are freed before the next read.
    for (const auto& f : files) {
        ReadBack back;
        ASSERT_EQ(ecgrecord::ReadAecgXml(data + f.file, &back.header, &back.check, &back.patient, &back.result,
                                         &back.wave),
                  0)
            << f.file;
        EXPECT_GT(back.wave.SampleCount, 0) << f.file;
        ASSERT_TRUE(back.wave.Samples) << f.file;
        EXPECT_NE(back.check.CollectTime, 0u) << f.file;
    }
    ReadBack minimum;
    ASSERT_EQ(ecgrecord::ReadAecgXml(data + "fda_minimum_aecg.xml", &minimum.header, &minimum.check, &minimum.patient,
                                     &minimum.result, &minimum.wave),
              0);
    // Only lead II is in the file: its samples are in the lead II slot, the other leads are 0.
    ASSERT_EQ(minimum.wave.SampleCount, 13);
    EXPECT_EQ(minimum.wave.Samples[0], 0);
    EXPECT_EQ(minimum.wave.Samples[13], -2);
    EXPECT_EQ(minimum.wave.Samples[13 + 12], -9);
    EXPECT_EQ(platform::FieldToUtf8(minimum.check.MedicalRecordNo, 32), "SBJ-123");
    // 22 November 2002, 09:10:00, in the packed form of date above and time below.
    EXPECT_EQ(minimum.check.CollectTime, uint64_t(2002u << 16 | 11 << 8 | 22) << 32 | (9u << 16 | 10 << 8 | 0));
}

TEST(AecgImport, BadFilesChangeNothing)
{
    TempFolder folder;
    const struct {
        const char* name;
        const char* text;
    } files[] = {{"empty.xml", ""},
                 {"broken.xml", "<AnnotatedECG><id root=\"1\"></AnnotatedECG"},
                 {"text.xml", "just text"}};
    for (const auto& f : files) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the reader opens the file.
        std::ofstream(folder / f.name) << f.text;
        ReadBack back;
        // A value no read would produce by clearing the record; finding 42 afterwards shows that
        // the refused read left the field alone.
        back.check.CollectTime = 42;
        EXPECT_EQ(ecgrecord::ReadAecgXml(folder / f.name, &back.header, &back.check, &back.patient, &back.result,
                                         &back.wave),
                  -1)
            << f.name;
        EXPECT_EQ(back.check.CollectTime, 42u);
    }
    EcgRecordLibrary lib;
    ReadBack back;
    // The same rule through the library's entry point, for a path that does not exist: the result
    // is -1 and the header keeps its zero.
    EXPECT_EQ(lib.record->LoadXmlFile((folder / "missing.xml").u16string().c_str(), &back.header, &back.check,
                                      &back.patient, &back.wave, &back.result),
              -1);
    EXPECT_EQ(back.header.RecordType, 0u);

    // Long texts are cut to their fields, odd timestamps keep the old value, junk digits read as 0.
    std::ofstream(folder / "odd.xml")
        << "<AnnotatedECG><effectiveTime><low value=\"20x\"/></effectiveTime><componentOf><trialSubject><id extension=\""
        << std::string(500, 'A') << "\"/><name><family>" << std::string(300, 'B')
        << "</family></name></trialSubject></componentOf><component><series><author><name>"
        << std::string(100, 'C') << "</name></author><component><code code=\"MDC_ECG_LEAD_I\"/><value><digits>1 x 99999 -3"
        << "</digits></value></component></series></component></AnnotatedECG>";
    ReadBack odd;
    odd.check.CollectTime = 42;
    ASSERT_EQ(ecgrecord::ReadAecgXml(folder / "odd.xml", &odd.header, &odd.check, &odd.patient, &odd.result, &odd.wave),
              0);
    EXPECT_EQ(odd.check.CollectTime, 42u);
    // A field of 32 units keeps one for the terminator, so 31 of the 500 characters remain.
    EXPECT_EQ(platform::FieldToUtf8(odd.check.MedicalRecordNo, 32), std::string(31, 'A'));
    EXPECT_EQ(platform::FieldToUtf8(odd.patient.LastName, 32), std::string(31, 'B'));
    // Maker holds 16 bytes: 15 characters of the 100 and the closing zero.
    EXPECT_EQ(std::string(odd.header.Maker, 15), std::string(15, 'C'));
    EXPECT_EQ(odd.header.Maker[15], 0);
    // Four tokens give four samples, so a bad one does not shift those after it: "x" becomes 0 and
    // 99999 is held at the 16-bit maximum.
    ASSERT_EQ(odd.wave.SampleCount, 4);
    EXPECT_EQ(odd.wave.Samples[0], 1);
    EXPECT_EQ(odd.wave.Samples[1], 0);
    EXPECT_EQ(odd.wave.Samples[2], 32767);
    EXPECT_EQ(odd.wave.Samples[3], -3);
}

TEST(AecgImport, CutAndDamagedFilesAreReadSafely)
{
    TempFolder folder;
    const std::string good = ReadFile(std::string(QUENTA_SHARED_DATA) + "/aecg/fda_minimum_aecg.xml");
    ASSERT_FALSE(good.empty());
    // The fixed seed makes every run damage the file in the same way, so a failing round can be
    // repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        // The + 1 lets the cut length run from 0, an empty file, up to the whole document. Up to
        // three bytes are then overwritten; the empty case must be left out, as there is no
        // position to draw from.
        std::string s = good.substr(0, random() % (good.size() + 1));
        for (int k = 0; k < 3 && !s.empty(); ++k)
            s[random() % s.size()] = char(random());
        std::ofstream(folder / "damaged.xml", std::ios::binary) << s;
        ReadBack back;
        const int32_t result =
            ecgrecord::ReadAecgXml(folder / "damaged.xml", &back.header, &back.check, &back.patient, &back.result, &back.wave);
        // Either outcome is accepted, as a damaged file may still be readable. What must hold is
        // that the result is one of the two known codes and that returned samples come with a
        // positive count.
        EXPECT_TRUE(result == 0 || result == -1);
        if (result == 0 && back.wave.Samples)
            EXPECT_GT(back.wave.SampleCount, 0);
    }
}

TEST(AecgImport, FileBeyondTheSizeLimitIsRefusedUnread)
{
    // A real document followed by (sparse) zero bytes reads while the file is small enough; one
    // byte beyond the limit it is refused before reading and the records stay as they were.
    TempFolder folder;
    const std::string good = ReadFile(std::string(QUENTA_SHARED_DATA) + "/aecg/fda_minimum_aecg.xml");
    ASSERT_FALSE(good.empty());
    const auto file = folder / "padded.xml";
    struct Case {
        uint64_t size;
        int32_t result;
    };
    // 8 GiB is 2 to the power of 33, which becomes 0 when cut to 32 bits, so this case also
    // catches a size check done in too narrow a type. The ull suffix keeps the product itself in
    // 64 bits.
    for (const Case c : {Case{good.size() + 4096, 0}, Case{ecgrecord::kAecgMaxFileBytes + 1, -1},
                         Case{8ull * 1024 * 1024 * 1024, -1}}) {
        SCOPED_TRACE(c.size);
        // Each round starts from the bare document, and the stream must be closed before
        // resize_file extends it with zeros.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
        std::filesystem::resize_file(file, c.size);
        ReadBack back;
        back.check.CollectTime = 42;
        EXPECT_EQ(ecgrecord::ReadAecgXml(file, &back.header, &back.check, &back.patient, &back.result, &back.wave),
                  c.result);
        // Samples must be there exactly when the read succeeded, so both directions are checked at
        // once.
        EXPECT_EQ(back.wave.Samples != nullptr, c.result == 0);
        if (c.result != 0) {
            EXPECT_EQ(back.check.CollectTime, 42u);
            EXPECT_EQ(back.wave.SampleCount, 0);
        }
    }
}
