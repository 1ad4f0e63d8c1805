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
    report_data::Accessor()->GetWaveInfo(wave);
    return wave;
}

inline SPrintSettingInfo PrintSettings()
{
    SPrintSettingInfo print;
    report_data::Accessor()->GetPrintSetting(print);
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
// The rate of the beats a strip from sample `start` to `end` shows (the shared rule of the
// review's saved-strip tiles); -1 when it shows no beat.
int StripHeartRate(int start, int end, int sampleRate);

// The leads of a one-strip page: on a twelve-lead recording those chosen in the print settings
// (the review's shown leads instead when `shownLeads` is set), every channel otherwise.
std::vector<EWaveType> PageLeads(const SWaveInfo& wave, const SPrintSettingInfo& print, bool shownLeads);

// The samples of a strip: the asked leads the recording has (a print setting may name none, -1,
// or a lead of another recording type), `count` points of each from `start`, and each lead's
// extremes (0 and 0 for a missing or short recording, whose leads then draw flat).
struct StripSamples {
    std::vector<EWaveType> Leads;
    std::vector<std::vector<tagWaveData>> Points;
    std::vector<int16_t> Maxima;
    std::vector<int16_t> Minima;
};
StripSamples ReadStrip(const std::vector<EWaveType>& asked, const SWaveInfo& wave, int start, int count);

// One line of a full-disclosure page: minute `minute` of `channel` at 64 points a second into
// `points` (sized for a minute of frames), its maximum into `maximum`; the number of points read,
// 0 for a minute before the recording or beyond its day.
int ReadFullViewMinute(std::vector<tagWaveData>& points, EWaveType channel, long long minute, int perMinute,
                       int& maximum);
// The recording's begin hour and minute (0 and 0 when the begin time does not read).
void BeginHourMinute(int& hour, int& minute);
// The time label of line `line` of a full-disclosure page that starts `pageStart` minutes after
// the begin's full hour `hour`: "%02d:%02d".
std::string FullViewLabel(int hour, int pageStart, int line);

}  // namespace report_strip
