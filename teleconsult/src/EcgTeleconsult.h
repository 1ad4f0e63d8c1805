// The consultation web-service client object behind IServerCommunication.
//
// Two SOAP contexts: the main one serves every operation under one recursive lock (held for the
// whole exchange); the message context serves message polling without the lock. The session token
// travels in the "ns1:SecurityToken" header of every operation that binds it.
#pragma once

#include <IServerCommunication.h>

#include <memory>
#include <mutex>
#include <string>

struct soap;
namespace EcgSoap {
class _ns1__ValidateUserResponse;
}

namespace teleconsult {

// Socket time-outs of every exchange. A stuck server ends an exchange with a failure instead of
// blocking the lock, and with it every worker that waits for the client.
struct ExchangeLimits {
    int connectSeconds = 10;     // connecting to the server
    int sendSeconds = 60;        // longest stall while sending
    int receiveSeconds = 60;     // longest stall while receiving
    uint64_t maxReplyBytes = 256ull * 1024 * 1024;  // a longer reply fails instead of filling memory
    uint64_t maxDownloadBytes = 1024ull * 1024 * 1024;  // largest file a download inflates to
};

// The token that the hospital-information-system look-up sends in place of the session token,
// unless the installation sets its own (key ServiceToken of section [Teleconsult] in SystemSet.ini
// of the data folder). Never logged.
inline constexpr const char* kDefaultServiceToken = "quendor58294017362950418";

class CEcgTeleconsult final : public IServerCommunication {
public:
    explicit CEcgTeleconsult(const ExchangeLimits& limits = {});
    CEcgTeleconsult(const CEcgTeleconsult&) = delete;
    CEcgTeleconsult& operator=(const CEcgTeleconsult&) = delete;

