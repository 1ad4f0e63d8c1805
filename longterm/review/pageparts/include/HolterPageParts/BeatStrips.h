// Reading and scaling the short single-lead strips of beats that the tile views draw.
#pragma once

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>

#include <vector>

namespace holter_templates {

// One strip per beat of `rPositions` from the open case's recording: `milliseconds` long,
// starting `preFraction` of it before R, `points` points, scaled by `gain`. False, with `out`
// emptied, when the recording is not there.
bool ReadBeatStrips(std::vector<SWaveData>& out, const SWaveInfo& info, EWaveType lead,
                    const std::vector<int>& rPositions, int milliseconds, int points, double gain,
                    float preFraction);

// `read` (read at `readGain`) scaled to `gain` in floating point: repeated steps neither add
// rounding nor zero a wave when the gain shrinks.
std::vector<SWaveData> ScaledStrips(const std::vector<SWaveData>& read, float readGain, float gain);

}  // namespace holter_templates
