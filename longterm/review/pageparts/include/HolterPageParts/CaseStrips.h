// What the beat tiles and the template tiles share: the time of day of a beat of the open case,
// and strips of the open case's recording read around beats.
#pragma once

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>

#include <QString>

#include <vector>

namespace holter_templates {

// The time of day ("%H:%M:%S") of sample `r` of the open case; empty for a negative position.
QString CaseClockText(int r, int sampleRate);

// One strip per lead of `leads` from the open case's recording: `milliseconds` long at `start`
// (centred: R at `preFraction` of the strip), `points` points, scaled by `gain`. A lead without
// data gives an empty strip; no strips at all when the recording file is missing or cannot be
// opened (a missing recording is never created).
std::vector<SWaveData> ReadCaseStrips(const SWaveInfo& wave, const std::vector<EWaveType>& leads, int start,
                                      int milliseconds, int points, double gain, bool centred, float preFraction);

}  // namespace holter_templates
