// Library-internal interface of the beat classifier: the on-line classification of one beat
// window, its template store, and the measures the whole-recording entry reads afterwards.
#pragma once

#include <VelmoraZip/BeatDetect.h>

#include <cstdint>

namespace velmora::beat {

constexpr int kTemplates = 24;  // template slots; 24 means "no template"
constexpr int kWin = 128;       // window length at 128 Hz
constexpr int kR = 51;          // R index in a 128 Hz window

struct TemplateStore {
    int templateCount;
    int warmUp;
    int32_t waveform[kTemplates][130];
    int count[kTemplates];
    int type[kTemplates];
    int width[kTemplates];
    int flatBefore[kTemplates], flatAfter[kTemplates], amplitude[kTemplates];
    int centre[kTemplates];
    int age[kTemplates];
    int votesN[kTemplates][8];
    int votesV[kTemplates][8];
    int r[8], h[8];
    float match[kTemplates][8];
    int unknownCount;
    int reference;
    int histTemplate[600];
    uint8_t histEarly[600];
    int histCode[600];
    int early[kTemplates], cnt600[kTemplates];
};

// On-line classification of one beat (the per-beat call of the entry and of PVCDetect).
// Returns the template; *code gets 1, 5 or 13. Merge notes and the QRS width of the beat are in
// the accessors below.
int ClassifyBeat(SPvcInput* in, int* code);
void InitClassifier(int rate, int adGain);
int LastMerged(int channel);    // -1 none
int LastReceiver(int channel);  // 24 unassigned
int LastWidth(int channel);     // QRS width of the beat, samples at 128 Hz
TemplateStore& Store(int channel);

}  // namespace velmora::beat
