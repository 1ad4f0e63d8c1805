// What the strip pages of both page sets share: the saved segments in print order, a segment's
// strip start, the beat-label flags of the print settings and the strip page's heart rate.
#pragma once

#include <HolterReport/DataManager.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Kinds.h>
#include <HolterResults.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace report_strip {

// The open case's sample rate and lead type over the wave description's defaults.
inline SWaveInfo CaseWave()
{
    SWaveInfo wave;
    CDataManager::GetInstance()->GetWaveInfo(wave);
    return wave;
}

inline SPrintSettingInfo PrintSettings()
{
    SPrintSettingInfo print;
    CDataManager::GetInstance()->GetPrintSetting(print);
    return print;
}

// Speed and gain of a strip as `format` writes them ("%.1fmm/s  %.1fmm/mV" and the like).
inline std::string SpeedAndGain(const char* format, double speed, double gain)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, format, speed, gain);
    return text;
}

// One label over a strip's beats: its text, the centre of its box and the box's half width in
// pixels from the band's left edge, red for a template other than the normal one.
struct BeatLabel {
    std::string Text;
    double Centre = 0;
    double HalfWidth = 0;
    bool Red = false;
};
// The labels of the flagged points of a strip by `flags` (1 other templates, 2 the normal
// template, 4 the RR interval, 8 the rate; the interval and rate from the strip's second beat on,
// half-way back to the beat before). A beat without an interval before it has none.
std::vector<BeatLabel> BeatLabels(const tagWaveData* points, int count, float xStep, int flags, int sampleRate);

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
