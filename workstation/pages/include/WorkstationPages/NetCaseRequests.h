// The requests of the network-case page and its dialogs: the session of the login (the consultation
// server online, the local case database offline). Tests give their own.
#pragma once

#include <CaseQuery.h>
#include <Directory.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <UserInfo.h>

#include <QString>

#include <string>
#include <vector>

namespace workstation::pages {

class INetCaseRequests {
public:
    virtual ~INetCaseRequests() = default;
    // Whether the session works online.
    virtual bool Online() = 0;
    virtual int GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result) = 0;
    virtual int GetResult(const std::u16string& appId, tagECGResult& result) = 0;
    virtual int GetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                                  tagDeviceSet& deviceSet) = 0;
    virtual int GetLockState(const std::u16string& appId, int userId, int& locked) = 0;
    virtual int DeleteCheck(const std::u16string& appId) = 0;
    virtual int GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments) = 0;
    virtual int GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors) = 0;
    virtual int SubmitPendingApplication(const std::u16string& appId, int doctorId) = 0;
    virtual int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                            const tagECGPatient& patient, const tagDeviceSet& deviceSet) = 0;
    // The hospital-system look-up by card number.
    virtual int LookupPatient(const std::u16string& number, tagECGCheckList& checkList, tagECGPatient& patient) = 0;
    // The text of a request's result code in the current interface language.
    virtual QString ErrorText(int code) = 0;
};

// The program's: CItSession's requests.
INetCaseRequests& SessionRequests();

}  // namespace workstation::pages
