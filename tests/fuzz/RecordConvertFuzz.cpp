// The plug-ins' record converters on outside bytes. The first byte picks the source form; the
// rest is the start of a source record (the image readers hand over whole records, so the
// missing tail is zeros), or, for the device stream and the packed record in memory, the whole
// input with its real length. Whatever the counts say, nothing is read or written outside the
// forms, and what comes back keeps to their room.
#include "FuzzSupport.h"

#include <PluginFrame/RecordReader.h>

#include <EcgRecordFile/EcgRecordFile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

template <class T>
T* Source(std::vector<unsigned char>& room, const uint8_t* data, std::size_t size, std::size_t bytes)
{
    room.assign(bytes, 0);
    std::memcpy(room.data(), data, std::min(size, bytes));
    return reinterpret_cast<T*>(room.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t form = data[0] % 6;
    ++data;
    --size;
    static ECGRECORD* record = new ECGRECORD;
    static std::vector<unsigned char> analysis(kAnalysisImageBytes);
    static std::vector<unsigned char> room;
    static MIRELKF_RECORD* kf = new MIRELKF_RECORD;
    static MIRELKE_RECORD* ke = new MIRELKE_RECORD;
    auto* target = reinterpret_cast<RESTECG_RECORD*>(analysis.data());
    CMyReadFile reader;
    switch (form) {
    case 0: {
        reader.AnalysisToEcgRecord(record, Source<RESTECG_RECORD>(room, data, size, kAnalysisImageBytes));
        if (record->frameCount > static_cast<uint32_t>(kRestEcgMaxSampleCount))
            std::abort();
        reader.EcgRecordToAnalysis(target, record);
        reader.EcgRecordToMirelKe(ke, record);
        break;
    }
    case 1: {
        reader.MirelKfToEcgRecord(record, Source<MIRELKF_RECORD>(room, data, size, kMirelKfRecordSize));
        if (record->frameCount > static_cast<uint32_t>(kMirelMaxFrames))
            std::abort();
        reader.EcgRecordToMirelKf(kf, record);
        reader.EcgRecordToAnalysisFrom(target, record, static_cast<int>(record->frameCount / 2));
        break;
    }
    case 2: {
        MIRELKE_RECORD* source = Source<MIRELKE_RECORD>(room, data, size, kMirelKeRecordSize);
        const std::vector<unsigned char> before = room;
        reader.MirelKeToEcgRecord(record, source);
        if (record->frameCount > static_cast<uint32_t>(kMirelMaxFrames) || room != before)
            std::abort();
        reader.EcgRecordToAnalysisSplitName(record, target);
        break;
    }
    case 3:
        if (reader.StreamToEcgRecord(record, data, size) == 0 && size < kDeviceStreamSize)
            std::abort();
        break;
    case 4:
        if (reader.StreamToAnalysis(target, data, size) == 0 && size < kDeviceStreamSize)
            std::abort();
        break;
    default:
        if (reader.UnpackEcgRecord(data, size, record) == 0) {
            if (record->frameCount > static_cast<uint32_t>(kEcgRecordMaxFrames) ||
                PackedEcgRecordSize(record->frameCount) > size)
                std::abort();
            reader.ScaleEcgRecord(record, 1.5f);
        }
        break;
    }
    return 0;
}
