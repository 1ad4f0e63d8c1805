// Pacing type from the pacemaker pulses and the QRS positions.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

int ClassifyPacing()
{
    StageMissing("ClassifyPacing");
    return 0;
}

}  // namespace ecginterp
