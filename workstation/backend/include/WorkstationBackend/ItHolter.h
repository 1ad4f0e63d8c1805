// The workstation's one bridge to the long-term review module HolterView: it loads the module by
// name from the program folder, hands it the user's rights, forwards the module's operations and
// does its own work on the long-term and blood-pressure case folders (rebuilding a recording from
// a card image, storing downloaded blood-pressure files, opening a case and storing what changed).
//
// Without the module (library or entry missing) every long-term feature is silently unavailable:
// the forwarding operations answer 0 (-1 for the packing operations, false for the finders) and
// the own operations that need the module do nothing; a Debug line of the program's log names the
// loader's error.
//
// Case folders: <work folder>/Holter File/<id>/ for long-term cases and <work folder>/Abp Files/<id>/
// for blood-pressure cases. An application id comes from the server or a device, so it is used as
// a folder or file name only when it is a plain name (see IsPlainFileName); any other id is refused.
#pragma once

#include <ExamFiles.h>
#include <IHolter.h>
#include <WorkstationCases/CaseTexts.h>

#include <platform/Library.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace workstation {

// Long-term and blood-pressure file types.
inline constexpr int kHolterFileData = 100;       // .DAT
inline constexpr int kHolterFilePacing = 101;     // .Pac
inline constexpr int kHolterFileResult = 102;     // .DATRst
inline constexpr int kHolterFileResultOrg = 103;  // .DATRstOrg
inline constexpr int kHolterFileEvents = 105;     // .Evt
inline constexpr int kHolterFileActivity = 106;   // .Act
inline constexpr int kHolterFileLatePotentials = 107;  // .ZVlp
// The blood-pressure file types are ExamFiles.h's kAbpFileReport, kAbpFileRecording and
// kAbpFileResult.

// The right that makes the module a client of type 1.
inline constexpr int kHolterClientRight = 1000001;
// Result of the archive operations of CItHolter when the long-term module is not loaded.
inline constexpr int kHolterMissing = -1;

// Case kinds of RemoveCaseFolder.
inline constexpr int kCaseFolderHolter = 9;
inline constexpr int kCaseFolderAbp = 10;

// The requests the bridge makes of the server (or the local store offline) and the one window it
// shows. The program's are the session's requests; tests observe the bridge's decisions through
// their own.
class IHolterRequests {
public:
    virtual ~IHolterRequests() = default;
    // Request kind 8: the examination's result, diagnosis into the record's buffer.
    virtual int GetResult(const std::u16string& appId, tagECGResult& result) = 0;
    // Request kind 28: the recorder set-up.
    virtual int ModifyDeviceSet(const std::u16string& appId, const tagDeviceSet& deviceSet) = 0;
    // Request kind 9: uploads a file of the examination.
    virtual int SaveFile(const std::u16string& appId, int fileType, const std::u16string& path) = 0;
    // Whether SaveFile refuses a file type without sending it (long-term files while online).
    virtual bool RefusesUpload(int fileType) = 0;
    // Request kind 7: stores the result (save mode from the examination's state).
    virtual int SaveResult(const std::u16string& appId, int checkItem, const std::u16string& reportDoctor,
                           const tagECGResult& result, uint32_t state) = 0;
    // Request kind 2: registers an examination; the new application id, empty on failure.
    virtual std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                    const tagDeviceSet& deviceSet, uint32_t fieldFlags) = 0;
    // Request kind 6: collection complete.
    virtual int CollectComplete(const std::u16string& appId, const std::u16string& collectDoctor, int checkItem) = 0;
    // The feature and diagnosis texts into the local case store (0 stored).
    virtual int SaveLocalConclusion(const std::u16string& appId, const tagECGResult& result) = 0;
    // The permission ids of a user, appended.
    virtual int GetPermissionsList(int userId, std::vector<int>& permissions) = 0;
    // Request kind 10: the examination's files, appended.
    virtual int GetFileList(const std::u16string& appId, std::vector<tagFileList>& files) = 0;
    // Request kind 11: downloads a file; its local path into `outputPath`.
    virtual int GetFile(int fileId, int checkItem, int fileType, const std::u16string& appId,
                        std::u16string& outputPath) = 0;
    // Shows the text of a request's result code in a message box with an OK button.
    virtual void ShowResult(int code) = 0;
};

