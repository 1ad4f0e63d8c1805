// The report fields of conclusion templates on the analysed day-long case (MIT-BIH 100 and 208 in
// turn, stored form): the text of every field 0 to 101, read from the open case as the report
// page reads it, held to the texts this program gave when the fields were first checked one by
// one. A change of a field's source, format or rounding shows here as the field's number.
#include "DayLongCaseFixture.h"

#include <HolterView/ConclusionTemplate.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <LongTermTestLanguage.h>


#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The texts of the fields, by field number.
const char* const kPinned[102] = {
    /*   0 */ "张三", "张", "三", "H-2023-0501", "男", "61",
    /*   6 */ "1962-07-14", "172", "68", "Dr. Advice", "Dr. Report", "08:00:00",
    /*  12 */ "2023-03-15", "2023-03-15 08:00:00", "无起搏器", "24:04", "24小时", "4分钟",
    /*  18 */ "1444", "3导联", "2023-05-02 09:30:15", "125567", "0", "0%",
    /*  24 */ "0", "0%", "87", "72", "08:26:35", "131",
    /*  30 */ "08:49:46", "0", "08:00:00", "0", "08:00:00", "1008",
    /*  36 */ "08:00:06", "50", "0", "0%", "120", "0",
    /*  42 */ "0%", "30750", "24%", "245‰", "1299", "10:00:00",
    /*  48 */ "2471", "9567", "0", "0", "1025", "0",
    /*  54 */ "0", "0", "89", "0", "0", "0",
    /*  60 */ "0", "00:00:00", "0", "00:00:00", "0", "00:00:00",
    /*  66 */ "760", "0.61%", "6.1‰", "33", "10:00:00", "760",
    /*  72 */ "0", "0", "0", "0", "0", "0",
    /*  78 */ "0", "0", "00:00:00", "0", "00:00:00", "0",
    /*  84 */ "00:00:00", "0", "0", "08:00:00", "0", "0",
    /*  90 */ "0.00", "0", "0", "0", "98.39", "98.35",
    /*  96 */ "35.97", "46.56", "35.97", "6783", "10.03", "7.24",
};

class ReportFieldsOfADay : public realcase::DayLongCase {};

TEST_F(ReportFieldsOfADay, EveryFieldReadsAsPinnedOnTheAnalysedDay)
{
    // The shipped Chinese texts, as a new install shows them.
    ASSERT_TRUE(holtertest::UseShippedLanguage());
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    // The analysed case opened with the patient and doctors the workstation hands over; the
    // results stay those of the analysis.
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    info.Patient.Name = "张三";
    info.Patient.Sex = 1;
    info.Patient.Age = 61;
    info.Patient.Birthdate = CVelmoraDateTime::StringToTime("1962-07-14 00:00:00");
    info.Patient.Height = 172;
    info.Patient.Weight = 68;
    info.PatientNo = "H-2023-0501";
    info.AdviceDoctor.DoctorName = "Dr. Advice";
    info.ReportDoctor.DoctorName = "Dr. Report";
    info.Record.PrintTime = CVelmoraDateTime::StringToTime("2023-05-02 09:30:15");
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);

    const holter_view::SReportFieldData data = holter_view::ReadReportFieldData();
    std::string all;
    for (int n = 0; n < 102; ++n) {
        const std::string value = holter_view::ReportFieldValue(data, n);
        all += "    \"" + value + "\",  // " + std::to_string(n) + "\n";
        if (kPinned[n] != nullptr)
            EXPECT_EQ(value, kPinned[n]) << "field " << n;
        else
            ADD_FAILURE() << "field " << n << " has no pinned text";
    }
    // A female patient (sex 0 in the long-term record; 1 is male, 2 unknown).
    info.Patient.Sex = 0;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    EXPECT_EQ(holter_view::ReportFieldValue(holter_view::ReadReportFieldData(), 4), "女");
    EXPECT_EQ(holter_view::ReportFieldValue(data, -1), "");
    EXPECT_EQ(holter_view::ReportFieldValue(data, 102), "");
    if (HasFailure())
        std::printf("The fields as read:\n%s", all.c_str());
}

}  // namespace
