// Whole-recording beat detection and beat classification of the Holter analysis: the recording
// is streamed in 30-second blocks, averaged to about 128 Hz, filtered, run through the QRS
// detector, and every beat is classified on line against per-channel beat templates; after the
// recording the templates are cleaned up, classified and renumbered. All working state lives in
// the library: one analysis at a time in the process (it shares the QRS detector).
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

// Detection settings (ten words). Word 8 is written by the library.
struct SBeatDetParam {
    int32_t mode = 1;            // 0: detector mode
    int32_t maxHeartRate = 300;  // 1: bpm
    int32_t minHeartRate = 15;   // 2: bpm
    float qrsRatio = 0.4f;       // 3: QRS sensitivity ratio
    float tWaveRatio = 0.6f;     // 4: T-wave ratio
    int32_t flag5 = 1;           // 5: passed on to the detector
    int32_t SupAhead = 20;       // 6: prematurity threshold, percent
    int32_t RRChange = 15;       // 7: premature-run RR lengthening allowed, percent
    int32_t init = 0;            // 8: set by the library for the initialising step
    int32_t preAnalysis = 0;     // 9: 1 stops once 100 beats are stored
};
static_assert(sizeof(SBeatDetParam) == 40);

// Recording description. The lead and sample pointers are real pointers (the records travel
// only inside the process).
struct SBeatDetFileInfo {
    int32_t sampleRate = 0;      // 0: Hz; holds the analysis rate after the call
    int32_t channels = 0;        // 1: channels interleaved in the file
    int32_t adGain = 200;        // 2: units per mV
    int32_t fullScale = 0x8000;  // 3
    int32_t unused4 = 0;         // 4
    int32_t leadCount = 2;       // 5: leads analysed (1..3)
    int32_t* leads = nullptr;    // 6: channel index of each analysed lead
    int32_t* sample = nullptr;   // 7: set by the library to its current multi-lead sample
    int32_t flush = 0;           // 8: set by the library during the final steps
    int32_t recordingType = 0;   // 9: 0 or 1 switches the baseline high-pass on
    int64_t rangeStart = 0;      // 10: first sample per channel of the range
    int64_t rangeEnd = 0;        // 11: end of the range (exclusive)
};

// One beat (ten words).
struct SBeatDetItem {
    int32_t beatClass;   // 0 normal, 1 ventricular, 2 supraventricular premature, 3 escape, 8 unclassified
    int32_t templ;       // template number within the class (1 most populous), 0 none
    int32_t prematurity; // percent, -500..500
    int32_t word3;       // always 0
    int32_t rPosition;   // recording samples per channel from the file start
    int32_t rr;          // RR before the beat, recording samples
    int32_t merged0;     // template merged away while this beat was classified (-1 none)
    int32_t merged1;
    int32_t receiver0;   // template that received the merged template's members
    int32_t receiver1;
};
static_assert(sizeof(SBeatDetItem) == 40);

struct SBeatDetProgress {
    int* percent;
    void* user;
};
using BeatDetProgressFn = void (*)(SBeatDetProgress*);

// Refusals of BeatDetAnalyHolterDLL (otherwise it returns the number of beats).
inline constexpr int kBeatDetRangeTooShort = -1;  // the range (within the file) under five minutes
inline constexpr int kBeatDetNoFile = -2;         // the recording cannot be opened
inline constexpr int kBeatDetBadArguments = -3;   // arguments null or out of range, or a failed read

// Analyses [rangeStart, rangeEnd) of the recording at `path`. Returns the number of beats and
// hands out the library-owned array in *items (valid until FreeBeatMemoryHolter); -1 when the
// range is shorter than five minutes, -2 when the file cannot be opened, -3 when the arguments
// are null or out of range or the recording cannot be read in full.
VELMORAZIP_C_EXPORT int BeatDetAnalyHolterDLL(SBeatDetItem** items, const char* path, SBeatDetParam* param,
                                              SBeatDetFileInfo* info, BeatDetProgressFn progress, void* user);

// One decimated multi-lead sample (info->sample); returns the beat reported at this step in
// item layout, all zero when none.
VELMORAZIP_C_EXPORT SBeatDetItem BeatDetAnalyHolter(SBeatDetParam* param, SBeatDetFileInfo* info);

// Frees the beat array and every member list; returns 1 (also when nothing is allocated).
VELMORAZIP_C_EXPORT int FreeBeatMemoryHolter();

