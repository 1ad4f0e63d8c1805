// The ST and QT runners: measure every beat of the beat map with the algorithm library and
// write the results into the beat. The ST runner measures the ST level and slope of each
// channel from a one-second window around R; the QT runner measures QT, QTc and QT dispersion
// for batches of up to 80 beats. Both take their measuring settings (ST points, QT formula)
// from the settings store when they read the case parameters, and both measure single beats
// for the beat editing.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterBase/EnvSettings.h>
#include <HolterEngine/AlgorithmRecords.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <memory>

namespace holter_engine {

// The QT measurement both long-term builds run: the beats (R positions ascending, recording
// frames) in batches of CHolterQTAnalyse::kBatchBeats, each read as one window of all channels
// from rate x 300 / 1000 frames before its first R to rate x 1300 / 1000 frames after its last
// (frames outside the file read as zeros) and handed to the library's QT routine.
struct QTMeasureSetup {
    holter_alg::QTSynDetectFn detect = nullptr;  // null: no call, every value 0
    std::string path;                            // the recording
    int channels = 1;                            // interleaved channels of the recording
    int sampleRate = 256;
    int adGain = 328;
    int formula = 0;                             // QT correction formula
};
// After each batch: its first index into `positions`, its size, the QT, QTc and QT-dispersion
// values of its beats (ms; zeros when the routine is missing or failed) and whether the routine
// answered.
using QTBatchResult = std::function<void(int first, int count, const int32_t* qt, const int32_t* qtc,
                                         const int32_t* dispersion, bool measured)>;
// False (no batch) when the recording cannot be opened.
HOLTERENGINE_EXPORT bool MeasureQTBatches(const QTMeasureSetup& setup, const std::vector<int32_t>& positions,
                                          const std::vector<int32_t>& templateTypes, const QTBatchResult& result);

// The ST measurement of one beat both long-term builds run: a window of one second (rate
// frames) of the recording, frames outside the file read as zeros, rearranged lead by lead for
// the channel positions of STChannels (a lead whose channel the recording lacks is all zeros)
// and handed to the library's ST routine with the three measuring points. The routine writes two
// values per channel position: the level (x 100 / AD gain: hundredths of a millivolt) and the
// slope.
struct STMeasureSetup {
    holter_alg::CalSTFn calST = nullptr;  // null: nothing is measured
    std::string path;                     // the recording
    int channels = 1;                     // interleaved channels of the recording
    int sampleRate = 256;
    int adGain = 328;
    int basePoint = 80;
    int measurePoint = 108;
    int thirdPoint = 100;
};

// The channel positions measured: all three of a 3-channel recording, else II, III and V1 to V6
// (positions 1, 2, 6 to 11).
HOLTERENGINE_EXPORT std::vector<int> STChannels(int leadType);

class HOLTERENGINE_EXPORT STWindowMeasure {
public:
    explicit STWindowMeasure(const STMeasureSetup& setup);
    ~STWindowMeasure();
    STWindowMeasure(const STWindowMeasure&) = delete;
    STWindowMeasure& operator=(const STWindowMeasure&) = delete;

    // Whether the recording could be opened.
    bool IsOpen() const;
    // The channel position of each lead handed to the routine.
    const std::vector<int>& Leads() const;
    // Measures the window that starts at frame `first`; false when there is no routine, the rate
    // or gain is not positive or the routine does not answer that it measured.
    bool Measure(int64_t first);
    // The routine's last output: level and slope per channel position.
    const std::array<int16_t, 2 * kHolterMaxLeads>& Output() const;
    // The last level of lead `lead` (the value at its channel position) in hundredths of a
    // millivolt.
    int16_t Level(int lead) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace holter_engine

class HOLTERENGINE_EXPORT CHolterSTAnalyse : public CHolterAnalyseInterface {
public:
    CHolterSTAnalyse();
    ~CHolterSTAnalyse() override;

    // Case parameters, the ST settings of the settings store and the beat map.
    void InitParam() override;
    // Measures every beat that is no artifact and whose window starts in the recording.
    long Analyse() override;
    // Measures the ST levels of the beat at r (the slopes stay); nothing when no beat is there.
    void AnalysisShortST(int r, int unused);

private:
    bool Measure(int r, tagDecResult& beat, bool withSlopes);

    struct State;
    std::unique_ptr<State> m_state;
    SCfgST m_cfgST;
};

class HOLTERENGINE_EXPORT CHolterQTAnalyse : public CHolterAnalyseInterface {
public:
    // Beats per library call.
    static constexpr int kBatchBeats = 80;

    CHolterQTAnalyse();
    ~CHolterQTAnalyse() override;

    // Case parameters, the QT formula of the settings store and the beat map.
    void InitParam() override;
    long Analyse() override;
    // Measures the beat at r of the given template type.
    void AnalysisShortQT(int r, int templateType);

private:
    holter_engine::QTMeasureSetup Setup() const;

    struct State;
    std::unique_ptr<State> m_state;
    SCfgAna m_cfgAna;
};

