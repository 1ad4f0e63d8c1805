// The older build's HRV data manager: the engine's HRV data manager (its histograms, Lorenz
// series, mean records, short-term result getters and text tables) filled from the older data
// controller: the beats of the controller's beat map and its day rule, the 5-minute windows of
// CFileCtrlEx::AnalysisHRV. Its text tables read the controller's case as well: the beats' QTc
// from the controller's QT map by its day rule, the controller's overview record and its begin
// time. One per process; the long HRV analysis runs as a job on the long-term thread pool.
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/VelmoraDrawWaveExport.h>

#include <HolterEngine/HolterHRVDataManager.h>

#include <functional>
#include <mutex>
#include <set>
#include <vector>

class VELMORADRAWWAVE_EXPORT CHRVDataManager : public CHolterHRVDataManager {
public:
    using ProgressCallBack = std::function<bool(int kind, int percent)>;

    // Made on first use and kept until the process ends.
    static CHRVDataManager* GetInstance();

    CHRVDataManager(const CHRVDataManager&) = delete;
    CHRVDataManager& operator=(const CHRVDataManager&) = delete;

    // Keeps a copy of the progress callback (kind 0 with percents from 50 to 90 while the windows
    // are evaluated, (11, 100) at the end).
    void SetCallBackFun(ProgressCallBack callBack);
    // Reads the HRV settings into the input record of the windows and sets the data controller's
    // HRV progress relay to report through this manager's callback.
    void InitAnalysis();
    // When the open case (its id text and analysis time) is the one analysed last: finished, and
    // (11, 100) at once. Else posts the long HRV analysis on the thread pool; (11, -1) when the
    // pool does not run.
    void StartAnalysis();

    // The short-term records of the last run, one per 5-minute window, and the evaluated windows.
    const std::vector<HHRV_Out_Parameter>& GetPSDVal() const { return m_results; }
    const std::set<int>& GetValidValue() const { return m_evaluated; }

private:
    CHRVDataManager();
    static long AnalysisJob(void* manager);
    void Analyse();
    bool Report(int kind, int percent) const;

    mutable std::mutex m_callBackLock;
    ProgressCallBack m_callBack;
    classic::HHRV_IN_Parameter m_input;
    int m_dayBegin = 28800000;
    int m_dayEnd = 79200000;
    SDiagnosisInfo m_analysing;
    std::vector<HHRV_Out_Parameter> m_results;
    std::set<int> m_evaluated;
    CHolterVectorData<HHRV_Out_Parameter> m_resultSource;
};
