// Morphology criteria driver: the criteria block (presence array with its markers) and the lead
// masks of the morphology statements.
// The criteria themselves are not built yet: they report themselves missing, so the driver stops
// the analysis and the record gets "cannot be analysed".
#include <cstring>

#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void ResetCriteria()
{
    RestState& s = State();
    std::memset(s.morphologyCodes, 0, sizeof s.morphologyCodes);
    std::memset(s.morphologyLeadMasks, 0, sizeof s.morphologyLeadMasks);
    // Markers 400 and 401 follow the rhythm analysis' fibrillation and flutter indicators, which
    // the reset has just cleared.
}

void RunMorphologyCriteria(int mode)
{
    StageMissing("RunMorphologyCriteria");
}

int InitialSlurTest(int lead)
{
    StageMissing("InitialSlurTest");
    return 0;
}

}  // namespace ecginterp
