// The statistics step base.
#include <HolterEngine/HolterStatisticsInterface.h>

#include "StepJob.h"

// Runs a statistics step as a job: the progress callback posts it with ThreadExectuteAnalyse as
// entry, which calls InitParam, empty by default, and then ExecuteStatistics.
void CHolterStatisticsInterface::InitParam() {}

long CHolterStatisticsInterface::ExecuteCallBackProgress(void* job)
{
    return holter_engine::PostStepJob<CHolterStatisticsInterface>(job, &ThreadExectuteAnalyse);
}

long CHolterStatisticsInterface::ThreadExectuteAnalyse(void* job)
{
    return holter_engine::RunStepJob<CHolterStatisticsInterface>(job, [](CHolterStatisticsInterface& step) {
        step.InitParam();
        step.ExecuteStatistics();
    });
}
