// The base of the long-term statistics steps (QRS and heart-rate, ST, template, event and HRV
// statistics). A step reads what the runners left in the result store and writes derived
// tables; the base fixes how it is started on the thread pool and how it reports progress.
#pragma once

#include <HolterEngine/HolterEngineExport.h>
#include <HolterEngine/HolterProgress.h>
#include <HolterContainers.h>

class HOLTERENGINE_EXPORT CHolterStatisticsInterface : public CHolterUpdateInterface, public CHolterStepProgress {
public:
    CHolterStatisticsInterface() = default;
    CHolterStatisticsInterface(const CHolterStatisticsInterface&) = default;
    CHolterStatisticsInterface& operator=(const CHolterStatisticsInterface&) = default;
    ~CHolterStatisticsInterface() override = default;

    // Recomputes after a container announced a change.
    void Update(CHolterDataSubjectInterface* subject) override = 0;
    // Fetches the case parameters and result containers; does nothing here.
    virtual void InitParam();
    // Computes, reports progress and ends with the final report.
    virtual void ExecuteStatistics() = 0;

    // Posts ThreadExectuteAnalyse with the job record (SHolterJob*) to the long-term thread
    // pool; returns 0. When the pool takes no job the final progress report is given at once.
    static long ExecuteCallBackProgress(void* job);
    // On a pool thread: stores the job's context, runs InitParam, then ExecuteStatistics, and
    // ends with the final progress report; returns 0. A record whose step is not a statistics
    // step is ignored.
    static long ThreadExectuteAnalyse(void* job);
};
