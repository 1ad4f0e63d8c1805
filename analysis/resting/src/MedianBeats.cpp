// Dominant beats, beat alignment and the per-lead median beats.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

int FormMedianBeats()
{
    StageMissing("FormMedianBeats");
    return 0;
}

}  // namespace ecginterp
