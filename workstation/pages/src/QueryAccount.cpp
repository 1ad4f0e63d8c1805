/*
 * Keeps a separate server account for case queries in the settings and runs a query under it.
 * Reading and saving use the same section and keys, and the password is stored there in protected
 * form. The query callback receives a null client when no account is set or the session is
 * offline, so it must accept null. Otherwise it receives a client of its own, pointed at the
 * account's server and put through a login first.
 */
#include <WorkstationPages/QueryAccount.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <IServerCommunication.h>

#include <platform/Protect.h>
#include <platform/Text.h>

namespace workstation::pages {

namespace {

constexpr std::string_view kSection = "CaseQuery";

}  // namespace

QueryAccount ReadQueryAccount(const CSystemSet& settings)
{
    QueryAccount account;
    settings.ReadIniString(kSection, "QUERY_SERVICE_ADDR", account.server);
    settings.ReadIniString(kSection, "QUERY_USER", account.user);
    std::string stored;
    settings.ReadIniString(kSection, "QUERY_PWD", stored);
    // A password that cannot be unprotected reads as empty, the same as an account saved without
    // one.
    if (!stored.empty())
        account.password = platform::UnprotectSecret(stored).value_or(std::string());
    return account;
}

int SaveQueryAccount(CSystemSet& settings, const QueryAccount& account)
{
    const std::string stored = account.password.empty() ? std::string() : platform::ProtectSecret(account.password);
    // The writes stop at the first non-zero result, and values written before it stay in the
    // settings.
    int result = settings.WriteIniString(kSection, "QUERY_SERVICE_ADDR", account.server);
    if (result == 0)
        result = settings.WriteIniString(kSection, "QUERY_USER", account.user);
    if (result == 0)
        result = settings.WriteIniString(kSection, "QUERY_PWD", stored);
    return result;
}

int RunUnderQueryAccount(const QueryAccount& account,
                         const std::function<int(IServerCommunication* client, int hospitalId)>& query)
{
    const int userHospital = CLoginUser::GetInstance().m_user.HospitalId;
    if (!account.IsSet() || CItSession::GetInstance().m_online == 0)
        return query(nullptr, userHospital);
    // Never through the shared client: its login would replace the session token that the
    // user's saves, audits and locks carry, or clear it when the account is refused.
    CItServerCommunication::OwnClient client = CItServerCommunication::GetInstance().MakeClient();
    if (!client)
        return kRequestFailed;
    CItServerCommunication::PointAt(*client, platform::Utf8ToUtf16(account.server));
    tagUserInfo accountUser{};
    const int login = client->ValidateUser(platform::Utf8ToUtf16(account.user), platform::Utf8ToUtf16(account.password),
                                           accountUser);
    // A refused login does not stop the query: it still runs, with the user's own hospital id. The
    // client goes out of scope on return, so the callback must not keep the pointer.
    return query(client.get(), login == 0 ? accountUser.HospitalId : userHospital);
}

}  // namespace workstation::pages
