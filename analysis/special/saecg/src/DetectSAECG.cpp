/*
 * Runs the two stages of the signal-averaged ECG and the segment spectra behind the public class.
 * Acceptance learns templates in the object's banks and writes flags into the caller's input;
 * detection takes its beats from those flags alone, so they must be set beforehand but may come
 * from another object. Detection averages the beats, delineates the unfiltered magnitude, filters
 * the averages and then measures them, each step reading what earlier ones left in the result
 * record. Input is checked before any output is written.
 */
#include <SaecgCalc/DetectSAECG.h>

#include "BeatAcceptance.h"
#include "DominantQrs.h"
#include "LatePotentials.h"
#include "SegmentSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

using namespace saecgcalc;

namespace {

constexpr int32_t kVersion = 0x1000001;
constexpr int kLeads = 3;

bool RateTaken(int32_t rate) { return rate >= 1 && rate <= kSaecgMaxRate; }

// Holds the checks both stages share. countsPerMillivolt is left to SAECG_Detect, because
// acceptance compares shapes and does not use the amplitude scale.
bool InputUsable(const SAECG_IN* in)
{
    return in != nullptr && in->samples != nullptr && in->rPositions != nullptr && in->acceptFlags != nullptr &&
           RateTaken(in->sampleRate);
}

// Number of beats from `first` to beatCount - 2 that are flagged and lie inside the leads.
int32_t CountAveraged(const SAECG_IN& in, int32_t first, const BeatGeometry& g)
{
    // The conditions must stay the same as in MixBeats, since this count decides beforehand
    // whether there is anything to average. If only the last beat is flagged, `first` is beatCount
    // - 1, the loop does not run and the result is 0.
    int32_t n = 0;
    for (int32_t j = first; j <= in.beatCount - 2; ++j)
        if (in.acceptFlags[j] == 1 && WindowInside(in, j, g)) ++n;
    return n;
}

// Averages beat `first` and then, once more with it, every flagged usable beat up to
// beatCount - 2 into out.averageBeat (exponential average, weight 1/8 for the new beat).
void MixBeats(SAECG_OUT& out, const SAECG_IN& in, int32_t first, const BeatGeometry& g)
{
    // Copying the first beat gives the average a full-size start; growing from zero, one beat
    // would contribute only an eighth of its amplitude.
    for (int lead = 0; lead < kLeads; ++lead) {
        const int32_t* beat = BeatWindow(in, lead, first, g);
        std::copy(beat, beat + g.windowLength, out.averageBeat[lead]);
    }
    out.averagedBeats = 0;
    for (int32_t j = first; j <= in.beatCount - 2; ++j) {
        if (in.acceptFlags[j] != 1 || !WindowInside(in, j, g)) continue;
        for (int lead = 0; lead < kLeads; ++lead) UpdateBeat(out.averageBeat[lead], BeatWindow(in, lead, j, g), g.windowLength);
        ++out.averagedBeats;
    }
}

// The unfiltered vector magnitude of the averages, truncated to 16 bits as the delineation takes it.
void UnfilteredMagnitude(const SAECG_OUT& out, int32_t windowLength, int32_t* v)
{
    std::fill(v, v + kSaecgCapacity, 0);
    for (int32_t s = 0; s < windowLength; ++s) {
        double sum = 0;
        for (int lead = 0; lead < kLeads; ++lead) {
            const double x = out.averageBeat[lead][s];
            sum += x * x;
        }
        // The root loses its fraction before it is narrowed: averages of 10, 10 and 10 give 17.32
        // and so 17.
        v[s] = static_cast<int16_t>(static_cast<int64_t>(std::sqrt(sum)));
    }
}

// Filtered leads, their absolute values and the filtered vector magnitude.
void FilterCurves(SAECG_OUT& out, int32_t windowLength, int32_t preR, int32_t highPassType)
{
    const HighPassSet& set = HighPassSetOf(highPassType);
    for (int lead = 0; lead < kLeads; ++lead) {
        // Relies on the filtered curves having consecutive indices in the order X, Y, Z;
        // MagnitudeCurves needs the same of the absolute ones.
        double* curve = out.curves[kCurveFilteredX + lead];
        std::copy(out.averageBeat[lead], out.averageBeat[lead] + windowLength, curve);
        BiFilter(curve, windowLength, preR, set);
    }
}

void MagnitudeCurves(SAECG_OUT& out, int32_t windowLength)
{
    for (int32_t s = 0; s < windowLength; ++s) {
        double sum = 0;
        for (int lead = 0; lead < kLeads; ++lead) {
            const double x = out.curves[kCurveFilteredX + lead][s];
            out.curves[kCurveAbsX + lead][s] = std::fabs(x);
            sum += x * x;
        }
        out.curves[kCurveVectorMagnitude][s] = std::sqrt(sum);
    }
}

}  // namespace

