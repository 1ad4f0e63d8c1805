// Flattening one examination into the export record, and the text helpers the writers share.
#pragma once

#include <EcgExportRecord.h>
#include <EcgStoredRecord.h>

#include <cstdint>
#include <string>

namespace ecgrecord {

// Whether an examination was flattened, and if not, which check refused it.
enum class [[nodiscard]] ExportFill {
    Filled,
    NoRecord,       // the record to fill is null
    MissingBlock,   // a header, check, patient, wave or result record is null
    LeadCount,      // a lead count outside 1..18
    SampleBuffer,   // a sample count below 0, or samples without their buffer
    RhythmTooLong,  // lead count x samples above the record's rhythm area
};

// The check that refused (for the log); "" for Filled.
const char* ExportFillCheck(ExportFill fill);

// Clears `record` and fills it from the examination. A rhythm larger than the record's rhythm
// area (lead count x samples above 432000) is not exported rather than cut.
ExportFill FillExportRecord(SEcgExportRecord* record, const SEcgRecordHeader* header, const tagECGCheckList* check,
                         const tagECGPatient* patient, const SEcgWaveSettings* wave, const tagECGResult* result,
                         int32_t leadCount);

// A UTF-16 field (terminator optional) in the legacy code page, cut on a character boundary so
// that it fits `capacity` bytes with its terminator.
void Utf16FieldToLegacy(const char16_t* field, std::size_t fieldUnits, char* out, std::size_t capacity);

// A NUL-terminated UTF-16 text (may be null) in the legacy code page.
std::string Utf16ToLegacyText(const char16_t* text);

// Text of a legacy field, never read past the field.
std::string FieldText(const char* field, std::size_t capacity);

}  // namespace ecgrecord
