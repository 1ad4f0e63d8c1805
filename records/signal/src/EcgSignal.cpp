// The record library's object: recognising records, handing parsed buffers to the caller,
// the record utilities, and the library's exports GetEcgSignal and GetTimeConvert.
#include "EcgSignal.h"

#include "TimeConvert.h"

#include <platform/Text.h>

#include <QuentaExport.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace records {

namespace {

// Matching this mark is not enough on its own: Parse also wants 'O' and 'K' in bytes 4 and 5
// before it takes the record as WQ.
constexpr uint32_t kWqMark = 0x55AA00FF;

// A refusal: the entry's result, with a line naming the check that refused.
int Refuse(const char* entry, int result, const char* check, const char* family = nullptr)
{
    if (family)
        std::fprintf(stderr, "EcgSignal: %s refused (%d): %s record %s\n", entry, result, family, check);
    else
        std::fprintf(stderr, "EcgSignal: %s refused (%d): %s\n", entry, result, check);
    // The result is passed straight back, so a caller can log and return in a single statement.
    return result;
}

// Hands a staged buffer to the caller through its allocator; null when the allocator fails.
int16_t* HandOver(EcgSampleAllocator allocator, const std::vector<int16_t>& values)
{
    // An empty list gives null just as a failing allocator does, so a caller for whom empty is
    // normal must test for it first.
    if (values.empty() || values.size() > UINT32_MAX) return nullptr;
    // The allocator is given a count of 16-bit values, while memcpy takes bytes: 1000 values ask
    // for 1000 and copy 2000 bytes.
    int16_t* buffer = allocator(static_cast<uint32_t>(values.size()));
    if (buffer) std::memcpy(buffer, values.data(), values.size() * sizeof(int16_t));
    return buffer;
}

}  // namespace

// The texts complete the line Refuse prints after the family name, as in "KF record shorter than
// its layout needs". Parse calls this only for results other than Read.
const char* ReadResultCheck(ReadResult result)
{
    switch (result) {
    case ReadResult::Read: return "";
    case ReadResult::Short: return "shorter than its layout needs";
    case ReadResult::WrongLength: return "length not one the model writes for its type";
    case ReadResult::WrongType: return "type not one the family writes";
    case ReadResult::Counts: return "lead, sample or beat count out of range";
    }
    return "unknown";
}

ITimeConvert& LibraryTimeConvert()
{
    // Built on the first call and then shared by each CEcgSignal without a converter of its own
    // and by GetTimeConvert.
    static CTimeConvert instance;
    return instance;
}

CEcgSignal::CEcgSignal(EcgSampleAllocator allocator, const Environment& env) : allocator_(allocator), env_(env)
{
    // After this env_.time is never null, which lets WriteSarvoFile and BuildAnalysisRecord
    // dereference it unchecked.
    if (!env_.time) env_.time = &LibraryTimeConvert();
}

// The object must have come from new, as in GetEcgSignal, and must not be touched after this call.
void CEcgSignal::Release() { delete this; }

// Turns an exception from Parse, such as a failed allocation, into the ordinary refusal code, so
// callers have one failure path.
int CEcgSignal::ParseRecord(const uint8_t* data, uint32_t length, SEcgRecordHeader& header, tagECGCheckList& exam,
                            tagECGPatient& patient, SEcgWaveSettings& wave, SEcgRhythmBlock& rhythm,
                            tagECGResult& results)
{
    try {
        return Parse(data, length, header, exam, patient, wave, rhythm, results);
    } catch (...) {
        return Refuse("ParseRecord", kEcgParseRefused, "exception while reading");
    }
}

