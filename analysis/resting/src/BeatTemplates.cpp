// Beat templates and beat typing on the analysis leads II, V2 and V6.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void LabelBeats()
{
    StageMissing("LabelBeats");
}

void DominantTemplates()
{
    StageMissing("DominantTemplates");
}

void ReviseBeatLabels()
{
    StageMissing("ReviseBeatLabels");
}

}  // namespace ecginterp
