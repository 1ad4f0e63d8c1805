// The recording reader over a whole day: the 24-hour recording of MIT-BIH 100 and 208 (stored
// form, 3 channels at 128 Hz) with its reference beats in the beat container, read as 10-second
// display windows of 1000 points, all three leads, low-pass on.
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include "LongTermRecording.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct Day {
    holtertest::LongTermRecording rec;
    CHolterMapData<tagDecResult> beats;
    bool ok = false;
};

// Makes the recording and its beats once per process. The static object also keeps the beat
// container alive while the reader holds a pointer to it.
Day& StoredDay()
{
    static Day day = [] {
        Day d;
        const auto path = std::filesystem::temp_directory_path() / ("holterreaderbench-" + std::to_string(::getpid()) + ".dat");
        std::vector<holtertest::JoinedPiece> pieces;
        d.ok = holtertest::MakeStoredDay(path, &d.rec, &pieces);
        for (int64_t r : d.rec.referenceBeats) {
            tagDecResult beat;
            // The narrowing holds for a day: 24 hours at 128 Hz are 11,059,200 frames.
            beat.R = static_cast<int32_t>(r);
            d.beats.AddKey(beat.R, beat);
        }
        return d;
    }();
    return day;
}

void BM_DayAsDisplayWindows(benchmark::State& state)
{
    Day& day = StoredDay();
    if (!day.ok) {
        state.SkipWithError("the 24-hour recording could not be made");
        return;
    }
    SRecordInfo record;
    record.LeadType = 3;
    record.SampleRate = day.rec.rate;
    record.ADGain = day.rec.adGain;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    SFilterCfg filter;
    filter.LowPassFilter = 1;
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
    CHolterRecordingBase file(day.rec.path.string(), true);
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    reader.SetFileInterface(&file);
    reader.SetWaveInfo(wave);
    reader.SetQRSResultPtr(&day.beats);
    // At 128 Hz a window is 1280 frames, so 1000 points need real decimation, and a day makes 8640
    // windows.
    const int window = 10 * day.rec.rate;
    const double length = static_cast<double>(file.GetLength());
    // The reader indexes this by lead and skips leads outside it, so it needs one wave for each of
    // the three.
    std::vector<SWaveData> out(3);
    int64_t windows = 0;
    for (auto _ : state) {
        for (int64_t first = 0; first < day.rec.frames; first += window, ++windows) {
            int start = 0;
            // The position is a fraction of the file length, and a frame takes 6 bytes. The added
            // 3 aims at the middle of the frame, so a rounding error in the division cannot slip
            // into the frame before: frame 1280 gives byte 7683, or 1280.5 frames, rounded down to
            // 1280.
            reader.ReadMultiWaveData(start, out, {WAVE_I, WAVE_II, WAVE_III},
                                     (static_cast<double>(first) * 6 + 3) / length, window, 1000);
            benchmark::DoNotOptimize(out[0].data());
        }
    }
    state.counters["windows"] = static_cast<double>(windows);
    // The reader outlives this function while the file object does not, so the pointer is taken
    // back first.
    reader.SetFileInterface(nullptr);
    std::filesystem::remove(day.rec.path);
}
// A fixed count keeps the library from calling the function repeatedly to find one. That matters
// because the function deletes the recording at its end, and StoredDay does not make it a second
// time.
BENCHMARK(BM_DayAsDisplayWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
