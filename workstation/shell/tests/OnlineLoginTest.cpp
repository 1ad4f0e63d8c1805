// Online login through the consultation client library, loaded by name, against a loopback
// consultation service.
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>

#include <LoopbackConsultService.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace workstation {
namespace {

using teleconsult::testing::Answer;
using teleconsult::testing::LoopbackConsultService;

// UserId, HospitalId and RealName are compared with the logged-in record in the first test, so
// change them together.
constexpr const char* kInfo =
    R"({"UserId":7,"HospitalId":3,"DepartmentId":2,"UserName":"doc","RealName":"李明","DepartmentName":"心电室"})";

Answer Text(const std::string& text)
{
    Answer answer;
    answer.text = text;
    return answer;
}

// The fixture is built afresh for each test, so request counts start at zero; the login record and
// thread pool are reached through GetInstance and are not fixture members.
class OnlineLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no login is tried without
        // the library.
        ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr)
            << "libEcgTeleconsult.so must be in the program folder";
        service.AddUser("doc", "secret", kInfo, "T1");
        // This answer is where the file server host and port in the login record come from.
        service.SetAnswer("GetIPPort", Text(R"({"IPAddress":"files.example","Port":8080})"));
        server = u"127.0.0.1:" + std::u16string(u"") ;
        const std::string port = std::to_string(service.Port());
        server += std::u16string(port.begin(), port.end());
        session.m_online = 1;
    }
    std::size_t Calls(const std::string& operation) const
    {
        // The local copy keeps begin and end on the same container.
        const auto requests = service.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                      [&](const auto& r) { return r.operation == operation; }));
    }

    // Declared before the session, so it is destroyed after it.
    LoopbackConsultService service;
    CItSession session;
    std::u16string server;
};

TEST_F(OnlineLogin, ValidUserFillsTheLoggedInUserRecord)
{
    // Without workers the login takes the path that skips the version check.
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    service.SetAnswer("GetVersionNumber", Text("V4.02.0020"));
    ASSERT_EQ(session.Login(server, u"doc", u"secret"), kRequestOk);
    const CLoginUser& user = CLoginUser::GetInstance();
    EXPECT_EQ(user.m_user.UserId, 7);
    EXPECT_EQ(user.m_user.HospitalId, 3);
    EXPECT_EQ(user.m_user.RealName, u"李明");
    EXPECT_STREQ(user.m_fileServerHost, "files.example");
    EXPECT_EQ(user.m_fileServerPort, 8080);
    EXPECT_EQ(Calls("ValidateUser"), 1u);

    // Comes after the count, since this second attempt could add another ValidateUser request.
    EXPECT_NE(session.Login(server, u"doc", u"wrong"), kRequestOk);
}

TEST_F(OnlineLogin, NewerServerVersionRefusesBeforeValidatingTheUser)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    // 0020 is accepted above and 0022 is refused here, so the accepted limit lies between them.
    service.SetAnswer("GetVersionNumber", Text("V4.02.0022"));
    EXPECT_EQ(session.Login(server, u"doc", u"secret"), kRequestNewerClient);
    EXPECT_EQ(Calls("GetVersionNumber"), 1u);
    EXPECT_EQ(Calls("ValidateUser"), 0u);
    EXPECT_EQ(CLoginUser::GetInstance().m_user.UserId, 0);  // nothing filled
}

TEST_F(OnlineLogin, WithoutWorkersTheLoginRunsHereWithoutTheVersionCheck)
{
    // A version this high would be refused if it were compared, so success plus zero version
    // requests shows the check is skipped.
    service.SetAnswer("GetVersionNumber", Text("V9.99.9999"));
    session.m_online = 0;  // the fallback asks the client whatever the flag
    EXPECT_EQ(session.Login(server, u"doc", u"secret"), kRequestOk);
    EXPECT_EQ(Calls("GetVersionNumber"), 0u);
    EXPECT_EQ(CLoginUser::GetInstance().m_user.UserId, 7);
}

}  // namespace
}  // namespace workstation
