// The full analysis run of the older data controller: one pool job that detects and classifies
// the beats, runs the pacing, event, QT, turbulence and ST analyses, builds the heart-rate
// tables and the overview in a fixed order, and then writes the result file.
//
// The algorithm library exports no block classifier, so whenever that entry is missing the beats
// are detected and classified in one pass by the combined detector (QrsAndTemplateAnalyseV2)
// instead of the streaming detection followed by ClassTemplate; the template indexes are then
// built from the detector's classes as after ClassTemplate.
#include "FileCtrlExState.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>

namespace {

// Pacing analysis runs when it is on in the settings and for the open case.
bool AnalysisAllPacingOn()
{
    SCfgPace pace;
    CEnvSingleton::Instance()->GetCfgPace(pace);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    return pace.OpenQbAlys != 0 && open != nullptr && open->GetPaceSwitch() != 0;
}

}  // namespace

void CFileCtrlEx::BeginAnalysisData()
{
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnsThreadProc, this) != 0)
        d->ReportPercent(11, -1);  // the pool does not run: the job's end is reported all the same
}

long CFileCtrlEx::AnsThreadProc(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    if (self == nullptr)
        return 0;
    if (self->AnalysisAll() != kAnalysisDone) {
        self->d->ReportPercent(11, -1);  // nothing is written: an earlier result file stays
        return 0;
    }
    // The result files (kind 5 while they are written); files that cannot be written whole end
    // the job as a failure, as the write job does, not as a saved analysis.
    self->d->ReportPercent(11, self->d->SaveResults() ? 100 : -1);
    return 0;
}

int CFileCtrlEx::AnalysisAll()
{
    // The whole run holds the recording: readers of the wave wait until it ends (the steps take
    // the lock again on this thread).
    CAutoLock recording(d->m_csWaveFile);

    // 1 and 2: detection and classification.
    if (d->m_alg.beatClassify != nullptr) {
        if (AnalysisQRS() == 0)
            return kAnalysisNoBeats;
        ClassTemplate();
    } else if (QrsAndTemplateAnalyseV2(false) == 0) {
        return kAnalysisNoBeats;
    }

    // 3: pacing. The pulses are read for this case here: the combined detector does not read
    // them, and the events of an earlier run never survive a run without pacing.
    if (AnalysisAllPacingOn()) {
        ReadPacePos();
        AnalysisPace();
    } else {
        CAutoLock lock(d->m_csPaceEvent);
        d->m_mapPaceEvent.clear();
    }

    // 4: the template indexes from the beats' classes.
    ClassTemplateRst();

    // 5: the user's saved segments and added and deleted events belong to the previous run.
    {
        CAutoLock lock(d->m_csSegment);
        d->m_mapSegment.clear();
    }
    {
        CAutoLock lock(d->m_csEventResult);
        d->m_mapDelEventResult.clear();
        d->m_mapAddEventResult.clear();
    }
    d->ReportPercent(0, 100);

    // 6: events (the arrhythmia events, then the patient's button marks) and QT.
    AnalysisEvent();
    AnalysisUserEvent();
    AnalysisQT();

    // 7: heart-rate turbulence only in the review software.
    if (CEnvSingleton::Instance()->GetSoftwareType() == SOFTWARE_REVIEW)
        AnalysisHRT();
    else
        d->m_mapHRTResult.clear();

    // 8: ST, the heart-rate tables and the overview.
    AnalysisST();
    ClassEventRst(false);
    CalcHR();
    CalcHourHR();
    // The overview anew: every field but the last to 0, then both halves fill it.
    d->ClearOverview();
    CalHRVOverview();
    CalOtherOverview();
    return kAnalysisDone;
}
