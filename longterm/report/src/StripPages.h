// What the strip pages of both page sets share: the saved segments in print order, a segment's
// strip start, the beat-label flags of the print settings and the strip page's heart rate.
#pragma once

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Kinds.h>
#include <HolterResults.h>

#include <optional>
#include <vector>

namespace report_strip {

// Every saved segment, list by list in the container's key order; none without a container.
std::optional<std::vector<SSegment*>> SavedSegments();
// Beat-label flags of the strips: template names always, the normal template, RR and rate by
// the print settings.
int LabelFlags(const SPrintSettingInfo& print);
// The channel of the context strip: V5 of a twelve-lead recording, else the second channel.
EWaveType ContextChannel(int leadType);
// The mean rate of the beats from the one at `start` (or the nearest within two seconds) to
// `end`, the recording's first beat left out; -1 when there is none.
int StripHeartRate(int start, int end, int sampleRate);

}  // namespace report_strip