// "2.21"
VELMORAZIP_C_EXPORT const char* GetAlgVersion();

// ---- On-line classifier -------------------------------------------------------------------

struct SPvcInput {
    int32_t* samples = nullptr;  // 0: channel after channel, `length` each
    int32_t one = 1;             // 1
    int32_t length = 0;          // 2: samples per channel (one second)
    int32_t channels = 1;        // 3: 1 or 2
    int32_t rate = 128;          // 4: Hz, 100..1000
    int32_t rrAfter = 0;         // 5: samples
    int32_t preR = 51;           // 6: samples before R
    int32_t firstBeat = 0;       // 7: 1 initialises the classifier
    int32_t adGain = 200;        // 8
    int32_t unused9 = 0;         // 9
};

struct SPvcOutput {
    int32_t code = 0;      // 1 normal shape, 5 ventricular shape, 13 unknown
    int32_t templ = 24;    // 0..23, 24 none
    int32_t zero = 0;
};

// Classifies one beat window (or initialises on the first-beat flag). Returns the template or
// -1 for a null pointer or a rate outside 100..1000.
inline constexpr int kPvcRefused = -1;
VELMORAZIP_C_EXPORT int PVCDetect(SPvcOutput* out, SPvcInput* in);
VELMORAZIP_C_EXPORT uint8_t GetPVCVersion();

struct SBeatReClassify {
    const int16_t* templ = nullptr;
    const int16_t* beat = nullptr;
    int32_t length = 0;
    int32_t rate = 128;
    int32_t word4 = 85;
    int32_t firstCall = 1;
    int32_t preR = 51;
    int32_t rate2 = 128;
};

// 1 when the beat matches the template, 0 when not, -999 for a null record.
inline constexpr int kReClassifyNullRecord = -999;
VELMORAZIP_C_EXPORT int BeatReClassify(SBeatReClassify* rec);

// Prematurity of the newest two beats of eleven ascending R positions and their automatic
// premature marks (2). Returns 0, or -1 for a null argument.
inline constexpr int kBeatParaDone = 0;
inline constexpr int kBeatParaNullArgument = -1;
VELMORAZIP_C_EXPORT int UpdateBeatPara(int32_t* marks, int32_t* percents, const int32_t* r, int32_t limit);

// ---- Measures shared with the tests -------------------------------------------------------

namespace velmora::beat {

// Input record of the feature extraction (nine words).
struct FeatureInput {
    const int32_t* samples = nullptr;  // rate samples
    int32_t lastPos = 128;
    int32_t rIndex = 51;
    int32_t rate = 128;
    int32_t adGain = 200;
    int32_t rrBefore = 0;
    int32_t rrAfter = 0;
    int32_t noFilter = 1;
    int32_t init = 1;
};

struct Features {
    int32_t onset, offset, peak, onsetLevel, flatBefore, flatAfter, amplitude;
};

// Returns 1 or -1..-5; the results of the last call are in *out (left alone for -5).
inline constexpr int kFeaturesRefused = -5;  // null input or samples, or a rate outside 100..1100
VELMORAZIP_EXPORT int ExtractBeatFeatures(FeatureInput* in, Features* out);
VELMORAZIP_EXPORT float AlignWaveforms(const int32_t* a, const int32_t* b, int* lag);
VELMORAZIP_EXPORT float SlopeCorrelation(const int32_t* a, const int32_t* b, int n);
VELMORAZIP_EXPORT float WaveCorrelation(const int32_t* a, const int32_t* b, int n);

// Pre-classifier on an explicit RR history (R0 newest), for tests: feeds rr (at 128 Hz) as the
// newest RR; beatNumber counts beats from 1. Returns 1, 5 or 13; *label the new label L0,
// *alternation the flag.
VELMORAZIP_EXPORT void ResetPreclassifier();
VELMORAZIP_EXPORT int PreclassifyRR(int rr, int beatNumber, int* label, int* alternation);

// Inputs of the class rules of a template after the recording.
struct TemplateClassInput {
    float correlation;  // C with the dominant template
    int runStat;        // R: 0, 1, 2
    int members;        // n
    int normals, ventriculars;
    int width, dominantWidth;  // Wt, Wd, samples at about 128 Hz
    int rrBefore, rrAfter;     // B, A (recording samples)
    int dominantMembers;       // nd
};
VELMORAZIP_EXPORT int TemplateClass(const TemplateClassInput& in);

}  // namespace velmora::beat