// Works on a staged copy: recognise the family, let its reader fill the staging, check the
// outcome, hand buffers over, then assign the caller's structures. A refusal returns before those
// assignments, so the structures keep their earlier values.
int CEcgSignal::Parse(const uint8_t* data, uint32_t length, SEcgRecordHeader& header, tagECGCheckList& exam,
                      tagECGPatient& patient, SEcgWaveSettings& wave, SEcgRhythmBlock& rhythm,
                      tagECGResult& results)
{
    if (!data) return Refuse("ParseRecord", kEcgParseRefused, "no data");
    if (!allocator_) return Refuse("ParseRecord", kEcgParseRefused, "no allocator");
    const Bytes in(data, length);
    auto s = std::make_unique<Staging>();
    // Staging starts from the caller's values, so a field that the reader leaves alone comes back
    // unchanged.
    s->header = header;
    s->exam = exam;
    s->patient = patient;
    s->wave = wave;
    s->rhythm = rhythm;
    s->results = results;

    ReadResult read = ReadResult::Read;
    const char* family = nullptr;
    // The order decides the family: the stored format is tried first, then the WQ mark, and the
    // model text at offset 8 only when both fail.
    if (IsStoredRecord(in, crc_)) {
        family = "stored";
        read = ReadStoredRecord(in, *s);
    } else if (in.U32(0) == kWqMark && in.Fits(4, 2) && data[4] == 'O' && data[5] == 'K') {
        // The Fits test ahead of this guards the direct reads of data[4] and data[5] on a short
        // record.
        family = "WQ";
        read = ReadWQ(in, *s, env_);
    } else {
        switch (ClassifyModel(in.Text(8, 8))) {
        case Family::KF: family = "KF"; read = ReadKF(in, *s, env_); break;
        case Family::JZ: family = "JZ"; read = ReadJZ(in, *s, env_); break;
        case Family::WQ: family = "WQ"; read = ReadWQ(in, *s, env_); break;
        case Family::Zubra: family = "Zubra"; read = ReadZubra(in, *s, env_); break;
        case Family::Sarvo: family = "Sarvo"; read = ReadSarvo(in, *s, env_); break;
        // Leaves family null, which is what the check after the switch recognises as an unknown
        // record.
        case Family::None: break;
        }
    }
    if (!family) return Refuse("ParseRecord", kEcgParseRefused, "not a stored record nor a known device model");
    if (read != ReadResult::Read) return Refuse("ParseRecord", kEcgParseRefused, ReadResultCheck(read), family);
    // A record without a sampling rate or samples is refused before anything is handed over.
    if (s->wave.SampleRate == 0) return Refuse("ParseRecord", kEcgParseRefused, "has no sampling rate", family);
    if (s->wave.SampleCount == 0) return Refuse("ParseRecord", kEcgParseRefused, "has no samples", family);

    // The staged pointers are still the caller's old ones. Clearing them makes a record without
    // samples or templates return null, and it has to come before the hand-over or it would wipe
    // the new buffers.
    if (s->clearBufferPointers) {
        s->wave.Samples = nullptr;
        s->wave.Templates = nullptr;
    }
    // The empty test keeps an empty list from being reported as an allocator failure, since
    // HandOver returns null for both.
    if (s->hasSamples && !s->samples.empty()) {
        if (!(s->wave.Samples = HandOver(allocator_, s->samples)))
            return Refuse("ParseRecord", kEcgParseRefused, "the allocator gave no sample buffer");
    }
    if (s->hasTemplates && !s->templates.empty()) {
        if (!(s->wave.Templates = HandOver(allocator_, s->templates)))
            return Refuse("ParseRecord", kEcgParseRefused, "the allocator gave no template buffer");
    }
    if (s->hasBeats) {
        int16_t* beats = HandOver(allocator_, s->beats);
        if (!beats) return Refuse("ParseRecord", kEcgParseRefused, "the allocator gave no beat-list buffer");
        // The beat list travels as the UTF-16 diagnosis text of the result record.
        s->results.Diagnosis = reinterpret_cast<char16_t*>(beats);
    }
    // Copied into the array the caller supplied through results.BeatParams, not into a new buffer.
    // No size is passed, so that array must have room for all the staged entries.
    if (s->hasBeatParams && results.BeatParams)
        std::memcpy(results.BeatParams, s->beatParams.data(), s->beatParams.size() * sizeof(EVERYBEATPAR));

    // Set before the check value, which is computed from this header.
    s->header.RecordSize = records::StoredRecordSize(s->header, s->wave, s->results);
    s->header.Crc = HeaderCheckValue(crc_, s->header);
    // From here on there are only plain assignments and no further refusal.
    header = s->header;
    exam = s->exam;
    patient = s->patient;
    wave = s->wave;
    rhythm = s->rhythm;
    results = s->results;
    return kEcgParseRead;
}

