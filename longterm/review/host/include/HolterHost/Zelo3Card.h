// The Zelo 3 card: several recordings, listed in "ECG/EcgRecordList.txt" (two heading lines, one
// line per recording, a closing line) and kept in one folder each under "ECG". An entry line
// holds the folder name (characters 0-3) and the start and end as packed times (characters 4-11
// and 12-19, hexadecimal). The recording's "INFO.txt" holds the patient data, one item a line.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <CaseRecords.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A packed time decoded: "%d-%d-%d %d:%d:%d" text, and when the fields form a valid date the
// long-term time with its day number (high 32 bits) and milliseconds of the day (low 32 bits).
struct SZelo3Time {
    std::string Text;
    int64_t Time = 0;
    int32_t Days = 0;
    int32_t Milliseconds = 0;
};

// One recording offered by the list.
struct SZelo3Entry {
    std::string Name;        // folder name under "ECG"
    SZelo3Time Start, End;
    std::string LengthText;  // hh:mm:ss (hours may pass 99)
};

// Bits 0-5 second, 6-11 minute, 12-16 hour, 17-21 day, 22-25 month, 26-31 year - 2012.
HOLTERVIEW_EXPORT SZelo3Time DecodeZelo3PackedTime(uint32_t packed);

// Length of a recording in seconds (in day numbers and milliseconds of the day).
HOLTERVIEW_EXPORT int64_t Zelo3LengthSeconds(const SZelo3Entry& entry);

// The recordings of a card's "ECG" folder that can be offered, in list order: the entry lasts a
// minute or more by the minute rule, its folder name is a plain name (no separator, not "." or
// ".."), and its "INFO.txt" is valid. Empty when the list cannot be read.
HOLTERVIEW_EXPORT std::vector<SZelo3Entry> LoadZelo3RecordList(const std::filesystem::path& ecgFolder);

// Line 30 of "INFO.txt", as a decimal number, is 3 or more.
HOLTERVIEW_EXPORT bool IsZelo3InfoFileValid(const std::filesystem::path& infoFile);

// Reads "INFO.txt" of the chosen entry into the record (patient name (UTF-8), number, sex, age,
// height, weight, sample rate, pace switch; AD gain 3495, lead type 3), with the entry's start,
// length and day count, a birth date from the age and recorder type 4. False, and the record
// untouched, when the file cannot be opened.
HOLTERVIEW_EXPORT bool ReadZelo3InfoFile(const std::filesystem::path& infoFile, const SZelo3Entry& entry,
                                         SDiagnosisInfo& info);
