// The account the case-list pages query under. Its three settings live in SystemSet.ini,
// section CaseQuery: QUERY_SERVICE_ADDR, QUERY_USER and QUERY_PWD (the password only in the
// protected form, as the remembered login passwords). The program carries no values of its own:
// while any of the three is empty the pages query under the session of the logged-in user.
//
// When the account is set, its queries run on a consultation client of their own, logged in with
// the account: the logged-in user record, the server address and the session of the shared
// client, under which the user's own requests go out, stay as they were.
#pragma once

#include <CaseQuery.h>

#include <functional>
#include <string>

class IServerCommunication;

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

// Runs `query` (a case-list query of the request layer) under the account. With the account
// unset, or offline, `query` gets no client and runs in the user's session. With it set, a
// client of its own is made, pointed at the account's server and logged in with the account
// (the result of that login is not examined, the query reports for itself), and `query` gets it
// with the account's hospital (the user's when the login was refused); the client ends after the
// query. 1 without running `query` when no client can be made. Otherwise what `query` returns.
int RunUnderQueryAccount(const QueryAccount& account,
                         const std::function<int(IServerCommunication* client, int hospitalId)>& query);

}  // namespace workstation::pages
