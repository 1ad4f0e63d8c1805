// The case files of a recording taken from a recorder card in network mode: the ini card read
// with the recording length measured on the card's sample file, the list of the case's files
// handed back to the workstation, and the removal of a case that was discarded after the copy.
//
// The case record keeps the one-day data file path <data>/Holter File/<id>/<id>.DAT also for a
// recording of several days, whose day files lie in the day folders of the case folder; the
// case folder and the side files are therefore always taken from that path as from a one-day
// path, so they never lie outside the case folder.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <CaseRecords.h>
#include <ExamFiles.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// File-kind numbers of the case files handed to the workstation.
inline constexpr int32_t kNetFileData = 100;
inline constexpr int32_t kNetFilePace = 101;
inline constexpr int32_t kNetFileRst = 102;
inline constexpr int32_t kNetFileRstOrg = 103;
inline constexpr int32_t kNetFileEvents = 105;
inline constexpr int32_t kNetFileActivity = 106;
inline constexpr int32_t kNetFileVlp = 107;

// Seconds of recording in a card sample file of interleaved int16 frames: its length divided by
// rate x channels x 2 (channels 3 for 3 leads, else 8), whole seconds only. 0 for a file that
// cannot be read or a rate that is not positive.
HOLTERVIEW_EXPORT int64_t CardSampleSeconds(const std::filesystem::path& sampleFile, int sampleRate, int leadType);

// Reads the ini card at `root` as the network new-patient dialog does: the keys of ReadIniCard,
// the AD gain of the recorder type, and the length and day count from "VELMORAECG.DAT" (0
// seconds, one day, without it). False, and the record untouched, without "ConfigInfo.ini".
HOLTERVIEW_EXPORT bool ReadNetworkIniCard(const std::filesystem::path& root, SDiagnosisInfo& info);

// The files of a stored case, in the order the workstation receives them: for each day the data
// file (100), and its "Rst" (102) and "RstOrg" (103) files when present; then the side files
// that exist: ".Pac" (101), ".ZVlp" (107, recorder type 2 with late potentials on), ".Evt"
// (105), ".Act" (106). The late-potential switch is read on its low 4 bits.
HOLTERVIEW_EXPORT std::vector<tagFileInfo> NetworkCaseFiles(const SDiagnosisInfo& info);

// Removes a discarded case: every day's data and result files and day folder (days 2 on), the
// one-day data file, the side files and the case folder when it is then empty. Nothing for an
// empty path or a path that names no case folder. Single failures are passed over.
HOLTERVIEW_EXPORT void DeleteNetworkCase(const SDiagnosisInfo& info);

// A check-list id names the case folder and data file: only a plain file name is accepted.
HOLTERVIEW_EXPORT bool IsAcceptableCaseId(const std::string& id);
