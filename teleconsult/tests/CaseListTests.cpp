// Case lists, application states, server settings, and the failure paths of every operation of
// the client's examination, result, list and file families.
#include "ClientTestSupport.h"
#include "RecordJson.h"
#include "ResultJson.h"
#include "TextConvert.h"

#include <stdsoap2.h>

#include <gtest/gtest.h>

#include <json/value.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace teleconsult::testing;
using teleconsult::ExchangeLimits;
using teleconsult::ParseJsonText;

namespace {

// Row arrays of a case-list answer, one guard row past the page.
struct Rows {
    static constexpr int kPage = 50;
    // The extra row lies past PageSize, so a client that writes one row too many changes a row the
    // tests can check instead of memory outside the vector.
    std::vector<ECGCheckListEx> checkLists = std::vector<ECGCheckListEx>(kPage + 1);
    std::vector<tagECGPatient> patients = std::vector<tagECGPatient>(kPage + 1);
    std::vector<tagDeviceSet> deviceSets = std::vector<tagDeviceSet>(kPage + 1);
    tagQueryResult result{};
    // Fills the outputs with values a correct answer would not give: negative counts, and State 99
    // in each row. The result points into this object's own vectors, so a copy of Rows would still
    // point at the arrays of its source.
    Rows()
    {
        result.Count = -7;
        result.Total = -8;
        result.CheckLists = checkLists.data();
        result.Patients = patients.data();
        result.DeviceSets = deviceSets.data();
        for (auto& row : checkLists)
            row.State = 99;
    }
};

// The page size must match the row arrays of Rows, because the client has no other statement of
// how many rows they can take.
tagQueryConditon PageQuery()
{
    tagQueryConditon query{};
    query.PageSize = Rows::kPage;
    return query;
}

}  // namespace

TEST(TeleconsultCaseList, QueryObjectHasEveryKeyInItsForm)
{
    tagQueryConditon query{};
    query.PageSize = 50;
    Json::Value object;
    teleconsult::QueryConditionToJson(query, object);
    // The converter alone writes 27 keys; the request test below finds 28 because the client adds
    // "HospitalId".
    EXPECT_EQ(object.size(), 27u);
    EXPECT_EQ(object["ApplicationId"].asString(), "");
    EXPECT_EQ(object["Order"].asInt(), 1);
    EXPECT_EQ(object["CheckBeginTime"].asString(), "00-00-00 00:00:00");
    EXPECT_EQ(object["PageSize"].asInt(), 50);

    // The order text must equal "ASC" as a whole: lower case, an empty text and a longer text that
    // merely starts with it all give 1.
    struct OrderCase {
        const char16_t* text;
        int expected;
    } orders[] = {{u"ASC", 0}, {u"asc", 1}, {u"DESC", 1}, {u"", 1}, {u"ASCX", 1}};
    for (const auto& c : orders) {
        // CopyToField zeroes the rest of the field, so no letters of the previous case remain
        // behind a shorter text.
        teleconsult::CopyToField(c.text, query.Order, 42);
        Json::Value o;
        teleconsult::QueryConditionToJson(query, o);
        EXPECT_EQ(o["Order"].asInt(), c.expected);
    }

    query.CheckBeginTime = {1900, 1, 1, 1, 0, 0, 0, 500};
    query.CheckEndTime = {2026, 12, 3, 4, 23, 59, 59, 999};
    // 200 does not fit a signed byte, where it would turn into -56, so this shows that the value
    // is written unsigned. State takes the opposite check with -1.
    query.Patient.Sex = 200;
    query.State = -1;
    query.CheckList.MedicalType = 255;
    teleconsult::CopyToField(u"李", query.Patient.FirstName, 32);
    teleconsult::CopyToField(u"AdviceTime", query.OrderField, 32);
    Json::Value o;
    teleconsult::QueryConditionToJson(query, o);
    EXPECT_EQ(o["CheckBeginTime"].asString(), "1900-01-01 00:00:00");
    EXPECT_EQ(o["CheckEndTime"].asString(), "2026-12-04 23:59:59");
    EXPECT_EQ(o["Sex"].asInt(), 200);
    EXPECT_EQ(o["State"].asInt(), -1);
    EXPECT_EQ(o["MedicalType"].asInt(), 255);
    EXPECT_EQ(o["FirstName"].asString(), "李");
    EXPECT_EQ(o["OrderField"].asString(), "AdviceTime");
}

