// DICOM 12-lead waveform export: outside checks (dciodvfy, dcmdump), values and failure paths.
#include "DicomWriter.h"
#include "ExportFixture.h"
#include "ExportRecord.h"

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace exporttest;

namespace {

// +L makes dcmdump print long values in full; shortened ones would not match the expected texts. A
// failing dcmdump is reported, but its output is still returned.
std::string Dump(const std::filesystem::path& file)
{
    std::string out;
    EXPECT_EQ(RunTool("dcmdump +L " + Quote(file), out), 0) << out;
    return out;
}

}  // namespace

// Checks one export in three ways: dciodvfy for conformity, dcmdump for the values as another
// toolkit reads them, and the raw bytes where the padding matters.
TEST(DicomExport, TwelveLeadFilePassesTheValidatorAndReadsWhole)
{
    if (!HaveTool("dciodvfy") || !HaveTool("dcmdump"))
        GTEST_SKIP() << "dicom3tools or dcmtk missing";
    TempFolder folder;
    Examination exam;
    EcgRecordLibrary lib;
    ASSERT_TRUE(lib.record);
    const auto file = folder / "ecg.dcm";
    ASSERT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                        &exam.wave, &exam.result),
              0);

    std::string out;
    // The exit code is not used; the verdict is the absence of "Error" in the output, so warnings
    // pass.
    RunTool("dciodvfy " + Quote(file), out);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;

    const std::string dump = Dump(file);
    // Without its first letter the word matches "Error" and "error" alike.
    EXPECT_EQ(dump.find("rror"), std::string::npos) << dump;
    // Units change on the way: height 1725 becomes 1.725 m and weight 700 becomes 70 kg. The age
    // of 45 x 365 + 12 days becomes 045Y, the packed blood pressure splits into 120 and 80, 5000
    // samples are 500 Hz x 10 s, and 2.25 is the sum of RV5 and SV1.
    for (const char* expected : {"(0008,0005) CS [ISO_IR 192]", "(0010,0010) PN [Schmidt^Anna]",
                                 "(0010,0020) LO [MR-4711]", "(0010,0030) DA [19780923]", "(0010,0040) CS [F]",
                                 "(0010,1010) AS [045Y]", "(0010,1020) DS [1.725]", "(0010,1030) DS [70]",
                                 "(0008,0020) DA [20240301]", "(0008,0030) TM [000005]",
                                 "(0008,002a) DT [20240301000005]", "(0008,0070) LO [Velmora]",
                                 "(1455,0010) LO [TavrinNET ECG]", "(1455,1006) LO [P-0815]",
                                 "(003a,0005) US 12", "(003a,0010) UL 5000", "(003a,001a) DS [500]",
                                 "(003a,0220) DS [0.35]", "(003a,0221) DS [150]", "(003a,0222) DS [50]",
                                 "(0040,a30a) DS [120]", "(0040,a30a) DS [80]", "(0040,a30a) DS [72]",
                                 "(0040,a30a) DS [2.25]",
                                 "(0070,0006) ST [Sinus rhythm", "(0040,a160) UT [Metoprolol 50 mg]"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected;
    // P and QRS durations keep their blanks: " 104 " padded to six bytes, " 96 " as it is.
    const std::string bytes = ReadFile(file);
    // The bytes are the value type "DS", a 16-bit little-endian length and the text. The literal
    // contains a zero byte, so its length, 10 here and 8 below, must be passed; otherwise the
    // string would end at that zero. DICOM values have an even length, which is why the five
    // characters of " 104 " take six bytes.
    EXPECT_NE(bytes.find(std::string("DS\x06\x00 104  ", 10)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("DS\x04\x00 96 ", 8)), std::string::npos);
}

TEST(DicomExport, ChineseNamesAreWrittenAsUtf8)
{
    if (!HaveTool("dciodvfy") || !HaveTool("dcmdump"))
        GTEST_SKIP() << "dicom3tools or dcmtk missing";
    TempFolder folder;
    Examination exam;
    platform::Utf8ToField("张", exam.patient.LastName, 32);
    platform::Utf8ToField("三", exam.patient.FirstName, 32);
    // The backslash is DICOM's separator between values, so the writer is expected to put a blank
    // in its place, as checked at the end of this test.
    platform::Utf8ToField("心电图室\\2", exam.check.AdviceDept, 32);  // a backslash would split the value
    EcgRecordLibrary lib;
    const auto file = folder / "cn.dcm";
    ASSERT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                        &exam.wave, &exam.result),
              0);
    std::string out;
    RunTool("dciodvfy " + Quote(file), out);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const std::string dump = Dump(file);
    EXPECT_NE(dump.find("(0010,0010) PN [张^三]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0008,1040) LO [心电图室 2]"), std::string::npos);
}

