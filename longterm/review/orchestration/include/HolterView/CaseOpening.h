// Opening a long-term case, shared by the workstation's entry object and the stand-alone case
// list: the version word of a result file, reading a case's stored results into the engine's
// containers, the automatic analysis of a case that has none, the opening of a case handed over
// by the workstation as its own records and file list, and the file list it gets back.
//
// The module window and the analysis data dialog run modally; tests replace them through
// SetCaseWindows.
#pragma once

#include <HolterView/HolterViewExport.h>

#include <CaseRecords.h>
#include <IHolter.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CAnalysisCaseActions;
class QWidget;

namespace holter_view {

// The modal windows of an opening. An empty member stands for the real window: the module
// window CModules on the open case, and the analysis data dialog CDlgAnsData on a copy of the
// case.
struct CaseWindows {
    std::function<void(const SDiagnosisInfo& info, QWidget* owner)> moduleWindow;
    std::function<void(const SDiagnosisInfo& info, QWidget* parent)> analysisDialog;
};
// Sets the windows; returns the previous ones.
HOLTERVIEW_EXPORT CaseWindows SetCaseWindows(CaseWindows windows);
HOLTERVIEW_EXPORT void RunModuleWindow(const SDiagnosisInfo& info, QWidget* owner);
HOLTERVIEW_EXPORT void RunAnalysisDialog(const SDiagnosisInfo& info, QWidget* parent);

// The version word of a result file (its first two bytes, little-endian, signed):
// kUnreadableVersion when the file is shorter; no value when it does not open.
inline constexpr int kUnreadableVersion = -1;
HOLTERVIEW_EXPORT std::optional<int> ResultFileVersion(const std::string& path);
// True for the result file versions this program reads (0, 1 and 2); opening a case with another
// version asks the user first.
HOLTERVIEW_EXPORT bool KnownResultFileVersion(int version);

// Reads the open case's result file into the engine's containers and completes what the file's
// version lacks (version 1: template, ST and long-term HRV statistics and the overview; version
// 2: template statistics), then takes the pacing positions from the case's pace file when the
// case has a pacemaker, else clears them. A file that reads as nothing leaves the containers
// empty, never with the previous case's results.
HOLTERVIEW_EXPORT void LoadOpenCaseResults();

// Length of a recording in whole seconds: file bytes / (rate x leads x 2); 0 when the file
// does not open or the wave description is empty.
HOLTERVIEW_EXPORT int64_t RecordingSeconds(const std::string& dataFile, int sampleRate, int leads);

// The automatic analysis of the open case `info`. When the case database marks it analysed and
// the settings stored in its unedited result file equal the current ones, the unedited result
// becomes the working result (a byte copy); otherwise every analysis step runs and both result
// files are written. Only then the case gets the current time as its analysis time and is
// stored as analysed. A copy or an analysis that fails leaves the case unanalysed (analysis time
// 0) and the unedited result file as it was. True when the case was analysed.
HOLTERVIEW_EXPORT bool StartAutoAnalysis(SDiagnosisInfo& info, CAnalysisCaseActions& actions);

// The files of a case after a new analysis, as the workstation stores them: the result files
// (two a day for a case of several days), then the side files of the case folder (late
// potentials for recorder type 2 with them on, pace file for a pacemaker case, events,
// activity); only files that exist, each with id -1.
HOLTERVIEW_EXPORT HolterFileList AnalysedCaseFiles(const SDiagnosisInfo& closing);

// Unpacks a packed case file (the case-file packer's stream) into `target`: true when the target
// is complete for the source afterwards (unpacked now or before). A failure leaves no partial
// target.
HOLTERVIEW_EXPORT bool UnpackCaseFile(const std::string& source, const std::string& target);

// The result files of a case that arrived packed, as the file server sends them ("<recording>Rst.zip"
// and "<recording>RstOrg.zip" beside the recording): each one the record names no file for is
// unpacked beside its archive and named in the record. An archive that does not unpack is left
// alone (the case then opens as one without results).
HOLTERVIEW_EXPORT void AddResultsFromArchives(SRecordInfo& record);

// Opens a case the workstation hands over (records and file list), shows it in the module
// window and writes it back. Returns kCaseShown (0) shown and written back, kCaseNotShown (1)
// not shown, kCaseNoDataFile (-1) no data file in the list (HolterHostUi/EntryCaseSteps.h). `changes`: 0x01 begin time changed, 0x10 analysed anew (the list then rebuilt).
HOLTERVIEW_EXPORT int OpenWorkstationCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                                          tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags,
                                          int16_t* changes);

// The same opening over another back end: HolterHostUi/EntryCaseSteps.h.

}  // namespace holter_view
