// One block step of the algorithm library's beat classifier, shared by the engine's template
// classification runner and the older data controller: a window of the recording around the
// block's beats is read, the two analysis leads are averaged down to the classification rate,
// the classifier is called with the beats' positions relative to the window, and its verdicts
// (merges of earlier sub-templates, then type, sub-template, prematurity and lead of each beat)
// go to a sink that keeps them in the caller's containers.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <memory>
#include <string>
#include <vector>

namespace holter_engine {

// Where the verdicts of a block go, in this order for each beat of the result range: the merges
// (first lead, then the second unless both leads are one channel), then the beat itself.
class BeatClassifySink {
public:
    virtual ~BeatClassifySink() = default;
    // The classifier merges sub-template `away` of the lead on `channel` into `into` (only
    // called when `away` is not -1).
    virtual void MergeSubTemplate(int channel, int away, int into) = 0;
    // The verdict for the beat at R `r` (recording frames); a sub-template 25 arrives as 0.
    virtual void ClassifyBeat(int r, int type, int subTemplate, int prematurity, int channel) = 0;
};

struct BeatClassifySettings {
    int sampleRate = 0;     // Hz of the recording
    int workRate = 128;     // Hz of the classifier's samples
    int decimation = 1;     // frames averaged into one classifier sample (>= 1)
    int channels = 1;       // channels of the recording's frames
    int channel1 = 0;       // the two analysis leads (0-based); a channel the recording lacks
    int channel2 = 1;       // reads as zeros
    int adGain = 328;
    int supAhead = 20;      // the prematurity setting of the arrhythmia settings
    // The window starts one second before the block's first beat; when set, never before the
    // recording's start (frames before the start read as zeros otherwise).
    bool windowFromZero = true;
};

class HOLTERENGINE_EXPORT BeatClassifyBlocks {
public:
    // Beats per classifier call at most.
    static constexpr int kBlockBeats = 2000;

    // Opens the recording (interleaved int16 frames) read-only.
    BeatClassifyBlocks(holter_alg::BeatClassifyFn classify, const std::string& path, const BeatClassifySettings& settings);
    ~BeatClassifyBlocks();
    BeatClassifyBlocks(const BeatClassifyBlocks&) = delete;
    BeatClassifyBlocks& operator=(const BeatClassifyBlocks&) = delete;

    bool IsOpen() const;
    // The classifier's first call (no samples, no beats, the init flag set); nothing without it.
    void Initialise();
    // Classifies the beats at `positions` (recording frames, ascending, at most kBlockBeats + 1):
    // the window from one second before the first to one second after the last is read and
    // handed over, and the verdicts for positions [from, to) go to the sink. Nothing without the
    // classifier or for no positions.
    void Classify(const std::vector<int>& positions, int from, int to, BeatClassifySink& sink);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace holter_engine
