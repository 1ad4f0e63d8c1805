// Running a step (runner or statistics) as a job of the long-term thread pool.
#pragma once

#include <HolterEngine/HolterProgress.h>
#include <HolterBase/ThreadManager.h>
#include <HolterContainers.h>

namespace holter_engine {

struct StepJobAccess {
    static void SetContext(CHolterStepProgress& step, void* context) { step.m_pProgressContext = context; }
    static void Finish(CHolterStepProgress& step) { step.ReportFinished(); }
    template <typename Body>
    static void Run(CHolterStepProgress& step, Body&& body) { step.RunReported(body); }
};

// The step of a job record when it is of the kind Step, else null.
template <typename Step>
Step* StepOfJob(void* job)
{
    auto* record = static_cast<SHolterJob*>(job);
    return record != nullptr ? dynamic_cast<Step*>(record->Step) : nullptr;
}

// Posts the job to the pool; when the pool takes none, the step's run ends at once with its
// final report.
template <typename Step>
long PostStepJob(void* job, ThreadPoolJob run)
{
    CThreadManager* pool = CThreadManager::GetInstance();
    if (pool != nullptr && pool->PostThreadPool(run, job) == 0)
        return 0;
    if (Step* step = StepOfJob<Step>(job)) {
        StepJobAccess::SetContext(*step, static_cast<SHolterJob*>(job)->Context);
        StepJobAccess::Run(*step, [] {});
    }
    return 0;
}

// Runs the job's step: the context first, then the body, then the final report.
template <typename Step, typename Body>
long RunStepJob(void* job, Body body)
{
    Step* step = StepOfJob<Step>(job);
    if (step == nullptr)
        return 0;
    StepJobAccess::SetContext(*step, static_cast<SHolterJob*>(job)->Context);
    StepJobAccess::Run(*step, [&] { body(*step); });
    return 0;
}

}  // namespace holter_engine
