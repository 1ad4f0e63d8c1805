// Login, session state and the library's factory, against the loopback service.
#include "EcgTeleconsult.h"
#include "LoopbackConsultService.h"

#include <platform/Library.h>
#include <stdsoap2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using teleconsult::CEcgTeleconsult;
using teleconsult::ExchangeLimits;
using teleconsult::testing::Behaviour;
using teleconsult::testing::LoopbackConsultService;

namespace {

// Tests how a client gains, keeps and loses its session. Most cases use Connected, a loopback
// service with one known user and a client pointed at it, and then read the service's recorded
// requests to see what was sent, in which order and on which connection. The client holds two
// things between calls, the credentials of the last login attempt and the current token, and the
// tests show that they change separately. Other cases script the service to delay, hang or fail,
// or load the library by name and work through its interface.
std::u16string LoginWide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// DepartmentId is null and Extra is not a field of the user record, so an accepted login also
// shows how both are handled.
constexpr const char* kInfo =
    R"({"UserId":7,"HospitalId":3,"DepartmentId":null,"UserName":"doc","RealName":"李明",)"
    R"("DepartmentName":"心电室","IDNo":"110101","Extra":[1,2]})";

// The service is declared first, so it is running before the client is built and is destroyed
// after it. The constructor registers the user and sets the address but does not log in.
struct Connected {
    LoopbackConsultService service;
    CEcgTeleconsult client{ExchangeLimits{2, 2, 2, 16 * 1024 * 1024}};
    Connected()
    {
        service.AddUser("doc", "secret", kInfo, "T1");
        client.SetWebServiceURL(LoginWide(service.Url()).c_str());
    }
};

}  // namespace

TEST(TeleconsultLogin, AcceptedLoginFillsTheUserRecord)
{
    Connected c;
    tagUserInfo user{};
    // These two fields do not occur in the reply and must keep their values. DepartmentId is
    // preset to 99 to show that a null in the reply overwrites it with -1.
    user.Extra0 = 11;
    user.ExtraText1 = u"kept";
    user.DepartmentId = 99;
    EXPECT_EQ(c.client.ValidateUser(u"doc", u"secret", user), 0);
    EXPECT_TRUE(c.client.IsLoggedIn());
    EXPECT_EQ(user.UserId, 7);
    EXPECT_EQ(user.HospitalId, 3);
    EXPECT_EQ(user.DepartmentId, -1);  // null in the reply
    EXPECT_EQ(user.UserName, u"doc");
    EXPECT_EQ(user.RealName, u"李明");
    EXPECT_EQ(user.DepartmentName, u"心电室");
    EXPECT_EQ(user.IDNo, u"110101");
    EXPECT_EQ(user.Extra0, 11);
    EXPECT_EQ(user.ExtraText1, u"kept");
}

// The login is accepted whatever the info text holds; the text just decides which fields are
// filled. A number that is absent, of the wrong type or too large for int reads as -1, and 2.9 is
// cut to 2. Text that is absent or of the wrong type leaves the old name, and text with an
// embedded null character ends there.
TEST(TeleconsultLogin, MissingOrOddInfoKeysReadAsUnknown)
{
    struct Case {
        const char* info;
        int userId;
        int hospitalId;
        const char16_t* realName;
    } cases[] = {
        {R"({"UserId":5,"RealName":null})", 5, -1, u"before"},    // null keeps the old name
        {R"({"UserId":"5","HospitalId":2.9,"RealName":12})", -1, 2, u"before"},  // wrong types
        {"not json at all", -1, -1, u"before"},
        {"[1,2,3]", -1, -1, u"before"},
        {R"({"UserId":4294967295,"RealName":"a\u0000b"})", -1, -1, u"a"},
    };
    for (const auto& test : cases) {
        LoopbackConsultService service;
        service.AddUser("u", "p", test.info, "T");
        CEcgTeleconsult client{ExchangeLimits{2, 2, 2, 1024 * 1024}};
        client.SetWebServiceURL(LoginWide(service.Url()).c_str());
        tagUserInfo user{};
        user.RealName = u"before";
        EXPECT_EQ(client.ValidateUser(u"u", u"p", user), 0) << test.info;
        EXPECT_EQ(user.UserId, test.userId) << test.info;
        EXPECT_EQ(user.HospitalId, test.hospitalId) << test.info;
        EXPECT_EQ(user.RealName, test.realName) << test.info;
    }
}

