// JSON forms of the examination, patient and recorder-settings records, and the date-time text.
#include "RecordJson.h"
#include "TextConvert.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace teleconsult;

namespace {

// The capacity is deduced from the array itself, so a test cannot pass a length that does not fit
// the field.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view text)
{
    CopyToField(text, field, N);
}

Json::Value Parse(const std::string& text)
{
    Json::Value root;
    // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. After a
    // parse failure the test goes on with whatever root holds.
    EXPECT_TRUE(ParseJsonText(text, root)) << text;
    return root;
}

}  // namespace

TEST(TeleconsultRecords, ServiceDateTimeTextRoundTrips)
{
    // Shows the packing: 0x07E5 is 2021 in the top 16 bits, then one byte each for month 03 and
    // day 04, a zero byte, and hour 05, minute 06 and second 07.
    EXPECT_EQ(FormatServiceDateTime(0x07E5030400050607ull), u"2021-03-04 05:06:07");
    // The year is written without padding and the other parts with two digits, so zero gives
    // "0-00-00" and not "0000-00-00".
    EXPECT_EQ(FormatServiceDateTime(0), u"0-00-00 00:00:00");
    // The reader is laxer than the writer: it takes slashes or a T as separators, drops fractions
    // of a second, and turns text without a date into 0 instead of failing.
    struct Case {
        const char16_t* text;
        PackedDateTime value;
    } cases[] = {
        {u"2021-03-04 05:06:07", 0x07E5030400050607ull},
        {u"0-00-00 00:00:00", 0},
        {u"2021/3/4", 0x07E5030400000000ull},
        {u"2021-03-04T05:06:07.250", 0x07E5030400050607ull},
        {u"", 0},
        {u"today", 0},
        {u" 1999-12", 0x07CF0C0000000000ull},       // leading blanks; missing parts are 0
        {u"2021--03--04", 0x07E5030400000000ull},   // a run of separators counts once
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseServiceDateTime(c.text), c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(TeleconsultRecords, ExaminationObjectHasTheKeysOfItsMask)
{
    tagECGCheckList check{};
    // -1 and 0xFFFFFFFF have only one bits, so they show whether each member is written with the
    // right sign: DBP has to stay -1 and State has to become 4294967295.
    check.DBP = -1;
    check.State = 0xFFFFFFFFu;
    check.BG = 5.5f;
    // With mask 0 there are 34 keys. Bit 0x200000 adds BG, 0x400000 adds DBP and SBP, and 0x800000
    // adds EmergencyLevel, so all bits give 34 + 1 + 2 + 1 = 38.
    struct Case {
        uint32_t mask;
        unsigned members;
        bool bg, bp, emergency;
    } cases[] = {
        {0, 34, false, false, false},
        {0x200000, 35, true, false, false},
        {0x400000, 36, false, true, false},
        {0x800000, 35, false, false, true},
        {0xFFFFFFFF, 38, true, true, true},
    };
    for (const auto& c : cases) {
        Json::Value object;
        CheckListToJson(check, object, c.mask);
        // Counted after writing and parsing again, so the numbers hold for the text that is sent
        // and not just for the object in memory.
        const Json::Value root = Parse(WriteJsonText(object));
        EXPECT_EQ(root.size(), c.members) << c.mask;
        EXPECT_EQ(root.isMember("BG"), c.bg);
        EXPECT_EQ(root.isMember("DBP"), c.bp);
        EXPECT_EQ(root.isMember("SBP"), c.bp);
        EXPECT_EQ(root.isMember("EmergencyLevel"), c.emergency);
        // These keys must stay out whatever the mask, even with all bits set.
        for (const char* never : {"PrintStatus", "HospitalId", "UploadTime", "PatientName"})
            EXPECT_FALSE(root.isMember(never)) << never;
    }
    Json::Value object;
    CheckListToJson(check, object, 0xFFFFFFFF);
    const std::string text = WriteJsonText(object);
    EXPECT_NE(text.find("\"DBP\" : -1,"), std::string::npos);
    EXPECT_NE(text.find("\"State\" : 4294967295,"), std::string::npos);
    // 5.5 is exact in binary, so widening the float to double adds no stray digits to the text.
    EXPECT_NE(text.find("\"BG\" : 5.5,"), std::string::npos);
    EXPECT_NE(text.find("\"CollectTime\" : \"0-00-00 00:00:00\""), std::string::npos);

    Json::Value patient, device;
    PatientToJson(tagECGPatient{}, patient);
    DeviceSetToJson(tagDeviceSet{}, device);
    // A member added to or removed from either converter changes these counts, so they have to be
    // updated with it.
    EXPECT_EQ(patient.size(), 23u);
    EXPECT_EQ(device.size(), 14u);
}

TEST(TeleconsultRecords, OutgoingTextIsStyledUtf8)
{
    tagECGPatient patient{};
    Set(patient.FirstName, u"张");
    Set(patient.LastName, u"a\"b\\c\n");
    Json::Value object;
    PatientToJson(patient, object);
    const std::string text = WriteJsonText(object);
    // One member per line, three spaces of indentation, keys in byte order, a final line break.
    EXPECT_EQ(text.rfind("{\n   \"Address\" : \"\",\n   \"Age\" : 0,\n", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\"FirstName\" : \"\xE5\xBC\xA0\""), std::string::npos) << text;  // raw UTF-8
    // In the raw string literal each backslash stands for itself: quote, backslash and line feed
    // must each appear as a two-character escape.
    EXPECT_NE(text.find(R"("LastName" : "a\"b\\c\n")"), std::string::npos) << text;
}

TEST(TeleconsultRecords, PatientRoundTripsThroughItsJsonText)
{
    tagECGPatient patient{};
    Set(patient.PatientId, u"P-0001");
    Set(patient.FirstName, u"张三");
    Set(patient.LastName, u"Müller");
    Set(patient.Address, u"北京市 1号\t楼");
    // 15 characters and the terminator fill the 16 places exactly, so a cut one character too
    // early would show.
    Set(patient.Phone, u"123456789012345");  // full text[16]
    patient.Sex = 2;
    patient.Age = 12345;
    patient.Height = 65535;
    patient.Weight = 700;
    patient.Birthdate = 0x07C4010200000000ull;
    patient.BloodPressure = 0x00780050;
    patient.BloodType = 3;
    patient.Race = 255;
    patient.HeightUnit = 1;
    patient.WeightUnit = 2;

    Json::Value object;
    PatientToJson(patient, object);
    tagECGPatient back{};
    JsonToPatient(Parse(WriteJsonText(object)), back);
    // memcmp also covers what follows each terminator, so the reader must leave that zero. A
    // member that is zero here would match even if a converter forgot it; give a new member a
    // non-zero value to cover it.
    EXPECT_EQ(std::memcmp(&patient, &back, sizeof patient), 0);

    tagDeviceSet device{};
    // Negative values check that signed members keep their sign on the way through text.
    device.DeviceSetId = -5;
    device.BeginTime = 0x07E5030400050607ull;
    device.SampleRate = -1000;
    device.BatteyInfo = 0x7FFFFFFF;
    device.MeasureCount = -1;
    Json::Value deviceObject;
    DeviceSetToJson(device, deviceObject);
    tagDeviceSet deviceBack{};
    JsonToDeviceSet(Parse(WriteJsonText(deviceObject)), deviceBack);
    EXPECT_EQ(std::memcmp(&device, &deviceBack, sizeof device), 0);
}

TEST(TeleconsultRecords, ReadersNarrowAndKeepWhatTheReplyLacks)
{
    // Starts with non-zero values, so that a field the reader left alone can be told from one it
    // cleared.
    ECGCheckListEx start{};
    Set(start.PatientName, u"keep me");
    Set(start.Remark, u"old remark");
    start.State = 3;
    start.BG = 1.5f;
    start.HospitalId = 77;

    struct Case {
        const char* json;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // record as its argument.
        void (*check)(const ECGCheckListEx&);
    } cases[] = {
        {R"({"DataSrc":300,"State":7.9})", [](const ECGCheckListEx& c) {
             // Integers keep their low bits: 300 - 256 = 44 in this one-byte field. Fractions are
             // cut, not rounded, so 7.9 gives 7.
             EXPECT_EQ(c.DataSrc, 44);
             EXPECT_EQ(c.State, 7u);
         }},
        {R"({"BG":6,"DBP":-1,"SBP":70000})", [](const ECGCheckListEx& c) {
             EXPECT_FLOAT_EQ(c.BG, 6.0f);
             EXPECT_EQ(c.DBP, -1);
             // 70000 - 65536 = 4464 is what remains in 16 bits.
             EXPECT_EQ(c.SBP, static_cast<int16_t>(70000 & 0xFFFF));
         }},
        {R"({"State":null,"Remark":null})", [](const ECGCheckListEx& c) {
             // A null counts like a missing key: the old value stays.
             EXPECT_EQ(c.State, 3u);
             EXPECT_EQ(FieldText(c.Remark, 128), u"old remark");
             EXPECT_EQ(FieldText(c.PatientName, 64), u"keep me");
         }},
        // Values of a type the field cannot take are skipped, never thrown.
        {R"({"State":"5","Remark":12,"HospitalId":[1],"BG":"x","CollectTime":5,"Pacemaker":1e20})",
         [](const ECGCheckListEx& c) {
             EXPECT_EQ(c.State, 3u);
             EXPECT_EQ(FieldText(c.Remark, 128), u"old remark");
             EXPECT_EQ(c.HospitalId, 77u);
             EXPECT_FLOAT_EQ(c.BG, 1.5f);
             EXPECT_EQ(c.CollectTime, 0u);
             // 1e20 is a number but lies beyond the integer range, so it is skipped like a wrong
             // type and not narrowed.
             EXPECT_EQ(c.Pacemaker, 0);
         }},
        {R"({"Ward":"1234567890123456789012345678901","PatientName":"x"})", [](const ECGCheckListEx& c) {
             EXPECT_EQ(FieldText(c.Ward, 32), u"1234567890123456789012345678901");
             EXPECT_EQ(c.Ward[31], 0);
             EXPECT_EQ(FieldText(c.PatientName, 64), u"x");
             // The old name "keep me" was longer than "x"; its remaining characters must be
             // cleared, not merely hidden behind the new terminator.
             for (std::size_t i = 1; i < 64; ++i)
                 EXPECT_EQ(c.PatientName[i], 0);
         }},
        {R"({"Pacemaker":true,"HospitalId":4294967295,"UploadTime":"2021-03-04 05:06:07"})",
         [](const ECGCheckListEx& c) {
             EXPECT_EQ(c.Pacemaker, 1);
             EXPECT_EQ(c.HospitalId, 0xFFFFFFFFu);
             EXPECT_EQ(c.UploadTime, 0x07E5030400050607ull);
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that no case sees values written by the one before.
        ECGCheckListEx record = start;
        JsonToCheckListEx(Parse(c.json), record);
        SCOPED_TRACE(c.json);
        c.check(record);
    }
}

TEST(TeleconsultRecords, OverlongTextsAreCutAtTheFieldCapacity)
{
    const std::string longText(200, 'x');
    ECGCheckListEx record{};
    record.HospitalId = 0x5A5A5A5A;  // the field after HospitalName
    JsonToCheckListEx(Parse("{\"HospitalName\":\"" + longText + "\",\"ApplicationId\":\"" + longText + "\"}"),
                      record);
    // Of 200 characters 63 remain, as the last of the 64 places is kept for the terminator.
    EXPECT_EQ(FieldText(record.HospitalName, 64), std::u16string(63, u'x'));
    EXPECT_EQ(FieldText(record.ApplicationId, 64), std::u16string(63, u'x'));
    // The marker is still intact, so the long name did not run over into the neighbouring field.
    EXPECT_EQ(record.HospitalId, 0x5A5A5A5Au);

    // A surrogate pair is never split at the cut.
    std::string emoji;
    for (int i = 0; i < 40; ++i)
        emoji += "\xF0\x9F\x98\x80";
    tagECGPatient patient{};
    JsonToPatient(Parse("{\"Phone\":\"" + emoji + "\"}"), patient);
    // Each emoji takes two UTF-16 units. Of the 16 places 15 can hold text, which is enough for 7
    // pairs or 14 units; the fifteenth place stays free because half a pair would be invalid.
    EXPECT_EQ(FieldText(patient.Phone, 16).size(), 14u);
}

TEST(TeleconsultRecords, NonObjectRepliesChangeNothing)
{
    // The last text has a valid object inside an array; the readers must not look into it.
    for (const char* json : {"null", "[]", "3", "\"text\"", "[{\"State\":1}]"}) {
        ECGCheckListEx record{};
        record.State = 9;
        tagECGPatient patient{};
        patient.Sex = 1;
        tagDeviceSet device{};
        device.LeadType = 4;
        const Json::Value root = Parse(json);
        JsonToCheckListEx(root, record);
        JsonToPatient(root, patient);
        JsonToDeviceSet(root, device);
        EXPECT_EQ(record.State, 9u) << json;
        EXPECT_EQ(patient.Sex, 1) << json;
        EXPECT_EQ(device.LeadType, 4) << json;
    }
    Json::Value root;
    // Empty and unfinished texts are refused, while comments are accepted.
    EXPECT_FALSE(ParseJsonText("", root));
    EXPECT_FALSE(ParseJsonText("{\"a\":", root));
    EXPECT_TRUE(ParseJsonText("// comment\n{\"a\":1}", root));
}

TEST(TeleconsultRecords, ReplyTextsBeyondTheLimitAreCutAtACharacter)
{
    // Limit 8 bytes of JSON text per string value. Cuts never split a character or an escape;
    // what lies outside string values (comments with quotes included) is kept as it is.
    struct Case {
        const char* json;
        const char* cut;  // "" when nothing is cut
    };
    const Case cases[] = {
        {R"({"a":"12345678","b":1})", ""},
        {R"({"a":"123456789","b":1})", R"({"a":"12345678","b":1})"},
        {R"(["123456\u4e2d\u6587x"])", R"(["123456"])"},
        {R"(["1234567\"89"])", R"(["1234567"])"},
        {"[\"12345\xE4\xB8\xAD\xE6\x96\x87\"]", "[\"12345\xE4\xB8\xAD\"]"},
        {"[\"1234567\xF0\x9F\x98\x80\"]", "[\"1234567\"]"},
        {"// a \"comment\n[\"123456789\"]", "// a \"comment\n[\"12345678\"]"},
        {"/* \" */[\"123456789\",\"ab\"]", "/* \" */[\"12345678\",\"ab\"]"},
        {R"(["123456789)", R"(["12345678)"},
        {R"({"123456789":"abcdefghij"})", R"({"12345678":"abcdefgh"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(CutLongJsonTexts(c.json, 8), c.cut);
    }

    // Through the parser: a value beyond the limit reads as its first kMaxJsonTextBytes bytes.
    Json::Value root;
    // ASSERT stops the test here, as the checks below mean nothing without a parsed root. The text
    // is 5 bytes over the limit.
    ASSERT_TRUE(ParseJsonText("{\"Diagnosis\":\"" + std::string(kMaxJsonTextBytes + 5, 'd') + "\",\"Rate\":72}", root));
    EXPECT_EQ(root["Diagnosis"].asString().size(), kMaxJsonTextBytes);
    // Reading the member after the long one shows that the cut kept the closing quote and
    // everything behind it.
    EXPECT_EQ(root["Rate"].asInt(), 72);
}
