// Library-internal interface of the beat classifier: the on-line classification of one beat
// window, its template store, and the measures the whole-recording entry reads afterwards.
#pragma once

#include "BeatFeatures.h"

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/OnlineClassifier.h>

#include <cstdint>

namespace velmora::beat {

constexpr int kTemplates = 24;  // template slots of the long-term form; 24 means "no template"
constexpr int kWin = 128;       // window length at 128 Hz
constexpr int kR = 51;          // R index in a 128 Hz window

// Sized for the long-term form; a form with fewer templates leaves the upper slots empty.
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

struct ChannelState {
    int P = 13, prevP = 0, templ = 24, W = 0, w = 0, ref = -1, Wr = 0;
    int lead = 0;  // QRS onset to R of the beat, samples at 128 Hz
    float noise = 0.f, Q = 0.f, prevQ = 0.f;
    int prevW = 0, shape = 0, jump = 0, type = 13, code = 13, baseline = 0;
    int merged = -1, receiver = 24, unassigned = 0;
    // The merge of this beat's template match, kept apart from the note above: a beat that
    // both merges two templates and starts a new one leaves the new template's note there.
    int mergeSrc = -1, mergeDst = 24;
    int rate = 128, gain = 200;
};

struct OnlineClassifier::State {
    static constexpr int kChannels = 2;

    explicit State(const ClassifierForm& f);

    ClassifierForm form;
    int none;  // the "no template" index: the form's template count
    FeatureExtractor features;
    TemplateStore store[kChannels];
    ChannelState ch[kChannels];
    int beatCounter = 0;
    int prevRR128 = 0;
    int rr128 = 0;
    int rIndex = kR;
    int amp[10] = {};
    int jumpLimit = 40;
    // pre-classifier
    int R[10] = {}, L[10] = {};
    int alternation = 0;
    int32_t beat[kWin + 2] = {};  // the current beat window (128 Hz, R at 51)

    void Init(int rate, int adGain);
    // Classifies one beat of a corrected record; returns the template, *code the beat code.
    int Classify(SPvcInput* in, int* code);
    int Preclassify(int rrNewest, int beatNumber);

private:
    FeatureInput FeatureRecord(const int32_t* w, int rrBefore, int rrAfter) const;
    void ClearStore(TemplateStore& s) const;
    void AverageIntoTemplate(TemplateStore& s, int t, int lag) const;
    void MeasureTemplate(TemplateStore& s, int t, bool isNew);
    int ChooseOrNewTemplate(TemplateStore& s, int* replaced);
    void UpdateTemplate(TemplateStore& s, int t, int lag, float m);
    void MergeTemplateInto(TemplateStore& s, int src, int dst) const;
    void MatchTemplates(TemplateStore& s, ChannelState& st, int* best, float* score, int* lag);
    int DominantNormalTemplate(const TemplateStore& s) const;
    int ChooseReferenceTemplate(TemplateStore& s, int slot, ChannelState& st, int rr128);
    void UpdateTemplateVotes(TemplateStore& s, ChannelState& st) const;
    int VentricularVote(const TemplateStore& s, int t) const;
    int NormalVote(const TemplateStore& s, int t) const;
    int CodeDecision(const TemplateStore& s, const ChannelState& st, int t) const;
    void ChooseNormalTemplate(TemplateStore& s) const;
    void ClassifyChannel(int c, const int32_t* x, int length, int rate, int* codeOut);
};

// The library's own instance (long-term form): the whole-recording entry, PVCDetect and the
// pre-classifier test hooks work on it.
OnlineClassifier& SharedClassifier();

// Shortcuts on the shared instance.
int ClassifyBeat(SPvcInput* in, int* code);
void InitClassifier(int rate, int adGain);
int LastMerged(int channel);    // -1 none
int LastReceiver(int channel);  // 24 unassigned
// The two templates the last beat's match merged (*src -1 when none), whatever note it left.
void LastTemplateMerge(int channel, int* src, int* dst);
int LastWidth(int channel);     // QRS width of the beat, samples at 128 Hz
int LastOnsetLead(int channel); // QRS onset to R of the beat, samples at 128 Hz
TemplateStore& Store(int channel);

}  // namespace velmora::beat
