// Record utilities shared by the readers and writers of the record library.
#pragma once

#include <Barcode/BarcodePatterns.h>
#include <EcgStoredRecord.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

// CRC-32 over the reflected IEEE 802.3 polynomial, register preset to 0xFFFFFFFF and no final
// complement (the header check value of stored records).
class Crc32Table {
public:
    Crc32Table();
    uint32_t Compute(const void* data, std::size_t length) const;

private:
    std::array<uint32_t, 256> table_;
};

// The check value of a stored-record header: the CRC of its 88 bytes with the check field 0.
uint32_t HeaderCheckValue(const Crc32Table& crc, const SEcgRecordHeader& header);

// Number of leads of a lead-set code.
int LeadCountOfLeadSet(int leadSet);
// Sample leads of a rhythm (RR/HRV) record: 3 for lead-set code 1, else 1.
int RhythmLeadCount(int leadSet);

// Device families, as the model text of a device record names them.
enum class Family { None, KF, JZ, WQ, Zubra, Sarvo };
Family ClassifyModel(std::string_view model);

// Record type of a record mark (0 for an unknown mark).
uint32_t RecordTypeOfMark(uint32_t mark);

// Derives III, aVR, aVL and aVF (leads 2..5) from I and II in 16-bit arithmetic.
// `samples` is lead-major with `count` samples a lead and at least 6 leads.
void DeriveLimbLeads(int16_t* samples, std::size_t count);

// Total size the stored record of these blocks needs (the allocation size; larger than what
// WriteRecord writes). Saturates at 0xFFFFFFFF.
uint32_t StoredRecordSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                          const tagECGResult& results);

// Caption of a recording's filter settings.
std::u16string FilterCaption(const SEcgWaveSettings& wave, std::string_view model,
                             std::u16string_view label, std::u16string_view unit);

// Code 128 set B bar string of single-byte text (shared with the plug-ins' barcode painter).
using barcode::Code128Pattern;

// Fixed text fields: single-byte text in the legacy code page into a UTF-16 field of
// `capacity` units (cut to capacity - 1 units, terminated, rest zero), and back into `size`
// bytes (cut on a character boundary, terminated, rest zero).
void LegacyToField(char16_t* field, std::size_t capacity, std::string_view legacy);
void FieldToLegacy(uint8_t* dest, std::size_t size, const char16_t* field, std::size_t capacity);

template <std::size_t N>
inline void LegacyToField(char16_t (&field)[N], std::string_view legacy)
{
    LegacyToField(field, N, legacy);
}
template <std::size_t N>
inline void FieldToLegacy(uint8_t* dest, std::size_t size, const char16_t (&field)[N])
{
    FieldToLegacy(dest, size, field, N);
}

// Writes an ASCII text into a fixed char field (cut, NUL-terminated, rest zero).
void SetFixedText(char* dest, std::size_t size, std::string_view text);

}  // namespace records
