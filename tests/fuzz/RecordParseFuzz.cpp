// Stored ECG records and device records (KF, JZ, WQ, Zubra, Sarvo) through the record library's
// parser: the whole input is the record.
#include "FuzzSupport.h"

#include <IEcgSignal.h>

#include <cstdlib>
#include <vector>

extern "C" IEcgSignal* GetEcgSignal(EcgSampleAllocator allocator);

namespace {

std::vector<int16_t*>& Handed()
{
    static std::vector<int16_t*> buffers;
    return buffers;
}

int16_t* Allocate(uint32_t count)
{
    auto* buffer = static_cast<int16_t*>(std::calloc(count ? count : 1, sizeof(int16_t)));
    if (buffer)
        Handed().push_back(buffer);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static IEcgSignal* signal = GetEcgSignal(&Allocate);
    if (!signal)
        quenta::fuzz::Unreachable("the record library gives no parser object");
    if (size > UINT32_MAX)
        return 0;
    SEcgRecordHeader header{};
    tagECGCheckList exam{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    SEcgRhythmBlock rhythm{};
    tagECGResult results{};
    std::vector<EVERYBEATPAR> beatParams(kEcgBeatParamCapacity);
    results.BeatParams = beatParams.data();
    if (signal->ParseRecord(data, static_cast<uint32_t>(size), header, exam, patient, wave, rhythm, results)) {
        // What was read must write back as a stored record of the size the library states.
        const uint32_t recordSize = signal->StoredRecordSize(header, wave, results);
        if (recordSize > 0 && recordSize < (64u << 20)) {
            std::vector<uint8_t> out(recordSize);
            signal->WriteRecord(out.data(), recordSize, header, exam, patient, wave, rhythm, results);
        }
    }
    for (int16_t* buffer : Handed())
        std::free(buffer);
    Handed().clear();
    return 0;
}
