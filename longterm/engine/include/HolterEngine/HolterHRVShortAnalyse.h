// The short-term HRV runner: fills the HRV data manager with the interval and difference
// histograms and the Lorenz series of the whole recording, the day, the night and the first
// 5-minute window; cuts the recording into 5-minute pieces and has the algorithm library's
// HHRVAnalyse compute each piece's short-term parameters into the result store; and averages the
// valid pieces into the manager's day, night and total records. The HRV pages call the window
// and plot operations again on their own.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include <HolterBase/VelmoraDateTime.h>
#include <VelmoraZip/Hrv.h>

#include <vector>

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
    // -1 when InitParam has not bound the results; else the whole run and 0.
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
    using ShortHrvFn = int (*)(HHRV_Out_Parameter*, int, int, int, float, float, float, const int*, int, int);
    struct Beat {
        int32_t R;
        int32_t RRms;
        int32_t Type;
    };

    // The beat map in R order, each RR in ms.
    std::vector<Beat> ReadBeats() const;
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
