// The account the case-list pages query under. Its three settings live in SystemSet.ini,
// section CaseQuery: QUERY_SERVICE_ADDR, QUERY_USER and QUERY_PWD (the password only in the
// protected form, as the remembered login passwords). The program carries no values of its own:
// while any of the three is empty the pages query under the session of the logged-in user.
//
// When the account is set, its login must not change who the logged-in user is: the logged-in
// user record and the server the requests go to are put back as they were once the query has
// run, whatever its result.
#pragma once

#include <CaseQuery.h>

#include <functional>
#include <string>

namespace workstation {
class CSystemSet;
}

namespace workstation::pages {

struct QueryAccount {
    std::string server;
    std::string user;
    std::string password;  // in clear in memory only

    bool IsSet() const { return !server.empty() && !user.empty() && !password.empty(); }
};

// Reads the account from the settings; a password that cannot be unprotected reads empty.
QueryAccount ReadQueryAccount(const CSystemSet& settings);
// Writes the account; the password only in the protected form. 0, or the settings' write error.
int SaveQueryAccount(CSystemSet& settings, const QueryAccount& account);

// Runs `query` (a case-list query of the request layer) under the account: with the account
// unset it just runs it; with the account set it logs in with the account first (the result of
// that login is not examined, the query reports for itself) and afterwards restores the
// logged-in user record and the server address of the user's session. Returns what `query`
// returns.
int RunUnderQueryAccount(const QueryAccount& account, const std::function<int()>& query);

}  // namespace workstation::pages
