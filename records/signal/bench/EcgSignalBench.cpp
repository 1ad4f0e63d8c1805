// Speed of reading device and stored records and of writing stored records.
#include "EcgSignal.h"
#include "TimeConvert.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Times two paths through CEcgSignal: parsing a synthetic KF device record, and writing a stored
// record and parsing it back. The signal object gets its sample memory from Allocate, which notes
// each buffer in this list, and FreeBuffers releases them after each pass. A pass whose parse does
// not return 1 stops the benchmark with an error, so a refused record is not timed as a fast one.
std::vector<int16_t*> g_buffers;

int16_t* Allocate(uint32_t count)
{
    auto* p = new int16_t[count]();
    g_buffers.push_back(p);
    return p;
}

void FreeBuffers()
{
    for (int16_t* p : g_buffers) delete[] p;
    g_buffers.clear();
}

// Does no bounds check: offset plus the size of T must lie inside the vector.
template <typename T>
void Set(std::vector<uint8_t>& r, std::size_t offset, T value)
{
    std::memcpy(r.data() + offset, &value, sizeof(T));
}

struct Blocks {
    SEcgRecordHeader header{};
    tagECGCheckList exam{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    SEcgRhythmBlock rhythm{};
    tagECGResult results{};
};

records::CTimeConvert g_time;

void BM_ParseKfRecord(benchmark::State& state)
{
    std::vector<uint8_t> r(472932);
    Set<uint32_t>(r, 0, kEcgMarkEcg);
    std::memcpy(r.data() + 8, "Mirel-KF", 8);
    // ReadKF takes the sample rate from 286, the sample count from 292 and the lead set from 302.
    Set<uint16_t>(r, 286, 1000);
    Set<uint32_t>(r, 292, 12000);
    Set<uint8_t>(r, 302, 1);
    records::CEcgSignal signal(&Allocate, records::Environment{&g_time, nullptr});
    auto b = std::make_unique<Blocks>();
    for (auto _ : state) {
        const int read = signal.ParseRecord(r.data(), static_cast<uint32_t>(r.size()), b->header, b->exam, b->patient,
                                            b->wave, b->rhythm, b->results);
        // Runs inside the timed loop, so its cost is part of the result; without it each pass
        // would add its buffers to the heap.
        FreeBuffers();
        if (read != 1) {
            state.SkipWithError("the KF record was not read");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(r.size()));
}
BENCHMARK(BM_ParseKfRecord);

void BM_StoredRecordRoundTrip(benchmark::State& state)
{
    records::CEcgSignal signal(&Allocate, records::Environment{&g_time, nullptr});
    auto b = std::make_unique<Blocks>();
    std::vector<int16_t> samples(12 * 10000, 7), templates(12 * 1500, 3);
    b->header.RecordType = 1;
    b->wave.SampleRate = 1000;
    b->wave.SampleCount = 10000;
    b->wave.TemplateCount = 1500;
    b->wave.Samples = samples.data();
    b->wave.Templates = templates.data();
    // Taken while Crc is still 0 and after RecordType is set, since the sum covers the whole
    // header.
    b->header.Crc = signal.Crc32(&b->header, sizeof b->header);
    std::vector<uint8_t> out(signal.StoredRecordSize(b->header, b->wave, b->results));
    auto parsed = std::make_unique<Blocks>();
    for (auto _ : state) {
        const int written = signal.WriteRecord(out.data(), static_cast<uint32_t>(out.size()), b->header, b->exam,
                                               b->patient, b->wave, b->rhythm, b->results);
        const int read = signal.ParseRecord(out.data(), static_cast<uint32_t>(written), parsed->header, parsed->exam,
                                            parsed->patient, parsed->wave, parsed->rhythm, parsed->results);
        FreeBuffers();
        if (read != 1) {
            state.SkipWithError("the stored record was not read back");
            break;
        }
    }
}
BENCHMARK(BM_StoredRecordRoundTrip);

}  // namespace
