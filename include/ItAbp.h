// The entry object of the ambulatory blood-pressure module, as the older long-term review host
// sees it.
//
// The library VelmoraAbpInterface exports one C entry, GetAbpDlg (no arguments), which returns a
// new entry object behind this interface, or null when it cannot be made. The host opens the
// library by name once at start-up, keeps the object until it exits and ends it with slot 0 (the
// virtual destructor, through delete). When the library or the entry is missing the host has no
// blood-pressure module. The slot order is the library's binary interface and does not change;
// both sides compile it from this header.
//
// Texts are UTF-8. Records are the host's network records (check list, patient, recorder set-up,
// result); a case's files are listed as tagFileInfo items with the codes of ExamFiles.h
// (kAbpFileReport 200, kAbpFileRecording 201, kAbpFileResult 202; other codes are passed over).
// Every operation is modal and runs on the caller's (the user-interface) thread.
#pragma once

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {
class DeviceContext;
}
class CPrintInfo;

// One file of a blood-pressure case as the host lists it.
using SCaseFileItem = tagFileInfo;
using AbpCaseFiles = std::vector<SCaseFileItem>;

class ItAbp {
public:
    // 0: ends the object; the language choice it made is given back first.
    virtual ~ItAbp() = default;

    // 1: reads the recorder file beside `dataPath` (its extension replaced by ".rep") into a new
    // open case and converts that case into the records and `flags` (one bit per group of fields
    // filled). 1 read; 0 the recorder file cannot be read (records and flags untouched).
    virtual int ReadRecorderFile(tagECGCheckList& checkList, tagECGPatient& patient, tagDeviceSet& deviceSet,
                                 uint32_t& flags, const std::string& dataPath) = 0;

    // 2: reviews a case in the review window. `files` names the data file (201) and the result
    // file (202); afterwards it names the result file written during the review. `changes`:
    // 0x100 the conclusion changed (written into `result`), 0x1 the recording start moved, 0x10
    // the result file was written. The records and `flags` are rewritten from the reviewed case.
    // 0 shown; -1 no data file is listed (nothing shown, nothing touched).
    virtual int ShowAbpReview(AbpCaseFiles& files, tagECGCheckList& checkList, tagECGPatient& patient,
                              tagDeviceSet& deviceSet, tagECGResult& result, uint32_t& flags,
                              int16_t& changes) = 0;

    // 3: writes one backup package per case (element i of every vector) into `folder`. The file
    // lists, patients, set-ups and results hold at least one element per check list. 0 done;
    // -1 the folder does not exist (a message says so) or a vector is too short.
    virtual int ExportAbpCases(const std::string& folder, const std::vector<AbpCaseFiles>& files,
                               const std::vector<tagECGCheckList>& checkLists,
                               const std::vector<tagECGPatient>& patients,
                               const std::vector<tagDeviceSet>& deviceSets,
                               const std::vector<tagECGResult>& results) = 0;

    // 4: unpacks backup packages into new case files under `workFolder` and appends each imported
    // case to the record vectors, 0xFFFFFFFF to `flags` and its files (201, 200 and, with a
    // result, 202) to `files`; result record i (with its text buffer, held by the caller) gets
    // the conclusion of case i. 0 done (also when the import was not completed: nothing is
    // appended then); -1 the folder does not exist (a message says so) or `results` holds fewer
    // records than there are packages.
    virtual int ImportAbpCases(const std::string& workFolder, const std::vector<std::string>& packages,
                               std::vector<tagECGCheckList>& checkLists, std::vector<tagECGPatient>& patients,
                               std::vector<tagDeviceSet>& deviceSets, std::vector<tagECGResult>& results,
                               std::vector<uint32_t>& flags, std::vector<AbpCaseFiles>& files) = 0;

    // 5: the blood-pressure system settings dialog. Always 0.
    virtual int ShowSystemSet() = 0;

    // 6: prints the patient's notice page on the host's device context. Always 0.
    virtual int PrintNotice(platform::ui::DeviceContext* dc, CPrintInfo* info) = 0;
};

// The library's entry: a new entry object, or null.
using GetAbpDlgFn = ItAbp* (*)();
