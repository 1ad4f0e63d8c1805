// The deceleration- and acceleration-capacity runner: builds the RR series of every beat in
// milliseconds, keeps the intervals between two normal beats, and asks the algorithm library's
// dc and ac for eight half windows (5, 10, ..., 40 intervals). Each result, with the anchors the
// function used, goes into the DC and AC result maps of the result store, keyed by half window.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterDataManager.h>

#include <VelmoraZip/Capacity.h>

#include <cstdint>
#include <vector>

class HOLTERENGINE_EXPORT CHolterDCAnalyse : public CHolterAnalyseInterface {
public:
    // Binds dc and ac from the algorithm library (null when it or the entry is missing).
    CHolterDCAnalyse();
    ~CHolterDCAnalyse() override;

    // Reads the case's rate, binds the beat map and the result maps, and builds the RR series:
    // per beat, its RR in samples / rate x 1000, truncated to whole milliseconds.
    void InitParam() override;
    // As InitParam over the beats and result maps of a module that keeps its own (the older
    // review module's data controller, in the engine's records); the rate is the open case's.
    void InitParam(CHolterMapData<tagDecResult>* beats, HolterDCACMap* dcResults, HolterDCACMap* acResults);
    // Fills the DC and AC maps anew: eight records keyed 5, 10, ..., 40, zero records where the
    // library lacks the function. Always 0.
    long Analyse() override;

    // Packs into nn the RR of every beat whose own class and whose predecessor's class are
    // normal, in R order; count is their number. False (count untouched) when beats is null.
    static bool DCGetRightRR(CHolterMapData<tagDecResult>* beats, const std::vector<int16_t>& rr,
                             std::vector<int16_t>& nn, int& count);
    // Per anchor i of result, copies the 2a + 1 values of series around the anchor into
    // rows[i]; zero values leave the row entry as it was; values outside the series are skipped.
    // rows must hold one row of 2a + 1 entries per anchor.
    static void GetCurrAnchorPointsWave(int32_t** rows, int a, int length, const SDCACResult& result,
                                        const int16_t* series);

    const std::vector<int16_t>& GetRRSeries() const { return m_rr; }
    const std::vector<int16_t>& GetNNSeries() const { return m_nn; }
    int GetNNCount() const { return m_nNNCount; }

private:
    using CapacityFn = DcAcResult* (*)(DcAcResult*, int32_t, const int16_t*, int32_t, int32_t*);

    std::vector<int16_t> m_rr;   // RR of every beat, ms
    std::vector<int16_t> m_nn;   // intervals between two normal beats, packed from the start
    int m_nNNCount = 0;
    CapacityFn m_pfnDC = nullptr;
    CapacityFn m_pfnAC = nullptr;
    HolterDCACMap* m_pDCRst = nullptr;
    HolterDCACMap* m_pACRst = nullptr;
};
