// The arithmetic of the ECG strips both painters share: scales, lead stacking and the beat-label
// texts.
#pragma once

#include <HolterReport/HolterReportExport.h>

#include <HolterResults.h>

#include <string>
#include <vector>

namespace report_strip {

// Device pixels per sample at `speed` mm/s (scale: pixels per 0.1 mm).
inline float PixelsPerSample(float speed, float scale, int sampleRate)
{
    return sampleRate > 0 ? speed * 10 * scale / static_cast<float>(sampleRate) : 0.0f;
}

// The first sample of an ECG strip `width` pixels wide at `xStep` pixels a sample, centred on
// `centre`: centre - int(width / xStep) / 2.
inline int CentredStripStart(int centre, float width, float xStep)
{
    return xStep > 0 ? centre - static_cast<int>(width / xStep) / 2 : centre;
}

// Device pixels per AD unit at `gain` mm/mV.
inline float PixelsPerUnit(float gain, float scale, int adGain)
{
    return adGain > 0 ? gain * 10 * scale / static_cast<float>(adGain) : 0.0f;
}

// Where the leads of a strip stand in its lead area (offsets from the area's top).
struct LeadStack {
    std::vector<int> Heights;  // truncated lead heights
    std::vector<int> Tops;     // lead tops
};

// Stacks leads of `heights` pixels (maximum - minimum, scaled) into an area `areaHeight` high
// without scaling them: leads that fit share the spare height in equal gaps above, between and
// below them; taller leads overlap, spaced so that the lead reaching lowest ends at the area's
// foot (a single over-tall lead starts at the top).
HOLTERREPORT_EXPORT LeadStack StackLeads(const std::vector<float>& heights, float areaHeight);

// The label of the RR interval and the rate of a beat `rr` samples after the previous one:
// ceil(rr x 1000 / rate) ms with flag 4, ceil(rate x 60 / rr) bpm with flag 8, both side by side
// (the interval first) with both flags; empty for rr <= 0 or neither flag.
HOLTERREPORT_EXPORT std::string RRLabel(int rr, int sampleRate, int flags);

// The first sample of a segment's strip `width` pixels wide: its begin when it was saved at the
// position shown, else centred on one second after the begin (never before sample 0).
HOLTERREPORT_EXPORT int AlignedStart(const SSegment& segment, float width, float xStep, int sampleRate);

}  // namespace report_strip
