// Pacemaker pulse detection on the pacing channel or on the leads, and blanking of the pulses.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

int DetectPulsesOnChannel(const int32_t* channel, int mode)
{
    StageMissing("DetectPulsesOnChannel");
    return 0;
}

int DetectPulsesOnLeads(int mode)
{
    StageMissing("DetectPulsesOnLeads");
    return 0;
}

void BlankPulses()
{
    StageMissing("BlankPulses");
}

}  // namespace ecginterp
