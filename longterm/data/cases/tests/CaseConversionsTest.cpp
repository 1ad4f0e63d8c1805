// Case records to and from the workstation records, the packed day diagnoses and the stored
// form of quotes.
#include "CaseStoreFixture.h"

#include <HolterCases/VelmoraDataBaseEx.h>

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using casetest::SampleCase;
using casetest::Text;

struct Records {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    uint32_t mask = 0;
};

Records ToWorkstation(const SDiagnosisInfo& info)
{
    Records r;
    CVelmoraDataBaseEx::TransStructA(info, r.checkList, r.patient, r.deviceSet, r.mask);
    return r;
}

// Every coded field that crosses between the long-term case and the workstation's records, both
// ways: the sex (long-term list entries 0 male, 1 female, 2 unknown; workstation 1 male, 2 female,
// 0 unknown), the examination kind the store files a case under, and the age in days, from which
// either side takes the patient type. A code outside a coding leaves the destination alone.
TEST(CaseConversions, CodedFieldsKeepTheirMeaningBothWays)
{
    struct SexRow {
        int16_t longTerm;
        int workstation;  // -1: the destination keeps the caller's value
        const char* meaning;
    } sexes[] = {{0, 1, "male"}, {1, 2, "female"}, {2, 0, "unknown"}, {5, -1, "none"}, {-1, -1, "none"}};
    for (const SexRow& row : sexes) {
        SCOPED_TRACE(row.meaning);
        EXPECT_EQ(CVelmoraDataBaseEx::WorkstationSexOf(row.longTerm), row.workstation);
        SDiagnosisInfo info = SampleCase("A");
        info.Patient.Sex = row.longTerm;
        Records r;
        r.patient.Sex = 7;  // the caller's value
        CVelmoraDataBaseEx::TransStructA(info, r.checkList, r.patient, r.deviceSet, r.mask);
        EXPECT_EQ(r.patient.Sex, row.workstation >= 0 ? row.workstation : 7);
        SDiagnosisInfo back;
        back.Patient.Sex = 9;
        CVelmoraDataBaseEx::TransStructB(r.checkList, r.patient, r.deviceSet, back);
        EXPECT_EQ(back.Patient.Sex, row.workstation >= 0 ? row.longTerm : 9);
    }
    // The workstation's side: its codes into the case, and the codes it leaves unspecified.
    const struct {
        uint8_t workstation;
        int longTerm;
    } fromWorkstation[] = {{1, 0}, {2, 1}, {0, 2}, {3, -1}, {255, -1}};
    for (const auto& row : fromWorkstation) {
        EXPECT_EQ(CVelmoraDataBaseEx::LongTermSexOf(row.workstation), row.longTerm) << int(row.workstation);
        Records r;
        r.patient.Sex = row.workstation;
        SDiagnosisInfo info;
        info.Patient.Sex = 9;
        CVelmoraDataBaseEx::TransStructB(r.checkList, r.patient, r.deviceSet, info);
        EXPECT_EQ(info.Patient.Sex, row.longTerm >= 0 ? row.longTerm : 9) << int(row.workstation);
    }

    // The examination kind: the store files every long-term case as the workstation's long-term
    // examination (its lists open a case by that kind), and the long-term list asks for that kind.
    EXPECT_EQ(kCaseCheckItem, 9);

    // The age, in years in the case and in days in the workstation's record: the patient type
    // that each side takes from it (adult, child, infant) comes out the same after a round trip.
    for (int16_t years : {0, 1, 2, 13, 14, 40, 99}) {
        SDiagnosisInfo info = SampleCase("A");
        info.Patient.Age = years;
        Records r = ToWorkstation(info);
        SDiagnosisInfo back;
        CVelmoraDataBaseEx::TransStructB(r.checkList, r.patient, r.deviceSet, back);
        EXPECT_EQ(back.Patient.Age, years);
    }
}

TEST(CaseConversions, MaskIsTheSameForEveryCase)
{
    EXPECT_EQ(kCaseFieldMask, 0x6021Cu);
    EXPECT_EQ(ToWorkstation(SampleCase("A")).mask, 0x6021Cu);
    EXPECT_EQ(ToWorkstation(SDiagnosisInfo{}).mask, 0x6021Cu);
}

