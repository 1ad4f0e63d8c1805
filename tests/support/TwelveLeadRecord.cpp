#include "TwelveLeadRecord.h"

#include "Wfdb.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace wfdb {

std::unique_ptr<ECGRECORD> LoadTwelveLeadRecord(const std::string& name, std::string* error)
{
    Header header;
    std::vector<std::vector<int32_t>> samples;
    const std::filesystem::path hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".hea");
    if (!ReadSignals(hea, &header, &samples, error)) return nullptr;
    if (samples.size() < kEcgRecordLeads || samples[0].size() > static_cast<std::size_t>(kEcgRecordMaxFrames)) {
        if (error != nullptr) *error = name + ": not twelve leads within the record's frames";
        return nullptr;
    }
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    record->kind = kEcgRecordKindEcg;
    record->recordSize = kEcgRecordSize;
    record->countsPerMillivolt = static_cast<uint32_t>(header.signals[0].gain);
    record->sampleRate = static_cast<uint16_t>(header.frequency);
    record->frameCount = static_cast<uint32_t>(samples[0].size());
    for (uint32_t f = 0; f < record->frameCount; ++f) {
        for (std::size_t lead = 0; lead < kEcgRecordLeads; ++lead) {
            const int32_t v = samples[lead][f] - header.signals[lead].baseline;
            record->samples[f][lead] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
        }
    }
    return record;
}

}  // namespace wfdb