TEST(TeleconsultLogin, RefusedLoginLeavesTheClientLoggedOut)
{
    Connected c;
    tagUserInfo user{};
    // Preset so that a refused login can be shown to leave the caller's record as it was.
    user.UserId = 42;
    user.RealName = u"previous";
    EXPECT_EQ(c.client.ValidateUser(u"doc", u"wrong", user), 1);
    EXPECT_FALSE(c.client.IsLoggedIn());
    EXPECT_EQ(user.UserId, 42);
    EXPECT_EQ(user.RealName, u"previous");

    // A refused login also ends a session that was open.
    EXPECT_EQ(c.client.ValidateUser(u"doc", u"secret", user), 0);
    EXPECT_TRUE(c.client.IsLoggedIn());
    EXPECT_EQ(c.client.ValidateUser(u"doc", u"bad", user), 1);
    EXPECT_FALSE(c.client.IsLoggedIn());
}

TEST(TeleconsultLogin, CheckLogonUsesTheStoredCredentialsOnlyWhenLoggedOut)
{
    Connected c;
    // A fresh object logs in with empty credentials.
    c.client.DoCheckLogon();
    ASSERT_EQ(c.service.Requests().size(), 1u);
    // The service knows no user with an empty name, so this login is refused and the client stays
    // logged out.
    EXPECT_NE(c.service.Requests()[0].body.find("<ns1:username/>"), std::string::npos);

    tagUserInfo user{};
    ASSERT_EQ(c.client.ValidateUser(u"doc", u"secret", user), 0);
    c.client.DoCheckLogon();  // logged in: no exchange
    // Two so far: the login with empty credentials and the explicit one. The check in between must
    // not have added a third.
    EXPECT_EQ(c.service.Requests().size(), 2u);

    // Ends the session on the client's side but keeps the credentials, which is what lets the next
    // check log in again.
    c.client.SetReLogon();
    c.client.DoCheckLogon();  // exactly one login, with the stored credentials
    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].operation, "ValidateUser");
    EXPECT_NE(requests[2].body.find("<ns1:username>doc</ns1:username><ns1:password>secret</ns1:password>"),
              std::string::npos);
    EXPECT_TRUE(c.client.IsLoggedIn());
}

TEST(TeleconsultLogin, CredentialsAreStoredEvenWhenTheServerIsDown)
{
    // The inner block starts a service to obtain a real address and destroys it again, so that
    // nothing answers there.
    std::string deadUrl;
    {
        LoopbackConsultService gone;
        deadUrl = gone.Url();
    }
    Connected c;
    c.client.SetWebServiceURL(LoginWide(deadUrl).c_str());
    tagUserInfo user{};
    EXPECT_EQ(c.client.ValidateUser(u"doc", u"secret", user), SOAP_TCP_ERROR);
    EXPECT_FALSE(c.client.IsLoggedIn());

    c.client.SetWebServiceURL(LoginWide(c.service.Url()).c_str());
    c.client.DoCheckLogon();
    const auto requests = c.service.Requests();
    // A single request, because the failed attempt never reached this service. Its user name comes
    // from that failed attempt.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("<ns1:username>doc</ns1:username>"), std::string::npos);
    EXPECT_TRUE(c.client.IsLoggedIn());
}

TEST(TeleconsultLogin, ExchangesKeepTheConnectionAlive)
{
    Connected c;
    tagUserInfo user{};
    c.client.ValidateUser(u"doc", u"secret", user);
    c.client.ValidateUser(u"doc", u"secret", user);
    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both logins arrive on one connection, so the client must not close it between exchanges.
    EXPECT_EQ(requests[0].connection, requests[1].connection);
}

TEST(TeleconsultLogin, AServerThatNeverAnswersFailsWithinTheTimeout)
{
    LoopbackConsultService service;
    Behaviour hang;
    hang.kind = Behaviour::Kind::Hang;
    service.Push(hang);
    CEcgTeleconsult client{ExchangeLimits{1, 1, 1, 1024 * 1024}};
    client.SetWebServiceURL(LoginWide(service.Url()).c_str());
    // Run the call on its own thread so that a hang fails this test instead of blocking it.
    auto result = std::async(std::launch::async, [&] {
        tagUserInfo user{};
        return client.ValidateUser(u"doc", u"secret", user);
    });
    // The client's limits are 1 second each, so 30 seconds leaves wide room for a slow machine.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(result.get(), 0);
    EXPECT_FALSE(client.IsLoggedIn());
    // Released after the client has returned, so the hanging service cannot be what ended the
    // call.
    service.ReleaseHanging();
}