TEST(CaseConversions, RoundTripKeepsTheConvertedFields)
{
    SDiagnosisInfo a = SampleCase("张三");
    const char16_t caseId[] = u"0A1B2C3D-0000-4000-8000-00000000000A";
    std::copy(std::begin(caseId), std::end(caseId), a.CaseId);
    const char16_t patientId[] = u"PATIENT-7";
    std::copy(std::begin(patientId), std::end(patientId), a.Patient.PatientId);
    a.Record.AnalysisTime = CVelmoraDateTime::StringToTime("2024-03-06 09:00:01") + 450;  // milliseconds dropped
    a.Record.PrintTime = CVelmoraDateTime::StringToTime("2024-03-06 10:20:30");
    a.DayCount = 2;
    a.FreeText = "not carried";
    a.ReportDoctor.DoctorId = 4;
    a.AdviceDoctor.DoctorId = 5;
    a.ReportDoctor.DoctorNo = "D-4";

    const Records r = ToWorkstation(a);
    EXPECT_EQ(r.checkList.Pacemaker, 1);
    EXPECT_EQ(Text(r.checkList.ClinicalInfo), a.ClinicalInfo);
    EXPECT_EQ(Text(r.patient.DrugTherapy), a.ClinicalInfo);
    EXPECT_GT(r.patient.Age, 63u * 365u);  // days

    SDiagnosisInfo b;
    CVelmoraDataBaseEx::TransStructB(r.checkList, r.patient, r.deviceSet, b);
    EXPECT_EQ(Text(b.CaseId), Text(a.CaseId));
    EXPECT_EQ(Text(b.Patient.PatientId), "PATIENT-7");
    EXPECT_EQ(b.Patient.Name, "张三");
    EXPECT_EQ(b.PatientNo, a.PatientNo);
    EXPECT_EQ(b.ReportDoctor.DoctorName, "Dr Wang");
    EXPECT_EQ(b.AdviceDoctor.DoctorName, "Dr Li");
    EXPECT_EQ(b.ClinicalInfo, a.ClinicalInfo);
    EXPECT_EQ(b.Record.BeginRecordTime, a.Record.BeginRecordTime);
    EXPECT_EQ(b.Record.AnalysisTime, a.Record.AnalysisTime - 450);
    EXPECT_EQ(b.Record.PrintTime, a.Record.PrintTime);
    EXPECT_EQ(b.Patient.Birthdate, a.Patient.Birthdate);
    EXPECT_EQ(b.Patient.Age, 63);
    EXPECT_EQ(b.Patient.Sex, a.Patient.Sex);
    EXPECT_EQ(b.Patient.Height, 172);
    EXPECT_EQ(b.Patient.Weight, 81);
    EXPECT_EQ(b.Patient.HeightUnit, 1);
    EXPECT_EQ(b.Patient.WeightUnit, 2);
    EXPECT_EQ(b.DayCount, 2);
    EXPECT_EQ(b.Record.DeviceType, 3);
    EXPECT_EQ(b.Record.TimeLenth, 86400);
    EXPECT_EQ(b.Record.BatteryInfo, 87);
    EXPECT_EQ(b.Record.LeadType, 12);
    EXPECT_EQ(b.Record.SampleRate, 256);
    EXPECT_EQ(b.Record.ADGain, 328);
    EXPECT_EQ(b.Record.PaceSwitch, 1);
    EXPECT_EQ(b.Record.VlpSwitch, 1);
    EXPECT_EQ(b.Record.DayTimeInterval, 15);
    EXPECT_EQ(b.Record.NightTimeInterval, 30);
    EXPECT_EQ(b.Record.MeasureCount, 96);
    // Not carried by the workstation records.
    EXPECT_TRUE(b.FreeText.empty());
    EXPECT_EQ(b.ReportDoctor.DoctorId, -1);
    EXPECT_EQ(b.AdviceDoctor.DoctorId, -1);
    EXPECT_TRUE(b.ReportDoctor.DoctorNo.empty());
    EXPECT_TRUE(b.Record.DataFilePath.empty());
}

TEST(CaseConversions, NarrowFieldsKeepTheirLowBits)
{
    SDiagnosisInfo a;
    a.Record.SampleRate = 65536 + 500;
    a.Record.BatteryInfo = 0x18000;  // low 16 bits 0x8000, sign-extended
    a.Patient.HeightUnit = 0x1FF;
    a.DayCount = 0x10003;
    const Records r = ToWorkstation(a);
    EXPECT_EQ(r.deviceSet.SampleRate, 500);
    EXPECT_EQ(r.deviceSet.BatteyInfo, -32768);
    EXPECT_EQ(r.patient.HeightUnit, 0xFF);
    EXPECT_EQ(r.deviceSet.DayCount, 3);
    EXPECT_EQ(r.patient.Age, 0u);  // no age, no birth date
}

