// The case steps both long-term modules' entry objects take (the newer HolterView's and the
// older VelmoraEcgLab's), compiled into HolterView: the workstation's opening of a case over the
// module's back end, and the network new patient.
#pragma once

#include <HolterHostUi/HolterHostUiExport.h>

#include <CaseRecords.h>
#include <IHolter.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace holter_view {

// The steps of the workstation's opening that belong to the module's back end: the newer
// module's analysis manager (an empty member takes its step) or the older module's data
// controller under its progress dialogs. The windows, messages, record conversions and the file
// list are the same for both.
struct CaseBackEnd {
    // True for the result file versions the back end reads (empty: KnownResultFileVersion).
    std::function<bool(int version)> readsVersion;
    // Opens the case for review and reads its stored results (the case record is `info`).
    std::function<void(const SDiagnosisInfo& info)> readResults;
    // Opens a case without results for review (its analysis time is 0): the recording is handed
    // over, nothing is analysed.
    std::function<void(const SDiagnosisInfo& info)> openUnanalysed;
    // The pre-analysis of part of the recording, before the analysis set-up dialog.
    std::function<void(const SDiagnosisInfo& info)> preAnalyse;
    // Ends the opening once the records are written back (or the opening gave up after the
    // case was handed over): the older build closes its recording file here.
    std::function<void()> close;
    // The module's string table for the opening's messages (empty: the newer module's); with
    // it, the message of a recording that does not open has the box's default caption.
    std::function<QString(unsigned id)> text;
};
// The answers of OpenWorkstationCase (HolterView/CaseOpening.h), the numbers the workstation
// knows from the entry object.
inline constexpr int kCaseShown = 0;        // shown and written back
inline constexpr int kCaseNotShown = 1;     // not shown
inline constexpr int kCaseNoDataFile = -1;  // the file list names no data file

// The same opening over another back end.
HOLTERVIEW_EXPORT int OpenWorkstationCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                                          tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags,
                                          int16_t* changes, const CaseBackEnd& backEnd);

// What the network new-patient dialog holds when it ends: how it ended (IDOK, IDCANCEL or
// another code), its check-list id, its case record and the case's file list.
struct NetworkPatientEnd {
    int result = 0;
    std::string checkListId;
    SDiagnosisInfo info;
    HolterFileList files;
};
// Runs the network new-patient dialog modally, without a parent, on the examination's check-list
// id and a copy of its case record.
using NetworkPatientDialog =
    std::function<NetworkPatientEnd(const std::string& checkListId, const SDiagnosisInfo& info)>;
// The network new-patient dialog CDlgNewPatientQuenta.
HOLTERVIEW_EXPORT NetworkPatientEnd RunNetworkPatientDialog(const std::string& checkListId, const SDiagnosisInfo& info);

// The steps of IHolter::NewQuentaPatient both long-term modules take: a recording of more than
// one day refused (text 332, caption 301 of `text`, the accepted flag false), late potentials off
// at 1024 Hz, `dialog` run on the examination (empty: ends as a cancelled dialog that changed
// nothing), the caller's records, flag word, file list and result filled from its end, and the
// changed flag set when the begin time or sampling rate moved. Always 0.
HOLTERVIEW_EXPORT int EntryNewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList,
                                            tagECGPatient* patient, tagDeviceSet* deviceSet, bool* confirmed,
                                            HolterFileList* files, uint32_t* flags, tagECGResult* result,
                                            bool* changed, const NetworkPatientDialog& dialog,
                                            const std::function<QString(unsigned id)>& text);

// ---- case import and export ----

// The steps of IHolter::ReadImportCaseInfo both long-term modules take: each package's header
// read into the network records (check list 9), the flag words, the package sizes and the
// result records (a result vector shorter than the list is extended). Always 0.
HOLTERVIEW_EXPORT int EntryReadImportCaseInfo(std::vector<std::u16string>* packagePaths,
                                              std::vector<tagECGCheckList>* checkLists,
                                              std::vector<tagECGPatient>* patients,
                                              std::vector<tagDeviceSet>* deviceSets, std::vector<uint32_t>* flags,
                                              std::vector<uint64_t>* packageSizes, std::vector<tagECGResult>* results);
// The case record of a case's network records: check list, patient and device set converted,
// and the diagnosis when asked for (always, or when the result carries a text).
HOLTERVIEW_EXPORT SDiagnosisInfo EntryCaseRecord(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                                 const tagDeviceSet& deviceSet, const tagECGResult& result,
                                                 bool alwaysDiagnosis);

}  // namespace holter_view
