// analyse and analyse_3: a stored ECG record file through the resting analysis or the arrhythmia
// monitor. The file is outside input: its header check value, its counts against its real
// length and its lead numbers are checked (through the record library's own parser) before
// anything in it is used.
#include <AnalysisDesk/AnalysisDesk.h>

#include <AnalysisRun/AnalysisRun.h>
#include "Interpretation.h"

#include <ArrhythmiaMonitor.h>
#include <EcgInterp/EcgInterp.h>
#include <IEcgSignal.h>
#include <platform/Library.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <ArrhythmiaWatch/ArrhythmiaWatch.h>

namespace {

constexpr std::size_t kInflateCapacity = 12582912;  // 0xC00000
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// Buffers the record parser allocates during one call; freed when the call ends.
std::vector<std::unique_ptr<int16_t[]>>* g_allocations = nullptr;

int16_t* Allocate(uint32_t count)
{
    if (g_allocations == nullptr) return nullptr;
    try {
        g_allocations->push_back(std::make_unique<int16_t[]>(count == 0 ? 1 : count));
        return g_allocations->back().get();
    } catch (...) {
        return nullptr;
    }
}

struct StoredRecord {
    std::vector<std::unique_ptr<int16_t[]>> allocations;
    SEcgRecordHeader header{};
    tagECGCheckList exam{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    SEcgRhythmBlock rhythm{};
    tagECGResult results{};
    std::vector<EVERYBEATPAR> beatParams = std::vector<EVERYBEATPAR>(kEcgBeatParamCapacity);
    int leadCount = 0;
};

// Reads the file whole (and inflates it). Returns 0, -1 or -2.
int ReadFileBytes(const char* path, int compressed, std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (path == nullptr || !std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "open file failed\n");
        return kDeskUnreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileSize) {
        std::fprintf(stderr, "open file failed\n");
        return kDeskUnreadable;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> raw(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) {
        std::fprintf(stderr, "open file failed\n");
        return kDeskUnreadable;
    }
    if (!compressed) {
        bytes = std::move(raw);
        return kDeskDone;
    }
    bytes.assign(kInflateCapacity, 0);
    uLongf length = kInflateCapacity;
    if (uncompress(bytes.data(), &length, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return kDeskInflateFailed;
    bytes.resize(length);
    return kDeskDone;
}

// Checks and takes the record apart. False for anything that is not a sound stored ECG record.
bool ParseStored(const std::vector<uint8_t>& bytes, StoredRecord& r)
{
    platform::Library signalLib("EcgSignal");
    auto getSignal = signalLib.Function<GetEcgSignalFn>("GetEcgSignal");
    if (getSignal == nullptr) {
        std::fprintf(stderr, "AnalysisDesk: record library EcgSignal not found\n");
        return false;
    }
    if (bytes.size() < sizeof(SEcgRecordHeader) || bytes.size() > UINT32_MAX) return false;
    IEcgSignal* signal = getSignal(&Allocate);
    if (signal == nullptr) return false;
    struct Release { IEcgSignal* s; ~Release() { s->Release(); } } release{signal};

    // The header check value first: a damaged stored record must not be taken for a device record.
    SEcgRecordHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const uint32_t stored = header.Crc;
    header.Crc = 0;
    if (signal->Crc32(&header, sizeof header) != stored) return false;

    g_allocations = &r.allocations;
    r.results.BeatParams = r.beatParams.data();
    const int read = signal->ParseRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), r.header, r.exam, r.patient,
                                         r.wave, r.rhythm, r.results);
    g_allocations = nullptr;
    if (read == 0 || r.wave.Samples == nullptr || r.wave.SampleCount <= 0) return false;
    r.leadCount = frontend::LeadCountOfLeadSet(r.wave.LeadSet);
    for (int j = 0; j + 12 < r.leadCount; ++j)
        if (r.wave.ExtraLeads[j] > 24) return false;  // beyond the lead-name table
    return true;
}

int Load(const char* path, int compressed, StoredRecord& r)
{
    std::vector<uint8_t> bytes;
    const int rc = ReadFileBytes(path, compressed, bytes);
    if (rc != kDeskDone) return rc;
    if (!ParseStored(bytes, r)) {
        std::fprintf(stderr, "AnalysisDesk: %s is not a sound stored ECG record\n", path);
        return kDeskUnreadable;
    }
    return kDeskDone;
}

int Analyse(const char* path, char* output, int compressed)
{
    if (output == nullptr) return kDeskUnreadable;
    auto r = std::make_unique<StoredRecord>();
    const int rc = Load(path, compressed, *r);
    if (rc != kDeskDone) return rc;

    std::vector<uint8_t> record(kRestEcgRecordSizeLarge, 0);
    if (frontend::FillRestRecord(record.data(), record.size(), r->wave, r->leadCount, 0, 3, &r->patient) == 0)
        return kDeskUnreadable;
    RestEcgAnalysis(reinterpret_cast<RESTECG_RECORD*>(record.data()), nullptr);
    frontend::CopyRestResults(record.data(), r->wave, r->leadCount, r->results);

    // Mean P-wave duration over the beats that have one.
    std::vector<EVERYBEATPAR> beats(kEcgBeatParamCapacity);
    int count = 0;
    GetEveryBeatPar(beats.data(), &count);
    if (count < 0) count = 0;
    if (count > kEcgBeatParamCapacity) count = kEcgBeatParamCapacity;
    int64_t sum = 0;
    int64_t withP = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t d = static_cast<int64_t>(beats[i].PEnd) - beats[i].POnset;
        sum += d;
        if (d > 0) ++withP;
    }
    GLOBALPAR global;
    std::memcpy(&global, &r->results.Measurements, sizeof global);
    global.Reserved8 = static_cast<uint16_t>(withP > 0 ? sum / withP : 0);

