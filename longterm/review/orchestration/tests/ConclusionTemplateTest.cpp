// Expansion of conclusion templates: lead names, percent signs left alone, field tokens and the
// values of the fields that compute something.
#include <HolterView/ConclusionTemplate.h>

#include <HolterBase/VelmoraDateTime.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using holter_view::SReportFieldData;
using holter_view::SReportFieldEvent;

// Samples per second. Positions and lengths in these tests are sample counts, so seconds are
// multiplied by this before they go into the data.
constexpr int kRate = 256;

// A 3-channel case of 1000 beats, 55 of them ventricular, analysed from 08:00:00.
SReportFieldData MakeCase()
{
    // The sample rate and lead count are stored in several places because the fields do not all
    // read the same one. The tests below clear Wave.SampleRate or data.SampleRate separately to
    // reach the respective divisions.
    SReportFieldData data;
    data.Case.Patient.Name = "张三";
    data.Case.Patient.Age = 61;
    data.Case.Record.SampleRate = kRate;
    data.Case.Record.LeadType = 3;
    // Clock-time fields add an event's position to this start, so an event one hour in reads
    // "09:00:00".
    data.Case.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2024-03-05 08:00:00");
    data.AnalysisBegin = data.Case.Record.BeginRecordTime;
    data.Wave.LeadType = 3;
    data.Wave.SampleRate = kRate;
    data.SampleRate = kRate;
    data.Overview.Beats = 1000;
    data.Overview.VentricularBeats = 55;
    data.Overview.SupraventricularBeats = 1000;
    return data;
}

// Turns hours into a sample position, for example 3 hours into 3 * 3600 * 256 = 2764800. The
// product is an int, which holds up to 2330 hours.
int Hours(int h)
{
    return h * 3600 * kRate;
}

TEST(ConclusionTemplate, ExpandsLeadNamesAndFieldTokens)
{
    const SReportFieldData data = MakeCase();
    const std::array<std::string, 3> leads{"II", "V1", "V5"};
    // The field is chosen by the number behind the "-" and not by the name, so "[#x-21]" and
    // "[#Beats-21]" both give 1000. An id without a field, or one too large for an int, expands to
    // nothing, whereas a malformed token stays as written. In "%%s" the second "%" and the "s" are
    // still taken as a lead name, which leaves "%II".
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%s, %s and %s", "II, V1 and V5"},
        {"50%", "50%"},
        {"%d", "%d"},
        {"100%% %n %x %", "100%% %n %x %"},
        {"%s%s%s %s", "IIV1V5 %s"},  // a fourth "%s" stays as written
        {"%%s", "%II"},
        {"no brackets", "no brackets"},
        {"[#x-21]", "1000"},
        {"[#x-150]", ""},
        {"[#x--1]", "[#x--1]"},  // two "-": no token
        {"[#x-x]", "张三"},
        {"[#x-99999999999]", ""},
        {"Beats:[#Beats-21]", "Beats:1000"},
        {"Age [#Age-5], V [#V-43] ([#V%-44], [#V-45])", "Age 61, V 55 (5.5%, 55‰)"},
        {"[#a-b-21]", "[#a-b-21]"},   // a name holding "-" is no token
        {"[x-21]", "[x-21]"},
        {"[#x21]", "[#x21]"},
        {"[#x-21", "[#x-21"},
        {"[a[#x-21]", "[a[#x-21]"},   // the token search goes on behind the first "]"
        {"[#x-21][#y-1][#z-2]", "1000张三"},
        {"[#x-2]]", "三]"},
        {"[", "["},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holter_view::ExpandTemplate(c.text, leads, data), c.expanded) << c.text;
    // Missing lead names read as empty ones.
    EXPECT_EQ(holter_view::ExpandTemplate("%s/%s/%s", {"II", "", ""}, data), "II//");
}

