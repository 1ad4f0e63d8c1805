// The entry object of the long-term review module, as the workstation sees it.
//
// The library HolterView exports one C entry, GetHolterDlg (no arguments), which starts the
// module and returns a new entry object behind this interface, or null when it cannot be made.
// The workstation calls it once, keeps the object until it exits and ends it with Release. The
// order of the operations is the library's binary interface and does not change; both sides
// compile it from this header.
//
// Texts are UTF-16. Records are the workstation's own (check list, patient, recorder set-up,
// result, file lists). File-type codes of the file lists: 100 recording data, 101 pacing marks,
// 102 analysis results, 103 original analysis results, 105 events, 106 activity, 107 late
// potentials. All operations run on the caller's thread, one at a time.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>

#include <cstdint>
#include <string>
#include <vector>

// One case's files.
using HolterFileList = std::vector<tagFileInfo>;

class IHolter {
public:
    // 0: stops the module's thread pool, frees its resource library and ends the object; the
    // pointer is invalid afterwards.
    virtual void Release() = 0;
    // 1: the open case's verification flag and verifying doctor. Always 0.
    virtual int SetVerifyFlag(int flag, std::u16string text) = 0;
    // 2: the client type of the open-case singleton (1 for a user holding right 1000001).
    virtual void SetClientType(int clientType) = 0;
    // 3: the workstation user id.
    virtual void SetQuentaUserID(const std::u16string& userId) = 0;
    // 4: the workstation user's check date.
    virtual void SetQuentaUserCheckDate(const std::u16string& checkDate) = 0;
    // 5: shows the lead-placement picture modally. Always 0.
    virtual int ShowLeadFigure() = 0;
    // 6: shows the recorder preparation dialog modally. Always 0.
    virtual int ShowRecorderReg() = 0;
    // 7: shows a long-term case modally. `files` is read and may be replaced (the files to store
    // after a new analysis); the records and the result may be changed; `flags` (bit 0x01 or 0x10:
    // the recorder set-up changed) and `changes` are written.
    virtual int OpenHolterCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                               tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes) = 0;
    // 8: looks for a recorder's memory card; true when found, with its kind and path.
    virtual bool FindRecorderDrive(int* recorderKind, std::u16string* path) = 0;
    // 9: reads the patient and recording data of a card or folder into the records. Always 0.
    virtual int ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                                      tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags) = 0;
    // 10: the new-patient dialog of the module. Always 0.
    virtual int NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                                 tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                                 tagECGResult* result, bool* changed) = 0;
    // 11: exports cases (one element per case in every vector) into `targetFolder`. 0 done, -1
    // stopped.
    virtual int ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                            std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                            std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results) = 0;
    // 12: reads the headers of case packages: appends to the record, flag-word and 64-bit size
    // vectors and writes the results in place (the result vector holds a record per package).
    // Always 0.
    virtual int ReadImportCaseInfo(std::vector<std::u16string>* packagePaths,
                                   std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                                   std::vector<tagDeviceSet>* deviceSets, std::vector<uint32_t>* flags,
                                   std::vector<uint64_t>* packageSizes, std::vector<tagECGResult>* results) = 0;
    // 13: imports cases from packages listed by ReadImportCaseInfo; `files` receives each case's
    // file list. 0 done, -1 stopped.
    virtual int ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                            std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                            std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                            std::vector<tagECGResult>* results, std::vector<HolterFileList>* files) = 0;
    // 14: recognises a recording copied into `folder`; true with its kind and path.
    virtual bool CheckRecordFolder(std::u16string folder, int* recorderKind, std::u16string* path) = 0;
    // 15-21: blood-pressure operations. HolterView does not serve them: they return 0 and touch
    // none of their arguments, and the pointer-sized arguments of 17, 18, 20 and 21 are never
    // read. The older module VelmoraEcgLab hands 15 to 20 to the blood-pressure module's ItAbp
    // slots 1 to 6 (ItAbp.h) when it has one, and returns their results (0 without it, or when an
    // argument is null): 15 ReadRecorderFile (the path as UTF-8), 16 ShowAbpReview (then the open
    // case's user id is the check list's medical record number; a refused case shows text 131
    // and gives -1), 17 ExportAbpCases (std::u16string* folder, std::vector<AbpCaseFiles>*,
    // std::vector of check lists, patients, device sets and results), 18 ImportAbpCases
    // (std::u16string* work folder, std::vector<std::u16string>* packages, std::vector of check
    // lists, patients, device sets and results, std::vector<uint32_t>* flags,
    // std::vector<AbpCaseFiles>* files), 19 ShowSystemSet, 20 PrintNotice
    // (platform::ui::DeviceContext*, CPrintInfo*). 21 returns 0 in both.
    virtual int NewAbpCase(tagECGCheckList* checkList, tagECGPatient* patient, tagDeviceSet* deviceSet,
                           uint32_t* flags, std::u16string* path) = 0;
    virtual int OpenAbpCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                            tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes) = 0;
    virtual int ExportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6) = 0;
    virtual int ImportAbpCases(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8) = 0;
    virtual int ShowAbpSettings() = 0;
    virtual int PrintAbpNotice(void* a1, void* a2) = 0;
    virtual int Reserved21(void* a1) = 0;
    // 22-25: packing and unpacking of case files. HolterIsDecompressComplete answers 1 when the
    // unpacked file is already complete.
    virtual int HolterCompression(std::u16string source, std::u16string target, int flag) = 0;
    virtual int HolterDecompression(std::u16string source, std::u16string target, int flag) = 0;
    virtual int HolterIsCompressComplete(std::u16string source, std::u16string target) = 0;
    virtual int HolterIsDecompressComplete(std::u16string source, std::u16string target) = 0;

protected:
    ~IHolter() = default;
};

// The library's entry: a new entry object, or null.
using GetHolterDlgFn = IHolter* (*)();
