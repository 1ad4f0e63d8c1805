// Examination and diagnosis-result operations against the loopback service: the request on the
// wire, the reply in the caller's records, and what a failed exchange leaves.
#include "ClientTestSupport.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <stdsoap2.h>

#include <gtest/gtest.h>

#include <json/value.h>

#include <cstring>

using namespace teleconsult::testing;
using teleconsult::ExchangeLimits;
using teleconsult::ParseJsonText;

namespace {

Json::Value ParsedElement(const RecordedRequest& request, const std::string& name)
{
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(ElementText(request.body, name), value)) << name;
    return value;
}

// tagECGResult only points at its two texts, so this keeps the zeroed buffers next to it and aims
// the pointers at them. Use it in place: a copy's pointers would still lead into the buffers of
// the object it was copied from.
struct ResultBuffers {
    char16_t diagnosis[kEcgDiagnosisCapacity] = {};
    char16_t feature[kEcgFeatureCapacity] = {};
    tagECGResult result{};
    ResultBuffers()
    {
        result.Diagnosis = diagnosis;
        result.Feature = feature;
    }
};

}  // namespace

// Follows two AddCheck calls on one client: the first brings a login with it and the second does
// not, which the request counts of 2 and then 3 confirm.
TEST(TeleconsultExam, AddCheckSendsTheRecordsAndTheMaskAndReturnsTheNewId)
{
    ClientFixture f;
    f.service.AddUser("", "", "{}", "T0");  // the silent login of a fresh object is accepted
    Answer answer;
    answer.text = "A77";
    f.service.SetAnswer("AddCheck", answer);
    tagECGCheckList checkList{};
    teleconsult::CopyToField(u"PN-1", checkList.PatientNo, 32);
    // Both BG and DBP get a value, so whichever of them is absent from the request was left out by
    // the mask and not for being zero.
    checkList.BG = 5.5f;
    checkList.DBP = 80;
    tagECGPatient patient{};
    teleconsult::CopyToField(u"张", patient.FirstName, 32);
    tagDeviceSet deviceSet{};
    deviceSet.SampleRate = 500;

    // 0x200000 is a single bit, sent as 2097152 in nValidItem. It lets BG through, while DBP is
    // held back although it is 80.
    EXPECT_EQ(f.client.AddCheck(checkList, patient, deviceSet, 0x200000), u"A77");
    const auto requests = f.service.Requests();
    ASSERT_EQ(requests.size(), 2u);  // a fresh object logs in first
    EXPECT_EQ(requests[0].operation, "ValidateUser");
    const RecordedRequest& add = requests[1];
    EXPECT_EQ(add.operation, "AddCheck");
    EXPECT_TRUE(add.hadToken);
    EXPECT_EQ(ElementText(add.body, "nValidItem"), "2097152");
    const Json::Value sent = ParsedElement(add, "ecgCheckListJson");
    EXPECT_EQ(sent["PatientNo"].asString(), "PN-1");
    EXPECT_TRUE(sent.isMember("BG"));
    EXPECT_FALSE(sent.isMember("DBP"));
    EXPECT_FALSE(sent.isMember("SBP"));
    EXPECT_FALSE(sent.isMember("EmergencyLevel"));
    EXPECT_EQ(ParsedElement(add, "patientJson")["FirstName"].asString(), "张");
    EXPECT_EQ(ParsedElement(add, "deviceSetJson")["SampleRate"].asInt(), 500);

    // Logged in now: the next one sends no login; an absent result is the empty id.
    f.service.SetAnswer("AddCheck", Answer{});
    EXPECT_EQ(f.client.AddCheck(checkList, patient, deviceSet, 0), u"");
    EXPECT_EQ(f.service.Requests().size(), 3u);
}

// The reply carries two results, the new id as text and the exists flag as the extra integer. The
// flag goes out through a pointer, so the test has to show when that target is written.
TEST(TeleconsultExam, AddLocalCheckStoresTheExistsFlagOnlyAfterAReply)
{
    ClientFixture f;
    Answer answer;
    answer.text = "A5";
    answer.extraInteger = 1;
    f.service.SetAnswer("AddLocalCheck", answer);
    // 9 is neither 0 nor 1, so it reveals whether the call wrote to the target.
    int exists = 9;
    EXPECT_EQ(f.client.AddLocalCheck({}, {}, {}, 0, &exists), u"A5");
    EXPECT_EQ(exists, 1);

    Behaviour fault;
    fault.kind = Behaviour::Kind::Fault;
    fault.faultCode = "Receiver";
    // Naming the operation keeps the fault for AddLocalCheck, so another request such as a silent
    // login does not use it up.
    fault.operation = "AddLocalCheck";
    f.service.Push(fault);
    // The first call left 1 here, so the marker has to be set again before the failing call.
    exists = 9;
    EXPECT_EQ(f.client.AddLocalCheck({}, {}, {}, 0, &exists), u"");
    EXPECT_EQ(exists, 9);
}

