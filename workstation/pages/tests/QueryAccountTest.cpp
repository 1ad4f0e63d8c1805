#include <WorkstationPages/QueryAccount.h>

#include <Workstation/ItSession.h>
#include <Workstation/LoginUser.h>
#include <Workstation/SystemSet.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace workstation::pages {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(QueryAccount, UnsetByDefaultAndThePasswordIsStoredOnlyProtected)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    CSystemSet settings(folder);
    EXPECT_FALSE(ReadQueryAccount(settings).IsSet());

    ASSERT_EQ(SaveQueryAccount(settings, {"127.0.0.1:8080", "query", "Geheim-42"}), 0);
    const std::string ini = ReadFile(folder / "SystemSet.ini");
    EXPECT_NE(ini.find("QUERY_USER"), std::string::npos);
    EXPECT_EQ(ini.find("Geheim-42"), std::string::npos);

    CSystemSet reread(folder);
    const QueryAccount account = ReadQueryAccount(reread);
    EXPECT_TRUE(account.IsSet());
    EXPECT_EQ(account.server, "127.0.0.1:8080");
    EXPECT_EQ(account.user, "query");
    EXPECT_EQ(account.password, "Geheim-42");

    // Any of the three empty leaves the account unset.
    EXPECT_FALSE((QueryAccount{"h", "u", ""}.IsSet()));
    EXPECT_FALSE((QueryAccount{"", "u", "p"}.IsSet()));
    EXPECT_FALSE((QueryAccount{"h", "", "p"}.IsSet()));
}

TEST(QueryAccount, AQueryUnderTheAccountLeavesTheLoggedInUserAndServerAsTheyWere)
{
    CItSession& session = CItSession::GetInstance();
    CLoginUser& login = CLoginUser::GetInstance();
    const int online = session.m_online;
    session.m_online = 0;  // the account's login runs against the local store and fails quickly
    session.m_serverAddress = u"consult.example:8080";
    login.m_user.UserId = 17;
    login.m_user.RealName = u"张医生";

    // Unset: the query runs in the user's session, nothing is logged in.
    int runs = 0;
    EXPECT_EQ(RunUnderQueryAccount({}, [&] { ++runs; return 0; }), 0);
    EXPECT_EQ(runs, 1);

    // Set: whatever the account's login did to the user record (the query stands in for it
    // here), the user record and the session's server come back; the query's result is kept.
    EXPECT_EQ(RunUnderQueryAccount({"127.0.0.1:1", "query", "pw"}, [&] {
                  ++runs;
                  login.m_user.UserId = 999;
                  login.m_user.RealName = u"query";
                  session.m_serverAddress = u"127.0.0.1:1";
                  return 5;
              }),
              5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(login.m_user.UserId, 17);
    EXPECT_EQ(login.m_user.RealName, u"张医生");
    EXPECT_EQ(session.m_serverAddress, u"consult.example:8080");
    session.m_online = online;
}

}  // namespace
}  // namespace workstation::pages
