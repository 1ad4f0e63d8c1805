/*
 * Fills fixed-size ECGRECORD structures from WFDB headers and signal files in the shared data
 * folder. Both loaders have the WFDB reader produce a Header and one sample vector per signal,
 * check these against the record's capacity, then take a zeroed record from NewRecord and copy in
 * the samples less each signal's baseline. Failures come back as null, with the text written by
 * the reader or by the loader itself.
 */
#include "TwelveLeadRecord.h"

#include "Wfdb.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace wfdb {

namespace {

// An empty ECG record of `frames` frames at `rate` with the header's gain (its first signal's).
std::unique_ptr<ECGRECORD> NewRecord(const Header& header, double rate, std::size_t frames)
{
    auto record = std::make_unique<ECGRECORD>();
    // LoadTwoLeadRecord writes only two leads and relies on this for the others. ECGRECORD must
    // stay trivially copyable for it.
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    record->kind = kEcgRecordKindEcg;
    record->recordSize = kEcgRecordSize;
    // Needs at least one signal, so callers check the signal count first. The casts drop
    // fractions: a gain of 200.5 is stored as 200.
    record->countsPerMillivolt = static_cast<uint32_t>(header.signals[0].gain);
    record->sampleRate = static_cast<uint16_t>(rate);
    record->frameCount = static_cast<uint32_t>(frames);
    return record;
}

}  // namespace

std::unique_ptr<ECGRECORD> LoadTwelveLeadRecord(const std::string& name, std::string* error)
{
    Header header;
    std::vector<std::vector<int32_t>> samples;
    const std::filesystem::path hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".hea");
    if (!ReadSignals(hea, &header, &samples, error)) return nullptr;
    // The count is tested first, so samples[0] exists when its length is read. Signals after the
    // twelfth are ignored.
    if (samples.size() < kEcgRecordLeads || samples[0].size() > static_cast<std::size_t>(kEcgRecordMaxFrames)) {
        if (error != nullptr) *error = name + ": not twelve leads within the record's frames";
        return nullptr;
    }
    auto record = NewRecord(header, header.frequency, samples[0].size());
    for (uint32_t f = 0; f < record->frameCount; ++f) {
        for (std::size_t lead = 0; lead < kEcgRecordLeads; ++lead) {
            const int32_t v = samples[lead][f] - header.signals[lead].baseline;
            record->samples[f][lead] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
        }
    }
    return record;
}

std::unique_ptr<ECGRECORD> LoadTwoLeadRecord(const std::string& name, double rate, int from, int seconds,
                                             std::string* error)
{
    Header header;
    std::vector<std::vector<int32_t>> samples;
    const std::filesystem::path hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".hea");
    // The header is read on its own first because its frequency turns seconds into frames: at 360
    // Hz, from 10 for 30 seconds means 10800 frames from frame 3600.
    if (!ReadHeader(hea, &header, error) ||
        !ReadSignals(hea, &header, &samples, error, static_cast<int64_t>(from * header.frequency),
                     static_cast<int64_t>(seconds * header.frequency)))
        return nullptr;
    if (samples.size() < 2) {
        if (error != nullptr) *error = name + ": fewer than two signals";
        return nullptr;
    }
    const bool same = rate == header.frequency;
    const std::vector<int32_t> ii = same ? samples[0] : Resample(samples[0], header.frequency, rate);
    const std::vector<int32_t> v1 = same ? samples[1] : Resample(samples[1], header.frequency, rate);
    if (ii.empty() || ii.size() > static_cast<std::size_t>(kEcgRecordMaxFrames)) {
        if (error != nullptr) *error = name + ": the stretch does not fit the record's frames";
        return nullptr;
    }
    // The shorter lead sets the length, so both can be indexed by the same frame.
    auto record = NewRecord(header, rate, std::min(ii.size(), v1.size()));
    for (uint32_t f = 0; f < record->frameCount; ++f) {
        record->samples[f][1] = static_cast<int16_t>(std::clamp(ii[f] - header.signals[0].baseline, -32768, 32767));
        record->samples[f][6] = static_cast<int16_t>(std::clamp(v1[f] - header.signals[1].baseline, -32768, 32767));
    }
    return record;
}

}  // namespace wfdb
