// The flat export record: layout fill, bounds of the beat and rhythm areas, texts cut to fields;
// the daily log and the lines that name why an export was refused.
#include "ExportFixture.h"
#include "ExportRecord.h"
#include "Log.h"

#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/Time.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

using namespace exporttest;

// One fill of the fixture's examination is compared field by field, so a failing line names the
// field whose mapping or packing changed.
TEST(ExportRecord, FilledFromTheExamination)
{
    Examination exam;
    exam.check.Pacemaker = 1;
    // make_unique value-initialises the record, so a field the fill leaves out reads 0 or an empty
    // text here. The heap is used because the rhythm area alone holds several hundred thousand
    // samples.
    auto r = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(r.get(), &exam.header, &exam.check, &exam.patient, &exam.wave, &exam.result,
                                          12),
              ecgrecord::ExportFill::Filled);
    // Dates are packed with the year in the upper 16 bits, then month and day in a byte each: 1
    // March 2024 gives 132644864 + 768 + 1 = 132645633.
    EXPECT_EQ(r->CheckDate, 2024u << 16 | 3 << 8 | 1);
    EXPECT_EQ(r->CheckTime, 5u);
    EXPECT_STREQ(r->Manufacturer, "Velmora");
    EXPECT_STREQ(r->DeviceModel, "RX-12");
    EXPECT_STREQ(r->FirstName, "Anna");
    EXPECT_STREQ(r->LastName, "Schmidt");
    EXPECT_STREQ(r->PatientNo, "P-0815");
    EXPECT_STREQ(r->DeviceNo, "SN-998877");
    EXPECT_EQ(r->AgeUnit, 3);
    EXPECT_EQ(r->Pacemaker, 1);
    // Both pressures share one 32-bit value, 120 in the upper half and 80 in the lower: 120 *
    // 65536 + 80 = 7864400.
    EXPECT_EQ(r->BloodPressure, 120u << 16 | 80);
    EXPECT_EQ(r->HeartRate, 72);
    // The interval agrees with the rate above: 60000 ms / 72 beats = 833.3, held as 833.
    EXPECT_EQ(r->RRInterval, 833u);
    EXPECT_EQ(r->TOffset, 660);
    EXPECT_EQ(r->AdcPerMv, 400u);
    EXPECT_EQ(r->SampleRate, 500);
    EXPECT_EQ(r->NotchCode, 1);
    EXPECT_EQ(r->LowPassCode, 5);
    EXPECT_EQ(r->HighPassCode, 4);
    EXPECT_EQ(r->PaperSpeedCode, 0);
    EXPECT_EQ(r->GainCode, 3);
    // The count is per lead, not for the whole area: 5000 samples at 500 per second are ten
    // seconds of each lead.
    EXPECT_EQ(r->RhythmSamples, 5000u);
    EXPECT_EQ(r->BeatSamples, 600);
    // Leads lie one after another, each taking exactly RhythmSamples places, so lead 6, sample
    // 1234 sits at 6 * 5000 + 1234 = 31234. The first, a middle and the last lead are probed at
    // both ends and inside, which exposes a wrong stride or a copy that stops early.
    for (int lead : {0, 6, 11})
        for (int k : {0, 1234, 4999})
            EXPECT_EQ(r->RhythmWave[lead * 5000 + k], Examination::SampleAt(lead, k));
    // The source beats are packed at 600 per lead, so the last value is at 11 * 600 + 599 = 7199,
    // while the record gives each lead a slot of fixed width. Reading the last value of the last
    // lead checks that the copy changes from one stride to the other.
    EXPECT_EQ(r->BeatWave[11][599], exam.beats[11 * 600 + 599]);
}

