/*
 * Checks how the query account is stored and when it is used. The first test saves an account into
 * the settings of a temporary folder, searches the raw ini text, and reads the account back
 * through a second settings object. The second test notes which client and hospital id
 * RunUnderQueryAccount hands to its callback, once without an account and once offline with one.
 */
#include <WorkstationPages/QueryAccount.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>
#include <sstream>

namespace workstation::pages {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    // Read in binary, so the search for the password runs over the bytes exactly as they were
    // stored.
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

    // A second settings object on the same folder, so the values checked below do not rest on what
    // the first one holds in memory.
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

TEST(QueryAccount, UnsetOrOfflineTheQueryRunsInTheUsersSession)
{
    CItSession& session = CItSession::GetInstance();
    CLoginUser& login = CLoginUser::GetInstance();
    // The session is a singleton that outlives the test, so its online state is kept here and put
    // back at the end.
    const int online = session.m_online;
    login.m_user.UserId = 17;
    login.m_user.HospitalId = 4;

    // No client of its own and the user's hospital: the request layer's shared client answers.
    std::vector<std::pair<IServerCommunication*, int>> runs;
    const auto query = [&](IServerCommunication* client, int hospitalId) {
        runs.emplace_back(client, hospitalId);
        // An arbitrary result; both runs have to return it unchanged.
        return 5;
    };
    session.m_online = 1;
    EXPECT_EQ(RunUnderQueryAccount({}, query), 5);
    // Offline the local store answers whoever asks; the account's login has nothing to do.
    session.m_online = 0;
    EXPECT_EQ(RunUnderQueryAccount({"127.0.0.1:1", "query", "pw"}, query), 5);
    const std::vector<std::pair<IServerCommunication*, int>> expected{{nullptr, 4}, {nullptr, 4}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(login.m_user.UserId, 17);
    session.m_online = online;
}

}  // namespace
}  // namespace workstation::pages