TEST(TeleconsultExam, IntegerOperationsSendTheirElementsAndPassTheServersAnswer)
{
    ClientFixture f;
    // One integer operation: its name on the wire, a closure that makes the client call, and the
    // elements expected in the request with their texts. The closures capture the fixture and the
    // device set by reference, so both must outlive the table.
    struct Case {
        const char* operation;
        std::function<int()> call;
        std::vector<std::pair<std::string, std::string>> elements;
    };
    tagDeviceSet deviceSet{};
    deviceSet.DayCount = 3;
    // The names are those on the wire, hence DeleteCHeck with its capital H for the method
    // DeleteCheck. The mask 0xFFFFFFFF travels as a signed 32-bit integer and therefore shows up
    // as "-1".
    const std::vector<Case> cases = {
        {"ModifyCheck", [&] { return f.client.ModifyCheck(u"A1", {}, {}, deviceSet, 0xFFFFFFFF); },
         {{"appId", "A1"}, {"nValidItem", "-1"}}},
        {"DeleteCHeck", [&] { return f.client.DeleteCheck(u"应用1"); }, {{"appId", "应用1"}}},
        {"CollectComplete", [&] { return f.client.CollectComplete(u"A2", u"王医生", 4095); },
         {{"appId", "A2"}, {"collectDoctor", "王医生"}, {"checkItem", "4095"}}},
        {"ModifyDeviceSet", [&] { return f.client.ModifyDeviceSet(u"A3", deviceSet); },
         {{"appId", "A3"}}},
    };
    for (const auto& c : cases) {
        Answer answer;
        // A value other than 0 and 1 shows that the server's integer reaches the caller unchanged.
        answer.integer = 17;
        f.service.SetAnswer(c.operation, answer);
        EXPECT_EQ(c.call(), 17) << c.operation;
        const RecordedRequest request = f.Last();
        EXPECT_EQ(request.operation, c.operation);
        EXPECT_TRUE(request.hadToken) << c.operation;
        for (const auto& [name, value] : c.elements)
            EXPECT_EQ(ElementText(request.body, name), value) << c.operation << " " << name;
        // A reply without its integer reads 0, as the service's schema defaults it.
        f.service.SetAnswer(c.operation, Answer{});
        EXPECT_EQ(c.call(), 0) << c.operation;
    }
    // Each case above sends two requests, so ModifyCheck is at 0 and 1, DeleteCHeck at 2 and 3,
    // and ModifyDeviceSet at 6 and 7. An added case or a recorded login would shift these indices.
    // SOAP 1.2 carries the action inside Content-Type, which is why that header is searched.
    EXPECT_NE(f.service.Requests()[0].headers["content-type"].find("action=\"http://tempuri.org/ModifyCheck\""),
              std::string::npos);
    EXPECT_NE(f.service.Requests()[2].headers["content-type"].find("DeleteCHeck"), std::string::npos);
    Json::Value sent;
    ASSERT_TRUE(ParseJsonText(ElementText(f.service.Requests()[6].body, "deviceSetJson"), sent));
    EXPECT_EQ(sent["DayCount"].asInt(), 3);
}

TEST(TeleconsultExam, DetailsFillTheThreeRecordsOrLeaveThemAlone)
{
    ClientFixture f;
    // state and sex are the values expected after the call. The records start with State 9 and Sex
    // 7, so a row with 9 and 7 means nothing was written, whether the call returned 0 or 1.
    struct Case {
        std::optional<std::string> text;
        int expected;
        uint32_t state;
        uint8_t sex;
    } cases[] = {
        {std::nullopt, 1, 9, 7},
        {"", 1, 9, 7},
        {"not json", 1, 9, 7},
        {"{ }", 0, 9, 7},
        {R"({"State":2,"Sex":1,"SampleRate":250})", 0, 2, 1},
        {R"([1,2])", 0, 9, 7},  // no object: nothing to read
    };
    for (const auto& c : cases) {
        Answer answer;
        answer.text = c.text;
        f.service.SetAnswer("GetApplication", answer);
        ECGCheckListEx checkList{};
        checkList.State = 9;
        tagECGPatient patient{};
        patient.Sex = 7;
        tagDeviceSet deviceSet{};
        // One flat JSON object feeds all three records: State goes to the check list, Sex to the
        // patient and SampleRate to the device set. An empty object is a success that changes
        // nothing.
        EXPECT_EQ(f.client.GetDetailsAppInfo(u"A1", 3, checkList, patient, deviceSet), c.expected)
            << c.text.value_or("<absent>");
        EXPECT_EQ(checkList.State, c.state);
        EXPECT_EQ(patient.Sex, c.sex);
        // Only the row with State 2 carries a SampleRate; the others leave the initial 0.
        EXPECT_EQ(deviceSet.SampleRate, c.state == 2 ? 250 : 0);
    }
    EXPECT_EQ(ElementText(f.Last().body, "type"), "3");
}

