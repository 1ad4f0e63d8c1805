// The patient file "PatientInfo.DAT": an 88-byte length header, a 368-byte fixed block and
// fourteen UTF-16LE strings without terminators, written and read field by field from the case
// record.
#pragma once

#include <CaseRecords.h>

#include <string>
#include <string_view>

namespace casetransfer {

inline constexpr std::size_t kPatientHeaderBytes = 88;
inline constexpr std::size_t kPatientBlockBytes = 368;
inline constexpr std::size_t kPatientStringCount = 14;

// The file's bytes for `info`; false when a string of the record is not valid UTF-8.
bool BuildPatientFile(const SDiagnosisInfo& info, std::string& bytes);
// Fills `info` from a whole patient file; false (and `info` untouched) when the bytes are too
// short, a string length is negative, odd or runs past the end, or a string is not UTF-16.
bool ParsePatientFile(std::string_view bytes, SDiagnosisInfo& info);

}  // namespace casetransfer
