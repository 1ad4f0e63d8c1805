// Rhythm, AV conduction and global criteria of the final statement stage.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void EvaluateDextrocardia()
{
    StageMissing("EvaluateDextrocardia");
}

void EvaluatePreexcitation()
{
    StageMissing("EvaluatePreexcitation");
}

void EvaluateAtrialFibrillationFlutter()
{
    StageMissing("EvaluateAtrialFibrillationFlutter");
}

void EvaluateAvBlock()
{
    StageMissing("EvaluateAvBlock");
}

void EvaluateRateRhythm()
{
    StageMissing("EvaluateRateRhythm");
}

void EvaluateMarkedIrregularity()
{
    StageMissing("EvaluateMarkedIrregularity");
}

void EvaluateEctopicBeats()
{
    StageMissing("EvaluateEctopicBeats");
}

void EvaluateSinusArrhythmia()
{
    StageMissing("EvaluateSinusArrhythmia");
}

void EvaluateUndeterminedRhythm()
{
    StageMissing("EvaluateUndeterminedRhythm");
}

void EvaluateShortPr()
{
    StageMissing("EvaluateShortPr");
}

void EvaluateQtAndQrsTAngle()
{
    StageMissing("EvaluateQtAndQrsTAngle");
}

}  // namespace ecginterp
