// Directory lists, permissions and server messages against the loopback service.
#include "ClientTestSupport.h"
#include "TextConvert.h"

#include <gtest/gtest.h>

#include <stdsoap2.h>

#include <chrono>
#include <future>
#include <thread>

using namespace teleconsult::testing;

namespace {

// One reply text and what the four directory calls must make of it. An empty optional stands for a
// reply without a result text, which is a different case from "". The result is the client's
// return value, 0 for an accepted reply and 1 for a refused one, so {"[null]", 0, 1} expects
// success and a list grown from one row to two.
struct ListCase {
    std::optional<std::string> text;
    int result;
    std::size_t added;  // rows appended to the one already in the list
};

// Reply shapes every list operation treats alike.
const std::vector<ListCase> kShapes = {
    {"[]", 0, 0},      {"null", 0, 0},     {"17", 0, 0},          {"{}", 0, 0},
    {"[null]", 0, 1},  {"", 1, 0},         {std::nullopt, 1, 0},  {"[{", 1, 0},
    {R"({"a":1})", 1, 0}, {"[1]", 1, 0},   {"[{},\"x\"]", 1, 0},
};

// Builds an answer with only the boolean result set, for operations that reply with true or false,
// such as HasPermission and ViewMessage here.
Answer Flag(bool flag)
{
    Answer answer;
    answer.flag = flag;
    return answer;
}

}  // namespace

// Runs the whole shape table against four client calls that share one set of rules, so a change to
// the reading of one list shows up as a difference from the others.
TEST(TeleconsultDirectory, EveryListAppendsOnlyAWholeReply)
{
    ClientFixture f;
    for (const auto& c : kShapes) {
        const std::string label = c.text.value_or("<absent>");
        // Answers are stored under the operation names on the wire, which are not always the
        // method names: GetDepartmentList asks for GetDepartments and GetDoctorList for
        // GetDoctors.
        for (const char* operation : {"GetConsultationHospitals", "GetDepartments", "GetDoctors",
                                      "GetAuditDoctors"})
            f.service.SetAnswer(operation, TextAnswer(c.text));
        // Starting with one row tells "nothing appended" apart from "list cleared". For [{},"x"]
        // the first element alone would be a good row, yet the size must stay 1 because the second
        // is refused.
        std::vector<HospitalInfo> hospitals(1);
        std::vector<tagDepartmentInfo> departments(1);
        std::vector<std::u16string> doctors(1);
        std::vector<tagUserInfo> auditors(1);
        EXPECT_EQ(f.client.GetConsultationHospitals(3, hospitals), c.result) << label;
        EXPECT_EQ(hospitals.size(), 1 + c.added) << label;
        EXPECT_EQ(f.client.GetDepartmentList(3, departments), c.result) << label;
        EXPECT_EQ(departments.size(), 1 + c.added) << label;
        EXPECT_EQ(f.client.GetDoctorList(3, doctors), c.result) << label;
        EXPECT_EQ(doctors.size(), 1 + c.added) << label;
        EXPECT_EQ(f.client.GetAuditDoctors(3, auditors), c.result) << label;
        EXPECT_EQ(auditors.size(), 1 + c.added) << label;
        if (c.added == 1) {  // a null row is a row of zeros and empty texts
            // Index 0 is the row placed there before the call, so the appended one is at index 1.
            // Only the "[null]" shape gets here.
            EXPECT_EQ(hospitals[1].HospitalId, 0);
            EXPECT_EQ(hospitals[1].HospitalName[0], u'\0');
            EXPECT_EQ(departments[1].DepartmentId, 0);
            EXPECT_EQ(departments[1].DepartmentName, u"");
            EXPECT_EQ(doctors[1], u"");
            EXPECT_EQ(auditors[1].UserId, 0);
            EXPECT_EQ(auditors[1].HospitalId, 0);
            EXPECT_EQ(auditors[1].DepartmentId, 0);
            EXPECT_EQ(auditors[1].Extra0, 0);
            EXPECT_EQ(auditors[1].RealName, u"");
        }
    }
    // The last request of the last round comes from GetAuditDoctors, so this checks the argument
    // of that call alone.
    EXPECT_EQ(ElementText(f.Last().body, "hospitalId"), "3");
}