TEST(TeleconsultExam, SignatureImageNeedsANameAndContent)
{
    ClientFixture f;
    // buffer tells whether a non-null pointer is expected. The first content is built with an
    // explicit length of 6 because it holds a zero byte, at which a plain C string would end.
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> content;
        bool buffer;
    } cases[] = {
        {"sign.png", std::string("\x89PNG\0\1", 6), true},
        {"empty.png", std::string(), true},  // zero bytes: a buffer of length 0
        {"", std::string("abc"), false},
        {std::nullopt, std::string("abc"), false},
        {"only-name.png", std::nullopt, false},
    };
    for (const auto& c : cases) {
        Answer answer;
        answer.text = c.name;
        answer.content = c.content;
        f.service.SetAnswer("GetSignatureFile", answer);
        // Marker values for both outputs: when no buffer is returned, the size must still be -5
        // and the name still "kept".
        int size = -5;
        std::u16string name = u"kept";
        unsigned char* buffer = f.client.GetSignatureFile(u"A9", &size, name);
        EXPECT_EQ(buffer != nullptr, c.buffer) << c.name.value_or("<absent>");
        if (buffer != nullptr) {
            EXPECT_EQ(size, static_cast<int>(c.content->size()));
            EXPECT_EQ(std::memcmp(buffer, c.content->data(), c.content->size()), 0);
            EXPECT_EQ(name, teleconsult::Utf8ToWString(*c.name));
        } else {
            EXPECT_EQ(size, -5);
            EXPECT_EQ(name, u"kept");
        }
        // The caller hands the buffer back through the client. This runs in the refused rounds as
        // well, with a null pointer.
        f.client.FreeMemory(buffer);
    }
    EXPECT_EQ(ElementText(f.Last().body, "applyId"), "A9");
}

TEST(TeleconsultResult, SaveResultSendsTheThirteenKeys)
{
    ClientFixture f;
    ResultBuffers b;
    // sizeof covers the terminator too, while DiagnosisLength counts only the four characters.
    std::memcpy(b.diagnosis, u"窦性心律", sizeof(u"窦性心律"));
    b.result.DiagnosisLength = 4;
    std::memcpy(b.feature, u"ignored", sizeof(u"ignored"));
    b.result.FeatureLength = 0;  // zero length: no text, whatever the buffer holds
    b.result.Measurements.Rate = -1;
    b.result.Measurements.QTcInterval = 420;
    b.result.Measurements.RV5 = 1.25f;
    Answer answer;
    answer.integer = 0;
    f.service.SetAnswer("SaveResult", answer);
    EXPECT_EQ(f.client.SaveResult(u"A1", 2, 31, b.result), 0);
    const RecordedRequest request = f.Last();
    EXPECT_EQ(request.operation, "SaveResult");
    EXPECT_EQ(ElementText(request.body, "appId"), "A1");
    EXPECT_EQ(ElementText(request.body, "checkType"), "2");
    EXPECT_EQ(ElementText(request.body, "reportDoctorId"), "31");
    const Json::Value sent = ParsedElement(request, "ecgResultJson");
    // Far fewer fields were set above, so the count shows that untouched measurements are sent as
    // well and not skipped.
    EXPECT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent["Rate"].asInt(), -1);
    EXPECT_EQ(sent["QTcInterval"].asInt(), 420);
    EXPECT_DOUBLE_EQ(sent["RV5"].asDouble(), 1.25);
    EXPECT_EQ(sent["Diagnosis"].asString(), "窦性心律");
    EXPECT_EQ(sent["Feature"].asString(), "");

    // A null feature pointer with a length also sends "", and the audit and consultation
    // operations send the same text.
    b.result.Feature = nullptr;
    b.result.FeatureLength = 12;
    EXPECT_EQ(f.client.SaveResult(u"A1", 2, 31, b.result), 0);
    // Kept as raw text, so the audit and consultation requests below must match it character for
    // character, not just in meaning.
    const std::string saved = ElementText(f.Last().body, "ecgResultJson");
    EXPECT_EQ(ParsedElement(f.Last(), "ecgResultJson")["Feature"].asString(), "");
    f.service.SetAnswer("SaveAuditResult", Answer{});
    // The 4 shows that the consultation call passes on the server's integer, while the empty audit
    // answer reads as 0.
    f.service.SetAnswer("SaveConsultationResult", IntAnswer(4));
    EXPECT_EQ(f.client.SaveAuditResult(u"A1", 2, b.result), 0);
    EXPECT_EQ(ElementText(f.Last().body, "ecgResultJson"), saved);
    EXPECT_EQ(ElementText(f.Last().body, "checkType"), "2");
    EXPECT_EQ(f.client.SaveConsultationResult(u"A1", 2, b.result), 4);
    EXPECT_EQ(ElementText(f.Last().body, "ecgResultJson"), saved);
}

