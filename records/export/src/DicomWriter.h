// The DICOM 12-lead ECG waveform file (Part 10, explicit VR little endian).
#pragma once

#include <EcgExportRecord.h>
#include <EcgStoredRecord.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ecgrecord {

// The UIDs of one export.
struct DicomUids {
    std::string sopInstance;
    std::string study;
    std::string series;
    std::string implementationClass;
};

// New UIDs for one export. With a configured root (digits and dots): root + ".1.999." / ".3.999."
// / ".4.999." + examination stamp + "." + a random number, so two exports never share a UID
// even within one second; the implementation class is root + ".2.999". Without a usable root
// every instance UID is a UUID-derived "2.25." UID.
DicomUids MakeDicomUids(std::string_view root, const SEcgExportRecord& record);

// The configured UID root: key DicomUidRoot of section [Dicom] in EcgRecord.ini of the
// configuration folder; empty when not set.
std::string ConfiguredDicomUidRoot();

// True when `uid` is a valid DICOM UID (1..64 characters, numeric components without leading
// zeros, separated by single dots).
bool IsValidUid(std::string_view uid);

// DICOM age string (nnnD, nnnW, nnnM or nnnY) of an age in days; empty for 0.
std::string DicomAgeString(uint32_t days);

// Whether the file image was built, and if not, why.
enum class [[nodiscard]] DicomBuild {
    Built,
    NoRecord,  // the record is null
    NoScale,   // AdcPerMv of 0: no usable amplitude resolution
};

// Appends the whole file image. `interpretation` is UTF-8.
DicomBuild BuildDicomFile(const SEcgExportRecord* record, std::vector<uint8_t>& buffer, std::string_view interpretation,
                       const DicomUids& uids);

// Whether the DICOM file was written, and if not, which check refused it.
enum class [[nodiscard]] DicomWrite {
    Written,
    NotTwelveLeads,  // lead count other than 12
    NotFlattened,    // the examination cannot be flattened into the export record
    NoScale,         // no usable amplitude resolution
    NotWritten,      // the file could not be written whole
};

// Writes the examination as a DICOM file; each refusal is logged with the check that refused.
// The file is written through a private temporary file beside it and renamed into place.
DicomWrite WriteDicomEcg(const std::filesystem::path& path, int32_t leadCount, const SEcgRecordHeader* header,
                      const tagECGCheckList* check, const tagECGPatient* patient, const SEcgWaveSettings* wave,
                      const tagECGResult* result);

}  // namespace ecgrecord
