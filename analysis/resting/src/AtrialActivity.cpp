// Atrial activity, the beat sequence and the per-beat parameters.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void BuildBeatSequence()
{
    StageMissing("BuildBeatSequence");
}

void AnalyseAtrialActivity(int mode)
{
    StageMissing("AnalyseAtrialActivity");
}

void FillEveryBeatPar()
{
    StageMissing("FillEveryBeatPar");
}

void FinishAtrialAnalysis()
{
    StageMissing("FinishAtrialAnalysis");
}

}  // namespace ecginterp
