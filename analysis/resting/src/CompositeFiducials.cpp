// Fiducial search on the composite leads (P, QRS, T).
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

int FindCompositeFiducials(int mode)
{
    StageMissing("FindCompositeFiducials");
    return 0;
}

}  // namespace ecginterp
