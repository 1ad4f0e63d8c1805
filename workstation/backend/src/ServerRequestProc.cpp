// The request dispatcher: runs on a worker for every request record and carries the request out
// against the consultation client (online) or the local case store (offline).
#include <Workstation/ItSession.h>

#include <Workstation/LocalDatabase.h>
#include <Workstation/LoginUser.h>

#include <string>

namespace workstation {

namespace {

template <typename T>
T& Arg(const tagServerRequest& request, int index)
{
    return *reinterpret_cast<T*>(request.args[static_cast<std::size_t>(index)]);
}

int OfflineLogin(const std::u16string& userName, const std::u16string& password)
{
    ISqliteDb* store = GetLocalStore();
    if (store == nullptr)
        return kRequestFailed;
    tagUserInfo user{};
    std::vector<std::u16string> doctors;
    std::vector<tagDepartmentInfo> departments;
    if (store->LocalLogin(userName, password, user, doctors, departments) != 0)
        return kRequestFailed;
    CLoginUser& login = CLoginUser::GetInstance();
    login.m_user = user;
    login.m_doctors = std::move(doctors);
    login.m_departments = std::move(departments);
    return kRequestOk;
}

}  // namespace

int ServerRequestProc(void* argument)
{
    auto* request = static_cast<tagServerRequest*>(argument);
    if (request == nullptr)
        return 0;
    const CItSession* session = request->owner;
    const bool online = session == nullptr || session->m_online != 0;
    bool known = true;
    int result = kRequestFailed;
    try {
        switch (request->kind) {
        case kRequestLogin: {
            const auto& server = Arg<const std::u16string>(*request, 0);
            const auto& user = Arg<const std::u16string>(*request, 1);
            const auto& password = Arg<const std::u16string>(*request, 2);
            result = online ? OnlineLogin(server, user, password, true) : OfflineLogin(user, password);
            break;
        }
        default:
            known = false;
            break;
        }
    } catch (...) {
        // A failing operation must never leave the requester waiting.
        result = kRequestFailed;
    }
    if (known) {
        if (request->result != nullptr)
            *static_cast<int*>(request->result) = result;
        if (request->progress != nullptr)
            request->progress->RequestProgress(0);
    }
    request->done.Set();
    return 0;
}

}  // namespace workstation
