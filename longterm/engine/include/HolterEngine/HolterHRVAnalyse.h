// The long-term HRV runner: cuts the normal-to-normal (NN) intervals of the whole recording into
// 5-minute segments, keeps the segments with at least 125 intervals and asks the algorithm
// library's HCCHRVAnalyse for the long-term time-domain values three times: over all kept
// segments, over the day segments and over the night segments. Each period's record goes into its
// long-term HRV vector of the result store.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>

#include <HolterBase/VelmoraDateTime.h>
#include <VelmoraZip/Hrv.h>

#include <functional>
#include <vector>

class HOLTERENGINE_EXPORT CHolterHRVAnalyse : public CHolterAnalyseInterface {
public:
    static constexpr int kSegmentSeconds = 300;
    static constexpr int kMinSegmentIntervals = 125;

    // The NN series of one period as HCCHRVAnalyse takes it: the kept segments' intervals one
    // after the other and the interval count of each segment.
    struct SPeriod {
        std::vector<int> Intervals;
        std::vector<int> Counts;
    };

    // Binds HCCHRVAnalyse (null when the library or the entry is missing).
    CHolterHRVAnalyse();
    ~CHolterHRVAnalyse() override;

    // Reads the case's rate and begin time and the day window, binds the beat map and the three
    // long-term vectors.
    void InitParam() override;
    // Runs HRVLongTimeAnalyse. Always 0.
    long Analyse() override;

    void HRVLongTimeAnalyse();
    // Clears results; adds the record of HCCHRVAnalyse over the period when there is something to
    // analyse and the function answers 1.
    void HRVAllTimeAnalyse(std::vector<int>& intervals, const std::vector<int>& counts,
                           CHolterVectorData<HCCHRV_Out_Parameter>* results);
    // Whether a sample lies in the day window, by the case's begin time and the runner's rate.
    bool IsDay(int sample) const;

    // The three periods of the last run (whole, day, night) as they were handed over.
    const SPeriod& GetWhole() const { return m_whole; }
    const SPeriod& GetDay() const { return m_day; }
    const SPeriod& GetNight() const { return m_night; }

private:
    using LongHrvFn = holter_alg::HCCHRVAnalyseFn;

    void Progress(int state, int percent);

    LongHrvFn m_pfnHRV = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pAllRst = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pDayRst = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pNightRst = nullptr;
    CVelmoraDateTime m_begin;
    int m_nDayBegin = 28800000;
    int m_nDayEnd = 79200000;
    int m_nLastPercent = -1;
    SPeriod m_whole, m_day, m_night;
};

namespace holter_engine {

// The long-term windowing that both long-term builds run, each with its own least interval count:
// 5-minute windows (rate x 300 samples), a window closing at the first beat whose predecessor
// lies a whole window or more past the window's start. An NN interval is the RR interval of a
// normal beat after a normal beat. A closed window with at least `minIntervals` of them goes into
// the whole period and, by the time of its start (`isDay`), into the day or the night period; the
// window open at the end is dropped. `progress` (when set) gets the beats walked and their number
// after each beat.
struct HrvLongSetup {
    int sampleRate = 256;
    int minIntervals = CHolterHRVAnalyse::kMinSegmentIntervals;
    std::function<bool(int sample)> isDay;
    std::function<void(int done, int total)> progress;
};
struct HrvLongPeriods {
    CHolterHRVAnalyse::SPeriod whole, day, night;
};
HOLTERENGINE_EXPORT HrvLongPeriods HrvLongWindows(const HrvLongSetup& setup, const std::vector<HrvWindowBeat>& beats);
// HCCHRVAnalyse over one period: true, with `out` as the function wrote it, when the period has
// intervals, the function is bound and it answers that the values were computed.
HOLTERENGINE_EXPORT bool HrvLongEvaluate(holter_alg::HCCHRVAnalyseFn analyse, std::vector<int>& intervals,
                                         const std::vector<int>& counts, HCCHRV_Out_Parameter& out);

}  // namespace holter_engine