// A patient without drug therapy and an examination without interpretation text (a case just
// recorded) still give a file the validator takes; the medication item is left out.
TEST(DicomExport, CaseWithoutMedicationOrInterpretationPassesTheValidator)
{
    if (!HaveTool("dciodvfy") || !HaveTool("dcmdump"))
        GTEST_SKIP() << "dicom3tools or dcmtk missing";
    TempFolder folder;
    Examination exam;
    // The whole field is cleared, not just its first unit, so nothing of the old text is left
    // behind the terminator.
    std::fill(std::begin(exam.patient.DrugTherapy), std::end(exam.patient.DrugTherapy), u'\0');
    exam.result.Diagnosis = nullptr;
    exam.result.DiagnosisLength = 0;
    EcgRecordLibrary lib;
    const auto file = folder / "bare.dcm";
    ASSERT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                        &exam.wave, &exam.result),
              0);
    std::string out;
    RunTool("dciodvfy " + Quote(file), out);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const std::string dump = Dump(file);
    // No text value at all may remain in the dump, while the blood pressure item below must still
    // be there: leaving out the medication must not take the other items with it.
    EXPECT_EQ(dump.find("(0040,a160)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Systolic Blood Pressure"), std::string::npos);
}

TEST(DicomExport, LongInterpretationIsCarriedWhole)
{
    if (!HaveTool("dciodvfy") || !HaveTool("dcmdump"))
        GTEST_SKIP() << "dicom3tools or dcmtk missing";
    TempFolder folder;
    Examination exam;
    exam.diagnosis.clear();
    // Counting from 100 keeps every number at three digits, so each line has 39 characters with
    // its line end. 26 lines make 1014 characters and a 27th would exceed 1024. The 60 lines
    // therefore split into 26, 26 and 8, the last piece also taking the summary, which gives the
    // three items counted below.
    for (int i = 0; i < 60; ++i)
        exam.diagnosis += u"Statement line number " + platform::Utf8ToUtf16(std::to_string(100 + i)) + u" of the text\r\n";
    exam.diagnosis += u"Summary at the end";  // about 2200 characters: more than one ST value holds
    exam.result.Diagnosis = exam.diagnosis.data();
    exam.result.DiagnosisLength = int32_t(exam.diagnosis.size());
    EcgRecordLibrary lib;
    const auto file = folder / "long.dcm";
    ASSERT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                        &exam.wave, &exam.result),
              0);
    std::string out;
    RunTool("dciodvfy " + Quote(file), out);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const std::string bytes = ReadFile(file);
    // The first line, the last line and the summary show that nothing was lost at either end.
    for (const char* piece : {"Statement line number 100 of", "Statement line number 159 of", "Summary at the end"})
        EXPECT_NE(bytes.find(piece), std::string::npos) << piece;
    std::size_t items = 0;
    const std::string dump = Dump(file);
    for (std::size_t at = 0; (at = dump.find("(0070,0006) ST", at)) != std::string::npos; ++at)
        ++items;
    EXPECT_EQ(items, 3u);  // cut after line ends into pieces of at most 1024 characters
}