// The packed text of a case, or "(refused)".
std::string Pack(const SDiagnosisInfo& info)
{
    std::vector<char16_t> buffer(kEcgDiagnosisCapacity, u'x');
    tagECGResult result{};
    result.Diagnosis = buffer.data();
    if (!CVelmoraDataBaseEx::SDiag2ECGRst(info, result))
        return buffer[0] == 0 && result.DiagnosisLength == 0 ? "(refused)" : "(refused, buffer not cleared)";
    EXPECT_EQ(buffer[static_cast<size_t>(result.DiagnosisLength)], 0);
    return platform::Utf16ToUtf8(std::u16string_view(buffer.data(), static_cast<size_t>(result.DiagnosisLength)));
}

SDiagnosisInfo Days(int count, const char* d1, const char* d2, const char* d3)
{
    SDiagnosisInfo info;
    info.DayCount = count;
    info.Diagnosis1 = d1;
    info.Diagnosis2 = d2;
    info.Diagnosis3 = d3;
    return info;
}

TEST(CaseConversions, DayDiagnosesPackAndUnpack)
{
    struct Row {
        SDiagnosisInfo info;
        const char* packed;
        const char* unpacked[3];
    } rows[] = {
        {Days(1, "Sinus rhythm", "", ""), "12,0,0,Sinus rhythm", {"Sinus rhythm", "", ""}},
        {Days(1, "A", "not a day", ""), "1,0,0,A", {"A", "", ""}},               // beyond the day count
        {Days(2, "AF", "", ""), "(refused)", {}},
        {Days(1, "", "B", ""), "(refused)", {}},
        {Days(3, "A", "", ""), "(refused)", {}},
        {Days(3, "A", "", "CC"), "1,0,2,ACC", {"A", "", "CC"}},
        {Days(3, "窦性心律", "房颤$&早搏", "x"), "4,6,1,窦性心律房颤$&早搏x", {"窦性心律", "房颤$&早搏", "x"}},
        {Days(0x101, "A", "B", "C"), "1,0,0,A", {"A", "", ""}},                   // only the low byte counts
        {Days(7, "A", "B", "C"), "1,1,1,ABC", {"A", "B", "C"}},                   // three texts at most
    };
    for (const Row& row : rows) {
        const std::string packed = Pack(row.info);
        EXPECT_EQ(packed, row.packed) << row.packed;
        if (packed == "(refused)")
            continue;
        std::u16string text = platform::Utf8ToUtf16(packed);
        tagECGResult result{};
        result.Diagnosis = text.data();
        result.DiagnosisLength = static_cast<int32_t>(text.size());
        SDiagnosisInfo back;
        CVelmoraDataBaseEx::ECGRst2SDiag(result, back);
        EXPECT_EQ(back.Diagnosis1, row.unpacked[0]) << row.packed;
        EXPECT_EQ(back.Diagnosis2, row.unpacked[1]) << row.packed;
        EXPECT_EQ(back.Diagnosis3, row.unpacked[2]) << row.packed;
    }
    tagECGResult noBuffer{};
    EXPECT_FALSE(CVelmoraDataBaseEx::SDiag2ECGRst(Days(1, "A", "", ""), noBuffer));
}

