// The streaming beat detection shared by the engine's QRS runner and the older data controller:
// the recording read in 20-second chunks, each group of `decimation` frames averaged into one
// pair of the two analysis leads for the library's streaming detector, the frames around each
// pacing spike blanked, and the first detections dropped.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <HolterBase/EnvSettings.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace holter_engine {

struct StreamingDetection {
    holter_alg::QrsdetHolterFn detect = nullptr;  // nothing is detected without it
    SQrsDetParam* detector = nullptr;             // the detector's record, set up by the caller
    std::string path;                             // the recording: interleaved int16 frames
    int channels = 1;
    int channel1 = 0;                             // the two analysis leads (0-based); a lead
    int channel2 = 1;                             // outside the channels detects nothing
    int sampleRate = 0;                           // Hz of the recording
    int decimation = 1;                           // frames averaged into one detector pair (>= 1)
    // Pacing spikes (recording frames, ascending): frames p - h .. p + h, h = rate x 20 / 1000,
    // take the values at p - h. Empty: no blanking.
    std::vector<int> pacePositions;
    // Detections after the first second that are dropped before beats count (those within the
    // first second never count).
    int droppedDetections = 2;
};

// The streaming detector's record for two leads of `adGain` units per millivolt at `rate` Hz (the
// rate of the pairs handed to it).
HOLTERENGINE_EXPORT SQrsDetParam StreamingDetectorRecord(int adGain, int rate);

// Runs the detection. `onBeat` receives each counted beat (R and RR in recording samples) and
// answers whether to go on; `onChunk` (may be empty) receives the frames read so far and the
// recording's frame count after each chunk, unless `onBeat` stopped the run in it, and answers
// whether to read the next chunk. Returns the number of beats counted.
HOLTERENGINE_EXPORT int StreamDetection(const StreamingDetection& run, const std::function<bool(int r, int rr)>& onBeat,
                                        const std::function<bool(int64_t read, int64_t total)>& onChunk);

// The combined detector's call (detection and on-line classification in the library), shared by
// the engine's combined runner and the older data controller.
struct CombinedDetection {
    holter_alg::BeatDetAnalyHolterFn detect = nullptr;  // nothing is detected without it
    std::string path;
    SBeatDetParam param;           // from DetectionSettings
    int channel1 = 0;              // the two analysis leads (0-based)
    int channel2 = 1;
    int sampleRate = 0;
    int channels = 1;
    int adGain = 200;
    int recordingType = 0;         // the recording record's type word (baseline filter switch)
    int64_t rangeStart = 0;        // first frame analysed
    int64_t rangeEnd = -1;         // end frame (exclusive); -1: the recording's frame count
    BeatDetProgressFn progress = nullptr;
    void* user = nullptr;
};

// The detection settings of the analysis and arrhythmia settings: the sensitivities pick the QRS
// and T ratios (values outside 0..2 take the middle ones); `preAnalysis` stops at 100 beats.
HOLTERENGINE_EXPORT SBeatDetParam DetectionSettings(const SCfgAna& analysis, const SCfgArrhythmia& arrhythmia,
                                                    bool preAnalysis);

// Runs the combined detector over the range: the library's answer (the beat count, or its
// refusal below 0) with the library-owned beats in *items (valid until the library's free
// entry); 0 and no beats without the entry.
HOLTERENGINE_EXPORT int RunCombinedDetection(const CombinedDetection& run, SBeatDetItem** items);

// The automatic choice of the two analysis leads: the first 300 s of the recording (all channels,
// zeros past its end) handed to the library's lead chooser, whose 1-based answer is stored as the
// analysis settings' two leads (memory and ini; the other settings stay). False, changing
// nothing, without the chooser.
HOLTERENGINE_EXPORT bool ChooseLeadsOverFirstMinutes(holter_alg::MixdmlstChooseLeadFn choose, const std::string& path,
                                                     int channels, int sampleRate);

}  // namespace holter_engine
