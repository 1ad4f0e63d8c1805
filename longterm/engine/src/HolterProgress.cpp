// Progress reports of the analysis and statistics steps.
#include <HolterEngine/HolterProgress.h>

#include <cstdio>

void CHolterStepProgress::Report(int state, int percent)
{
    if (m_pfnProgress == nullptr)
        return;
    // The record points at this call's own parameters, so a callback must not keep it after
    // returning.
    SHolterProgress record{m_pProgressContext, &state, &percent};
    m_pfnProgress(&record);
}

void CHolterStepProgress::ReportProgress(int percent)
{
    if (!m_finishedReported)
        Report(kHolterStepRunning, percent);
}

void CHolterStepProgress::ReportFinished()
{
    if (m_finishedReported)
        return;
    // Set before the callback runs, so a nested call cannot report the finish twice and later
    // progress is ignored.
    m_finishedReported = true;
    Report(kHolterStepFinished, 100);
}

void CHolterStepProgress::NoteFailure(const char* what)
{
    std::fprintf(stderr, "HolterEngine: an analysis step failed: %s\n", what);
}