TEST(TeleconsultDirectory, RowsAreReadByTheirKeys)
{
    ClientFixture f;
    // Longer than the fixed HospitalName array can take. The 600 characters must come back as 511,
    // cut short but still ended by a terminator.
    const std::string longName(600, 'h');
    f.service.SetAnswer("GetConsultationHospitals",
                        TextAnswer(R"([{"HospitalId":4,"HospitalName":"协和"},)"
                                   R"({"HospitalId":2.9,"HospitalName":")" + longName + R"("},)"
                                   R"({"HospitalId":"5","HospitalName":7}])"));
    std::vector<HospitalInfo> hospitals;
    ASSERT_EQ(f.client.GetConsultationHospitals(1, hospitals), 0);
    ASSERT_EQ(hospitals.size(), 3u);
    EXPECT_EQ(hospitals[0].HospitalId, 4);
    EXPECT_EQ(std::u16string(hospitals[0].HospitalName), u"协和");
    // Fractions are cut off, not rounded: 2.9 reads as 2.
    EXPECT_EQ(hospitals[1].HospitalId, 2);
    EXPECT_EQ(std::u16string(hospitals[1].HospitalName).size(), 511u);
    EXPECT_EQ(hospitals[2].HospitalId, 0);  // values of another type are not read
    EXPECT_EQ(hospitals[2].HospitalName[0], u'\0');

    f.service.SetAnswer("GetDepartments",
                        TextAnswer(R"([{"DepartmentId":1,"HospitalId":3,"DepartmentName":"心电科"},)"
                                   R"({"DepartmentId":2,"DepartmentName":12},)"
                                   R"({"DepartmentName":true},{"DepartmentName":1.5}])"));
    std::vector<tagDepartmentInfo> departments;
    ASSERT_EQ(f.client.GetDepartmentList(3, departments), 0);
    ASSERT_EQ(departments.size(), 4u);
    EXPECT_EQ(departments[0].DepartmentId, 1);
    EXPECT_EQ(departments[0].HospitalId, 3);
    EXPECT_EQ(departments[0].DepartmentName, u"心电科");
    // Department names follow another rule than hospital names: a number or boolean is turned into
    // its text here, while the hospital row above leaves the name empty for 7.
    EXPECT_EQ(departments[1].DepartmentName, u"12");
    EXPECT_EQ(departments[1].HospitalId, 0);
    EXPECT_EQ(departments[2].DepartmentName, u"true");
    EXPECT_EQ(departments[3].DepartmentName, u"1.5");

    f.service.SetAnswer("GetDoctors", TextAnswer(R"([{"RealName":"张三"},{},{"RealName":null},{"RealName":42}])"));
    std::vector<std::u16string> doctors;
    ASSERT_EQ(f.client.GetDoctorList(3, doctors), 0);
    // A row with a missing or null RealName still takes its place as an empty text, so four rows
    // give four entries and positions match the reply.
    EXPECT_EQ(doctors, (std::vector<std::u16string>{u"张三", u"", u"", u"42"}));

    f.service.SetAnswer("GetAuditDoctors",
                        TextAnswer(R"([{"UserId":9,"HospitalId":3,"DepartmentId":4,"UserName":"li",)"
                                   R"("RealName":"李","IDNo":"x","DepartmentName":"y"}])"));
    std::vector<tagUserInfo> auditors;
    ASSERT_EQ(f.client.GetAuditDoctors(3, auditors), 0);
    ASSERT_EQ(auditors.size(), 1u);
    EXPECT_EQ(auditors[0].UserId, 9);
    EXPECT_EQ(auditors[0].HospitalId, 3);
    EXPECT_EQ(auditors[0].DepartmentId, 4);
    EXPECT_EQ(auditors[0].UserName, u"li");
    EXPECT_EQ(auditors[0].RealName, u"李");
    EXPECT_EQ(auditors[0].IDNo, u"");  // only the five keys of an auditing doctor
    EXPECT_EQ(auditors[0].DepartmentName, u"");
}

