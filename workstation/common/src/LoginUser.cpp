// The logged-in user record.
#include <WorkstationCommon/LoginUser.h>

namespace workstation {

CLoginUser& CLoginUser::GetInstance()
{
    static CLoginUser user;
    return user;
}

}  // namespace workstation
