#include <WorkstationPages/QueryAccount.h>

#include <Workstation/ItServerCommunication.h>
#include <Workstation/ItSession.h>
#include <Workstation/LoginUser.h>
#include <Workstation/SystemSet.h>

#include <platform/Protect.h>
#include <platform/Text.h>

#include <cstring>

namespace workstation::pages {

namespace {

constexpr std::string_view kSection = "CaseQuery";

// The logged-in user as it stands, put back when it goes out of scope.
class IdentityGuard {
public:
    IdentityGuard() : login_(CLoginUser::GetInstance()), saved_(login_), server_(CItSession::GetInstance().m_serverAddress) {}
    ~IdentityGuard()
    {
        login_ = saved_;
        CItSession::GetInstance().m_serverAddress = server_;
        if (!server_.empty())
            CItServerCommunication::GetInstance().SetServerAddress(server_);
    }
    IdentityGuard(const IdentityGuard&) = delete;
    IdentityGuard& operator=(const IdentityGuard&) = delete;

private:
    CLoginUser& login_;
    CLoginUser saved_;
    std::u16string server_;
};

}  // namespace

QueryAccount ReadQueryAccount(const CSystemSet& settings)
{
    QueryAccount account;
    settings.ReadIniString(kSection, "QUERY_SERVICE_ADDR", account.server);
    settings.ReadIniString(kSection, "QUERY_USER", account.user);
    std::string stored;
    settings.ReadIniString(kSection, "QUERY_PWD", stored);
    if (!stored.empty())
        account.password = platform::UnprotectSecret(stored).value_or(std::string());
    return account;
}

int SaveQueryAccount(CSystemSet& settings, const QueryAccount& account)
{
    const std::string stored = account.password.empty() ? std::string() : platform::ProtectSecret(account.password);
    int result = settings.WriteIniString(kSection, "QUERY_SERVICE_ADDR", account.server);
    if (result == 0)
        result = settings.WriteIniString(kSection, "QUERY_USER", account.user);
    if (result == 0)
        result = settings.WriteIniString(kSection, "QUERY_PWD", stored);
    return result;
}

int RunUnderQueryAccount(const QueryAccount& account, const std::function<int()>& query)
{
    if (!account.IsSet())
        return query();
    IdentityGuard guard;
    CItSession::GetInstance().Login(platform::Utf8ToUtf16(account.server), platform::Utf8ToUtf16(account.user),
                                    platform::Utf8ToUtf16(account.password));
    return query();
}

}  // namespace workstation::pages
