// The logged-in user record.
#include <Workstation/LoginUser.h>

namespace workstation {

CLoginUser& CLoginUser::GetInstance()
{
    static CLoginUser user;
    return user;
}

}  // namespace workstation
