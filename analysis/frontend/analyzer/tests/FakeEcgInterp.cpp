// Stand-in of the resting analysis for the front-end tests: keeps a copy of the record it is
// given, writes known results and returns the result the test chose.
#include <RestEcgRecord.h>

#include <cstring>
#include <vector>

namespace {
// Plays the resting analysis with fixed, recognisable answers and remembers its last input. The
// setters change the return code and the P duration, and both stay changed until set again. The
// per-beat and axis exports work without a prior analysis.
std::vector<uint8_t> g_record;
int g_result = kRestEcgAnalysed;
int32_t g_pDuration = 104;
}  // namespace

QUENTA_C_EXPORT void FakeSetResult(int result) { g_result = result; }
QUENTA_C_EXPORT void FakeSetPDuration(int32_t ms) { g_pDuration = ms; }
QUENTA_C_EXPORT const uint8_t* FakeLastRecord(std::size_t* size)
{
    *size = g_record.size();
    return g_record.data();
}

QUENTA_C_EXPORT int RestEcgAnalysis(RESTECG_RECORD* record, const int32_t*)
{
    const std::size_t n = static_cast<std::size_t>(record->SampleCount);
    const std::size_t size = kRestEcgSampleOffset + 2 * kRestEcgMaxLeads * n;
    // Copied before the results are written below, so a test sees the record as the front end
    // filled it.
    g_record.assign(reinterpret_cast<uint8_t*>(record), reinterpret_cast<uint8_t*>(record) + size);
    record->Global.HeartRate = 77;
    record->Global.QrsDuration = 96;
    record->Global.PDuration = g_pDuration;
    record->Statements[0] = {8110, 0};
    record->Statements[1] = {2102, 0x0C41};
    // Lead and position can both be read from the value: lead 11, sample 3 becomes 11003.
    for (int lead = 0; lead < kRestEcgMaxLeads; ++lead)
        for (int k = 0; k < kRestEcgMedianSamples; ++k) record->MedianBeats[lead][k] = static_cast<int16_t>(lead * 1000 + k);
    return g_result;
}

QUENTA_C_EXPORT int GetEveryBeatPar(EVERYBEATPAR* beats, int* count)
{
    if (beats == nullptr || count == nullptr) return 0;
    for (int i = 0; i < 3; ++i) {
        beats[i] = EVERYBEATPAR{};
        beats[i].POnset = 100 * i;
        beats[i].PEnd = 100 * i + 40 + 20 * i;  // durations 40, 60, 80
    }
    // A beat without a P wave: both ends are equal, so its duration comes out as 0. The caller's
    // array needs room for four beats.
    beats[3] = EVERYBEATPAR{};
    beats[3].POnset = -9999;
    beats[3].PEnd = -9999;
    *count = 4;
    return 1;
}

QUENTA_C_EXPORT int GetQrsAxisEXT(const int16_t*, const int16_t*, int onset, int end, int* axis)
{
    if (axis != nullptr) *axis = onset + end;
    return onset + end;
}
