// Wavelet filter bank, per-lead wave delineation and the vote of the global fiducials.
// Not built yet: every entry reports itself missing, so the driver stops the analysis and the
// record gets "cannot be analysed" instead of results made up from nothing.
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

void WaveletTransform(const int16_t* x, int scales, int32_t* detail)
{
    StageMissing("WaveletTransform");
}

void DelineateLeadQrs(int lead)
{
    StageMissing("DelineateLeadQrs");
}

void DelineateLeadT(int lead)
{
    StageMissing("DelineateLeadT");
}

void DelineateLeadP(int lead)
{
    StageMissing("DelineateLeadP");
}

int VoteGlobalFiducial(int mode)
{
    StageMissing("VoteGlobalFiducial");
    return kNotMeasured;
}

}  // namespace ecginterp
