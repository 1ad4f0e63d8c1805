// Reading an HL7 annotated-ECG XML file into the workstation's records.
#pragma once

#include <EcgStoredRecord.h>

#include <cstdint>
#include <filesystem>

namespace ecgrecord {

// Largest annotated-ECG file read. The reader holds the whole document in memory, so a larger
// file is refused before it is read (-1, with a line in the daily log naming it).
inline constexpr uint64_t kAecgMaxFileBytes = 256ull * 1024 * 1024;

// Reads the file into the records (only the fields it carries change). Returns 0 when the
// document loaded and its root element was processed, -1 when a record is null, the document
// does not load, is beyond kAecgMaxFileBytes or holds no element; then nothing is changed.
//
// Sample buffers (twelve leads I..V6, lead-major, as many samples per lead as the longest lead
// holds; shorter or missing leads are filled with 0) are allocated with std::malloc and passed
// to the caller through wave->Samples / wave->Templates; earlier buffers are not freed. The
// lead set becomes 0 (twelve leads); the sampling rate and the resolution (counts per mV) are
// taken from the rhythm set's time increment and amplitude scale when the file states them. The
// interpretation statements (each followed by CR LF) and the summary become the Diagnosis text,
// the summary alone the Feature text; each goes into the caller's buffer when it has one (cut
// to its capacity), else into a new std::malloc buffer.
int32_t ReadAecgXml(const std::filesystem::path& path, SEcgRecordHeader* header, tagECGCheckList* check,
                    tagECGPatient* patient, tagECGResult* result, SEcgWaveSettings* wave);

}  // namespace ecgrecord
