// Small fixtures of the older controller's tests: the wave's rate, beats set into the beat map,
// event records, a case folder with a side file, the open case's days, and a pool job waited for.
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace classictest {

inline CFileCtrlEx* Controller()
{
    return CFileCtrlEx::GetInstance();
}

inline void UseEventRate(int rate)
{
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    Controller()->SetWaveInfo(wave);
}

struct EventBeat {
    int r;
    int rr;
    int type;
};

inline void SetEventBeats(const std::vector<EventBeat>& beats)
{
    CAutoLock lock(Controller()->GetDecResultLock());
    classic::BeatMap& map = Controller()->GetMapDecResult();
    map.clear();
    for (const EventBeat& beat : beats)
        map[beat.r] = classic::tagDecResult{beat.r, beat.rr, beat.type, 0, 0, 0};
}

// Beats from `first` on with the given RR intervals (the first interval is the first beat's own).
inline void SetEventBeatsByRR(int first, const std::vector<int>& intervals)
{
    std::vector<EventBeat> beats;
    int r = first;
    for (size_t i = 0; i < intervals.size(); ++i) {
        if (i > 0) r += intervals[i];
        beats.push_back({r, intervals[i], classic::TEMPLATE_N});
    }
    SetEventBeats(beats);
}

inline classic::SEvent MakeEvent(int type, int begin, int end, int heartRate = 0)
{
    classic::SEvent event;
    event.Type = type;
    event.Begin = begin;
    event.End = end;
    event.nHeartRate = heartRate;
    return event;
}

// A case folder <folder>/CASE holding CASE<extension> of the given 32-bit little-endian words
// (cut to `bytes`), and the recording rec.dat (64 zero bytes) in a day folder for a case of
// several days; the recording's path.
inline std::filesystem::path WriteCaseSideFile(const std::filesystem::path& folder, int days,
                                               const std::string& extension, const std::vector<int32_t>& words,
                                               size_t bytes = SIZE_MAX)
{
    const std::filesystem::path caseFolder = folder / "CASE";
    const std::filesystem::path dataFolder = days > 1 ? caseFolder / "day1" : caseFolder;
    std::filesystem::create_directories(dataFolder);
    std::string raw;
    for (int32_t word : words)
        for (int b = 0; b < 4; ++b)
            raw += static_cast<char>((static_cast<uint32_t>(word) >> (8 * b)) & 0xFF);
    raw.resize(std::min(raw.size(), bytes));
    std::ofstream(caseFolder / ("CASE" + extension), std::ios::binary) << raw;
    std::ofstream(dataFolder / "rec.dat", std::ios::binary) << std::string(64, '\0');
    return dataFolder / "rec.dat";
}

// The open case's day count and selected day, restored on leaving.
class OpenCaseDays {
public:
    OpenCaseDays(int days, int day)
    {
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        open->GetDiagnosisInfo(m_saved);
        SDiagnosisInfo info = m_saved;
        info.DayCount = days;
        open->SetDiagnosisInfo(info);
        open->SetCurrentAnalyDay(day);
    }
    ~OpenCaseDays() { CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(m_saved); }
    OpenCaseDays(const OpenCaseDays&) = delete;
    OpenCaseDays& operator=(const OpenCaseDays&) = delete;

private:
    SDiagnosisInfo m_saved;
};

// Starts a pool job with `begin` on a running pool of two threads and gathers the analysis
// callable's reports until one of `endKind` arrives (60 s at most); the reports.
inline std::vector<std::pair<int, int>> RunPoolJobUntil(int endKind, const std::function<void()>& begin)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::pair<int, int>> reports;
    controller->SetAnalysisPercentCallBack([&](int kind, int percent) {
        std::lock_guard<std::mutex> guard(lock);
        reports.emplace_back(kind, percent);
        ended.notify_all();
        return true;
    });
    CThreadManager* pool = CThreadManager::GetInstance();
    if (pool->RunThreadPool(2) > 0) {
        begin();
        std::unique_lock<std::mutex> guard(lock);
        ended.wait_for(guard, std::chrono::seconds(60),
                       [&] { return !reports.empty() && reports.back().first == endKind; });
    }
    pool->QuitThreadPool();
    controller->SetAnalysisPercentCallBack({});
    return reports;
}

}  // namespace classictest