TEST(ExportRecord, AreasAreBounded)
{
    // 15 leads: beat slots 12..14 stay zero; all 15 rhythm leads are copied.
    Examination fifteen(15);
    auto r = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(r.get(), &fifteen.header, &fifteen.check, &fifteen.patient, &fifteen.wave,
                                          &fifteen.result, 15),
              ecgrecord::ExportFill::Filled);
    // Slot 12 exists in the record although only twelve beats are carried; the record was zeroed
    // on creation, so a zero shows that the fill put nothing there.
    EXPECT_EQ(r->BeatWave[12][0], 0);
    EXPECT_EQ(r->RhythmWave[14 * 5000 + 10], Examination::SampleAt(14, 10));

    // A 12-lead rhythm of 36000 samples fills the area exactly; one more sample is refused.
    Examination full(12, 500, 72);
    // 500 samples per second for 72 seconds give 36000 per lead. The exact fit checked below rests
    // on this count, so the test stops here if the fixture ever produces another one.
    ASSERT_EQ(full.wave.SampleCount, 36000);
    EXPECT_EQ(ecgrecord::FillExportRecord(r.get(), &full.header, &full.check, &full.patient, &full.wave, &full.result,
                                          12),
              ecgrecord::ExportFill::Filled);
    // The last place of the area, 12 * 36000 - 1 = 431999, must hold the last sample of lead 11.
    // This ties the constant to the largest rhythm that is accepted.
    EXPECT_EQ(r->RhythmWave[kExportRhythmSamples - 1], Examination::SampleAt(11, 35999));
    full.wave.SampleCount = 36001;
    // The buffer grows along with the count, to 432012 values, so the refusal comes from the size
    // of the area and not from a short source. resize may move the storage, so the pointer in the
    // wave block has to be taken again afterwards.
    full.samples.resize(12 * 36001);
    full.wave.Samples = full.samples.data();
    EXPECT_EQ(ecgrecord::FillExportRecord(r.get(), &full.header, &full.check, &full.patient, &full.wave, &full.result,
                                          12),
              ecgrecord::ExportFill::RhythmTooLong);

    // A beat longer than a slot is cut to the slot; a 3-lead beat buffer is not read as 12 leads.
    Examination three(3);
    three.wave.TemplateCount = 2000;
    // The buffer holds exactly three leads of 2000 values, so reading it as twelve leads would run
    // past its end. As with resize, assign may reallocate and the pointer must be renewed.
    three.beats.assign(3 * 2000, 7);
    three.wave.Templates = three.beats.data();
    ASSERT_EQ(ecgrecord::FillExportRecord(r.get(), &three.header, &three.check, &three.patient, &three.wave,
                                          &three.result, 3),
              ecgrecord::ExportFill::Filled);
    // 2000 samples are cut to the 1500 of a slot, and the stored count must be the cut one. All
    // source values are 7, so the next check shows how far the copy reaches, not which stride it
    // reads with.
    EXPECT_EQ(r->BeatSamples, 1500);
    EXPECT_EQ(r->BeatWave[2][1499], 7);
    // The same record took 12-lead fills before this one, so slot 3 has to read zero whatever
    // those fills put there.
    EXPECT_EQ(r->BeatWave[3][0], 0);

    Examination bad;
    // The sample pointer stays null for all three calls below. The second and third also break
    // another rule and must report that one, which fixes the order: record and lead count are
    // checked before the sample buffer.
    bad.wave.Samples = nullptr;
    EXPECT_EQ(ecgrecord::FillExportRecord(r.get(), &bad.header, &bad.check, &bad.patient, &bad.wave, &bad.result, 12),
              ecgrecord::ExportFill::SampleBuffer);
    EXPECT_EQ(ecgrecord::FillExportRecord(nullptr, &bad.header, &bad.check, &bad.patient, &bad.wave, &bad.result, 12),
              ecgrecord::ExportFill::NoRecord);
    EXPECT_EQ(ecgrecord::FillExportRecord(r.get(), &bad.header, &bad.check, &bad.patient, &bad.wave, &bad.result, 0),
              ecgrecord::ExportFill::LeadCount);
}

TEST(ExportRecord, LongTextsAreCutOnCharacterBoundaries)
{
    Examination exam;
    // The patient field takes 32 units including the terminator, so 40 letters reach the fill as
    // 31 already. In the record these need one byte each and survive whole.
    platform::Utf8ToField(std::string(40, 'x'), exam.patient.FirstName, 32);
    std::string chinese;
    // Each character is three bytes in UTF-8 but two in the record's legacy encoding, so 31 of
    // them need 62 bytes. Fifteen take 30 of the 31 usable bytes; a plain byte cut would leave
    // half a character in the last one.
    for (int i = 0; i < 31; ++i)
        chinese += "张";
    platform::Utf8ToField(chinese, exam.patient.LastName, 32);
    auto r = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(r.get(), &exam.header, &exam.check, &exam.patient, &exam.wave, &exam.result,
                                          12),
              ecgrecord::ExportFill::Filled);
    EXPECT_EQ(std::string(r->FirstName), std::string(31, 'x'));
    // 31 two-byte characters do not fit 31 bytes: 15 whole characters are kept.
    EXPECT_EQ(platform::LegacyToUtf8(r->LastName), chinese.substr(0, 15 * 3));
}