TEST(TeleconsultCaseList, RequestCarriesTheQueryTheHospitalAndTheQueryType)
{
    ClientFixture f;
    // The total is a separate part of the answer: 57 cases exist although this page is empty, so
    // Count becomes 0 and Total 57.
    f.service.SetAnswer("GetApplicationList", TextAnswer("[]", 57));
    Rows rows;
    tagQueryConditon query = PageQuery();
    query.ValidItem = 0x400000;
    EXPECT_EQ(f.client.GetApplicationList(12, 2, query, rows.result), 0);
    EXPECT_EQ(rows.result.Count, 0);
    EXPECT_EQ(rows.result.Total, 57);
    // An empty list writes no row, so the first one still holds its preset State.
    EXPECT_EQ(rows.checkLists[0].State, 99u);
    const RecordedRequest request = f.Last();
    // The mask travels as a decimal number: 0x400000 is 4194304.
    EXPECT_EQ(ElementText(request.body, "nValidItem"), "4194304");
    EXPECT_EQ(ElementText(request.body, "nQueryType"), "2");
    Json::Value sent;
    ASSERT_TRUE(ParseJsonText(ElementText(request.body, "queryConditionJson"), sent));
    EXPECT_EQ(sent.size(), 28u);
    EXPECT_EQ(sent["HospitalId"].asInt(), 12);
}

TEST(TeleconsultCaseList, RowsGoIntoTheArraysUpToThePageSize)
{
    // Gives each row its own values, so a row stored at the wrong index shows up. Two rows read
    // [{"State":1,"Sex":2,"SampleRate":100},{"State":2,"Sex":2,"SampleRate":101}].
    auto rowsText = [](int n) {
        std::string text = "[";
        for (int i = 0; i < n; ++i)
            text += (i ? ",{" : "{") + std::string("\"State\":") + std::to_string(i + 1)
                    + ",\"Sex\":2,\"SampleRate\":" + std::to_string(100 + i) + "}";
        return text + "]";
    };
    // An answer that is null, a number or a string counts as an empty list and succeeds, whereas
    // an absent or empty text, broken JSON or an object fails and leaves Count at -7 and Total at
    // -8. Array elements that are no objects still count as rows.
    struct Case {
        std::optional<std::string> text;
        int result;
        int count;
        int total;
    } cases[] = {
        {rowsText(3), 0, 3, 3},
        {rowsText(60), 0, Rows::kPage, 60},  // more rows than the page: the rest are dropped
        {"null", 0, 0, 5},
        {"17", 0, 0, 5},
        {"\"text\"", 0, 0, 5},
        {std::nullopt, 1, -7, -8},
        {"", 1, -7, -8},
        {"[{", 1, -7, -8},
        {R"({"State":1})", 1, -7, -8},  // an object is no list
        {"[1, null, [2]]", 0, 3, 5},    // rows that are no objects change nothing
    };
    for (const auto& c : cases) {
        ClientFixture f;
        f.service.SetAnswer("GetApplicationList", TextAnswer(c.text, c.total));
        Rows rows;
        const tagQueryConditon query = PageQuery();
        EXPECT_EQ(f.client.GetApplicationList(1, 1, query, rows.result), c.result)
            << c.text.value_or("<absent>");
        EXPECT_EQ(rows.result.Count, c.count) << c.text.value_or("<absent>");
        EXPECT_EQ(rows.result.Total, c.total) << c.text.value_or("<absent>");
        // A starts-with test that holds only for the rowsText cases; the other texts have no row
        // values to compare.
        const bool filled = c.text && c.text->rfind("[{\"State\"", 0) == 0;
        for (int i = 0; i < c.count && filled; ++i) {
            EXPECT_EQ(rows.checkLists[i].State, static_cast<uint32_t>(i + 1));
            EXPECT_EQ(rows.patients[i].Sex, 2);
            EXPECT_EQ(rows.deviceSets[i].SampleRate, 100 + i);
        }
        // Looks at the first row past those written. For a failed call, where the count is -7,
        // that is row 0; for the 60-row answer it is row 50, the guard row itself.
        EXPECT_EQ(rows.checkLists[c.count > 0 ? c.count : 0].State, 99u);
        EXPECT_EQ(rows.checkLists[Rows::kPage].State, 99u);  // the guard row
    }
}

