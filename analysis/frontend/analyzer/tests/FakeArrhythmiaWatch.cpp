// Stand-in of the arrhythmia monitor for the front-end tests: reports beats at the sample
// numbers the test chose, one alarm and one event, and keeps what it was given.
#include <ArrhythmiaMonitor.h>

#include <cstring>
#include <vector>

namespace {
std::vector<int> g_beats;
int g_count = 0;
SArrhythmiaThresholds g_thresholds{};
SArrhythmiaConfig g_firstConfig{};
int g_leadMode = -1;
int g_firstCalls = 0;
int32_t g_lastValues[3] = {};
}  // namespace

QUENTA_C_EXPORT void FakeSetBeats(const int* beats, int count) { g_beats.assign(beats, beats + count); }
QUENTA_C_EXPORT void FakeMonitorSeen(SArrhythmiaThresholds* t, int* leadMode, int* firstCalls, int32_t* lastValues)
{
    *t = g_thresholds;
    *leadMode = g_leadMode;
    *firstCalls = g_firstCalls;
    std::memcpy(lastValues, g_lastValues, sizeof g_lastValues);
}

QUENTA_C_EXPORT int ArrhymiaDetect(SArrhythmiaResult* result, SArrhythmiaConfig* config, SArrhythmiaSample* sample,
                                   SArrhythmiaThresholds* thresholds)
{
    if (config->FirstSample == 1) {
        g_count = 0;
        g_firstCalls++;
        g_firstConfig = *config;
    }
    g_thresholds = *thresholds;
    g_leadMode = sample->LeadSet;
    std::memcpy(g_lastValues, sample->Values, sizeof g_lastValues);
    for (int b : g_beats)
        if (b == g_count) result->BeatFound = 1;
    result->HeartRate = 60 + g_count % 7;
    if (g_count == 3) {
        result->AlarmFlag = 1;
        result->RhythmBits = 0x400000;
    }
    if (g_count == 4) result->RhythmBits = 0x1;  // no alarm flag: not taken
    if (g_count == 5) result->EventBits = 0x4000000;
    ++g_count;
    return 1;
}
