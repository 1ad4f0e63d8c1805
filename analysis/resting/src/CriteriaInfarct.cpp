// Infarct and repolarisation criteria of the final statement stage.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void EvaluateAdultInfarcts()
{
    StageMissing("EvaluateAdultInfarcts");
}

void EvaluatePaediatricInfarcts()
{
    StageMissing("EvaluatePaediatricInfarcts");
}

void EvaluateRepolarisationPatterns()
{
    StageMissing("EvaluateRepolarisationPatterns");
}

void ResetInfarctCriteria()
{
    // The lead flags and infarct indicators of these criteria will be cleared here.
}

}  // namespace ecginterp