TEST(TeleconsultCaseList, StateAuditAndConsultationRequests)
{
    ClientFixture f;
    // The server's integer comes back to the caller unchanged, so the calls below return 3 and not
    // a plain success or failure.
    f.service.SetAnswer("SetAppState", IntAnswer(3));
    EXPECT_EQ(f.client.PrintReport(u"A1"), 3);
    EXPECT_EQ(f.Last().operation, "SetAppState");
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "A1");
    // PrintReport has no operation of its own: it is a SetAppState request with the fixed state 7.
    EXPECT_EQ(ElementText(f.Last().body, "stateValue"), "7");
    EXPECT_EQ(f.client.SetAppState(u"A2", -4), 3);
    EXPECT_EQ(ElementText(f.Last().body, "stateValue"), "-4");

    std::u16string appId = u"A3";
    EXPECT_EQ(f.client.SubmitPendingApplication(appId, 42), 0);
    EXPECT_EQ(ElementText(f.Last().body, "docId"), "42");

    // The ids are sent as compact JSON in the caller's order, and no ids give "[]". The lowest int
    // is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    struct Case {
        std::vector<int> ids;
        const char* json;
    } cases[] = {{{3, 15, -2}, "[3,15,-2]"}, {{}, "[]"}, {{-2147483647 - 1}, "[-2147483648]"}};
    for (auto& c : cases) {
        EXPECT_EQ(f.client.SubmitConsultationApplication(appId, c.ids), 0);
        EXPECT_EQ(ElementText(f.Last().body, "consultationHospitalJson"), c.json);
        EXPECT_EQ(ElementText(f.Last().body, "appId"), "A3");
    }
}

TEST(TeleconsultSettings, FileServerAddressAndPort)
{
    // A fraction is dropped (8080.9 gives 8080), true reads as 1, and a null or absent member
    // keeps the caller's value. A member of the wrong type fails the whole call: with "Port":"80"
    // even the valid address "h" is not stored, so both members must be checked before either is
    // written. 4294967296 is one more than 32 bits can hold.
    struct Case {
        std::optional<std::string> text;
        int result;
        const char16_t* address;
        int port;
    } cases[] = {
        {R"({"IPAddress":"10.1.2.3","Port":8080,"Other":1})", 0, u"10.1.2.3", 8080},
        {R"({"IPAddress":"文件服务器","Port":8080.9})", 0, u"文件服务器", 8080},
        {R"({"IPAddress":"h","Port":null})", 0, u"h", -1},
        {R"({"Port":true})", 0, u"kept", 1},
        {"{}", 0, u"kept", -1},
        {"null", 0, u"kept", -1},
        {"", 1, u"kept", -1},
        {std::nullopt, 1, u"kept", -1},
        {"[1]", 1, u"kept", -1},
        {R"({"IPAddress":5,"Port":80})", 1, u"kept", -1},
        {R"({"IPAddress":"h","Port":"80"})", 1, u"kept", -1},
        {R"({"IPAddress":"h","Port":4294967296})", 1, u"kept", -1},
    };
    ClientFixture f;
    for (const auto& c : cases) {
        f.service.SetAnswer("GetIPPort", TextAnswer(c.text));
        // Both outputs are preset anew for each case, so a value left from the previous answer
        // cannot pass for a kept one.
        std::u16string address = u"kept";
        int port = -1;
        EXPECT_EQ(f.client.GetIpPort(address, &port), c.result) << c.text.value_or("<absent>");
        EXPECT_EQ(address, c.address) << c.text.value_or("<absent>");
        EXPECT_EQ(port, c.port) << c.text.value_or("<absent>");
    }
}

TEST(TeleconsultSettings, AdvancedPasswordIsAcceptedOnlyOnAnExplicitZero)
{
    ClientFixture f;
    const struct {
        // Only 0 accepts the password. Every other integer is turned into 1, so the caller does
        // not see 7 or -1.
        int answer;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {7, 1}, {-1, 1}};
    for (const auto& c : cases) {
        f.service.SetAnswer("CheckSeniorSetPassword", IntAnswer(c.answer));
        EXPECT_EQ(f.client.ValidateAdvancedSettingPassword(5, u"密码"), c.expected) << c.answer;
    }
    EXPECT_EQ(ElementText(f.Last().body, "hospitalId"), "5");
    EXPECT_EQ(ElementText(f.Last().body, "password"), "密码");
    // The refusal comes from the last answer set above, -1. The check below shows that an empty
    // password is still sent to the server and not turned down locally.
    EXPECT_EQ(f.client.ValidateAdvancedSettingPassword(5, u""), 1);
    EXPECT_EQ(ElementText(f.Last().body, "password"), "");

    // A reply without the result element is a refusal.
    Behaviour bare;
    bare.kind = Behaviour::Kind::Raw;
    bare.httpStatus = 200;
    bare.contentType = "application/soap+xml; charset=utf-8";
    // The envelope is well formed and holds the expected response element, so the exchange itself
    // can succeed and the refusal has to come from the absent result. As 0 means accepted, a
    // result that merely defaulted to 0 would let the password through.
    bare.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
                "xmlns:ns1=\"http://tempuri.org/\"><SOAP-ENV:Body>"
                "<ns1:CheckSeniorSetPasswordResponse/></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    f.service.Push(bare);
    EXPECT_EQ(f.client.ValidateAdvancedSettingPassword(5, u"x"), 1);
}

