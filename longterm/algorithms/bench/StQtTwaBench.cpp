// Speed of the beat measurements over the 24-hour, 3-channel, 360 Hz recording joined from
// MIT-BIH 100 and 208 (the test support's day recording), with the beats of the library's beat
// detection: ST level and slope of every beat as the ST runner calls it (one-second windows of
// the three channels), QT of every batch of 80 consecutive beats (blocks from 300 ms before the
// first R to 1300 ms after the last), one T-wave alternans call over 180 s of channel 0, and
// the lead choice over the recording file.
#include "LongTermRecordingFixture.h"
#include "TwaResultArrays.h"

#include <VelmoraZip/Alternans.h>
#include <VelmoraZip/LeadChoice.h>
#include <VelmoraZip/StQt.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Removes the file when the process ends.
struct FileRemover {
    // The error_code overload does not report a failed removal by throwing, which would end the
    // process from a destructor. A file that was never created is ignored as well.
    ~FileRemover()
    {
        std::error_code ec;
        fs::remove(path, ec);
    }
    fs::path path;
};

// An empty beat list marks a recording that could not be made; the other fields are then not to be
// used.
struct Day {
    fs::path path;  // the recording file, kept for the lead choice
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;  // interleaved
    std::vector<SBeatDetItem> beats;
};

const Day& TheDay()
{
    static const Day day = [] {
        Day d;
        // The process number in the name keeps benchmarks running at the same time from
        // overwriting each other's file.
        d.path = fs::temp_directory_path() / ("stqt-day-" + std::to_string(::getpid()) + ".dat");
        const fs::path& path = d.path;
        holtertest::LongTermRecording rec;
        std::vector<holtertest::JoinedPiece> pieces;
        if (holtertest::JoinRecords("wfdb", {"100", "208"}, 24LL * 3600 * 360, true, 200, path, &rec, &pieces) &&
            holtertest::AnalyseRecording(rec, &d.beats) > 0) {
            d.rate = rec.rate;
            d.channels = rec.channels;
            d.frames = rec.frames;
            d.samples.resize(static_cast<size_t>(rec.frames * rec.channels));
            std::ifstream in(path, std::ios::binary);
            in.read(reinterpret_cast<char*>(d.samples.data()), static_cast<std::streamsize>(d.samples.size() * 2));
            // After a short read the samples are incomplete, so the beats are cleared and Ready
            // refuses the recording.
            if (!in)
                d.beats.clear();
        }
        return d;
    }();
    // This is set up after the recording because it needs its path, and it holds its own copy. The
    // file therefore stays on disk until the process exits, which the lead choice relies on.
    static const FileRemover remover{day.path};
    return day;
}

// Each benchmark calls this first. The first call builds the recording, outside any timed loop; on
// failure the benchmark is marked as skipped and must return at once.
bool Ready(benchmark::State& state)
{
    if (!TheDay().beats.empty())
        return true;
    state.SkipWithError("the day recording cannot be made");
    return false;
}