TEST(ExportLog, DailyFileInTheDataFolder)
{
    ecgrecord::LogMessage("load AecgWriter.dll failed");
    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    // The log has one file per local day, named with zero-padded month and day, so the test must
    // build the name from local time and not from UTC.
    std::snprintf(name, sizeof(name), "%4d-%02d-%02d.log", now.year, now.month, now.day);
    const std::string log = ReadFile(platform::DataFolder() / name);
    // The searched text includes the separator and is 29 characters long, which is why the year is
    // read at offset 29 from the match below.
    const std::size_t at = log.find("load AecgWriter.dll failed , ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find("WARN"), std::string::npos);
    // " , YYYY-MM-DD hh:mm:ss" follows the message.
    EXPECT_EQ(log.substr(at + 29, 4), std::to_string(now.year));
}

// Each refusal of an entry writes a line to the daily log naming the check that refused.
TEST(ExportLog, RefusalsNameTheCheckThatRefused)
{
    TempFolder folder;
    EcgRecordLibrary lib;
    // The reference on the next line dereferences this pointer, so the test has to stop here if
    // the library gave no record.
    ASSERT_TRUE(lib.record);
    IEcgRecord& record = *lib.record;
    Examination exam, eighteen(18), noScale;
    noScale.wave.Resolution = 0;
    std::ofstream(folder / "a.png") << "not read: the kind is refused first";
    const std::u16string dcm = (folder / "a.dcm").u16string(), xml = (folder / "a.xml").u16string();
    const std::u16string pdf = (folder / "a.pdf").u16string(), png = (folder / "a.png").u16string();
    // The folders on this path are not created, so opening the file for writing fails although the
    // arguments themselves are in order.
    const std::u16string unwritable = (folder / "no" / "such" / "folder.dcm").u16string();
    const std::u16string missing = (folder / "missing.xml").u16string();
    const struct {
        const char* name;
        // The calls capture the local paths and examinations by reference and run later in the
        // loop, so those locals must outlive the table.
        std::function<int32_t()> call;
        int32_t result;
        // The text is searched for within the new log output, so a case may give only the stable
        // beginning of a line and leave out what follows, such as the path after "cannot write".
        const char* line;
    } cases[] = {
        {"dicom 18 leads",
         [&] {
             return record.SaveDicomFile(dcm.c_str(), 18, 0, &eighteen.header, &eighteen.check, &eighteen.patient,
                                         &eighteen.wave, &eighteen.result);
         },
         kEcgRecordFailed, "EcgRecord: SaveDicomFile refused (-1): lead count other than 12"},
        {"dicom no scale",
         [&] {
             return record.SaveDicomFile(dcm.c_str(), 12, 0, &noScale.header, &noScale.check, &noScale.patient,
                                         &noScale.wave, &noScale.result);
         },
         kEcgRecordFailed, "EcgRecord: SaveDicomFile refused (-1): no usable amplitude resolution"},
        {"dicom unwritable",
         [&] {
             return record.SaveDicomFile(unwritable.c_str(), 12, 0, &exam.header, &exam.check, &exam.patient,
                                         &exam.wave, &exam.result);
         },
         kEcgRecordNotWritten, "EcgRecord: SaveDicomFile refused (-2): cannot write"},
        {"xml lead count",
         [&] {
             return record.SaveXmlFile(xml.c_str(), 0, 0, &exam.header, &exam.check, &exam.patient, &exam.wave,
                                       &exam.result);
         },
         kEcgRecordFailed, "EcgRecord: SaveXmlFile refused (-1): lead count outside 1..18"},
        {"xml missing block",
         [&] {
             return record.SaveXmlFile(xml.c_str(), 12, 0, &exam.header, nullptr, &exam.patient, &exam.wave,
                                       &exam.result);
         },
         kEcgRecordFailed, "EcgRecord: SaveXmlFile refused (-1): a header, check, patient, wave or result"},
        {"xml missing file",
         [&] { return record.LoadXmlFile(missing.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr); },
         kEcgRecordFailed, "EcgRecord: LoadXmlFile refused (-1): not a regular file"},
        {"pdf kind", [&] { return record.SaveImagesAsPdf(pdf.c_str(), png.c_str(), u"IMAGE/WEBP", 9, 0); },
         kEcgRecordFailed, "EcgRecord: SaveImagesAsPdf refused (-1): image kind not BMP, JPEG, GIF, TIFF or PNG"},
        {"pdf null", [&] { return record.SaveImagesAsPdf(pdf.c_str(), nullptr, u"IMAGE/PNG", 9, 0); },
         kEcgRecordFailed, "EcgRecord: SaveImagesAsPdf refused (-1): a path or the image kind is null"},
    };
    const platform::SystemTime now = platform::LocalNow();
    char name[32];
    std::snprintf(name, sizeof(name), "%4d-%02d-%02d.log", now.year, now.month, now.day);
    const std::filesystem::path logFile = platform::DataFolder() / name;
    for (const auto& c : cases) {
        // Earlier cases and tests write to the same daily file. Remembering its size and reading
        // only what was added afterwards keeps an old line from satisfying this case.
        const std::size_t before = ReadFile(logFile).size();
        EXPECT_EQ(c.call(), c.result) << c.name;
        const std::string added = ReadFile(logFile).substr(before);
        EXPECT_NE(added.find(c.line), std::string::npos) << c.name << ": " << added;
    }
    // A DICOM file written says nothing.
    const std::size_t before = ReadFile(logFile).size();
    // The path is the one refused twice above, now with valid arguments; the comparison with an
    // empty text fails on any line added, whatever its wording.
    EXPECT_EQ(record.SaveDicomFile(dcm.c_str(), 12, 0, &exam.header, &exam.check, &exam.patient, &exam.wave,
                                   &exam.result),
              kEcgRecordDone);
    EXPECT_EQ(ReadFile(logFile).substr(before), "");
}

// The annotated-ECG writer names the check that refused on stderr.
TEST(ExportLog, AnnotatedEcgWriterRefusalsNameTheCheck)
{
    platform::Library library("AecgWriter");
    const auto writer = library.Function<AecgWriterFn>("AecgWriter");
    ASSERT_TRUE(writer);
    TempFolder folder;
    Examination exam;
    auto good = std::make_unique<SEcgExportRecord>();
    ASSERT_EQ(ecgrecord::FillExportRecord(good.get(), &exam.header, &exam.check, &exam.patient, &exam.wave,
                                          &exam.result, 12),
              ecgrecord::ExportFill::Filled);
    // Each bad record is a copy of the good one with a single field changed, so a refusal can only
    // come from that field.
    auto badLeadSet = std::make_unique<SEcgExportRecord>(*good);
    badLeadSet->LeadSet = 2;
    auto longBeat = std::make_unique<SEcgExportRecord>(*good);
    longBeat->BeatSamples = kExportBeatSamples + 1;
    // The table below keeps only c_str() pointers, so these strings must stay alive and unchanged
    // until the loop is done.
    const std::string file = (folder / "a.xml").string(), unwritable = (folder / "no" / "a.xml").string();
    const struct {
        const char* name;
        const SEcgExportRecord* record;
        const char* path;
        const char* check;
    } cases[] = {
        {"null record", nullptr, file.c_str(), "AecgWriter refused (-1): no record"},
        {"empty path", good.get(), "", "AecgWriter refused (-1): no path"},
        {"lead set", badLeadSet.get(), file.c_str(), "AecgWriter refused (-1): lead set"},
        {"beat", longBeat.get(), file.c_str(), "AecgWriter refused (-1): beat longer"},
        {"unwritable", good.get(), unwritable.c_str(), "AecgWriter refused (-1): cannot write"},
    };
    for (const auto& c : cases) {
        // Every case returns the same code, so only the text tells the checks apart. The capture
        // has to start before the call and be fetched before the next one starts, as gtest allows
        // one stderr capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(writer(c.record, 1, c.path, nullptr), kAecgRefused) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.check), std::string::npos) << c.name << ": " << log;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(writer(good.get(), 1, file.c_str(), nullptr), kAecgWritten);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
