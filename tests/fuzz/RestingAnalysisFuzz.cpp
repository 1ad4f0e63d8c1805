// The resting ECG analysis on a record of the smaller fixed size. Input: the analysis settings
// of the record (sex u8, age in days u16, QT formula u8, suppress codes u8, resolution u32,
// rate u16, baseline filter u16, pace mode u16, sample count i32, lead set u8, start sample u16,
// pacing channel u8), then sample bytes, repeated over the whole sample area (and the pacing
// channel when bit 0 of its byte is set).
#include "FuzzSupport.h"

#include <EcgInterp/EcgInterp.h>
#include <RestEcgRecord.h>

#include <memory>
#include <vector>

namespace {

void Tile(const uint8_t* data, std::size_t size, uint8_t* out, std::size_t outSize)
{
    if (size == 0) {
        std::memset(out, 0, outSize);
        return;
    }
    for (std::size_t at = 0; at < outSize; at += size)
        std::memcpy(out + at, data, std::min(size, outSize - at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<uint8_t[]> bytes(new uint8_t[kRestEcgRecordSizeSmall]);
    static std::vector<int32_t> pacing(8 * 10 * 1200);
    quenta::fuzz::InputReader in(data, size);
    std::memset(bytes.get(), 0, kRestEcgSampleOffset);
    auto* record = reinterpret_cast<RESTECG_RECORD*>(bytes.get());
    record->Sex = in.Take<uint8_t>();
    record->AgeDays = in.Take<uint16_t>();
    record->QtFormula = in.Take<uint8_t>();
    record->SuppressCodes = in.Take<uint8_t>();
    record->Resolution = in.Take<uint32_t>();
    record->SampleRate = in.Take<uint16_t>();
    record->BaselineFilter = in.Take<uint16_t>();
    record->PaceMode = in.Take<uint16_t>();
    record->SampleCount = in.Take<int32_t>();
    record->LeadSet = in.Take<uint8_t>();
    record->StartSample = in.Take<uint16_t>();
    const bool withPacing = in.Take<uint8_t>() & 1;
    Tile(in.RestData(), in.RestSize() & ~std::size_t(1), bytes.get() + kRestEcgSampleOffset,
         kRestEcgRecordSizeSmall - kRestEcgSampleOffset);
    if (withPacing)
        Tile(in.RestData(), in.RestSize() & ~std::size_t(3), reinterpret_cast<uint8_t*>(pacing.data()),
             pacing.size() * sizeof(int32_t));
    RestEcgAnalysis(record, withPacing ? pacing.data() : nullptr);
    return 0;
}
