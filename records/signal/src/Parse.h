// Shared frame of the record readers.
//
// A reader never touches the caller's blocks: it works on a staged copy of them and on staged
// sample buffers, and refuses a record that does not fit its length or whose counts are out of
// range. Only a record that was read completely is handed over (EcgSignal.cpp), so a
// refused record leaves the caller's blocks and allocator untouched.
#pragma once

#include "Bytes.h"
#include "RecordUtil.h"

#include <EcgStoredRecord.h>
#include <ITimeConvert.h>
#include <VcgCalc.h>

#include <memory>
#include <vector>

namespace records {

// Runs the VCG loop-parameter function; false when it is not available.
using VcgCalcFn = bool (*)(VCGPARA_IN* in, VCGPARA_OUT* out);

// Loads VcgCalc from the program folder for this one call and runs CalVCGPara.
bool CallVcgCalcLibrary(VCGPARA_IN* in, VCGPARA_OUT* out);

struct Environment {
    ITimeConvert* time = nullptr;
    VcgCalcFn vcg = &CallVcgCalcLibrary;
};

struct Staging {
    SEcgRecordHeader header;
    tagECGCheckList exam;
    tagECGPatient patient;
    SEcgWaveSettings wave;
    SEcgRhythmBlock rhythm;
    tagECGResult results;

    // Buffers handed to the caller through its allocator once the record has been read.
    std::vector<int16_t> samples;    // -> wave.Samples when hasSamples
    std::vector<int16_t> templates;  // -> wave.Templates when hasTemplates
    std::vector<int16_t> beats;      // -> results.Diagnosis (beat list with a closing 0) when hasBeats
    bool hasSamples = false;
    bool hasTemplates = false;
    bool hasBeats = false;
    bool clearBufferPointers = false;  // stored records: both wave pointers start cleared
    // Per-beat records to copy into the caller's buffer (results.BeatParams).
    std::vector<EVERYBEATPAR> beatParams;
    bool hasBeatParams = false;
};

// Whether a reader read the record completely, and if not, which check refused it.
enum class [[nodiscard]] ReadResult {
    Read,
    Short,        // the record is shorter than its layout needs
    WrongLength,  // the length is not one the model writes for the record's type
    WrongType,    // a record type the family does not write
    Counts,       // a lead, sample or beat count out of range
};

// The check that refused (for the log); "" for Read.
const char* ReadResultCheck(ReadResult result);

// The readers.
ReadResult ReadStoredRecord(const Bytes& in, Staging& s);
ReadResult ReadKF(const Bytes& in, Staging& s, const Environment& env);
ReadResult ReadJZ(const Bytes& in, Staging& s, const Environment& env);
ReadResult ReadWQ(const Bytes& in, Staging& s, const Environment& env);
ReadResult ReadZubra(const Bytes& in, Staging& s, const Environment& env);
ReadResult ReadSarvo(const Bytes& in, Staging& s, const Environment& env);

// True when the first 88 bytes are a stored-record header with a matching check value.
bool IsStoredRecord(const Bytes& in, const Crc32Table& crc);

// Stored record writer: the number of bytes the blocks need, and the writer itself.
uint64_t StoredRecordWriteSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                               const tagECGResult& results);
uint64_t WriteStoredRecord(uint8_t* dest, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                           const tagECGPatient& patient, const SEcgWaveSettings& wave,
                           const SEcgRhythmBlock& rhythm, const tagECGResult& results);

// Analysis record builder: bytes needed, then the builder (dest holds at least that many).
uint64_t AnalysisRecordNeed(const SEcgRecordHeader& header, const SEcgWaveSettings& wave);
void BuildAnalysisRecord(uint8_t* dest, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                         const tagECGPatient& patient, const SEcgWaveSettings& wave,
                         const SEcgRhythmBlock& rhythm, const tagECGResult& results, ITimeConvert& time);

// Files of the older program for the special-analysis plug-ins.
enum class [[nodiscard]] SarvoWrite {
    Written,
    NoPath,      // the path is null
    NotWritten,  // the file cannot be created or written whole
};
SarvoWrite WriteSarvoFile(const char* path, const tagECGCheckList& exam, const tagECGPatient& patient,
                    const SEcgWaveSettings& wave, uint32_t kind, ITimeConvert& time);

}  // namespace records