// Every operation of these families against a SOAP fault, an HTTP error, a dropped connection,
// a reply that is no SOAP envelope and a server that does not answer: a non-zero code (or the
// empty text / null buffer) and the caller's out-arguments as they were.
TEST(TeleconsultFailures, EveryOperationReportsAFailedExchangeAndKeepsItsOutputs)
{
    // Holds one output of each kind the operations write, preset to recognisable values. A fresh
    // object is used for each call, and an operation with a new kind of output needs a member here
    // and a term in Untouched.
    struct Outputs {
        int exists = -3;
        ECGCheckListEx checkList{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        tagECGResult result{};
        std::u16string text = u"kept";
        int size = -4;
        uint64_t size64 = 77;
        // Starts with one element, so that both clearing the list and appending to it change the
        // size.
        std::vector<tagFileList> files = std::vector<tagFileList>(1);
        int port = -5;
        Rows rows;
        bool Untouched() const
        {
            const ECGCheckListEx blank{};
            // The check list is compared byte by byte against a zeroed one; the patient, recorder
            // settings and result are each judged by one member only.
            return exists == -3 && std::memcmp(&checkList, &blank, sizeof blank) == 0
                   && patient.Sex == 0 && deviceSet.SampleRate == 0 && result.Measurements.Rate == 0
                   && text == u"kept" && size == -4 && size64 == 77 && files.size() == 1
                   && port == -5 && rows.result.Count == -7 && rows.result.Total == -8;
        }
    };
    TempDir dir;
    // The upload operations need a file that can be read: the loop below expects a request for
    // each call, which a failure on the local file could prevent.
    const std::string upload = dir / "upload.bin";
    WriteFile(upload, "some file content");
    const std::u16string path = teleconsult::Utf8ToWString(upload);
    const tagQueryConditon query = PageQuery();

    using Call = std::function<bool(teleconsult::CEcgTeleconsult&, Outputs&)>;  // true: failure
    // The name is the operation as the service sees it, not the client's method: it selects the
    // call the behaviour applies to and is compared with the recorded request. That is why
    // "SetAppState" stands beside PrintReport. Each callable reduces its own form of failure, be
    // it a code, an empty text or a null pointer, to true.
    const std::vector<std::pair<const char*, Call>> operations = {
        {"AddCheck", [](auto& c, auto&) { return c.AddCheck({}, {}, {}, 0).empty(); }},
        {"AddLocalCheck",
         [](auto& c, auto& o) { return c.AddLocalCheck({}, {}, {}, 0, &o.exists).empty(); }},
        {"ModifyCheck", [](auto& c, auto&) { return c.ModifyCheck(u"A", {}, {}, {}, 0) != 0; }},
        {"DeleteCHeck", [](auto& c, auto&) { return c.DeleteCheck(u"A") != 0; }},
        {"CollectComplete", [](auto& c, auto&) { return c.CollectComplete(u"A", u"d", 1) != 0; }},
        {"ModifyDeviceSet", [](auto& c, auto&) { return c.ModifyDeviceSet(u"A", {}) != 0; }},
        {"GetApplication",
         [](auto& c, auto& o) {
             return c.GetDetailsAppInfo(u"A", 1, o.checkList, o.patient, o.deviceSet) != 0;
         }},
        {"GetSignatureFile",
         [](auto& c, auto& o) { return c.GetSignatureFile(u"A", &o.size, o.text) == nullptr; }},
        {"SaveResult", [](auto& c, auto& o) { return c.SaveResult(u"A", 1, 1, o.result) != 0; }},
        {"GetResult", [](auto& c, auto& o) { return c.GetResult(u"A", o.result) != 0; }},
        {"SaveAuditResult", [](auto& c, auto& o) { return c.SaveAuditResult(u"A", 1, o.result) != 0; }},
        {"SaveConsultationResult",
         [](auto& c, auto& o) { return c.SaveConsultationResult(u"A", 1, o.result) != 0; }},
        {"GetApplicationList",
         [&](auto& c, auto& o) { return c.GetApplicationList(1, 1, query, o.rows.result) != 0; }},
        {"SetAppState", [](auto& c, auto&) { return c.PrintReport(u"A") != 0; }},
        {"SubmitPendingApplication",
         [](auto& c, auto&) {
             std::u16string id = u"A";
             return c.SubmitPendingApplication(id, 1) != 0;
         }},
        {"SubmitConsultationApplication",
         [](auto& c, auto&) {
             std::u16string id = u"A";
             std::vector<int> ids{1};
             return c.SubmitConsultationApplication(id, ids) != 0;
         }},
        {"GetIPPort", [](auto& c, auto& o) { return c.GetIpPort(o.text, &o.port) != 0; }},
        {"CheckSeniorSetPassword",
         [](auto& c, auto&) { return c.ValidateAdvancedSettingPassword(1, u"p") != 0; }},
        {"UploadFile",
         [&](auto& c, auto&) { return c.SaveFile(u"A", EcgRecordType_Ecg, path) != 0; }},
        {"UpdateFile",
         [&](auto& c, auto&) { return c.UpdateFile(u"A", EcgRecordType_Ecg, path) != 0; }},
        {"UploadPicFile", [&](auto& c, auto&) { return c.UploadPicFile(u"A", 8, path) != 0; }},
        {"UploadCustomFile", [&](auto& c, auto&) { return c.UploadCustomFile(u"A", path) != 0; }},
        {"GetFileList", [](auto& c, auto& o) { return c.GetFileList(u"A", o.files) != 0; }},
        {"GetFile", [](auto& c, auto& o) { return c.GetFile(3, &o.size64) == nullptr; }},
    };

    Behaviour fault;
    fault.kind = Behaviour::Kind::Fault;
    fault.faultCode = "Receiver";
    Behaviour httpError;
    httpError.kind = Behaviour::Kind::HttpError;
    httpError.httpStatus = 503;
    Behaviour drop;
    drop.kind = Behaviour::Kind::Drop;
    Behaviour malformed;
    malformed.kind = Behaviour::Kind::Raw;
    malformed.httpStatus = 200;
    malformed.contentType = "application/soap+xml; charset=utf-8";
    // Status 200 gets this page past the HTTP check, so the failure has to come from reading the
    // body as SOAP.
    malformed.body = "<html><body>maintenance</body></html>";
    Behaviour hang;
    // Each hanging call lasts until the receive time-out. At 150 ms, the 24 operations wait about
    // 3.6 seconds in total, which is why the time-out below is so short.
    hang.kind = Behaviour::Kind::Hang;

    // Receive time-out of 150 ms (a negative time is in microseconds).
    ClientFixture f(ExchangeLimits{2, 2, -150000, 16ull << 20});
    f.service.AddUser("u", "p", "{}", "T1");
    tagUserInfo user{};
    ASSERT_EQ(f.client.ValidateUser(u"u", u"p", user), 0);  // so AddCheck does not log in first
    for (const auto& [operation, call] : operations) {
        // Iterates over copies, so setting the operation here leaves the originals free for the
        // second fixture below.
        for (Behaviour behaviour : {fault, httpError, drop, malformed, hang}) {
            behaviour.operation = operation;
            f.service.Push(behaviour);
            Outputs outputs;
            // Taken before the call, so that the checks below can tell this call's request from
            // the earlier ones and from the login.
            const std::size_t before = f.service.Requests().size();
            EXPECT_TRUE(call(f.client, outputs))
                << operation << " kind " << static_cast<int>(behaviour.kind);
            EXPECT_TRUE(outputs.Untouched())
                << operation << " kind " << static_cast<int>(behaviour.kind);
            // A loaded machine can end the short receive time-out before the service has read
            // the request: wait for it to be recorded rather than expect it already.
            ASSERT_TRUE(f.service.WaitForRequests(before + 1, 10000)) << operation;
            // The wait above only ensures that at least one new request arrived; equality shows
            // that the client did not repeat the failed exchange or send anything beside it.
            ASSERT_EQ(f.service.Requests().size(), before + 1) << operation;
            EXPECT_EQ(f.Last().operation, operation);
        }
    }
    // Lets go of the replies that the hanging cases have held back since the loop.
    f.service.ReleaseHanging();

    // The codes themselves: a Receiver fault 2, an HTTP status as it stands.
    ClientFixture g;
    fault.operation = "DeleteCHeck";
    g.service.Push(fault);
    EXPECT_EQ(g.client.DeleteCheck(u"A"), SOAP_SVR_FAULT);
    httpError.operation = "SaveResult";
    g.service.Push(httpError);
    // The HTTP status reaches the caller as the return value and is not folded into a general
    // failure code.
    EXPECT_EQ(g.client.SaveResult(u"A", 1, 1, tagECGResult{}), 503);
}
