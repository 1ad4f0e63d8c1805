// Defaults and copies of the case records and the wave description.
#include <CaseRecords.h>

#include <gtest/gtest.h>

namespace {

// A new case must hold the unset marker -1 in its ids and usable recording values, since a caller
// may fill in just a few fields before it passes the record on.
TEST(CaseRecords, DefaultCaseHasUnsetIdsAndRecordingDefaults)
{
    const SDiagnosisInfo d;
    EXPECT_EQ(d.DiagnosisId, -1);
    EXPECT_EQ(d.Patient.PatientInfoId, -1);
    EXPECT_EQ(d.ReportDoctor.DoctorId, -1);
    EXPECT_EQ(d.AdviceDoctor.DoctorId, -1);
    EXPECT_EQ(d.Record.RecordInfoId, -1);
    EXPECT_EQ(d.DayCount, 1);
    EXPECT_EQ(d.Record.LeadType, 12);
    EXPECT_EQ(d.Record.SampleRate, 256);
    EXPECT_EQ(d.Record.ADGain, 328);
    EXPECT_EQ(d.Record.DayTimeInterval, 4);
    EXPECT_EQ(d.Record.NightTimeInterval, 6);
    EXPECT_EQ(d.CaseId[0], u'\0');
    // The index 63 probes the far end of the identifier, so a default that clears just the first
    // character of the field would be noticed here.
    EXPECT_EQ(d.Patient.PatientId[63], u'\0');
    for (const std::string* text : {&d.PatientNo, &d.Patient.Name, &d.ReportDoctor.DoctorName,
                                    &d.AdviceDoctor.SignaturePath, &d.Record.DataFilePath, &d.Record.RstFilePath,
                                    &d.FreeText, &d.Diagnosis1, &d.Diagnosis3, &d.ClinicalInfo})
        EXPECT_TRUE(text->empty());
    EXPECT_EQ(d.Record.BeginRecordTime, 0);
}

// The strings and the fixed UTF-16 array are changed separately in the copy, because each has its
// own way of being copied. Spare3 shows that a field with no special role travels along too, and c
// = b covers assignment besides construction.
TEST(CaseRecords, CopiesAreIndependent)
{
    SDiagnosisInfo a;
    a.Patient.Name = "张三";
    a.Patient.PatientId[0] = u'P';
    a.Record.DataFilePath = "/cases/1/day1/rec_1.dat";
    a.Record.Spare3 = 7;
    SDiagnosisInfo b = a;
    b.Patient.Name = "李四";
    b.Patient.PatientId[0] = u'Q';
    b.Record.DataFilePath.clear();
    EXPECT_EQ(a.Patient.Name, "张三");
    EXPECT_EQ(a.Patient.PatientId[0], u'P');
    EXPECT_EQ(a.Record.DataFilePath, "/cases/1/day1/rec_1.dat");
    EXPECT_EQ(b.Record.Spare3, 7);
    SDiagnosisInfo c;
    c = b;
    EXPECT_EQ(c.Patient.Name, "李四");
}

TEST(CaseRecords, WaveInfoTakesLowSixteenBitsOfTheRate)
{
    struct Row {
        int32_t rate;
        int16_t lead;
        int16_t expectRate;
    } rows[] = {{256, 12, 256}, {1024, 3, 1024}, {65536, 12, 0}, {65536 + 128, 3, 128}, {40000, -1, -25536}};
    for (const Row& r : rows) {
        SRecordInfo rec;
        rec.SampleRate = r.rate;
        rec.LeadType = r.lead;
        SWaveInfo w;
        // These three values differ from what FillFrom might set, so the checks below tell a reset
        // from a field left alone: the gain factor goes back to 1, while WaveReserved and
        // PaperSpeed survive.
        w.GainFactor = 2.0f;
        w.WaveReserved = 5;
        w.PaperSpeed = 50.0f;
        w.FillFrom(rec);
        EXPECT_EQ(w.SampleRate, r.expectRate) << r.rate;
        EXPECT_EQ(w.LeadType, r.lead);
        EXPECT_EQ(w.GainFactor, 1.0f);
        EXPECT_EQ(w.WaveReserved, 5);
        EXPECT_EQ(w.PaperSpeed, 50.0f);
    }
}

} // namespace