// Nothing here carries a result from one call to the next: acceptance recomputes the geometry and
// relearns the banks, and detection does not read the banks. The object is still written by both,
// so one object must not serve two threads at once.
struct CDetectSAECG::Impl {
    BeatGeometry geometry;         // of the last run (120 ms, 800 ms, 280 ms at 1000 Hz initially)
    TemplateBank banks[kLeads];    // X, Y, Z template classes
};

CDetectSAECG::CDetectSAECG() : d(std::make_unique<Impl>()) {}

// Copies the banks themselves, so the two objects stay independent. As no move operations are
// declared, moving copies too and `d` is not left null.
CDetectSAECG::CDetectSAECG(const CDetectSAECG& other) : d(std::make_unique<Impl>(*other.d)) {}

CDetectSAECG& CDetectSAECG::operator=(const CDetectSAECG& other)
{
    if (this != &other) *d = *other.d;
    return *this;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
CDetectSAECG::~CDetectSAECG() = default;

int32_t CDetectSAECG::GetVersion() const { return kVersion; }

int32_t CDetectSAECG::GetBeatAccFlag(SAECG_IN* in)
{
    if (!InputUsable(in)) return kSaecgRefused;
    d->geometry = GeometryAt(in->sampleRate);
    const int32_t first = FirstUsableBeat(*in, false, d->geometry);
    // A recording without a usable beat is not an error: the call succeeds and leaves the flags as
    // they were.
    if (first < 0) return kSaecgDone;
    ConfirmTemplet(*in, first, d->geometry, d->banks);
    FlagMatchingBeats(*in, first, d->geometry, d->banks);
    return kSaecgDone;
}

int32_t CDetectSAECG::SAECG_Detect(SAECG_OUT* out, SAECG_IN* in)
{
    if (out == nullptr || !InputUsable(in) || in->countsPerMillivolt <= 0) return kSaecgRefused;
    const BeatGeometry g = GeometryAt(in->sampleRate);
    // Only these two fields are stored; corrLength keeps the value of the last acceptance run, and
    // averaging does not need it.
    d->geometry.preR = g.preR;
    d->geometry.windowLength = g.windowLength;
    const int32_t first = FirstUsableBeat(*in, true, g);
    // Must come before the result is cleared, so that a failure leaves the caller's record as it
    // was.
    if (first < 0 || CountAveraged(*in, first, g) == 0) return kSaecgNoAcceptedBeat;

    *out = SAECG_OUT{};
    MixBeats(*out, *in, first, g);
    int32_t v[kSaecgCapacity];
    UnfilteredMagnitude(*out, g.windowLength, v);
    DomQRSWdetect(&out->domQrs, v, in->sampleRate);
    FilterCurves(*out, g.windowLength, g.preR, in->highPassType);
    const MeasureContext c{*out, in->sampleRate, in->countsPerMillivolt, g.preR, g.windowLength};
    // Runs before MagnitudeCurves, at a point where the absolute and magnitude curves are still
    // zero from the clearing above.
    out->noiseLevel = GetNosieLevel(c);
    MagnitudeCurves(*out, g.windowLength);

    out->fqrsOnset = GetFQRSOnset(c);
    out->fqrsOffset = GetVLPOffset(c);
    out->rIndex = g.preR;
    out->fqrsDuration = out->fqrsOffset - out->fqrsOnset;
    // The start and end of the low-amplitude stretch must be known before LAS40, and the verdict
    // comes last because it combines RMS40, LAS40 and the filtered duration.
    out->lowAmplitudeStart = GetVLPOnset(c);
    out->fqrsEnd = out->fqrsOffset;
    out->las40 = GetLAS40(c, out->lowAmplitudeStart, out->fqrsEnd);
    out->rms40 = GetRMS40(c, out->fqrsEnd);
    out->lateVerdict =
        LatePotentialVerdict(out->rms40, out->las40, out->fqrsDuration, in->sampleRate, in->countsPerMillivolt);
    return kSaecgDone;
}

int32_t CDetectSAECG::PowerSpectrum(SAECG_SPECTRUM_IN* in, double (*out)[kSaecgCapacity])
{
    if (in == nullptr || in->data == nullptr || out == nullptr || in->reserved < 0) return kSaecgRefused;
    // A count of zero or less skips the loop and still succeeds. The start offset is computed in
    // 64 bits, as index times stride could exceed 32; a stride shorter than the segment makes
    // neighbours overlap.
    for (int32_t i = 0; i < in->segmentCount; ++i)
        ChildPowerSpectrum(in->data + static_cast<int64_t>(i) * in->segmentStride, in->segmentLength, out[i]);
    return kSaecgDone;
}
