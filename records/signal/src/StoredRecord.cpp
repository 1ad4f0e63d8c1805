// The stored ECG record: recognising, reading and writing it.
#include "Parse.h"

#include <algorithm>
#include <cstring>

namespace records {

namespace {

// Recognises, reads and writes stored records, in which fixed blocks come first and parts sized by
// counts follow. Reader and writer take their body offsets from ComputeLayout, so a change to the
// body format has to start there. The reader computes the layout again as each count becomes
// known; the writer settles its counts in PlanWrite first. StoredRecordWriteSize uses the same
// plan as WriteStoredRecord, so `dest` must hold the size it returns for the same blocks. The
// header is copied as given, so its check value has to be set beforehand.
constexpr uint64_t kResultPartsSize = kStoredResultPartsSize;  // measurements, statements, Minnesota, P

// Body layout of a stored record, computed from its counts before anything is read or written.
struct Layout {
    uint64_t sampleCount = 0;    // 16-bit values of the sample block
    uint64_t sampleOffset = 0;
    uint64_t templateCount = 0;  // 16-bit values of the second block
    uint64_t beatOffset = 0;     // i32 K
    uint64_t resultOffset = 0;   // result parts (type 1)
    uint64_t beatParamOffset = 0;
    uint64_t vcgOffset = 0;
    uint64_t end = 0;            // end of everything but an optional VCG block
    bool hasResults = false;
    bool hasVcg = false;         // the type carries a VCG block after `end`
};

// Layout for a given beat count K (<= 0: no positions) and per-beat record count P.
Layout ComputeLayout(uint32_t type, const SEcgWaveSettings& wave, int64_t beatCount, int64_t beatParams,
                     bool vcgFlag)
{
    // Negative counts become 0, and the offsets are 64-bit so that large counts cannot wrap before
    // they are compared with the record's length.
    Layout l;
    const uint64_t n = static_cast<uint64_t>(std::max<int32_t>(wave.SampleCount, 0));
    const uint64_t k = static_cast<uint64_t>(std::max<int64_t>(beatCount, 0));
    uint64_t off = kStoredBodyOffset;
    switch (type) {
    case EcgRecordType_Ecg: {
        const uint64_t leads = static_cast<uint64_t>(LeadCountOfLeadSet(wave.LeadSet));
        l.sampleCount = leads * n;
        l.templateCount = leads * wave.TemplateCount;
        l.sampleOffset = off;
        // With 8 leads of 1000 samples and 600 template values each, the two blocks take 2 * (8000
        // + 4800) = 25600 bytes.
        off += 2 * (l.sampleCount + l.templateCount);
        l.beatOffset = off;
        // The count itself takes 4 bytes and is present even without beats; 10 beats make it 24
        // bytes.
        off += 4 + 2 * k;
        l.hasResults = true;
        l.resultOffset = off;
        off += kResultPartsSize;
        l.beatParamOffset = off;
        off += 84 * static_cast<uint64_t>(std::max<int64_t>(beatParams, 0));
        // An ECG record carries the VCG block only for lead-set code 2, and only when the header
        // flag asks for it.
        l.hasVcg = vcgFlag && wave.LeadSet == 2;
        break;
    }
    case EcgRecordType_Rr:
    case EcgRecordType_Hrv:
        // The rhythm block lies at kStoredBodyOffset in these types, so the samples start at an
        // offset of their own.
        l.sampleOffset = kStoredRhythmSamplesOffset;
        l.sampleCount = static_cast<uint64_t>(RhythmLeadCount(wave.LeadSet)) * n;
        off = l.sampleOffset + 2 * l.sampleCount;
        l.beatOffset = off;
        off += 4 + 2 * k;
        break;
    case EcgRecordType_Vcg:
    case EcgRecordType_Vlp:
        l.sampleOffset = off;
        // SampleCount counts one lead, so a VLP record of 1000 samples holds 3000 values in 6000
        // bytes.
        l.sampleCount = (type == EcgRecordType_Vcg ? 15 : 3) * n;
        off += 2 * l.sampleCount;
        l.beatOffset = off;
        off += 4 + 2 * k;
        l.hasVcg = type == EcgRecordType_Vcg;
        break;
    default:
        break;
    }
    // `end` leaves the VCG block out: the reader accepts a record without it, and the writer adds
    // its size separately.
    l.vcgOffset = off;
    l.end = off;
    return l;
}

bool IsBodyType(uint32_t type)
{
    return type == EcgRecordType_Ecg || type == EcgRecordType_Rr || type == EcgRecordType_Hrv ||
           type == EcgRecordType_Vcg || type == EcgRecordType_Vlp;
}

// Leaves `count` values of the record in `out`.
void ReadSamples(const Bytes& in, uint64_t offset, uint64_t count, std::vector<int16_t>& out)
{
    // Allocates before it copies, so the caller must have checked the range against the record's
    // length first.
    out.resize(count);
    if (count) in.Copy(offset, out.data(), 2 * count);
}

}  // namespace

bool IsStoredRecord(const Bytes& in, const Crc32Table& crc)
{
    if (!in.Fits(0, sizeof(SEcgRecordHeader))) return false;
    SEcgRecordHeader header;
    // Copied out because the record's bytes need not be aligned for the struct.
    in.Copy(0, &header, sizeof header);
    return HeaderCheckValue(crc, header) == header.Crc;
}

ReadResult ReadStoredRecord(const Bytes& in, Staging& s)
{
    if (!in.Fits(0, kStoredBodyOffset)) return ReadResult::Short;
    in.Copy(0, &s.header, sizeof s.header);
    in.Copy(kStoredExamOffset, &s.exam, sizeof s.exam);
    in.Copy(kStoredPatientOffset, &s.patient, sizeof s.patient);
    in.Copy(kStoredWaveOffset, &s.wave, kEcgWaveSettingsImageSize);
    // Pointer values from a file mean nothing in this process; the samples reach the caller
    // through the staged vectors instead.
    s.wave.SamplesSlot = 0;
    s.wave.TemplatesSlot = 0;
    s.clearBufferPointers = true;

    const uint32_t type = s.header.RecordType;
    if (!IsBodyType(type)) return ReadResult::Read;  // only the fixed blocks
    // ComputeLayout would quietly treat a negative count as 0, so it is refused here.
    if (s.wave.SampleCount < 0) return ReadResult::Counts;

    // The counts decide where everything lies: check each part against the length before
    // reading the count that follows it.
    Layout l = ComputeLayout(type, s.wave, 0, 0, s.header.VcgFlag == 5);
    if (!in.Fits(l.beatOffset, 4)) return ReadResult::Short;
    const int32_t k = in.I32(l.beatOffset);
    // K moves everything behind the beat list, so the layout is computed again before the result
    // parts are located.
    l = ComputeLayout(type, s.wave, k, 0, s.header.VcgFlag == 5);
    int32_t p = 0;
    if (l.hasResults) {
        if (!in.Fits(l.resultOffset, kResultPartsSize)) return ReadResult::Short;
        // P is the last 4 bytes of the result parts, and it has to be known before the end of the
        // record can be checked.
        p = in.I32(l.resultOffset + kResultPartsSize - 4);
        // The caller's per-beat buffer holds kEcgBeatParamCapacity records.
        if (p > kEcgBeatParamCapacity) return ReadResult::Counts;
        l = ComputeLayout(type, s.wave, k, p, s.header.VcgFlag == 5);
    }
    // Covers all parts but the optional VCG block, before any vector is sized from the counts.
    if (!in.Fits(0, l.end)) return ReadResult::Short;

    if (type == EcgRecordType_Rr || type == EcgRecordType_Hrv)
        in.Copy(kStoredBodyOffset, &s.rhythm, sizeof s.rhythm);

    ReadSamples(in, l.sampleOffset, l.sampleCount, s.samples);
    s.hasSamples = true;
    if (type == EcgRecordType_Ecg && s.wave.TemplateCount != 0) {
        ReadSamples(in, l.sampleOffset + 2 * l.sampleCount, l.templateCount, s.templates);
        s.hasTemplates = true;
    }
    // Keeps the stored value even when it is 0 or negative; a beat list is built only for a
    // positive one.
    s.results.DiagnosisLength = k;
    if (k > 0) {
        ReadSamples(in, l.beatOffset + 4, static_cast<uint64_t>(k), s.beats);
        // The closing 0 is not part of DiagnosisLength: K = 3 stages 4 values.
        s.beats.push_back(0);
        s.hasBeats = true;
    }
    if (l.hasResults) {
        // The order here must match WriteStoredRecord: measurements, 128 bytes of statements, 32
        // of Minnesota codes, then P.
        uint64_t off = l.resultOffset;
        in.Copy(off, &s.results.Measurements, sizeof(tagECGMeasurements));
        off += sizeof(tagECGMeasurements);
        in.Copy(off, &s.results.Statements, 128);
        off += 128;
        in.Copy(off, &s.results.MinnesotaCodes, 32);
        // The count is reported even if the caller gave no per-beat buffer and no records are
        // copied.
        s.results.BeatParamCount = p;
        if (p > 0 && s.results.BeatParams) {
            s.beatParams.resize(static_cast<std::size_t>(p));
            in.Copy(l.beatParamOffset, s.beatParams.data(), 84ull * static_cast<uint64_t>(p));
            s.hasBeatParams = true;
        }
    }
    // The VCG block is optional at the end: a record cut before it is read without it.
    if (l.hasVcg && in.Fits(l.vcgOffset, kVcgResultSize))
        in.Copy(l.vcgOffset, s.results.VcgResult, kVcgResultSize);
    return ReadResult::Read;
}

namespace {

// What the writer actually emits: parts whose buffer is missing are written with a count of 0,
// so the record stays readable.
struct WritePlan {
    SEcgWaveSettings wave;
    int32_t k = 0;
    int32_t p = 0;
    Layout layout;
};

WritePlan PlanWrite(const SEcgRecordHeader& header, const SEcgWaveSettings& wave, const tagECGResult& results)
{
    WritePlan plan;
    std::memcpy(&plan.wave, &wave, kEcgWaveSettingsImageSize);
    plan.wave.SamplesSlot = 0;
    plan.wave.TemplatesSlot = 0;
    plan.wave.Samples = wave.Samples;
    plan.wave.Templates = wave.Templates;
    // Templates without a buffer drop out of the record entirely. Samples differ: their count
    // stays, and the writer fills their place with zeros.
    if (header.RecordType == EcgRecordType_Ecg && !wave.Templates) plan.wave.TemplateCount = 0;
    plan.k = results.Diagnosis ? std::max(results.DiagnosisLength, 0) : 0;
    // Clamped to the reader's own limit, since ReadStoredRecord refuses a record with a larger
    // count.
    plan.p = results.BeatParams ? std::clamp(results.BeatParamCount, 0, kEcgBeatParamCapacity) : 0;
    plan.layout = ComputeLayout(header.RecordType, plan.wave, plan.k, plan.p, header.VcgFlag == 5);
    return plan;
}

}  // namespace

uint64_t StoredRecordWriteSize(const SEcgRecordHeader& header, const SEcgWaveSettings& wave,
                               const tagECGResult& results)
{
    if (!IsBodyType(header.RecordType)) return kStoredBodyOffset;
    const WritePlan plan = PlanWrite(header, wave, results);
    return plan.layout.end + (plan.layout.hasVcg ? kVcgResultSize : 0);
}

uint64_t WriteStoredRecord(uint8_t* dest, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                           const tagECGPatient& patient, const SEcgWaveSettings& wave,
                           const SEcgRhythmBlock& rhythm, const tagECGResult& results)
{
    const WritePlan plan = PlanWrite(header, wave, results);
    std::memcpy(dest, &header, sizeof header);
    std::memcpy(dest + kStoredExamOffset, &exam, sizeof exam);
    std::memcpy(dest + kStoredPatientOffset, &patient, sizeof patient);
    // Writes the plan's settings, not the caller's: the stored TemplateCount must be the one the
    // layout used, or a reader would look for the beat list at the wrong offset.
    std::memcpy(dest + kStoredWaveOffset, &plan.wave, kEcgWaveSettingsImageSize);
    const uint32_t type = header.RecordType;
    if (!IsBodyType(type)) return kStoredBodyOffset;

    const Layout& l = plan.layout;
    if (type == EcgRecordType_Rr || type == EcgRecordType_Hrv)
        std::memcpy(dest + kStoredBodyOffset, &rhythm, sizeof rhythm);
    // `count` covers all leads together. A null source still takes up its room as zeros, so the
    // offsets behind it hold.
    const auto putSamples = [dest](uint64_t offset, const int16_t* from, uint64_t count) {
        if (!count) return;
        if (from) std::memcpy(dest + offset, from, 2 * count);
        else std::memset(dest + offset, 0, 2 * count);
    };
    putSamples(l.sampleOffset, wave.Samples, l.sampleCount);
    if (type == EcgRecordType_Ecg && plan.wave.TemplateCount != 0)
        putSamples(l.sampleOffset + 2 * l.sampleCount, wave.Templates, l.templateCount);
    // Written even when it is 0, because the reader expects these 4 bytes in every body type.
    Put<int32_t>(dest, l.beatOffset, plan.k);
    if (plan.k > 0) std::memcpy(dest + l.beatOffset + 4, results.Diagnosis, 2ull * static_cast<uint64_t>(plan.k));
    if (l.hasResults) {
        uint64_t off = l.resultOffset;
        std::memcpy(dest + off, &results.Measurements, sizeof(tagECGMeasurements));
        off += sizeof(tagECGMeasurements);
        std::memcpy(dest + off, &results.Statements, 128);
        off += 128;
        std::memcpy(dest + off, &results.MinnesotaCodes, 32);
        off += 32;
        Put<int32_t>(dest, off, plan.p);
        if (plan.p > 0) std::memcpy(dest + l.beatParamOffset, results.BeatParams, 84ull * static_cast<uint64_t>(plan.p));
    }
    uint64_t end = l.end;
    // When the layout has a VCG block it is always written, even though the reader could do
    // without it; the returned end then equals StoredRecordWriteSize.
    if (l.hasVcg) {
        std::memcpy(dest + l.vcgOffset, results.VcgResult, kVcgResultSize);
        end += kVcgResultSize;
    }
    return end;
}

}  // namespace records
