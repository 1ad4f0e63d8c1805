// Recorder cards: recognising a card or a recording folder and reading its patient and recording
// data into a case record. Three card layouts exist:
// - the ini card ("ConfigInfo.ini" with "VELMORAECG.DAT", "VELMORAPACE.DAT", "VELMORAEVENT.DAT");
// - the set-up-file card ("ECGBP.DAT" with a 512-byte header, "PACE.DAT"; "ECGBP.SYS" when prepared);
// - the Zelo 3 card (folder "ECG" with "EcgRecordList.txt" and one folder per recording).
// Cards are only read here: every card file is opened read-only. Cards are the volumes of the
// removable-media provider, in its order (platform/RemovableMedia.h).
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <CaseRecords.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Recorder types of the case record, which also name the card layouts.
enum ERecorderType : int {
    RECORDER_BRASK3 = 0,    // ini card, 3 leads
    RECORDER_BRASK12 = 1,   // ini card, 12 leads
    RECORDER_SETUP_FILE = 2,
    RECORDER_ZELO3 = 4,
};

// Card and recording file names.
inline constexpr const char* kCardIniFile = "ConfigInfo.ini";
inline constexpr const char* kCardIniSamples = "VELMORAECG.DAT";
inline constexpr const char* kCardIniPace = "VELMORAPACE.DAT";
inline constexpr const char* kCardIniEvents = "VELMORAEVENT.DAT";
inline constexpr const char* kCardSetupSamples = "ECGBP.DAT";
inline constexpr const char* kCardSetupPace = "PACE.DAT";
inline constexpr const char* kCardSetupSystem = "ECGBP.SYS";
inline constexpr const char* kCardZelo3Folder = "ECG";
inline constexpr const char* kCardZelo3List = "EcgRecordList.txt";
inline constexpr const char* kCardZelo3Samples = "ECG.bin";
inline constexpr const char* kCardZelo3Pace = "PMRK.bin";
inline constexpr const char* kCardZelo3Info = "INFO.txt";

// Result of the card search of the new-patient dialog.
struct SRecorderCardScan {
    int Layout = -1;                     // RECORDER_BRASK3 (ini), RECORDER_SETUP_FILE, RECORDER_ZELO3; -1 none
    std::filesystem::path Root;          // the card holding the recording
    bool HasRecording = false;
    bool CardWithoutRecording = false;   // an ini or Zelo 3 card was found without a recording
};

// The card search over the given roots, in their order, in three passes each taking the first
// card that matches: an ini card with its recording ("ConfigInfo.ini" and "VELMORAECG.DAT"; an
// ini card without samples is noted and the search goes on), then a set-up-file card
// ("ECGBP.DAT"), then a Zelo 3 card ("ECG/EcgRecordList.txt").
HOLTERVIEW_EXPORT SRecorderCardScan ScanRecorderCards(const std::vector<std::filesystem::path>& roots);
// The same over the volumes of the removable-media provider.
HOLTERVIEW_EXPORT SRecorderCardScan ScanRecorderCards();

// The answer of the recorder-kind searches for a folder that holds no recording.
inline constexpr int kNoRecording = -1;

// The layout of a recording folder chosen by hand (no removable condition): RECORDER_BRASK3
// for an ini card, RECORDER_SETUP_FILE, RECORDER_ZELO3, or kNoRecording when it holds no
// recording.
HOLTERVIEW_EXPORT int RecognizeRecordingFolder(const std::filesystem::path& folder);

// Reads "ConfigInfo.ini" of an ini card into the record (the ini keys through the long-term ini
// access, file kind INI_CUSTOM; a missing key or one reading "ERROR" leaves its field). Without
// `readPatient` the patient keys are skipped (a recording added to an existing case). False,
// and the record untouched, when the card has no "ConfigInfo.ini".
HOLTERVIEW_EXPORT bool ReadIniCard(const std::filesystem::path& root, SDiagnosisInfo& info, bool readPatient = true);

// The 512-byte header of "ECGBP.DAT".
using SetupFileHeader = std::array<uint8_t, 512>;

// Reads the header of a set-up-file card's "ECGBP.DAT" into the record: patient fields (unless
// !readPatient), lead type, sample rate, AD gain code, VLP and pace switches, length, day count
// and start; recorder type 2. False, and the record untouched, when the file cannot be opened
// or is shorter than its header.
HOLTERVIEW_EXPORT bool ReadSetupFileCard(const std::filesystem::path& datFile, SDiagnosisInfo& info,
                                         bool readPatient = true);

// The recording start of a header, as a long-term time: the start fields plus the time the
// recorder added, seconds and minutes carried upwards; hours past 24 move the date on. 0 when
// the fields form no valid date.
HOLTERVIEW_EXPORT int64_t SetupFileStartTime(const SetupFileHeader& header);

// The recorded days of "ECGBP.DAT": the header's hours / 24; above 1, the sectors one and two
// days' worth of data after the start decide (all 0x00 or 0xFF, or beyond the end of the file:
// unrecorded). At least 1.
HOLTERVIEW_EXPORT int SetupFileDayCount(const std::filesystem::path& datFile, const SetupFileHeader& header);

// The bytes a copy of the card's recording needs on the target drive: recorder type 2:
// lead type x sample rate x 172800; others: the sample file's length, x 3 / 2 for 12 leads;
// plus 10485760 in every case. A sample file that cannot be opened counts 0 bytes.
HOLTERVIEW_EXPORT int64_t CardCopySpaceNeeded(const SDiagnosisInfo& info, const std::filesystem::path& sampleFile);