// The rhythm block and the results are unnamed because nothing from them goes into this file.
int CEcgSignal::WriteSarvoFile(const char* path, const tagECGCheckList& exam, const tagECGPatient& patient,
                               const SEcgWaveSettings& wave, const SEcgRhythmBlock&, const tagECGResult&,
                               uint32_t kind)
{
    try {
        switch (records::WriteSarvoFile(path, exam, patient, wave, kind, *env_.time)) {
        case SarvoWrite::Written: return kSarvoFileWritten;
        case SarvoWrite::NoPath: return Refuse("WriteSarvoFile", kSarvoFileNotWritten, "no path");
        case SarvoWrite::NotWritten:
            return Refuse("WriteSarvoFile", kSarvoFileNotWritten, "the file cannot be created or written whole");
        }
        // Reached only if the writer returns a value outside the listed cases.
        return kSarvoFileNotWritten;
    } catch (...) {
        return Refuse("WriteSarvoFile", kSarvoFileNotWritten, "exception while writing");
    }
}

// The return value is 0 on every path, so a caller can judge the outcome only by the text in dest.
int CEcgSignal::FormatFilterCaption(const SEcgWaveSettings& wave, const char* model, char16_t* dest,
                                    const char16_t* label, const char16_t* unit, int destSize)
{
    if (!dest || destSize <= 0) return 0;
    try {
        // The model may fill its 16 characters without a terminator, hence the bounded length.
        const std::string_view modelText = model ? std::string_view(model, ::strnlen(model, 16)) : std::string_view();
        const std::u16string caption = FilterCaption(wave, modelText, label ? std::u16string_view(label) : u"",
                                                     unit ? std::u16string_view(unit) : u"");
        // A long caption is cut to leave room for the terminator: with destSize 8, a caption of 12
        // units keeps 7.
        const std::size_t count = std::min<std::size_t>(caption.size(), static_cast<std::size_t>(destSize) - 1);
        std::memcpy(dest, caption.data(), count * sizeof(char16_t));
        dest[count] = 0;
    } catch (...) {
        dest[0] = 0;
    }
    return 0;
}

// Appends the bars to the string already in dest, so dest must hold a terminated string, if only
// an empty one, before the first call.
int CEcgSignal::EncodeCode128(const char16_t* text, char* dest, int destSize)
{
    if (!dest || destSize <= 0) return Refuse("EncodeCode128", kCode128Refused, "no destination");
    try {
        std::string bytes = platform::Utf16ToLegacy(text ? std::u16string_view(text) : u"");
        // Longer text is cut to 255 bytes rather than refused.
        if (bytes.size() > 255) bytes.resize(255);
        std::string bars;
        if (!Code128Pattern(bytes, bars))
            return Refuse("EncodeCode128", kCode128Refused, "a character outside 32..127");
        // If no terminator lies within destSize, this equals destSize and the size check below
        // refuses.
        const std::size_t existing = ::strnlen(dest, static_cast<std::size_t>(destSize));
        // The 1 is for the terminator: with destSize 100 and 20 characters present, 79 bars fit
        // and 80 are refused.
        if (existing + bars.size() + 1 > static_cast<std::size_t>(destSize))
            return Refuse("EncodeCode128", kCode128Refused, "destination too small");
        std::memcpy(dest + existing, bars.data(), bars.size());
        dest[existing + bars.size()] = '\0';
        // This is the length of the whole string, including what was there before the call.
        return static_cast<int>(existing + bars.size());
    } catch (...) {
        return Refuse("EncodeCode128", kCode128Refused, "exception while encoding");
    }
}

