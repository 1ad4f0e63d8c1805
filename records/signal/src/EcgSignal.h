// The record library's object behind IEcgSignal.
#pragma once

#include "Parse.h"

#include <IEcgSignal.h>

namespace records {

// Gathers the parsing and writing of ECG records behind one object: device or stored bytes become
// the caller's blocks, and those blocks become stored records, analysis records and plug-in files.
// The blocks travel through the arguments, while the object itself holds just the allocator, the
// environment and the CRC table. A caller asks StoredRecordSize for the allocation size before it
// hands WriteRecord a buffer.
class CEcgSignal final : public IEcgSignal {
public:
    // `allocator` provides every buffer a parse hands to the caller; `env` the time converter
    // and the VCG calculation.
    CEcgSignal(EcgSampleAllocator allocator, const Environment& env);
    ~CEcgSignal() override = default;

    void Release() override;
    // `results` carries input too: the per-beat records of a stored record are copied only if
    // BeatParams already points to a buffer, which must hold kEcgBeatParamCapacity records.
    int ParseRecord(const uint8_t* data, uint32_t length, SEcgRecordHeader& header, tagECGCheckList& exam,
                    tagECGPatient& patient, SEcgWaveSettings& wave, SEcgRhythmBlock& rhythm,
                    tagECGResult& results) override;
    int WriteSarvoFile(const char* path, const tagECGCheckList& exam, const tagECGPatient& patient,
                       const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm, const tagECGResult& results,
                       uint32_t kind) override;
    int FormatFilterCaption(const SEcgWaveSettings& wave, const char* model, char16_t* dest, const char16_t* label,
                            const char16_t* unit, int destSize) override;
    int EncodeCode128(const char16_t* text, char* dest, int destSize) override;
    uint32_t Crc32(const void* data, uint32_t length) override;
    int LeadCountOfLeadSet(int leadSet) override;
    int WriteRecord(uint8_t* dest, uint32_t size, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                    const tagECGPatient& patient, const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                    const tagECGResult& results) override;
    int BuildAnalysisRecord(uint8_t* dest, int destSize, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                            const tagECGPatient& patient, const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                            const tagECGResult& results) override;
    int AnalysisRecordSize(int recordType) override;
    uint32_t StoredRecordSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                              const tagECGResult& results) override;

private:
    int Parse(const uint8_t* data, uint32_t length, SEcgRecordHeader& header, tagECGCheckList& exam,
              tagECGPatient& patient, SEcgWaveSettings& wave, SEcgRhythmBlock& rhythm, tagECGResult& results);

    EcgSampleAllocator allocator_;
    // Held by value, but the time converter inside is a bare pointer, so the converter has to
    // outlive this object.
    Environment env_;
    // Filled by its own constructor; Compute is const, so one table serves every call.
    Crc32Table crc_;
};

// The library-wide time converter (GetTimeConvert).
ITimeConvert& LibraryTimeConvert();

}  // namespace records
