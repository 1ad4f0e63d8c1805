// The monitor's rhythm stage: beat history, heart rate from the accepted RR intervals,
// ventricular beats a minute and the two alarm words.
#pragma once

#include <ArrhythmiaMonitor.h>

#include <cstdint>
#include <vector>

namespace watch {

struct BeatRecord {
    int32_t w[19] = {};
};

struct StageOutput {
    int32_t heartRate = 0;
    int32_t irregular = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    int32_t ventricularPerMinute = 0;
};

class AlarmStage {
public:
    void Start(int rate);
    // One sample's record (word 12 = 1 when it holds a beat); start = configuration word 4,
    // pauseOption = configuration word 0 (1 lets an event mark raise the pause word 128).
    StageOutput Process(const BeatRecord& r, const SArrhythmiaThresholds& t, bool start, int pauseOption = 0);
    void ClearRhythmHistory();

private:
    int MeanRr(int rate, int maxHr, int minHr);
    uint32_t FirstWord(int rate, const SArrhythmiaThresholds& t, int W);
    uint32_t SecondWord(int rate, const SArrhythmiaThresholds& t, int W, int eventMark, int sinceBeat);
    void ClearMinute();
    int Code(int k) const { return k < count_ ? hist_[k].w[1] : 0; }
    int Rr(int k) const { return k < count_ ? hist_[k].w[0] : 0; }
    int Mark(int k) const { return k < count_ ? hist_[k].w[11] : 0; }
    bool Ventricular(int k) const { return Code(k) == 5 && Mark(k) == 0; }

    BeatRecord hist_[15];
    int count_ = 0;
    int entered_ = 0;
    int run_ = 0;
    int prevR_ = 0;
    int irregularCount_ = 0;
    int countA_ = 0, countB_ = 0;
    int extremeSlowCount_ = 0;
    uint32_t standingFirst_ = 0;
    // The pause word: samples it still stands whatever beats come, and whether it stands.
    int pauseHold_ = 0;
    bool pauseStanding_ = false;
    int64_t irregularSum_ = 0;
    // One entry per sample of the last minute: 0, or the ventricular beat's template code (its
    // classifier word + 2, so that -1 and 0 stay apart from "no beat").
    std::vector<uint8_t> minute_;
    int minutePos_ = 0;
    int minuteCount_ = 0;
    int templateCount_[256] = {};
    int minuteTemplates_ = 0;  // different templates among the ventricular beats of the minute
    int64_t rrMinute_ = 0;     // RR accumulated towards the next minute of RR
    int recentCounts_[4] = {};
    int vpm_ = 0;
};

}  // namespace watch