TEST(CaseConversions, UnpackNeverReadsBeyondTheText)
{
    struct Row {
        const char16_t* text;
        int32_t length;   // as the result record says
        const char* days[3];
    } rows[] = {
        {u"5,0,0,abc", 9, {"abc", "", ""}},                 // a length beyond the rest
        {u"2,9,9,abcd", 10, {"ab", "cd", ""}},
        {u"-3,2,1,abc", 10, {"", "ab", "c"}},               // a negative length gives an empty text
        {u"1,1,1,abcdef", 8, {"a", "b", ""}},               // the result's length bounds the text
        {u"1,1,1,a\nbc", 10, {"a", "\n", "b"}},             // line breaks are text, not an end
        {u"99999999999,0,0,ab", 18, {"ab", "", ""}},
        {u"x,0,0,ab", 8, {"keep", "keep", "keep"}},         // not a packed text
        {u"1,1", 3, {"keep", "keep", "keep"}},
        {u"1,0,0,a", 0, {"keep", "keep", "keep"}},          // no text
    };
    for (const Row& row : rows) {
        std::u16string text = row.text;
        tagECGResult result{};
        result.Diagnosis = text.data();
        result.DiagnosisLength = row.length;
        SDiagnosisInfo info = Days(3, "keep", "keep", "keep");
        CVelmoraDataBaseEx::ECGRst2SDiag(result, info);
        EXPECT_EQ(info.Diagnosis1, row.days[0]) << platform::Utf16ToUtf8(row.text);
        EXPECT_EQ(info.Diagnosis2, row.days[1]) << platform::Utf16ToUtf8(row.text);
        EXPECT_EQ(info.Diagnosis3, row.days[2]) << platform::Utf16ToUtf8(row.text);
    }
}

TEST(CaseConversions, TextsTooLongForTheBufferAreCutConsistently)
{
    const SDiagnosisInfo info = Days(3, std::string(2000, 'a').c_str(), std::string(1500, 'b').c_str(), "ccc");
    std::vector<char16_t> buffer(kEcgDiagnosisCapacity);
    tagECGResult result{};
    result.Diagnosis = buffer.data();
    ASSERT_TRUE(CVelmoraDataBaseEx::SDiag2ECGRst(info, result));
    EXPECT_LT(result.DiagnosisLength, kEcgDiagnosisCapacity);
    SDiagnosisInfo back;
    CVelmoraDataBaseEx::ECGRst2SDiag(result, back);
    EXPECT_EQ(back.Diagnosis1, info.Diagnosis1);  // the first days are kept whole
    EXPECT_EQ(back.Diagnosis2.find_first_not_of('b'), std::string::npos);
    EXPECT_TRUE(back.Diagnosis3.empty());
    const std::u16string packed(buffer.data(), static_cast<size_t>(result.DiagnosisLength));
    const std::string header = std::to_string(2000) + "," + std::to_string(back.Diagnosis2.size()) + ",0,";
    EXPECT_EQ(platform::Utf16ToUtf8(packed.substr(0, header.size())), header);
    EXPECT_EQ(packed.size(), header.size() + 2000 + back.Diagnosis2.size());
}

TEST(CaseConversions, QuotesHaveAStoredForm)
{
    struct Row {
        const char* text;
        const char* stored;
        const char* restored;
    } rows[] = {
        {"O'Brien", "O#*#Brien", "O'Brien"},
        {"''", "#*##*#", "''"},
        {"no quote", "no quote", "no quote"},
        {"was #*# stored", "was #*# stored", "was ' stored"},  // an old stored form reads as a quote
        {"", "", ""},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        CVelmoraDataBaseEx::ConvertStingSingleQuote(text, true);
        EXPECT_EQ(text, row.stored);
        text = row.text;
        CVelmoraDataBaseEx::ConvertStingSingleQuote(text, false);
        EXPECT_EQ(text, row.restored);
    }

    SDiagnosisInfo info;
    for (std::string* t : {&info.FreeText, &info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3, &info.PatientNo,
                           &info.ClinicalInfo, &info.Patient.Name, &info.Record.DataFilePath, &info.Record.RstFilePath,
                           &info.Record.RstOrgFilePath, &info.AdviceDoctor.DoctorNo, &info.AdviceDoctor.DoctorName,
                           &info.ReportDoctor.DoctorName, &info.ReportDoctor.SignaturePath})
        *t = "a'b";
    CVelmoraDataBaseEx::ConvertStringDiagnosisInfo(info, true);
    for (const std::string* t : {&info.FreeText, &info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3, &info.PatientNo,
                                 &info.ClinicalInfo, &info.Patient.Name, &info.Record.DataFilePath,
                                 &info.Record.RstFilePath, &info.Record.RstOrgFilePath, &info.AdviceDoctor.DoctorNo,
                                 &info.AdviceDoctor.DoctorName})
        EXPECT_EQ(*t, "a#*#b");
    // The reporting doctor's texts and the signature path keep their form.
    EXPECT_EQ(info.ReportDoctor.DoctorName, "a'b");
    EXPECT_EQ(info.ReportDoctor.SignaturePath, "a'b");
}

} // namespace