TEST(TeleconsultResult, GetResultReadsPresentKeysIntoTheCallersBuffers)
{
    ClientFixture f;
    // One character too many once the terminator is counted: 3072 come in, 3071 are kept, and
    // index 3071 holds the zero.
    const std::string longText(3072, 'x');
    Answer answer;
    answer.text = R"({"Rate":70000,"QRSDuration":-90,"RV5":2.5,"SV1":null,"Diagnosis":")" + longText
                  + R"(","Feature":"ST改变"})";
    f.service.SetAnswer("GetResult", answer);
    ResultBuffers b;
    // Preset values for the two ways a measurement can lack a number: QTcInterval has no key in
    // the reply and SV1 is null. Both must keep what the caller had.
    b.result.Measurements.QTcInterval = 399;
    b.result.Measurements.SV1 = 0.75f;
    b.result.DiagnosisLength = 3072;
    ASSERT_EQ(f.client.GetResult(u"结果1", b.result), 0);
    EXPECT_EQ(f.Last().operation, "GetResult");
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "结果1");
    EXPECT_TRUE(f.Last().hadToken);
    // 70000 - 65536 = 4464: a rate that is too large wraps, and the call still succeeds.
    EXPECT_EQ(b.result.Measurements.Rate, 4464);  // low 16 bits
    EXPECT_EQ(b.result.Measurements.QRSDuration, -90);
    EXPECT_EQ(b.result.Measurements.QTcInterval, 399);
    EXPECT_FLOAT_EQ(b.result.Measurements.RV5, 2.5f);
    EXPECT_FLOAT_EQ(b.result.Measurements.SV1, 0.75f);
    EXPECT_EQ(b.result.DiagnosisLength, 3071);
    EXPECT_EQ(b.diagnosis[3070], u'x');
    EXPECT_EQ(b.diagnosis[3071], 0);
    EXPECT_EQ(std::u16string(b.feature), u"ST改变");
    // Counts UTF-16 units: S, T and two Chinese characters make 4, although the same text takes 8
    // bytes in UTF-8.
    EXPECT_EQ(b.result.FeatureLength, 4);

    // Without a feature buffer the text is dropped and its length kept.
    b.result.Feature = nullptr;
    b.result.FeatureLength = 77;
    ASSERT_EQ(f.client.GetResult(u"A1", b.result), 0);
    EXPECT_EQ(b.result.FeatureLength, 77);

    // An absent text, an empty one and broken JSON are all refused with 1. Fresh buffers in each
    // round keep one case from hiding a write made by another.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("{")}) {
        answer.text = text;
        f.service.SetAnswer("GetResult", answer);
        ResultBuffers untouched;
        untouched.result.Measurements.Rate = 61;
        EXPECT_EQ(f.client.GetResult(u"A1", untouched.result), 1);
        EXPECT_EQ(untouched.result.Measurements.Rate, 61);
    }
    // An empty object is valid JSON, so this succeeds with 0, yet with no keys to read the preset
    // rate of 61 stays.
    answer.text = "{}";
    f.service.SetAnswer("GetResult", answer);
    ResultBuffers same;
    same.result.Measurements.Rate = 61;
    EXPECT_EQ(f.client.GetResult(u"A1", same.result), 0);
    EXPECT_EQ(same.result.Measurements.Rate, 61);
}