    void Release() override;
    void FreeMemory(const unsigned char* buffer) override;
    void SetWebServiceURL(const char16_t* url) override;
    void SetReLogon() override;
    void DoCheckLogon() override;
    int ValidateUser(const std::u16string& userName, const std::u16string& password,
                     tagUserInfo& user) override;
    int GetESignature(const std::u16string& appId, tagUkeyinfo& signature) override;
    int GetModifyReportPermission(const int32_t& currentDoctorId, const int32_t& lastDoctorId,
                                  bool& allowed) override;
    int DoESignature(const tagUkeyinfo& signature, const int& flag) override;
    std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                            const tagDeviceSet& deviceSet, uint32_t validItems) override;
    std::u16string AddLocalCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                 const tagDeviceSet& deviceSet, uint32_t validItems,
                                 int* exists) override;
    int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                    const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                    uint32_t validItems) override;
    int DeleteCheck(const std::u16string& appId) override;
    int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor,
                        int checkItem) override;
    int SaveResult(const std::u16string& appId, int checkType, int reportDoctorId,
                   const tagECGResult& result) override;
    int GetResult(const std::u16string& appId, tagECGResult& result) override;
    int SaveFile(const std::u16string& appId, EcgRecordType kind,
                 const std::u16string& path) override;
    int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) override;
    unsigned char* GetFile(int fileId, uint64_t* size) override;
    int UpdateFile(const std::u16string& appId, EcgRecordType kind,
                   const std::u16string& path) override;
    int GetApplicationList(int hospitalId, int queryType, const tagQueryConditon& condition,
                           tagQueryResult& result) override;
    int PrintReport(const std::u16string& appId) override;
    int SetAppState(const std::u16string& appId, int state) override;
    int GetConsultationHospitals(int hospitalId, std::vector<HospitalInfo>& hospitals) override;
    int GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments) override;
    int GetDoctorList(int hospitalId, std::vector<std::u16string>& doctors) override;
    int GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors) override;
    int GetPatientBpBgList(const std::u16string& appId, std::vector<ECGCheckListEx>& rows) override;
    int GetMessgaes(int userId, const std::vector<int>& types, int top,
                    std::vector<WebMessage>& messages) override;
    int SetMessageRead(int userId, const std::vector<int>& messageIds) override;
    int GetPermissionsList(int userId, std::vector<int>& permissions) override;
    bool HasPermission(int userId, int permissionId) override;
    int SubmitPendingApplication(std::u16string& appId, int doctorId) override;
    int SubmitConsultationApplication(std::u16string& appId,
                                      std::vector<int>& hospitalIds) override;
    int SaveAuditResult(const std::u16string& appId, int checkType,
                        const tagECGResult& result) override;
    int SaveConsultationResult(const std::u16string& appId, int checkType,
                               const tagECGResult& result) override;
    int GetIpPort(std::u16string& address, int* port) override;
    unsigned char* GetSignatureFile(const std::u16string& appId, int* size,
                                    std::u16string& fileName) override;
    std::u16string GetVersionNumber() override;
    int ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) override;
    int GetExternalPatientInfo(const std::u16string& applyId, const std::u16string& type,
                               tagECGCheckList& checkList, tagECGPatient& patient) override;
    int IsGetHisInfoByDeviceNo(const std::u16string& deviceNo, int& known,
                               std::u16string& type) override;
    int GetDetailsAppInfo(const std::u16string& appId, int type, ECGCheckListEx& checkList,
                          tagECGPatient& patient, tagDeviceSet& deviceSet) override;
    int Referral(const char16_t* appId, const char16_t* filePath) override;
    int UploadPicFile(const std::u16string& appId, int fileType,
                      const std::u16string& path) override;
    int UploadCustomFile(const std::u16string& appId, const std::u16string& path) override;
    int SaveResultToHis(std::u16string& applyId, std::u16string unused) override;
    int ValidateAdvancedSettingPassword(int hospitalId, const std::u16string& password) override;
    int GetLockState(const std::u16string& appId, int userId, int& locked) override;
    int LockApplication(const std::u16string& appId, int userId) override;
    int UnLockApplication(const std::u16string& appId, int userId) override;
    int Compress(const char* gzipPath, const char* sourcePath) override;
    int UnCompress(const char* targetPath, const char* gzipPath) override;
    int GetFileListFromFileServer(const char* jsonText, std::vector<tagFileInfo>& files) override;
    int IsUnCompressFileCorrect(const char* gzipPath, const char* rawPath) override;
    int IsCompressFileCorrect(const char* gzipPath, const char* rawPath) override;
    std::u16string TSAddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                              const tagDeviceSet& deviceSet, uint32_t validItems,
                              const std::u16string& hospitalName, int* outValue) override;
    int TSCollectComplete(const std::u16string& appId, const std::u16string& collectDoctor,
                          int checkItem) override;
    int TSGetApplicationList(const std::u16string& hospitalName, int queryType,
                             const tagQueryConditon& condition, tagQueryResult& result) override;
    int TSUploadFile(const std::u16string& appId, const std::u16string& hospitalName,
                     EcgRecordType kind, unsigned char* data, int32_t length) override;
    int TSGetFileList(const std::u16string& appId, std::vector<tagFileList>& files) override;
    unsigned char* TSGetFile(int fileId, uint64_t* size) override;
    int UpdateESignature(const tagUkeyinfo& signature) override;

    // Session state, for tests.
    bool IsLoggedIn() const;

    // The token that GetExternalPatientInfo sends in place of the session token. The object
    // starts with the installation's setting (key ServiceToken of section [Teleconsult] in
    // SystemSet.ini of the data folder) or, without one, the service's default token.
    void SetServiceToken(const std::string& token);

    ~CEcgTeleconsult() override;

private:
    // Takes an accepted or refused login from its reply. Held: the lock.
    int TakeLogin(const EcgSoap::_ns1__ValidateUserResponse& response, tagUserInfo& user);
    void LoadServiceToken();

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace teleconsult
