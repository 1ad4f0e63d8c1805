// The short-term HRV runner: fills the HRV data manager with the interval and difference
// histograms and the Lorenz series of the whole recording, the day, the night and the first
// 5-minute window; cuts the recording into 5-minute pieces and has the algorithm library's
// HHRVAnalyse compute each piece's short-term parameters into the result store; and averages the
// valid pieces into the manager's day, night and total records. The HRV pages call the window
// and plot operations again on their own.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include <HolterBase/VelmoraDateTime.h>
#include <VelmoraZip/Hrv.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace holter_engine {

// The 5-minute windowing of the short-term HRV that both long-term builds run. A window is
// rate x 300 samples; it closes at the first beat whose predecessor lies a whole window or more
// past the window's start. A closed window with at least 256 NN intervals (both beats normal,
// 200 ms < NN < 2000 ms) is evaluated by HHRVAnalyse, else it is a zero record; a gap of k more
// whole windows adds k zero records. The window open at the end is not evaluated.
struct HrvWindowBeat {
    int32_t R;      // samples
    int32_t RRms;   // the RR interval ending at this beat, ms
    bool normal;    // a normal beat
};
struct HrvWindowSetup {
    holter_alg::HHRVAnalyseFn analyse = nullptr;  // null: every window is a zero record
    int sampleRate = 256;
    int detrend = 0;
    int resampleRate = 4;
    int arOrder = 16;
    float vlf = 0.04f;
    float lf = 0.15f;
    float hf = 0.4f;
};
struct HrvWindowSink {
    std::function<void(const HHRV_Out_Parameter&)> append;  // each window's record, in order
    std::function<void(int window)> evaluated;              // the index of an evaluated window
    std::function<void(int done, int total)> progress;      // after each beat
};
HOLTERENGINE_EXPORT void HrvShortWindows(const HrvWindowSetup& setup, const std::vector<HrvWindowBeat>& beats,
                                         const HrvWindowSink& sink);

// The histograms and Lorenz series of the whole recording, the day and the night, then those of
// the window [from, to] (samples), into the manager.
HOLTERENGINE_EXPORT void HrvFillSeries(CHolterHRVDataManager& data, const HrvBeatProvider& provider, int from, int to);
// The mean day, night and total records over the evaluated windows of `windows`: a recording
// that begins at beginMs of its day, with the day from dayBegin to dayEnd (ms of the day).
HOLTERENGINE_EXPORT void HrvMeans(CHolterHRVDataManager& data, const std::vector<HHRV_Out_Parameter>& windows,
                                  const std::function<bool(int window)>& evaluated, int64_t beginMs, int64_t dayBegin,
                                  int64_t dayEnd);

}  // namespace holter_engine

class HOLTERENGINE_EXPORT CHolterHRVShortAnalyse : public CHolterAnalyseInterface {
public:
    static constexpr int kPieceSeconds = 300;
    static constexpr int kMinPieceIntervals = 256;
    static constexpr int kShortestNN = 200;   // ms, left out
    static constexpr int kLongestNN = 2000;   // ms, left out

    // Binds HHRVAnalyse (null when the library or the entry is missing).
    CHolterHRVShortAnalyse();
    ~CHolterHRVShortAnalyse() override;

    // Reads the case's rate and begin time and the HRV settings; binds the beat map, the
    // short-term results and their valid set.
    void InitParam() override;
    // kResultsUnbound when InitParam has not bound the results; else the whole run and 0.
    static constexpr long kResultsUnbound = -1;
    long Analyse() override;

    void HRVShortTimeAnalyse();
    void CalcNNPeriod();
    void CalcNNPeriod(int from, int to);
    void CalcLorenzRR();
    void CalcLorenzRR(int from, int to);
    void CalcLorenzRRForPlot();
    void CalcMean();
    bool IsDay(int sample) const;
    // Makes the HRV data manager if needed and refreshes its links to the result store.
    void InitDataStructure();

    // Histogram keys: an interval of t ms and a successive difference of dt ms.
    static int IntervalKey(int ms) { return ms * 128 / 1000; }
    static int DifferenceKey(int ms) { return ms * 128 / 1000 + 128; }

private:
    using ShortHrvFn = holter_alg::HHRVAnalyseFn;
    using Beat = holter_engine::HrvBeat;

    // The beat map in R order, each RR in ms.
    std::vector<Beat> ReadBeats() const;
    // The beat store and the case's day rule as the manager's steps take them.
    holter_engine::HrvBeatProvider Provider() const;
    void Progress(int percent);

    ShortHrvFn m_pfnHRV = nullptr;
    int m_nDetrend = 0;
    int m_nResampleRate = 4;
    int m_nAROrder = 16;
    float m_fVLF = 0.04f;
    float m_fLF = 0.15f;
    float m_fHF = 0.4f;
    int m_nDayBegin = 28800000;
    int m_nDayEnd = 79200000;
    CVelmoraDateTime m_begin;
    CHolterVectorData<HHRV_Out_Parameter>* m_pHRVRst = nullptr;
    CHolterSetData<int>* m_pValidRst = nullptr;
    CHolterHRVDataManager* m_pData = nullptr;
};