// Works on the export record directly, without the library or a file, so that single samples and
// the scale can be set by hand. The record is created on the heap, since it holds a whole
// recording.
TEST(DicomExport, SamplesAreScaledToTheChannelSensitivity)
{
    Examination exam;
    auto record = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(record.get(), &exam.header, &exam.check, &exam.patient, &exam.wave,
                                          &exam.result, 12),
              ecgrecord::ExportFill::Filled);
    // RhythmWave is lead-major with RhythmSamples as the stride, so these are the first samples of
    // three neighbouring leads. In the image the channels are interleaved, and the same three
    // values stand side by side as samples 0, 1 and 2.
    record->RhythmWave[0] = 100;                          // lead I, time 0
    record->RhythmWave[record->RhythmSamples] = -100;     // lead II, time 0
    record->RhythmWave[2 * record->RhythmSamples] = 32000;  // lead III, beyond 16 bits at scale 1.98
    std::vector<uint8_t> image;
    ASSERT_EQ(ecgrecord::BuildDicomFile(record.get(), image, "", ecgrecord::MakeDicomUids("", *record)),
              ecgrecord::DicomBuild::Built);
    // The waveform data end the image, followed by the item and sequence delimitations.
    auto sample = [&](std::size_t at) {
        // Counts back from the end of the image: 8 bytes for each of the two delimitations and 12
        // channels x 2 bytes = 24 for each point in time. Anything written after the waveform data
        // would shift this offset.
        const std::size_t data = image.size() - 8 - 8 - 24 * std::size_t(record->RhythmSamples);
        // Joins the low byte and then the high byte, as the data are little-endian; the cast
        // brings back the sign.
        return int16_t(image[data + 2 * at] | image[data + 2 * at + 1] << 8);
    };
    EXPECT_EQ(sample(0), 99);    // 100 x 0.992 truncated
    // -100 x 0.992 = -99.2 is cut towards zero, not down to -100.
    EXPECT_EQ(sample(1), -99);
    EXPECT_EQ(sample(2), 31744);  // 32000 x 0.992

    record->AdcPerMv = 200;  // scale 1.9841: 32000 would wrap, it is held at the top instead
    // Empties the image so that the checks below read the second build alone. The lambda holds
    // image by reference and follows the new content.
    image.clear();
    ASSERT_EQ(ecgrecord::BuildDicomFile(record.get(), image, "", ecgrecord::MakeDicomUids("", *record)),
              ecgrecord::DicomBuild::Built);
    // 32000 x 1.9841 is about 63491, above the 16-bit maximum, while 100 x 1.9841 = 198.41 is cut
    // to 198.
    EXPECT_EQ(sample(2), 32767);
    EXPECT_EQ(sample(0), 198);

    // A sensitivity of zero gives no scale to compute, so the build must report NoScale and not a
    // file.
    record->AdcPerMv = 0;
    EXPECT_EQ(ecgrecord::BuildDicomFile(record.get(), image, "", ecgrecord::MakeDicomUids("", *record)),
              ecgrecord::DicomBuild::NoScale);
}

TEST(DicomExport, UidsAreNewForEveryExportAndValid)
{
    Examination exam;
    auto record = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(record.get(), &exam.header, &exam.check, &exam.patient, &exam.wave,
                                          &exam.result, 12),
              ecgrecord::ExportFill::Filled);
    // An empty root, a usable one, one that is no number and one whose last component has a
    // leading zero, which UIDs do not allow. All four must lead to valid UIDs, so an unusable root
    // must not reach the result as it is.
    for (const char* root : {"", "1.2.826.0.1.3680043.10.543", "not-a-root", "1.2.03"}) {
        const auto a = ecgrecord::MakeDicomUids(root, *record);
        const auto b = ecgrecord::MakeDicomUids(root, *record);
        for (const auto* uid : {&a.sopInstance, &a.study, &a.series, &a.implementationClass})
            EXPECT_TRUE(ecgrecord::IsValidUid(*uid)) << root << " " << *uid;
        // The two calls get the same record, so the difference cannot come from its date and time.
        // The implementation class is left out here because it stays the same for a given root, as
        // the fixed text below shows.
        EXPECT_NE(a.sopInstance, b.sopInstance) << root;
        EXPECT_NE(a.study, b.study) << root;
        EXPECT_NE(a.series, b.series) << root;
        EXPECT_NE(a.sopInstance, a.study);
    }
    const auto rooted = ecgrecord::MakeDicomUids("1.2.826.0.1.3680043.10.543", *record);
    // rfind with position 0 tests for a prefix. After the root comes the examination's date and
    // time, followed by a part that changes with each call and cannot be compared.
    EXPECT_EQ(rooted.sopInstance.rfind("1.2.826.0.1.3680043.10.543.1.999.20240301000005.", 0), 0u) << rooted.sopInstance;
    EXPECT_EQ(rooted.implementationClass, "1.2.826.0.1.3680043.10.543.2.999");
    record->CheckDate = record->CheckTime = 0;  // a zero stamp still gives components without leading zeros
    EXPECT_TRUE(ecgrecord::IsValidUid(ecgrecord::MakeDicomUids("1.2.3", *record).study));
}

