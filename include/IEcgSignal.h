// Device-record interface of the record library (EcgSignal): recognises and converts device
// records and stored ECG records, writes stored records and the older program's files, builds
// analysis records, and offers the record utilities.
//
// Buffers that a parse installs (wave.Samples, wave.Templates, results.Diagnosis as the beat list)
// come from the caller's allocator given to GetEcgSignal and belong to the caller. The object is
// destroyed through Release. No operation throws.
#pragma once

#include <EcgStoredRecord.h>
#include <QuentaExport.h>

#include <cstdint>

// Returns a buffer of at least `count` 16-bit elements (the caller frees it), or null.
using EcgSampleAllocator = int16_t* (*)(uint32_t count);

// Record marks of device records and older-program files (u32 at offset 0).
inline constexpr uint32_t kEcgMarkEcg = 0x45434730;  // "0GCE": resting ECG
inline constexpr uint32_t kEcgMarkRr = 0x45434731;   // rhythm
inline constexpr uint32_t kEcgMarkHrv = 0x48525630;  // heart-rate variability
inline constexpr uint32_t kEcgMarkVcg = 0x56434730;  // vectorcardiogram
inline constexpr uint32_t kEcgMarkVlp = 0x564C5030;  // late potentials

// Results of the IEcgSignal entries (the integers they return). Each refusal also writes a line
// naming the check that refused to stderr.
inline constexpr int kEcgParseRefused = 0;         // ParseRecord: not read
inline constexpr int kEcgParseRead = 1;            // ParseRecord: read
inline constexpr int kSarvoFileNotWritten = 0;     // WriteSarvoFile
inline constexpr int kSarvoFileWritten = 1;
inline constexpr int kCode128Refused = -1;         // EncodeCode128 (else the length of the string)
inline constexpr int kStoredRecordNotWritten = 0;  // WriteRecord (else the bytes written)
inline constexpr int kAnalysisRecordBuilt = 0;     // BuildAnalysisRecord
inline constexpr int kAnalysisRecordRefused = -1;

class IEcgSignal {
public:
    // Destroys the object.
    virtual void Release() = 0;

    // Recognises `data` (a stored record, or a KF, JZ, WQ, Zubra or Sarvo device record) and
    // converts it into the caller's blocks. `results.BeatParams` may point at the caller's
    // per-beat buffer (room for kEcgBeatParamCapacity records). Returns non-zero when the record
    // was read; 0 when it was not recognised, does not fit its length or its counts are out of
    // range, in which case every block is left as it was and nothing is allocated.
    virtual int ParseRecord(const uint8_t* data, uint32_t length, SEcgRecordHeader& header,
                            tagECGCheckList& exam, tagECGPatient& patient, SEcgWaveSettings& wave,
                            SEcgRhythmBlock& rhythm, tagECGResult& results) = 0;

    // Writes a file of the older program for the special-analysis plug-ins; `kind` is one of the
    // record marks (ECG, VCG, HRV, VLP). `path` is UTF-8. Returns 1, or 0 when the file cannot be
    // written. A kind other than the four marks leaves an empty file and returns 1.
    virtual int WriteSarvoFile(const char* path, const tagECGCheckList& exam,
                               const tagECGPatient& patient, const SEcgWaveSettings& wave,
                               const SEcgRhythmBlock& rhythm, const tagECGResult& results,
                               uint32_t kind) = 0;

    // Caption of the notch, low-pass and high-pass settings in the form of the device family
    // named by `model` (header model text). Writes at most destSize - 1 units and a terminator.
    // Returns 0.
    virtual int FormatFilterCaption(const SEcgWaveSettings& wave, const char* model, char16_t* dest,
                                    const char16_t* label, const char16_t* unit, int destSize) = 0;

    // Appends the Code 128 (set B) bar string of `text` ('1' bar module, '0' space) to `dest`.
    // Returns the length of the string in dest, or -1 for a character outside 32..127 or a
    // destination too small (11 x (n + 3) + 3 characters are needed); nothing appended then.
    virtual int EncodeCode128(const char16_t* text, char* dest, int destSize) = 0;

    // Header check value: CRC-32 register without the final complement ("abc" -> 0xCADBBE3D).
    virtual uint32_t Crc32(const void* data, uint32_t length) = 0;

    // Number of leads of a lead-set code: 1, 2, 5 -> 15; 3 -> 16; 4 -> 18; 6, 11 -> 3; 7 -> 1;
    // any other -> 12.
    virtual int LeadCountOfLeadSet(int leadSet) = 0;

    // Writes the stored record into `dest`. Returns the number of bytes written, or 0 when the
    // record does not fit `size` bytes (nothing written then).
    virtual int WriteRecord(uint8_t* dest, uint32_t size, const SEcgRecordHeader& header,
                            const tagECGCheckList& exam, const tagECGPatient& patient,
                            const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                            const tagECGResult& results) = 0;

    // Builds the analysis record (the Zubra-family layout) into `dest`, zero-filled by the caller,
    // of `destSize` bytes (AnalysisRecordSize of the record type). Returns 0, or -1 when the
    // record does not fit `destSize` (nothing written then).
    virtual int BuildAnalysisRecord(uint8_t* dest, int destSize, const SEcgRecordHeader& header,
                                    const tagECGCheckList& exam, const tagECGPatient& patient,
                                    const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                                    const tagECGResult& results) = 0;

    // 2466980 for type 1, 612968 for type 2, else 0.
    virtual int AnalysisRecordSize(int recordType) = 0;

    // Buffer size a writer allocates for WriteRecord (larger than what is written).
    virtual uint32_t StoredRecordSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                                      const tagECGResult& results) = 0;

protected:
    virtual ~IEcgSignal() = default;
};

// Export of EcgSignal: a new object using `allocator` for every parse (the allocator is kept
// library-wide); null when the allocator is null.
using GetEcgSignalFn = IEcgSignal* (*)(EcgSampleAllocator allocator);
