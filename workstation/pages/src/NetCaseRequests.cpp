/*
 * Forwards case requests to the one CItSession instance, so that a caller can work against the
 * INetCaseRequests interface instead of the session. Arguments, output blocks and result codes
 * pass through unchanged, and the adapter keeps no state of its own. Two members do more than
 * forward: one turns the session's online number into a bool, the other turns a result code into
 * display text. Callers get the adapter from SessionRequests.
 */
#include <WorkstationPages/NetCaseRequests.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationTexts/LangText.h>

namespace workstation::pages {

namespace {

class SessionNetCaseRequests final : public INetCaseRequests {
public:
    bool Online() override { return S().m_online != 0; }
    int GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result) override
    {
        return S().GetApplicationList(condition, result);
    }
    int GetResult(const std::u16string& appId, tagECGResult& result) override { return S().GetResult(appId, result); }
    int GetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                          tagDeviceSet& deviceSet) override
    {
        return S().GetDetailsAppInfo(appId, row, patient, deviceSet);
    }
    int GetLockState(const std::u16string& appId, int userId, int& locked) override
    {
        return S().GetLockState(appId, userId, locked);
    }
    int DeleteCheck(const std::u16string& appId) override { return S().DeleteCheck(appId); }
    int GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments) override
    {
        return S().GetDepartmentList(hospitalId, departments);
    }
    int GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors) override
    {
        return S().GetAuditDoctors(hospitalId, doctors);
    }
    int SubmitPendingApplication(const std::u16string& appId, int doctorId) override
    {
        return S().SubmitPendingApplication(appId, doctorId);
    }
    int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList, const tagECGPatient& patient,
                    const tagDeviceSet& deviceSet) override
    {
        return S().ModifyCheck(appId, checkList, patient, deviceSet);
    }
    int LookupPatient(const std::u16string& number, tagECGCheckList& checkList, tagECGPatient& patient) override
    {
        return S().LookupPatient(number, checkList, patient);
    }
    // ErrorTextId maps the code to a text id, then CLangText supplies the UTF-8 text. A negative
    // id skips the look-up; it and a missing text both give a null QString.
    QString ErrorText(int code) override
    {
        const int id = ErrorTextId(code);
        const char* text = id < 0 ? nullptr : CLangText::GetInstance().GetText(id);
        return text != nullptr ? QString::fromUtf8(text) : QString();
    }

private:
    static CItSession& S() { return CItSession::GetInstance(); }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// CPatientInfoDlg falls back to it when it is given no requests object.
INetCaseRequests& SessionRequests()
{
    static SessionNetCaseRequests requests;
    return requests;
}

}  // namespace workstation::pages