TEST(DicomExport, AgeStrings)
{
    // The cases sit on the borders between the units: 30 days are still days and 31 make a month,
    // 730 are still months and 731 make two years. 730 days give 23 months, which fits a year of
    // 365.25 days: 730 x 12 / 365.25 = 23.98, cut down. 400000 days are over a thousand years and
    // are held at 999, as there are only three digits.
    const struct {
        uint32_t days;
        const char* text;
    } cases[] = {{0, ""}, {1, "001D"}, {30, "030D"}, {31, "001M"}, {400, "013M"}, {730, "023M"},
                 {731, "002Y"}, {45 * 365 + 12, "045Y"}, {400000, "999Y"}};
    for (const auto& c : cases)
        EXPECT_EQ(ecgrecord::DicomAgeString(c.days), c.text) << c.days;
}

// Two kinds of failure have their own codes: -1 for a recording that cannot be exported and -2 for
// a file that cannot be written.
TEST(DicomExport, RefusedRecordingsLeaveNoFile)
{
    TempFolder folder;
    EcgRecordLibrary lib;
    ASSERT_TRUE(lib.record);
    const auto file = folder / "refused.dcm";
    Examination eighteen(18);
    EXPECT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 18, 0, &eighteen.header, &eighteen.check,
                                        &eighteen.patient, &eighteen.wave, &eighteen.result),
              -1);
    Examination tooLong(12, 1000, 60);  // 12 x 60000 samples: more than the export record holds
    EXPECT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &tooLong.header, &tooLong.check,
                                        &tooLong.patient, &tooLong.wave, &tooLong.result),
              -1);
    Examination noScale;
    noScale.wave.Resolution = 0;
    EXPECT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &noScale.header, &noScale.check,
                                        &noScale.patient, &noScale.wave, &noScale.result),
              -1);
    // Checked once after the three refusals, which share one path, so a file left by any of them
    // would be found.
    EXPECT_FALSE(std::filesystem::exists(file));

    Examination exam;
    // None of these folders is created, so the recording itself is good and only the writing can
    // fail.
    const auto missingFolder = folder / "no" / "such" / "folder.dcm";
    EXPECT_EQ(lib.record->SaveDicomFile(missingFolder.u16string().c_str(), 12, 0, &exam.header, &exam.check,
                                        &exam.patient, &exam.wave, &exam.result),
              -2);
}

TEST(DicomExport, ExportingOverALongerFileLeavesOnlyTheNewFile)
{
    TempFolder folder;
    EcgRecordLibrary lib;
    ASSERT_TRUE(lib.record);
    const auto file = folder / "over.dcm";
    { std::ofstream(file) << std::string(2'000'000, 'x'); }
    Examination exam;
    ASSERT_EQ(lib.record->SaveDicomFile(file.u16string().c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                        &exam.wave, &exam.result),
              0);
    const std::string bytes = ReadFile(file);
    // Must be fatal: the 4 bytes after the 128-byte preamble are read below, and substr throws
    // when its start lies beyond the end.
    ASSERT_GT(bytes.size(), 132u);
    // The rhythm samples take 12 x 5000 x 2 = 120000 bytes. The limit leaves room for the rest and
    // is far below the 2000000 bytes of the old file.
    EXPECT_LT(bytes.size(), 200'000u);
    EXPECT_EQ(bytes.substr(128, 4), "DICM");
    std::size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.Path()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u);  // no temporary file left beside it
}