void CalStEveryBeat(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Day& d = TheDay();
    const int count = d.rate;
    const int half = d.rate / 2;
    std::vector<int16_t> window(static_cast<size_t>(count * d.channels));
    int16_t out[2 * kStOutputLeads];
    int measured = 0;
    for (auto _ : state) {
        measured = 0;
        for (const SBeatDetItem& b : d.beats) {
            // The window is one second with the R at its middle: at 360 Hz an R at 1000 gives
            // samples 820 to 1179, with the R at index 180.
            const int64_t first = static_cast<int64_t>(b.rPosition) - half;
            // Beats too close to either end have no full window and are left out, also from the
            // reported count.
            if (first < 0 || first + count > d.frames)
                continue;
            const int16_t* frame = d.samples.data() + first * d.channels;
            // The recording is interleaved by frame, but the window is laid out channel after
            // channel: at 360 Hz, sample 5 of channel 2 goes to index 725. This copying is part of
            // the measured time.
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < d.channels; ++c)
                    window[c * count + i] = frame[i * d.channels + c];
            // The literal 3 has to match the channel count of the recording, from which the window
            // is sized. Only beats reported as measured are counted.
            measured += calST(window.data(), static_cast<int16_t>(count), 3, static_cast<int16_t>(d.rate), 60, 160, 100,
                              out) == kStMeasured;
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["beats"] = measured;
}
BENCHMARK(CalStEveryBeat)->Unit(benchmark::kMillisecond);

void QtBatchesOf80(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Day& d = TheDay();
    // Multiplying before dividing keeps the whole-number result exact: 108 and 468 samples at 360
    // Hz.
    const int before = d.rate * 3 / 10, after = d.rate * 13 / 10;
    std::vector<int32_t> r(80), flags(80), qt(80), qtc(80), dispersion(80);
    int batches = 0;
    for (auto _ : state) {
        batches = 0;
        // Only full batches are taken: 200 beats would give batches at 0 and 80 and leave out the
        // last 40.
        for (size_t k = 0; k + 80 <= d.beats.size(); k += 80) {
            const int64_t first = static_cast<int64_t>(d.beats[k].rPosition) - before;
            const int64_t last = static_cast<int64_t>(d.beats[k + 79].rPosition) + after;
            if (first < 0 || last > d.frames)
                continue;
            for (int i = 0; i < 80; ++i) {
                // Positions are made relative to the block, so the first R of each batch is at
                // index 108 at 360 Hz.
                r[i] = static_cast<int32_t>(d.beats[k + i].rPosition - first);
                flags[i] = d.beats[k + i].beatClass;
            }
            QtSynDetectOutput out{qt.data(), qtc.data(), dispersion.data()};
            QtSynDetectInput in;
            // The block is passed in place, still interleaved, so the offset is in frames times
            // channels.
            in.samples = d.samples.data() + first * d.channels;
            in.frames = static_cast<int32_t>(last - first);
            in.leads = d.channels;
            in.sampleRate = d.rate;
            in.rPositions = r.data();
            in.beatCount = 80;
            in.beatFlags = flags.data();
            in.gain = 200;
            QTSynDetect(&out, &in);
            ++batches;
        }
        benchmark::DoNotOptimize(qt.data());
    }
    state.counters["batches"] = batches;
    // Each batch overwrites the result arrays, so this is the first beat of the last batch that
    // was run.
    state.counters["last QT ms"] = qt[0];
}
BENCHMARK(QtBatchesOf80)->Unit(benchmark::kMillisecond);

void TwaOneCall(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Day& d = TheDay();
    // The beats of 180 s from the first hour's tenth minute, channel 0 from the first beat's R.
    const int64_t from = 600LL * d.rate, to = from + 180LL * d.rate;
    std::vector<int32_t> r;
    std::vector<int16_t> type, aux;
    for (const SBeatDetItem& b : d.beats)
        if (b.rPosition >= from && b.rPosition < to && r.size() < kTwaMaxBeats) {
            r.push_back(b.rPosition);
            type.push_back(static_cast<int16_t>(b.beatClass));
            aux.push_back(0);
        }
    // This also protects the r.front() calls below, which need at least one beat.
    if (r.size() < 2) {
        state.SkipWithError("no beats in the stretch");
        return;
    }
    // The lead starts at the first beat's R, as TwaInput requires, while the R positions keep the
    // recording's numbering. At 360 Hz it has at most 64,800 samples, well under kTwaMaxSamples.
    std::vector<int16_t> lead(static_cast<size_t>(to - r.front()));
    for (size_t i = 0; i < lead.size(); ++i)
        lead[i] = d.samples[(r.front() + i) * d.channels];
    // The input record holds only pointers, so these vectors must stay alive and unchanged in size
    // during the loop.
    const TwaInput in = twatest::InputOver(d.rate, lead, type, aux, r);
    twatest::TwaResult res(0);
    out_twa_res& out = res.out;
    for (auto _ : state) {
        TWAProcInterface(&in, &out);
        benchmark::DoNotOptimize(out.AltMax);
    }
    state.counters["beats"] = static_cast<double>(r.size());
    // The status shows whether the time belongs to a complete analysis: 0 is kTwaValid, other
    // values are the refusals and failures of ETwaStatus.
    state.counters["status"] = out.Status;
    state.counters["pairs"] = out.Pairs;
}
BENCHMARK(TwaOneCall)->Unit(benchmark::kMillisecond);

void ChooseLeadDay(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Day& d = TheDay();
    // The parameter record keeps only the pointer from c_str(), so this string must live as long
    // as the calls.
    const std::string path = d.path.string();
    CHOOSELEAD_PARAM p;
    p.rawFilePath = path.c_str();
    p.sampleRate = d.rate;
    p.channels = d.channels;
    int32_t out[2] = {};
    for (auto _ : state)
        benchmark::DoNotOptimize(ChooseLeadPravk(&p, out));
    state.counters["first"] = out[0];
    state.counters["second"] = out[1];
}
BENCHMARK(ChooseLeadDay)->Unit(benchmark::kMillisecond);

}  // namespace