// Covers the list and the single question together, since they report trouble differently: the
// list call has a return code, while HasPermission can only say false.
TEST(TeleconsultDirectory, PermissionsAppendAndAreAskedOneByOne)
{
    ClientFixture f;
    // Shows the number conversions in one reply: 1000002.7 is cut to 1000002, null becomes 0 and
    // true becomes 1.
    f.service.SetAnswer("GetPermissions", TextAnswer("[1000001, 1000002.7, null, true]"));
    std::vector<int> permissions;
    EXPECT_EQ(f.client.GetPermissionsList(8, permissions), 0);
    EXPECT_EQ(ElementText(f.Last().body, "userId"), "8");
    // The same vector is passed again without clearing it. The four values are appended a second
    // time, duplicates included, which gives the eight entries below.
    EXPECT_EQ(f.client.GetPermissionsList(8, permissions), 0);
    EXPECT_EQ(permissions, (std::vector<int>{1000001, 1000002, 0, 1, 1000001, 1000002, 0, 1}));
    // One unreadable element refuses the whole reply. 4294967296 is 2 to the power of 32 and does
    // not fit a 32-bit int, so it is refused and not wrapped to 0. The list keeps its eight
    // entries throughout.
    for (const char* text : {"[\"1\"]", "[4294967296]", "[[1]]", "", "{\"a\":1}"}) {
        f.service.SetAnswer("GetPermissions", TextAnswer(text));
        EXPECT_EQ(f.client.GetPermissionsList(8, permissions), 1) << text;
        EXPECT_EQ(permissions.size(), 8u) << text;
    }

    for (const bool flag : {true, false}) {
        f.service.SetAnswer("HasPermission", Flag(flag));
        EXPECT_EQ(f.client.HasPermission(8, 1000003), flag);
        EXPECT_EQ(ElementText(f.Last().body, "permissionId"), "1000003");
    }
    // The stored answer is true on purpose: a false result can then only come from the dropped
    // exchange, which must count as "no permission".
    f.service.SetAnswer("HasPermission", Flag(true));
    Behaviour drop;
    drop.kind = Behaviour::Kind::Drop;
    f.service.Push(drop);
    EXPECT_FALSE(f.client.HasPermission(8, 1000003));

    // A second client aimed at a loopback port where no listener is expected, so the connection
    // itself fails. Its tight limits keep the test short.
    teleconsult::CEcgTeleconsult unreachable(teleconsult::ExchangeLimits{1, 1, 1, 1 << 20});
    unreachable.SetWebServiceURL(u"http://127.0.0.1:1/EcgTeleconsult.asmx");
    EXPECT_FALSE(unreachable.HasPermission(8, 1));
    EXPECT_NE(unreachable.SetMessageRead(8, {1}), 0);
}

TEST(TeleconsultMessages, MessagesAreFetchedAndMarkedRead)
{
    ClientFixture f;
    f.service.SetAnswer("GetMessages",
                        TextAnswer(R"([{"MessageId":5,"MsgType":2,"PublisherId":7,"Body":"请审核",)"
                                   R"("ApplicationId":"A1","CreatedAt":"2026-12-16 10:00:00"},)"
                                   R"({"MessageId":6,"Body":"b","ApplicationId":"A2"},null])"));
    // With one row already present, the three rows of the reply land at indices 1 to 3. The second
    // lacks some keys and the third is null; both still count as messages.
    std::vector<WebMessage> messages(1);
    EXPECT_EQ(f.client.GetMessgaes(4, {1, 2}, 20, messages), 0);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1].MessageId, 5);
    EXPECT_EQ(messages[1].MsgType, 2);
    EXPECT_EQ(messages[1].PublisherId, 7);
    EXPECT_EQ(std::u16string(messages[1].Body), u"请审核");
    EXPECT_EQ(std::u16string(messages[1].ApplicationId), u"A1");
    EXPECT_EQ(std::u16string(messages[1].CreatedAt), u"2026-12-16 10:00:00");
    EXPECT_EQ(messages[2].MessageId, 6);
    EXPECT_EQ(std::u16string(messages[2].ApplicationId), u"A2");
    EXPECT_EQ(messages[2].CreatedAt[0], u'\0');
    EXPECT_EQ(messages[3].MessageId, 0);

    RecordedRequest request = f.Last();
    EXPECT_EQ(request.operation, "GetMessages");
    EXPECT_EQ(ElementText(request.body, "userId"), "4");
    EXPECT_EQ(ElementText(request.body, "top"), "20");
    // Compared as raw XML, so that the nesting and the order of the integers are checked too.
    EXPECT_NE(request.body.find("<ns1:messageTypes><ns1:int>1</ns1:int><ns1:int>2</ns1:int>"
                                "</ns1:messageTypes>"),
              std::string::npos)
        << request.body;

    // No types: the element is there, empty, and "top" still goes.
    f.client.GetMessgaes(4, {}, 3, messages);
    request = f.Last();
    EXPECT_EQ(ElementText(request.body, "messageTypes"), "");
    EXPECT_EQ(ElementText(request.body, "top"), "3");

    // Unlike the directory lists, an empty or absent text is a success with no messages. Text that
    // is not a JSON array is still refused with 1.
    const struct {
        std::optional<std::string> text;
        int result;
    } cases[] = {{"", 0}, {std::nullopt, 0}, {"[]", 0}, {"nope", 1}, {R"({"a":1})", 1}};
    for (const auto& c : cases) {
        f.service.SetAnswer("GetMessages", TextAnswer(c.text));
        std::vector<WebMessage> none;
        EXPECT_EQ(f.client.GetMessgaes(4, {1}, 1, none), c.result) << c.text.value_or("<absent>");
        EXPECT_TRUE(none.empty());
    }

    for (const bool flag : {true, false}) {
        f.service.SetAnswer("ViewMessage", Flag(flag));
        // The boolean turns into a status code with the sense reversed: true from the server
        // becomes 0 and false becomes 1. The id -1 is sent as it stands.
        EXPECT_EQ(f.client.SetMessageRead(4, {5, 6, -1}), flag ? 0 : 1);
        EXPECT_NE(f.Last().body.find("<ns1:messageIds><ns1:int>5</ns1:int><ns1:int>6</ns1:int>"
                                     "<ns1:int>-1</ns1:int></ns1:messageIds>"),
                  std::string::npos);
    }
    // Sender is the SOAP 1.2 name for a fault blamed on the client, and gSOAP's matching code is
    // what the caller gets back.
    Behaviour fault;
    fault.kind = Behaviour::Kind::Fault;
    fault.faultCode = "Sender";
    f.service.Push(fault);
    EXPECT_EQ(f.client.SetMessageRead(4, {5}), SOAP_CLI_FAULT);
}

