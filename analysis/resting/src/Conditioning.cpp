// Signal conditioning: baseline removal, rebuilt limb leads, low-pass filter, noise levels and
// the quiet leads, the ventricular fibrillation test and the QRS detection signal.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void ConditionLeads()
{
    StageMissing("ConditionLeads");
}

void LowPassLeads()
{
    StageMissing("LowPassLeads");
}

void ChooseQuietLeads()
{
    StageMissing("ChooseQuietLeads");
}

int FibrillationFound()
{
    StageMissing("FibrillationFound");
    return 0;
}

void BuildDetectionSignal()
{
    StageMissing("BuildDetectionSignal");
}

}  // namespace ecginterp
