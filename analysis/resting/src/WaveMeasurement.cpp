// QRS wave labelling and the per-lead P and T measurement.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void LabelQrsWaves()
{
    StageMissing("LabelQrsWaves");
}

void MeasureLeadP()
{
    StageMissing("MeasureLeadP");
}

void MeasureLeadT()
{
    StageMissing("MeasureLeadT");
}

void ClampLeadFiducials()
{
    StageMissing("ClampLeadFiducials");
}

}  // namespace ecginterp
