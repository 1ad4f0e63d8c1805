// The logged-in user of the session: the user record, the departments of the user's hospital,
// the doctor names and the file-server address. Request kind 1 fills it while the login dialog
// waits; the pages read it afterwards. Nothing clears it during a run.
#pragma once

#include <Directory.h>
#include <UserInfo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

class CLoginUser {
public:
    // The one record of the run, made on first use.
    static CLoginUser& GetInstance();

    tagUserInfo m_user{};                           // integers 0 and texts empty until a login
    std::vector<tagDepartmentInfo> m_departments;
    std::vector<std::u16string> m_doctors;
    char m_fileServerHost[32] = {};                 // legacy code page, zero-terminated
    uint16_t m_fileServerPort = 0;
};

}  // namespace workstation