uint32_t CEcgSignal::Crc32(const void* data, uint32_t length)
{
    // Null data is treated as zero bytes, whatever length was given.
    return crc_.Compute(data, data ? length : 0);
}

// The records:: prefix is needed, as the bare name would find this member and call itself without
// end.
int CEcgSignal::LeadCountOfLeadSet(int leadSet) { return records::LeadCountOfLeadSet(leadSet); }

int CEcgSignal::WriteRecord(uint8_t* dest, uint32_t size, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                            const tagECGPatient& patient, const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                            const tagECGResult& results)
{
    const uint64_t need = StoredRecordWriteSize(header, wave, results);
    if (!dest) return Refuse("WriteRecord", kStoredRecordNotWritten, "no destination");
    // The writer is not told the size, so the bound is enforced here. INT_MAX matters because the
    // length is returned as an int: a need of 2,500,000,000 could fit a uint32_t size yet not the
    // result.
    if (need > size || need > INT_MAX)
        return Refuse("WriteRecord", kStoredRecordNotWritten, "record larger than the destination");
    return static_cast<int>(WriteStoredRecord(dest, header, exam, patient, wave, rhythm, results));
}

int CEcgSignal::BuildAnalysisRecord(uint8_t* dest, int destSize, const SEcgRecordHeader& header,
                                    const tagECGCheckList& exam, const tagECGPatient& patient,
                                    const SEcgWaveSettings& wave, const SEcgRhythmBlock& rhythm,
                                    const tagECGResult& results)
{
    if (!dest || destSize <= 0) return Refuse("BuildAnalysisRecord", kAnalysisRecordRefused, "no destination");
    // destSize is known to be positive here, so the cast cannot turn a negative size into a huge
    // one.
    if (AnalysisRecordNeed(header, wave) > static_cast<uint64_t>(destSize))
        return Refuse("BuildAnalysisRecord", kAnalysisRecordRefused, "record larger than the destination");
    try {
        records::BuildAnalysisRecord(dest, header, exam, patient, wave, rhythm, results, *env_.time);
        return kAnalysisRecordBuilt;
    } catch (...) {
        return Refuse("BuildAnalysisRecord", kAnalysisRecordRefused, "exception while building");
    }
}

int CEcgSignal::AnalysisRecordSize(int recordType)
{
    // Fixed sizes by record type; 0 means an unknown type. BuildAnalysisRecord does not use them
    // but checks against AnalysisRecordNeed.
    if (recordType == EcgRecordType_Ecg) return 2466980;
    if (recordType == EcgRecordType_Rr) return 612968;
    return 0;
}

uint32_t CEcgSignal::StoredRecordSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                                      const tagECGResult& results)
{
    return records::StoredRecordSize(header, wave, results);
}

}  // namespace records

// The caller owns the returned object and ends it with Release. Null means no allocator was given
// or construction failed, as exceptions are kept from crossing the C interface.
QUENTA_C_EXPORT IEcgSignal* GetEcgSignal(EcgSampleAllocator allocator)
{
    if (!allocator) return nullptr;
    try {
        return new records::CEcgSignal(allocator, records::Environment{&records::LibraryTimeConvert(),
                                                                      &records::CallVcgCalcLibrary});
    } catch (...) {
        return nullptr;
    }
}

// The pointer refers to the shared static instance, so the caller must not delete it.
QUENTA_C_EXPORT ITimeConvert* GetTimeConvert()
{
    try {
        return &records::LibraryTimeConvert();
    } catch (...) {
        return nullptr;
    }
}
