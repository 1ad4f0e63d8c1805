// Minnesota code classification.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void EvaluateMinnesotaCodes()
{
    StageMissing("EvaluateMinnesotaCodes");
}

}  // namespace ecginterp
