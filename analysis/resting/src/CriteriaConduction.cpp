// Conduction, axis, hypertrophy and atrial criteria of the final statement stage.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void EvaluateLowVoltage()
{
    StageMissing("EvaluateLowVoltage");
}

void EvaluateAxis()
{
    StageMissing("EvaluateAxis");
}

void EvaluateLeftAtrium()
{
    StageMissing("EvaluateLeftAtrium");
}

void EvaluateRightAtrium()
{
    StageMissing("EvaluateRightAtrium");
}

void EvaluatePulmonaryPattern()
{
    StageMissing("EvaluatePulmonaryPattern");
}

void EvaluateConductionBlocks()
{
    StageMissing("EvaluateConductionBlocks");
}

void EvaluateRightHypertrophy()
{
    StageMissing("EvaluateRightHypertrophy");
}

void EvaluateLeftHypertrophy()
{
    StageMissing("EvaluateLeftHypertrophy");
}

void EvaluateBiventricular()
{
    StageMissing("EvaluateBiventricular");
}

}  // namespace ecginterp