TEST(TeleconsultLogin, TheLockSerialisesExchangesOfTheMainContext)
{
    Connected c;
    Behaviour slow;
    slow.kind = Behaviour::Kind::Delay;
    slow.delayMs = 300;
    c.service.Push(slow);
    std::thread first([&] {
        tagUserInfo user{};
        c.client.ValidateUser(u"doc", u"secret", user);
    });
    // The second thread starts once the first request has arrived. The 300 ms delay then keeps
    // that exchange open while the second call tries to begin.
    ASSERT_TRUE(c.service.WaitForRequests(1, 5000));
    std::thread second([&] {
        tagUserInfo user{};
        c.client.ValidateUser(u"doc", u"secret", user);
    });
    first.join();
    second.join();
    // The second request reached the server only after the first answer was sent.
    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].answersBefore, 0u);
    // One answer had gone out before the second request came in. Without the lock it could arrive
    // during the delay and show 0.
    EXPECT_EQ(requests[1].answersBefore, 1u);
    EXPECT_EQ(requests[0].connection, requests[1].connection);
}

TEST(TeleconsultLogin, TheLibraryIsLoadedByNameAndMakesAClient)
{
    // Declared before the client is created and still in scope at Release, because the client's
    // code lives in this library.
    platform::Library library("EcgTeleconsult");
    ASSERT_TRUE(library) << library.LastError();
    auto create = library.Function<CreateServerCommunicationFn>("CreateInstance");
    ASSERT_NE(create, nullptr);
    IServerCommunication* client = create();
    ASSERT_NE(client, nullptr);

    LoopbackConsultService service;
    service.AddUser("doc", "secret", kInfo, "T1");
    client->SetWebServiceURL(LoginWide(service.Url()).c_str());
    tagUserInfo user{};
    EXPECT_EQ(client->ValidateUser(u"doc", u"secret", user), 0);
    EXPECT_EQ(user.UserId, 7);
    client->FreeMemory(nullptr);
    // A download the service has no file for reports failure and leaves the size alone.
    uint64_t size = 5;
    EXPECT_EQ(client->GetFile(1, &size), nullptr);
    EXPECT_EQ(size, 5u);
    client->Release();
}

// Five requests in a fixed order: version with an empty token, login, version with T1, refused
// login, version with an empty token again. The indexes below follow that order.
TEST(TeleconsultLogin, BoundOperationsCarryTheCurrentToken)
{
    Connected c;
    teleconsult::testing::Answer version;
    version.text = "5.0.1";
    c.service.SetAnswer("GetVersionNumber", version);

    EXPECT_EQ(c.client.GetVersionNumber(), u"5.0.1");  // before any login: an empty token
    tagUserInfo user{};
    ASSERT_EQ(c.client.ValidateUser(u"doc", u"secret", user), 0);
    c.client.GetVersionNumber();
    c.client.ValidateUser(u"doc", u"wrong", user);     // refused: the token is dropped
    c.client.GetVersionNumber();

    const auto requests = c.service.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_TRUE(requests[0].hadToken);
    EXPECT_EQ(requests[0].token, "");
    // Compares the exact header text, so a change in prefixes, attributes or spacing also fails
    // here. With no session the header is still sent, holding an empty TokenId.
    EXPECT_NE(requests[0].body.find("<SOAP-ENV:Header><ns1:SecurityToken SOAP-ENV:mustUnderstand=\"true\">"
                                    "<ns1:TokenId/></ns1:SecurityToken></SOAP-ENV:Header>"),
              std::string::npos)
        << requests[0].body;
    EXPECT_FALSE(requests[1].hadToken);  // logins never carry a token
    EXPECT_EQ(requests[2].token, "T1");
    EXPECT_NE(requests[2].body.find("<ns1:TokenId>T1</ns1:TokenId>"), std::string::npos);
    EXPECT_FALSE(requests[3].hadToken);
    // The header is present again but empty: the refused login dropped T1 and did not leave it in
    // use.
    EXPECT_TRUE(requests[4].hadToken);
    EXPECT_EQ(requests[4].token, "");
    EXPECT_EQ(requests[4].headers.at("soapaction"), "\"http://tempuri.org/GetVersionNumber\"");
    EXPECT_NE(requests[4].body.find("<SOAP-ENV:Body><ns1:GetVersionNumber></ns1:GetVersionNumber></SOAP-ENV:Body>"),
              std::string::npos)
        << requests[4].body;
}

// An answer without the element and an HTTP 503 both come back as empty text, so a caller cannot
// tell them apart by the return value.
TEST(TeleconsultLogin, VersionQueryGivesEmptyTextOnFailure)
{
    Connected c;
    EXPECT_EQ(c.client.GetVersionNumber(), u"");  // element absent
    Behaviour unavailable;
    unavailable.kind = Behaviour::Kind::HttpError;
    unavailable.httpStatus = 503;
    c.service.Push(unavailable);
    EXPECT_EQ(c.client.GetVersionNumber(), u"");
}
