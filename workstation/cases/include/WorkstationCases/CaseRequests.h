// The server requests that the case services make: registering, reporting, storing and fetching
// examinations and their files. The program's requests are the session's (the request layer
// registers itself when it is made); each blocks its caller until done and runs online against
// the consultation server or offline against the local case store. Results are the request
// results: 0 success, 1 a general failure, other codes of the server or the store.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workstation {

class ICaseRequests {
public:
    virtual ~ICaseRequests() = default;
    // Kind 2: registers an examination; the new application id, empty on failure.
    virtual std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                    const tagDeviceSet& deviceSet, uint32_t validItems) = 0;
    // Kind 4.
    virtual int ModifyCheck(const std::u16string& appId, const tagECGCheckList& checkList,
                            const tagECGPatient& patient, const tagDeviceSet& deviceSet) = 0;
    // Kind 6.
    virtual int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem) = 0;
    // Kind 7: `value` is used only by the local case store (the report doctor).
    virtual int SaveResult(const std::u16string& appId, int checkType, const std::u16string& value,
                           const tagECGResult& result, int saveMode) = 0;
    // Kind 8: the result, texts into the record's own buffers.
    virtual int GetResult(const std::u16string& appId, tagECGResult& result) = 0;
    // Kind 9: uploads a new file of the examination.
    virtual int SaveFile(const std::u16string& appId, int fileType, const std::u16string& path) = 0;
    // Kind 10: the examination's files, appended.
    virtual int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) = 0;
    // Kind 11: downloads a file; its path is written into `outputPath`.
    virtual int GetFile(int fileId, int checkItem, int fileType, const std::u16string& appId,
                        std::u16string& outputPath) = 0;
    // Kind 12: replaces the examination's file of that type.
    virtual int UpdateFile(const std::u16string& appId, int fileType, const std::u16string& path) = 0;
    // The feature and diagnosis texts of a result into the local case store (0 stored).
    virtual int SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result) = 0;
    // Writes an Info line to the workstation log.
    virtual void LogInfo(const std::string& line) = 0;
};

// The requests the case services use: the one registered, or a stand-in that fails every
// request with 1 (and an empty id) while none is.
ICaseRequests& CaseRequests();
// Registers the program's requests (not owned; null goes back to the failing stand-in).
void SetCaseRequests(ICaseRequests* requests);

}  // namespace workstation
