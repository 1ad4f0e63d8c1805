// How an analysis or statistics step is started on the long-term thread pool and how it
// reports progress. A host fills a job record {step, progress context}, hands it to the step's
// ExecuteCallBackProgress and waits for the step's final progress report; every run ends with
// exactly one report {context, state 1, 100 %}, whatever happened in it.
#pragma once

#include <HolterEngine/HolterEngineExport.h>

#include <cstdint>
#include <exception>

class CHolterUpdateInterface;
namespace holter_engine {
struct StepJobAccess;
}

// The progress callback: receives a pointer to an SHolterProgress; its result is ignored.
using HolterProgressFn = long (*)(void*);

// The job record: the step (a runner or a statistics step) and the progress context, a value
// of the host's choosing that comes back as the first word of every progress record. The host
// keeps it and the step alive until the final progress report.
struct SHolterJob {
    CHolterUpdateInterface* Step = nullptr;
    void* Context = nullptr;
};

// The progress record. It lives in the step's frame: valid only during the callback.
struct SHolterProgress {
    void* Context;
    int* State;    // kHolterStepRunning or kHolterStepFinished
    int* Percent;  // 0..100
};

inline constexpr int kHolterStepRunning = 0;
inline constexpr int kHolterStepFinished = 1;

// The progress part shared by the runner and the statistics bases.
class HOLTERENGINE_EXPORT CHolterStepProgress {
public:
    void SetProgressFnCallBack(HolterProgressFn callback) { m_pfnProgress = callback; }

protected:
    // Reports state 0 at the percentage; ignored after the run's final report.
    void ReportProgress(int percent);
    // Reports state 1 at 100 %; only the first call of a run reports.
    void ReportFinished();

    // Runs body as one run: exceptions end the run, and the final report follows once.
    template <typename Body>
    void RunReported(Body&& body)
    {
        m_finishedReported = false;
        try {
            body();
        } catch (const std::exception& failure) {
            NoteFailure(failure.what());  // the step produces nothing more
        } catch (...) {
            NoteFailure("unknown exception");
        }
        ReportFinished();
    }

    void* m_pProgressContext = nullptr;
    HolterProgressFn m_pfnProgress = nullptr;

private:
    friend struct holter_engine::StepJobAccess;
    void Report(int state, int percent);
    // Writes the failure of a run to the error output.
    static void NoteFailure(const char* what);
    bool m_finishedReported = false;
};