TEST(ConclusionTemplate, SharesOfTheBeatsNeverTakeExponentForm)
{
    // The value is x / beats * scale. From the cases, 5.5 keeps its decimal while 12.3 prints
    // "12", 123.4 "123" and 333.3 "333". One beat in 10000000 is 0.00001 percent, which a general
    // float format would print as "1e-05". With no beats at all the text is "0" instead of a
    // division by zero.
    const struct {
        int x, beats;
        float scale;
        const char* text;
    } cases[] = {
        {1000, 1000, 100, "100"}, {55, 1000, 100, "5.5"}, {123, 1000, 100, "12"},
        {1, 1000000, 100, "0.0001"}, {1, 10000000, 100, "0.00001"}, {1, 3, 1000, "333"},
        {0, 1000, 100, "0"}, {7, 0, 100, "0"}, {1234, 1000, 100, "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holter_view::ShareText(c.x, c.beats, c.scale), c.text) << c.x << "/" << c.beats;
}

TEST(ConclusionTemplate, RecordingLengthFields)
{
    SReportFieldData data = MakeCase();
    const struct {
        int seconds;
        const char* hoursMinutes;
        const char* minutes;
    } cases[] = {
        {9 * 3600 + 5 * 60, "09:05", "545"},
        {25 * 3600 + 30 * 60 + 59, "25:30", "1530"},
        {0, "00:00", "0"},
    };
    for (const auto& c : cases) {
        // Works backwards from a length to a file size: two bytes per sample and lead. For 9:05,
        // 32700 s * 256 * 2 * 3 = 50227200 bytes. Field 15 must turn that back into "09:05" and
        // field 18 into 545 minutes. Hours run on past 24, and left-over seconds are dropped, so
        // 25:30:59 reads "25:30" and 1530.
        data.DataFileBytes = int64_t{c.seconds} * kRate * 2 * data.Wave.LeadType;
        EXPECT_EQ(holter_view::ReportFieldValue(data, 15), c.hoursMinutes) << c.seconds;
        EXPECT_EQ(holter_view::ReportFieldValue(data, 18), c.minutes) << c.seconds;
    }
    // An empty wave description divides by nothing.
    data.Wave.LeadType = 0;
    EXPECT_EQ(holter_view::ReportFieldValue(data, 15), "00:00");
    // The lead count is put back so that the sample rate alone makes the divisor zero in the next
    // check.
    data.Wave.LeadType = 3;
    data.Wave.SampleRate = 0;
    EXPECT_EQ(holter_view::ReportFieldValue(data, 18), "0");
}

TEST(ConclusionTemplate, FieldsWithoutBeatsRateOrEvents)
{
    SReportFieldData data = MakeCase();
    data.Overview = {};
    data.SampleRate = 0;
    // Field 86 reads the int at byte 160 of Overview. A non-zero value there makes sure that its
    // "0" comes from the missing sample rate and not from an empty pause. The offset is tied to
    // the structure's layout, so moving members breaks this line.
    std::memcpy(reinterpret_cast<char*>(&data.Overview) + 160, &kRate, sizeof kRate);
    const struct {
        int field;
        const char* text;
    } cases[] = {
        {23, "0%"}, {44, "0%"}, {45, "0‰"}, {68, "0‰"}, {86, "0"},
        {51, "0"}, {62, "0"}, {63, "00:00:00"}, {64, "0"}, {65, "00:00:00"},
        {60, "0"}, {61, "00:00:00"}, {46, ""}, {47, ""}, {91, ""}, {102, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(holter_view::ReportFieldValue(data, c.field), c.text) << c.field;

    // Hours is now present but has no entries, a different state from the absent one above. The
    // hourly maximum must stay empty in both.
    data.Hours.emplace();
    data.STSamples = 0;
    EXPECT_EQ(holter_view::ReportFieldValue(data, 46), "");
    EXPECT_EQ(holter_view::ReportFieldValue(data, 92), "0");
}

TEST(ConclusionTemplate, EventAndHourFields)
{
    // Each event holds its start, its end, a beat count and a rate. Field 55 adds up the beats, 12
    // + 40 + 8 = 60. The lowest rate, 110, belongs to the event at 08:00 + 3 h, hence "11:00:00"
    // in field 63.
    SReportFieldData data = MakeCase();
    // Supraventricular tachycardias: two of equal highest rate, the first one counts.
    data.Events[15] = {
        SReportFieldEvent{Hours(1), Hours(1) + 10 * kRate, 12, 150},
        SReportFieldEvent{Hours(2), Hours(2) + 30 * kRate, 40, 150},
        SReportFieldEvent{Hours(3), Hours(3) + 30 * kRate, 8, 110},
    };
    data.Hours = std::vector<SHourHRInfo>(3);
    // Hours 1 and 2 tie at 9 ventricular beats, and the earlier one is expected, at 09:00:00.
    for (int h = 0; h < 3; ++h) (*data.Hours)[h].Position = Hours(h);
    (*data.Hours)[1].VentricularBeats = 9;
    (*data.Hours)[2].VentricularBeats = 9;
    (*data.Hours)[0].SupraventricularBeats = 4;
    // 90 minutes and 59 seconds of samples. Fields 91 and 93 must read "90", so the started minute
    // is dropped, not rounded up.
    data.STSamples = int64_t{90} * 60 * kRate + 59 * kRate;
    // 769 samples are 769 * 1000 / 256 = 3003.9 ms. The extra sample shows that field 86 rounds to
    // "3004" where cutting off would give 3003.
    const int pause = 3 * kRate + 1;
    std::memcpy(reinterpret_cast<char*>(&data.Overview) + 160, &pause, sizeof pause);
    const float sdnn = 123.456f;
    std::memcpy(reinterpret_cast<char*>(&data.Overview) + 264, &sdnn, sizeof sdnn);

    const struct {
        int field;
        const char* text;
    } cases[] = {
        {55, "60"}, {62, "110"}, {63, "11:00:00"}, {64, "150"}, {65, "09:00:00"},
        {60, "30"}, {61, "10:00:00"},  // the longest one, the first of equal lengths
        {46, "9"}, {47, "09:00:00"}, {69, "4"}, {70, "08:00:00"},
        {86, "3004"}, {91, "90"}, {93, "90"}, {94, "123.46"},
        {12, "2024-03-05"}, {11, "08:00:00"}, {13, "2024-03-05 08:00:00"},
        {1, "张"}, {2, "三"},
    };
    for (const auto& c : cases) EXPECT_EQ(holter_view::ReportFieldValue(data, c.field), c.text) << c.field;
}

}  // namespace