// One thread sits in a slow directory call while the test thread polls for messages on the same
// client. The order in which the service answered then shows whether the poll had to queue behind
// the slow call.
TEST(TeleconsultMessages, PollingIsServedWhileTheMainContextWaitsForTheServer)
{
    ClientFixture f;
    f.service.AddUser("doc", "secret", "{}", "T1");
    tagUserInfo user{};
    // Logging in first gives both later requests the token T1 and leaves exactly one request ahead
    // of them in the service's records.
    ASSERT_EQ(f.client.ValidateUser(u"doc", u"secret", user), 0);
    f.service.SetAnswer("GetDepartments", TextAnswer(R"([{"DepartmentId":1}])"));
    f.service.SetAnswer("GetMessages", TextAnswer(R"([{"MessageId":3}])"));
    Behaviour slow;
    slow.kind = Behaviour::Kind::Delay;
    // Ties the delay to the directory call, so the poll is not the one held back. With 1500 ms of
    // delay and a 200 ms head start, about 1300 ms remain for the poll to finish first.
    slow.operation = "GetDepartments";
    slow.delayMs = 1500;
    f.service.Push(slow);

    // Written by the other thread, so it must not be read before blocked.get(). It is declared
    // before the future because the destructor of a std::async future waits for the thread: if an
    // ASSERT returns early, the list still outlives the call.
    std::vector<tagDepartmentInfo> departments;
    auto blocked = std::async(std::launch::async,
                              [&] { return f.client.GetDepartmentList(1, departments); });
    // Wait until the slow request is in the service's hands (it is recorded once answered, so
    // wait for the connection instead: the delay runs before recording).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<WebMessage> messages;
    EXPECT_EQ(f.client.GetMessgaes(1, {1}, 5, messages), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(blocked.get(), 0);
    EXPECT_EQ(departments.size(), 1u);

    // The message was answered while the main request was still waiting, and both requests are
    // intact (the main one's body length matches its header) and carry the session token.
    const auto answered = f.service.AnsweredOperations();
    // Index 0 is the login. The other two are in the reverse of the order in which they were
    // started.
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[1], "GetMessages");
    EXPECT_EQ(answered[2], "GetDepartments");
    for (const auto& request : f.service.Requests()) {
        // The login is skipped because it is the request that obtains the token.
        if (request.operation == "ValidateUser")
            continue;
        EXPECT_EQ(request.token, "T1") << request.operation;
        EXPECT_EQ(std::to_string(request.body.size()), request.headers.at("content-length"));
    }
}
