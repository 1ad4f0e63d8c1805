// The consultation web-service client as the workstation sees it.
//
// The library EcgTeleconsult exports one factory, CreateInstance, which makes a new client object
// behind this interface. The workstation loads the library by name, makes one object, calls it
// from several worker threads and ends it with Release. The order of the operations is the
// library's binary interface and does not change; both sides compile it from this header.
//
// Conventions of the int operations: 0 success; a failed exchange gives the SOAP runtime's code
// unchanged (28 no connection, -1 connection lost, an HTTP status, 1/2/8/39/12 for a SOAP fault by
// its code); otherwise the server's integer, or 1 for a false answer or a reply text that does not
// parse. Texts come back empty and buffers null on failure. Lists are appended to, never cleared.
// Buffers returned by GetFile, TSGetFile and GetSignatureFile go back through FreeMemory.
// No exception leaves an operation.
#pragma once

#include <CaseQuery.h>
#include <Directory.h>
#include <ESignature.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>
#include <QuentaExport.h>
#include <UserInfo.h>

#include <cstdint>
#include <string>
#include <vector>

class IServerCommunication {
public:
    // 0: destroys the object.
    virtual void Release() = 0;
    // 1: frees a buffer of GetFile, TSGetFile or GetSignatureFile; null is ignored.
    virtual void FreeMemory(const unsigned char* buffer) = 0;
    // 2: sets the service URL ("http://host[:port]/EcgTeleconsult.asmx") of both contexts.
    virtual void SetWebServiceURL(const char16_t* url) = 0;
    // 3: forgets the login; the next creating operation logs in again.
    virtual void SetReLogon() = 0;
    // 4: logs in again with the stored credentials when not logged in.
    virtual void DoCheckLogon() = 0;
    // 5: logs in; 0 accepted, 1 refused (or a Client/Sender fault), else the exchange's code.
    virtual int ValidateUser(const std::u16string& userName, const std::u16string& password,
                             tagUserInfo& user) = 0;
    // 6..8: electronic signatures and report permission; like every operation they carry the
    // session token. GetESignature: 0 when the reply holds the signature text (a doctor id that
    // the text lacks reads as -1). GetModifyReportPermission: 0 allowed, 1 refused. DoESignature:
    // flag 0 stores, any other value updates; 0 when the server answered 0.
    virtual int GetESignature(const std::u16string& appId, tagUkeyinfo& signature) = 0;
    virtual int GetModifyReportPermission(const int32_t& currentDoctorId,
                                          const int32_t& lastDoctorId, bool& allowed) = 0;
    virtual int DoESignature(const tagUkeyinfo& signature, const int& flag) = 0;
    // 9..13: examinations.
    virtual std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                    const tagDeviceSet& deviceSet, uint32_t validItems) = 0;
    virtual std::u16string AddLocalCheck(const tagECGCheckList& checkList,
                                         const tagECGPatient& patient,
                                         const tagDeviceSet& deviceSet, uint32_t validItems,
                                         int* exists) = 0;
    virtual int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                            const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                            uint32_t validItems) = 0;
    virtual int DeleteCheck(const std::u16string& appId) = 0;
    virtual int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor,
                                int checkItem) = 0;
    // 14, 15: diagnosis results.
    virtual int SaveResult(const std::u16string& appId, int checkType, int reportDoctorId,
                           const tagECGResult& result) = 0;
    virtual int GetResult(const std::u16string& appId, tagECGResult& result) = 0;
    // 16..19: examination files. Uploads send the whole file as one zlib stream; content that
    // does not shrink (and empty files) goes in deflate's stored blocks, so every file can be sent.
    // GetFile returns the whole file however long (up to the client's download limit, 1 GiB by
    // default) with its length in *size; the buffer goes back through FreeMemory.
    virtual int SaveFile(const std::u16string& appId, EcgRecordType kind,
                         const std::u16string& path) = 0;
    virtual int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) = 0;
    virtual unsigned char* GetFile(int fileId, uint64_t* size) = 0;
    virtual int UpdateFile(const std::u16string& appId, EcgRecordType kind,
                           const std::u16string& path) = 0;
    // 20..22: case lists and states. GetApplicationList stores at most condition.PageSize rows
    // into the caller's three arrays (rows the server sends beyond that are dropped) and sets
    // Count to the rows stored; a reply that is a JSON object instead of a list gives 1.
    virtual int GetApplicationList(int hospitalId, int queryType,
                                   const tagQueryConditon& condition, tagQueryResult& result) = 0;
    virtual int PrintReport(const std::u16string& appId) = 0;
    virtual int SetAppState(const std::u16string& appId, int state) = 0;
    // 23..31: directory, messages and permissions. Lists are appended to only when the whole
    // reply was read; a reply that is no list of rows gives 1. GetPatientBpBgList appends one
    // record per reading (DBP/SBP whole numbers, BG with its decimals, UploadTimeText as sent).
    // GetMessgaes and SetMessageRead run on a second connection without waiting for the others,
    // one at a time; an empty message reply is 0 with nothing appended.
    virtual int GetConsultationHospitals(int hospitalId, std::vector<HospitalInfo>& hospitals) = 0;
    virtual int GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments) = 0;
    virtual int GetDoctorList(int hospitalId, std::vector<std::u16string>& doctors) = 0;
    virtual int GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors) = 0;
    virtual int GetPatientBpBgList(const std::u16string& appId,
                                   std::vector<ECGCheckListEx>& rows) = 0;
    virtual int GetMessgaes(int userId, const std::vector<int>& types, int top,
                            std::vector<WebMessage>& messages) = 0;
    virtual int SetMessageRead(int userId, const std::vector<int>& messageIds) = 0;
    virtual int GetPermissionsList(int userId, std::vector<int>& permissions) = 0;
    virtual bool HasPermission(int userId, int permissionId) = 0;
    // 32..35: audit and consultation.
    virtual int SubmitPendingApplication(std::u16string& appId, int doctorId) = 0;
    virtual int SubmitConsultationApplication(std::u16string& appId,
                                              std::vector<int>& hospitalIds) = 0;
    virtual int SaveAuditResult(const std::u16string& appId, int checkType,
                                const tagECGResult& result) = 0;
    virtual int SaveConsultationResult(const std::u16string& appId, int checkType,
                                       const tagECGResult& result) = 0;
    // 36..39: server settings, signature image, recorder settings.
    virtual int GetIpPort(std::u16string& address, int* port) = 0;
    virtual unsigned char* GetSignatureFile(const std::u16string& appId, int* size,
                                            std::u16string& fileName) = 0;
    virtual std::u16string GetVersionNumber() = 0;
    virtual int ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) = 0;
    // 40, 41: hospital information system. GetExternalPatientInfo goes out under the service
    // token (key ServiceToken of [Teleconsult] in SystemSet.ini of the data folder, else the
    // service's default), never under the user's session token; without "ApplyId" in the reply
    // the records stay as they are. IsGetHisInfoByDeviceNo: known 1/0 and the outside type.
    virtual int GetExternalPatientInfo(const std::u16string& applyId, const std::u16string& type,
                                       tagECGCheckList& checkList, tagECGPatient& patient) = 0;
    virtual int IsGetHisInfoByDeviceNo(const std::u16string& deviceNo, int& known,
                                       std::u16string& type) = 0;
    // 42..45. Referral sends the file's text up to its first zero byte (legacy code page); 1
    // when the file cannot be read (nothing is sent), else 0 when the server accepted it.
    virtual int GetDetailsAppInfo(const std::u16string& appId, int type, ECGCheckListEx& checkList,
                                  tagECGPatient& patient, tagDeviceSet& deviceSet) = 0;
    virtual int Referral(const char16_t* appId, const char16_t* filePath) = 0;
    virtual int UploadPicFile(const std::u16string& appId, int fileType,
                              const std::u16string& path) = 0;
    virtual int UploadCustomFile(const std::u16string& appId, const std::u16string& path) = 0;
    // 46..50. SaveResultToHis: 0 when the server accepted (the second text is not used).
    // GetLockState sets locked to 1 when another user holds the application's diagnosis lock;
    // the three lock operations give 0 when the exchange worked and 1 when it failed.
    virtual int SaveResultToHis(std::u16string& applyId, std::u16string unused) = 0;
    virtual int ValidateAdvancedSettingPassword(int hospitalId,
                                                const std::u16string& password) = 0;
    virtual int GetLockState(const std::u16string& appId, int userId, int& locked) = 0;
    virtual int LockApplication(const std::u16string& appId, int userId) = 0;
    virtual int UnLockApplication(const std::u16string& appId, int userId) = 0;
    // 51..55: local file operations (paths in the legacy code page); 0 success, 1 failure. The
    // gzip utilities are those of GzFileOps: a failed compress or uncompress leaves no partial
    // output, and the two checks fail on data that is not gzip, corrupt or truncated.
    virtual int Compress(const char* gzipPath, const char* sourcePath) = 0;
    virtual int UnCompress(const char* targetPath, const char* gzipPath) = 0;
    virtual int GetFileListFromFileServer(const char* jsonText,
                                          std::vector<tagFileInfo>& files) = 0;
    virtual int IsUnCompressFileCorrect(const char* gzipPath, const char* rawPath) = 0;
    virtual int IsCompressFileCorrect(const char* gzipPath, const char* rawPath) = 0;
    // 56..61: hospital to hospital, as their ordinary twins with the hospital named by its
    // name. TSAddCheck sets *outValue to the server's value, or 4 when the exchange failed.
    // TSUploadFile sends the data as one zlib stream named appId plus the record type's
    // extension. TSGetFile always inflates the content (null when it is no zlib stream).
    virtual std::u16string TSAddCheck(const tagECGCheckList& checkList,
                                      const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                                      uint32_t validItems, const std::u16string& hospitalName,
                                      int* outValue) = 0;
    virtual int TSCollectComplete(const std::u16string& appId, const std::u16string& collectDoctor,
                                  int checkItem) = 0;
    virtual int TSGetApplicationList(const std::u16string& hospitalName, int queryType,
                                     const tagQueryConditon& condition,
                                     tagQueryResult& result) = 0;
    virtual int TSUploadFile(const std::u16string& appId, const std::u16string& hospitalName,
                             EcgRecordType kind, unsigned char* data, int32_t length) = 0;
    virtual int TSGetFileList(const std::u16string& appId, std::vector<tagFileList>& files) = 0;
    virtual unsigned char* TSGetFile(int fileId, uint64_t* size) = 0;

protected:
    // Destroyed only through Release. Stands here, before UpdateESignature, in the operation order.
    virtual ~IServerCommunication() = default;

public:
    // 63: updates an electronic signature.
    virtual int UpdateESignature(const tagUkeyinfo& signature) = 0;
};

// The factory exported by libEcgTeleconsult.so: a new client object, or null.
using CreateServerCommunicationFn = IServerCommunication* (*)();