// Rebuilds a recording file from a card image: the card image holds one frame of 16-bit samples
// per 64th of the sampling rate, 8 channels (I, II, V1-V6) for a 12-lead recorder (any lead type
// but 3) or 3; the recording holds 12 channels (I, II, III, aVR, aVL, aVF, V1-V6; the limb leads
// derived with divisions toward zero) or 3 at the full rate. The card image is taken in blocks
// of rate x 1200 frames, each making a whole output block (frame k at k x f, f = rate / 64, the
// f - 1 frames before it interpolated from the block's previous frame, the rest 0); a short last
// block makes a whole block too. 1 when written; 0 for a rate below 64 or a file that cannot be
// read or written. Streams in bounded memory.
int RebuildRecordingFile(const std::filesystem::path& source, const std::filesystem::path& target, int leadType,
                         int sampleRate);

// The files of a long-term case folder, <work folder>/Holter File/<id>/ (not its subfolders),
// whose full path does not contain "zip" (packed archives), appended as entries of file id -1
// with the full path as name and local path, typed by the end of the name without regard to
// case (.Act 106, .DAT 100, .DATRst 102, .DATRstOrg 103, .Pac 101, .Evt 105, .ZVlp 107, else
// 0). Nothing for an id that is no plain name. Returns 1.
int ListHolterCaseFiles(const std::filesystem::path& workFolder, const std::u16string& appId, HolterFileList& files);

class CItHolter {
public:
    // The program's bridge, made on first use from the program folder with the session's requests.
    static CItHolter& GetInstance();

    // Loads HolterView and VelmoraEcgLab from `folder` (the program folder when empty); with the
    // module's entry object, applies the user's rights. `requests` (not owned) is the session's
    // when null.
    explicit CItHolter(const std::filesystem::path& folder = {}, IHolterRequests* requests = nullptr);
    ~CItHolter();
    CItHolter(const CItHolter&) = delete;
    CItHolter& operator=(const CItHolter&) = delete;

    // The module's entry object, or null.
    IHolter* Module() const { return holter_; }
    // The work folder of the case folders; the configured DefaultWorkPath until set.
    void SetWorkFolder(const std::filesystem::path& folder) { workFolder_ = folder; }
    std::filesystem::path WorkFolder() const;