    // Only this analysis' statements: pairs 11..16 of the stored table belong to an older one.
    const desk::Interpretation text =
        desk::BuildInterpretation(r->results.Statements, 10, r->leadCount, r->wave.ExtraLeads);
    const std::string system = desk::ToSystemText(text.text, kDeskTextCapacity);
    std::memcpy(output + kDeskTextOffset, system.data(), system.size());
    output[kDeskTextOffset + system.size()] = '\0';
    std::memcpy(output + kDeskGlobalOffset, &global, sizeof global);
    std::memcpy(output + kDeskVerdictOffset, &text.verdict, sizeof text.verdict);
    return kDeskDone;
}

int AnalyseRhythm(const char* path, SDeskRhythmResult* output, int compressed)
{
    if (output == nullptr) return kDeskUnreadable;
    auto r = std::make_unique<StoredRecord>();
    const int rc = Load(path, compressed, *r);
    if (rc != kDeskDone) return rc;
    SArrhythmiaSummary s{};
    frontend::RunMonitor(&ArrhymiaDetect, r->wave, r->leadCount, s);
    const float rate = static_cast<float>(r->wave.SampleRate);
    SDeskRhythmResult out{};
    out.HeartRate = s.HeartRate;
    out.BeatCount = s.BeatCount;
    // A heart rate of 0 has no RR interval: the seconds figures that divide by it stay 0.
    out.MeanRrS = s.HeartRate != 0 ? 60.0f / static_cast<float>(s.HeartRate) : 0.0f;
    out.LongestRrS = rate > 0 ? static_cast<float>(s.LongestRr) / rate : 0.0f;
    out.ShortestRrS = rate > 0 ? static_cast<float>(s.ShortestRr) / rate : 0.0f;
    out.RrSdS = rate > 0 ? static_cast<float>(s.RrSd) / rate : 0.0f;
    out.RrSdPercent = out.MeanRrS != 0.0f ? out.RrSdS * 100.0f / out.MeanRrS : 0.0f;
    *output = out;
    return kDeskDone;
}

}  // namespace

int analyse(const char* path, char* output, int compressed)
{
    try {
        return Analyse(path, output, compressed);
    } catch (...) {
        g_allocations = nullptr;
        return kDeskUnreadable;
    }
}

int analyse_3(const char* path, SDeskRhythmResult* output, int compressed)
{
    try {
        return AnalyseRhythm(path, output, compressed);
    } catch (...) {
        g_allocations = nullptr;
        return kDeskUnreadable;
    }
}