    // ---- the 26 operations ----
    bool FindRecorderDrive(int* recorderKind, std::u16string* path);
    int ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                              tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags);
    int NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                         tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                         tagECGResult* result, bool* changed);
    int ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results);
    int ReadImportCaseInfo(std::vector<std::u16string>* packagePaths, std::vector<tagECGCheckList>* checkLists,
                           std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                           std::vector<uint32_t>* flags, std::vector<uint64_t>* packageSizes,
                           std::vector<tagECGResult>* results);
    int ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                    std::vector<tagECGResult>* results, std::vector<HolterFileList>* files);
    // Rebuilds <work>/Holter File/<id>/<id>.DAT from <id>.SD (see the source for the frame
    // layout). `direction` is 1. 1 when written; 0 without the module, with an empty or unsafe
    // id, a rate below 64, a missing card image or a file that cannot be opened or written.
    int RebuildHolterDataFile(int direction, int leadType, int sampleRate, const std::filesystem::path& workFolder,
                              const std::u16string& appId);
    // The four archive operations return the module's result, or kHolterMissing without the
    // module.
    int HolterCompression(const std::u16string& source, const std::u16string& target, int flag);
    int HolterDecompression(const std::u16string& source, const std::u16string& target, int flag);
    int HolterIsCompressComplete(const std::u16string& source, const std::u16string& target);
    int HolterIsDecompressComplete(const std::u16string& source, const std::u16string& target);
    int NewAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags,
                   std::u16string* path);
    // Registers a blood-pressure examination and uploads its .abp and .rep files from a new case
    // folder beside the given file's folder. 1 when the report uploaded and collection was
    // reported, else 0.
    int UploadAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                      const std::u16string& abpPath, uint32_t fieldFlags);
    // Deletes the files of the folder holding `path`, and the folder. 0 done, 1 otherwise.
    int DeleteCaseFolder(const std::u16string& path);
    int OpenAbpCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                    tagECGResult* result, uint32_t* flags, int16_t* changes);
    int ExportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6);
    int ImportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8);
    int ShowAbpSettings();
    int PrintAbpNotice(void* a1, void* a2);
    // Stores a downloaded blood-pressure file as <work>/Abp Files/<id>/<id>.rep (200), .abp (201)
    // or .result (202) and its path into `path`. 0 stored; 1 for another type, an unsafe id or a
    // file that cannot be written (nothing written then).
    int SaveAbpFile(const std::u16string& appId, int fileType, const uint8_t* bytes, std::size_t count,
                    std::u16string* path);
    // Deletes the case folder of a long-term (9) or blood-pressure (10) case with everything in
    // it. 0 done, 1 otherwise.
    int RemoveCaseFolder(int caseKind, const std::u16string& appId);
    // Makes the module a client of type 1 when the logged-in user holds right 1000001, else 0.
    int ApplyUserRights();
    void SetClientType(int clientType);
    int SetVerifyFlag(int flag, const std::u16string& text);
    void SetQuentaUserID(const std::u16string& userId);
    void SetQuentaUserCheckDate(const std::u16string& checkDate);

    // ---- case packages (long-term BBKP and blood-pressure abpback) ----
    // Reads long-term packages through the module and imports each case in them as a new
    // examination (check item 9, the user as department, advising, collecting and reporting
    // doctor, field flags + 0x1000): registered with its set-up at the stored rate of 128 samples
    // a second, installed by the module under the new id, its files uploaded (stopping at the
    // first that fails) and then collection and result reported, or, when an upload failed, the
    // result kept in the local case store. A case that gets no id is neither installed nor
    // uploaded. The number of cases that failed so (0 when every one was imported, and without
    // the module, which reads nothing).
    int ImportHolterBackups(const std::vector<std::u16string>& packagePaths);
    // Hands one long-term examination with its local case files and its result to the module,
    // which copies it into `targetFolder`. Returns 0 (nothing happens without the module).
    int ExportHolterCase(const tagECGCheckList& checkList, const tagECGPatient& patient, const tagDeviceSet& deviceSet,
                         const std::u16string& targetFolder);
    // Makes sure <work>/Abp Files exists and asks the blood-pressure module object, which is never
    // bound, to read the packages: nothing is imported. Returns the number of cases imported (0).
    int ImportAbpBackups(const std::vector<std::u16string>& packagePaths);
    // Downloads every file of the given blood-pressure examinations and their results and hands
    // them to the module's blood-pressure export for `targetFolder`. 0 when the module wrote into
    // the folder, 1 when it wrote nothing (the module in use exports no blood-pressure cases) or
    // is missing (nothing is downloaded then).
    int ExportAbpCaseList(const std::vector<tagECGCheckList>& checkLists, const std::vector<tagECGPatient>& patients,
                          const std::vector<tagDeviceSet>& deviceSets, const std::u16string& targetFolder);

    // Shows a long-term case in the module and stores what changed: the recorder set-up (flags
    // 0x01 or 0x10), every file again, and a changed diagnosis (to the server, or to the local
    // store when the last upload failed). Returns 0.
    int OpenHolterCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                       HolterFileList& files);

private:
    IHolterRequests& Requests();

    platform::Library olderModule_;
    IHolter* abpModule_ = nullptr;  // never bound: the blood-pressure operations do nothing
    platform::Library holterModule_;
    IHolter* holter_ = nullptr;
    IHolterRequests* requests_ = nullptr;
    std::filesystem::path workFolder_;
};

}  // namespace workstation
